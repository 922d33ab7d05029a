// Weights are whole grams: sums and limits exact on three decimals, text both ways.
#include "session/Peso.h"

#include <gtest/gtest.h>

using etq::session::Peso;

namespace {

// One row of the table: a value in kilograms and the whole grams it must round to.
struct CasoKg {
    double kg;
    long long gramas;
};

class PesoDeKg : public testing::TestWithParam<CasoKg> {};

TEST_P(PesoDeKg, ArredondaODecimalEscritoAoGramaComMetadeParaLongeDoZero)
{
    EXPECT_EQ(Peso::deKg(GetParam().kg).gramas(), GetParam().gramas) << GetParam().kg;
}

INSTANTIATE_TEST_SUITE_P(Tabela, PesoDeKg,
                         testing::Values(CasoKg{0, 0}, CasoKg{12.345, 12345}, CasoKg{1.0005, 1001},
                                         CasoKg{-1.0005, -1001}, CasoKg{2.0004999, 2000},
                                         CasoKg{0.3 + 0.6, 900}, CasoKg{0.1 + 0.2, 300},
                                         CasoKg{-0.001, -1}, CasoKg{1e-9, 0},
                                         CasoKg{123456789.123456, 123456789123}));

// A Peso keeps whole grams, so 300 g + 600 g is exactly 900 g and equals the limit.
TEST(Peso, SomaDeDecimaisBinariosBateOLimiteExato)
{
    // In doubles 0.3 + 0.6 < 0.9: a box whose net is exactly its limit was refused.
    ASSERT_LT(0.3 + 0.6, 0.9);
    const Peso soma = Peso::deKg(0.3) + Peso::deKg(0.6);
    EXPECT_EQ(soma, Peso::deKg(0.9));
    EXPECT_FALSE(soma < Peso::deKg(0.9));
    EXPECT_EQ(Peso::deKg(10.2) - Peso::deKg(0.2), Peso::deKg(10.0));
}

// texto always shows three decimals with no separators; textoAgrupado adds a comma every three
// integer digits, and -999.5 has no group to separate.
TEST(Peso, TextoComTresDecimaisSemAgrupamento)
{
    EXPECT_EQ(Peso().texto(), "0.000");
    EXPECT_EQ(Peso::deKg(12.3).texto(), "12.300");
    EXPECT_EQ(Peso::deKg(-0.001).texto(), "-0.001");
    EXPECT_EQ(Peso::deKg(1234567.891).texto(), "1234567.891");
    EXPECT_EQ(Peso::deKg(1234567.891).textoAgrupado(), "1,234,567.891");
    EXPECT_EQ(Peso::deKg(-999.5).textoAgrupado(), "-999.500");
    EXPECT_EQ(Peso::deKg(1000).textoAgrupado(), "1,000.000");
}

// A comma works as the decimal mark and blanks around the number are dropped; 12,3456 rounds to
// 12.346; empty, non-numeric, nan and inf text all give an empty result.
TEST(Peso, LidoDeTextoComPontoOuVirgula)
{
    EXPECT_EQ(Peso::deTexto("12.345"), Peso::deKg(12.345));
    EXPECT_EQ(Peso::deTexto(" 12,3456 "), Peso::deKg(12.346));
    EXPECT_EQ(Peso::deTexto("-0.5"), Peso::deKg(-0.5));
    EXPECT_FALSE(Peso::deTexto(""));
    EXPECT_FALSE(Peso::deTexto("Aguardando pesagem..."));
    EXPECT_FALSE(Peso::deTexto("nan"));
    EXPECT_FALSE(Peso::deTexto("inf"));
}

// A null value and text that is not a number both count as zero grams.
TEST(Peso, ValorDoBancoNuloContaZero)
{
    EXPECT_EQ(Peso::deValor(QVariant()), Peso());
    EXPECT_EQ(Peso::deValor(QVariant(0.25)), Peso::deKg(0.25));
    EXPECT_EQ(Peso::deValor(QVariant(QStringLiteral("abc"))), Peso());
}

// 10000 g / 3 = 3333.33 gives 3333 g; 5 g / 2 = 2.5 gives 3 g, and -2.5 gives -3 g; 200 g times 3
// gives 600 g.
TEST(Peso, DivisaoEmPartesArredondaAoGrama)
{
    EXPECT_EQ(Peso::deKg(10).divididoPor(3), Peso::deKg(3.333));
    EXPECT_EQ(Peso::deKg(0.005).divididoPor(2), Peso::deKg(0.003));   // 2.5 g -> 3 g
    EXPECT_EQ(Peso::deKg(-0.005).divididoPor(2), Peso::deKg(-0.003));
    EXPECT_EQ(Peso::deKg(0.2) * 3, Peso::deKg(0.6));
}

} // namespace
