// Start-up, DBSync, the login export with its clock check, and LibExit, in-process.
#include "ModuleTest.h"

#include "db/Database.h"
#include "db/Query.h"
#include "dialogs/ErrorReporting.h"
#include "dialogs/TF_PesquisaGlobal.h"
#include "dialogs/TF_PesquisaGlobal2.h"
#include "dialogs/TF_PesquisaGlobal5.h"
#include "dialogs/TF_PesquisaGlobal5Report.h"
#include "login/TF_ImpressaoEtiquetasLogin.h"
#include "module/FormatoData.h"
#include "module/TDataModule_Library.h"
#include "module/TF_Erro.h"
#include "session/Lookups.h"

#include <stdexcept>

using etq::module::DataModule_Library;

namespace {

using ModuleLifecycleTest = etq::test::ModuleTest;

// Checks the state right after start-up, before any DBSync: every module form and the data module
// exist, the database component carries its name but is not connected, and dates use the short
// day-first format.
TEST_F(ModuleLifecycleTest, StartUpCreatesTheModuleObjectsAndTheDateFormatWithoutTouchingTheDatabase)
{
    EXPECT_TRUE(etq::module::ModuloIniciado());
    EXPECT_NE(etq::module::F_PesquisaGlobal, nullptr);
    EXPECT_NE(etq::module::F_PesquisaGlobal2, nullptr);
    EXPECT_NE(etq::module::F_PesquisaGlobal5, nullptr);
    EXPECT_NE(etq::module::F_PesquisaGlobal5Report, nullptr);
    EXPECT_NE(etq::module::F_Erro, nullptr);
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_EQ(DataModule_Library->Database1->name(), QStringLiteral("Data_Base"));
    EXPECT_FALSE(DataModule_Library->Database1->connected());
    // Database::find is given "data_base" in lower case and still returns the component named
    // "Data_Base", so the name lookup ignores case.
    EXPECT_EQ(etq::db::Database::find(QStringLiteral("data_base")), DataModule_Library->Database1.get());
    EXPECT_EQ(etq::module::FormatoDataCurta(), QStringLiteral("dd/MM/yyyy"));
    // Day and month are padded to two digits, so 9 March 2024 gives "09/03/2024".
    EXPECT_EQ(etq::module::DataParaTexto(QDate(2024, 3, 9)), QStringLiteral("09/03/2024"));
}

// Each case writes the session rows through linhaSessao, runs DBSync, then checks the parameter
// list, the active language and what is left in ORBIS_SESSION.
TEST_F(ModuleLifecycleTest, DBSyncTurnsTheSessionRowsIntoTheParametersAndTheLanguage)
{
    // caso labels the case for SCOPED_TRACE, and esperado is the language number DBSync is
    // expected to leave active.
    const struct {
        const char* caso;
        QString idioma;   // null: no LANGUAGE row
        int esperado;
    } casos[] = {
        {"no LANGUAGE row", QString(), 1},
        {"English", QStringLiteral("3"), 3},
        {"not a number", QStringLiteral("abc"), 1},
        {"taken without a range check", QStringLiteral("7"), 7},
    };
    // Each pass ends by deleting every ORBIS_SESSION row, so no case sees rows left by the one
    // before.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Rows of another kind and out of order: only "*BDE*" rows count, by N_VALUE.
        db().insert(QStringLiteral("ORBIS.ORBIS_SESSION"),
                    {{"NAME", QStringLiteral("OUTRO")}, {"C_VALUE", QStringLiteral("x")}, {"N_VALUE", 0}});
        // The third argument is the N_VALUE order, and the expected list follows it (LANGUAGE 1,
        // DEFAULT COMPANY 2, SERVER NAME 3, USER NAME 4), not the order of insertion.
        linhaSessao(QStringLiteral("USER NAME"), QStringLiteral("OPERADOR"), 4);
        linhaSessao(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"), 2);
        linhaSessao(QStringLiteral("SERVER NAME"), QStringLiteral("/srv/orbis"), 3);
        if (!caso.idioma.isNull())
            linhaSessao(QStringLiteral("LANGUAGE"), caso.idioma, 1);
        // dbSync is the fixture's way of running the module's DBSync on the host connection.
        dbSync();

        QStringList esperadas;
        if (!caso.idioma.isNull())
            esperadas << QStringLiteral("LANGUAGE=") + caso.idioma;
        esperadas << QStringLiteral("DEFAULT COMPANY=1") << QStringLiteral("SERVER NAME=/srv/orbis")
                  << QStringLiteral("USER NAME=OPERADOR");
        // The parameters are NAME=VALUE strings; when there is no LANGUAGE row the list starts at
        // DEFAULT COMPANY.
        EXPECT_EQ(DataModule_Library->Database1->params(), esperadas);
        // Text that is not a number such as "abc" gives 1, the same as no row, while 7 is applied
        // as it is.
        EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.ActiveLanguage(), caso.esperado);
        // DBSync deletes the rows it used, so none matching '*BDE*' remain and the single row left
        // is the OUTRO row of another kind.
        EXPECT_EQ(db().count(QStringLiteral("ORBIS.ORBIS_SESSION"), QStringLiteral("NAME LIKE '*BDE*%'")), 0);
        EXPECT_EQ(db().count(QStringLiteral("ORBIS.ORBIS_SESSION")), 1);
        db().exec(QStringLiteral("DELETE FROM ORBIS.ORBIS_SESSION"));
        // The module runs on the host's connection and session.
        EXPECT_EQ(etq::session::UsuarioBanco(), QStringLiteral("OPERADOR"));
        // Both sides are compared by address, so Database1 uses the very connection object of the
        // host, not a copy or a second login.
        EXPECT_EQ(&DataModule_Library->Database1->connection(), &db().connection());
    }
}

// The first DBSync sets language 2 from the LANGUAGE row and deletes it, so the second finds no
// rows, clears the parameters and falls back to 1, which is named Portuguese.
TEST_F(ModuleLifecycleTest, DBSyncWithoutSessionRowsLeavesNoParametersAndPortuguese)
{
    linhaSessao(QStringLiteral("LANGUAGE"), QStringLiteral("2"), 1);
    dbSync();
    ASSERT_EQ(DataModule_Library->siLangDispatcher_Main.ActiveLanguage(), 2);
    // The rows were used once: a second DBSync finds none.
    dbSync();
    EXPECT_TRUE(DataModule_Library->Database1->params().isEmpty());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.ActiveLanguage(), 1);
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.nomeIdiomaAtivo(), QStringLiteral("Portuguese"));
}

// A query opened on "Data_Base" between two DBSyncs must be closed by the second one, and it can
// be opened again afterwards on the same connection.
TEST_F(ModuleLifecycleTest, SecondDBSyncClosesTheOpenDatasetsAndKeepsTheHostConnection)
{
    dbSync();
    etq::db::Query consulta(QStringLiteral("Data_Base"));
    consulta.setSql(QStringLiteral("SELECT USERNAME FROM ALL_USERS"));
    consulta.open();
    ASSERT_TRUE(consulta.isOpen());

    dbSync();
    EXPECT_FALSE(consulta.isOpen());
    // The host's connection was only forgotten and adopted again, never closed.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT USER FROM DUAL")).toString(), QStringLiteral("OPERADOR"));
    consulta.open();
    // The reopened query returns one row, so the component works again after the second sync.
    EXPECT_EQ(consulta.recordCount(), 1);
}

// An embedded in-memory connection has no ORBIS_SESSION table, so reading the rows fails and
// DBSync lets the DbError reach the caller.
TEST_F(ModuleLifecycleTest, DBSyncOfAConnectionThatCannotReadTheSessionRowsFailsToTheHost)
{
    auto semTabelas = etq::db::Connection::openEmbedded(QStringLiteral(":memory:"));
    EXPECT_THROW(etq::module::DBSync(nullptr, semTabelas.get(), nullptr), etq::db::DbError);
    // The host may try again with a good connection.
    dbSync();
    EXPECT_EQ(etq::session::UsuarioBanco(), QStringLiteral("OPERADOR"));
}

// reportException first shows only the message text in a plain box; once DBSync has run, the same
// failure opens the F_Erro form with the text stored in sMensagemTecnica.
TEST_F(ModuleLifecycleTest, DBSyncMakesTheErrorFormTheHandlerOfUnhandledFailures)
{
    const auto falha = std::make_exception_ptr(std::runtime_error("ORA-00001: unique constraint violated"));
    // Before DBSync a failure gets a plain box.
    etq::dialogs::reportException(falha);
    EXPECT_EQ(op().messageTexts(), QStringList{QStringLiteral("ORA-00001: unique constraint violated")});
    EXPECT_TRUE(op().dialogs().isEmpty());

    dbSync();
    etq::dialogs::reportException(falha);
    EXPECT_EQ(op().dialogs(), QStringList{QStringLiteral("F_Erro")});
    EXPECT_EQ(etq::module::F_Erro->sMensagemTecnica, QStringLiteral("ORA-00001: unique constraint violated"));
}

// Ex_F_ImpressaoEtiquetasLogin compares the workstation clock with the server clock only in modal
// mode: up to three hours either way the login opens, beyond that only a warning appears; not
// modal, even five hours off is ignored.
TEST_F(ModuleLifecycleTest, ClockCheckInModalModeOnly)
{
    const struct {
        const char* caso;
        qint64 segundos;   // workstation clock minus server clock
        bool modal;
        // abre says whether the login form is expected to be shown.
        bool abre;
    } casos[] = {
        {"2:59 behind", -(2 * 3600 + 59 * 60), true, true},
        {"2:59 ahead", 2 * 3600 + 59 * 60, true, true},
        {"3:01 behind", -(3 * 3600 + 60), true, false},
        {"3:01 ahead", 3 * 3600 + 60, true, false},
        {"5 hours off, not modal", 5 * 3600, false, true},
    };
    // A single DBSync before the loop serves every case.
    dbSync();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // A new ScriptedOperator for each case records only that case's dialogs and messages.
        etq::test::ScriptedOperator operador;
        const qint64 desvio = caso.segundos;
        // DefineRelogioLocal sets the workstation clock to the real time moved by desvio seconds,
        // for example 2:59 behind is -(7200 + 3540) = -10740 and 3:01 ahead is 10800 + 60 = 10860.
        etq::module::DefineRelogioLocal([desvio] { return QDateTime::currentDateTime().addSecs(desvio); });
        etq::module::Ex_F_ImpressaoEtiquetasLogin(nullptr, caso.modal);
        if (caso.modal) {
            // The form is gone again whether or not it was shown.
            EXPECT_TRUE(etq::login::F_ImpressaoEtiquetasLogin.isNull());
            if (caso.abre) {
                EXPECT_EQ(operador.dialogs(), QStringList{QStringLiteral("F_ImpressaoEtiquetasLogin")});
                EXPECT_TRUE(operador.messageTexts().isEmpty());
            } else {
                EXPECT_TRUE(operador.dialogs().isEmpty());
                EXPECT_EQ(operador.messageTexts(),
                          QStringList{QStringLiteral("Data/hora do servidor é muito diferente do computador local.")});
                // The warning uses the Warning icon and offers OK as its only answer.
                EXPECT_EQ(operador.messages().value(0).icon, etq::session::MessageIcon::Warning);
                EXPECT_EQ(operador.messages().value(0).buttons, QList<etq::session::Answer>{etq::session::AnswerOk});
            }
        } else {
            // Not modal: the call returns with the login on screen.
            QPointer<etq::login::TF_ImpressaoEtiquetasLogin> login = etq::login::F_ImpressaoEtiquetasLogin;
            ASSERT_FALSE(login.isNull());
            EXPECT_TRUE(login->isVisible());
            EXPECT_TRUE(operador.messageTexts().isEmpty());
            login->B_CancelClick();
            EXPECT_FALSE(login->isVisible());
            EXPECT_FALSE(login.isNull()) << "closing only hides it";
            // DescarregaModulo is called here so the non-modal form does not outlive this case.
            etq::module::DescarregaModulo();
            EXPECT_TRUE(login.isNull()) << "unloading the module destroys it";
        }
    }
}

// RelogiosConferem accepts a difference of exactly three hours either way, and one millisecond
// more fails, so the limit is inclusive and checked to the millisecond.
TEST_F(ModuleLifecycleTest, ClocksAgreeUpToExactlyThreeHours)
{
    const QDateTime servidor(QDate(2024, 5, 10), QTime(12, 0));
    EXPECT_TRUE(etq::module::RelogiosConferem(servidor, servidor));
    EXPECT_TRUE(etq::module::RelogiosConferem(servidor, servidor.addSecs(3 * 3600)));
    EXPECT_TRUE(etq::module::RelogiosConferem(servidor, servidor.addSecs(-3 * 3600)));
    EXPECT_FALSE(etq::module::RelogiosConferem(servidor, servidor.addMSecs(3 * 3600 * 1000LL + 1)));
    EXPECT_FALSE(etq::module::RelogiosConferem(servidor, servidor.addMSecs(-3 * 3600 * 1000LL - 1)));
    // Across midnight it is the same.
    EXPECT_TRUE(etq::module::RelogiosConferem(QDateTime(QDate(2024, 5, 10), QTime(23, 0)),
                                              QDateTime(QDate(2024, 5, 11), QTime(1, 30))));
}

// LibExit destroys the five forms and then DataModule_Library in that order, and each global
// pointer is already null when its object's destroyed signal fires.
TEST_F(ModuleLifecycleTest, LibExitReleasesInOrderClearingEachReferenceFirst)
{
    dbSync();
    QStringList ordem;
    QStringList referenciaViva;
    // observa takes the object's name by value, since the object is being destroyed when the slot
    // runs, and the address of its global pointer, which is read at that moment.
    const auto observa = [&](QObject* objeto, auto referencia) {
        const QString nome = objeto->objectName();
        QObject::connect(objeto, &QObject::destroyed, [&ordem, &referenciaViva, nome, referencia] {
            ordem << nome;
            // A pointer still set at destruction puts the name into referenciaViva, so an empty
            // list means every reference was cleared first.
            if (*referencia != nullptr)
                referenciaViva << nome;
        });
    };
    observa(etq::module::F_PesquisaGlobal, &etq::module::F_PesquisaGlobal);
    observa(etq::module::F_PesquisaGlobal2, &etq::module::F_PesquisaGlobal2);
    observa(etq::module::F_PesquisaGlobal5, &etq::module::F_PesquisaGlobal5);
    observa(etq::module::F_PesquisaGlobal5Report, &etq::module::F_PesquisaGlobal5Report);
    observa(etq::module::F_Erro, &etq::module::F_Erro);
    observa(DataModule_Library, &DataModule_Library);

    etq::module::LibExit();
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("F_PesquisaGlobal"), QStringLiteral("F_PesquisaGlobal2"),
                                  QStringLiteral("F_PesquisaGlobal5"), QStringLiteral("F_PesquisaGlobal5Report"),
                                  QStringLiteral("F_Erro"), QStringLiteral("DataModule_Library")}));
    EXPECT_TRUE(referenciaViva.isEmpty()) << referenciaViva.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(etq::module::ModuloIniciado());
    // After LibExit the name "Data_Base" finds the host's own database component.
    EXPECT_EQ(etq::db::Database::find(QStringLiteral("Data_Base")), &db().database())
        << "the module's database component is gone";
    // The host's connection is still the host's.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT USER FROM DUAL")).toString(), QStringLiteral("OPERADOR"));
}

} // namespace
