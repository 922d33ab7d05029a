/*
 * Copies the line columns of a line dataset's current row into a ContextoProduto and maps the
 * login origin to the station's. A missing column gives 0 or an empty text instead of failing. An
 * empty dataset leaves the context untouched.
 */
#include "station/produto/ContextoProduto.h"

#include "db/Query.h"

namespace etq::station {

namespace {
int inteiro(const db::Query& q, const char* coluna)
{
    const int i = q.fieldIndex(QString::fromLatin1(coluna));
    // Flags are read as floats and truncated, so 1.0 gives 1.
    return i < 0 ? 0 : int(q.field(i).asFloat());
}
QString texto(const db::Query& q, const char* coluna)
{
    const int i = q.fieldIndex(QString::fromLatin1(coluna));
    return i < 0 ? QString() : q.field(i).asString();
}
} // namespace

void leLinha(const db::Query& linha, ContextoProduto& c)
{
    if (linha.isEmpty())
        return;
    c.linha = inteiro(linha, "ID_LINHA_PRODUCAO");
    c.empresa = inteiro(linha, "CODIGO_EMPRESA");
    c.tipoProcesso = texto(linha, "TIPO_PROCESSO");
    c.permiteSelecionarOp = inteiro(linha, "PERMITE_SELECIONAR_OP");
    c.informarQtdePecas = inteiro(linha, "INFORMAR_QTDE_PECAS");
    c.desativarControlePc = inteiro(linha, "DESATIVAR_CONTROLE_PC_PRODUZ");
    c.loteAbateEtiquetaOpDestino = inteiro(linha, "LOTE_ABATE_ETIQUETA_OP_DESTINO");
    c.localizaOpSaidProdCodbarra = inteiro(linha, "LOCALIZA_OP_SAID_PROD_CODBARRA");
    c.identificaProdutoProduzir = texto(linha, "IDENTIFICA_PRODUTO_PRODUZIR");
    c.permiteAltDtImpresSdPrd = inteiro(linha, "PERMITE_ALT_DT_IMPRES_SD_PRD");
}

QString origemEstacao(const QString& origemLogin)
{
    // Only "D" changes, to "P"; every other origin, an empty one included, passes through
    // unchanged.
    return origemLogin == QLatin1String("D") ? QStringLiteral("P") : origemLogin;
}

} // namespace etq::station
