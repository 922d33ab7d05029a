#pragma once
// The station's side of a label job's calls (RetornoEstacao): each call runs on the
// user-interface thread and returns when its work there is done; called from the UI
// thread itself it runs at once. Messages go to the operator as the standard message;
// progress goes to the station's status line; the summaries the job names are reopened;
// the confirmation panel is pnlEtiquetaExpedida.
#include "labels/RetornoEstacao.h"

#include <QObject>

#include <functional>

namespace etq::station {

class TF_ImpressaoEtiquetas;

class RetornoEstacaoWidgets : public QObject, public labels::RetornoEstacao {
    Q_OBJECT
public:
    explicit RetornoEstacaoWidgets(TF_ImpressaoEtiquetas& estacao);

    void mostraMensagem(const QString& texto, int tamanhoFonte, bool somErro) override;
    void inicioJob(int qtdEtiquetas, bool possuiProgresso) override;
    void aposEtiqueta(int iteracao, int qtdEtiquetas, bool possuiProgresso,
                      const labels::ReaberturasEstacao& reaberturas) override;
    void painelConfirmacao(bool visivel) override;
    void etiquetasInternasGravadas(const QVariant& idLoteEntrada) override;

signals:
    // Progress of a job that was given a gauge: position and total.
    void progresso(int posicao, int total);
    // The internal labels read for the box were recorded with box `idLoteEntrada`.
    void etiquetasInternasDaCaixaGravadas(const QVariant& idLoteEntrada);

private:
    void naTela(const std::function<void()>& trabalho);

    TF_ImpressaoEtiquetas& estacao_;
};

} // namespace etq::station
