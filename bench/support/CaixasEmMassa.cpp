/*
 * Reads the wanted box count and bulk-loads boxes. It builds one recursive-CTE INSERT from column
 * and expression pairs and runs it natively on the SQLite backend.
 */
#include "support/CaixasEmMassa.h"

#include "db/Connection.h"
#include "db/SqliteBackend.h"

#include <QStringList>

#include <mutex>
#include <stdexcept>

namespace etq::bench {

qint64 caixasDesejadas()
{
    bool ok = false;
    const qint64 n = qEnvironmentVariable("ETQ_BENCH_ROWS").toLongLong(&ok);
    // A missing, unparseable, zero or negative value falls back to one million.
    return ok && n > 0 ? n : 1000000;
}

void preencheCaixas(db::Connection& conexao, qint64 quantidade, const std::vector<ColunaCaixa>& colunas,
                    const QString& juncao)
{
    // Only the SQLite backend offers executeNative; any other backend throws before anything is
    // written.
    auto* sqlite = dynamic_cast<db::SqliteBackend*>(&conexao.backend());
    if (!sqlite)
        throw std::runtime_error("boxes are written natively into embedded databases only");
    // The layer attaches a schema when a statement first names it; native SQL does not.
    conexao.execute(QStringLiteral("SELECT 1 FROM ORBIS_PCP.LOTE_ENTRADA WHERE 1 = 0"));
    QStringList nomes, valores;
    for (const ColunaCaixa& c : colunas) {
        nomes << c.coluna;
        valores << c.valor;
    }
    // With quantidade 3 the CTE yields i = 1, 2, 3, one row each; names and values keep the order
    // of colunas.
    QString sql = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO ORBIS_PCP.LOTE_ENTRADA (%2) SELECT %3 FROM n")
                      .arg(quantidade)
                      .arg(nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
    if (!juncao.isEmpty())
        sql += QLatin1Char(' ') + juncao;
    std::lock_guard trava(conexao.lock());
    sqlite->executeNative(sql);
}

} // namespace etq::bench
