#pragma once
// A classic layout's fields turned into the select list of one statement around the
// layout's data SQL: each field becomes one expression (a constant, or a data column
// converted with its mask, padded or cut to its width, or trimmed), and every
// expression of a register carries the alias "X" + the register's order, which is what
// later groups the columns of a result row into the label's lines.
//
// Plain functions of the field rows and the data SQL's columns, so the generated SQL
// can be checked without a database.
#include "db/Field.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace etq::labels {

// One row of LAYOUT_EXP_CAMPO with its register's order and FIXO.
struct CampoLayout {
    QVariant idCampo;          // ID_LAYOUT_EXP_CAMPO
    QVariant ordemRegistro;    // the register's ORDEM ("R" of the alias)
    QVariant ordem;            // the field's ORDEM within its register
    QString tipo;              // "V" data, "U" hexadecimal UTF-16 data, anything else constant
    QString formato;           // TO_CHAR mask of number and date-time data fields
    QVariant tamanho;          // width in fixed registers
    QString conteudo;          // column name, or the constant's text
    QString nome;              // for people (and for error texts)
    bool eliminaEspacoVazio = false;
    bool fixo = false;         // the register is fixed-width
};

// The select list of a layout and whether it switched the label to Unicode output.
struct ListaSelectLayout {
    QString sql;               // empty when no field produced an expression
    bool unicode = false;
};

// One field to one expression (without the separator), or an empty text when the field
// is a data field whose column has a kind that is neither number, date-time nor text
// (such fields are skipped). A "U" field sets `unicode`.
//
// Throws ErroLayout, naming the field, when a data field names a column the data SQL
// does not return (names match exactly, as the generated SQL quotes them), when a
// fixed register's field has no width or a width below 1, or when a number or date-time
// field's mask is not one the database accepts for that kind of value.
QString MontaColunaLayout(const CampoLayout& campo, const std::vector<db::FieldDef>& colunasDados,
                          bool& unicode);

// Every field, in the order given (register order, then field order), joined into one
// select list: "SELECT " before the first expression, ", " + CR before the next ones.
ListaSelectLayout montaListaSelect(const std::vector<CampoLayout>& campos,
                                   const std::vector<db::FieldDef>& colunasDados);

// A text as an SQL string literal: single quotes, inner quotes doubled.
QString literalSql(const QString& texto);

// How a field is named in error texts: its order in its register, and its name.
QString descricaoCampo(const CampoLayout& campo);

} // namespace etq::labels
