#pragma once
// Moving a rendered label to the printer "port" chosen at login: a short text that
// names where the label goes.
//   "GENERIC" (any case)  a raw spooler job (CUPS) to the first queue whose name
//                         contains the port text (ImprimePorta) or "Generic"
//                         (EnviaTextoImpressora);
//   "TSPRN"               the current printer's text channel (lines printed as text);
//   "PRN"                 the same for ImprimePorta; a plain port name for EnviaTextoImpressora;
//   anything else         a file of that name, overwritten; the installation's port map
//                         may put a device path behind a name such as "LPT1".
// Only "GENERIC" is compared ignoring case; other names are used as typed.
#include <QString>

#include <stdexcept>

namespace etq::devices {

// Where ImprimePorta reports its problems: the label job implements it by showing the
// message on the user-interface thread and waiting until the operator closes it.
class MensagemImpressao {
public:
    virtual ~MensagemImpressao() = default;
    virtual void mostraMensagemImpressao(const QString& texto, int tamanhoFonte, bool somErro) = 0;
};

// Sends a classic label file (ANSI text; its lines joined without separator, then one
// CR LF) to the port. Returns 0 when sent (an empty file counts as sent), 1 when it
// failed; a missing file fails without a message, every other problem is reported to
// `mensagens` (font size 20, error sound) as it happens.
int ImprimePorta(MensagemImpressao& mensagens, const QString& arquivo, const QString& porta);

// Raised by EnviaTextoImpressora; what() and mensagem() carry the operator's text.
class ErroImpressao : public std::runtime_error {
public:
    explicit ErroImpressao(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// Sends a text (ZPL, Unicode labels) in UTF-8 followed by CR LF. A blank text sends
// nothing. Failures raise ErroImpressao("Problemas ao abrir conexão com a porta " +
// port + " da impressora !"); nothing is shown here. The last argument is not used.
void EnviaTextoImpressora(const QString& texto, const QString& porta, bool naoUtilizado = false);

} // namespace etq::devices
