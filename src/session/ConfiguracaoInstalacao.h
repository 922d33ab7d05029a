#pragma once
// Where the installation's settings live: one INI file (read through QSettings) holding
// what belongs to an installation and never to the code — the role password, the error
// sound, the port map, the report output. Every layer reads its settings from this file.
#include <QString>

namespace etq::session {

// Path of the installation's INI file. Until somebody sets it, the ETQ_SETTINGS
// environment variable names it, else "etiquetas.ini" beside the program.
QString ArquivoConfiguracaoInstalacao();
void DefineArquivoConfiguracaoInstalacao(const QString& caminho);

} // namespace etq::session
