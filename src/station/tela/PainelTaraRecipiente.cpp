/*
 * Lays out the industrial recipient tare panel as a two-row grid. The first row holds the
 * recipient chooser and its tare label, and the second holds the stick count and the stick tare
 * label. The chooser is built over the recipientes query with its CODIGO and DESCRICAO columns.
 * Both tare labels start as 0.000 until other code fills them, and the panel hides itself at the
 * end of construction.
 */
#include "station/tela/PainelTaraRecipiente.h"

#include "dialogs/ListaConsulta.h"
#include "dialogs/TNumEdit.h"

#include <QGridLayout>
#include <QLabel>

namespace etq::station {

PainelTaraRecipiente::PainelTaraRecipiente(db::Query& recipientes, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlTaraRecipienteIndustrial"));
    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);

    auto* lblRecipiente = new QLabel(QStringLiteral("Recipiente"), this);
    cmbRecipienteIndustrial = new dialogs::ListaConsulta(recipientes, QStringLiteral("CODIGO"),
                                                         QStringLiteral("DESCRICAO"), this);
    cmbRecipienteIndustrial->setObjectName(QStringLiteral("cmbRecipienteIndustrial"));
    lblRecipiente->setBuddy(cmbRecipienteIndustrial);
    // Right-aligned so the two tare figures line up in the third column.
    lblTaraRecipiente = new QLabel(QStringLiteral("0.000"), this);
    lblTaraRecipiente->setObjectName(QStringLiteral("lblTaraRecipiente"));
    lblTaraRecipiente->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* lblVara = new QLabel(QStringLiteral("Vara"), this);
    edtVaras = new dialogs::TNumEdit(this);
    edtVaras->setObjectName(QStringLiteral("edtVaras"));
    // Zero decimals: the stick count is a whole number.
    edtVaras->setDecimals(0);
    edtVaras->setAlignment(Qt::AlignRight);
    // Enter in the stick count is the station's own (it goes to the recipient).
    edtVaras->setProperty("etqOwnEnter", true);
    lblVara->setBuddy(edtVaras);
    lblTaraVara = new QLabel(QStringLiteral("0.000"), this);
    lblTaraVara->setObjectName(QStringLiteral("lblTaraVara"));
    lblTaraVara->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    grade->addWidget(lblRecipiente, 0, 0);
    grade->addWidget(cmbRecipienteIndustrial, 0, 1);
    grade->addWidget(lblTaraRecipiente, 0, 2);
    grade->addWidget(lblVara, 1, 0);
    grade->addWidget(edtVaras, 1, 1);
    grade->addWidget(lblTaraVara, 1, 2);
    hide();
}

} // namespace etq::station
