#pragma once
// The small dialog where the operator picks the printer port of the graphics-file
// sender. The port lives in ".\PORT.INI" of the current directory; reading and writing
// it is etq::devices' (PortaImpressaoLocal.h), this is only the screen.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace etq::dialogs {

class TF_PortaImpressao : public QDialog {
    Q_OBJECT
public:
    explicit TF_PortaImpressao(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;         // "Porta"
    QComboBox* cbPorta = nullptr;     // the offered ports; free text accepted
    QPushButton* btnOk = nullptr;     // "OK"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOkClick();
};

} // namespace etq::dialogs
