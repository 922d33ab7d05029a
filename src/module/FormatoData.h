#pragma once
// The module's short date format: every date the module turns into text, or reads from
// text, uses it. Start-up sets it to "dd/MM/yyyy".
#include <QDate>
#include <QString>

namespace etq::module {

QString FormatoDataCurta();
void DefineFormatoDataCurta(const QString& formato);

QString DataParaTexto(const QDate& data);
// An invalid date when the text is not a date in the short format.
QDate TextoParaData(const QString& texto);

} // namespace etq::module
