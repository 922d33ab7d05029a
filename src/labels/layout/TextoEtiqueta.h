#pragma once
// The final result of a classic layout turned into what the printer gets. Every column
// of the result is one rendered field; its name up to the first "_" is its register's
// key ("X3", "X3_1", "X3_2" belong to register 3, since the database renames repeated
// names), so consecutive columns of one key make one line.
//
// Plain functions of the result's columns and rows.
#include "db/Field.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace etq::labels {

using LinhaResultado = std::vector<QVariant>;

// Text mode: for every row, one line per run of columns with the same key, each line
// without its leading and trailing blanks and control characters.
QStringList linhasEtiqueta(const std::vector<db::FieldDef>& colunas, const std::vector<LinhaResultado>& linhas);

// Unicode mode: every column of every row appended into one text; columns whose name
// contains "UNICODE" are first decoded from hexadecimal UTF-16LE.
QString textoUnicodeEtiqueta(const std::vector<db::FieldDef>& colunas, const std::vector<LinhaResultado>& linhas);

// The register key of a result column.
QString chaveRegistro(const QString& nomeColuna);

// Removes characters up to the blank (blanks and control characters) at both ends.
QString aparaTexto(const QString& texto);

// A rendered classic label.
struct EtiquetaClassica {
    bool unicode = false;
    QStringList linhas;        // text mode
    QString textoUnicode;      // Unicode mode

    // The label file of text mode: each line and CR LF, in the workstation's ANSI code page.
    QByteArray arquivo() const;
    // What the printer port receives: text mode, the lines joined without separator and
    // one CR LF (ANSI); Unicode mode, the text in UTF-8 and CR LF. A label with nothing
    // to print (empty text) sends nothing: the result is then empty.
    QByteArray bytesImpressora() const;
};

} // namespace etq::labels
