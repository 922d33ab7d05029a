/*
 * Cross-checks a load run in three passes: the printed-labels files give a count per box number,
 * then each station outcome is looked up there, then the database rows of the run's terminals are
 * checked against both, and a last loop finds printed numbers with no row. Every fault raises one
 * counter of LoadFindings through fault, which keeps the text of only the first ten faults.
 */
#include "load/LoadCheck.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <cmath>

namespace etq::load {

namespace {

// The counter always grows; examples stop at ten so the report stays short however many faults
// there are.
void fault(LoadFindings& f, int& counter, const QString& text)
{
    ++counter;
    if (f.examples.size() < 10)
        f.examples << text;
}

} // namespace

LoadFindings checkLoad(db::Connection& connection, const QVector<BoxOutcome>& boxes,
                       const QStringList& printedLabelFiles)
{
    LoadFindings f;

    // The labels printed, by box number.
    QHash<QString, int> labels;
    for (const QString& path : printedLabelFiles) {
        QFile file(path);
        // A missing file counts no labels; its boxes then show up as lost in the station pass.
        if (!file.open(QIODevice::ReadOnly))
            continue;   // a station that printed nothing
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            const qsizetype space = line.indexOf(' ');
            // A line with no space, or one starting with a space, is skipped and not counted as
            // printed.
            if (space <= 0)
                continue;
            const QString number = QString::fromLatin1(line.left(space));
            const QByteArray label = QByteArray::fromBase64(line.mid(space + 1));
            ++f.printed;
            // Comparing with 2 counts a number once however often it repeats: printed three times
            // is one duplicate.
            if (++labels[number] == 2)
                fault(f, f.duplicates, QStringLiteral("box %1 printed on more than one label").arg(number));
            // A plain byte search: the label must contain the box number's digits somewhere in its
            // printer data.
            if (!label.contains(number.toLatin1()))
                fault(f, f.incomplete, QStringLiteral("the label of box %1 does not carry its number").arg(number));
        }
    }

    // What the stations say.
    QHash<QString, const BoxOutcome*> stations;
    for (const BoxOutcome& b : boxes) {
        // A box whose number could not be drawn has nothing to match against labels or rows.
        if (b.number.isEmpty())
            continue;
        // insert overwrites, so the later of two boxes with one number is the one the weight check
        // uses.
        if (stations.contains(b.number))
            fault(f, f.duplicates, QStringLiteral("box number %1 given to two boxes").arg(b.number));
        stations.insert(b.number, &b);
        if (b.printed && !labels.contains(b.number))
            fault(f, f.lost, QStringLiteral("box %1 printed by its station but no label was captured").arg(b.number));
    }

    // The rows.
    const db::ResultSet rs = connection.execute(QStringLiteral(
        "SELECT L.NUMERO_CAIXA, L.PESO, "
        "CASE WHEN L.ID_TABELA_PCP IS NULL OR L.ID_ITEM_TABELA_PCP IS NULL OR L.SEQUENCIAL_PRODUTO IS NULL "
        "  OR L.ID_LINHA_PRODUCAO IS NULL OR L.PESO IS NULL OR L.QUANTIDADE IS NULL OR L.DATA_PRODUCAO IS NULL "
        "  OR L.DATA_VALIDADE IS NULL OR L.DATA_IMPRESSA IS NULL OR L.NOME_TERMINAL IS NULL THEN 1 ELSE 0 END FALTA "
        "FROM ORBIS_PCP.LOTE_ENTRADA L WHERE L.NOME_TERMINAL LIKE 'CARGA-%'"));
    QHash<QString, int> rows;
    for (const auto& row : rs.rows) {
        const QString number = row[0].toString();
        const BoxOutcome* box = stations.value(number);
        // Only numbers some station reported or some label carried belong to this run; other
        // CARGA- rows are ignored.
        if (!box && !labels.contains(number))
            continue;   // a box of an earlier run
        if (++rows[number] == 2)
            fault(f, f.duplicates, QStringLiteral("box %1 has more than one row").arg(number));
        // FALTA is 1 when any required column is null; the weight is compared only for complete
        // rows of a reported box, e.g. weighed 11.11 and recorded 11.111 differ by 0.001 and are a
        // fault, 11.1104 passes.
        if (row[2].toLongLong() != 0)
            fault(f, f.incomplete, QStringLiteral("box %1: a row without a field a box must carry").arg(number));
        else if (box && std::abs(row[1].toDouble() - box->weight) > 0.0005)
            fault(f, f.incomplete, QStringLiteral("box %1 weighed %2 but was recorded with %3")
                                       .arg(number).arg(box->weight).arg(row[1].toDouble()));
        // A row is incomplete without a label even when a station reported the box as printed.
        if (!labels.contains(number))
            fault(f, f.incomplete, QStringLiteral("box %1 is recorded but no label was printed").arg(number));
    }
    // Every printed number needs at least one row; numbers with rows were already checked in the
    // row pass.
    for (auto it = labels.cbegin(); it != labels.cend(); ++it)
        if (!rows.contains(it.key()))
            fault(f, f.lost, QStringLiteral("box %1 was printed but has no row").arg(it.key()));
    return f;
}

} // namespace etq::load
