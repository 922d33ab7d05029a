// A second station for the box-number test: opens the file database given, draws box
// numbers for a line as a label job does, one per line on standard output.
//   numero_caixa_worker DIR LINE COUNT
#include "db/Connection.h"
#include "db/Database.h"
#include "host/HostRoutines.h"
#include "labels/job/NumeroCaixa.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: numero_caixa_worker DIR LINE COUNT\n");
        return 2;
    }
    auto connection = etq::db::Connection::openEmbedded(args[1]);
    etq::host::registerHostRoutines(*connection);
    etq::db::Database database(QStringLiteral("Data_Base"));
    database.adopt(connection.get());
    QTextStream out(stdout);
    const double linha = args[2].toDouble();
    const int quantidade = args[3].toInt();
    for (int i = 0; i < quantidade; ++i) {
        QString fabrica;
        out << etq::labels::GeraNumeroCaixa(QStringLiteral("Data_Base"), linha, fabrica) << '\n';
    }
    out.flush();
    database.disconnect();
    return 0;
}
