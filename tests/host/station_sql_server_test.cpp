// Every statement the station, its login and its label job send, on a PostgreSQL server:
// each one is translated and run on the demo plant (every parameter NULL, in a transaction
// rolled back after it), so a construct the translation does not carry, a routine the
// server lacks or a type the server cannot resolve shows here, statement by statement,
// rather than at a station on a bad day. A statement may be refused by the data (a NULL
// where a value is required); it must not be refused by the server's parser or planner.
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "host/HostInit.h"
#include "host/HostRoutines.h"
#include "session/SqlText.h"
#include "support/PgCluster.h"
#include "labels/job/ConsultasJob.h"
#include "labels/layout/ConsultasLayout.h"
#include "labels/recording/ConsultasGravacao.h"
#include "login/ConsultasLogin.h"
#include "station/consultas/ConsultasBalanca.h"
#include "station/consultas/ConsultasLinha.h"
#include "station/consultas/ConsultasPesagem.h"
#include "station/consultas/ConsultasProduto.h"
#include "station/consultas/ConsultasRastreabilidade.h"
#include "station/consultas/ConsultasSaldoProducao.h"

#include <gtest/gtest.h>

using namespace etq;

namespace {

// One statement under test: a name used only in failure messages, and the SQL as a list of text
// lines that the loop joins with newlines before running it.
struct Statement {
    const char* name;
    QStringList lines;
};

// Errors that come from the rows, not from the statement: a NULL in a required column, a
// key that names no row, a repeated key.
bool refusedByTheData(const QString& error)
{
    // Only the start of the error text is compared, so whatever the server appends after the code
    // does not matter; any other code, a parse or planner error among them, counts against the
    // statement itself.
    for (const char* code : {"ORA-01400", "ORA-01407", "ORA-02291", "ORA-02290", "ORA-00001"})
        if (error.startsWith(QLatin1String(code)))
            return true;
    return false;
}

// Runs every statement below on one fresh server database holding the demo plant; a statement
// passes when it runs, or when its error is one of those refusedByTheData accepts.
TEST(StationSqlOnServer, EveryStatementIsCarriedByTheServer)
{
    // Each entry pairs a readable name with the lines a query builder returns; marcaSegundaVia is
    // listed once for each argument value, and pesquisaProduto is wrapped in a QStringList so it
    // fits the lines field.
    const Statement statements[] = {
    {"labels::parametroNumeroEtiqueta", labels::sql::parametroNumeroEtiqueta()},
    {"labels::codigoFabricaLinha", labels::sql::codigoFabricaLinha()},
    {"labels::gravaSegundaVia", labels::sql::gravaSegundaVia()},
    {"labels::layoutCabecalho", labels::sql::layoutCabecalho()},
    {"labels::layoutCampos", labels::sql::layoutCampos()},
    {"labels::layoutZpl", labels::sql::layoutZpl()},
    {"labels::resolucaoImpressora", labels::sql::resolucaoImpressora()},
    {"labels::layoutOrdem", labels::sql::layoutOrdem()},
    {"labels::layoutMaterial", labels::sql::layoutMaterial()},
    {"labels::layoutSecundario", labels::sql::layoutSecundario()},
    {"labels::imprimirEtiquetaProduto", labels::sql::imprimirEtiquetaProduto()},
    {"labels::processoLinha", labels::sql::processoLinha()},
    {"labels::loteAbateDestinoOrdem", labels::sql::loteAbateDestinoOrdem()},
    {"labels::loteAbateDestinoPadrao", labels::sql::loteAbateDestinoPadrao()},
    {"labels::situacaoItem", labels::sql::situacaoItem()},
    {"labels::producaoItem", labels::sql::producaoItem()},
    {"labels::concluiItem", labels::sql::concluiItem()},
    {"labels::situacaoOrdem", labels::sql::situacaoOrdem()},
    {"labels::parametroRendimento", labels::sql::parametroRendimento()},
    {"labels::rastreioOrigem", labels::sql::rastreioOrigem()},
    {"labels::saldoRetornoMateriaPrima", labels::sql::saldoRetornoMateriaPrima()},
    {"labels::pecasRestantesRastreabilidade", labels::sql::pecasRestantesRastreabilidade()},
    {"labels::insereLoteEntrada", labels::sql::insereLoteEntrada()},
    {"labels::loteAnteriorReprocesso", labels::sql::loteAnteriorReprocesso()},
    {"labels::marcaLoteAnteriorReprocesso", labels::sql::marcaLoteAnteriorReprocesso()},
    {"labels::sequenciaProducaoAutomatica", labels::sql::sequenciaProducaoAutomatica()},
    {"labels::insereProducaoAutomatica", labels::sql::insereProducaoAutomatica()},
    {"labels::gravaLoteAbate", labels::sql::gravaLoteAbate()},
    {"labels::enderecaPrateleira", labels::sql::enderecaPrateleira()},
    {"labels::liberaPrateleira", labels::sql::liberaPrateleira()},
    {"labels::cancelaLoteEntrada", labels::sql::cancelaLoteEntrada()},
    {"labels::desfazReprocesso", labels::sql::desfazReprocesso()},
    {"login::direitos", login::sql::direitos()},
    {"login::linha", login::sql::linha()},
    {"login::linhaPadrao", login::sql::linhaPadrao()},
    {"login::processo", login::sql::processo()},
    {"login::direitosUsuarioEstorno", login::sql::direitosUsuarioEstorno()},
    {"login::producaoPorLocal", login::sql::producaoPorLocal()},
    {"login::buscaLocalProducao", login::sql::buscaLocalProducao()},
    {"login::gravaPortaImpressora", login::sql::gravaPortaImpressora()},
    {"login::ordemAtiva", login::sql::ordemAtiva()},
    {"station::balancas", station::sql::balancas()},
    {"station::listaBalanca", station::sql::listaBalanca()},
    {"station::parametros", station::sql::parametros()},
    {"station::parametroNumeroEtiqueta", station::sql::parametroNumeroEtiqueta()},
    {"station::resumo", station::sql::resumo()},
    {"station::resumoLote", station::sql::resumoLote()},
    {"station::saldoProducaoGrade", station::sql::saldoProducaoGrade()},
    {"station::estacaoVinculadaProdutos", station::sql::estacaoVinculadaProdutos()},
    {"station::utilizaPesoPadrao", station::sql::utilizaPesoPadrao()},
    {"station::tara", station::sql::tara()},
    {"station::recipienteIndustrialProduto", station::sql::recipienteIndustrialProduto()},
    {"station::recipientesIndustriais", station::sql::recipientesIndustriais()},
    {"station::ultimoRecipienteDoDia", station::sql::ultimoRecipienteDoDia()},
    {"station::usuarioPesoPadrao", station::sql::usuarioPesoPadrao()},
    {"station::diasLimiteProducao", station::sql::diasLimiteProducao()},
    {"station::situacaoItem", station::sql::situacaoItem()},
    {"station::pesoLiquidoPadrao", station::sql::pesoLiquidoPadrao()},
    {"station::quantidadeProduzida", station::sql::quantidadeProduzida()},
    {"station::quantidadeProduzir", station::sql::quantidadeProduzir()},
    {"station::concluiItem", station::sql::concluiItem()},
    {"station::encerraOrdemProducao", station::sql::encerraOrdemProducao()},
    {"station::tarasSuspensaoParametro", station::sql::tarasSuspensaoParametro()},
    {"station::ordemProducaoDefault", station::sql::ordemProducaoDefault()},
    {"station::prioridadeOP", station::sql::prioridadeOP()},
    {"station::ordemProducao", station::sql::ordemProducao()},
    {"station::detalhesProduto", station::sql::detalhesProduto()},
    {"station::codigoBarra", station::sql::codigoBarra()},
    {"station::produtoPorEan", station::sql::produtoPorEan()},
    {"station::produtoComEan", station::sql::produtoComEan()},
    {"station::bloqueioProduto", station::sql::bloqueioProduto()},
    {"station::situacaoOrdem", station::sql::situacaoOrdem()},
    {"station::destinoOrdemVenda", station::sql::destinoOrdemVenda()},
    {"station::destinoPadrao", station::sql::destinoPadrao()},
    {"station::permiteAlterarDataImpressa", station::sql::permiteAlterarDataImpressa()},
    {"station::buscaOP", station::sql::buscaOP()},
    {"station::produtoFichaTecnica", station::sql::produtoFichaTecnica()},
    {"station::verificaPrateleira", station::sql::verificaPrateleira()},
    {"station::prateleiraProduto", station::sql::prateleiraProduto()},
    {"station::sequencialProduto", station::sql::sequencialProduto()},
    {"station::etiquetaInterna", station::sql::etiquetaInterna()},
    {"station::rastreabilidade", station::sql::rastreabilidade()},
    {"station::saldoProducao", station::sql::saldoProducao()},
    {"labels::marcaSegundaVia(true)", labels::sql::marcaSegundaVia(true)},
    {"labels::marcaSegundaVia(false)", labels::sql::marcaSegundaVia(false)},
    {"station::pesquisaProduto", QStringList{station::sql::pesquisaProduto(1, 1, 1)}},
    };
    // A null cluster ends the test here, reporting the reason PgCluster::failure() gives.
    auto* cluster = test::PgCluster::instance();
    ASSERT_TRUE(cluster) << test::PgCluster::failure().toStdString();
    // A database made for this test alone, dropped at the end of it.
    const QString location = cluster->freshDatabase(QStringLiteral("etq_station_sql"));
    host::InitOptions options;
    // The directory is a connection string: the database location followed by the administrator's
    // user and password, so initDatabase connects as the administrator.
    options.directory = location + QStringLiteral(" user=") + test::PgCluster::adminUser() +
                        QStringLiteral(" password=") + cluster->adminPassword();
    options.demo = true;
    // The demo operator and supervisor get the cluster's demo passwords, operator first, the same
    // ones the other tests use.
    options.passwords = {test::PgCluster::demoOperatorPassword(), test::PgCluster::demoSupervisorPassword()};
    host::initDatabase(options);
    {
        // The connection's shared_ptr lives only in this block, so it is gone before dropDatabase
        // runs below.
        auto c = cluster->connectAdmin(location);
        // Statements that call the host's routines need them registered on this connection first;
        // without that they would fail as unknown routines, an error refusedByTheData does not
        // excuse.
        host::registerHostRoutines(*c);
        // Statements run one after another on the same connection, each in a transaction of its
        // own.
        for (const Statement& s : statements) {
            // The order list's sort is chosen by the operator: one of its blocks is kept.
            const QString sql = session::AlternaBlocosTexto(s.lines.join(QLatin1Char('\n')),
                                                            {QStringLiteral("CODIGO_PRODUTO"),
                                                             QStringLiteral("MAIS_PRODUZIDO")},
                                                            false);
            // A new Query for each statement, so no parameter value set for an earlier one is
            // carried into the next.
            db::Query q(*c);
            // setSql takes the text first, so q.params() below lists the parameters that this
            // statement names.
            q.setSql(sql);
            // The host names its date columns DATA_...: such a parameter is a date.
            for (const db::Param& p : QVector<db::Param>(q.params()))
                if (p.name.startsWith(QLatin1String("DATA"), Qt::CaseInsensitive))
                    q.setDateTime(p.name, QDateTime());
            // The transaction is opened before execSQL so that whatever the statement writes can
            // be undone.
            c->startTransaction();
            try {
                q.execSQL();
            } catch (const db::DbError& e) {
                EXPECT_TRUE(refusedByTheData(e.text())) << s.name << ": " << e.text().toStdString();
            }
            // Rolled back in both outcomes: writes from a statement that ran are undone, and after
            // a server error the failed transaction must end before the next statement can run on
            // this connection.
            c->rollback();
        }
    }
    // Reached only when no assertion above stopped the test; the admin connection's block has
    // already ended by then.
    cluster->dropDatabase(location);
}

} // namespace
