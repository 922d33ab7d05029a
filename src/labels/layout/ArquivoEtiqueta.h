#pragma once
// The temporary file a classic label is written to before it goes to the printer port:
// "etiqueta_" + box number in the label directory, with a time suffix when a file of
// that name is left over. It lives only while one label is printed.
#include <QString>

namespace etq::labels {

// The label directory, created when missing: [Etiquetas] Diretorio of the installation's
// settings, else "ORBIS" in the temporary directory.
QString DiretorioEtiquetas();

// A name for the label file of `numeroCaixa` that no file has yet; empty after 11
// time-suffixed names that all exist. Characters of the box number that could leave the
// directory (anything but letters, digits, "-" and "_") become "_".
QString NomeArquivoEtiqueta(const QString& diretorio, const QString& numeroCaixa);

} // namespace etq::labels
