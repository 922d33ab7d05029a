#pragma once
// A named parameter of a statement and its value.
#include <QString>
#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace etq::db {

// Whether a value binds NULL on every backend: no value, a null one, or a date that is no
// date (an invalid QDateTime or QDate). Its type still tells a server which NULL it is.
inline bool bindsNull(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QDateTime)
        return !v.toDateTime().isValid();
    if (v.typeId() == QMetaType::QDate)
        return !v.toDate().isValid();
    return false;
}

struct Param {
    QString name;     // as written in the text (without the colon)
    QVariant value;   // null QVariant binds NULL; an empty QString binds NULL as well
};

} // namespace etq::db
