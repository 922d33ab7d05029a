// The data module: the widget texts' translation file beside the host executable, and the
// preparation of a session the module opens by itself.
#include "ModuleTest.h"

#include "db/Database.h"
#include "host/HostRoutines.h"
#include "module/TDataModule_Library.h"

#include <QFile>
#include <QSettings>

#include <memory>

using etq::module::TDataModule_Library;

namespace {

using DataModuleTest = etq::test::ModuleTest;

// Truncates any old file and writes the bytes as given. A failed ASSERT here returns only from
// this helper, so the test itself goes on.
void escreve(const QString& arquivo, const QByteArray& texto)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
}

// Writes the role password into the installation ini that the fixture placed in its temporary
// directory. sync flushes it to disk, so the module reads the value on connect.
void defineSenhaPapel(const QString& senha)
{
    QSettings ini(etq::devices::ArquivoConfiguracaoInstalacao(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Banco/SenhaPapel"), senha);
    ini.sync();
}

TEST_F(DataModuleTest, TranslationFileBesideTheHostTranslatesTheWidgetTextsWithItsSecondLanguage)
{
    QTemporaryDir pastaHost;
    ASSERT_TRUE(pastaHost.isValid());
    {
        // With no translation file in the host directory, the localizer stays off and Qt's own
        // texts are untranslated.
        TDataModule_Library semArquivo(pastaHost.path());
        EXPECT_FALSE(semArquivo.cxLocalizer.Active());
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    // The file has a comment line and two language sections; the module must pick the second one,
    // at index 1.
    escreve(QDir(pastaHost.path()).filePath(QStringLiteral("traducaodevexpress.ini")),
            "; textos da biblioteca de componentes\n"
            "[English]\nCancel=Cancel\n\n"
            "[Português (Brasil)]\nCancel=Cancelar\n&Yes=&Sim\n");
    {
        TDataModule_Library comArquivo(pastaHost.path());
        EXPECT_TRUE(comArquivo.cxLocalizer.Active());
        EXPECT_EQ(comArquivo.cxLocalizer.LanguageIndex(), 1);
        EXPECT_EQ(comArquivo.cxLocalizer.idiomas(),
                  (QStringList{QStringLiteral("English"), QStringLiteral("Português (Brasil)")}));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sim"));
        // A key missing from the chosen section, such as Close, is left untranslated.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Close"), QStringLiteral("Close"));
    }
    // Released with the data module.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

class OwnConnectionTest : public DataModuleTest {
protected:
    // Opens Database1 by itself on the fixture's database, as it would with its design-time
    // parameters. The host's routines belong to the database, so they are there before
    // the module's own preparation runs.
    void conecta(const QStringList& parametros)
    {
        // Database1 of the module's global DataModule_Library, which the fixture's SetUp started
        // before each test.
        etq::db::Database& banco = *etq::module::DataModule_Library->Database1;
        // A database with users opens only for a user with its password.
        banco.setParams(QStringList{QStringLiteral("PATH=") + db().connection().location(),
                                    QStringLiteral("USER NAME=") + db().user(),
                                    QStringLiteral("PASSWORD=") + db().password()}
                        + parametros);
        // Wraps the current afterConnect: the host routines are registered first, then the
        // module's own preparation runs unchanged with them in place.
        const auto preparo = banco.afterConnect;
        banco.afterConnect = [preparo](etq::db::Database& d) {
            etq::host::registerHostRoutines(d.connection());
            preparo(d);
        };
        banco.connect();
    }

    // Reads a package variable on the same connection the module prepared.
    QVariant pacote(const char* variavel)
    {
        return etq::module::DataModule_Library->Database1->connection().packageVariable(QString::fromLatin1(variavel));
    }
};

TEST_F(OwnConnectionTest, AfterConnectSetsRoleLanguageSettingsAndTheDefaultCompany)
{
    // A role password of only letters and digits is accepted. The company comes from DEFAULT
    // COMPANY=5, and the date format is set to DD/MM/YYYY.
    defineSenhaPapel(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW012345"));
    conecta({QStringLiteral("DEFAULT COMPANY=5")});
    EXPECT_EQ(pacote("ORBIS.PKG_ORBIS.V_EMPRESA").toLongLong(), 5);
    EXPECT_EQ(pacote("ORBIS.PKG_ORBIS.V_NLS_DATE_FORMAT").toString(), QStringLiteral("DD/MM/YYYY"));
}

TEST_F(OwnConnectionTest, AfterConnectTakesCompanyOneWhenTheParameterIsNotANumber)
{
    // A value that is not a number and a missing parameter both give company 1. The disconnect
    // makes each pass prepare a new session.
    for (const QStringList& parametros : {QStringList{QStringLiteral("DEFAULT COMPANY=abc")}, QStringList{}}) {
        conecta(parametros);
        EXPECT_EQ(pacote("ORBIS.PKG_ORBIS.V_EMPRESA").toLongLong(), 1);
        etq::module::DataModule_Library->Database1->disconnect();
    }
}

TEST_F(OwnConnectionTest, AfterConnectRefusesARolePasswordThatCouldChangeTheStatementWithoutShowingIt)
{
    const QString senha = QStringLiteral("ABC; GRANT DBA TO PUBLIC");
    defineSenhaPapel(senha);
    // Preparing the connection must throw DbError. Its text may contain neither the whole password
    // nor the GRANT part of it.
    try {
        conecta({QStringLiteral("DEFAULT COMPANY=5")});
        FAIL() << "the connection must not be prepared";
    } catch (const etq::db::DbError& e) {
        EXPECT_FALSE(e.text().contains(QStringLiteral("GRANT")));
        EXPECT_FALSE(e.text().contains(senha));
    }
}

} // namespace
