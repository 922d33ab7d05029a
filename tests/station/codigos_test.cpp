// Every kind of product code the station reads, valid and broken, through the plain
// functions that interpret them.
#include "station/codigos/CapturaCodigo.h"
#include "station/codigos/Ean13.h"
#include "station/codigos/EtiquetaInterna.h"
#include "station/codigos/EtiquetaOrdem.h"
#include "station/codigos/EtiquetaPorcionado.h"

#include <gtest/gtest.h>

using namespace etq::station;

namespace {
// Lets EXPECT_EQ compare QStrings against plain char literals and print both sides readably when a
// check fails.
std::string s(const QString& t) { return t.toStdString(); }
}

TEST(Ean13, CheckDigitOfTwelveDigits)
{
    // The expected digits follow the standard EAN-13 rule, with weights 1,3,1,3… from the left.
    // For example, 400638133393 sums to 4+0+0+18+3+24+1+9+3+9+9+9 = 89, so its digit is (10 − 89
    // mod 10) mod 10 = 1.
    const struct { const char* doze; int digito; } casos[] = {
        {"400638133393", 1},   // 4006381333931
        {"789123451001", 3},
        {"000000000000", 0},
        {"978030640615", 7},   // 9780306406157
        {"590123412345", 7},   // 5901234123457
    };
    for (const auto& c : casos)
        EXPECT_EQ(digitoVerificadorEan13(QString::fromLatin1(c.doze)), c.digito) << c.doze;
    // QChar::isDigit accepts the full-width digits in the last case, so the function may count
    // only ASCII 0–9 as digits.
    for (const char* ruim : {"", "40063813339", "4006381333931", "40063813339a", "４００６３８１３３３９３"})
        EXPECT_FALSE(digitoVerificadorEan13(QString::fromUtf8(ruim))) << ruim;
}

TEST(Ean13, ReadsOnlyThirteenDigitsWithTheirCheckDigit)
{
    // Blanks around the code are trimmed. Anything else beside thirteen digits with a matching
    // check digit fails, the QR-style "=…&" wrapper included.
    const struct { const char* texto; bool valido; } casos[] = {
        {"4006381333931", true},
        {" 4006381333931 ", true},        // a scanner's blanks around it
        {"4006381333932", false},         // wrong check digit
        {"4006381333930", false},
        {"400638133393", false},          // twelve digits
        {"40063813339310", false},        // fourteen
        {"400638133393A", false},
        {"4006381-33393", false},
        {"", false},
        {"=4006381333931&", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(leEan13(QString::fromLatin1(c.texto)).has_value(), c.valido) << c.texto;
    // A good read splits into a three-digit prefix, nine body digits and the check digit: 590 |
    // 123412345 | 7.
    const auto e = leEan13(QStringLiteral("5901234123457"));
    ASSERT_TRUE(e);
    EXPECT_EQ(s(e->codigo), "5901234123457");
    EXPECT_EQ(s(e->prefixo), "590");
    EXPECT_EQ(s(e->corpo), "123412345");
    EXPECT_EQ(e->digito, 7);
    // Two hundred digits are refused by length alone, though every character is a digit.
    EXPECT_FALSE(leEan13(QString(200, QLatin1Char('7'))));
}

TEST(EtiquetaPorcionado, ReadsEveryFieldOfA32CharacterCode)
{
    //                      F product  gross  net    pcs dd mm yyyy
    const QString codigo = QStringLiteral("F00001001012345011800003150320 26").remove(QLatin1Char(' '));
    ASSERT_EQ(codigo.size(), 32);
    TEtiquetaPorcionado e;
    ASSERT_TRUE(leEtiquetaPorcionado(codigo, e));
    EXPECT_EQ(e.codigoProduto, 1001);
    EXPECT_DOUBLE_EQ(e.pesoBruto, 12.345);
    EXPECT_DOUBLE_EQ(e.pesoLiquido, 11.8);
    EXPECT_EQ(e.quantidadePeca, 3);
    EXPECT_EQ(e.dataProducao, QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
}

TEST(EtiquetaPorcionado, IgnoresWhatFollowsPosition32AndNeeds32Characters)
{
    // This is one character short of the year: 0112202 needs a 32nd character, the 6 added below,
    // to become 01/12/2026. Gross 005300 reads 5.3.
    const QString base = QStringLiteral("F000020020053000050000080112202");
    ASSERT_EQ(base.size(), 31);
    TEtiquetaPorcionado e;
    e.codigoProduto = 77;
    // A failed read returns false and leaves the target untouched, as the preset 77 shows.
    EXPECT_FALSE(leEtiquetaPorcionado(base, e));
    EXPECT_EQ(e.codigoProduto, 77) << "a short code reads nothing";
    EXPECT_FALSE(leEtiquetaPorcionado(base + QStringLiteral("   "), e)) << "blanks do not count";
    ASSERT_TRUE(leEtiquetaPorcionado(base + QStringLiteral("6XYZ-anything"), e));
    EXPECT_EQ(e.codigoProduto, 2002);
    EXPECT_DOUBLE_EQ(e.pesoBruto, 5.3);
    EXPECT_DOUBLE_EQ(e.pesoLiquido, 5.0);
    EXPECT_EQ(e.quantidadePeca, 8);
    EXPECT_EQ(e.dataProducao.date(), QDate(2026, 12, 1));
}

TEST(EtiquetaPorcionado, FieldsThatAreNotNumbersOrDatesAreConversionErrors)
{
    // Bad fields throw ErroConversaoPorcionado rather than returning false. The message quotes the
    // field as cut from the code, with a date rearranged as dd/mm/yyyy, so 31022026 appears as
    // 31/02/2026.
    const struct { const char* texto; const char* erro; } casos[] = {
        {"F0000A001012345011800003150320 26", "'0000A001' não é um valor inteiro válido"},
        {"F00001001012,45011800003150320 26", "'012,45' não é um valor inteiro válido"},
        {"F00001001012345011800-+3150320 26", "'-+3' não é um valor inteiro válido"},
        {"F00001001012345011800003310220 26", "'31/02/2026' não é uma data válida"},
        {"F00001001012345011800003151320 26", "'15/13/2026' não é uma data válida"},
        {"F00001001012345011800003ddmmyyyy", "'dd/mm/yyyy' não é uma data válida"},
    };
    for (const auto& c : casos) {
        const QString codigo = QString::fromUtf8(c.texto).remove(QLatin1Char(' '));
        TEtiquetaPorcionado e;
        e.codigoProduto = 5;
        try {
            leEtiquetaPorcionado(codigo, e);
            ADD_FAILURE() << "no error for " << c.texto;
        } catch (const ErroConversaoPorcionado& erro) {
            EXPECT_EQ(s(erro.texto()), c.erro);
        }
        // Even when a later field throws, no earlier field has reached the target, so parsing has
        // to finish before anything is written.
        EXPECT_EQ(e.codigoProduto, 5) << "nothing read from " << c.texto;
    }
}

// Only the first character is tested, and it must be an upper-case F. Length is not checked, so
// "F1" passes.
TEST(EtiquetaPorcionado, OnlyTextsBeginningWithCapitalF)
{
    EXPECT_TRUE(ehEtiquetaPorcionado(QStringLiteral("F1")));
    EXPECT_FALSE(ehEtiquetaPorcionado(QStringLiteral("f0000100101234501180000315032026")));
    EXPECT_FALSE(ehEtiquetaPorcionado(QStringLiteral("1001")));
    EXPECT_FALSE(ehEtiquetaPorcionado(QString()));
}

// Characters 1–10 and 19–22 are skipped, so 1234567890 | 00001001 | 9999 gives product 1001.
TEST(EtiquetaInterna, ProductIsCharacters11To18OfExactly22)
{
    const struct { const char* texto; qint64 produto; } casos[] = {
        {"1234567890000010019999", 1001},
        {"0000000000000000000000", 0},
        {"9999999999123456789999", 12345678},
    };
    for (const auto& c : casos) {
        EXPECT_TRUE(ehEtiquetaInterna(QString::fromLatin1(c.texto)));
        EXPECT_EQ(produtoEtiquetaInterna(QString::fromLatin1(c.texto)), c.produto) << c.texto;
    }
    for (const char* ruim : {"", "123456789000001001999", "12345678900000100199999", "1234567890ABCDEFGH9999"})
        EXPECT_FALSE(produtoEtiquetaInterna(QString::fromLatin1(ruim))) << ruim;
}

TEST(CapturaCodigo, PlainScanKeepsEveryDigitAndQrOnlyThoseBetweenMarks)
{
    // An "=" seen before any digit switches to QR mode, where only the digits up to the next "&"
    // are kept, so the URL's trailing 77 is dropped. Otherwise every digit is kept and every other
    // character dropped.
    const struct { const char* teclas; const char* buffer; } casos[] = {
        {"1234567890000010019999", "1234567890000010019999"},
        {"=12&34", "12"},                                        // the Part's example
        {"https://rastreio.example/p?c=1234567890000010019999&l=77", "1234567890000010019999"},
        {"AB-12.3", "123"},                                      // a plain text gives its digits
        {"12=34&56", "123456"},                                  // "=" after digits starts nothing
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(s(digitosCapturados(QString::fromLatin1(c.teclas))), c.buffer) << c.teclas;
}

TEST(CapturaCodigo, EanModeTakesDigitsOnly)
{
    // With the flag true only digits are taken, so "=" cannot switch to QR mode and
    // v_utilizaQRCODE stays false.
    CapturaCodigo c;
    c.entra();
    EXPECT_FALSE(c.tecla(QLatin1Char('='), true));
    EXPECT_FALSE(c.tecla(QLatin1Char('x'), true));
    EXPECT_TRUE(c.tecla(QLatin1Char('7'), true));
    // The carriage return is dropped, and the digits join the 7 already taken, in both the EAN
    // buffer and the label buffer.
    c.digita(QStringLiteral("89\r12"), true);
    EXPECT_EQ(s(c.codigoEAN13Lido), "78912");
    EXPECT_FALSE(c.v_utilizaQRCODE);
    // A new entry clears only the EAN buffer.
    c.entra();
    EXPECT_TRUE(c.codigoEAN13Lido.isEmpty());
    EXPECT_EQ(s(c.codigoProtudoEtiquetaInterna), "78912") << "the label buffer lives until product entry ends";
}

TEST(EtiquetaOrdem, OrderLabelsOfEveryKind)
{
    // The type is the first two characters after trimming. With OP, the next nine are the id text
    // and the rest is the product; otherwise the whole text is the id. id holds a number only when
    // the id text parses as one.
    const struct { const char* texto; const char* tipo; const char* id; const char* produto; qint64 numero; } casos[] = {
        {"OP0000001231001", "OP", "000000123", "1001", 123},
        {"  OP000000123  ", "OP", "000000123", "", 123},
        {"000000005", "00", "000000005", "", 5},
        {"12", "12", "12", "", 12},
        {"OP00000012", "OP", "00000012", "", 12},
        {"OPABCDEFGHI1001", "OP", "ABCDEFGHI", "1001", -1},
        {"X-17", "X-", "X-17", "", -1},
    };
    for (const auto& c : casos) {
        const auto e = leEtiquetaOrdem(QString::fromLatin1(c.texto));
        ASSERT_TRUE(e) << c.texto;
        EXPECT_EQ(s(e->tipo), c.tipo) << c.texto;
        EXPECT_EQ(s(e->idTexto), c.id) << c.texto;
        EXPECT_EQ(s(e->codigoProduto), c.produto) << c.texto;
        EXPECT_EQ(e->id.value_or(-1), c.numero) << c.texto;
    }
    EXPECT_FALSE(leEtiquetaOrdem(QStringLiteral("   ")));
    const auto longa = leEtiquetaOrdem(QString(200, QLatin1Char('9')));
    ASSERT_TRUE(longa);
    // Two hundred nines would overflow a 64-bit integer, so id stays empty although the label
    // itself is read.
    EXPECT_FALSE(longa->id) << "200 digits are no order id";
}
