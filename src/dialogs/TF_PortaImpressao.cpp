/*
 * Builds the printer-port picker: an editable list of offered port names that starts blank, and an
 * OK button. Each time the dialog is shown, it fills in the stored port, if the port file exists.
 * OK passes the text to devices::ConfirmaPortaImpressao and closes the dialog only when that
 * returns true.
 */
#include "dialogs/TF_PortaImpressao.h"

#include "devices/PortaImpressaoLocal.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace etq::dialogs {

TF_PortaImpressao::TF_PortaImpressao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PortaImpressao"));
    setWindowTitle(QStringLiteral("Porta Impressão"));

    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Porta"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);

    cbPorta = new QComboBox(this);
    cbPorta->setObjectName(QStringLiteral("cbPorta"));
    cbPorta->setEditable(true);
    cbPorta->addItems({QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("GENERIC"),
                       QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"), QStringLiteral("LPT4"),
                       QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")});
    // No entry is preselected, so the box stays empty when no port is stored.
    cbPorta->setCurrentIndex(-1);
    cbPorta->setCurrentText(QString());
    Label1->setBuddy(cbPorta);
    layout->addWidget(cbPorta);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setToolTip(QStringLiteral("Confirma a Porta de Impressão"));
    btnOk->setDefault(true);
    botoes->addWidget(btnOk);
    layout->addLayout(botoes);

    connect(btnOk, &QPushButton::clicked, this, &TF_PortaImpressao::btnOkClick);
}

void TF_PortaImpressao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // This runs on every show, so the box always reflects the file as it is now.
    if (QFile::exists(devices::ArquivoPortaImpressaoLocal()))
        cbPorta->setCurrentText(devices::LePortaImpressaoLocal());
}

void TF_PortaImpressao::btnOkClick()
{
    // When confirmation fails, the dialog stays open for another choice.
    if (devices::ConfirmaPortaImpressao(cbPorta->currentText()))
        accept();
}

} // namespace etq::dialogs
