#pragma once
// A named parameter of a statement and its value.
#include <QString>
#include <QVariant>

namespace etq::db {

struct Param {
    QString name;     // as written in the text (without the colon)
    QVariant value;   // null QVariant binds NULL; an empty QString binds NULL as well
};

} // namespace etq::db
