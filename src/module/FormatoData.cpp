/*
 * Keeps the module's short date format in one mutex-guarded string; both conversions read it on
 * every call, so a new format applies to the next conversion on any thread.
 */
#include "module/FormatoData.h"

#include <mutex>

namespace etq::module {

namespace {
std::mutex g_mutex;
QString g_formato = QStringLiteral("dd/MM/yyyy");
} // namespace

QString FormatoDataCurta()
{
    std::lock_guard lock(g_mutex);
    return g_formato;
}

void DefineFormatoDataCurta(const QString& formato)
{
    std::lock_guard lock(g_mutex);
    g_formato = formato;
}

QString DataParaTexto(const QDate& data) { return data.toString(FormatoDataCurta()); }

// Leading and trailing spaces are dropped before parsing.
QDate TextoParaData(const QString& texto) { return QDate::fromString(texto.trimmed(), FormatoDataCurta()); }

} // namespace etq::module
