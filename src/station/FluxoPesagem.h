#pragma once
// The confirm button of the production station (BitBtn31Click): a weighing becomes a box.
//
// The checks are a plain function (pesagem/ValidacaoConfirmacao); this class runs them in
// the station's order around the scale and the form: the request to a command-driven
// scale, the closing steps that re-arm the next weighing, the label request, and the
// conclusion of the order item. Each press produces at most one label request: the
// handler does not run again while it runs (a message it shows lets events through) and
// the confirm button stays off until the scale arms a new weighing.
//
// What it reads from product entry and what starts the label job are given by the form
// (Ligacoes), so the workflow neither knows product entry's widgets nor the job's.
#include "station/pesagem/ValidacaoConfirmacao.h"

#include <QObject>

#include <functional>

namespace etq::station {

class TF_ImpressaoEtiquetas;

class FluxoPesagem : public QObject {
    Q_OBJECT
public:
    struct Ligacoes {
        // Reloads the order and product details for the product being produced and
        // gathers what the checks read (the screen's values included).
        std::function<EntradaConfirmacao()> entrada;
        // The product's item as VerificaQuantidadeProduzida reads it.
        std::function<bool()> produtoInformado;
        // Starts the label job for `qtdEtiquetas` labels of the validated weighing
        // (ImprimeEtiqueta); returns the first box number.
        std::function<QString(const ResultadoConfirmacao&, int qtdEtiquetas)> imprimeEtiqueta;
        // Labels per piece: the product returns raw material per piece.
        std::function<int(const ResultadoConfirmacao&)> etiquetasDaPesagem;
        // "Múltiplas Etiquetas": asks how many labels of the validated weighing and makes
        // them (the quantity dialog, modal).
        std::function<void(const ResultadoConfirmacao&)> multiplasEtiquetas;
    };

    FluxoPesagem(TF_ImpressaoEtiquetas& estacao, Ligacoes ligacoes, QObject* parent = nullptr);

    // `pelaBalanca`: a command-driven scale answered the read command.
    void BitBtn31Click(bool pelaBalanca);

    // The last run's checks (tests and the demo read them).
    const ResultadoConfirmacao& ultimoResultado() const { return ultimo_; }
    // Label requests made so far.
    int etiquetasPedidas() const { return pedidas_; }

signals:
    // A label job was requested for this box number.
    void etiquetaPedida(const QString& numeroCaixa);

private:
    void fechamento();
    void multiplasEtiquetas(bool serial, bool pesoPadrao);
    void focaProduto();

    TF_ImpressaoEtiquetas& estacao_;
    Ligacoes ligacoes_;
    ResultadoConfirmacao ultimo_;
    bool emAndamento_ = false;
    int pedidas_ = 0;
};

} // namespace etq::station
