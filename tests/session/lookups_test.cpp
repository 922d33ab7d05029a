// The small database questions, on a real host database.
#include "session/Lookups.h"
#include "session/SessionError.h"
#include "support/HostDb.h"

#include "db/Query.h"

#include <gtest/gtest.h>

using namespace etq;
using namespace etq::session;

// The test allows a two-second margin on each side of the local clock around the call, and the
// server time must also be valid.
TEST(DataHoraServidor, IsTheServerClock)
{
    test::HostDb db;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime server = DataHoraServidor();
    EXPECT_TRUE(server.isValid());
    EXPECT_GE(server, before);
    EXPECT_LE(server, QDateTime::currentDateTime().addSecs(2));
}

// The user given to HostDb is the session user that UsuarioBanco reports.
TEST(UsuarioBanco, IsTheSessionUser)
{
    test::HostDb db(QStringLiteral("SUPERVISOR"));
    EXPECT_EQ(UsuarioBanco(), QStringLiteral("SUPERVISOR"));
}

// The company is set for the session through PKG_ORBIS.SET_EMPRESA, and EmpresaAtual reads it back
// as the number 7.
TEST(EmpresaAtual, IsTheCompanySetForTheSession)
{
    test::HostDb db;
    db.company({{"CODIGO_EMPRESA", 7}});
    db.exec(QStringLiteral("BEGIN ORBIS.PKG_ORBIS.SET_EMPRESA(:empresa); END;"), {{"empresa", 7}});
    const QVariant company = EmpresaAtual();
    ASSERT_FALSE(company.isNull());
    EXPECT_EQ(company.toLongLong(), 7);
}

// The name is upper-cased along with its accented letters; an unknown code such as 99 gives an
// empty string, and zero or any negative code gives "<Todas>".
TEST(NomeEmpresa, GivesTheUpperCasedNameOrAllForNoCompany)
{
    test::HostDb db;
    db.company({{"CODIGO_EMPRESA", 3}, {"RAZAO_SOCIAL", QStringLiteral("Frigorífico São João")}});
    EXPECT_EQ(NomeEmpresa(3), QStringLiteral("FRIGORÍFICO SÃO JOÃO"));
    EXPECT_EQ(NomeEmpresa(99), QString());
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(-4), QStringLiteral("<Todas>"));
}

// No HostDb is created here, so this passes only if the "<Todas>" case runs no query.
TEST(NomeEmpresa, RunsNoQueryForAllCompanies)
{
    // Without any database component a query would fail; "<Todas>" needs none.
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
}

// With CONFIG_ORBIS empty the result is null; the column name matches in any case, and a column
// left unset in the row also reads as null.
TEST(BuscaConfiguracao, ReadsTheNamedColumnOrNullWhenTheTableIsEmpty)
{
    test::HostDb db;
    EXPECT_TRUE(BuscaConfiguracao(QStringLiteral("utiliza_rendimento")).isNull());
    db.insert(QStringLiteral("ORBIS.CONFIG_ORBIS"),
              {{"ID_CONFIG_ORBIS", 1}, {"ARQUIVO_BALANCA", QStringLiteral("/tmp/peso.txt")}, {"UTILIZA_RENDIMENTO", 1}});
    EXPECT_EQ(BuscaConfiguracao(QStringLiteral("arquivo_balanca")).toString(), QStringLiteral("/tmp/peso.txt"));
    EXPECT_EQ(BuscaConfiguracao(QStringLiteral("UTILIZA_RENDIMENTO")).toInt(), 1);
    EXPECT_TRUE(BuscaConfiguracao(QStringLiteral("UTILIZA_WF_PRODUCAO")).isNull());
}

// The key value may be a double, a string or an int; the condition narrows the match, so company 2
// has no lot 101 and gives null, as does key 999 which matches nothing.
TEST(BuscaCampo, FindsOneValueByKeyWithAnOptionalCondition)
{
    test::HostDb db;
    db.company();
    db.lot({{"NUMERO_LOTE", 101}, {"DESCRICAO", QStringLiteral("Produção")}});
    db.lot({{"NUMERO_LOTE", 102}, {"DESCRICAO", QStringLiteral("Sobra")}});
    EXPECT_EQ(BuscaCampo(QStringLiteral("ORBIS_PCP.PARAMETRO_LOTE"), QStringLiteral("DESCRICAO"),
                         QStringLiteral("NUMERO_LOTE"), 102.0).toString(),
              QStringLiteral("Sobra"));
    EXPECT_EQ(BuscaCampo(QStringLiteral("ORBIS_PCP.PARAMETRO_LOTE"), QStringLiteral("DESCRICAO"),
                         QStringLiteral("NUMERO_LOTE"), QStringLiteral("101"),
                         SqlLiteral(" codigo_empresa = %1").arg(1)).toString(),
              QStringLiteral("Produção"));
    EXPECT_TRUE(BuscaCampo(QStringLiteral("ORBIS_PCP.PARAMETRO_LOTE"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("NUMERO_LOTE"), 101, " codigo_empresa = 2").isNull());
    EXPECT_TRUE(BuscaCampo(QStringLiteral("ORBIS_PCP.PARAMETRO_LOTE"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("NUMERO_LOTE"), 999).isNull());
}

// An unknown table raises DbError as it is, while ProximoSequencial turns its failures into its
// own message.
TEST(BuscaCampo, LetsDatabaseErrorsThrough)
{
    test::HostDb db;
    EXPECT_THROW(BuscaCampo(QStringLiteral("ORBIS_PCP.NAO_EXISTE"), QStringLiteral("X"), QStringLiteral("Y"), 1),
                 db::DbError);
}

// Blanks around the name are dropped, since both spellings draw from the same sequence and the
// second value is the first plus one.
TEST(ProximoSequencial, GivesSuccessiveValues)
{
    test::HostDb db;
    const double first = ProximoSequencial(QStringLiteral(" ORBIS_PCP.SQ_NUMERO_CAIXA "));
    EXPECT_EQ(ProximoSequencial(QStringLiteral("ORBIS_PCP.SQ_NUMERO_CAIXA")), first + 1);
}

// The SessionError names the sequence without its surrounding blanks.
TEST(ProximoSequencial, ReplacesAnyFailureByItsOwnMessage)
{
    test::HostDb db;
    try {
        ProximoSequencial(QStringLiteral(" ORBIS_PCP.SQ_NAO_EXISTE "));
        FAIL() << "no error";
    } catch (const SessionError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Sequence ORBIS_PCP.SQ_NAO_EXISTE não existe!"));
    }
}

// DATA_UTILIZACAO of the layout row is null before and set after; the database is named in lower
// case here.
TEST(RegistraUsoLayout, RecordsTheLayoutsUseOnTheNamedDatabase)
{
    test::HostDb db;
    const qint64 layout = db.layout();
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT DATA_UTILIZACAO FROM ORBIS_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :id"),
                          {{"id", layout}}).isNull());
    RegistraUsoLayout(QStringLiteral("data_base"), double(layout));
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT DATA_UTILIZACAO FROM ORBIS_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :id"),
                           {{"id", layout}}).isNull());
}

// Each name argument of BuscaConfiguracao and BuscaCampo that is not a plain, optionally
// schema-qualified name is refused with SessionError; the empty string is refused too.
TEST(SessionNames, HelpersThatPasteNamesRefuseAnythingButNames)
{
    test::HostDb db;
    db.company();
    const QString injected[] = {QStringLiteral("X FROM DUAL; DELETE ORBIS.CONFIG_ORBIS"),
                                QStringLiteral("ARQUIVO_BALANCA --"), QStringLiteral("1 = 1"),
                                QStringLiteral("ORBIS.\"CONFIG\""), QStringLiteral("(SELECT 1 FROM DUAL)"),
                                QStringLiteral("")};
    for (const QString& bad : injected) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(BuscaConfiguracao(bad), SessionError);
        EXPECT_THROW(BuscaCampo(bad, QStringLiteral("DESCRICAO"), QStringLiteral("NUMERO_LOTE"), 1), SessionError);
        EXPECT_THROW(BuscaCampo(QStringLiteral("ORBIS_PCP.PARAMETRO_LOTE"), bad, QStringLiteral("NUMERO_LOTE"), 1),
                     SessionError);
        EXPECT_THROW(BuscaCampo(QStringLiteral("ORBIS_PCP.PARAMETRO_LOTE"), QStringLiteral("DESCRICAO"), bad, 1),
                     SessionError);
        // For a bad name ProximoSequencial gives its usual "não existe!" message, not a different
        // error.
        try {
            ProximoSequencial(bad);
            ADD_FAILURE() << "no error";
        } catch (const SessionError& e) {
            EXPECT_TRUE(e.text().endsWith(QStringLiteral(" não existe!"))) << e.text().toStdString();
        }
    }
    // Schema-qualified and alias-qualified names are both accepted.
    EXPECT_TRUE(isSqlName(QStringLiteral("ORBIS_PCP.SQ_NUMERO_CAIXA")));
    EXPECT_TRUE(isSqlName(QStringLiteral("L.CODIGO_EMPRESA")));
    // A condition is program text: numbers go into it, operator text cannot.
    EXPECT_EQ(SqlLiteral(" codigo_empresa = %1 AND x = %2").arg(12).arg(0.5).text(),
              QStringLiteral(" codigo_empresa = 12 AND x = 0.5"));
}
