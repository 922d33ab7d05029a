#pragma once
// The current printer's text channel ("TSPRN"): every written line is printed as a
// line of text on the current printer (ImpressoraAtual, else the spooler's default),
// through QPrinter. Needs a GUI application object (the station runs in one); without
// it, or without a usable printer, opening fails.
#include <QString>

#include <memory>

class QPainter;
class QPrinter;

namespace etq::devices {

class CanalTextoImpressora {
public:
    CanalTextoImpressora();
    ~CanalTextoImpressora();
    CanalTextoImpressora(const CanalTextoImpressora&) = delete;
    CanalTextoImpressora& operator=(const CanalTextoImpressora&) = delete;

    // Printing to a file instead of the printer (PDF), for a workstation without one.
    void setArquivoSaida(const QString& arquivo) { arquivoSaida_ = arquivo; }

    bool abre();
    // Writes text; each line end ("\r\n", "\n" or "\r") starts a new line.
    bool escreve(const QString& texto);
    bool fecha();

private:
    void novaLinha();

    QString arquivoSaida_;
    std::unique_ptr<QPrinter> impressora_;
    std::unique_ptr<QPainter> pintor_;
    QString linhaAtual_;
    int y_ = 0;
};

} // namespace etq::devices
