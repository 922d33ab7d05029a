#pragma once
// Filling a ZPL template with one row of its layout's data: "<<COLUNA>>" takes the
// column's value as text, "<<UNICODE COLUNA>>" the column's value decoded from
// hexadecimal UTF-16LE. A tag is filled when it occurs in the template written exactly as
// the column is named; every copy of it is then filled, whatever its case. Other text
// (the ZPL commands, tags no column fills) is kept as written.
//
// A value is data, never commands: a value inside a field's data (between ^FD or ^FV and
// ^FS) that holds the command prefixes "^" or "~" would end the field and run the rest as
// commands, so such a field is sent in hexadecimal-escape form (^FH): the field gets ^FH
// (unless it has one), and the prefixes, and the escape character itself, are written
// as escapes. The printer prints them as the characters they are. Values outside field
// data (a tag used as a command's argument) are inserted as they are.
//
// Values are filled in one pass over the template: a value that itself looks like a tag
// is not filled again.
#include "db/Field.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace etq::labels {

QString PreencheTemplateZPL(const QString& modelo, const std::vector<db::FieldDef>& colunas,
                            const std::vector<QVariant>& linha);

// The tags ("<<...>>") left in a filled label, for support staff to see what a layout
// does not fill.
QStringList tagsRestantes(const QString& texto);

} // namespace etq::labels
