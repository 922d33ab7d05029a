#pragma once
// A small tool window on top of the station (the base of the production-balance pop-up).
// Its menu items "&Sair" (Esc) and "&Localizar" (F9) do nothing of their own: the
// descendants connect them.
#include <QDialog>

class QAction;

namespace etq::dialogs {

class TF_Pesquisa5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Pesquisa5(QWidget* parent = nullptr);

    QAction* MI_Sair = nullptr;       // "&Sair", Esc
    QAction* MI_Localizar = nullptr;  // "&Localizar", F9

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
};

} // namespace etq::dialogs
