/*
 * Sends a label's text to a printer by one of three routes: EnviaRawImpressora for the "GENERIC"
 * port, a CanalTextoImpressora for the text-channel names, or a file or device path through
 * DestinoArquivo. Both Destino routes are used in the fixed order abre, one escreve, then fecha.
 * ImprimePorta reads the label from a file, reports each failure through MensagemImpressao and
 * returns 1 or 0. EnviaTextoImpressora sends a given text and turns any failure into
 * ErroImpressao.
 */
#include "devices/SaidaImpressora.h"

#include "devices/Ansi.h"
#include "devices/CanalTextoImpressora.h"
#include "devices/ConfiguracaoInstalacao.h"
#include "devices/ImpressoraSpooler.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <memory>

namespace etq::devices {

namespace {

enum class Codificacao { Ansi, Utf8 };

// One place the label goes: opened, written once, closed.
class Destino {
public:
    virtual ~Destino() = default;
    virtual bool abre() = 0;
    virtual bool escreve(const QString& texto) = 0;
    virtual bool fecha() = 0;
};

// A file or device path. A file keeps only the last label: it is written from its start
// and then cut to what was written. It is not emptied on opening: ext4 writes out the
// blocks of a file emptied and rewritten when it is closed, which costs milliseconds on
// every label sent to a port file.
class DestinoArquivo : public Destino {
public:
    DestinoArquivo(const QString& porta, Codificacao codificacao) : codificacao_(codificacao)
    {
        const QString dispositivo = CaminhoDispositivoImpressora(porta);
        // Without a mapped device, the port string itself is taken as the path.
        arquivo_.setFileName(dispositivo.isEmpty() ? porta : dispositivo);
    }
    // Unbuffered, so that a device that refuses the data says so at the write.
    bool abre() override
    {
        // O_CREAT without O_TRUNC keeps the old contents until fecha cuts them. The 0666 mode is
        // still reduced by the umask.
        const int fd = ::open(QFile::encodeName(arquivo_.fileName()).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        // With AutoCloseHandle the QFile owns the descriptor from here on; only when its open
        // fails is the descriptor closed by hand.
        if (!arquivo_.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return false;
        }
        return true;
    }
    bool escreve(const QString& texto) override
    {
        const QByteArray bytes = codificacao_ == Codificacao::Ansi ? TextoParaAnsi(texto) : texto.toUtf8();
        const qint64 escritos = arquivo_.write(bytes);
        // A failed write returns -1 and is not counted, and success needs every byte written.
        if (escritos > 0)
            escritos_ += escritos;
        return escritos == bytes.size();
    }
    bool fecha() override
    {
        if (!arquivo_.isOpen())
            return false;
        struct stat info {};
        const int fd = arquivo_.handle();
        // Only regular files are cut, to the number of bytes written: a new 300-byte label over an
        // old 500-byte one loses bytes 300 to 499. Devices, and a failed fstat, skip the cut and
        // count as cut.
        const bool cortado = fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ftruncate(fd, escritos_) == 0;
        arquivo_.close();
        // The error is read after close(), so a failing close counts as a failure.
        return cortado && arquivo_.error() == QFileDevice::NoError;
    }

private:
    QFile arquivo_;
    Codificacao codificacao_;
    off_t escritos_ = 0;
};

class DestinoCanalTexto : public Destino {
public:
    bool abre() override { return canal_.abre(); }
    bool escreve(const QString& texto) override { return canal_.escreve(texto); }
    bool fecha() override { return canal_.fecha(); }

private:
    CanalTextoImpressora canal_;
};

const QString kCrLf = QStringLiteral("\r\n");

QString msgAbrirPorta(const QString& porta)
{
    return QStringLiteral("Problemas ao abrir a porta ") + porta + QStringLiteral(" da impressora !");
}

QString msgAbrirConexao(const QString& porta)
{
    return QStringLiteral("Problemas ao abrir conexão com a porta ") + porta + QStringLiteral(" da impressora !");
}

const QString kMsgEnviar = QStringLiteral("Problemas ao enviar dados para a impressora !");
const QString kMsgFechar = QStringLiteral("Problemas ao fechar a conexão com a impressora !");

} // namespace

int ImprimePorta(MensagemImpressao& mensagens, const QString& arquivo, const QString& porta)
{
    bool falhou = false;
    auto reporta = [&](const QString& texto) {
        falhou = true;
        mensagens.mostraMensagemImpressao(texto, 20, true);
    };

    // A missing file returns 1 without any message.
    if (!QFileInfo::exists(arquivo))
        return 1;

    // The file's lines joined with nothing between them.
    QString texto;
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) {
            reporta(QStringLiteral("Problemas ao acessar o arquivo de impressão \"") + arquivo + QStringLiteral("\"!"));
        } else {
            const QByteArray bytes = f.readAll();
            texto = TextoDeAnsi(bytes);
            // CR and LF are removed, so "A\r\nB" is sent as "AB" followed by the final CRLF.
            texto.remove(QLatin1Char('\r'));
            texto.remove(QLatin1Char('\n'));
            if (f.error() != QFileDevice::NoError)
                reporta(QStringLiteral("Problemas ao ler o arquivo de impressão \"") + arquivo + QStringLiteral("\"!"));
        }
    }
    if (texto.isEmpty())
        return falhou ? 1 : 0;

    try {
        // GENERIC matches in any case, while TSPRN and PRN match only as written.
        if (porta.toUpper() == QStringLiteral("GENERIC")) {
            EnviaRawImpressora(porta, texto);
        } else {
            std::unique_ptr<Destino> destino;
            if (porta == QStringLiteral("TSPRN") || porta == QStringLiteral("PRN"))
                destino = std::make_unique<DestinoCanalTexto>();
            else
                destino = std::make_unique<DestinoArquivo>(porta, Codificacao::Ansi);
            if (!destino->abre()) {
                reporta(msgAbrirPorta(porta));
            } else {
                // Each failing step adds its own message, so a failed write followed by a failed
                // close gives two.
                if (!destino->escreve(texto + kCrLf))
                    reporta(kMsgEnviar);
                if (!destino->fecha())
                    reporta(kMsgFechar);
            }
        }
    } catch (const std::exception&) {
        // An exception from any route reports the open-connection message.
        reporta(msgAbrirConexao(porta));
    }
    return falhou ? 1 : 0;
}

void EnviaTextoImpressora(const QString& texto, const QString& porta, bool /*naoUtilizado*/)
{
    if (texto.trimmed().isEmpty())
        return;
    bool ok = true;
    try {
        if (porta.toUpper() == QStringLiteral("GENERIC")) {
            // The raw route always gets the name "Generic", whatever case the caller used.
            EnviaRawImpressora(QStringLiteral("Generic"), texto);
        } else {
            std::unique_ptr<Destino> destino;
            // Here only TSPRN goes to the text channel; PRN is treated as a path.
            if (porta == QStringLiteral("TSPRN"))
                destino = std::make_unique<DestinoCanalTexto>();
            else
                destino = std::make_unique<DestinoArquivo>(porta, Codificacao::Utf8);
            if (!destino->abre()) {
                ok = false;
            } else {
                ok = destino->escreve(texto + kCrLf);
                // fecha runs even after a failed write, because it is evaluated before ok.
                ok = destino->fecha() && ok;
            }
        }
    } catch (const std::exception&) {
        ok = false;
    }
    // Every failure, including a failed write or close, throws with the open-connection message.
    if (!ok)
        throw ErroImpressao(msgAbrirConexao(porta));
}

} // namespace etq::devices
