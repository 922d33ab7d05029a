#pragma once
// The label job: one thread per label request. For each label it numbers the box,
// validates it, records it with its slaughter lots and shelf position, prints it and
// refreshes the station, one label after the other, while the station goes on weighing.
// The print lock (SecaoImpressao) lets one job run at a time in the process; jobs take
// their turn in the order they were created.
//
// The job keeps its own copy of the record. The station keeps the job as a shared handle
// (v_gera_etiqueta) that stays valid after the job has ended, to ask processoTerminado()
// or to ask it to stop (the stop takes effect before the next label).
#include "labels/RetornoEstacao.h"
#include "labels/TEtiqueta.h"
#include "labels/job/ImpressaoEtiqueta.h"
#include "labels/job/SecaoImpressao.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace etq::labels {

class TGeraEtiquetaTesteira : public std::enable_shared_from_this<TGeraEtiquetaTesteira> {
public:
    // Starts a job on a copy of the record. `retorno` is the station's seam; `impressao`
    // prints each label (the label layouts when none is given). `etqInterna` is false for
    // every job of the station. The job has taken its turn at the print lock on return.
    static std::shared_ptr<TGeraEtiquetaTesteira> CriarEtq(const TEtiqueta& etq, bool etqInterna,
                                                          std::shared_ptr<RetornoEstacao> retorno,
                                                          std::shared_ptr<ImpressaoEtiqueta> impressao = {});
    ~TGeraEtiquetaTesteira();
    TGeraEtiquetaTesteira(const TGeraEtiquetaTesteira&) = delete;
    TGeraEtiquetaTesteira& operator=(const TGeraEtiquetaTesteira&) = delete;

    // True once the job body has ended (after its last label, a stop, or an error).
    bool processoTerminado() const;
    // Asks the job to stop: the label being made is finished, no further one is begun.
    void Terminate();
    bool terminacaoSolicitada() const { return terminar_.load(); }

    // Waits until the body has ended; false when `milissegundos` passed first (< 0: forever).
    bool aguardaTermino(int milissegundos = -1) const;
    // Waits until every job of the process has ended (module release); false on timeout.
    static bool aguardaTodos(int milissegundos);
    // How long a good label keeps the station's confirmation panel up, inside the job
    // (800 ms). Benchmarks that record a thousand boxes in a row shorten it.
    static void defineTempoConfirmacao(std::chrono::milliseconds tempo);

    // The box numbers of the labels this job made, in order (also those that failed).
    QStringList numerosCaixa() const;
    // The job's record as the last finished label left it.
    TEtiqueta etiqueta() const;
    QString dataBaseNameThread() const { return dataBaseNameThread_; }

private:
    TGeraEtiquetaTesteira(const TEtiqueta& etq, std::shared_ptr<RetornoEstacao> retorno,
                          std::shared_ptr<ImpressaoEtiqueta> impressao);
    void Execute();
    void corpo();
    void imprime(EtiquetaEmCurso& atual);
    void marcaSegundaVia(bool impressa, bool grava);
    void publica();

    TEtiqueta etiqueta_;   // the job thread's own
    TEtiqueta foto_;       // what etiqueta() answers, under mutex_
    QString dataBaseNameThread_;
    std::shared_ptr<RetornoEstacao> retorno_;
    std::shared_ptr<ImpressaoEtiqueta> impressao_;
    SecaoImpressao::Vez vez_;
    std::atomic<bool> terminar_{false};

    mutable std::mutex mutex_;
    mutable std::condition_variable fim_;
    bool FprocessoTerminado_ = false;
    QStringList numeros_;
};

} // namespace etq::labels
