// Weight-file mode: another program writes the weight into a file; the station polls
// it every 500 ms while the weighing switch is on, and deletes it after each reading.
#include "EstacaoTeste.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace etq::testes;
using etq::scalesim::Protocolo;

namespace {

// ASSERT inside a void helper only returns from the helper; the calling test goes on.
void escreve(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

struct EstacaoArquivo : EstacaoTeste {
    // The station runs the Toledo protocol, reads its file in a per-test temporary directory and
    // shows a tare of 0.45. Each test picks the model name.
    explicit EstacaoArquivo(const char* modelo) : EstacaoTeste(Protocolo::Toledo)
    {
        arquivo = dir.filePath(QStringLiteral("peso.txt"));
        ctx.vArquivoBalanca = arquivo;
        ctx.vTaraExibida = 0.45;
        leitura.NOME_MODELO_BALANCA = QString::fromLatin1(modelo);
    }
    QTemporaryDir dir;
    QString arquivo;
};

// Each time the station has taken the file away, the next line of the script is written.
bool alimentaAte(EstacaoArquivo& e, const QList<QByteArray>& roteiro, const std::function<bool()>& fim)
{
    // Index of the next script line to write. Once it runs past the end, qMin keeps rewriting the
    // last line.
    int proxima = 0;
    return esperaAte([&] {
        if (fim())
            return true;
        // A new line is written only after the station has deleted the file, which is how each
        // line of the script gets read in turn.
        if (!QFile::exists(e.arquivo)) {
            QFile f(e.arquivo);
            if (f.open(QIODevice::WriteOnly))
                f.write(roteiro[qMin(proxima++, int(roteiro.size()) - 1)]);
        }
        return false;
    });
}

TEST(BalancaArquivoPeso, ToledoFileSettlesAndLightsTheConfirm)
{
    EstacaoArquivo e("toledo");
    escreve(e.arquivo, "PL:099999\r\n");
    e.leitura.setB_Liga(true);
    EXPECT_FALSE(QFile::exists(e.arquivo)) << "switching on throws a leftover file away";
    EXPECT_TRUE(e.leitura.Timer2().isActive());

    ASSERT_TRUE(alimentaAte(e, {"PL:000000\r\n", "PL:012345\r\n"}, [&] { return e.luz(); }));
    // The Toledo line "PL:012345" reads as 123.450. The net is 123.450 - 0.45 = 123.000, and that
    // is also what Peso_Gravar holds.
    EXPECT_EQ(e.leitura.lblPesoBruto(), "123.450");
    EXPECT_EQ(e.leitura.lblPesoLiq(), "123.000");
    EXPECT_DOUBLE_EQ(e.leitura.Peso_Gravar, 123.45 - 0.45);
    EXPECT_EQ(e.leitura.habilita_botao, 1);
    EXPECT_EQ(e.leitura.ligou, 0);
    EXPECT_GE(e.sinais.verificacoesQuantidade, 1);   // ConfirmaPesagemAutomatica ran

    e.leitura.setB_Liga(false);
    EXPECT_FALSE(e.leitura.Timer2().isActive());
}

TEST(BalancaArquivoPeso, LineOfProcessTypeTIsReadInTenths)
{
    EstacaoArquivo e("TOLEDO");
    e.ctx.vOrigem = QStringLiteral("T");
    // With process type T the same "PL:012345" is read in tenths, as 1234.5 instead of 123.45.
    e.ctx.vLimitePeso = 5000;           // 1234.5 is below it: the scale counts as empty
    e.ctx.vValidaPesoMinimoMaximo = false;
    e.leitura.Liga();
    escreve(e.arquivo, "PL:012345\r\n");
    e.leitura.Timer2Timer();
    EXPECT_DOUBLE_EQ(e.leitura.nPeso, 1234.5);
    EXPECT_EQ(e.leitura.lblPesoBruto(), "1234.500");
    EXPECT_FALSE(QFile::exists(e.arquivo));
}

TEST(BalancaArquivoPeso, BoxOnTheScaleWhenSwitchingOnCountsAsZero)
{
    EstacaoArquivo e("LIDER");
    e.leitura.Liga();
    // While ligou is 1, a nonzero reading is shown as 0.000 and never lights the confirm. A zero
    // reading clears ligou.
    for (int i = 0; i < 4; ++i) {
        escreve(e.arquivo, "0012.345\r\n");
        e.leitura.Timer2Timer();
        EXPECT_EQ(e.leitura.lblPesoBruto(), "0.000") << i;
        EXPECT_FALSE(e.luz()) << i;
    }
    EXPECT_EQ(e.leitura.ligou, 1);
    for (const char* linha : {"0000.000", "0012.345", "0012.345", "0012.390"}) {
        escreve(e.arquivo, linha);
        e.leitura.Timer2Timer();
    }
    EXPECT_EQ(e.leitura.ligou, 0);
    // The first and third readings after the zero are 12.345 and 12.390, which differ by 0.045.
    EXPECT_TRUE(e.luz()) << "first and third readings within 0.1 kg";
    EXPECT_EQ(e.leitura.lblPesoBruto(), "12.390");
    escreve(e.arquivo, "0012.800");
    e.leitura.Timer2Timer();
    escreve(e.arquivo, "0013.000");
    e.leitura.Timer2Timer();
    // Readings of 12.8 and then 13.0 differ from the earlier ones by more than 0.1, so the confirm
    // goes out.
    EXPECT_FALSE(e.luz());
}

TEST(BalancaArquivoPeso, FileIsLeftAloneOrThrownAway)
{
    EstacaoArquivo e("DIGITRON");

    e.ctx.vCodigoProduto.clear();            // no product code typed: not read
    escreve(e.arquivo, "0005.000");
    e.leitura.Timer2Timer();
    EXPECT_TRUE(QFile::exists(e.arquivo));
    EXPECT_EQ(e.leitura.lblPesoBruto(), "");

    e.ctx.vCodigoProduto = QStringLiteral("1234");
    e.ctx.vProdutoAberto = false;            // read, but nothing shown and the file stays
    e.leitura.Timer2Timer();
    EXPECT_TRUE(QFile::exists(e.arquivo));
    EXPECT_DOUBLE_EQ(e.leitura.nPeso, 5.0);
    EXPECT_EQ(e.leitura.lblPesoBruto(), "");

    e.ctx.vProdutoAberto = true;
    escreve(e.arquivo, "peso: ??");      // not a number: thrown away, nothing else
    e.leitura.Timer2Timer();
    EXPECT_FALSE(QFile::exists(e.arquivo));
    EXPECT_EQ(e.leitura.lblPesoBruto(), "");

    escreve(e.arquivo, "");              // empty file: thrown away too
    e.leitura.Timer2Timer();
    EXPECT_FALSE(QFile::exists(e.arquivo));

    // For this model the label shows the stored nPeso of 2.5 instead of the file's 9.000, and the
    // net is 2.5 - 0.45 = 2.050.
    e.leitura.NOME_MODELO_BALANCA = QStringLiteral("OUTRA");   // other models keep nPeso
    e.leitura.nPeso = 2.5;
    escreve(e.arquivo, "0009.000");
    e.leitura.Timer2Timer();
    EXPECT_EQ(e.leitura.lblPesoBruto(), "2.500");
    EXPECT_EQ(e.leitura.lblPesoLiq(), "2.050");
}

TEST(BalancaArquivoPeso, TareIsRefreshedWhenNotYetChecked)
{
    EstacaoArquivo e("LIDER");
    e.ctx.vVerificaTara = false;
    // The slot raises the tare to 1.0 during the refresh, so the net computed afterwards is 10.000
    // - 1.0 = 9.000.
    QObject::connect(&e.leitura, &etq::devices::LeituraBalanca::atualizaTara, [&] { e.ctx.vTaraExibida = 1.0; });
    escreve(e.arquivo, "0010.000");
    e.leitura.Timer2Timer();
    EXPECT_EQ(e.sinais.atualizacoesTara, 1);
    EXPECT_EQ(e.leitura.lblPesoLiq(), "9.000") << "the net uses the tare the refresh showed";

    escreve(e.arquivo, "-001.000");
    e.leitura.Timer2Timer();
    EXPECT_EQ(e.leitura.lblPesoLiq(), "-1.000") << "an empty scale shows minus the tare";
}

} // namespace
