/*
 * Decodes the fixed-position portioned barcode. Each numeric field goes through a strict integer
 * check that throws on failure, and weights are converted from grams to kilograms. The date is
 * rebuilt as dd/MM/yyyy before it is validated, and the caller's record is written only after
 * every field has passed.
 */
#include "station/codigos/EtiquetaPorcionado.h"

namespace etq::station {

namespace {

// A decimal field read as the original conversion does: optional blanks around an
// optionally signed run of ASCII digits; anything else is a conversion error.
qint64 inteiro(const QString& campo)
{
    const QString t = campo.trimmed();
    bool ok = !t.isEmpty();
    for (int i = 0; ok && i < t.size(); ++i) {
        const QChar c = t.at(i);
        // A sign counts only as the first character of a longer field, so "-" alone or "1-2"
        // fails.
        const bool sinal = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')) && t.size() > 1;
        ok = sinal || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    }
    qint64 valor = 0;
    // toLongLong also clears ok on overflow, which then throws just like a non-digit field.
    if (ok)
        valor = t.toLongLong(&ok);
    if (!ok)
        throw ErroConversaoPorcionado(QStringLiteral("'%1' não é um valor inteiro válido").arg(campo));
    return valor;
}

} // namespace

bool ehEtiquetaPorcionado(const QString& texto)
{
    return texto.startsWith(QLatin1Char('F'));
}

bool leEtiquetaPorcionado(const QString& texto, TEtiquetaPorcionado& etiqueta)
{
    const QString t = texto.trimmed();
    if (t.size() < kTamanhoEtiquetaPorcionado)
        return false;
    TEtiquetaPorcionado lida;
    lida.codigoProduto = qint32(inteiro(t.mid(1, 8)));
    // Example: "012345" gives 12.345 kg.
    lida.pesoBruto = double(inteiro(t.mid(9, 6))) / 1000.0;
    lida.pesoLiquido = double(inteiro(t.mid(15, 6))) / 1000.0;
    lida.quantidadePeca = qint32(inteiro(t.mid(21, 3)));
    const QString data = t.mid(24, 2) + QLatin1Char('/') + t.mid(26, 2) + QLatin1Char('/') + t.mid(28, 4);
    const QDate dia = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid())
        throw ErroConversaoPorcionado(QStringLiteral("'%1' não é uma data válida").arg(data));
    lida.dataProducao = QDateTime(dia, QTime(0, 0));
    etiqueta = lida;
    return true;
}

} // namespace etq::station
