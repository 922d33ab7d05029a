// scale-sim: a scale for the demo and the tests. See --help.
#include "Simulador.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>

using namespace etq::scalesim;

namespace {

// Prints the message with the program's prefix and returns exit status 2, the status main uses for
// every bad option; a failing start returns 1 instead.
int falha(const QString& texto)
{
    std::fprintf(stderr, "scale-sim: %s\n", texto.toLocal8Bit().constData());
    return 2;
}

bool codigoCaracter(const QString& texto, int& codigo)
{
    // Base 0 lets toInt read decimal, "0x" hex or leading-zero octal, so "5", "0x05" and "05" all
    // give 5; anything outside 0..255 or unparsable is refused.
    bool ok = false;
    codigo = texto.toInt(&ok, 0);
    return ok && codigo >= 0 && codigo <= 255;
}

// "\r", "\n", "\t", "\\" and "\xHH" in a reader's start or end string.
QByteArray semEscapes(const QString& texto)
{
    // Works on Latin-1 bytes, so each character of the option becomes one byte of the frame text.
    const QByteArray t = texto.toLatin1();
    QByteArray r;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A backslash that is the last character is kept as a literal backslash.
        if (t[i] != '\\' || i + 1 >= t.size()) {
            r += t[i];
            continue;
        }
        // Any escape other than r, n, t or x drops the backslash and keeps the character, so
        // "\\\\" gives one backslash.
        const char c = t[++i];
        if (c == 'r')
            r += '\r';
        else if (c == 'n')
            r += '\n';
        else if (c == 't')
            r += '\t';
        else if (c == 'x' && i + 2 < t.size()) {
            // "\xHH" needs two characters after the x; with fewer the x is copied as a plain
            // character. For example "\x1B" becomes the single byte 27.
            r += char(t.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else
            r += c;
    }
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    // Ignoring SIGPIPE means a write to a TCP client or pseudo-terminal whose other end has closed
    // returns an error instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("scale-sim"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Simulated scale. Streams weight frames over TCP (--tcp) or a pseudo-terminal (--pty),\n"
        "or writes a weight file (--weight-file). The weight follows script commands:\n"
        "  w 12.345   load on the scale (kg)     moving   reading swings, not stable\n"
        "  stable     reading settles on the load zero    load off, stable at 0\n"
        "  sleep MS   wait                        quit     stop\n"
        "Commands come from --script (separated by ';') and then from standard input,\n"
        "which is read when --stdin is given or there is no --script. The simulator stops\n"
        "on quit, at the end of standard input, after --seconds, or, with a script alone and\n"
        "no --seconds, when the script ends. The first lines printed say where it listens:\n"
        "'tcp HOST:PORT', 'pty /dev/pts/N', 'weight-file PATH'."));
    p.addHelpOption();
    p.addOption({QStringLiteral("tcp"), QStringLiteral("Listen on HOST:PORT (port 0: any free port)."), QStringLiteral("host:port")});
    p.addOption({QStringLiteral("pty"), QStringLiteral("Open a pseudo-terminal and print its device path.")});
    p.addOption({QStringLiteral("protocol"), QStringLiteral("generic, toledo, lider, libratek or digitron (default generic)."), QStringLiteral("name"), QStringLiteral("generic")});
    p.addOption({QStringLiteral("command"), QStringLiteral("Command-driven: send one frame only for each received byte of this code (e.g. 5)."), QStringLiteral("code")});
    p.addOption({QStringLiteral("weight-file"), QStringLiteral("Keep this weight file written (toledo: \"PL:\" + 6 digits, 2 decimals; others \"0012.345\")."), QStringLiteral("path")});
    p.addOption({QStringLiteral("interval"), QStringLiteral("Milliseconds between frames (default 100)."), QStringLiteral("ms"), QStringLiteral("100")});
    p.addOption({QStringLiteral("script"), QStringLiteral("Commands separated by ';'."), QStringLiteral("commands")});
    p.addOption({QStringLiteral("stdin"), QStringLiteral("Read commands from standard input after the script.")});
    p.addOption({QStringLiteral("seconds"), QStringLiteral("Stop after this many seconds."), QStringLiteral("n")});
    p.addOption({QStringLiteral("start"), QStringLiteral("generic: start character code (default 2, 0: none)."), QStringLiteral("code"), QStringLiteral("2")});
    p.addOption({QStringLiteral("end"), QStringLiteral("generic: end character code (default 3, 0: none)."), QStringLiteral("code"), QStringLiteral("3")});
    p.addOption({QStringLiteral("width"), QStringLiteral("generic: weight field width (default 7)."), QStringLiteral("n"), QStringLiteral("7")});
    p.addOption({QStringLiteral("decimals"), QStringLiteral("generic: implied decimals (default 3)."), QStringLiteral("n"), QStringLiteral("3")});
    p.addOption({QStringLiteral("reader"), QStringLiteral("Barcode reader: send the codes of the script (\"code 7891000100015\"), framed.")});
    p.addOption({QStringLiteral("reader-start"), QStringLiteral("reader: text before each code (escapes \\r \\n \\xHH; default none)."), QStringLiteral("text"), QString()});
    p.addOption({QStringLiteral("reader-end"), QStringLiteral("reader: text after each code (default \\r)."), QStringLiteral("text"), QStringLiteral("\\r")});
    // process() handles --help itself and leaves on an unknown option, so every value read below
    // comes from a valid command line.
    p.process(app);

    Opcoes op;
    if (!protocoloDeNome(p.value(QStringLiteral("protocol")), op.protocolo))
        return falha(QStringLiteral("unknown protocol: ") + p.value(QStringLiteral("protocol")));

    if (p.isSet(QStringLiteral("tcp"))) {
        const QString v = p.value(QStringLiteral("tcp"));
        // The last colon splits host from port, so an IPv6 address works: "::1:5000" gives host
        // "::1" and port 5000. dois > 0 also refuses an empty host such as ":5000".
        const qsizetype dois = v.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const uint porta = dois > 0 ? v.mid(dois + 1).toUInt(&ok) : 0;
        // The host must parse as an address through QHostAddress::setAddress. Port 0 is accepted
        // and left to the server to choose.
        if (dois <= 0 || !ok || porta > 65535 || !op.endereco.setAddress(v.left(dois)))
            return falha(QStringLiteral("--tcp wants HOST:PORT, e.g. 127.0.0.1:0"));
        op.tcp = true;
        op.porta = quint16(porta);
    }
    op.pty = p.isSet(QStringLiteral("pty"));
    op.leitor = p.isSet(QStringLiteral("reader"));
    // Both reader strings always get a value: start defaults to empty and end to "\\r", which
    // unescapes to a single carriage return.
    op.inicioLeitor = semEscapes(p.value(QStringLiteral("reader-start")));
    op.fimLeitor = semEscapes(p.value(QStringLiteral("reader-end")));
    op.arquivoPeso = p.value(QStringLiteral("weight-file"));
    // At least one output is needed, or the simulated weight would go nowhere.
    if (!op.tcp && !op.pty && op.arquivoPeso.isEmpty())
        return falha(QStringLiteral("give --tcp, --pty or --weight-file (see --help)"));

    if (p.isSet(QStringLiteral("command"))) {
        int codigo = 0;
        if (!codigoCaracter(p.value(QStringLiteral("command")), codigo))
            return falha(QStringLiteral("--command wants a character code 0..255"));
        op.comando = codigo;
    }
    bool ok = false;
    // --interval has a default of "100", so this parse only fails on a bad value the user gave.
    op.intervaloMs = p.value(QStringLiteral("interval")).toInt(&ok);
    if (!ok || op.intervaloMs < 1 || op.intervaloMs > 60000)
        return falha(QStringLiteral("--interval wants 1..60000 ms"));
    if (p.isSet(QStringLiteral("seconds"))) {
        const int s = p.value(QStringLiteral("seconds")).toInt(&ok);
        if (!ok || s < 0)
            return falha(QStringLiteral("--seconds wants a number of seconds"));
        op.segundos = s;
    }
    // --start and --end default to 2 and 3; per the help text, 0 means no such character.
    if (!codigoCaracter(p.value(QStringLiteral("start")), op.generico.inicio)
        || !codigoCaracter(p.value(QStringLiteral("end")), op.generico.fim))
        return falha(QStringLiteral("--start and --end want character codes 0..255"));
    op.generico.largura = p.value(QStringLiteral("width")).toInt(&ok);
    if (!ok || op.generico.largura < 1 || op.generico.largura > 18)
        return falha(QStringLiteral("--width wants 1..18"));
    op.generico.decimais = p.value(QStringLiteral("decimals")).toInt(&ok);
    if (!ok || op.generico.decimais < 0 || op.generico.decimais > 6)
        return falha(QStringLiteral("--decimals wants 0..6"));

    // The script is split on every ';' with nothing trimmed or dropped here; the pieces go to the
    // simulator as they are.
    if (p.isSet(QStringLiteral("script")))
        op.roteiro = p.value(QStringLiteral("script")).split(QLatin1Char(';'));
    // Standard input is read after the script when --stdin is given, and is the only command
    // source when there is no --script.
    op.lerEntrada = p.isSet(QStringLiteral("stdin")) || !p.isSet(QStringLiteral("script"));

    Simulador sim(op);
    // The simulator ends the run through terminou, whose code becomes the exit status returned by
    // app.exec().
    QObject::connect(&sim, &Simulador::terminou, &app, [&app](int codigo) { app.exit(codigo); });
    // Start-up failures exit with 1, unlike the option errors above, which exit with 2.
    if (!sim.inicia())
        return 1;
    return app.exec();
}
