// Printer output to files and device paths, and the graphics sender's port file.
#include "PseudoTerminal.h"

#include "devices/Ansi.h"
#include "devices/PortaImpressaoLocal.h"
#include "devices/SaidaImpressora.h"
#include "support/ScriptedOperator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace etq::devices;
using etq::test::ConfiguracaoTeste;

namespace {

// One recorded call of mostraMensagemImpressao, with the three arguments it received.
struct Mensagem {
    QString texto;
    int tamanhoFonte;
    bool somErro;
};

// Records each printer message instead of showing it; textos returns the texts alone so they can
// be compared with a QStringList.
class MensagensGravadas : public MensagemImpressao {
public:
    void mostraMensagemImpressao(const QString& texto, int tamanhoFonte, bool somErro) override
    {
        lista.push_back({texto, tamanhoFonte, somErro});
    }
    QStringList textos() const
    {
        QStringList r;
        for (const auto& m : lista)
            r << m.texto;
        return r;
    }
    std::vector<Mensagem> lista;
};

// Every test works in a fresh directory that is also the current one, as the port
// texts that are file names are relative to it.
class SaidaImpressoraTest : public ::testing::Test {
protected:
    // The current directory is changed because port names without a device mapping are opened as
    // files relative to it. TearDown restores the previous one.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        anterior_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    }
    void TearDown() override { QDir::setCurrent(anterior_); }

    // Creates or truncates the file. The QFile closes when it goes out of scope, so the content is
    // on disk before the code under test reads it. The full path is returned.
    QString escreve(const QString& nome, const QByteArray& conteudo)
    {
        QFile f(dir_.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return f.fileName();
    }
    // Returns a sentinel text when the file cannot be opened, so a missing file never compares
    // equal to an expected empty result.
    QByteArray le(const QString& nome)
    {
        QFile f(dir_.filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
    }

    QTemporaryDir dir_;
    QString anterior_;
    ConfiguracaoTeste config_;
    MensagensGravadas mensagens_;
};

TEST_F(SaidaImpressoraTest, TresLinhasSaemComoUmaSoSeguidaDeCrLf)
{
    const QString etiqueta = escreve("etq.txt", "^XA\r\n^FO10,10^FDPe\xe7" "a^FS\n^XZ\r\n");
    // A return of 0 means the label was sent. Both CR LF and a bare LF are removed, and a single
    // CR LF ends the output.
    EXPECT_EQ(ImprimePorta(mensagens_, etiqueta, QStringLiteral("SAIDA.PRN")), 0);
    // ANSI in, ANSI out: the "ç" stays the single byte 0xE7.
    EXPECT_EQ(le("SAIDA.PRN"), QByteArray("^XA^FO10,10^FDPe\xe7" "a^FS^XZ\r\n"));
    EXPECT_TRUE(mensagens_.lista.empty());
}

TEST_F(SaidaImpressoraTest, PortaEmMinusculasEAbertaComoFoiDigitada)
{
    const QString etiqueta = escreve("etq.txt", "linha");
    // Without a device mapping, the port name is used as a file name with its case kept: "lpt1" is
    // created, "LPT1" is not.
    EXPECT_EQ(ImprimePorta(mensagens_, etiqueta, QStringLiteral("lpt1")), 0);
    EXPECT_TRUE(QFile::exists(dir_.filePath("lpt1")));
    EXPECT_FALSE(QFile::exists(dir_.filePath("LPT1")));
    EXPECT_EQ(le("lpt1"), QByteArray("linha\r\n"));

    // Sending again overwrites.
    escreve("etq.txt", "outra");
    EXPECT_EQ(ImprimePorta(mensagens_, etiqueta, QStringLiteral("lpt1")), 0);
    EXPECT_EQ(le("lpt1"), QByteArray("outra\r\n"));
}

TEST_F(SaidaImpressoraTest, EtiquetaMaisCurtaNaoDeixaRestoDaAnteriorNoArquivoDaPorta)
{
    // The port file is written in place; what a longer earlier label left behind must go.
    escreve("PORTA.PRN", QByteArray(300, 'Z'));
    const QString etiqueta = escreve("etq.txt", "^XA^FDcurta^FS^XZ");
    EXPECT_EQ(ImprimePorta(mensagens_, etiqueta, QStringLiteral("PORTA.PRN")), 0);
    EXPECT_EQ(le("PORTA.PRN"), QByteArray("^XA^FDcurta^FS^XZ\r\n"));

    EnviaTextoImpressora(QStringLiteral("ok"), QStringLiteral("PORTA.PRN"));
    EXPECT_EQ(le("PORTA.PRN"), QByteArray("ok\r\n"));

    // A longer one after a shorter one is whole.
    escreve("etq.txt", QByteArray(500, 'L'));
    EXPECT_EQ(ImprimePorta(mensagens_, etiqueta, QStringLiteral("PORTA.PRN")), 0);
    EXPECT_EQ(le("PORTA.PRN"), QByteArray(500, 'L') + "\r\n");
    EXPECT_TRUE(mensagens_.lista.empty());
}

TEST_F(SaidaImpressoraTest, ArquivoDeEtiquetaInexistenteFalhaSemMensagem)
{
    // A missing label file returns 1 silently and creates no port file.
    EXPECT_EQ(ImprimePorta(mensagens_, dir_.filePath("nao-existe.txt"), QStringLiteral("LPT1")), 1);
    EXPECT_TRUE(mensagens_.lista.empty());
    EXPECT_FALSE(QFile::exists(dir_.filePath("LPT1")));
}

TEST_F(SaidaImpressoraTest, ArquivoVazioContaComoEnviado)
{
    // A file holding only line breaks returns 0 but writes nothing, so no LPT1 file appears.
    const QString etiqueta = escreve("vazio.txt", "\r\n\r\n");
    EXPECT_EQ(ImprimePorta(mensagens_, etiqueta, QStringLiteral("LPT1")), 0);
    EXPECT_FALSE(QFile::exists(dir_.filePath("LPT1")));
    EXPECT_TRUE(mensagens_.lista.empty());
}

TEST_F(SaidaImpressoraTest, PortaQueNaoAbreAvisaComFonteVinteESom)
{
    const QString etiqueta = escreve("etq.txt", "x");
    const QString porta = dir_.filePath("pasta-que-nao-existe/LPT1");
    // The port path's directory does not exist, so opening fails. The result is 1 and one message,
    // shown with font size 20 and the error sound.
    EXPECT_EQ(ImprimePorta(mensagens_, etiqueta, porta), 1);
    ASSERT_EQ(mensagens_.lista.size(), 1u);
    EXPECT_EQ(mensagens_.lista[0].texto, QStringLiteral("Problemas ao abrir a porta ") + porta +
                                             QStringLiteral(" da impressora !"));
    EXPECT_EQ(mensagens_.lista[0].tamanhoFonte, 20);
    EXPECT_TRUE(mensagens_.lista[0].somErro);
}

TEST_F(SaidaImpressoraTest, ArquivoDeEtiquetaQueNaoPodeSerLidoAvisa)
{
    // A directory exists but is no readable label file.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("pasta.txt"));
    EXPECT_EQ(ImprimePorta(mensagens_, dir_.filePath("pasta.txt"), QStringLiteral("LPT1")), 1);
    ASSERT_EQ(mensagens_.lista.size(), 1u);
    EXPECT_EQ(mensagens_.lista[0].texto,
              QStringLiteral("Problemas ao acessar o arquivo de impressão \"") + dir_.filePath("pasta.txt") +
                  QStringLiteral("\"!"));
}

TEST_F(SaidaImpressoraTest, DispositivoAtrasDoNomeDaPorta)
{
    // The installation puts a device behind LPT2 (a pseudo-terminal standing in for the
    // printer's line) and a full device behind LPT3.
    etq::test::PseudoTerminal impressora;
    ASSERT_TRUE(impressora.ok());
    // With a mapping, bytes for LPT2 go to the pseudo-terminal and no local file is made. Writes
    // to /dev/full fail, which gives 1 and the "enviar dados" message.
    config_.define({{QStringLiteral("LPT2"), impressora.slave()}, {QStringLiteral("LPT3"), QStringLiteral("/dev/full")}});

    const QString etiqueta = escreve("etq.txt", "A\nB\n");
    EXPECT_EQ(ImprimePorta(mensagens_, etiqueta, QStringLiteral("LPT2")), 0);
    // "A\nB\n" loses both LFs and gains a CR LF, giving four bytes.
    EXPECT_EQ(impressora.read(4), QByteArray("AB\r\n"));
    EXPECT_FALSE(QFile::exists(dir_.filePath("LPT2")));

    EXPECT_EQ(ImprimePorta(mensagens_, etiqueta, QStringLiteral("LPT3")), 1);
    EXPECT_EQ(mensagens_.textos(), QStringList{QStringLiteral("Problemas ao enviar dados para a impressora !")});

    // Text labels go out in UTF-8 to the same places.
    EnviaTextoImpressora(QStringLiteral("Peça"), QStringLiteral("lpt2"));
    // "Peça" is five bytes in UTF-8 (ç takes two), plus CR LF makes seven.
    EXPECT_EQ(impressora.read(7), QByteArray("Pe\xc3\xa7" "a\r\n"));
}

TEST_F(SaidaImpressoraTest, TextoVaiEmUtf8ParaArquivoInclusivePrn)
{
    EnviaTextoImpressora(QStringLiteral("^XA^FDCoração^FS^XZ"), QStringLiteral("PRN"), true);
    EXPECT_EQ(le("PRN"), QByteArray("^XA^FDCora\xc3\xa7\xc3\xa3o^FS^XZ\r\n"));
    // A blank text sends nothing.
    EnviaTextoImpressora(QStringLiteral("  \r\n "), QStringLiteral("vazio"));
    EXPECT_FALSE(QFile::exists(dir_.filePath("vazio")));
}

TEST_F(SaidaImpressoraTest, FalhaDeTextoLevantaErroComAMensagemExterna)
{
    config_.define({{QStringLiteral("LPT3"), QStringLiteral("/dev/full")}});
    const QString semPasta = dir_.filePath("nao/existe");
    // An open failure (missing directory) and a write failure (/dev/full) both raise ErroImpressao
    // with the same "abrir conexão" text. ADD_FAILURE is reached only if nothing was thrown.
    for (const QString& porta : {semPasta, QStringLiteral("LPT3")}) {
        try {
            EnviaTextoImpressora(QStringLiteral("^XA^XZ"), porta);
            ADD_FAILURE() << "no error for " << qPrintable(porta);
        } catch (const ErroImpressao& e) {
            EXPECT_EQ(e.mensagem(), QStringLiteral("Problemas ao abrir conexão com a porta ") + porta +
                                        QStringLiteral(" da impressora !"));
        }
    }
}

TEST(Ansi, CodigoDeTodosOsBytesVoltaIgual)
{
    // All 256 byte values survive a round trip from ANSI to text and back.
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    EXPECT_EQ(TextoParaAnsi(TextoDeAnsi(todos)), todos);
    EXPECT_EQ(TextoDeAnsi("\x80\x93\x94"), QStringLiteral("€“”"));
    // Characters with no single-byte code become '?'. The emoji is two UTF-16 units but yields a
    // single '?'.
    EXPECT_EQ(TextoParaAnsi(QStringLiteral("€ção→😀")), QByteArray("\x80\xe7\xe3o??"));
}

TEST_F(SaidaImpressoraTest, PortaDoDialogoNoArquivoLocal)
{
    // The fixture has no operator of its own; this one captures the error box shown by
    // ConfirmaPortaImpressao.
    etq::test::ScriptedOperator operador;
    // No PORT.INI in the current directory gives an empty port.
    EXPECT_EQ(LePortaImpressaoLocal(), QString());

    escreve("PORT.INI", "[PORTA] COM2");
    EXPECT_EQ(LePortaImpressaoLocal(), QStringLiteral("COM2"));
    // Spaces around the name are trimmed, and only the first line counts.
    escreve("PORT.INI", "[PORTA]   LPT1  \r\nlixo\r\n");
    EXPECT_EQ(LePortaImpressaoLocal(), QStringLiteral("LPT1"));

    // OK without a port: the error box, and the file stays as it was.
    EXPECT_FALSE(ConfirmaPortaImpressao(QString()));
    ASSERT_EQ(operador.messages().size(), 1);
    EXPECT_EQ(operador.messages()[0].text, QStringLiteral("A porta de impressão não foi selecionada!"));
    EXPECT_EQ(operador.messages()[0].icon, etq::session::MessageIcon::Error);
    EXPECT_EQ(operador.messages()[0].buttons, QList<etq::session::Answer>{etq::session::AnswerOk});
    EXPECT_EQ(LePortaImpressaoLocal(), QStringLiteral("LPT1"));

    // OK with a port: the file is replaced by the one line, without a line end.
    EXPECT_TRUE(ConfirmaPortaImpressao(QStringLiteral("TSPRN")));
    EXPECT_EQ(le("PORT.INI"), QByteArray("[PORTA] TSPRN"));
    EXPECT_EQ(LePortaImpressaoLocal(), QStringLiteral("TSPRN"));
}

} // namespace
