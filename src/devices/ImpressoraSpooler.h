#pragma once
// Raw jobs through the print spooler (CUPS) and the process's current printer.
#include <QString>

namespace etq::devices {

// Makes the first queue whose upper-cased name contains the upper-cased fragment the
// current printer (it stays current), then sends the text in UTF-8 as one raw job
// "Spooler Document Name" to the current printer (with no match: the one already
// current, else the spooler's default). Failures are silent: a label sent this way
// always counts as sent.
void EnviaRawImpressora(const QString& fragmentoNome, const QString& texto);

// The process's current printer: the queue chosen last by EnviaRawImpressora; empty
// means the spooler's default. The "TSPRN" text channel prints on it.
QString ImpressoraAtual();
void DefineImpressoraAtual(const QString& nome);

} // namespace etq::devices
