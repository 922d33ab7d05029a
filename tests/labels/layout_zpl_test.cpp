// ZPL template layouts: the template filled from a data row (exact text), the template
// chosen by the workstation's printer resolution, and each missing piece with the
// operator's message. The database and the printer port (a file) are real.
#include "LayoutTestSupport.h"

#include "labels/layout/ErroLayout.h"
#include "labels/layout/EtiquetaZPL.h"
#include "labels/layout/TemplateZPL.h"
#include "session/Terminal.h"

using namespace etq;
using namespace etq::labels;
using etq::test::Cols;

namespace {

// One filling case: a test name, the ZPL template and the exact text expected after filling it
// from kLinha.
struct Preenchimento {
    const char* nome;
    const char* modelo;
    const char* esperado;
};

// Column definitions and kLinha match by position; the kind sets how a value is written, so the
// Number 12.5 gives "12.5", 3.0 gives "3" and the DateTime gives "31/01/2027".
const std::vector<db::FieldDef> kColunas = {{QStringLiteral("NUMERO_CAIXA"), db::FieldKind::Text},
                                            {QStringLiteral("PESO"), db::FieldKind::Number},
                                            {QStringLiteral("DESCRICAO"), db::FieldKind::Text},
                                            {QStringLiteral("NOME_HEX"), db::FieldKind::Text},
                                            {QStringLiteral("TAG"), db::FieldKind::Text},
                                            {QStringLiteral("LARGURA"), db::FieldKind::Number},
                                            {QStringLiteral("VALIDADE"), db::FieldKind::DateTime}};
// DESCRICAO carries the ZPL prefixes ^ and ~ and the escape character _, and TAG carries text
// shaped like a tag, so escaping and single-pass filling can be checked.
const std::vector<QVariant> kLinha = {QStringLiteral("000000123"), 12.5, QString::fromUtf8("Carne ^FS~JA_1"),
                                      QStringLiteral("4100E700"), QStringLiteral("<<PESO>>"), 3.0,
                                      QDateTime(QDate(2027, 1, 31), QTime(0, 0))};

class PreencheTemplate : public ::testing::TestWithParam<Preenchimento> {};

} // namespace

TEST_P(PreencheTemplate, TextoExato)
{
    // Each case fills the template from the single row; tags that name no column stay as written.
    EXPECT_EQ(PreencheTemplateZPL(QString::fromUtf8(GetParam().modelo), kColunas, kLinha),
              QString::fromUtf8(GetParam().esperado));
}

// The escaping cases show the rule: a field whose filled value holds ^, ~ or the escape character
// gets ^FH before its ^FD, and those characters become the escape character plus their hex code,
// e.g. "^" becomes "_5E". Where the template already has ^FH\, the indicator is \, so "^" becomes
// "\5E" while "_" in the value stays. A field with no tag, or with a harmless value, gets no ^FH
// and its literal text is untouched.
INSTANTIATE_TEST_SUITE_P(
    Tags, PreencheTemplate,
    ::testing::Values(
        Preenchimento{"TagDuasVezes", "^FD<<NUMERO_CAIXA>>^FS^BC^FD<<NUMERO_CAIXA>>^FS",
                      "^FD000000123^FS^BC^FD000000123^FS"},
        Preenchimento{"NumeroEData", "^FD<<PESO>> <<VALIDADE>>^FS", "^FD12.5 31/01/2027^FS"},
        // Exact case is searched; once found, every case is filled.
        Preenchimento{"MinusculaSozinhaFica", "^FD<<peso>>^FS", "^FD<<peso>>^FS"},
        Preenchimento{"ExataPreencheAsOutrasCaixas", "^FD<<PESO>>/<<Peso>>^FS", "^FD12.5/12.5^FS"},
        Preenchimento{"Unicode", "^CI28^FD<<UNICODE NOME_HEX>>^FS", "^CI28^FDAç^FS"},
        Preenchimento{"TagDesconhecidaFica", "^FD<<LOTE>>^FS", "^FD<<LOTE>>^FS"},
        // A value that looks like a tag is data, not filled again.
        Preenchimento{"ValorNaoEPreenchidoDeNovo", "^FD<<TAG>>^FS^FD<<PESO>>^FS", "^FD<<PESO>>^FS^FD12.5^FS"},
        // Command prefixes inside field data go as ^FH escapes, and so does the escape
        // character in the field's literal text.
        Preenchimento{"PrefixosEscapados", "^FO10,10^FD<<DESCRICAO>> (a_b)^FS^FO1,1^FD_x^FS",
                      "^FO10,10^FH^FDCarne _5EFS_7EJA_5F1 (a_5Fb)^FS^FO1,1^FD_x^FS"},
        Preenchimento{"FHDoModeloComOutroIndicador", "^FH\\^FD<<DESCRICAO>>\\5C^FS",
                      "^FH\\^FDCarne \\5EFS\\7EJA_1\\5C^FS"},
        Preenchimento{"FHDoModeloSemValorPerigoso", "^FH^FD<<NUMERO_CAIXA>>_41^FS", "^FH^FD000000123_41^FS"},
        // Outside field data a value is a command's argument: inserted as it is.
        Preenchimento{"ForaDoCampoComoEsta", "^BY<<LARGURA>>^FD<<PESO>>^FS", "^BY3^FD12.5^FS"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(TemplateZPL, TagsRestantesListaOQueFicou)
{
    // Each distinct <<...>> tag left is listed once, in order of first appearance, whatever its
    // case; single angle brackets are not a tag.
    EXPECT_EQ(tagsRestantes(QStringLiteral("^FD<<A>><<b>>^FS<<A>>")),
              (QStringList{QStringLiteral("<<A>>"), QStringLiteral("<<b>>")}));
    EXPECT_TRUE(tagsRestantes(QStringLiteral("^FD<A>^FS")).isEmpty());
}

namespace {

// The query hands back the box number parameter and a description with ^ and an accented letter,
// so the default template exercises both the ^FH escaping and UTF-8 output.
const QString kSqlZpl = QStringLiteral(
    "SELECT :NUMERO_CAIXA NUMERO_CAIXA, 'Lombo ^ suíno' DESCRICAO FROM DUAL");

// Fixture that builds ZPL layouts over a shared set of defaults and stores the printer resolution
// as the workstation parameter.
class LayoutZpl : public test::LayoutDbTest {
protected:
    qint64 criaLayout(const Cols& cols)
    {
        // NOVO_LAYOUT 1 marks the layout as a ZPL template; entries in cols replace these defaults
        // with the same key, which the Sem203 case relies on to null the 203 dpi template.
        Cols c{{"NOVO_LAYOUT", 1}, {"SQL", kSqlZpl},
               {"LAYOUT_ETIQUETA", QStringLiteral("^XA^CI28^FD<<NUMERO_CAIXA>> <<DESCRICAO>>^FS^XZ")}};
        for (auto it = cols.cbegin(); it != cols.cend(); ++it)
            c.insert(it.key(), it.value());
        const qint64 layout = db.layout(c);
        // The fixture's label is pointed at the new layout, so imprime() prints with it.
        etiqueta.idLayoutImpressao = double(layout);
        return layout;
    }
    void resolucao(const char* valor)
    {
        // A null valor stores a null parameter, which the resolution test expects to be printed
        // with the 203 dpi template.
        db.deviceParameters({{"RESOLUCAO_IMPRESSORA_ZEBRA", valor ? QVariant(QString::fromLatin1(valor)) : QVariant()}});
    }
};

} // namespace

TEST_F(LayoutZpl, ImprimeOModeloPreenchidoEmUtf8)
{
    const qint64 layout = criaLayout({});
    EXPECT_EQ(imprime(), LayoutOutcome::Printed);
    // The ^ in the description goes out as _5E under an added ^FH, the accented letter as UTF-8
    // bytes, and CR LF is added after the label.
    EXPECT_EQ(saidaImpressora(), QByteArray("^XA^CI28^FH^FD000000123 Lombo _5E su\xC3\xADno^FS^XZ\r\n"));
    EXPECT_TRUE(job.chamadas.isEmpty());
    // Using the layout sets its DATA_UTILIZACAO.
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT DATA_UTILIZACAO FROM ORBIS_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :id"),
                           {{"id", layout}}).isNull());
}

TEST_F(LayoutZpl, ModeloDaResolucaoDaEstacao)
{
    struct Caso {
        const char* resolucao;
        const char* esperado;
    };
    // Resolution codes map as follows: null and "1" pick the 203 dpi template, "2" the 300 dpi one
    // and "3" the 600 dpi one.
    const Caso casos[] = {{nullptr, "203"}, {"1", "203"}, {"2", "300"}, {"3", "600"}};
    criaLayout({{"LAYOUT_ETIQUETA", QStringLiteral("203 <<NUMERO_CAIXA>>")},
                {"LAYOUT_ETIQUETA_300DPI", QStringLiteral("300 <<NUMERO_CAIXA>>")},
                {"LAYOUT_ETIQUETA_600DPI", QStringLiteral("600 <<NUMERO_CAIXA>>")}});
    // Without a row of this workstation the printer counts as 203 dpi.
    EXPECT_EQ(imprime(), LayoutOutcome::Printed);
    EXPECT_EQ(saidaImpressora(), QByteArray("203 000000123\r\n"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resolucao ? c.resolucao : "null");
        // The parameter rows are removed before each case, so the workstation has only the row
        // this case writes.
        db.exec(QStringLiteral("DELETE FROM ORBIS_PCP.PARAMETRO_BALANCA"));
        resolucao(c.resolucao);
        EXPECT_EQ(imprime(), LayoutOutcome::Printed);
        EXPECT_EQ(saidaImpressora(), QByteArray(c.esperado) + " 000000123\r\n");
    }
}

TEST_F(LayoutZpl, PecasQueFaltamTemAMensagemDaParte)
{
    struct Caso {
        const char* nome;
        Cols cols;
        const char* resolucao;
        QString mensagem;   // %1 = layout id
    };
    // Sem300 and Sem600 keep the default layout, which has only the 203 dpi template, and ask for
    // a higher resolution; SemLinha's message lists the parameters separated by CR.
    const Caso casos[] = {
        {"SemSql", {{"SQL", QStringLiteral("  ")}}, "1",
         QStringLiteral("O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.")},
        {"Sem203", {{"LAYOUT_ETIQUETA", QVariant()}}, "1",
         QStringLiteral("O campo Código ZPL 203 dpi do Layout Etiqueta (%1) está vazio. Por favor verifique.")},
        {"Sem300", {}, "2",
         QStringLiteral("O campo Código ZPL 300 dpi do Layout Etiqueta (%1) está vazio. Por favor verifique.")},
        // A 600 dpi printer with only the 203 dpi template.
        {"Sem600", {}, "3",
         QStringLiteral("O campo Código ZPL 600 dpi do Layout Etiqueta (%1) está vazio. Por favor verifique.")},
        {"ResolucaoDesconhecida", {}, "7",
         QStringLiteral("Resolução de impressora (7) não prevista no Layout Etiqueta (%1). Por favor verifique.")},
        {"ParametroNaoPrevisto", {{"SQL", QStringLiteral("SELECT :NUMERO_CAIXA NUMERO_CAIXA FROM DUAL WHERE :LOTE_X IS NULL")}}, "1",
         QStringLiteral("Parâmetro (LOTE_X) informado no SQL do Layout de Etiqueta (%1) não previsto na Rotina de Impressão")},
        {"SemLinha", {{"SQL", QStringLiteral("SELECT :NUMERO_CAIXA NUMERO_CAIXA FROM DUAL WHERE 1 = 0")}}, "1",
         QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: "
                        "NUMERO_CAIXA = 000000123\rTotal parametros: 1")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The job is reset so each case counts only its own message.
        job = {};
        db.exec(QStringLiteral("DELETE FROM ORBIS_PCP.PARAMETRO_BALANCA"));
        resolucao(c.resolucao);
        const qint64 layout = criaLayout(c.cols);
        EXPECT_EQ(imprime(), LayoutOutcome::NotPrinted);
        ASSERT_EQ(job.mensagens.size(), 1u);
        EXPECT_EQ(job.mensagens[0].texto, c.mensagem.arg(layout));
        EXPECT_EQ(job.mensagens[0].fonte, 20);
        EXPECT_TRUE(job.mensagens[0].som);
        // A ZPL label that fails leaves the recorded box alone.
        EXPECT_TRUE(job.motivos.isEmpty());
        // Every failure leaves nothing written to the port.
        EXPECT_FALSE(impressoraEscrita());
    }
}

TEST_F(LayoutZpl, LayoutQueNaoEZplNaoELocalizado)
{
    // NOVO_LAYOUT 0 makes the layout a non-ZPL one, which ImprimeEtiquetaZPL reports by throwing
    // ErroLayout; the FAIL right after the call catches a missing throw.
    const qint64 layout = db.layout({{"NOVO_LAYOUT", 0}});
    TParametrosEtiquetaList parametros;
    try {
        ImprimeEtiquetaZPL(parametros, porta(), QString(), QStringLiteral("1"), double(layout));
        FAIL();
    } catch (const ErroLayout& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Layout Etiqueta (%1) não localizado. Por favor verifique.").arg(layout));
    }
}

TEST_F(LayoutZpl, TresLinhasTresEtiquetas)
{
    // The query returns three rows, so three labels are rendered in row order; none of their
    // values needs escaping, so no ^FH is added.
    const qint64 layout = criaLayout({{"SQL", QStringLiteral(
        "SELECT :NUMERO_CAIXA || '-1' NUMERO_CAIXA, 'a' DESCRICAO FROM DUAL UNION ALL "
        "SELECT :NUMERO_CAIXA || '-2', 'b' FROM DUAL UNION ALL SELECT :NUMERO_CAIXA || '-3', 'c' FROM DUAL")}});
    // The parameters are built from the label and the SQL stored on the layout, and the same list
    // feeds both rendering and printing.
    const TParametrosEtiquetaList parametros = MontaParametrosEtiquetaZPL(
        etiqueta, db.scalar(QStringLiteral("SELECT SQL FROM ORBIS_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :id"),
                            {{"id", layout}}).toString());
    EXPECT_EQ(RenderizaEtiquetaZPL(parametros, QString(), QStringLiteral("1"), double(layout)),
              (QStringList{QStringLiteral("^XA^CI28^FD000000123-1 a^FS^XZ"), QStringLiteral("^XA^CI28^FD000000123-2 b^FS^XZ"),
                           QStringLiteral("^XA^CI28^FD000000123-3 c^FS^XZ")}));
    EXPECT_TRUE(ImprimeEtiquetaZPL(parametros, porta(), QString(), QStringLiteral("1"), double(layout)));
    // The port is a file, overwritten by each label: the last one stays.
    EXPECT_EQ(saidaImpressora(), QByteArray("^XA^CI28^FD000000123-3 c^FS^XZ\r\n"));
}

TEST_F(LayoutZpl, SqlFixaSubstituiADoLayout)
{
    criaLayout({});
    // The fixed SQL is used instead of the layout's SQL, so its row fills the template.
    etiqueta.sqlFixaImpressao = QStringLiteral("SELECT 'F1' NUMERO_CAIXA, 'fixa' DESCRICAO FROM DUAL");
    EXPECT_EQ(imprime(), LayoutOutcome::Printed);
    EXPECT_EQ(saidaImpressora(), QByteArray("^XA^CI28^FDF1 fixa^FS^XZ\r\n"));
}

TEST_F(LayoutZpl, PortaQueFalhaEMensagemSemCancelar)
{
    criaLayout({});
    // The port lies in a directory that does not exist, so opening it fails; the message carries
    // the port path and no cancellation reason is recorded.
    etiqueta.portaImpressora = dir.filePath(QStringLiteral("nao-existe/porta"));
    EXPECT_EQ(imprime(), LayoutOutcome::NotPrinted);
    ASSERT_EQ(job.mensagens.size(), 1u);
    EXPECT_EQ(job.mensagens[0].texto,
              QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(etiqueta.portaImpressora));
    EXPECT_TRUE(job.motivos.isEmpty());
}
