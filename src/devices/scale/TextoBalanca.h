#pragma once
// Text rules the weight protocols are written in: 1-based positions, copies that
// clip to the text, blanks trimmed the way the scale routines always trimmed them,
// and the one number grammar every weight field is converted with ("." decimal
// separator, no thousands separator).
#include <QString>

namespace etq::devices::balanca {

// Position (1-based) of the first occurrence of sub in text; 0 when absent or when
// sub is empty.
int posicao(const QString& sub, const QString& text);
int posicao(QChar c, const QString& text);

// count characters from the 1-based position start; a start before 1 counts from 1,
// a negative count or a start past the end gives an empty text.
QString copia(const QString& text, int start, int count);

// Removes every character up to and including the blank (codes 0..32) at both ends.
QString apara(const QString& text);

// Converts a number written with "." as decimal separator: blanks (code 32) around it
// are allowed, then an optional sign, digits with at most one ".", and an optional
// exponent. Anything else, an empty text, or a value that does not fit a double is a
// conversion error (false).
bool converteReal(const QString& text, double& value);

// Whether the text converts to a number.
bool TestaReal(const QString& text);

// The text between the last complete start...end pair of text, or empty. Text after
// an end that comes before any start is skipped.
QString RetornaValor(const QString& inicio, const QString& fim, const QString& text);

// 10 to the power n in single precision, as the weight fields are scaled.
float potenciaDezSimples(int n);

// A weight shown to the operator: "###0.000" (at least one integer digit) or, with
// integerDigits 3, "#000.000" as the LIDER routine shows it.
QString formataPeso(double weight, int integerDigits = 1);

} // namespace etq::devices::balanca
