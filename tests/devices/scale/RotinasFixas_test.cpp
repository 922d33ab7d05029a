// The fixed reading routines (TOLEDO, LIDER, LIBRATEK, DIGITRON): arming, series of
// equal stable readings, and frames as real lines garble them.
#include "EstacaoTeste.h"

#include "devices/PacoteDados.h"

#include <gtest/gtest.h>

#include <vector>

using namespace etq::testes;
using etq::scalesim::Protocolo;

namespace {

// Framing characters used to build raw frames by hand for the cases that bypass the simulator.
const QString STX = QStringLiteral("\x02");
const QString ETX = QStringLiteral("\x03");

// Each row is {weight, stable, expected light, expected gross label}. The row goes in as one
// simulated frame through e.pacote, and every failure message carries the series name and step
// index.
void percorre(EstacaoTeste& e, const std::vector<Passo>& passos, const char* nome)
{
    for (size_t i = 0; i < passos.size(); ++i) {
        const Passo& p = passos[i];
        e.pacote(p.peso, p.estavel);
        EXPECT_EQ(e.luz(), p.luz) << nome << ", step " << i;
        // When the light is expected off, apagada() must hold as well, so the two views of the
        // light cannot disagree.
        if (!p.luz) {
            EXPECT_TRUE(e.apagada()) << nome << ", step " << i;
        }
        // A nullptr label skips this check, but an empty string still requires the label to be
        // empty, as the "no product" series relies on.
        if (p.bruto) {
            EXPECT_EQ(e.leitura.lblPesoBruto(), QString::fromLatin1(p.bruto)) << nome << ", step " << i;
        }
    }
}

// ----------------------------------------------------------------------------- TOLEDO

TEST(BalancaToledo, TwoEqualStableFramesAfterRearming)
{
    EstacaoTeste e(Protocolo::Toledo);
    // Until the scale has read zero, stable readings never light the light, even equal ones. After
    // arming, a moving frame interrupts the series, and the pair counts only from the next stable
    // frame.
    percorre(e, {
        {12.345, true, false, "12.345"},   // never armed since production started
        {12.345, true, false, nullptr},
        {0, true, false, "0.000"},         // the scale went back to zero: armed
        {12.345, false, false, "12.345"},  // moving
        {12.345, true, false, nullptr},    // first stable frame of the series
        {12.345, true, true, "12.345"},    // second equal one: confirmable
        {12.346, true, false, "12.346"},   // another weight breaks the pair
        {12.346, true, true, nullptr},
        {12.346, false, false, nullptr},   // moving again switches the light off
    }, "toledo");
    // The light went off on the last, moving step, yet the weighing stays recorded with the weight
    // of the last confirmable pair, 12.346.
    EXPECT_TRUE(e.leitura.Nova_Pesagem);
    EXPECT_DOUBLE_EQ(e.leitura.Peso_Gravar, 12.346);

    // After confirming, the same stable weight does not light again. Only a reading under the
    // limit re-arms, and then a fresh pair of 7.5 lights.
    e.confirmou();
    percorre(e, {{12.346, true, false, nullptr}, {12.346, true, false, nullptr},
                 {0.2, true, false, "0.200"},   // below the product's limit: armed again
                 {7.5, true, false, nullptr}, {7.5, true, true, "7.500"}}, "toledo after confirming");
}

TEST(BalancaToledo, NetOfOneKiloOrLessIsNotConfirmableWhileLimitsAreEnforced)
{
    EstacaoTeste e(Protocolo::Toledo);
    // With no tare, 0.9 kg is at or under one kilo, so the equal pair leaves the light off.
    percorre(e, {{0, true, false, nullptr}, {0.9, true, false, nullptr}, {0.9, true, false, nullptr}}, "0.9 kg");
    // With a tare of 0.9, gross 1.8 gives a net of 1.8 - 0.9 = 0.9. The pair still does not light,
    // but the gross and net labels and Peso_Gravar are filled in all the same.
    e.ctx.vTara = 0.9;
    percorre(e, {{0, true, false, nullptr}, {1.8, true, false, nullptr}, {1.8, true, false, "1.800"}}, "net 0.9 kg");
    EXPECT_EQ(e.leitura.lblPesoLiq(), "0.900");
    EXPECT_DOUBLE_EQ(e.leitura.Peso_Gravar, 1.8 - 0.9);
    // The same 1.8 gross / 0.9 net pair lights once minimum and maximum validation is off.
    e.ctx.vValidaPesoMinimoMaximo = false;
    percorre(e, {{0, true, false, nullptr}, {1.8, true, false, nullptr}, {1.8, true, true, nullptr}}, "limits off");
}

TEST(BalancaToledo, NothingHappensWithoutWeighingOrProduct)
{
    EstacaoTeste e(Protocolo::Toledo);
    e.ctx.vPesagemAtiva = false;
    // The expected labels are "" rather than nullptr, so with weighing off even the gross label
    // must stay empty.
    percorre(e, {{0, true, false, ""}, {5, true, false, ""}, {5, true, false, ""}}, "weighing off");
    EXPECT_FALSE(e.leitura.Nova_Pesagem);

    e.ctx.vPesagemAtiva = true;
    // The three counters are preloaded with 9 so the test can show that a reading with the "-"
    // description resets them to 0.
    e.leitura.nPeso1 = e.leitura.nPeso2 = e.leitura.nPeso3 = 9;
    e.ctx.vDescricaoProduto = QStringLiteral("-");
    percorre(e, {{0, true, false, ""}, {5, true, false, ""}, {5, true, false, ""}}, "no product");
    EXPECT_EQ(e.leitura.nPeso1, 0);
    EXPECT_EQ(e.leitura.nPeso3, 0);
}

TEST(BalancaToledo, GarbledFrames)
{
    EstacaoTeste e(Protocolo::Toledo);
    // The setup leaves the light on at 12.345, so each garbled case shows whether it disturbs that
    // state.
    percorre(e, {{0, true, false, nullptr}, {12.345, true, false, nullptr}, {12.345, true, true, nullptr}}, "setup");

    struct Caso { const char* nome; QString quadro; bool luz; const char* bruto; };
    // The cases run in order on one station, each starting from the state the previous one left. A
    // 6-digit field "012345" reads as 12.345. After the negative frame re-arms, the next good
    // frame only opens a new pair, so the light is off, and the one after lights it again.
    const Caso casos[] = {
        {"no end character: nothing read", STX + "0E 099999", true, "12.345"},
        {"noise only", QStringLiteral("@@##\r\n"), true, "12.345"},
        {"no start character: read all the same", "0E 012345" + ETX, true, "12.345"},
        {"noise before the start", "xx!" + STX + "0E 012345" + ETX, true, "12.345"},
        {"inner blank: shown as 0 and nothing decided", STX + "0E 01 345" + ETX, true, "0.000"},
        {"negative: re-arms and stops", STX + "0E -00100" + ETX, true, "-0.100"},
        {"after it the pair must come again", STX + "0E 012345" + ETX, false, "12.345"},
        {"second of the pair", STX + "0E 012345" + ETX, true, "12.345"},
        {"short weight field: not accepted", STX + "0E 0123" + ETX, true, "12.345"},
    };
    for (const Caso& c : casos) {
        // This overload feeds raw frame text instead of a simulated weight.
        e.pacote(c.quadro);
        EXPECT_EQ(e.luz(), c.luz) << c.nome;
        EXPECT_EQ(e.leitura.lblPesoBruto(), QString::fromLatin1(c.bruto)) << c.nome;
    }
}

TEST(BalancaToledo, FramesSplitAcrossReadsArriveWhole)
{
    EstacaoTeste e(Protocolo::Toledo);
    // The framer cuts the stream at STX and ETX and keeps the delimiters. Once attached, bytes
    // given to framer.recebe reach the reading as whole frames.
    etq::devices::PacoteDados framer;
    framer.setStringInicio(STX);
    framer.setStringFim(ETX);
    framer.setIncluiStrings(true);
    e.leitura.anexaPacoteDados(&framer);

    // q0 is a stable zero frame that arms, and q is a stable 8.25 frame. Both are delivered in
    // pieces that cut across frames, with junk in front.
    const QString q0 = QString::fromLatin1(etq::scalesim::quadro(Protocolo::Toledo, 0, true));
    const QString q = QString::fromLatin1(etq::scalesim::quadro(Protocolo::Toledo, 8.25, true));
    framer.recebe("lixo" + q0.left(3));
    framer.recebe(q0.mid(3) + q.left(1));
    framer.recebe(q.mid(1, 5));
    // So far only q0 and the first six characters of q have arrived, so no frame of 8.25 is
    // complete yet.
    EXPECT_FALSE(e.luz());
    // The tail completes the first 8.25 frame and a whole second one follows, giving the equal
    // stable pair that lights. The trailing CRLF lies outside any frame.
    framer.recebe(q.mid(6) + q + "\r\n");
    EXPECT_TRUE(e.luz());
    EXPECT_EQ(e.leitura.lblPesoBruto(), "8.250");

    // While the packet handler is detached (a scale being changed), nothing is read.
    e.leitura.desanexaPacoteDados();
    // This moving frame would switch the light off if read, so the unchanged light and label show
    // that nothing reached the reading.
    framer.recebe(QString::fromLatin1(etq::scalesim::quadro(Protocolo::Toledo, 3, false)));
    EXPECT_TRUE(e.luz());
    EXPECT_EQ(e.leitura.lblPesoBruto(), "8.250");
}

// ------------------------------------------------------------------------------ LIDER

TEST(BalancaLider, FourEqualReadings)
{
    EstacaoTeste e(Protocolo::Lider);
    // LIDER labels pad the integer part to three digits, and the light needs four equal stable
    // readings after arming. It stays on while the series continues and goes off on the moving
    // mark.
    percorre(e, {
        {0, true, false, "000.000"},       // arms
        {3.5, true, false, "003.500"},
        {3.5, true, false, nullptr},
        {3.5, true, false, nullptr},
        {3.5, true, true, "003.500"},      // the fourth equal reading
        {3.5, true, true, nullptr},        // the series keeps turning
        {3.5, false, false, nullptr},      // moving mark
        {3.6, true, false, nullptr},
    }, "lider");
    // The series broke on the moving mark and the different weight, so the button is left
    // disabled.
    EXPECT_EQ(e.leitura.habilita_botao, 0);
}

TEST(BalancaLider, AfterSwitchingOnAReadingAboveTheLimitCountsAsZero)
{
    EstacaoTeste e(Protocolo::Lider);
    e.leitura.setB_Liga(true);       // Liga
    // Switching on sets ligou, and a first reading under the limit clears it again.
    EXPECT_EQ(e.leitura.ligou, 1);
    percorre(e, {{0.2, true, false, nullptr}}, "first reading below the limit");
    EXPECT_EQ(e.leitura.ligou, 0);

    e.leitura.setB_Liga(false);
    e.leitura.setB_Liga(true);
    // After a fresh switch-on with 3.5 already on the scale, five equal readings do not light and
    // ligou stays 1. After the scale reads 0, the fourth equal 3.5 lights and enables the button.
    percorre(e, {{3.5, true, false, nullptr}, {3.5, true, false, nullptr}, {3.5, true, false, nullptr},
                 {3.5, true, false, nullptr}, {3.5, true, false, "003.500"}}, "box already on the scale");
    EXPECT_EQ(e.leitura.ligou, 1);
    percorre(e, {{0, true, false, nullptr}, {3.5, true, false, nullptr}, {3.5, true, false, nullptr},
                 {3.5, true, false, nullptr}, {3.5, true, true, nullptr}}, "after emptying the scale");
    EXPECT_EQ(e.leitura.habilita_botao, 1);
    e.leitura.setB_Liga(false);
}

TEST(BalancaLider, ClosedProductOrNoSerialDevices)
{
    EstacaoTeste e(Protocolo::Lider);
    // With the product closed, the fourth and fifth equal readings leave the light off while the
    // gross label still updates.
    e.ctx.vProdutoAberto = false;
    percorre(e, {{0, true, false, nullptr}, {3.5, true, false, nullptr}, {3.5, true, false, nullptr},
                 {3.5, true, false, nullptr}, {3.5, true, false, "003.500"}}, "closed product");

    // Without serial devices the routine uses STX, ETX and "I" whatever the row says.
    EstacaoTeste s(Protocolo::Lider);
    // The start and end characters are zeroed and the oscillation marker is emptied, yet the
    // series below still decodes, lights and goes off on the moving mark.
    s.leitura.parametroPeriferico.TerminalSemPortaSerial = 1;
    s.leitura.parametroPeriferico.CaracterInicio = 0;
    s.leitura.parametroPeriferico.CaracterFim = 0;
    s.leitura.parametroPeriferico.CaracterOsc.clear();
    percorre(s, {{0, true, false, nullptr}, {2, true, false, nullptr}, {2, true, false, nullptr},
                 {2, true, false, nullptr}, {2, true, true, "002.000"}, {2, false, false, nullptr}}, "defaults");
}

TEST(BalancaLider, GarbledFrames)
{
    EstacaoTeste e(Protocolo::Lider);
    struct Caso { const char* nome; QString quadro; const char* bruto; };
    const Caso casos[] = {
        {"two frames and a half: the last complete one", STX + "0001.000E" + ETX + STX + "0002.000E" + ETX + STX + "00", "002.000"},
        {"no start", QStringLiteral("0009.000E") + ETX, "002.000"},
        {"no end", STX + "0009.000E", "002.000"},
        {"status only", STX + "E" + ETX, "002.000"},
        {"inner blank", STX + "00 9.000E" + ETX, "002.000"},
        {"minus sign", STX + "-001.500E" + ETX, "-001.500"},
        {"blanks around the weight", STX + "  4.250 E" + ETX, "004.250"},
    };
    for (const Caso& c : casos) {
        e.pacote(c.quadro);
        EXPECT_EQ(e.leitura.lblPesoBruto(), QString::fromLatin1(c.bruto)) << c.nome;
    }
}

// --------------------------------------------------------------------------- LIBRATEK

TEST(BalancaLibraTek, TwentyFiveCharacterLinesOnly)
{
    EstacaoTeste e(Protocolo::Libratek);
    // The light comes on with the second equal stable 12.345.
    percorre(e, {{0, true, false, "0.000"}, {12.345, true, false, "12.345"}, {12.345, true, true, nullptr},
                 {12.345, false, true, nullptr}}, "libratek");   // no moving reading in this layout

    // A line of 24 characters is never evaluated.
    const QString curta = STX + "E,GS," + QString(12, QLatin1Char(' ')) + "099.000" + ETX;
    e.pacote(curta);
    EXPECT_EQ(e.leitura.lblPesoBruto(), "12.345");
    EXPECT_TRUE(e.luz());

    // Without serial devices the weight is taken as 0.
    EstacaoTeste s(Protocolo::Libratek);
    s.leitura.parametroPeriferico.TerminalSemPortaSerial = 1;
    // Without a serial port every reading shows 0.000, yet Nova_Pesagem is still set.
    percorre(s, {{12.345, true, false, "0.000"}, {12.345, true, false, "0.000"}}, "no serial devices");
    EXPECT_TRUE(s.leitura.Nova_Pesagem);
}

// --------------------------------------------------------------------------- DIGITRON

TEST(BalancaDigitron, PacketWithoutStartOrEndRereadsThePreviousLine)
{
    EstacaoTeste e(Protocolo::Digitron);
    // The third step is the first stable 1.234 of the series, so the light is still off.
    percorre(e, {{0, true, false, "0.000"}, {1.234, false, false, "1.234"}, {1.234, true, false, nullptr}}, "digitron");
    // "ruido" has neither STX nor ETX, so the previous line is read again. It counts as the second
    // equal stable frame and the light comes on, while Linha keeps STX + "E001234", without its
    // ETX.
    e.pacote(QStringLiteral("ruido"));
    EXPECT_TRUE(e.luz());
    EXPECT_EQ(e.leitura.Linha, STX + "E001234");
    // The moving frame switches the light off, and a new pair of 2.5 lights it again.
    percorre(e, {{1.234, false, false, nullptr}, {2.5, true, false, "2.500"}, {2.5, true, true, nullptr}}, "digitron");

    // The weight field keeps its digits only: a minus sign is lost.
    e.pacote(STX + "E-01500" + ETX);
    EXPECT_EQ(e.leitura.lblPesoBruto(), "1.500");
}

} // namespace
