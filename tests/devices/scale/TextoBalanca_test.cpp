// The text rules every weight routine is written in.
#include "devices/scale/TextoBalanca.h"

#include <gtest/gtest.h>

using namespace etq::devices::balanca;

namespace {

const QString STX = QStringLiteral("\x02");
const QString ETX = QStringLiteral("\x03");

TEST(BalancaTexto, CopiaClipsLikeTheRoutinesExpect)
{
    // copia counts from 1: position 3 of "abc" is "c". A start below 1 is moved to 1 with the
    // count kept. A start past the end, or a negative count, gives "".
    EXPECT_EQ(copia("abc", 0, 2), "ab");
    EXPECT_EQ(copia("abc", -5, 2), "ab");
    EXPECT_EQ(copia("abc", 3, 5), "c");
    EXPECT_EQ(copia("abc", 4, 1), "");
    EXPECT_EQ(copia("abc", 2, -1), "");
    EXPECT_EQ(copia("", 1, 1), "");
    // posicao is 1-based as well, and an empty search text gives 0.
    EXPECT_EQ(posicao(QString(), "abc"), 0);
    EXPECT_EQ(posicao("c", "abc"), 3);
}

TEST(BalancaTexto, AparaRemovesControlCharactersAndBlanks)
{
    // apara strips control characters and blanks at both ends only; inner blanks such as in "1 2"
    // survive.
    EXPECT_EQ(apara(QStringLiteral("\x02 12.5 \r\n")), "12.5");
    EXPECT_EQ(apara(QStringLiteral(" 1 2 ")), "1 2");
    EXPECT_EQ(apara(QStringLiteral("\t\r\n")), "");
}

TEST(BalancaTexto, TestaRealAcceptsOnlyWholeNumbers)
{
    struct Caso { const char* texto; bool numero; double valor; };
    // A leading tab is rejected although surrounding spaces are accepted, and overflow such as
    // 1e999 counts as not a number.
    const Caso casos[] = {
        {"12.5", true, 12.5},   {" 12 ", true, 12},    {"-3", true, -3},      {"+3", true, 3},
        {"1e3", true, 1000},    {".5", true, 0.5},     {"5.", true, 5},       {"000123", true, 123},
        {"1 2", false, 0},      {"", false, 0},        {"   ", false, 0},     {"1e", false, 0},
        {".", false, 0},        {"-", false, 0},       {"1,5", false, 0},     {"1.2.3", false, 0},
        {"inf", false, 0},      {"nan", false, 0},     {"0x10", false, 0},    {"1e999", false, 0},
        {"12kg", false, 0},     {"\t12", false, 0},
    };
    for (const Caso& c : casos) {
        double v = -1;
        // converteReal and TestaReal must give the same verdict on every case. v starts at -1 so
        // that a true result that never wrote the value would fail the value check.
        EXPECT_EQ(converteReal(QString::fromLatin1(c.texto), v), c.numero) << c.texto;
        EXPECT_EQ(TestaReal(QString::fromLatin1(c.texto)), c.numero) << c.texto;
        if (c.numero) {
            EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
        }
    }
}

TEST(BalancaTexto, RetornaValorTakesTheLastCompletePair)
{
    struct Caso { QString texto; QString esperado; };
    // The search needs a complete start and end pair. With STX STX x ETX the text begins after the
    // first STX, so the second STX is part of the result.
    const Caso casos[] = {
        {STX + "0012.345E" + ETX, "0012.345E"},
        {"lixo" + ETX + STX + "abc" + ETX, "abc"},              // an end before any start is skipped
        {STX + "a" + ETX + STX + "b" + ETX, "b"},                // the last complete pair wins
        {STX + "a" + ETX + STX + "b", "a"},                      // a half frame at the end is ignored
        {STX + "abc", ""},                                       // no end character
        {"abc" + ETX, ""},                                       // no start character
        {ETX + STX, ""},
        {STX + STX + "x" + ETX, STX + "x"},
        {"", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RetornaValor(STX, ETX, c.texto), c.esperado) << c.texto.toStdString();
    // An empty start string finds nothing, even when the end string is present.
    EXPECT_EQ(RetornaValor("", ETX, "abc" + ETX), "");
    EXPECT_EQ(RetornaValor("[", "]", "x[1]y[22]z"), "22");
}

TEST(BalancaTexto, FormataPesoShowsThreeDecimals)
{
    // Three decimals always; -0.0001 rounds to zero and loses its minus sign.
    EXPECT_EQ(formataPeso(1.5), "1.500");
    EXPECT_EQ(formataPeso(0), "0.000");
    EXPECT_EQ(formataPeso(12345.5), "12345.500");
    EXPECT_EQ(formataPeso(-1.5), "-1.500");
    EXPECT_EQ(formataPeso(-0.0001), "0.000");
    // The second argument pads the integer part to that many digits, with the sign in front of the
    // padding. A longer integer part such as 1234 is kept whole.
    EXPECT_EQ(formataPeso(1.5, 3), "001.500");
    EXPECT_EQ(formataPeso(-1.5, 3), "-001.500");
    EXPECT_EQ(formataPeso(1234.5, 3), "1234.500");
}

TEST(BalancaTexto, PotenciaDezSimplesIsSinglePrecision)
{
    // These are float comparisons, so 10^-1 must equal the float literal 0.1f exactly. 10^400 is
    // beyond float range and gives infinity.
    EXPECT_EQ(potenciaDezSimples(0), 1.0f);
    EXPECT_EQ(potenciaDezSimples(3), 1000.0f);
    EXPECT_EQ(potenciaDezSimples(-1), 0.1f);
    EXPECT_TRUE(std::isinf(potenciaDezSimples(400)));
}

} // namespace
