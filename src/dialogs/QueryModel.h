#pragma once
// A read-only grid model over a query's fetched rows: one column per field, titled by
// the field name unless a title is given. Call reload() whenever the query was opened,
// closed or changed its text.
#include "db/Field.h"

#include <QAbstractTableModel>
#include <QHash>

#include <functional>

namespace etq::db {
class Query;
}

namespace etq::dialogs {

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(db::Query& query, QObject* parent = nullptr);

    void reload();

    // The field shown in a grid column; fieldIndex(column) is its index in the query.
    QString fieldName(int column) const;
    int fieldIndex(int column) const;
    void setTitle(const QString& fieldName, const QString& title);
    // Shows only these fields, in this order (names as the query reports them, any case);
    // an empty list shows every field.
    void setColumns(const QStringList& fieldNames);

    // How a value looks in a grid: dates "dd/MM/yyyy" (with the time when it is not
    // midnight), numbers in their shortest form.
    static QString displayText(const QVariant& value);
    // A field shown in a format of its own (weights with their three decimals, say);
    // null values stay blank.
    using Format = std::function<QString(const QVariant&)>;
    void setFormat(const QString& fieldName, Format format);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    db::Query& query() const { return query_; }

private:
    db::Query& query_;
    QHash<QString, QString> titles_;   // upper-case field name -> title
    QHash<QString, Format> formats_;   // upper-case field name -> format
    QStringList columns_;
};

} // namespace etq::dialogs
