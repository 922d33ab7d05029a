// The generic routine's scale object: weight field, stability rules, TCP framing.
#include "devices/scale/Balanca.h"

#include <gtest/gtest.h>

#include <vector>

using etq::devices::TBalanca;

namespace {

const QString STX = QStringLiteral("\x02");
const QString ETX = QStringLiteral("\x03");

// Weight in positions 3..9 (7 characters), stability mark in position 2.
TBalanca balancaGenerica(int decimais = 3)
{
    TBalanca b;
    b.setPosicaoCaracterEstabilizacao(2);
    b.setCaracterPesoEstavel("E");
    b.setPosicaoInicioPeso(3);
    b.setTamanhoPeso(7);
    b.setCasasDecimaisPeso(std::int16_t(decimais));
    b.setUtilizaEstabilizacaoBalanca(1);
    return b;
}

TEST(BalancaObjeto, CreateStartsEmpty)
{
    TBalanca b;
    EXPECT_EQ(b.Peso(), 0);
    EXPECT_EQ(b.PesoAnterior(), 0);
    EXPECT_FALSE(b.PesoEstavel());
    EXPECT_FALSE(b.StringProcessada());
    EXPECT_EQ(b.TamanhoBuffer(), 0);
    EXPECT_EQ(b.ProtocoloCapturaPeso(), 0);
    EXPECT_EQ(b.vSeqPesagemAnterior, 0);
    EXPECT_EQ(b.FatorDecimal(), 1.0f);
}

TEST(BalancaObjeto, ExtraiPesoReadsTheField)
{
    struct Caso { const char* campo; int decimais; double esperado; };
    // The previous weight is 7.0: every rejected field gives it back.
    const Caso casos[] = {
        {"0012345", 3, 12.345},
        {"001,50 ", 2, 1.5},      // the comma goes, 00150 / 100
        {" 001,50", 2, 1.5},      // blanks around the number are fine
        {"0012.34", 2, 12.34},    // the first point goes too: 001234 / 100
        {"01.2.34", 0, 12.34},    // a second point stays as the decimal point
        {"-001500", 3, 7.0},      // a sign is not a digit: rejected
        {"00 1500", 3, 7.0},      // inner blank: passes the digit test, fails conversion
        {"ABCDEFG", 3, 7.0},
        {"       ", 3, 7.0},      // nothing to convert
        {"1,2,345", 3, 7.0},      // a second comma is not a digit
        {"0000000", 3, 0.0},
    };
    for (const Caso& c : casos) {
        TBalanca b = balancaGenerica();
        b.processarString(STX + "E0007000" + ETX);   // 7.000 with three decimals
        b.setCasasDecimaisPeso(std::int16_t(c.decimais));
        ASSERT_DOUBLE_EQ(b.PesoAnterior(), 7.0);
        EXPECT_DOUBLE_EQ(b.ExtraiPeso(STX + "E" + QString::fromLatin1(c.campo) + ETX), c.esperado) << c.campo;
    }
}

TEST(BalancaObjeto, ExtraiPesoIgnoresLineBreaksAndShortFrames)
{
    TBalanca b = balancaGenerica();
    EXPECT_DOUBLE_EQ(b.ExtraiPeso("\r\n" + STX + "E0012345" + ETX), 12.345);
    EXPECT_DOUBLE_EQ(b.ExtraiPeso(STX + "E\r\n0012345" + ETX), 12.345);
    EXPECT_DOUBLE_EQ(b.ExtraiPeso(STX + "E0012"), 0.012);    // a short field is read as it is
    EXPECT_DOUBLE_EQ(b.ExtraiPeso(""), 0.0);                 // nothing: the previous weight (0)
    b.setCasasDecimaisPeso(-60);                             // factor 0 in single precision
    EXPECT_DOUBLE_EQ(b.ExtraiPeso(STX + "E0012345" + ETX), 0.0);
}

TEST(BalancaObjeto, StabilityCharacterDecides)
{
    TBalanca b = balancaGenerica();
    b.processarString(STX + "M0012345" + ETX);
    EXPECT_DOUBLE_EQ(b.Peso(), 12.345);
    EXPECT_FALSE(b.PesoEstavel());
    EXPECT_TRUE(b.StringProcessada());
    b.processarString(STX + "E0012345" + ETX);
    EXPECT_TRUE(b.PesoEstavel());
    b.setPosicaoCaracterEstabilizacao(50);                   // past the frame: never stable
    b.processarString(STX + "E0012345" + ETX);
    EXPECT_FALSE(b.PesoEstavel());
}

// Stability sequences: each frame's expected stability.
struct Sequencia {
    const char* nome;
    int utiliza;          // UtilizaEstabilizacaoBalanca
    int verificacoes;     // QuantidadeVerificacoesPeso
    bool prt1;            // command-driven scale
    std::vector<QString> quadros;
    std::vector<bool> estaveis;
};

TEST(BalancaObjeto, StabilitySequences)
{
    const QString a = STX + "M0012345" + ETX;
    const QString b2 = STX + "M0012346" + ETX;
    const QString lixo = STX + "M00-1x3" + ETX;
    const Sequencia casos[] = {
        {"three repetitions: the fourth equal frame is the first stable", 0, 3, false,
         {a, a, a, a, a, b2, b2}, {false, false, false, true, true, false, false}},
        {"no repetitions asked: never stable", 0, 0, false, {a, a, a, a, a}, {false, false, false, false, false}},
        {"no repetitions asked but command-driven: always stable", 0, 0, true, {a, b2, a}, {true, true, true}},
        {"mode 2: never stable", 2, 1, false, {a, a, a, a}, {false, false, false, false}},
        {"mode 2 command-driven: stable", 2, 1, true, {a}, {true}},
        {"garbage between equal frames counts as a repetition", 0, 2, false, {a, lixo, a}, {false, false, true}},
        {"a changed weight starts the count again", 0, 1, false, {a, a, b2, b2}, {false, true, false, true}},
    };
    for (const Sequencia& s : casos) {
        TBalanca bal = balancaGenerica();
        bal.setUtilizaEstabilizacaoBalanca(std::int16_t(s.utiliza));
        bal.setQuantidadeVerificacoesPeso(std::int16_t(s.verificacoes));
        bal.setUtilizaProtocoloPrt1(s.prt1);
        for (size_t i = 0; i < s.quadros.size(); ++i) {
            bal.processarString(s.quadros[i]);
            EXPECT_EQ(bal.PesoEstavel(), s.estaveis[i]) << s.nome << ", frame " << i;
        }
    }
}

TEST(BalancaObjeto, FrameLengthCutsLongAndRejectsShortFrames)
{
    TBalanca b;
    b.setPosicaoInicioPeso(5);
    b.setTamanhoPeso(8);                    // reaches past position 10
    b.setPosicaoCaracterEstabilizacao(1);
    b.setCaracterPesoEstavel("E");
    b.setUtilizaEstabilizacaoBalanca(1);
    b.setTamanhoBuffer(10);

    b.processarString("E---123456");       // exactly 10: field "123456"
    EXPECT_DOUBLE_EQ(b.Peso(), 123456);
    EXPECT_TRUE(b.PesoEstavel());

    b.processarString("E---00012399");     // 12 characters cut to 10: "000123"
    EXPECT_DOUBLE_EQ(b.Peso(), 123);
    EXPECT_TRUE(b.PesoEstavel());

    b.processarString("M---0001");         // 8 characters: previous weight and stability stay
    EXPECT_DOUBLE_EQ(b.Peso(), 123);
    EXPECT_TRUE(b.PesoEstavel());
    EXPECT_FALSE(b.StringProcessada());
}

TEST(BalancaObjeto, TcpFramingTakesTheCharactersAfterTheStart)
{
    TBalanca b;
    b.setCaracterInicioString(2);           // TamanhoBuffer 0: 25 characters
    const QString corpo = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(b.geraStringLeitura("lixo antes" + STX + corpo.left(10)), "");
    EXPECT_EQ(b.geraStringLeitura(corpo.mid(10, 10)), "");
    EXPECT_EQ(b.StringSerial(), STX + corpo.left(20));      // text before the start is gone
    EXPECT_EQ(b.geraStringLeitura(corpo.mid(20) + "zz"), corpo);
    EXPECT_EQ(b.StringSerial(), "zz");
}

TEST(BalancaObjeto, TcpFramingGivesOneFramePerRead)
{
    TBalanca b;
    b.setCaracterInicioString(2);
    b.setTamanhoBuffer(9);
    const QString q1 = STX + "E0012345" + ETX;
    const QString q2 = STX + "E0012346" + ETX;
    EXPECT_EQ(b.geraStringLeitura(q1 + q2), "E0012345" + ETX);
    EXPECT_EQ(b.geraStringLeitura(""), "E0012346" + ETX);
    EXPECT_EQ(b.geraStringLeitura(""), "");
}

TEST(BalancaObjeto, TcpBufferStaysBounded)
{
    TBalanca b;
    b.setCaracterInicioString(2);
    b.setTamanhoBuffer(9);
    QString muitos;
    for (int i = 0; i < 40; ++i)
        muitos += STX + "E0012345" + ETX;
    EXPECT_EQ(b.geraStringLeitura(muitos), "E0012345" + ETX);
    EXPECT_EQ(b.StringSerial().size(), TBalanca::TamanhoMaximoStringSerial);

    // A scale that never sends the start character does not make the buffer grow.
    TBalanca semInicio;
    semInicio.setCaracterInicioString(2);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(semInicio.geraStringLeitura(QString(37, QLatin1Char('x'))), "");
    EXPECT_LT(semInicio.StringSerial().size(), 100);
}

} // namespace
