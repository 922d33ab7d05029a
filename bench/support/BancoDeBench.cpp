/*
 * Finds the benchmark's database folder, then creates or opens the database depending on whether
 * its file is already there, and tells the caller which happened.
 */
#include "support/BancoDeBench.h"

#include "db/Connection.h"

#include <QDir>

#include <cstdio>

namespace etq::bench {

BancoDeBench abreBancoDeBench(const QString& nome, qint64 caixas)
{
    BancoDeBench b;
    b.pasta = qEnvironmentVariable("ETQ_BENCH_DB_DIR");
    if (b.pasta.isEmpty())
        b.pasta = QDir::temp().filePath(QStringLiteral("%1-%2").arg(nome).arg(caixas));
    // A folder without ORBIS_PCP.db counts as new, even when the folder itself exists.
    b.novo = !QDir(b.pasta).exists(QStringLiteral("ORBIS_PCP.db"));
    // Only creating makes a database; opening needs one that exists.
    b.conexao = b.novo ? db::Connection::createEmbedded(b.pasta) : db::Connection::openEmbedded(b.pasta);
    if (b.novo)
        std::fprintf(stderr, "building %lld boxes in %s ...\n", static_cast<long long>(caixas), qPrintable(b.pasta));
    return b;
}

} // namespace etq::bench
