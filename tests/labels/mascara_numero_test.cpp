// Picture masks of numbers and box numbers.
#include "labels/job/MascaraNumero.h"
#include "labels/job/NumeroCaixa.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace etq::labels;

namespace {

// One mask case: the value, the picture mask and the exact text expected.
struct CasoMascara {
    double valor;
    const char* mascara;
    const char* esperado;
};

class Mascara : public ::testing::TestWithParam<CasoMascara> {};

TEST_P(Mascara, FormataComoOsParametrosDoHost)
{
    const CasoMascara& c = GetParam();
    // Cases: 0 pads a digit, # adds a digit only where needed, "," groups thousands, quoted text
    // is copied, and other characters such as "-" or " Kg" stay in place. A value wider than the
    // mask is not cut (123456789012 with eight zeros), and halves round away from zero (2.5 gives
    // "3", -2.5 gives "-3").
    EXPECT_EQ(formataNumero(c.valor, QString::fromUtf8(c.mascara)).toStdString(), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Mascara,
    ::testing::Values(CasoMascara{12, "000000000", "000000012"}, CasoMascara{123456789012.0, "00000000", "123456789012"},
                      CasoMascara{7, "000", "007"}, CasoMascara{1.5, "0.000 Kg", "1.500 Kg"},
                      CasoMascara{0, "0.000 Kg", "0.000 Kg"}, CasoMascara{1234.5678, "#,##0.000", "1,234.568"},
                      CasoMascara{1234567.5, "#,##0.000", "1,234,567.500"}, CasoMascara{12.5, "#####0.00", "12.50"},
                      CasoMascara{0, "#####0.00", "0.00"}, CasoMascara{2.5, "0", "3"}, CasoMascara{-2.5, "0", "-3"},
                      CasoMascara{42, "'CX'000000", "CX000042"}, CasoMascara{3.25, "#.##", "3.25"},
                      CasoMascara{3.2, "0.0#", "3.2"}, CasoMascara{12, "000-000", "000-012"}));

TEST(NumeroCaixa, MascaraDaEmpresaOuPadraoEFabricaEmTresDigitos)
{
    ParametroNumeroCaixa semMascara;
    // Without a company mask, the job's default gives eight digits and the station's gives nine.
    EXPECT_EQ(formataNumeroCaixa(42, semMascara, MascaraNumeroCaixaJob, {}), QStringLiteral("00000042"));
    EXPECT_EQ(formataNumeroCaixa(42, semMascara, MascaraNumeroCaixaEstacao, {}), QStringLiteral("000000042"));

    ParametroNumeroCaixa comFabrica{QStringLiteral("000000"), true, {}};
    // The mask gives "000042" and the factory code "12" is appended as three digits, "012", giving
    // "000042012".
    EXPECT_EQ(formataNumeroCaixa(42, comFabrica, MascaraNumeroCaixaJob, QStringLiteral("12")),
              QStringLiteral("000042012"));
    // A factory code that is not a number stops the numbering.
    EXPECT_THROW(formataNumeroCaixa(42, comFabrica, MascaraNumeroCaixaJob, QStringLiteral("A1")), std::invalid_argument);
}

} // namespace

#include "labels/job/PesosEtiqueta.h"

namespace {

TEST(PesosEtiqueta, TaraDescontaCarretilhaGancheiraEEmbalagemAgregada)
{
    TEtiqueta e;
    PesagemEstacao p;
    p.pesoGravar = 20.5;
    p.taraAgregada = 0.2504;
    p.tara = 3.0;
    p.pesoCarretilha = 1.0005;
    p.pesoGancheira = 0.5;
    p.pesoEmbalagemAgregado = 0.25;
    p.taraEmbalagem = 0.4;
    p.pesoEmbalagemExterna = 0.6;
    p.quantidade = 4.9;
    // Trace: pesoBruto = pesoGravar + taraAgregada = 20.7504; tara = tara - pesoCarretilha rounded
    // to three places (1.001) - pesoGancheira - pesoEmbalagemAgregado + the rounded taraAgregada;
    // quantidade 4.9 is cut to 4 pieces.
    aplicaPesos(e, p);
    EXPECT_DOUBLE_EQ(e.pesoLiquido, 20.5);
    EXPECT_DOUBLE_EQ(e.pesoBruto, 20.7504);
    EXPECT_DOUBLE_EQ(e.tara, 3.0 - 1.001 - 0.5 - 0.25 + 0.25);   // r(0.2504) = 0.25
    EXPECT_DOUBLE_EQ(e.taraEmbalagem, 0.4);
    EXPECT_EQ(e.qtdPC, 4);
    EXPECT_FALSE(e.etiquetaRetornoMateriaPrima);
}

TEST(PesosEtiqueta, RetornoDeMateriaPrimaPorPecaDivideAPesagem)
{
    TEtiqueta e;
    e.qtdEtiquetas = 3;
    PesagemEstacao p;
    p.pesoGravar = 10;
    p.taraAgregada = 1;
    p.tara = 2;
    p.taraEmbalagem = 0.5;
    p.pesoEmbalagemExterna = 1;
    p.retornoPorPeca = true;
    p.pecas = 3;
    // Each weight is split over the 3 pieces and rounded to three places: 10/3 = 3.333 net, (10 +
    // 1)/3 = 3.667 gross, (2 + 1)/3 = 1.0 tare, 0.5/3 = 0.167 package tare and 1/3 = 0.333 box
    // tare. The whole weighing of 10 and the 3 labels are kept for the return.
    aplicaPesos(e, p);
    EXPECT_DOUBLE_EQ(e.pesoLiquido, 3.333);
    EXPECT_DOUBLE_EQ(e.pesoBruto, 3.667);
    EXPECT_DOUBLE_EQ(e.tara, 1.0);
    EXPECT_DOUBLE_EQ(e.taraEmbalagem, 0.167);
    EXPECT_DOUBLE_EQ(e.taraCaixa, 0.333);
    EXPECT_EQ(e.qtdPC, 1);
    EXPECT_TRUE(e.etiquetaRetornoMateriaPrima);
    EXPECT_DOUBLE_EQ(e.pesoRetornoMateriaPrima, 10);
    EXPECT_DOUBLE_EQ(e.qtdeEtiquetaRetorno, 3);
}

} // namespace
