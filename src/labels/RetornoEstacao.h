#pragma once
// How a label job talks back to the station while it runs on its own thread.
//
// The job must never touch a widget or a station dataset: the station may be changing
// them while the job runs, and widgets live on the user-interface thread. Everything the
// job needs from the screen goes through this interface instead. The job calls it from
// its own thread; the station's implementation runs each call on the user-interface
// thread and returns only when that work is done (a message returns once the operator
// closed it). The job never holds the database connection's lock while it calls here.
//
// Tools and benchmarks that run jobs without a screen use RetornoSemTela.
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace etq::labels {

// What the station reopens after each label. The job record says which of the station's
// datasets the job was given; the station knows which datasets those are.
struct ReaberturasEstacao {
    bool rastreabilidade = false;   // Q_Rastreabilidade, then Q_Resumo
    bool resumo = false;            // Q_Resumo
    bool buscaPallet = false;       // Q_BuscaPallet (a failure shows the pallet message)
    bool saldoProducao = false;     // Q_SaldoProducao, kept on the same CODIGO_PRODUTO
};

class RetornoEstacao {
public:
    virtual ~RetornoEstacao() = default;

    // The standard message (text, font size, error sound; OK only). Returns when the
    // operator has closed it.
    virtual void mostraMensagem(const QString& texto, int tamanhoFonte, bool somErro) = 0;

    // Start of a job of `qtdEtiquetas` labels: status bar "Etiquetas : 1 de n" and the
    // progress gauge reset, where the job was given them.
    virtual void inicioJob(int qtdEtiquetas, bool possuiProgresso) = 0;

    // After each label (printed or not): progress, "Etiquetas Impressas: i de n", and the
    // station datasets named in `reaberturas` reopened.
    virtual void aposEtiqueta(int iteracao, int qtdEtiquetas, bool possuiProgresso,
                              const ReaberturasEstacao& reaberturas) = 0;

    // The confirmation panel after a good label: shown (and repainted) or hidden again.
    // The job waits between the two calls; the screen stays responsive meanwhile.
    virtual void painelConfirmacao(bool visivel) = 0;

    // The internal labels the operator read for this box (the station's qEtq), walked and
    // reopened on the user-interface thread when the job records the box. `idLoteEntrada`
    // is the box just recorded. Stations without internal labels do nothing.
    virtual void etiquetasInternasGravadas(const QVariant& idLoteEntrada) = 0;
};

// For jobs that run without a station (tools, benchmarks, load tests): messages go to
// the log as warnings, displays do nothing, the confirmation does not wait.
class RetornoSemTela : public RetornoEstacao {
public:
    void mostraMensagem(const QString& texto, int tamanhoFonte, bool somErro) override;
    void inicioJob(int qtdEtiquetas, bool possuiProgresso) override;
    void aposEtiqueta(int iteracao, int qtdEtiquetas, bool possuiProgresso,
                      const ReaberturasEstacao& reaberturas) override;
    void painelConfirmacao(bool visivel) override;
    void etiquetasInternasGravadas(const QVariant& idLoteEntrada) override;

    // The messages shown so far, in order (tools print them; tests read them).
    QStringList mensagens() const;

private:
    mutable QMutex mutex_;
    QStringList mensagens_;
};

} // namespace etq::labels
