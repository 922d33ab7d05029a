#pragma once
// Multiple labels ("Informe a Quantidade de Etiquetas....."): with "Múltiplas Etiquetas"
// ticked, a confirmed weighing does not print one label; this dialog asks how many, starts
// one label job that makes that many boxes of the weighing, follows it label by label and
// can stop it before its next label. The plant caps the number (PARAMETROS.
// QUANTIDADE_MAX_ETIQ_MULTIPLA, "guia Etiquetas"), which is also the number proposed.
//
// What the dialog does to the station's job is given by the station (Ligacoes), so the
// dialog knows neither the job nor the form.
#include "dialogs/TFilter5.h"

#include <QVariant>

#include <functional>

class QLabel;
class QProgressBar;
class QStatusBar;
class QToolButton;

namespace etq::dialogs {
class TNumEdit;
}

namespace etq::station {

class TF_ImpressaoEtiquetaQuantidade : public dialogs::TFilter5 {
    Q_OBJECT
public:
    struct Ligacoes {
        // The station's label job is still making boxes.
        std::function<bool()> jobEmAndamento;
        // Starts one label job of that many boxes of the confirmed weighing.
        std::function<void(int quantidade)> imprime;
        // Asks the running job to stop before its next label.
        std::function<void()> pedeParada;
        // Stops the job, waits for it and lets the station forget it.
        std::function<void()> encerraJob;
        // The station's "a multiple-label run is in progress".
        std::function<void(bool)> multiplasEtiquetas;
    };

    explicit TF_ImpressaoEtiquetaQuantidade(QWidget* parent = nullptr);

    void defineLigacoes(Ligacoes ligacoes) { ligacoes_ = std::move(ligacoes); }
    // The company whose parameters cap the number (the line's).
    void defineEmpresa(const QVariant& codigoEmpresa) { codigoEmpresa_ = codigoEmpresa; }

    dialogs::TNumEdit* nedQtdEtq = nullptr;   // "Quantidade"
    QProgressBar* Gauge1 = nullptr;
    QLabel* Label2 = nullptr;                 // what the dialog is doing
    QStatusBar* BarEtiquetas = nullptr;       // "Etiquetas Impressas: i de n"
    QToolButton* B_Sair = nullptr;            // "&Sair"

    int qtde_etiquetas = 0;                   // labels requested

    // false when the number is over the cap (the operator is told; the focus stays).
    bool nedQtdEtqExit();
    void SpeedButton2Click();   // "&Imprimir" (Enter)
    void SpeedButton1Click();   // "&Cancela" (Esc)
    void B_SairClick();

public slots:
    // The job's progress: 0 at its start, then the labels done of the total.
    void progresso(int posicao, int total);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int r) override;

private:
    void encerra();

    Ligacoes ligacoes_;
    QVariant codigoEmpresa_;
    double maximo_ = 0;
    bool encerrado_ = true;
};

} // namespace etq::station
