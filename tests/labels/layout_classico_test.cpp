// Classic layouts rendered for a box by the label job's rendering, against a real host
// database, a real label directory and a printer port that is a file: the bytes the
// port receives are checked exactly, and every failure path for what the operator sees
// and what happens to the box.
#include "LayoutTestSupport.h"

#include "labels/layout/ErroLayout.h"

#include <QDateTime>

using namespace etq;
using namespace etq::labels;
using etq::test::Cols;

namespace {

// One data row with a text, a number, a date, a hex UTF-16 text and an accented text.
const QString kDados = QStringLiteral(
    "SELECT 'AB' TXT, 12.5 NUM, TO_DATE('05/03/2026 14:30', 'DD/MM/YYYY HH24:MI') DT, '4100E700' HEX,"
    " 'AÇÚCAR ''ESPECIAL''' ACENTO FROM DUAL WHERE :NUMERO_CAIXA IS NOT NULL");

// A field: type, content, width, mask, trim.
struct F {
    const char* tipo;
    const char* conteudo;
    // Zero means no width: criaLayout writes a NULL TAMANHO for it.
    int tamanho = 0;
    // A null pointer writes a NULL FORMATO.
    const char* formato = nullptr;
    // Nonzero asks for the value to be trimmed instead of padded.
    int elimina = 0;
};
// A register: FIXO, its order (0: next), its fields.
struct R {
    // 1 makes a fixed register, whose fields are padded or cut to their width; 0 makes a free one,
    // where the width is ignored.
    int fixo;
    std::vector<F> campos;
    int ordem = 0;
};

struct Forma {
    // Also used as the parameterized test's name suffix.
    const char* nome;
    std::vector<R> registros;
    QByteArray esperado;            // the printer port's bytes
    const char* dados = nullptr;    // another data SQL
};

// Fixture that writes a layout, its registers and its fields into the host database and points the
// job's label at the new layout.
class LayoutClassico : public test::LayoutDbTest {
protected:
    // The SQL goes into the layout row along with any extra columns the caller passes. ORDEM is
    // written only when nonzero, and each field's NOME repeats its content. Every call ends by
    // pointing the label at the new layout, so a second call replaces the first as the one
    // printed.
    qint64 criaLayout(const std::vector<R>& registros, const QString& sql = kDados, const Cols& cols = {})
    {
        // A copy, since cols is const and the SQL must be added to it.
        Cols c = cols;
        c.insert(QStringLiteral("SQL"), sql);
        const qint64 layout = db.layout(c);
        for (const R& r : registros) {
            Cols rc{{"FIXO", r.fixo}};
            if (r.ordem)
                rc.insert(QStringLiteral("ORDEM"), r.ordem);
            const qint64 registro = db.layoutRegister(layout, rc);
            for (const F& f : r.campos)
                db.layoutField(registro, {{"TIPO", QString::fromLatin1(f.tipo)},
                                          {"CONTEUDO", QString::fromUtf8(f.conteudo)},
                                          {"TAMANHO", f.tamanho ? QVariant(f.tamanho) : QVariant()},
                                          {"FORMATO", f.formato ? QVariant(QString::fromLatin1(f.formato)) : QVariant()},
                                          {"ELIMINA_ESPACO_VAZIO", f.elimina},
                                          {"NOME", QString::fromUtf8(f.conteudo)}});
        }
        etiqueta.idLayoutImpressao = double(layout);
        return layout;
    }
};

class FormaDeRegistro : public LayoutClassico, public ::testing::WithParamInterface<Forma> {};

} // namespace

// Each form must print, send exactly its bytes to the port, make no call to the job (no message,
// no cancel) and leave no label file behind.
TEST_P(FormaDeRegistro, ImprimeOsBytesEsperados)
{
    const Forma& f = GetParam();
    // A form's own SQL replaces kDados when it has one.
    criaLayout(f.registros, f.dados ? QString::fromUtf8(f.dados) : kDados);
    EXPECT_EQ(imprime(), LayoutOutcome::Printed);
    EXPECT_EQ(saidaImpressora(), f.esperado);
    EXPECT_TRUE(job.chamadas.isEmpty()) << job.chamadas.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(arquivosEtiqueta().isEmpty()) << "the label file outlived the rendering";
}

// Worked example for FixoPadCorta: "AB" padded to 6 gives "AB    ", "KG" padded to 3 gives "KG ",
// and 12.5 with mask 990D000 gives "12,500" padded to 8. The line's trailing blanks then go,
// leaving "AB    KG 12,500". In ValorMaiorQueALarguraECortado, the number "12,50" is cut to its
// width of 2 and prints as "12". The lines of a label are joined, with a single CRLF at the end.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FormaDeRegistro,
    ::testing::Values(
        // Each field padded or cut to its width, the number with a decimal comma, the
        // line's trailing blanks removed.
        Forma{"FixoPadCorta", {{1, {{"V", "TXT", 6}, {"C", "KG", 3}, {"V", "NUM", 8, "990D000"}}}},
              "AB    KG 12,500\r\n"},
        Forma{"FixoAparado", {{1, {{"V", "TXT", 6, nullptr, 1}, {"C", "KG", 3, nullptr, 1}, {"V", "NUM", 8, "990D000", 1}}}},
              "ABKG12,500\r\n"},
        Forma{"ValorMaiorQueALarguraECortado", {{1, {{"V", "ACENTO", 3}, {"V", "NUM", 2, "9990D00"}, {"C", "|", 1}}}},
              "A\xC7\xDA" "12|\r\n"},
        Forma{"DatasComMascara", {{0, {{"V", "DT", 0, "DD/MM/YYYY"}, {"C", " "}, {"V", "DT", 0, "HH24:MI"}}},
                                  {1, {{"V", "DT", 12, "DD/MM/YY"}, {"C", "|", 1}}}},
              "05/03/2026 14:3005/03/26    |\r\n"},
        Forma{"NumeroLivreComMascaraEGrupos", {{0, {{"C", "["}, {"V", "NUM", 0, "9G990D000"}, {"C", "]"}}}},
              "[    12,500]\r\n"},
        Forma{"AcentosEAspasEmAnsi", {{0, {{"V", "ACENTO"}, {"C", " D'AVILA"}}}},
              "A\xC7\xDA" "CAR 'ESPECIAL' D'AVILA\r\n"},
        // Every register is one line; the printer receives them joined.
        Forma{"RegistrosViramLinhas", {{0, {{"C", "^XA"}}}, {0, {{"V", "TXT"}}}, {0, {{"C", "^XZ"}}}},
              "^XAAB^XZ\r\n"},
        Forma{"MesmaOrdemMesmaLinha", {{0, {{"C", "A"}}, 1}, {0, {{"C", "B"}}, 1}, {0, {{"C", "C"}}, 2}}, "ABC\r\n"},
        Forma{"DuasLinhasDeDadosDuasVezesOsRegistros", {{0, {{"C", "<"}, {"V", "TXT"}}}, {0, {{"C", ">"}}}},
              "<A><B>\r\n",
              "SELECT 'A' TXT FROM DUAL WHERE :NUMERO_CAIXA IS NOT NULL UNION ALL SELECT 'B' TXT FROM DUAL"},
        Forma{"UnicodeViraUmTextoUtf8", {{0, {{"C", "^FD"}, {"U", "HEX"}, {"V", "ACENTO"}}}, {0, {{"C", "^FS"}}}},
              "^FDAçAÇÚCAR 'ESPECIAL'^FS\r\n"}),
    [](const auto& info) { return std::string(info.param.nome); });

// With no fields the label text is empty. That still counts as printed, but nothing is written to
// the port.
TEST_F(LayoutClassico, LayoutSemCamposImprimeUmaLinhaVaziaPorLinhaDeDados)
{
    criaLayout({});
    EXPECT_EQ(imprime(), LayoutOutcome::Printed);
    EXPECT_FALSE(impressoraEscrita()) << "an empty label is not sent";
}

TEST_F(LayoutClassico, ColunaAusenteCancelaACaixaComMotivo03)
{
    // The layout's DESCRICAO appears in the message after its id.
    const qint64 layout = criaLayout({{0, {{"V", "PESO"}}}}, kDados, {{"DESCRICAO", QStringLiteral("Caixa padrão")}});
    EXPECT_EQ(imprime(), LayoutOutcome::NotPrinted);
    const QString esperado = QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r%1 - Caixa padrão!\r\r"
                                            "Campo 1 do registro 1 (PESO): a coluna \"PESO\" não existe no SQL do layout.")
                                 .arg(layout);
    ASSERT_EQ(job.mensagens.size(), 1u);
    EXPECT_EQ(job.mensagens[0].texto, esperado);
    // Layout errors use font 9 with sound; the no-data and not-found cases use font 20.
    EXPECT_EQ(job.mensagens[0].fonte, 9);
    EXPECT_TRUE(job.mensagens[0].som);
    // The cancel motive is the message text prefixed with "03-".
    EXPECT_EQ(job.motivos, QStringList{QStringLiteral("03-") + esperado});
    // The operator is told first and the box is cancelled after; the no-data case runs the other
    // way round.
    EXPECT_EQ(job.chamadas, (QStringList{QStringLiteral("mensagem"), QStringLiteral("cancela")}));
    EXPECT_FALSE(impressoraEscrita());
    EXPECT_TRUE(arquivosEtiqueta().isEmpty());
}

TEST_F(LayoutClassico, FalhasDoLayoutCancelamComMotivo03)
{
    struct Caso {
        const char* nome;
        std::vector<R> registros;
        const char* sql;
        const char* trecho;
    };
    // The zero-width case reads "(vazio)" here, not "(0)" as in the unit test, because criaLayout
    // stores a width of 0 as NULL. The invalid-SQL case has an empty fragment, so only the 03
    // prefix is checked for it.
    const Caso casos[] = {
        {"SqlInvalido", {{0, {{"C", "A"}}}}, "SELEC X FROM DUAL", ""},
        {"LarguraZero", {{1, {{"V", "TXT", 0}}}}, nullptr, "tamanho inválido (vazio)"},
        {"LarguraNegativa", {{1, {{"V", "TXT", -3}}}}, nullptr, "tamanho inválido (-3)"},
        {"MascaraRecusada", {{0, {{"V", "NUM", 0, "DD/MM/YYYY"}}}}, nullptr, "formato \"DD/MM/YYYY\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears what the previous case recorded, so each case's counts start from zero.
        job = {};
        criaLayout(c.registros, c.sql ? QString::fromLatin1(c.sql) : kDados);
        EXPECT_EQ(imprime(), LayoutOutcome::NotPrinted);
        ASSERT_EQ(job.motivos.size(), 1);
        EXPECT_TRUE(job.motivos[0].startsWith(QStringLiteral("03-Erro ao Imprimir Etiqueta."))) << job.motivos[0].toStdString();
        EXPECT_TRUE(job.motivos[0].contains(QString::fromUtf8(c.trecho))) << job.motivos[0].toStdString();
        EXPECT_FALSE(impressoraEscrita());
    }
}

TEST_F(LayoutClassico, SemDadosCancelaComMotivo02EOsParametros)
{
    const qint64 layout = criaLayout({{0, {{"V", "TXT"}}}},
                                     QStringLiteral("SELECT 'A' TXT FROM DUAL WHERE :NUMERO_CAIXA = 'X' AND :OUTRO IS NULL"));
    EXPECT_EQ(imprime(), LayoutOutcome::NotPrinted);
    // Each bind is listed with its value, OUTRO with an empty one, followed by the count of binds.
    const QString esperado = QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: "
                                            "NUMERO_CAIXA = 000000123\rOUTRO = \rTotal parametros: 2")
                                 .arg(layout);
    EXPECT_EQ(job.motivos, QStringList{QStringLiteral("02-") + esperado});
    ASSERT_EQ(job.mensagens.size(), 1u);
    EXPECT_EQ(job.mensagens[0].texto, esperado);
    EXPECT_EQ(job.mensagens[0].fonte, 20);
    // The box is cancelled before the operator is told.
    EXPECT_EQ(job.chamadas, (QStringList{QStringLiteral("cancela"), QStringLiteral("mensagem")}));
}

TEST_F(LayoutClassico, LayoutInativoERecusado)
{
    const qint64 layout = criaLayout({{0, {{"V", "TXT"}}}}, kDados,
                                     {{"ATIVO", 0}, {"DESCRICAO", QStringLiteral("Antigo")}});
    // An inactive layout gives two messages: the specific one at font 20, then the general layout
    // error ending "Operation aborted" at font 9. Only the general one becomes the 03 motive.
    EXPECT_EQ(imprime(), LayoutOutcome::NotPrinted);
    ASSERT_EQ(job.mensagens.size(), 2u);
    EXPECT_EQ(job.mensagens[0].texto,
              QStringLiteral("O Layout Informado(%1) encontra-se inativo! Por favor, verifique!").arg(layout));
    EXPECT_EQ(job.mensagens[0].fonte, 20);
    const QString geral = QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r%1 - Antigo!\r\r"
                                         "Operation aborted").arg(layout);
    EXPECT_EQ(job.mensagens[1].texto, geral);
    EXPECT_EQ(job.mensagens[1].fonte, 9);
    EXPECT_EQ(job.motivos, QStringList{QStringLiteral("03-") + geral});
    EXPECT_FALSE(impressoraEscrita());
}

TEST_F(LayoutClassico, LayoutInexistenteEncerraOJobSemCancelar)
{
    etiqueta.idLayoutImpressao = 999;
    // A missing layout ends the job without cancelling the box, so no motive is recorded. layoutOk
    // treats EndJob as a failure.
    EXPECT_EQ(imprime(), LayoutOutcome::EndJob);
    ASSERT_EQ(job.mensagens.size(), 1u);
    EXPECT_EQ(job.mensagens[0].texto, QStringLiteral("Verifique a existência do Layout Informado(999)!"));
    EXPECT_EQ(job.mensagens[0].fonte, 20);
    EXPECT_TRUE(job.motivos.isEmpty());
    EXPECT_FALSE(layoutOk(LayoutOutcome::EndJob));
}

TEST_F(LayoutClassico, SecundarioZeroNadaImprimeSemTocarNoBanco)
{
    etiqueta.idLayoutImpressao = 5;
    etiqueta.idLayoutImpressaoSecundaria = 0.7;   // integer part 0
    // A database of that name does not exist: any statement would fail.
    EXPECT_EQ(imprime(true, QStringLiteral("nenhum_banco")), LayoutOutcome::NothingToPrint);
    // NothingToPrint counts as success for layoutOk, and the empty call list shows there was
    // neither a message nor a cancel.
    EXPECT_TRUE(layoutOk(LayoutOutcome::NothingToPrint));
    EXPECT_TRUE(job.chamadas.isEmpty());
}

TEST_F(LayoutClassico, SecundarioImprimeOSeuLayout)
{
    criaLayout({{0, {{"C", "PRIMARIO"}}}});
    // Read back before the second criaLayout overwrites idLayoutImpressao; it is restored just
    // below.
    const qint64 primario = qint64(etiqueta.idLayoutImpressao);
    const qint64 secundario = criaLayout({{0, {{"C", "SECUNDARIO"}}}});
    etiqueta.idLayoutImpressao = double(primario);
    etiqueta.idLayoutImpressaoSecundaria = double(secundario);
    // true selects the secondary layout, false the primary.
    EXPECT_EQ(imprime(true), LayoutOutcome::Printed);
    EXPECT_EQ(saidaImpressora(), QByteArray("SECUNDARIO\r\n"));
    EXPECT_EQ(imprime(false), LayoutOutcome::Printed);
    EXPECT_EQ(saidaImpressora(), QByteArray("PRIMARIO\r\n"));
}

TEST_F(LayoutClassico, FalhaDaImpressoraCancelaComMotivo04)
{
    criaLayout({{0, {{"V", "TXT"}}}});
    // A port inside a directory that does not exist cannot be opened.
    etiqueta.portaImpressora = dir.filePath(QStringLiteral("nao-existe/porta"));
    EXPECT_EQ(imprime(), LayoutOutcome::NotPrinted);
    ASSERT_FALSE(job.mensagens.empty());
    EXPECT_EQ(job.mensagens[0].texto,
              QStringLiteral("Problemas ao abrir a porta %1 da impressora !").arg(etiqueta.portaImpressora));
    // The port failure cancels with the fixed motive "04-Falha na impressão", and the label file
    // is still removed.
    EXPECT_EQ(job.motivos, QStringList{QStringLiteral("04-Falha na impressão")});
    EXPECT_TRUE(arquivosEtiqueta().isEmpty());
}

TEST_F(LayoutClassico, UnicodeQueNaoSaiAvisaMasNaoCancela)
{
    criaLayout({{0, {{"U", "HEX"}}}});
    etiqueta.portaImpressora = dir.filePath(QStringLiteral("nao-existe/porta"));
    // A unicode label that cannot reach the port gives its own message and records no motive, so
    // the box is not cancelled.
    EXPECT_EQ(imprime(), LayoutOutcome::NotPrinted);
    EXPECT_TRUE(job.motivos.isEmpty());
    ASSERT_EQ(job.mensagens.size(), 1u);
    EXPECT_EQ(job.mensagens[0].texto,
              QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(etiqueta.portaImpressora));
}

TEST_F(LayoutClassico, ArquivoQueSobrouNaoEPerdidoNemReusado)
{
    criaLayout({{0, {{"V", "TXT"}}}});
    QDir().mkpath(labelDir());
    // A stale file with the name the job uses for box 000000123.
    const QString sobra = QDir(labelDir()).filePath(QStringLiteral("etiqueta_000000123"));
    {
        QFile f(sobra);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SOBRA\r\n");
    }
    // The job prints its own content, not the stale file's. The stale file is still there
    // afterward and is the only label file left.
    EXPECT_EQ(imprime(), LayoutOutcome::Printed);
    EXPECT_EQ(saidaImpressora(), QByteArray("AB\r\n"));
    EXPECT_EQ(arquivosEtiqueta(), QStringList{QStringLiteral("etiqueta_000000123")});
}

TEST_F(LayoutClassico, NumeroDeCaixaNaoSaiDoDiretorio)
{
    criaLayout({{0, {{"V", "TXT"}}}});
    // A box number with parent-directory steps: the label still prints, and no file named x
    // appears in the test directory.
    etiqueta.numeroCaixa = QStringLiteral("../../x");
    EXPECT_EQ(imprime(), LayoutOutcome::Printed);
    EXPECT_EQ(saidaImpressora(), QByteArray("AB\r\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x"))));
}

TEST_F(LayoutClassico, SqlFixaSubstituiADoLayoutERegistraOUso)
{
    const qint64 layout = criaLayout({{0, {{"V", "TXT"}}}});
    // The fixed SQL, surrounding blanks included, replaces the layout's SQL for this print.
    etiqueta.sqlFixaImpressao = QStringLiteral("  SELECT 'FIXA' TXT FROM DUAL  ");
    EXPECT_EQ(imprime(), LayoutOutcome::Printed);
    EXPECT_EQ(saidaImpressora(), QByteArray("FIXA\r\n"));
    // Printing with a fixed SQL still stamps DATA_UTILIZACAO on the layout.
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT DATA_UTILIZACAO FROM ORBIS_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :id"),
                           {{"id", layout}}).isNull());
}

TEST_F(LayoutClassico, ParametrosDoJobChegamAoSqlComOsSeusTipos)
{
    etiqueta.pesoLiquido = 12.345;
    etiqueta.qtdPC = 7;
    etiqueta.dataValidade = QDateTime(QDate(2027, 1, 31), QTime(15, 45));
    etiqueta.dataProducao = QDateTime(QDate(2026, 12, 15), QTime(8, 5, 9));
    etiqueta.codigoProduto = QStringLiteral("1001");
    // Worked example: weight 12.345 with 990D000 prints "12,345", and quantity 7 with mask 90
    // prints "  7". The production date keeps its time of 08:05:09 under a two-digit year, and the
    // product code passes through as text.
    criaLayout({{0, {{"V", "P", 0, "990D000"}, {"C", "|"}, {"V", "Q", 0, "90"}, {"C", "|"}, {"V", "V", 0, "DD/MM/YYYY HH24:MI"},
                     {"C", "|"}, {"V", "D", 0, "DD/MM/YY HH24:MI:SS"}, {"C", "|"}, {"V", "C"}}}},
               QStringLiteral("SELECT :PESO P, :QUANTIDADE Q, :DATA_VALIDADE V, :DATA_PRODUCAO D, :CODIGO_PRODUTO C FROM DUAL"));
    EXPECT_EQ(imprime(), LayoutOutcome::Printed);
    // DATA_VALIDADE travels as a date: its time is gone.
    EXPECT_EQ(saidaImpressora(), QByteArray("12,345|  7|31/01/2027 00:00|15/12/26 08:05:09|1001\r\n"));
}
