#pragma once
// Builds a query text from source lines (one string per line, UTF-8).
#include <QStringList>

#include <initializer_list>

namespace etq::station::sql {

inline QStringList linhas(std::initializer_list<const char*> texto)
{
    QStringList l;
    for (const char* t : texto)
        l << QString::fromUtf8(t);
    return l;
}

} // namespace etq::station::sql
