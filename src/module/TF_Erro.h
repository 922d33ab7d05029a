#pragma once
// The error form: where every failure that a screen does not handle itself ends. The
// operator sees the message the host's database gives for the technical text (in the
// product's language); the technical text stays available to copy for support. Errors
// of the host's online accounting ("CTB_ONLINE") open the list of accounting
// inconsistencies instead, which is cleared again afterwards.
#include <QDialog>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace etq::module {

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    // The handler of unhandled exceptions: shows the translated message, or the
    // inconsistency list for an accounting error.
    void Translate(const QString& message);

    // The five lines "Copiar informações técnicas" puts on the clipboard.
    QString informacoesTecnicas() const;

    QLabel* Image1 = nullptr;          // background picture
    QLabel* Image2 = nullptr;          // icon
    QPlainTextEdit* Memo1 = nullptr;   // the translated message
    QPushButton* SpeedButton1 = nullptr; // "&OK"
    QAction* MI_Copiar = nullptr;      // "Copiar informações técnicas"
    QAction* MI_Fechar = nullptr;      // "Fechar", Enter
    QString sMensagemTecnica;

public slots:
    void CopiarInformacoesTecnicas();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void mostraMensagem(const QString& message);
    void listaInconsistencias();
};

// Makes the form the handler of every failure the screens report (silent aborts excepted).
void InstalaTratamentoErro(TF_Erro* form);

} // namespace etq::module
