/*
 * Feeds each typed character into two buffers. EAN mode keeps only digits, in its own buffer. The
 * label buffer takes every digit of a plain scan or, after an "=" on a blank buffer, only the
 * digits before the next "&".
 */
#include "station/codigos/CapturaCodigo.h"

namespace etq::station {

namespace {
bool digito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
} // namespace

void CapturaCodigo::entra()
{
    codigoEAN13Lido.clear();
    v_utilizaQRCODE = false;
}

bool CapturaCodigo::tecla(QChar c, bool modoEan)
{
    if (modoEan) {
        if (!digito(c))
            return false;
        codigoEAN13Lido += c;
    }
    // An "=" that arrives after digits are already collected starts no capture and is otherwise
    // ignored.
    if (c == QLatin1Char('=') && codigoProtudoEtiquetaInterna.trimmed().isEmpty()) {
        v_lerQRCODE = true;
        v_utilizaQRCODE = true;
    } else if (c == QLatin1Char('&')) {
        v_lerQRCODE = false;
    }
    if (digito(c)) {
        if (v_lerQRCODE)
            codigoProtudoEtiquetaInterna = codigoProtudoEtiquetaInterna.trimmed() + c;
        if (!v_utilizaQRCODE)
            codigoProtudoEtiquetaInterna += c;
    }
    return true;
}

void CapturaCodigo::digita(const QString& texto, bool modoEan)
{
    for (QChar c : texto)
        tecla(c, modoEan);
}

QString digitosCapturados(const QString& texto)
{
    CapturaCodigo c;
    c.entra();
    // Example: "=123&45" leaves "123", and "12a3" leaves "123".
    c.digita(texto, false);
    return c.codigoProtudoEtiquetaInterna;
}

} // namespace etq::station
