#pragma once
// The station's large message box. Callers set Label1 and/or the panel caption, the font,
// which of "&Sim", "&Não" and "&OK" are visible, show it modally and read resultado:
// 6 after "&Sim", 7 after "&Não" or Esc, 1 after "&OK".
#include <QDialog>

class QAction;
class QLabel;
class QPushButton;

namespace etq::dialogs {

class CaptionPanel;

class TF_ImpressaoEtiquetasMensagem : public QDialog {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasMensagem(QWidget* parent = nullptr);

    CaptionPanel* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;   // "&Sim"
    QPushButton* SpeedButton3 = nullptr;   // "&Não"
    QPushButton* SpeedButton1 = nullptr;   // "&OK"
    QAction* MI_Nao = nullptr;             // hidden "&Não", Esc

    int resultado = 0;
    bool montagem_pallet = false;

    // Sets Label1 and the panel caption to one font size (0 keeps the size).
    void setMessageFont(int pointSize, const QColor& color = {});

public slots:
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;
    // The buttons take no focus; their letters answer without Alt, as on the old screens.
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace etq::dialogs
