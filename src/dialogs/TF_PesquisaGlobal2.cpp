/*
 * Reuses TF_PesquisaGlobal5 with its own operator order and search-button caption, and Open passes
 * no ordering. DefaultOperator is 1-based into this list, so 1 selects "Contendo" here but
 * "Iniciado" in TF_PesquisaGlobal5.
 */
#include "dialogs/TF_PesquisaGlobal2.h"

namespace etq::dialogs {

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : TF_PesquisaGlobal5(parent,
                         {QStringLiteral("Contendo"), QStringLiteral("Iniciado"),
                          QStringLiteral("Finalizado"), QStringLiteral("="), QStringLiteral("<"),
                          QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="),
                          QStringLiteral("<>")},
                         QStringLiteral("&Pesquisar"))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style)
{
    return openDialog(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}

} // namespace etq::dialogs
