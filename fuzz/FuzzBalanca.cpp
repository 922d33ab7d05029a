// libFuzzer entry for one scale reading routine, chosen when the target is built
// (FUZZ_ROTINA). An input is a 16-byte header that sets the device parameters and the
// station's switches, followed by frames separated by the byte 0xFF. Every frame goes
// through the routine's real entry point: the serial packet handler, the TCP read, or
// the weight file read by the polling timer.
#include "devices/scale/ContextoBalanca.h"
#include "devices/scale/LeituraBalanca.h"
#include "devices/scale/TextoBalanca.h"
#include "session/Operator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

using namespace etq::devices;

namespace {

// The integer FUZZ_ROTINA is cast straight to this enum, so the order of these values must match
// the build's numbering.
enum Rotina { Generica, Toledo, Lider, LibraTek, Digitron, Tcp, Arquivo, Texto };

// Answers every operator message with its default button, so no prompt blocks a run.
struct Silencioso : etq::session::OperatorChannel {
    etq::session::Answer show(const etq::session::Message& m) override { return m.defaultButton; }
};

// libFuzzer calls the entry repeatedly, so setup runs once per process. The application object and
// channel must outlive every call, hence the statics and a QCoreApplication that is never deleted.
void prepara()
{
    static bool pronto = false;
    if (pronto)
        return;
    pronto = true;
    static int argc = 1;
    static char nome[] = "fuzz";
    static char* argv[] = {nome, nullptr};
    new QCoreApplication(argc, argv);
    static Silencioso canal;
    etq::session::setOperatorChannel(&canal);
}

QString caracter(uint8_t b)
{
    // A zero byte means no character: an empty QString, not a NUL.
    return b == 0 ? QString() : QString(QChar(char16_t(b)));
}

// Header bytes: 0 and 1 are the start and end bytes, 2 and 3 the stability and oscillation
// characters. Bytes 4 to 10 are signed positions and sizes, with byte 8 also holding switches.
// Byte 11 holds station switches, 12 to 14 the scaled limit and tares, and 15 the model and
// origin.
void configura(const uint8_t* h, TParametrizacaoPeriferico& p, ContextoBalancaSimples& ctx, QString& modelo)
{
    p.CaracterInicio = h[0];
    p.CaracterFim = h[1];
    p.CaracterEstab = caracter(h[2]);
    p.CaracterOsc = caracter(h[3]);
    p.PosicoesInicioEstab = int8_t(h[4]);
    p.PosicoesInicioPeso = int8_t(h[5]);
    p.TamanhoString = int8_t(h[6]);
    p.NumeroDecimais = int8_t(h[7]);
    p.UtilizaEstabilizacaoBalanca = h[8] & 3;
    p.protocoloBalancaPrix = (h[8] >> 2) & 1;
    p.QuantidadeVerificacaoPeso = int8_t(h[9]);
    p.TamanhoBuffer = int8_t(h[10]);
    // Several switches are inverted: a clear bit leaves weighing active, the product open and the
    // tare check on.
    ctx.vPesagemAtiva = !(h[11] & 1);
    p.TerminalSemPortaSerial = (h[11] & 2) ? 1 : 0;
    ctx.vValidaPesoMinimoMaximo = h[11] & 4;
    ctx.vProdutoAberto = !(h[11] & 8);
    ctx.vPesagemAutomatica = h[11] & 16;
    ctx.vEmbalagemPlastica = (h[11] & 32) ? 1 : 0;
    ctx.vVerificaTara = !(h[11] & 64);
    ctx.vDescricaoProduto = (h[11] & 128) ? QStringLiteral("-") : QStringLiteral("PRODUTO");
    // Byte 12 of 250 gives a limit of 25.0; tares are hundredths, so 150 gives 1.5.
    ctx.vLimitePeso = h[12] / 10.0;
    ctx.vTara = h[13] / 100.0;
    ctx.vTaraAgregada = h[14] / 100.0;
    static const char* const modelos[] = {"TOLEDO", "LIDER", "DIGITRON", "LIBRATEK", "OUTRA"};
    // One byte sets both the model (mod 5) and the origin (bit 3), so they are not independent: 8
    // gives LIBRATEK with origin T.
    modelo = QString::fromLatin1(modelos[h[15] % 5]);
    ctx.vOrigem = (h[15] & 8) ? QStringLiteral("T") : QString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kCabecalho = 16;
    if (size < kCabecalho)
        return 0;
    prepara();

    ContextoBalancaSimples ctx;
    LeituraBalanca leitura(ctx);
    configura(data, leitura.parametroPeriferico, ctx, leitura.NOME_MODELO_BALANCA);
    const Rotina rotina = Rotina(FUZZ_ROTINA);
    switch (rotina) {
    case Generica: leitura.parametroPeriferico.TipoRotinaBalanca = QStringLiteral("G"); break;
    case Toledo: leitura.NOME_MODELO_BALANCA = QStringLiteral("TOLEDO"); break;
    case Lider: leitura.NOME_MODELO_BALANCA = QStringLiteral("LIDER"); break;
    case LibraTek: leitura.NOME_MODELO_BALANCA = QStringLiteral("LIBRATEK"); break;
    case Digitron: leitura.NOME_MODELO_BALANCA = QStringLiteral("DIGITRON"); break;
    case Tcp:
        // The routine behind the TCP framing is chosen by the header.
        if (data[15] & 16)
            leitura.parametroPeriferico.TipoRotinaBalanca = QStringLiteral("G");
        break;
    case Arquivo:
    case Texto:
        break;
    }
    // Runs after the model and routine overrides, so the scale object is set up for the forced
    // choice.
    leitura.ConfiguraObjetoBalanca();

    QString arquivo;
    if (rotina == Arquivo) {
        // The process id keeps parallel fuzzing jobs from sharing one weight file.
        arquivo = QDir::tempPath() + QStringLiteral("/fuzz-peso-%1.txt").arg(::getpid());
        ctx.vArquivoBalanca = arquivo;
        ctx.vCodigoProduto = QStringLiteral("1");
    }

    const uint8_t* p = data + kCabecalho;
    const uint8_t* fim = data + size;
    // With p <= fim, a trailing separator or an input of exactly 16 bytes still feeds one empty
    // frame.
    while (p <= fim) {
        const uint8_t* sep = p;
        while (sep < fim && *sep != 0xFF)
            ++sep;
        const QByteArray bytes(reinterpret_cast<const char*>(p), int(sep - p));
        const QString quadro = QString::fromLatin1(bytes);
        switch (rotina) {
        case Tcp:
            leitura.ssClientBalancaRead(bytes);
            break;
        case Arquivo: {
            QFile f(arquivo);
            // Each frame overwrites the file before the timer handler reads it.
            if (f.open(QIODevice::WriteOnly)) {
                f.write(bytes);
                f.close();
            }
            leitura.Timer2Timer();
            break;
        }
        case Texto: {
            // Header bytes 0 and 1 serve again as delimiters, and byte 2 mod 4 is the second
            // argument of formataPeso.
            const QString inicio = caracter(data[0]);
            const QString fimTexto = caracter(data[1]);
            (void)balanca::RetornaValor(inicio, fimTexto, quadro);
            double v = 0;
            (void)balanca::converteReal(quadro, v);
            (void)balanca::formataPeso(v, data[2] % 4);
            (void)leitura.objBalanca.ExtraiPeso(quadro);
            (void)leitura.objBalanca.CaracterEstabilizacao(quadro);
            (void)leitura.objBalanca.geraStringLeitura(quadro);
            break;
        }
        default:
            try {
                // Any exception counts as a crash: the trap makes libFuzzer report the input.
                leitura.ComDataPacketBalancaPacket(quadro);
            } catch (...) {
                // No handler of the station is connected: nothing may throw.
                __builtin_trap();
            }
            break;
        }
        p = sep + 1;
    }
    if (!arquivo.isEmpty())
        QFile::remove(arquivo);
    return 0;
}
