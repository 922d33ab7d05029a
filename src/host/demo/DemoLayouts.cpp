/*
 * Writes two label layouts per production line that print the same box label: a classic one built
 * from registers and fields over demoLabelSql, and a ZPL template over zplSql. kClassicRegisters
 * describes the classic layout once and is copied row by row into LAYOUT_EXP_REGISTRO and
 * LAYOUT_EXP_CAMPO. zplTemplate produces the template text at a given scale. The classic query
 * returns raw values for the fields' masks to format, while the template query returns text
 * already formatted, since the template's <<NAME>> markers carry no format.
 */
#include "host/demo/DemoLayouts.h"

#include "host/HostSql.h"

namespace etq::host {

namespace {

using Row = QVariantMap;

// A field: 'C' constant text, 'V' a column of the data query.
struct Field {
    // Constant text for 'C', a column name of the query for 'V'; it is written to both CONTEUDO
    // and NOME.
    const char* tipo;
    const char* conteudo;
    // A format mask, or nullptr for a NULL FORMATO.
    const char* formato;
    // The width in a fixed register; 0 is stored as NULL.
    int tamanho;
    // Stored as ELIMINA_ESPACO_VAZIO; it is 1 on the column fields of the free-form registers
    // here.
    int elimina;
};

struct Register {
    // Written as FIXO; only the net weight register sets it.
    int fixo;
    std::initializer_list<Field> fields;
};

// ZPL commands travel as constants of the layout; the station does not interpret them.
const Register kClassicRegisters[] = {
    {0, {{"C", "^XA^CI27", nullptr, 0, 0}}},
    {0, {{"C", "^FO30,20^A0N,26,26^FD", nullptr, 0, 0}, {"V", "RAZAO_SOCIAL", nullptr, 0, 1},
         {"C", " - SIF ", nullptr, 0, 0}, {"V", "SIF", nullptr, 0, 1}, {"C", "^FS", nullptr, 0, 0}}},
    {0, {{"C", "^FO30,60^A0N,40,40^FD", nullptr, 0, 0}, {"V", "CODIGO_PRODUTO", "99999990", 0, 1},
         {"C", " - ", nullptr, 0, 0}, {"V", "DESCRICAO", nullptr, 0, 1}, {"C", "^FS", nullptr, 0, 0}}},
    // A fixed-width register: every field padded or cut to its width.
    {1, {{"C", "^FO30,120^A0N,30,30^FD", nullptr, 22, 0}, {"C", "PESO LIQ.:", nullptr, 11, 0},
         {"V", "PESO", "9990D000", 9, 0}, {"C", " KG^FS", nullptr, 6, 0}}},
    {0, {{"C", "^FO30,160^A0N,30,30^FDTARA: ", nullptr, 0, 0}, {"V", "TARA_TOTAL", "9990D000", 0, 1},
         {"C", " KG   PECAS: ", nullptr, 0, 0}, {"V", "QUANTIDADE", "9990", 0, 1},
         {"C", "^FS", nullptr, 0, 0}}},
    {0, {{"C", "^FO30,200^A0N,30,30^FDPRODUCAO: ", nullptr, 0, 0},
         {"V", "DATA_PRODUCAO", "DD/MM/YYYY", 0, 1}, {"C", "  VALIDADE: ", nullptr, 0, 0},
         {"V", "DATA_VALIDADE", "DD/MM/YYYY", 0, 1}, {"C", "^FS", nullptr, 0, 0}}},
    {0, {{"C", "^FO30,250^BY3^BCN,100,Y,N,N^FD", nullptr, 0, 0}, {"V", "NUMERO_CAIXA", nullptr, 0, 1},
         {"C", "^FS", nullptr, 0, 0}}},
    // The product's EAN-13: its first twelve digits, the printer adds the check digit.
    {0, {{"C", "^FO30,400^BY2^BEN,80,Y,N^FD", nullptr, 0, 0}, {"V", "EAN", nullptr, 0, 1},
         {"C", "^FS", nullptr, 0, 0}}},
    {0, {{"C", "^XZ", nullptr, 0, 0}}},
};

// The same label as a template; 300 dpi draws everything half as large again.
QString zplTemplate(double scale)
{
    // Scales a dot value and rounds it. At 1.5 the 30-dot margin becomes 45, and the ^BY value 3
    // becomes qRound(4.5) = 5.
    auto at = [scale](int v) { return QString::number(qRound(v * scale)); };
    // QString::arg takes at most nine strings per call. The first call fills %1 to %9, and the
    // second fills the remaining %10 to %15 in order, so the box barcode's y, height and bar width
    // land in %10, %11 and %12.
    return QStringLiteral("^XA^CI28\n"
                          "^FO%1,%2^A0N,%3,%3^FD<<RAZAO_SOCIAL>> - SIF <<SIF>>^FS\n"
                          "^FO%1,%4^A0N,%5,%5^FD<<CODIGO_PRODUTO>> - <<DESCRICAO>>^FS\n"
                          "^FO%1,%6^A0N,%7,%7^FDPESO LIQ.: <<PESO_TEXTO>> KG^FS\n"
                          "^FO%1,%8^A0N,%7,%7^FDTARA: <<TARA_TEXTO>> KG   PECAS: <<QUANTIDADE>>^FS\n"
                          "^FO%1,%9^A0N,%7,%7^FDPRODUCAO: <<PRODUCAO_TEXTO>>  VALIDADE: <<VALIDADE_TEXTO>>^FS\n"
                          "^FO%1,%10^BY%12^BCN,%11,Y,N,N^FD<<NUMERO_CAIXA>>^FS\n"
                          "^FO%1,%13^BY%14^BEN,%15,Y,N^FD<<EAN>>^FS\n"
                          "^XZ")
        .arg(at(30), at(20), at(26), at(60), at(40), at(120), at(30), at(160), at(200))
        .arg(at(250), at(100), at(3), at(400), at(2), at(80));
}

// Numbers use the mask FM9990D000 with a decimal comma, so 1.2 becomes 1,200 and 0.05 becomes
// 0,050. Dates become DD/MM/YYYY text.
QString zplSql()
{
    return QStringLiteral(
        "SELECT L.NUMERO_CAIXA, P.CODIGO_PRODUTO, P.DESCRICAO, E.RAZAO_SOCIAL, E.SIF, L.QUANTIDADE,\n"
        "       TO_CHAR(L.PESO, 'FM9990D000', 'NLS_NUMERIC_CHARACTERS='',.''') PESO_TEXTO,\n"
        "       TO_CHAR(L.TARA_TOTAL, 'FM9990D000', 'NLS_NUMERIC_CHARACTERS='',.''') TARA_TEXTO,\n"
        "       TO_CHAR(L.DATA_PRODUCAO, 'DD/MM/YYYY') PRODUCAO_TEXTO,\n"
        "       TO_CHAR(L.DATA_VALIDADE, 'DD/MM/YYYY') VALIDADE_TEXTO,\n"
        "       (SELECT SUBSTR(MIN(PE.CODIGO_EAN), 1, 12) FROM ORBIS_VEN.PRODUTO_EAN PE\n"
        "         WHERE PE.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND PE.PADRAO = '13'\n"
        "           AND PE.CODIGO_EMPRESA = LP.CODIGO_EMPRESA) EAN\n"
        "  FROM ORBIS_PCP.LOTE_ENTRADA L\n"
        "  JOIN ORBIS_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO\n"
        "  JOIN ORBIS_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO\n"
        "  JOIN ORBIS_FIS.EMPRESA E ON E.CODIGO_EMPRESA = LP.CODIGO_EMPRESA\n"
        " WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA");
}

} // namespace

// Returns PESO, TARA_TOTAL and the dates unformatted, and the classic fields format them with
// their own masks.
QString demoLabelSql()
{
    return QStringLiteral(
        "SELECT L.NUMERO_CAIXA, P.CODIGO_PRODUTO, P.DESCRICAO, E.RAZAO_SOCIAL, E.SIF, L.PESO,\n"
        "       L.TARA_TOTAL, L.QUANTIDADE, L.DATA_PRODUCAO, L.DATA_VALIDADE,\n"
        "       (SELECT SUBSTR(MIN(PE.CODIGO_EAN), 1, 12) FROM ORBIS_VEN.PRODUTO_EAN PE\n"
        "         WHERE PE.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND PE.PADRAO = '13'\n"
        "           AND PE.CODIGO_EMPRESA = LP.CODIGO_EMPRESA) EAN\n"
        "  FROM ORBIS_PCP.LOTE_ENTRADA L\n"
        "  JOIN ORBIS_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO\n"
        "  JOIN ORBIS_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO\n"
        "  JOIN ORBIS_FIS.EMPRESA E ON E.CODIGO_EMPRESA = LP.CODIGO_EMPRESA\n"
        " WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA");
}

void createDemoLayouts(db::Connection& c, int lineCount)
{
    // Register and field ids start at 1 on each call and keep counting across lines. Each layout
    // has 9 registers with 32 fields, so lineCount 2 writes registers 1 to 18 and fields 1 to 64.
    int registerId = 0;
    int fieldId = 0;
    for (int line = 1; line <= lineCount; ++line) {
        insertRow(c, QStringLiteral("ORBIS_VEN.LAYOUT_EXP"),
                  Row{{"ID_LAYOUT_EXP", demoClassicLayoutId(line)}, {"CODIGO_EMPRESA", 1},
                      {"DESCRICAO", QStringLiteral("Etiqueta de caixa - linha %1").arg(line)},
                      {"TIPO", QStringLiteral("E")}, {"SQL", demoLabelSql()}, {"ATIVO", 1}, {"NOVO_LAYOUT", 0}});
        // Register order restarts at 1 for each layout, and field order below restarts for each
        // register.
        int ordem = 0;
        for (const Register& r : kClassicRegisters) {
            insertRow(c, QStringLiteral("ORBIS_VEN.LAYOUT_EXP_REGISTRO"),
                      Row{{"ID_LAYOUT_EXP_REGISTRO", ++registerId}, {"ID_LAYOUT_EXP", demoClassicLayoutId(line)},
                          {"ORDEM", ++ordem}, {"FIXO", r.fixo}});
            int campo = 0;
            // A null format and a zero width become SQL NULL rather than empty or zero values.
            for (const Field& f : r.fields)
                insertRow(c, QStringLiteral("ORBIS_VEN.LAYOUT_EXP_CAMPO"),
                          Row{{"ID_LAYOUT_EXP_CAMPO", ++fieldId}, {"ID_LAYOUT_EXP_REGISTRO", registerId},
                              {"ORDEM", ++campo}, {"TIPO", QString::fromLatin1(f.tipo)},
                              {"FORMATO", f.formato ? QVariant(QString::fromLatin1(f.formato)) : QVariant()},
                              {"TAMANHO", f.tamanho > 0 ? QVariant(f.tamanho) : QVariant()},
                              {"CONTEUDO", QString::fromLatin1(f.conteudo)},
                              {"NOME", QString::fromLatin1(f.conteudo)}, {"ELIMINA_ESPACO_VAZIO", f.elimina}});
        }
        // The template layout, id line*10+2, with NOVO_LAYOUT 1 and its 300 dpi text scaled by
        // 1.5.
        insertRow(c, QStringLiteral("ORBIS_VEN.LAYOUT_EXP"),
                  Row{{"ID_LAYOUT_EXP", demoZplLayoutId(line)}, {"CODIGO_EMPRESA", 1},
                      {"DESCRICAO", QStringLiteral("Etiqueta ZPL de caixa - linha %1").arg(line)},
                      {"TIPO", QStringLiteral("E")}, {"SQL", zplSql()}, {"ATIVO", 1}, {"NOVO_LAYOUT", 1},
                      {"LAYOUT_ETIQUETA", zplTemplate(1.0)}, {"LAYOUT_ETIQUETA_300DPI", zplTemplate(1.5)}});
    }
}

} // namespace etq::host
