/*
 * Reads and writes a one-line port setting in PORT.INI of the current directory, and supplies the
 * port dialog's confirm step. ConfirmaPortaImpressao rejects an empty choice with an error box;
 * otherwise it writes through GravaPortaImpressaoLocal and throws std::runtime_error when that
 * write fails.
 */
#include "devices/PortaImpressaoLocal.h"

#include "devices/Ansi.h"
#include "session/Operator.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace etq::devices {

QString ArquivoPortaImpressaoLocal() { return QDir::current().filePath(QStringLiteral("PORT.INI")); }

QString LePortaImpressaoLocal()
{
    QFile f(ArquivoPortaImpressaoLocal());
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return {};
    QString linha = TextoDeAnsi(f.readLine());
    while (linha.endsWith(QLatin1Char('\n')) || linha.endsWith(QLatin1Char('\r')))
        linha.chop(1);
    // This starts at the eighth character, so "[PORTA] COM3" gives " COM3" and trimmed() makes it
    // "COM3". A file shorter than eight characters gives an empty port.
    return linha.mid(7).trimmed();
}

bool GravaPortaImpressaoLocal(const QString& porta)
{
    const QString caminho = ArquivoPortaImpressaoLocal();
    // The old file is removed before the write, so a failed open below can leave no file at all.
    if (QFile::exists(caminho))
        QFile::remove(caminho);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = TextoParaAnsi(QStringLiteral("[PORTA] ") + porta);
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    // The error is read after close(), so a failure while closing also counts.
    return ok && f.error() == QFileDevice::NoError;
}

bool ConfirmaPortaImpressao(const QString& porta)
{
    if (porta.isEmpty()) {
        session::Message m;
        m.text = QStringLiteral("A porta de impressão não foi selecionada!");
        m.icon = session::MessageIcon::Error;
        m.buttons = {session::AnswerOk};
        session::askOperator(m);
        return false;
    }
    if (!GravaPortaImpressaoLocal(porta))
        throw std::runtime_error("Não foi possível gravar o arquivo de porta " +
                                 ArquivoPortaImpressaoLocal().toStdString());
    return true;
}

} // namespace etq::devices
