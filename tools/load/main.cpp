// etiquetas-load: several stations recording boxes on one database at once, each station
// a process of its own, as on a plant's floor. Reports boxes per second, and checks the
// database afterwards: duplicate box numbers, boxes a station committed that are missing,
// boxes whose rows are incomplete.
//
//   etiquetas-load --db LOCATION --user NAME --stations N --boxes M
//
// The password comes from ETIQUETAS_LOAD_PASSWORD (never from the command line).
#include "db/Connection.h"
#include "db/DbError.h"
#include "load/StationWorker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

int usage()
{
    print(stderr, QStringLiteral("usage: etiquetas-load --db LOCATION --user NAME --stations N --boxes M\n"
                                 "  the password is read from ETIQUETAS_LOAD_PASSWORD"));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString location, user;
    int stations = 0, boxes = 0, worker = 0;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const QString& a = args[i];
        const QString& v = args[i + 1];
        if (a == QLatin1String("--db"))
            location = v;
        else if (a == QLatin1String("--user"))
            user = v;
        else if (a == QLatin1String("--stations"))
            stations = v.toInt();
        else if (a == QLatin1String("--boxes"))
            boxes = v.toInt();
        else if (a == QLatin1String("--worker"))
            worker = v.toInt();
        else
            return usage();
    }
    if (args.size() % 2 || location.isEmpty() || user.isEmpty() || boxes <= 0 || (worker <= 0 && stations <= 0))
        return usage();
    const QString password = qEnvironmentVariable("ETIQUETAS_LOAD_PASSWORD");

    if (worker > 0) {
        // One station: every committed box number on a line of its own, then a summary line.
        try {
            const etq::load::StationResult r =
                etq::load::runStation({location, user, password, worker, boxes});
            for (const QString& n : r.committed)
                print(stdout, QStringLiteral("BOX %1").arg(n));
            print(stdout, QStringLiteral("FAILED %1").arg(r.failed));
            if (!r.error.isEmpty())
                print(stderr, r.error);
            return 0;
        } catch (const etq::db::DbError& e) {
            print(stderr, e.text());
            return 1;
        }
    }

    std::vector<std::unique_ptr<QProcess>> running;
    QElapsedTimer clock;
    clock.start();
    for (int s = 1; s <= stations; ++s) {
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--db"), location, QStringLiteral("--user"), user, QStringLiteral("--boxes"),
                  QString::number(boxes), QStringLiteral("--worker"), QString::number(s)});
        running.push_back(std::move(p));
    }
    QStringList committed;
    int failed = 0;
    bool ok = true;
    for (auto& p : running) {
        p->waitForFinished(-1);
        const QString err = QString::fromUtf8(p->readAllStandardError()).trimmed();
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            print(stderr, QStringLiteral("a station failed: %1").arg(err));
            ok = false;
        } else if (!err.isEmpty()) {
            print(stderr, QStringLiteral("a station's first failure: %1").arg(err));
        }
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line.startsWith("BOX "))
                committed << QString::fromLatin1(line.mid(4)).trimmed();
            else if (line.startsWith("FAILED "))
                failed += line.mid(7).trimmed().toInt();
        }
    }
    const double seconds = clock.elapsed() / 1000.0;

    // What the database holds of the committed boxes.
    int duplicates = 0, lost = 0, incomplete = 0;
    try {
        auto c = etq::db::Connection::open(location, user, password);
        const QSet<QString> unique(committed.begin(), committed.end());
        duplicates = int(committed.size() - unique.size());
        const etq::db::ResultSet rs = c->execute(QStringLiteral(
            "SELECT L.NUMERO_CAIXA, COUNT(*) OVER (PARTITION BY L.NUMERO_CAIXA) VEZES, "
            "CASE WHEN L.PESO IS NULL OR L.ID_TABELA_PCP IS NULL OR L.NOME_TERMINAL IS NULL OR L.DATA_PRODUCAO IS NULL "
            "OR (SELECT COUNT(*) FROM ORBIS_PCP.CONTA_CORRENTE_LOTE C WHERE C.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA) <> 1 "
            "THEN 1 ELSE 0 END INCOMPLETA "
            "FROM ORBIS_PCP.LOTE_ENTRADA L WHERE L.NOME_TERMINAL LIKE 'CARGA-%'"));
        QSet<QString> present;
        for (const auto& row : rs.rows) {
            const QString n = row[0].toString();
            if (!unique.contains(n))
                continue;
            present.insert(n);
            if (row[1].toLongLong() > 1)
                ++duplicates;
            if (row[2].toLongLong() != 0)
                ++incomplete;
        }
        lost = int(unique.size() - present.size());
    } catch (const etq::db::DbError& e) {
        print(stderr, QStringLiteral("cannot check the boxes: %1").arg(e.text()));
        return 1;
    }
    print(stdout, QStringLiteral("stations=%1 boxes=%2 failed=%3 seconds=%4 boxes_per_second=%5 duplicates=%6 "
                                 "lost=%7 incomplete=%8")
                      .arg(stations)
                      .arg(committed.size())
                      .arg(failed)
                      .arg(seconds, 0, 'f', 2)
                      .arg(committed.size() / std::max(seconds, 0.001), 0, 'f', 1)
                      .arg(duplicates)
                      .arg(lost)
                      .arg(incomplete));
    return ok && duplicates == 0 && lost == 0 && incomplete == 0 && failed == 0 ? 0 : 1;
}
