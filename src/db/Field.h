#pragma once
// A column of a query's current row. Values are QVariant; the kind says how the
// database typed the column, which label layouts use to choose a format.
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace etq::db {

enum class FieldKind { Number, DateTime, Text, Other };

struct FieldDef {
    QString name;   // as the database reports it; repeats get "_1", "_2", ...
    FieldKind kind = FieldKind::Other;
};

class Query;

class Field {
public:
    Field(const Query& query, int index) : query_(&query), index_(index) {}

    const QString& name() const;
    FieldKind kind() const;
    int index() const { return index_; }

    QVariant value() const;   // null QVariant for NULL
    bool isNull() const;
    // Text of the value: numbers in the shortest exact form with "."; date-times as
    // "dd/MM/yyyy" when the time is midnight, else "dd/MM/yyyy HH:mm:ss"; NULL as "".
    QString asString() const;
    double asFloat() const;        // NULL -> 0
    qint64 asInteger() const;      // NULL -> 0; a fraction is an error
    QDateTime asDateTime() const;  // NULL -> invalid
    bool asBoolean() const;        // number != 0

private:
    const Query* query_;
    int index_;
};

} // namespace etq::db
