// Scanner texts, hexadecimal UTF-16 label data and the workstation name.
#include "session/Terminal.h"
#include "session/TextCodes.h"

#include <gtest/gtest.h>

using namespace etq::session;

// The value after the first '=' is cut to 22 characters. A later '=' is kept ("X=12=34" gives
// "12=34"), and a lone "=" gives an empty string.
TEST(ValorAposIgual, TakesAtMost22CharactersAfterTheFirstEquals)
{
    EXPECT_EQ(ValorAposIgual(QStringLiteral("A=") + QString(25, QLatin1Char('7'))), QString(22, QLatin1Char('7')));
    EXPECT_EQ(ValorAposIgual(QStringLiteral("X=12=34")), QStringLiteral("12=34"));
    EXPECT_EQ(ValorAposIgual(QStringLiteral("=")), QString());
}

// With no '=', the whole text is the value, capped at 22 characters, so a shorter text comes back
// whole.
TEST(ValorAposIgual, WithoutEqualsTakesTheFirst22Characters)
{
    const QString text = QStringLiteral("0123456789012345678901234");
    EXPECT_EQ(ValorAposIgual(text), text.left(22));
    EXPECT_EQ(ValorAposIgual(QStringLiteral("abc")), QStringLiteral("abc"));
}

// Each hex pair is one byte, and byte pairs are read low byte first. "4100" gives 'A' and "E700"
// gives U+00E7. Upper-case and lower-case hex digits both work, and empty input gives empty
// output.
TEST(HexParaTexto, ReadsBytesAsUtf16LittleEndian)
{
    EXPECT_EQ(HexParaTexto(QStringLiteral("4100E700")), QStringLiteral("Aç"));
    EXPECT_EQ(HexParaTexto(QStringLiteral("4100e700")), QStringLiteral("Aç"));
    EXPECT_EQ(HexParaTexto(QString()), QString());
}

TEST(HexParaTexto, IgnoresAnOddLastByteAndStopsAtAnInvalidPair)
{
    // "410042" has an odd trailing byte "42", which is dropped.
    EXPECT_EQ(HexParaTexto(QStringLiteral("410042")), QStringLiteral("A"));
    // Decoding stops at "ZZ", so the "4200" after it is lost as well.
    EXPECT_EQ(HexParaTexto(QStringLiteral("4100ZZ004200")), QStringLiteral("A"));
}

// The client name is rejected when it is empty, blank, "Console", "MS Sans Serif", two or three
// characters once trimmed, or holds '?' or U+00FF. A rejected name falls back to the upper-cased
// computer name. An accepted name is upper-cased.
TEST(NomeTerminal, UsesTheClientNameOnlyWhenItIsUsable)
{
    const QString computer = QStringLiteral("estacao-07");
    struct Case {
        QString client;
        QString expected;
    } cases[] = {
        {QString(), QStringLiteral("ESTACAO-07")},
        {QStringLiteral("   "), QStringLiteral("ESTACAO-07")},
        {QStringLiteral("Console"), QStringLiteral("ESTACAO-07")},
        {QStringLiteral("MS Sans Serif"), QStringLiteral("ESTACAO-07")},
        {QStringLiteral("ab"), QStringLiteral("ESTACAO-07")},
        {QStringLiteral("abc "), QStringLiteral("ESTACAO-07")},     // three characters once trimmed
        {QStringLiteral("pc?1234"), QStringLiteral("ESTACAO-07")},
        {QStringLiteral("pc\u00ff1234"), QStringLiteral("ESTACAO-07")},
        {QStringLiteral("console"), QStringLiteral("CONSOLE")},    // comparisons are exact
        {QStringLiteral("balcao7"), QStringLiteral("BALCAO7")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscolheNomeTerminal(c.client, computer), c.expected) << c.client.toStdString();
}

TEST(NomeTerminal, IsStableAndUpperCase)
{
    // On the machine running the test, the name must be non-empty, already upper-case, and the
    // same on a second call.
    const QString name = NomeTerminal();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(name, name.toUpper());
    EXPECT_EQ(name, NomeTerminal());
}
