// etq-test-pg-cluster start|stop DIR: the private PostgreSQL cluster CTest shares among
// the test programs of one run (support/PgCluster.h).
#include "support/PgCluster.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("start") && args[1] != QLatin1String("stop"))) {
        std::fputs("usage: etq-test-pg-cluster start|stop DIR\n", stderr);
        return 2;
    }
    if (args[1] == QLatin1String("start"))
        etq::test::PgCluster::stop(args[2]); // what a killed run left behind
    const QString error = args[1] == QLatin1String("start") ? etq::test::PgCluster::start(args[2])
                                                            : etq::test::PgCluster::stop(args[2]);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
