// A classic layout's fields as SQL expressions, and the final result as the label's
// lines: the generated text is checked character for character, since the database
// runs exactly this.
#include "labels/layout/ColunasLayout.h"
#include "labels/layout/ErroLayout.h"
#include "labels/layout/TextoEtiqueta.h"

#include <gtest/gtest.h>

using namespace etq;
using namespace etq::labels;

namespace {

// The columns the generator checks field names against. BLOB has a kind the generator does not
// handle.
const std::vector<db::FieldDef> kColunas = {{QStringLiteral("TXT"), db::FieldKind::Text},
                                            {QStringLiteral("NUM"), db::FieldKind::Number},
                                            {QStringLiteral("DT"), db::FieldKind::DateTime},
                                            {QStringLiteral("BLOB"), db::FieldKind::Other}};

// Register order 3 names the alias, so every expression ends in "AS X3". An empty tamanho means no
// width was given.
CampoLayout campo(const char* tipo, const char* conteudo, bool fixo, bool elimina, QVariant tamanho = {},
                  const char* formato = "")
{
    CampoLayout c;
    c.ordemRegistro = 3;
    c.ordem = 1;
    c.tipo = QString::fromLatin1(tipo);
    c.conteudo = QString::fromUtf8(conteudo);
    c.formato = QString::fromLatin1(formato);
    c.tamanho = tamanho;
    c.fixo = fixo;
    c.eliminaEspacoVazio = elimina;
    return c;
}

struct Forma {
    const char* nome;
    CampoLayout campo;
    const char* esperado;
};

class FormaDoCampo : public ::testing::TestWithParam<Forma> {};

} // namespace

// Besides the exact SQL, the unicode flag must be set for a U field, and only for one.
TEST_P(FormaDoCampo, GeraAExpressaoExata)
{
    bool unicode = false;
    EXPECT_EQ(MontaColunaLayout(GetParam().campo, kColunas, unicode), QString::fromUtf8(GetParam().esperado));
    EXPECT_EQ(unicode, GetParam().campo.tipo == QLatin1String("U"));
}

// The pattern: a fixed register wraps the value in RPAD to its width, and trimming swaps that RPAD
// for TRIM. Numbers go through TO_CHAR with ',.' numeric characters, giving a decimal comma; dates
// go through TO_CHAR alone. Constants are quoted with doubled apostrophes, so D'AVILA becomes
// 'D''AVILA'. Column names are double-quoted, and a U field's alias gains the suffix UNICODE. Each
// form's leading blank is part of the expected text.
INSTANTIATE_TEST_SUITE_P(
    Registros, FormaDoCampo,
    ::testing::Values(
        Forma{"FixoConstante", campo("C", "KG", true, false, 3), " RPAD('KG', 3) AS X3"},
        Forma{"FixoConstanteAparada", campo("C", "KG", true, true, 3), " TRIM('KG') AS X3"},
        Forma{"FixoNumero", campo("V", "NUM", true, false, 8, "990D000"),
              " RPAD(TRIM(TO_CHAR(\"NUM\", '990D000', 'NLS_NUMERIC_CHARACTERS='',.''')), 8) AS X3"},
        Forma{"FixoNumeroAparado", campo("V", "NUM", true, true, 8, "990D000"),
              " TRIM(TO_CHAR(\"NUM\", '990D000', 'NLS_NUMERIC_CHARACTERS='',.''')) AS X3"},
        Forma{"FixoData", campo("V", "DT", true, false, 10, "DD/MM/YYYY"),
              " RPAD(TO_CHAR(\"DT\" , 'DD/MM/YYYY'), 10) AS X3"},
        Forma{"FixoDataAparada", campo("V", "DT", true, true, 10, "DD/MM/YYYY"),
              " TRIM(TO_CHAR(\"DT\" , 'DD/MM/YYYY')) AS X3"},
        Forma{"FixoTexto", campo("V", "TXT", true, false, 6), " RPAD(\"TXT\", 6) AS X3"},
        Forma{"FixoTextoAparado", campo("V", "TXT", true, true, 6), " TRIM(\"TXT\") AS X3"},
        Forma{"LivreConstante", campo("C", "D'AVILA", false, false), "'D''AVILA' AS X3"},
        Forma{"LivreConstanteAparada", campo("C", " KG ", false, true), " TRIM(' KG ') AS X3"},
        Forma{"LivreNumero", campo("V", "NUM", false, false, {}, "9990"),
              " TO_CHAR(\"NUM\", '9990', 'NLS_NUMERIC_CHARACTERS='',.''') AS X3"},
        Forma{"LivreNumeroAparado", campo("V", "NUM", false, true, {}, "9990"),
              " TRIM( TO_CHAR(\"NUM\", '9990', 'NLS_NUMERIC_CHARACTERS='',.''')) AS X3"},
        Forma{"LivreData", campo("V", "DT", false, false, {}, "DD/MM/YY"), " TO_CHAR(\"DT\" , 'DD/MM/YY') AS X3"},
        Forma{"LivreDataAparada", campo("V", "DT", false, true, {}, "DD/MM/YY"),
              " TRIM( TO_CHAR(\"DT\" , 'DD/MM/YY')) AS X3"},
        Forma{"LivreTexto", campo("V", "TXT", false, false), " \"TXT\" AS X3"},
        Forma{"LivreTextoAparado", campo("V", "TXT", false, true), " TRIM(\"TXT\") AS X3"},
        Forma{"Unicode", campo("U", "TXT", false, false), " \"TXT\" AS X3UNICODE"},
        Forma{"UnicodeFixo", campo("U", "TXT", true, false, 4), " RPAD(\"TXT\", 4) AS X3UNICODE"},
        // A free register ignores the width, whatever it holds.
        Forma{"LivreSemLargura", campo("C", "A", false, false, 0), "'A' AS X3"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ColunasLayout, CampoDeTipoNaoSuportadoNaoGeraExpressao)
{
    bool unicode = false;
    // An unsupported kind yields an empty expression. A list made only of such fields yields no
    // SQL at all, not a bare SELECT.
    EXPECT_EQ(MontaColunaLayout(campo("V", "BLOB", false, false), kColunas, unicode), QString());
    const ListaSelectLayout lista = montaListaSelect({campo("V", "BLOB", false, false)}, kColunas);
    EXPECT_TRUE(lista.sql.isEmpty());
}

TEST(ColunasLayout, ListaJuntaAsExpressoesComVirgulaEQuebra)
{
    CampoLayout segundo = campo("C", "KG", false, false);
    segundo.ordemRegistro = 4;
    // The second field's register order 4 gives alias X4. Expressions are joined by a comma and CR
    // after "SELECT ", and that trailing blank meets the first expression's own leading blank.
    const ListaSelectLayout lista = montaListaSelect({campo("V", "TXT", false, false), segundo}, kColunas);
    EXPECT_EQ(lista.sql, QStringLiteral("SELECT  \"TXT\" AS X3, \r'KG' AS X4"));
    EXPECT_FALSE(lista.unicode);
}

struct Recusa {
    const char* nome;
    CampoLayout campo;
    const char* trecho;   // what the error must say
};

class CampoRecusado : public ::testing::TestWithParam<Recusa> {};

TEST_P(CampoRecusado, ErroNomeiaOCampo)
{
    // The name and order set here appear in every error's prefix: "Campo 2 do registro 3 (Peso
    // liquido): ".
    CampoLayout c = GetParam().campo;
    c.nome = QStringLiteral("Peso liquido");
    c.ordem = 2;
    bool unicode = false;
    try {
        MontaColunaLayout(c, kColunas, unicode);
        FAIL() << "aceito";
    } catch (const ErroLayout& e) {
        EXPECT_TRUE(e.texto().startsWith(QStringLiteral("Campo 2 do registro 3 (Peso liquido): "))) << e.texto().toStdString();
        EXPECT_TRUE(e.texto().contains(QString::fromUtf8(GetParam().trecho))) << e.texto().toStdString();
    }
}

// A width of 0 reads "(0)" and an absent width reads "(vazio)". A mask of the wrong kind, or an
// unknown one, is quoted back in the error.
INSTANTIATE_TEST_SUITE_P(
    Campos, CampoRecusado,
    ::testing::Values(
        Recusa{"ColunaAusente", campo("V", "PESO", false, false), "a coluna \"PESO\" não existe"},
        // The generated SQL quotes the name: it must match exactly.
        Recusa{"ColunaEmOutraCaixa", campo("V", "txt", false, false), "a coluna \"txt\" não existe"},
        Recusa{"LarguraZero", campo("V", "TXT", true, false, 0), "tamanho inválido (0)"},
        Recusa{"LarguraNegativa", campo("C", "KG", true, false, -2), "tamanho inválido (-2)"},
        Recusa{"SemLargura", campo("V", "NUM", true, false, {}, "990"), "tamanho inválido (vazio)"},
        Recusa{"MascaraDeDataEmNumero", campo("V", "NUM", false, false, {}, "DD/MM/YYYY"), "formato \"DD/MM/YYYY\""},
        Recusa{"MascaraDeNumeroEmData", campo("V", "DT", false, false, {}, "9990D000"), "formato \"9990D000\""},
        Recusa{"MascaraInvalida", campo("V", "NUM", false, false, {}, "99X9"), "formato \"99X9\""}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(TextoEtiqueta, ColunasDoMesmoRegistroFazemUmaLinhaAparada)
{
    // X1 and X1_1 fill one line and X2 its own. X1_2, coming after X2, starts another line.
    const std::vector<db::FieldDef> colunas = {{QStringLiteral("X1"), db::FieldKind::Text},
                                               {QStringLiteral("X1_1"), db::FieldKind::Text},
                                               {QStringLiteral("X2"), db::FieldKind::Text},
                                               {QStringLiteral("X1_2"), db::FieldKind::Text}};
    // Row one: "  AB " and "CD\t" are joined and trimmed to "AB CD", X2's null gives an empty
    // line, and "EF" gets a line of its own. Row two gives "12", then "3" with its leading control
    // character and trailing blank removed, then "4".
    const std::vector<LinhaResultado> linhas = {
        {QStringLiteral("  AB "), QStringLiteral("CD\t"), QVariant(), QStringLiteral("EF")},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("\x01" "3 "), QStringLiteral("4")}};
    // A key met again later starts a new line: lines follow the columns, not the registers.
    EXPECT_EQ(linhasEtiqueta(colunas, linhas),
              (QStringList{QStringLiteral("AB CD"), QString(), QStringLiteral("EF"), QStringLiteral("12"),
                           QStringLiteral("3"), QStringLiteral("4")}));
}

TEST(TextoEtiqueta, UnicodeJuntaTudoEDecodificaAsColunasUnicode)
{
    const std::vector<db::FieldDef> colunas = {{QStringLiteral("X1"), db::FieldKind::Text},
                                               {QStringLiteral("X1UNICODE"), db::FieldKind::Text},
                                               {QStringLiteral("X2"), db::FieldKind::Text}};
    const std::vector<LinhaResultado> linhas = {{QStringLiteral("^FD"), QStringLiteral("4100E700"), QStringLiteral("^FS ")},
                                                {QStringLiteral("x"), QStringLiteral("E300"), QVariant()}};
    // Everything from both rows is joined into one text with no line breaks or trimming. The
    // UNICODE columns are decoded from hex, nulls are skipped, and the trailing blank of "^FS "
    // stays.
    EXPECT_EQ(textoUnicodeEtiqueta(colunas, linhas), QString::fromUtf8("^FDAç^FS xã"));
}

TEST(TextoEtiqueta, BytesDaImpressoraJuntamAsLinhasEmAnsi)
{
    EtiquetaClassica texto;
    texto.linhas = {QStringLiteral("^XA"), QString::fromUtf8("AÇÚCAR"), QStringLiteral("^XZ")};
    // The file form ends every line with CRLF. The printer form joins the lines with no separator
    // and ends with a single CRLF. Both are in ANSI, so each accented letter is one byte.
    EXPECT_EQ(texto.arquivo(), QByteArray("^XA\r\nA\xC7\xDA" "CAR\r\n^XZ\r\n"));
    EXPECT_EQ(texto.bytesImpressora(), QByteArray("^XAA\xC7\xDA" "CAR^XZ\r\n"));

    EtiquetaClassica unicode;
    unicode.unicode = true;
    unicode.textoUnicode = QString::fromUtf8("Aç");
    // Unicode text goes out as UTF-8 followed by CRLF.
    EXPECT_EQ(unicode.bytesImpressora(), QByteArray("A\xC3\xA7\r\n"));
    unicode.textoUnicode = QStringLiteral("  ");
    // A text of blanks only produces no bytes, so nothing is sent.
    EXPECT_TRUE(unicode.bytesImpressora().isEmpty());
}
