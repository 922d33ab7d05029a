/*
 * Sets up QSerialPort objects for scales and readers, and saves and restores a port's settings in
 * INI files. AplicaConfiguracaoBalanca and AplicaConfiguracaoLeitor pick the accepted baud rates
 * and the matching parameter fields, then pass them to AplicaConfiguracaoSerial. A port's logical
 * name lives either in PortaSerial or in the "nomePorta" dynamic property, with the device path
 * resolved through CaminhoDispositivoSerial. GravaConfiguracaoPorta writes the name and settings
 * as text under the "Porta" group. CarregaConfiguracaoPorta reads that text back and applies it
 * through the same path, so the written texts must match what the reader parses.
 */
#include "devices/ConfiguracaoSerial.h"

#include "devices/ConfiguracaoInstalacao.h"
#include "devices/PortaSerial.h"
#include "devices/Rotinas.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace etq::devices {

const QList<qint32>& BaudRatesBalanca()
{
    static const QList<qint32> lista{110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                     19200, 38400, 56000, 57600, 115200, 128000, 256000};
    return lista;
}

const QList<qint32>& BaudRatesLeitor()
{
    static const QList<qint32> lista{2400, 4800, 9600, 14400, 19200, 38400};
    return lista;
}

QSerialPort::Parity ParidadeSerial(TParidadePeriferico paridade)
{
    switch (paridade) {
    case ppNenhum: return QSerialPort::NoParity;
    case ppPar: return QSerialPort::EvenParity;
    case ppImpar: return QSerialPort::OddParity;
    case ppMarca: return QSerialPort::MarkParity;
    case ppEspaco: return QSerialPort::SpaceParity;
    }
    // A value outside the listed enumerators gives no parity.
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl ControleFluxoSerial(TControleFluxo controle)
{
    switch (controle) {
    case cfNenhum: return QSerialPort::NoFlowControl;
    case cfHardware: return QSerialPort::HardwareControl;
    case cfSoftware: return QSerialPort::SoftwareControl;
    }
    return QSerialPort::NoFlowControl;
}

QSerialPort::StopBits BitsParadaSerial(double bitsParada)
{
    // Exact comparisons: 1.0 and 1.5 select their modes, and any other value, such as 2 or 0,
    // gives two stop bits.
    if (bitsParada == 1.0)
        return QSerialPort::OneStop;
    if (bitsParada == 1.5)
        return QSerialPort::OneAndHalfStop;
    return QSerialPort::TwoStop;
}

void AplicaConfiguracaoSerial(QSerialPort* porta, const QList<qint32>& baudRatesAceitos, std::int32_t bitsSegundos,
                              std::int32_t bitsDados, double bitsParada, TParidadePeriferico paridade,
                              TControleFluxo controleFluxo)
{
    // A rate outside the accepted list leaves the port's current rate; for example, 57600 is not
    // in the reader list. Data bits outside 5 to 8 are also left as they are, while stop bits,
    // parity and flow control are always set.
    if (baudRatesAceitos.contains(bitsSegundos))
        porta->setBaudRate(bitsSegundos);
    if (bitsDados >= 5 && bitsDados <= 8)
        porta->setDataBits(static_cast<QSerialPort::DataBits>(bitsDados));
    porta->setStopBits(BitsParadaSerial(bitsParada));
    porta->setParity(ParidadeSerial(paridade));
    porta->setFlowControl(ControleFluxoSerial(controleFluxo));
}

void AplicaConfiguracaoBalanca(QSerialPort* porta, const TParametrizacaoPeriferico& p)
{
    AplicaConfiguracaoSerial(porta, BaudRatesBalanca(), p.BitsSegundos, p.BitsDados, p.BitsParada, p.Paridade,
                             p.ControleFluxo);
}

void AplicaConfiguracaoLeitor(QSerialPort* porta, const TParametrizacaoPeriferico& p)
{
    AplicaConfiguracaoSerial(porta, BaudRatesLeitor(), p.BitsSegundosLeitor, p.BitsDadosLeitor, p.BitsParadaLeitor,
                             p.ParidadeLeitor, p.ControleFluxoLeitor);
}

// ---------------------------------------------------------------- names and files

QString NomePortaSerial(const QSerialPort* porta)
{
    // A PortaSerial keeps its own name; other ports use the dynamic property, or the port name
    // when that is missing.
    if (auto* p = qobject_cast<const PortaSerial*>(porta))
        return p->nomePorta();
    const QVariant nome = porta->property("nomePorta");
    return nome.isValid() ? nome.toString() : porta->portName();
}

void DefineNomePortaSerial(QSerialPort* porta, const QString& nomePorta)
{
    if (auto* p = qobject_cast<PortaSerial*>(porta)) {
        p->setNomePorta(nomePorta);
        return;
    }
    // On a plain QSerialPort the logical name goes in the property and the port name becomes the
    // device path, which is empty for an unknown name.
    porta->setProperty("nomePorta", nomePorta);
    porta->setPortName(CaminhoDispositivoSerial(nomePorta));
}

QString DiretorioTemporario()
{
    QString base = QDir::tempPath();
    // Falls back to a fixed directory when the temp path is empty; the directory is created if
    // needed, and the result ends in '/'.
    QString dir = base.isEmpty() ? QStringLiteral("/tmp/ORBIS") : base + QStringLiteral("/CORVALIS");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/');
}

namespace {

QString caminhoArquivo(const QString& diretorio, const QString& arquivo)
{
    // An empty directory means the temporary directory; a trailing '/' is added when missing.
    QString dir = diretorio.isEmpty() ? DiretorioTemporario() : diretorio;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + arquivo;
}

// The same group name is used for writing and reading, so both sides agree on it.
const char* const kGrupo = "Porta";

// These texts are what CarregaConfiguracaoPorta compares after upper-casing; any other parity is
// written as "Nenhum".
QString textoParidade(QSerialPort::Parity p)
{
    switch (p) {
    case QSerialPort::EvenParity: return QStringLiteral("Par");
    case QSerialPort::OddParity: return QStringLiteral("Impar");
    case QSerialPort::MarkParity: return QStringLiteral("Marca");
    case QSerialPort::SpaceParity: return QStringLiteral("Espaco");
    default: return QStringLiteral("Nenhum");
    }
}

QString textoFluxo(QSerialPort::FlowControl f)
{
    switch (f) {
    case QSerialPort::HardwareControl: return QStringLiteral("Hardware");
    case QSerialPort::SoftwareControl: return QStringLiteral("Software");
    default: return QStringLiteral("Nenhum");
    }
}

QString textoBitsParada(QSerialPort::StopBits s)
{
    switch (s) {
    case QSerialPort::OneAndHalfStop: return QStringLiteral("1.5");
    case QSerialPort::TwoStop: return QStringLiteral("2");
    default: return QStringLiteral("1");
    }
}

} // namespace

void GravaConfiguracaoPorta(QSerialPort* porta, const QString& diretorio, const QString& arquivo)
{
    if (!porta)
        return;
    QSettings ini(caminhoArquivo(diretorio, arquivo), QSettings::IniFormat);
    // Clearing first drops keys from earlier writes, so the file holds only this port's group.
    ini.clear();
    ini.beginGroup(QLatin1String(kGrupo));
    ini.setValue(QStringLiteral("Nome"), NomePortaSerial(porta));
    ini.setValue(QStringLiteral("BitsSegundos"), porta->baudRate());
    ini.setValue(QStringLiteral("BitsDados"), int(porta->dataBits()));
    ini.setValue(QStringLiteral("BitsParada"), textoBitsParada(porta->stopBits()));
    ini.setValue(QStringLiteral("Paridade"), textoParidade(porta->parity()));
    ini.setValue(QStringLiteral("ControleFluxo"), textoFluxo(porta->flowControl()));
    ini.endGroup();
    ini.sync();   // a file that cannot be written is ignored
}

void CarregaConfiguracaoPorta(QSerialPort* porta, const QString& diretorio, const QString& arquivo)
{
    if (!porta)
        return;
    const QString caminho = caminhoArquivo(diretorio, arquivo);
    // A missing file leaves the port untouched.
    if (!QFileInfo::exists(caminho))
        return;
    QSettings ini(caminho, QSettings::IniFormat);
    ini.beginGroup(QLatin1String(kGrupo));
    // The name is applied only when the key is present, and through DefineNomePortaSerial, so the
    // device path follows it.
    if (ini.contains(QStringLiteral("Nome")))
        DefineNomePortaSerial(porta, ini.value(QStringLiteral("Nome")).toString());
    const TParidadePeriferico paridade = [&] {
        const QString t = ini.value(QStringLiteral("Paridade")).toString().toUpper();
        if (t == QStringLiteral("PAR")) return ppPar;
        if (t == QStringLiteral("IMPAR")) return ppImpar;
        if (t == QStringLiteral("MARCA")) return ppMarca;
        if (t == QStringLiteral("ESPACO")) return ppEspaco;
        // Missing or unknown parity text gives no parity.
        return ppNenhum;
    }();
    // The file holds what a port had, so any positive baud rate in it is taken.
    const qint32 baud = ini.value(QStringLiteral("BitsSegundos")).toInt();
    // A zero or missing rate gives an empty accepted list, so the port's rate is kept. A missing
    // BitsDados reads as 0 and is ignored by the 5 to 8 check, and a missing BitsParada defaults
    // to 1.
    AplicaConfiguracaoSerial(porta, baud > 0 ? QList<qint32>{baud} : QList<qint32>{}, baud,
                             ini.value(QStringLiteral("BitsDados")).toInt(),
                             ini.value(QStringLiteral("BitsParada"), 1).toDouble(), paridade,
                             ControleFluxoDeTexto(ini.value(QStringLiteral("ControleFluxo")).toString()));
}

} // namespace etq::devices
