/*
 * Checks one scanned internal label for the next box: its length, duplicates, the numeric fields
 * of the code, the product of the last label read, the order item, and then its database record.
 * Each refusal returns at once with its message. Only a code that passes every step is appended to
 * the labels read.
 */
#include "station/produto/ConferenciaEtiquetas.h"

#include "db/Query.h"
#include "station/consultas/ConsultasProduto.h"

namespace etq::station {

namespace {

// Reads a fixed-width field as an integer after trimming spaces; a non-numeric field throws rather
// than returning, and the exception leaves confere.
qint64 numero(const QString& codigo, int inicio, int tamanho)
{
    const QString campo = codigo.mid(inicio, tamanho);
    bool ok = false;
    const qint64 n = campo.trimmed().toLongLong(&ok);
    if (!ok)
        throw ErroConversaoEtiquetaInterna(QStringLiteral("'%1' is not a valid integer value").arg(campo));
    return n;
}

ResultadoConferencia recusa(const QString& mensagem)
{
    return {false, mensagem};
}

} // namespace

bool ConferenciaEtiquetas::contem(const QString& codigo) const
{
    for (const TEtiquetaInterna& e : lidas_)
        if (e.CODIGO_BARRA == codigo)
            return true;
    return false;
}

ResultadoConferencia ConferenciaEtiquetas::confere(const QString& codigo)
{
    // Length comes first, so the fields at positions 0–9, 10–17 and 18–21 are whole when parsed.
    if (codigo.size() != kTamanhoEtiquetaInterna)
        return recusa(QStringLiteral("Código de Barras Inválido, deverá possuir 22 posições!"));
    if (contem(codigo))
        return recusa(QStringLiteral("Etiqueta já Lida!"));

    // The first 10 characters are the order item and the next 8 the product; the last 4 are only
    // required to be numeric.
    const qint64 item = numero(codigo, 0, 10);
    const qint64 produto = numero(codigo, 10, 8);
    (void)numero(codigo, 18, 4);

    // The label read last fixes the product of the box.
    if (!lidas_.isEmpty() && lidas_.last().CODIGO_PRODUTO > 0 && double(produto) != lidas_.last().CODIGO_PRODUTO)
        return recusa(QStringLiteral("Etiqueta pertence ao produto (") + codigo.mid(10, 8)
                      + QStringLiteral("), diferente do produto da produção!"));
    // Example: a code starting 0000001234 parses to 1234 and is accepted only when
    // vIdItemTabelaPCP is 1234.
    if (double(item) != vIdItemTabelaPCP)
        return recusa(QStringLiteral("Etiqueta Lida não pertence a ordem de Produção Selecionada !"));

    db::Query q;
    q.setSql(sql::etiquetaInterna());
    q.setParam(QStringLiteral("CODIGO_BARRA"), codigo);
    q.open();
    if (q.isEmpty())
        return recusa(QStringLiteral("Etiqueta Interna não encontrada!"));
    // A non-zero ID_LOTE_ENTRADA means the label already went into a box, whose number the message
    // shows.
    if (q.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).value().toDouble() != 0)
        return recusa(QStringLiteral("Etiqueta interna já foi lida já na montagem da caixa ( ")
                      + q.fieldByName(QStringLiteral("NUMERO_CAIXA")).value().toString() + QStringLiteral(")!"));
    if (contem(codigo))
        return recusa(QStringLiteral("Etiqueta já Lida!"));

    // The label is collected with the product from the code and the ID from the database row.
    TEtiquetaInterna e;
    e.CODIGO_BARRA = codigo;
    e.CODIGO_PRODUTO = double(produto);
    e.ID = q.fieldByName(QStringLiteral("ID_ETIQUETA_INTERNA")).value().toDouble();
    lidas_.append(e);
    return {true, QString()};
}

} // namespace etq::station
