// The load run's check (tools/load/LoadCheck) finds each kind of fault it reports, on a
// small run of three boxes: the stations' word, the printed-labels files and the rows must
// agree, and a run where they do is clean.
#include "load/LoadCheck.h"
#include "support/HostDb.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace etq;

namespace {

// Builds three boxes numbered 000000001 to 000000003. Box i weighs 10 + i, so box 3 weighs 13.0,
// and each box has a matching row and one label. Boxes 1 and 2 are printed on the first labels
// file and box 3 on the second. Each fault below starts from this clean state and changes one
// thing.
struct SmallRun {
    test::HostDb db;
    QTemporaryDir dir;
    QVector<load::BoxOutcome> boxes;
    QStringList labelFiles;
    qint64 order = 0;
    qint64 item = 0;
    qint64 product = 0;
    qint64 line = 0;

    SmallRun()
    {
        line = db.line();
        product = db.product();
        const test::OrderIds o = db.order(line, product);
        order = o.order;
        item = o.item;
        // Index 0 of labelFiles is station-01 and index 1 is station-02; label() picks the file by
        // this index.
        labelFiles << dir.filePath(QStringLiteral("station-01.labels")) << dir.filePath(QStringLiteral("station-02.labels"));
        for (int i = 1; i <= 3; ++i) {
            // For i from 1 to 9 this gives nine-digit numbers, e.g. i = 3 gives "000000003".
            const QString number = QStringLiteral("00000000%1").arg(i);
            // The weight recorded for the box must equal the row's PESO written just below, so
            // changing either one is seen as a mismatch.
            boxes.append({number, true, true, 10.0 + i});
            row(i, number, 10.0 + i);
            label(i == 3 ? 1 : 0, number, "^XA^FD" + number.toLatin1() + "^FS^XZ");
        }
    }

    void row(int id, const QString& number, double weight)
    {
        // The dates are truncated to midnight. The expiry is 30 days later, and it is non-null on
        // every row until a fault clears it.
        const QDateTime today(QDate::currentDate(), QTime(0, 0));
        db.insert(QStringLiteral("ORBIS_PCP.LOTE_ENTRADA"),
                  {{"ID_LOTE_ENTRADA", id}, {"NUMERO_CAIXA", number}, {"ID_TABELA_PCP", order},
                   {"ID_ITEM_TABELA_PCP", item}, {"SEQUENCIAL_PRODUTO", product}, {"ID_LINHA_PRODUCAO", line},
                   {"PESO", weight}, {"QUANTIDADE", 2}, {"DATA_PRODUCAO", today}, {"DATA_IMPRESSA", today},
                   {"DATA_VALIDADE", today.addDays(30)}, {"NOME_TERMINAL", QStringLiteral("CARGA-0%1").arg(id % 2 + 1)},
                   {"PRODUCAO", 1}});
    }

    // Each call appends one line, "number base64(bytes)", so several labels can share a file and a
    // second label for one number adds a second line. If the open fails, ASSERT_TRUE ends only
    // this helper, and the test goes on without the label.
    void label(int station, const QString& number, const QByteArray& bytes)
    {
        QFile f(labelFiles[station]);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write(number.toLatin1() + ' ' + bytes.toBase64() + '\n');
    }

    // The check is given the connection, the boxes the stations report and the label file paths,
    // and counts faults against all three together.
    load::LoadFindings check() { return load::checkLoad(db.connection(), boxes, labelFiles); }
};

// name is used in SCOPED_TRACE so that a failure names its fault. make changes a fresh run, and
// the three ints are the counts that fault must produce.
struct Fault {
    const char* name;
    std::function<void(SmallRun&)> make;
    int duplicates, lost, incomplete;
};

TEST(LoadCheck, ACleanRunHasNoFaultAndEachFaultIsCountedByItsKind)
{
    {
        SmallRun run;
        const load::LoadFindings f = run.check();
        // printed counts labels: one line per box in the files, 3 here.
        EXPECT_EQ(f.printed, 3);
        // The examples are joined into the failure message, so a stray fault shows which box
        // caused it.
        EXPECT_EQ(f.duplicates + f.lost + f.incomplete, 0) << f.examples.join(u'\n').toStdString();
    }
    // First case: box 1's number gets a second label on station-02, so one number was printed
    // twice. Second case: box 2 is reported twice by the stations. Both must count as exactly one
    // duplicate.
    const Fault faults[] = {
        {"a number printed on two stations' labels",
         [](SmallRun& r) { r.label(1, r.boxes[0].number, "^XA^FD" + r.boxes[0].number.toLatin1() + "^FS^XZ"); }, 1, 0, 0},
        {"a number given to two boxes", [](SmallRun& r) { r.boxes.append(r.boxes[1]); }, 1, 0, 0},
        {"a printed box whose row is missing",
         [](SmallRun& r) { r.db.exec(QStringLiteral("DELETE FROM ORBIS_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 2")); }, 0, 1, 0},
        {"a box its station printed whose label never reached the printer",
         [](SmallRun& r) {
             // Box 9 is reported and has a row but gets no label line. The expected result is one
             // lost box and one incomplete box.
             r.boxes.append({QStringLiteral("000000009"), true, true, 12.0});
             // Weight 12.0 agrees with the reported weight, so the faults come only from the
             // missing label.
             r.row(9, QStringLiteral("000000009"), 12.0);
         },
         0, 1, 1},
        {"a row without its expiry date",
         [](SmallRun& r) { r.db.exec(QStringLiteral("UPDATE ORBIS_PCP.LOTE_ENTRADA SET DATA_VALIDADE = NULL WHERE ID_LOTE_ENTRADA = 1")); },
         0, 0, 1},
        {"a row with another weight than the one weighed",
         [](SmallRun& r) { r.db.exec(QStringLiteral("UPDATE ORBIS_PCP.LOTE_ENTRADA SET PESO = 99 WHERE ID_LOTE_ENTRADA = 3")); },
         0, 0, 1},
        {"a label that does not carry its box number",
         [](SmallRun& r) { r.label(0, QStringLiteral("000000007"), "^XA^FD000000008^FS^XZ"); r.row(7, QStringLiteral("000000007"), 1); },
         0, 0, 1},
    };
    // Each fault gets a new SmallRun, with its own temporary directory and label files, so two
    // faults never add up in one check.
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        SmallRun run;
        fault.make(run);
        const load::LoadFindings f = run.check();
        EXPECT_EQ(f.duplicates, fault.duplicates) << f.examples.join(u'\n').toStdString();
        EXPECT_EQ(f.lost, fault.lost) << f.examples.join(u'\n').toStdString();
        EXPECT_EQ(f.incomplete, fault.incomplete) << f.examples.join(u'\n').toStdString();
    }
}

} // namespace
