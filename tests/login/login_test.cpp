// The station login on the in-memory host database: rights filter the lines, the default
// line, the printer port, the password check, the active-order and production-place
// checks, and the station seam (a stand-in station built through the factory).
#include "LoginTest.h"

#include "db/Query.h"
#include "login/ContextoEstacao.h"
#include "login/FabricaEstacao.h"
#include "dialogs/ListaConsulta.h"
#include "login/TF_ImpressaoEtiquetasLogin.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using etq::login::TF_ImpressaoEtiquetasLogin;
using etq::test::Cols;

namespace {

// Wrong-password text, with the space before "!", compared exactly.
const QString kSenhaErrada = QStringLiteral("Senha e usuário não combinam !");

// A stand-in of the production station with a few of its panels, laid out by hand so
// that a test can tell that the login leaves them as they are.
class EstacaoSubstituta : public QDialog {
public:
    // Builds a fixed layout of known sizes and object names: a 900 × 600 dialog, with pnlProcesso
    // and pnlEtiqueta inside Panel3. Tests can then tell that the login leaves it as built.
    EstacaoSubstituta(etq::login::ContextoEstacao& contexto, QWidget* dono)
        : QDialog(dono), contexto(contexto)
    {
        // ScriptedOperator records this object name in dialogs(), where the tests expect
        // "F_ImpressaoEtiquetas".
        setObjectName(QStringLiteral("F_ImpressaoEtiquetas"));
        resize(900, 600);
        Panel3 = new QWidget(this);
        Panel3->setObjectName(QStringLiteral("Panel3"));
        pnlProcesso = new QWidget(Panel3);
        pnlProcesso->setObjectName(QStringLiteral("pnlProcesso"));
        pnlProcesso->resize(400, 30);
        pnlEtiqueta = new QWidget(Panel3);
        pnlEtiqueta->setObjectName(QStringLiteral("pnlEtiqueta"));
        pnlEtiqueta->resize(400, 40);
        pnlProdutosProcessos = new QWidget(this);
        pnlProdutosProcessos->setObjectName(QStringLiteral("pnlProdutosProcessos"));
        pnlProdutosProcessos->resize(300, 400);
        B_SaldoProducao = new QPushButton(QStringLiteral("Saldo"), this);
        B_SaldoProducao->setObjectName(QStringLiteral("B_SaldoProducao"));
        cmbProcessoDetalhe = new QComboBox(pnlProcesso);
        cmbProcessoDetalhe->setObjectName(QStringLiteral("cmbProcessoDetalhe"));
    }

    // The context handed over by the factory; tests compare it with the login itself.
    etq::login::ContextoEstacao& contexto;
    QWidget* Panel3;
    QWidget* pnlProcesso;
    QWidget* pnlEtiqueta;
    QWidget* pnlProdutosProcessos;
    QPushButton* B_SaldoProducao;
    QComboBox* cmbProcessoDetalhe;
};

class StationLoginTest : public etq::test::LoginTest {
protected:
    // Each test starts with a default company, an employee row for the session user, device
    // parameters whose first printer port is LPT1, and one product.
    void SetUp() override
    {
        LoginTest::SetUp();
        db().defaultCompany();
        db().employee();
        parametros = db().deviceParameters({{"PORTA_IMPRESSORA_1", QStringLiteral("LPT1")}});
        produto = db().product();
    }

    void TearDown() override
    {
        // Clears the station factory before the base teardown, so a later test starts with none
        // registered.
        etq::login::DefineFabricaEstacao({});
        LoginTest::TearDown();
    }

    // The login refuses to start weighing on a line without an active order, so most tests build
    // their lines through this.
    qint64 linhaComOrdem(const Cols& cols = {})
    {
        const qint64 linha = db().line(cols);
        db().order(linha, produto);
        return linha;
    }

    // Registers the stand-in station.
    void registraFabrica()
    {
        // Every station the factory builds is kept as a QPointer in estacoes, so a test can later
        // see whether it was destroyed.
        etq::login::DefineFabricaEstacao([this](etq::login::ContextoEstacao& contexto, QWidget* dono) {
            auto* estacao = new EstacaoSubstituta(contexto, dono);
            estacoes << estacao;
            return estacao;
        });
    }

    // Registers the stand-in station; `aoAbrir` runs while it is open, then it closes.
    void registraEstacao(std::function<void(EstacaoSubstituta&)> aoAbrir)
    {
        registraFabrica();
        // The cast relies on the dialog coming from the factory above. accept closes the station
        // so the login can carry on.
        op().onDialog([aoAbrir](QDialog& d) {
            auto& estacao = dynamic_cast<EstacaoSubstituta&>(d);
            aoAbrir(estacao);
            estacao.accept();
        });
    }

    // Types the password and confirms with the "&OK" button.
    static void confirma(TF_ImpressaoEtiquetasLogin& login, const QString& senha)
    {
        // Clearing first keeps a second confirmation from appending to the text already typed.
        login.Edit2->clear();
        QTest::keyClicks(login.Edit2, senha);
        QTest::mouseClick(login.B_Ok, Qt::LeftButton);
    }

    // Returns the line descriptions in combo order, so the tests can check the sort.
    QStringList descricoesLinhas(TF_ImpressaoEtiquetasLogin& login)
    {
        QStringList d;
        for (int i = 0; i < login.DBLookupComboBox2->count(); ++i)
            d << login.DBLookupComboBox2->itemText(i);
        return d;
    }

    qint64 parametros = 0;
    qint64 produto = 0;
    QList<QPointer<QDialog>> estacoes;
};

// There is one line per process type. The session user's rights decide which type letters the
// login stores under key 0 and which lines it lists.
TEST_F(StationLoginTest, RightsOfTheEmployeeChooseTheLinesByProcessType)
{
    for (const char* tipo : {"D", "M", "T", "E", "I"})
        db().line({{"TIPO_PROCESSO", QString::fromLatin1(tipo)}, {"DESCRICAO", QStringLiteral("Linha %1").arg(tipo)}});

    const struct {
        Cols direitos;
        QStringList letras;
    } casos[] = {
        {{{"IMPRIMIR_ETIQUETA_MIUDOS", 0}, {"IMPRIMIR_ETIQUETA_TENDAL", 0}, {"IMPRIMIR_ETIQUETA_EMBUTIDOS", 0},
          {"IMPRIMIR_ETIQ_INDUSTRIALIZADO", 0}},
         {"D"}},
        // Only a right of exactly 1 counts.
        {{{"IMPRIMIR_ETIQUETA_DESOSSA", 2}, {"IMPRIMIR_ETIQUETA_MIUDOS", 1}, {"IMPRIMIR_ETIQUETA_TENDAL", QVariant()},
          {"IMPRIMIR_ETIQUETA_EMBUTIDOS", 1}, {"IMPRIMIR_ETIQ_INDUSTRIALIZADO", 0}},
         {"M", "E"}},
        {{{"IMPRIMIR_ETIQUETA_DESOSSA", 1}, {"IMPRIMIR_ETIQUETA_MIUDOS", 1}, {"IMPRIMIR_ETIQUETA_TENDAL", 1},
          {"IMPRIMIR_ETIQUETA_EMBUTIDOS", 1}, {"IMPRIMIR_ETIQ_INDUSTRIALIZADO", 1}},
         {"D", "M", "T", "E", "I"}},
    };
    // Each case rewrites the same employee row and builds a fresh login, so the previous case's
    // rights are replaced, not added to.
    for (const auto& caso : casos) {
        db().update(QStringLiteral("ORBIS_RH.FUNCIONARIO"), caso.direitos, QStringLiteral("USERNAME = :u"),
                    {{"u", db().user()}});
        TF_ImpressaoEtiquetasLogin login;
        login.FormShow();
        etq::db::Query conjunto(db().connection());
        // Ordering by ROWID gives the letters in insertion order, which the expected lists follow
        // (D, M, T, E, I).
        conjunto.setSql(QStringLiteral("SELECT CARACTER FROM ORBIS.CLAUSULA_IN WHERE CHAVE = 0 ORDER BY ROWID"));
        conjunto.open();
        QStringList letras;
        for (conjunto.first(); !conjunto.eof(); conjunto.next())
            letras << conjunto.field(0).asString();
        EXPECT_EQ(letras, caso.letras);
        QStringList tipos;
        for (login.Q_Linha.first(); !login.Q_Linha.eof(); login.Q_Linha.next())
            tipos << login.Q_Linha.fieldByName(QStringLiteral("TIPO_PROCESSO")).asString();
        // Both lists are sorted before the comparison, because Q_Linha is not in type order.
        QStringList esperados = caso.letras;
        esperados.sort();
        tipos.sort();
        EXPECT_EQ(tipos, esperados);
        EXPECT_EQ(login.DBLookupComboBox2->count(), caso.letras.size());
    }
}

TEST_F(StationLoginTest, UserWithoutEmployeeRowSeesNoLineAndIsRefusedOnConfirm)
{
    linhaComOrdem();
    // With no employee row there are no rights at all: no line, no letters, and confirming with
    // the right password is still refused with a warning.
    db().exec(QStringLiteral("DELETE FROM ORBIS_RH.FUNCIONARIO"));
    TF_ImpressaoEtiquetasLogin login;
    ASSERT_TRUE(showActive(login));
    EXPECT_EQ(login.DBLookupComboBox2->count(), 0);
    EXPECT_EQ(db().count(QStringLiteral("ORBIS.CLAUSULA_IN"), QStringLiteral("CHAVE = 0")), 0);

    confirma(login, db().password());
    EXPECT_EQ(op().messageTexts(), QStringList{QStringLiteral("O Usuário sem permissão para esta operação ! ")});
    EXPECT_EQ(op().messages().value(0).icon, etq::session::MessageIcon::Warning);
    EXPECT_TRUE(login.isVisible());
}

TEST_F(StationLoginTest, DefaultLineIsSelectedWhenActive)
{
    // Zeta is listed after Alfa, yet it is the current item. Its type T becomes v_origem.
    const qint64 padrao = linhaComOrdem({{"DESCRICAO", QStringLiteral("Zeta")}, {"TIPO_PROCESSO", QStringLiteral("T")}});
    linhaComOrdem({{"DESCRICAO", QStringLiteral("Alfa")}});
    TF_ImpressaoEtiquetasLogin login;
    login.FormShow();
    EXPECT_EQ(descricoesLinhas(login), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Zeta")}));
    EXPECT_EQ(login.DBLookupComboBox2->currentText(), QStringLiteral("Zeta"));
    EXPECT_EQ(login.Q_Linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger(), padrao);
    EXPECT_EQ(login.v_origem, QStringLiteral("T"));
}

TEST_F(StationLoginTest, InactiveDefaultLineLeavesNoSelectionAndTheFirstLineCurrent)
{
    // The inactive Zeta is left out of the list. No item is selected (index -1), while the dataset
    // sits on its first row, Alfa, whose type M becomes the origin.
    linhaComOrdem({{"DESCRICAO", QStringLiteral("Zeta")}, {"ATIVA", 0}});
    linhaComOrdem({{"DESCRICAO", QStringLiteral("Beta")}});
    linhaComOrdem({{"DESCRICAO", QStringLiteral("Alfa")}, {"TIPO_PROCESSO", QStringLiteral("M")}});
    TF_ImpressaoEtiquetasLogin login;
    login.FormShow();
    EXPECT_EQ(descricoesLinhas(login), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beta")}));
    EXPECT_EQ(login.DBLookupComboBox2->currentIndex(), -1);
    EXPECT_EQ(login.Q_Linha.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Alfa"));
    EXPECT_EQ(login.v_origem, QStringLiteral("M"));
}

TEST_F(StationLoginTest, ShowingFillsTheUserPortParametersAndWeightFile)
{
    linhaComOrdem();
    // The scale file path is read from configuration row 1.
    db().insert(QStringLiteral("ORBIS.CONFIG_ORBIS"),
                {{"ID_CONFIG_ORBIS", 1}, {"ARQUIVO_BALANCA", QStringLiteral("/var/lib/balanca/peso.txt")}});
    TF_ImpressaoEtiquetasLogin login;
    ASSERT_TRUE(showActive(login));
    // The user field shows the session user in capitals and cannot be edited; focus starts in the
    // password field.
    EXPECT_EQ(login.Edit1->text(), QStringLiteral("OPERADOR"));
    EXPECT_TRUE(login.Edit1->isReadOnly());
    EXPECT_TRUE(login.Edit2->hasFocus());
    EXPECT_TRUE(login.parametroPeriferico.Parametrizado);
    EXPECT_EQ(login.parametroPeriferico.id_parametro_balanca.toLongLong(), parametros);
    EXPECT_EQ(login.ComboBox1->currentText(), QStringLiteral("LPT1"));
    EXPECT_EQ(login.arquivo_balanca, QStringLiteral("/var/lib/balanca/peso.txt"));
    // -1 and false apply when the company does not work by production place.
    EXPECT_EQ(login.ID_Local_Producao, -1);
    EXPECT_FALSE(login.UsandoLocalProducao);
}

TEST_F(StationLoginTest, PrinterPortIsStoredEvenWhenThePasswordIsWrong)
{
    linhaComOrdem();
    TF_ImpressaoEtiquetasLogin login;
    ASSERT_TRUE(showActive(login));
    // The edited port is written to the parameters row before the password is checked, so it is
    // kept even though the login is refused and stays open.
    login.ComboBox1->lineEdit()->clear();
    QTest::keyClicks(login.ComboBox1->lineEdit(), QStringLiteral("LPT2"));
    confirma(login, QStringLiteral("outra-senha"));

    EXPECT_EQ(op().messageTexts(), QStringList{kSenhaErrada});
    EXPECT_EQ(op().messages().value(0).icon, etq::session::MessageIcon::Error);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PORTA_IMPRESSORA_1 FROM ORBIS_PCP.PARAMETRO_BALANCA "
                                         "WHERE ID_PARAMETRO_BALANCA = :id"),
                          {{"id", parametros}})
                  .toString(),
              QStringLiteral("LPT2"));
    EXPECT_TRUE(login.isVisible());
    EXPECT_TRUE(login.Edit2->hasFocus());
}

TEST_F(StationLoginTest, PasswordTypedInCapitalsIsVerifiedInLowerCase)
{
    linhaComOrdem();
    TF_ImpressaoEtiquetasLogin login;
    ASSERT_TRUE(showActive(login));
    // Capitals are lowered as they are typed, so Edit2 holds the lower-case password.
    QTest::keyClicks(login.Edit2, db().password().toUpper());
    EXPECT_EQ(login.Edit2->text(), db().password());
    // Enter anywhere on the form confirms.
    QTest::keyClick(login.Edit2, Qt::Key_Return);

    EXPECT_TRUE(op().messageTexts().isEmpty()) << op().messageTexts().join(QLatin1Char('|')).toStdString();
    // With no station registered yet, a confirmed login closes as it does after the station.
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.result(), QDialog::Accepted);
}

TEST_F(StationLoginTest, EscapeCancelsWithoutTouchingThePort)
{
    linhaComOrdem();
    TF_ImpressaoEtiquetasLogin login;
    ASSERT_TRUE(showActive(login));
    // Escape rejects the dialog, and the typed COM3 is never saved: the row still says LPT1.
    login.ComboBox1->setEditText(QStringLiteral("COM3"));
    QTest::keyClick(login.Edit2, Qt::Key_Escape);
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.result(), QDialog::Rejected);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PORTA_IMPRESSORA_1 FROM ORBIS_PCP.PARAMETRO_BALANCA")).toString(),
              QStringLiteral("LPT1"));
}

TEST_F(StationLoginTest, LineWithoutActiveOrderCannotStartWeighing)
{
    // Four ways for a line to lack an active order; each one must give the same message.
    const struct {
        const char* caso;
        std::function<void(qint64 linha)> prepara;
    } casos[] = {
        {"no order", [](qint64) {}},
        {"order closed",
         [this](qint64 linha) { db().order(linha, produto, {{"DATA_ENCERRAMENTO", QDateTime::currentDateTime()}}); }},
        {"hours history ended",
         [this](qint64 linha) {
             const auto ids = db().order(linha, produto);
             db().update(QStringLiteral("ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP"),
                         {{"DATA_FIM", QDateTime::currentDateTime()}}, QStringLiteral("ID_TABELA_PCP = :o"),
                         {{"o", ids.order}});
         }},
        {"hours history in another situation",
         [this](qint64 linha) {
             const auto ids = db().order(linha, produto);
             db().update(QStringLiteral("ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP"), {{"SITUACAO", QStringLiteral("E")}},
                         QStringLiteral("ID_TABELA_PCP = :o"), {{"o", ids.order}});
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The lines are wiped on every round, so the new "Desossa 2" line is the only one listed.
        db().exec(QStringLiteral("DELETE FROM ORBIS_PCP.LINHA_PRODUCAO"));
        const qint64 linha = db().line({{"DESCRICAO", QStringLiteral("Desossa 2")}});
        caso.prepara(linha);
        // The test expects the messages to reach this newest operator, not op().
        etq::test::ScriptedOperator operador;
        TF_ImpressaoEtiquetasLogin login;
        ASSERT_TRUE(showActive(login));
        confirma(login, db().password());

        ASSERT_EQ(operador.messages().size(), 1);
        const auto m = operador.messages().first();
        // The exact text includes the double space after "ativa"; %1 is the line's key.
        EXPECT_EQ(m.text, QStringLiteral("Não é possível iniciar a pesagem! \n"
                                         "Não existe Ordem de Produção ativa  para a linha %1 - Desossa 2 !")
                              .arg(linha));
        EXPECT_EQ(m.style, etq::session::MessageStyle::Standard);
        EXPECT_EQ(m.fontSize, 27);
        EXPECT_TRUE(m.errorSound);
        EXPECT_TRUE(login.isVisible());
    }
}

TEST_F(StationLoginTest, ConfirmedLoginOpensTheStationWithTheContextAndClosesAfterIt)
{
    // The line has steps and type D. Two processes are offered; the third, with automatic output
    // weighing, is left out, so the combo holds 2 and starts on the first one created.
    const qint64 linha = linhaComOrdem({{"POSSUI_ETAPAS_PRODUCAO", 1}, {"TIPO_PROCESSO", QStringLiteral("D")}});
    const qint64 primeiro = db().process(linha);
    db().process(linha);
    // Processes weighed automatically are not offered.
    db().process(linha, {{"PESAGEM_SAIDA", QStringLiteral("A")}});

    TF_ImpressaoEtiquetasLogin login;
    bool abriu = false;
    registraEstacao([&](EstacaoSubstituta& e) {
        abriu = true;
        // While the station is open, F_ImpressaoEtiquetas points at it; after it closes it is
        // null.
        EXPECT_EQ(etq::login::F_ImpressaoEtiquetas.data(), &e);
        EXPECT_EQ(e.parentWidget(), &login);
        EXPECT_EQ(&e.contexto, static_cast<etq::login::ContextoEstacao*>(&login));
        // The login leaves the station's panels alone: the station arranges itself.
        e.contexto.configuraProcessos();
        EXPECT_FALSE(e.pnlProcesso->isHidden());
        EXPECT_EQ(e.width(), 900);

        auto& c = e.contexto;
        EXPECT_EQ(c.linha().fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger(), linha);
        EXPECT_EQ(c.processo().fieldByName(QStringLiteral("ID_PROCESSO")).asInteger(), primeiro);
        // The reversal rights are read for the session user, and the fixture gives them type "T".
        ASSERT_FALSE(c.direitosUsuarioEstorno().isEmpty());
        EXPECT_EQ(c.direitosUsuarioEstorno().fieldByName(QStringLiteral("TIPO_PERMISSAO_ESTORNO")).asString(),
                  QStringLiteral("T"));
        EXPECT_EQ(c.origem(), QStringLiteral("D"));
        EXPECT_EQ(c.portaImpressora(), QStringLiteral("LPT1"));
        EXPECT_EQ(c.usuario(), QStringLiteral("OPERADOR"));
        EXPECT_FALSE(c.usandoLocalProducao());
        EXPECT_EQ(c.idLocalProducao(), -1);
        EXPECT_EQ(c.donoObjetosEstacao(), &login);
    });
    ASSERT_TRUE(showActive(login));
    EXPECT_TRUE(login.lblProcessos->isVisibleTo(&login));
    EXPECT_TRUE(login.cmbProcessos->isVisibleTo(&login));
    EXPECT_EQ(login.cmbProcessos->count(), 2);
    EXPECT_EQ(login.cmbProcessos->chave().toLongLong(), primeiro);

    confirma(login, db().password());
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(op().messageTexts().isEmpty()) << op().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(op().dialogs(), QStringList{QStringLiteral("F_ImpressaoEtiquetas")});
    ASSERT_EQ(estacoes.size(), 1);
    // Accepting the station deletes it, so its QPointer is null by now.
    EXPECT_TRUE(estacoes.first().isNull()) << "the station is destroyed when it closes";
    EXPECT_TRUE(etq::login::F_ImpressaoEtiquetas.isNull());
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.result(), QDialog::Accepted);
}

TEST_F(StationLoginTest, LineWithoutStepsHidesTheProcessesOnTheLogin)
{
    // On a line without steps, the login hides its own process label and combo, but the station's
    // panels are not touched.
    const qint64 linha = linhaComOrdem({{"POSSUI_ETAPAS_PRODUCAO", 0}, {"LOCALIZA_OP_SAID_PROD_CODBARRA", 1}});
    db().process(linha);
    TF_ImpressaoEtiquetasLogin login;
    bool abriu = false;
    registraEstacao([&](EstacaoSubstituta& e) {
        abriu = true;
        e.contexto.configuraProcessos();
        EXPECT_FALSE(e.pnlProcesso->isHidden()) << "the login no longer hides the station's panels";
    });
    ASSERT_TRUE(showActive(login));
    EXPECT_FALSE(login.lblProcessos->isVisibleTo(&login));
    EXPECT_FALSE(login.cmbProcessos->isVisibleTo(&login));
    confirma(login, db().password());
    EXPECT_TRUE(abriu);
}

TEST_F(StationLoginTest, ChoosingAnotherLineAdaptsTheProcessesAndOrigin)
{
    const qint64 comEtapas = linhaComOrdem({{"DESCRICAO", QStringLiteral("A com etapas")}, {"POSSUI_ETAPAS_PRODUCAO", 1}});
    const qint64 processo = db().process(comEtapas);
    linhaComOrdem({{"DESCRICAO", QStringLiteral("B sem etapas")}, {"TIPO_PROCESSO", QStringLiteral("M")}});
    TF_ImpressaoEtiquetasLogin login;
    ASSERT_TRUE(showActive(login));
    ASSERT_EQ(login.DBLookupComboBox2->count(), 2);
    EXPECT_TRUE(login.cmbProcessos->isVisibleTo(&login));

    // setCurrentIndex alone does not run the line handler, so activated is emitted by hand, as a
    // user's choice would.
    login.DBLookupComboBox2->setCurrentIndex(1);
    emit login.DBLookupComboBox2->activated(1);
    EXPECT_EQ(login.v_origem, QStringLiteral("M"));
    EXPECT_FALSE(login.cmbProcessos->isVisibleTo(&login));

    // escolheLinha selects a line by its key. It is true for a listed line, showing the processes
    // again for a line with steps, and false for an unknown key such as 987654.
    EXPECT_TRUE(login.escolheLinha(comEtapas));
    EXPECT_TRUE(login.cmbProcessos->isVisibleTo(&login));
    EXPECT_EQ(login.Q_Processo.fieldByName(QStringLiteral("ID_PROCESSO")).asInteger(), processo);
    EXPECT_FALSE(login.escolheLinha(987654));
}

TEST_F(StationLoginTest, CompanyWorkingByProductionPlaceNeedsThePlaceOfTheUser)
{
    const qint64 empresa = db().defaultCompany();
    // With PRODUCAO_POR_LOCAL set to 1, the login requires a production place for the user.
    db().parameters(empresa, {{"PRODUCAO_POR_LOCAL", 1}});
    linhaComOrdem();

    // Without a place: the error, and the station made for the login goes again with it.
    {
        etq::test::ScriptedOperator operador;
        TF_ImpressaoEtiquetasLogin login;
        // Only the factory is registered, with no dialog handler. The station is built, never
        // shown and then destroyed, which leaves one null pointer in estacoes and an empty
        // dialogs().
        registraFabrica();
        ASSERT_TRUE(showActive(login));
        EXPECT_TRUE(login.UsandoLocalProducao);
        confirma(login, db().password());
        EXPECT_EQ(operador.messageTexts(),
                  QStringList{QStringLiteral("Nenhhum \"Local de Produção\" cadastrado para o usuário OPERADOR.\n"
                                             " Informe o Local de Produção nos Parâmetros para continuar !")});
        EXPECT_EQ(operador.messages().value(0).icon, etq::session::MessageIcon::Error);
        EXPECT_TRUE(operador.dialogs().isEmpty());
        ASSERT_EQ(estacoes.size(), 1);
        EXPECT_TRUE(estacoes.first().isNull());
        EXPECT_FALSE(login.isVisible());
        EXPECT_EQ(login.ID_Local_Producao, -1);
        // Clears the factory before the second scenario registers its own.
        etq::login::DefineFabricaEstacao({});
    }

    // With a place the station opens and the place is known.
    const QVariant idParametros = db().scalar(
        QStringLiteral("SELECT ID_PARAMETROS FROM ORBIS_PCP.PARAMETROS WHERE CODIGO_EMPRESA = :e"), {{"e", empresa}});
    // The place is linked to the company's parameters row and to the user in lower case, while the
    // login shows OPERADOR; the test expects the place to be found anyway.
    db().insert(QStringLiteral("ORBIS_PCP.LOCAL_PRODUCAO"), {{"ID_LOCAL_PRODUCAO", 7}, {"DESCRICAO", QStringLiteral("Sala 7")}});
    db().insert(QStringLiteral("ORBIS_PCP.LOCAL_PRODUCAO_USUARIO"),
                {{"ID_PARAMETROS", idParametros}, {"ID_LOCAL_PRODUCAO", 7}, {"USUARIO", QStringLiteral("operador")}});
    TF_ImpressaoEtiquetasLogin login;
    int local = 0;
    registraEstacao([&](EstacaoSubstituta& e) { local = e.contexto.idLocalProducao(); });
    ASSERT_TRUE(showActive(login));
    confirma(login, db().password());
    // The context gives place 7 while the station is open, and the login keeps it in
    // ID_Local_Producao afterwards.
    EXPECT_EQ(local, 7);
    EXPECT_EQ(login.ID_Local_Producao, 7);
}

} // namespace
