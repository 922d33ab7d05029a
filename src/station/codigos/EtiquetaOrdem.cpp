/*
 * Splits an order label into type, order id and product code. The id becomes a number only when it
 * is one to eighteen digits.
 */
#include "station/codigos/EtiquetaOrdem.h"

namespace etq::station {

std::optional<EtiquetaOrdem> leEtiquetaOrdem(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    EtiquetaOrdem e;
    e.tipo = t.left(2);
    e.idTexto = e.tipo == QLatin1String("OP") ? t.mid(2, 9) : t;
    // This is taken for every label, not only "OP" ones: "OP000012345789" gives id 12345 and
    // product "789".
    e.codigoProduto = t.mid(11);
    bool digitos = !e.idTexto.isEmpty() && e.idTexto.size() <= 18;
    for (QChar c : e.idTexto)
        digitos = digitos && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digitos)
        e.id = e.idTexto.toLongLong();
    return e;
}

} // namespace etq::station
