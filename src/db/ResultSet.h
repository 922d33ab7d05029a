#pragma once
// What one statement gives back: its columns, every row, and the rows it changed.
#include "db/Field.h"

#include <QVariant>

#include <vector>

namespace etq::db {

struct ResultSet {
    std::vector<FieldDef> columns;
    std::vector<std::vector<QVariant>> rows;
    int rowsAffected = 0;
};

// Gives a repeated column name "_1", "_2", ... on its second and later occurrences
// (names compare ignoring case), as the label layouts expect.
void makeColumnNamesUnique(std::vector<FieldDef>& columns);

} // namespace etq::db
