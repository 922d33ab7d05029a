#pragma once
// How values cross libpq in text format: a result's text read back as the layer's typed
// values (numbers, date-times, texts, as Oracle's types give them), a column's kind from
// its type, and a parameter written as the text and type the server takes. Kept apart
// from the session code so the conversions can be read (and changed) on their own.
#include "db/Field.h"

#include <QByteArray>
#include <QVariant>

#include <libpq-fe.h>

namespace etq::db::pg {

// PostgreSQL's type oids that the results and parameters use.
enum : Oid {
    kBool = 16, kBytea = 17, kChar = 18, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25,
    kOid = 26, kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082,
    kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700,
};
// A result's value in text format as the layer's value; `kind` receives the column's kind.
QVariant textValue(const char* data, int length, Oid type, FieldKind* kind);

// The layer's kind of a column of this type.
FieldKind kindOfType(Oid type);

// One parameter's text, type and format as libpq takes them.
struct Bound {
    QByteArray value;
    bool null = true;
    Oid type = 0;
    int format = 0;
};

// A parameter's value as libpq takes it; the empty text is NULL, as on Oracle.
Bound bindValue(const QVariant& v);

} // namespace etq::db::pg
