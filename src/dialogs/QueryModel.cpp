/*
 * Serves a query's rows to views as a read-only table. Every call reads the query live, so nothing
 * is cached and reload() only tells views to ask again. A grid column maps to a query field by
 * position, or by name once setColumns was given a list. Titles and per-field formats are keyed by
 * the upper-cased field name, so their casing never matters. Display text comes from a registered
 * format when one exists, otherwise from displayText.
 */
#include "dialogs/QueryModel.h"

#include "db/Query.h"

#include <QDateTime>

#include <cmath>

namespace etq::dialogs {

QueryModel::QueryModel(db::Query& query, QObject* parent) : QAbstractTableModel(parent), query_(query)
{
}

void QueryModel::reload()
{
    // An empty reset is enough: rows and columns are read from the query on demand, so the reset
    // only makes attached views drop their state and ask again.
    beginResetModel();
    endResetModel();
}

int QueryModel::fieldIndex(int column) const
{
    if (column < 0 || !query_.isOpen())
        return -1;
    // With no chosen columns, grid column n is query field n.
    if (columns_.isEmpty())
        return column < int(query_.fields().size()) ? column : -1;
    return column < columns_.size() ? query_.fieldIndex(columns_.at(column)) : -1;
}

QString QueryModel::fieldName(int column) const
{
    const int index = fieldIndex(column);
    return index >= 0 ? query_.fields()[size_t(index)].name : QString();
}

void QueryModel::setColumns(const QStringList& fieldNames)
{
    beginResetModel();
    columns_ = fieldNames;
    endResetModel();
}

void QueryModel::setTitle(const QString& fieldName, const QString& title)
{
    titles_.insert(fieldName.toUpper(), title);
    // Skipped when there are no columns, where the last section would be -1.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString QueryModel::displayText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight counts as no time: a value at 00:00:00 prints as the date alone.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole values below 1e15 print as integers, so 2.0 gives "2". Other values use 15
        // significant digits, which also hides binary noise: 0.1+0.2 prints as "0.3".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    default:
        return value.toString();
    }
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !query_.isOpen() ? 0 : query_.recordCount();
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !query_.isOpen())
        return 0;
    return columns_.isEmpty() ? int(query_.fields().size()) : int(columns_.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    // Out-of-range indexes, and any index while the query is closed, yield an empty value.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int field = fieldIndex(index.column());
    if (field < 0)
        return {};
    if (role == Qt::DisplayRole) {
        const QVariant value = query_.value(index.row(), field);
        // A registered format applies only to non-null values; nulls fall through to displayText,
        // which returns blank.
        const auto format = formats_.constFind(fieldName(index.column()).toUpper());
        if (format != formats_.constEnd() && !value.isNull())
            return (*format)(value);
        return displayText(value);
    }
    if (role == Qt::TextAlignmentRole) {
        const auto kind = query_.fields()[size_t(field)].kind;
        // Numeric fields align right and all others left, every cell vertically centred.
        return int((kind == db::FieldKind::Number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
}

void QueryModel::setFormat(const QString& fieldName, Format format)
{
    formats_.insert(fieldName.toUpper(), std::move(format));
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        const QString name = fieldName(section);
        return titles_.value(name.toUpper(), name);
    }
    return {};
}

} // namespace etq::dialogs
