/*
 * Runs each label job on its own detached thread. CriarEtq counts the job as active and the
 * constructor reserves its print turn. Execute waits for that turn, runs corpo, publishes the
 * record, marks the job finished, then releases the turn and the count. corpo makes the labels in
 * order, and state read from other threads (foto_, numeros_, FprocessoTerminado_) is kept under
 * mutex_.
 */
#include "labels/job/TGeraEtiquetaTesteira.h"

#include "db/Query.h"
#include "labels/job/ConsultasJob.h"
#include "labels/job/NumeroCaixa.h"
#include "labels/layout/ImpressaoLayouts.h"
#include "labels/recording/EnderecaPrateleira.h"
#include "labels/recording/GravaLoteAbate.h"
#include "labels/recording/GravaLoteEntrada.h"
#include "labels/recording/ValidaEtiqueta.h"

#include <QDebug>

#include <chrono>
#include <thread>

namespace etq::labels {

namespace {

// Jobs whose body has not ended yet, for the module's release.
std::mutex jobsMutex;
std::condition_variable jobsFim;
int jobsAtivos = 0;

// How long a good label keeps the station's confirmation panel up (milliseconds).
std::atomic<int> tempoConfirmacao{800};

// Null or invalid ids are bound as 0 in the second-copy record.
QVariant numeroOuZero(const QVariant& v) { return v.isNull() || !v.isValid() ? QVariant(0) : v; }

} // namespace

std::shared_ptr<TGeraEtiquetaTesteira> TGeraEtiquetaTesteira::CriarEtq(const TEtiqueta& etq, bool etqInterna,
                                                                      std::shared_ptr<RetornoEstacao> retorno,
                                                                      std::shared_ptr<ImpressaoEtiqueta> impressao)
{
    Q_UNUSED(etqInterna);   // the station's jobs never make internal labels
    // Without a station seam the job reports to a RetornoSemTela.
    if (!retorno)
        retorno = std::make_shared<RetornoSemTela>();
    // Built with new because the constructor is private, out of make_shared's reach.
    std::shared_ptr<TGeraEtiquetaTesteira> job(new TGeraEtiquetaTesteira(etq, std::move(retorno), std::move(impressao)));
    {
        std::lock_guard trava(jobsMutex);
        // Counted before the thread starts, so aguardaTodos cannot see zero while a job is about
        // to run.
        ++jobsAtivos;
    }
    // The thread holds the job until its body has ended; the station's handle may outlive it.
    std::thread([job] { job->Execute(); }).detach();
    return job;
}

TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta& etq, std::shared_ptr<RetornoEstacao> retorno,
                                             std::shared_ptr<ImpressaoEtiqueta> impressao)
    : etiqueta_(etq), foto_(etq), retorno_(std::move(retorno)),
      impressao_(impressao ? std::move(impressao) : std::make_shared<ImpressaoLayouts>()),
      vez_(SecaoImpressao::instancia().reserva())
{
    // An empty connection name falls back to "data_base".
    dataBaseNameThread_ = etiqueta_.dataBaseName.trimmed();
    if (dataBaseNameThread_.isEmpty())
        dataBaseNameThread_ = QStringLiteral("data_base");
}

TGeraEtiquetaTesteira::~TGeraEtiquetaTesteira() = default;

bool TGeraEtiquetaTesteira::processoTerminado() const
{
    std::lock_guard trava(mutex_);
    return FprocessoTerminado_;
}

void TGeraEtiquetaTesteira::Terminate() { terminar_ = true; }

bool TGeraEtiquetaTesteira::aguardaTermino(int milissegundos) const
{
    std::unique_lock trava(mutex_);
    if (milissegundos < 0) {
        fim_.wait(trava, [this] { return FprocessoTerminado_; });
        return true;
    }
    return fim_.wait_for(trava, std::chrono::milliseconds(milissegundos), [this] { return FprocessoTerminado_; });
}

bool TGeraEtiquetaTesteira::aguardaTodos(int milissegundos)
{
    std::unique_lock trava(jobsMutex);
    return jobsFim.wait_for(trava, std::chrono::milliseconds(milissegundos), [] { return jobsAtivos == 0; });
}

void TGeraEtiquetaTesteira::defineTempoConfirmacao(std::chrono::milliseconds tempo)
{
    tempoConfirmacao = int(tempo.count());
}

QStringList TGeraEtiquetaTesteira::numerosCaixa() const
{
    std::lock_guard trava(mutex_);
    return numeros_;
}

TEtiqueta TGeraEtiquetaTesteira::etiqueta() const
{
    std::lock_guard trava(mutex_);
    return foto_;
}

void TGeraEtiquetaTesteira::Execute()
{
    vez_.aguarda();   // the print lock: every earlier job has ended
    try {
        corpo();
    } catch (const FimDoJob&) {
        // A step ended the job after telling the operator.
    } catch (const std::exception& erro) {
        qWarning().noquote() << "etiqueta: job ended by an error:" << erro.what();
    } catch (...) {
        qWarning() << "etiqueta: job ended by an unknown error";
    }
    // Published even after an error, so etiqueta() shows the state the job ended in.
    publica();
    {
        std::lock_guard trava(mutex_);
        FprocessoTerminado_ = true;
    }
    fim_.notify_all();
    // Finished is flagged and notified before the turn is released, so waiters see it before the
    // next job prints.
    vez_.libera();
    {
        std::lock_guard trava(jobsMutex);
        // Decremented last, so aguardaTodos returns only after the job has released the print
        // lock.
        --jobsAtivos;
    }
    jobsFim.notify_all();
}

void TGeraEtiquetaTesteira::publica()
{
    std::lock_guard trava(mutex_);
    foto_ = etiqueta_;
}

void TGeraEtiquetaTesteira::corpo()
{
    TEtiqueta& etq = etiqueta_;
    EtiquetaEmCurso atual(etq, *retorno_, dataBaseNameThread_);

    etq.iteracaoEtiquetas = 0;
    // A quantity below 1 still makes one label.
    if (etq.qtdEtiquetas < 1)
        etq.qtdEtiquetas = 1;
    const int total = etq.qtdEtiquetas;
    retorno_->inicioJob(total, etq.possuiProgresso);

    const ReaberturasEstacao reaberturas{etq.reabreRastreabilidade, etq.reabreResumo, etq.reabreBuscaPallet,
                                         etq.reabreSaldoProducao};

    for (int i = 0; i < total; ++i) {
        // A stop is seen only between labels; the label in progress always runs to its end.
        if (terminar_)
            return;
        ++etq.iteracaoEtiquetas;
        atual.novaEtiqueta();

        // The first label keeps a number it was given; later labels, or a first one without a
        // number, draw a new one. A NumeroCaixaIsento number, in any case, is never replaced. A
        // failed draw leaves an empty number, which is still listed.
        if (etq.numeroCaixa.toUpper() != NumeroCaixaIsento && (etq.numeroCaixa.isEmpty() || etq.iteracaoEtiquetas > 1))
            etq.numeroCaixa = GeraNumeroCaixa(dataBaseNameThread_, etq.idLinhaProducao, etq.codigoFabricaCodBar);
        {
            std::lock_guard trava(mutex_);
            numeros_.append(etq.numeroCaixa);
        }

        if (etq.validaTesteira) {
            ValidaEtiqueta(atual);
            // For a raw-material return, each label takes its net weight and one label off the
            // remaining return. A return label that fails validation ends the job.
            if (etq.etiquetaRetornoMateriaPrima) {
                etq.pesoRetornoMateriaPrima -= etq.pesoLiquido;
                etq.qtdeEtiquetaRetorno -= 1;
                if (!atual.validouEtq)
                    return;
            }
        }
        if (atual.validouEtq && etq.geraLoteEntrada) {
            etq.producao = 1;
            GravaLoteEntrada(atual);
        }
        if (atual.validouEtq && etq.atualizaLoteAbate == 1)
            GravaLoteAbate(atual);
        if (atual.validouEtq && etq.atualizaPrateleira) {
            // A box that could not be shelved has been cancelled: it gets no label.
            if (!EnderecaPrateleira(atual))
                atual.validouEtq = false;
        }
        if (atual.validouEtq && etq.imprimeTesteira)
            imprime(atual);
        publica();

        retorno_->aposEtiqueta(etq.iteracaoEtiquetas, total, etq.possuiProgresso, reaberturas);

        // The confirmation panel shows only for a validated label that was printed or did not need
        // printing.
        if (atual.validouEtq && (atual.etiquetaImpressa || !etq.imprimeTesteira) && etq.mostraConfirmacao) {
            retorno_->painelConfirmacao(true);
            // Sleeps on the job thread while still holding the print lock, so it delays this job's
            // next label and any later job.
            std::this_thread::sleep_for(std::chrono::milliseconds(tempoConfirmacao.load()));
            retorno_->painelConfirmacao(false);
        }
    }
}

void TGeraEtiquetaTesteira::imprime(EtiquetaEmCurso& atual)
{
    const TEtiqueta& etq = atual.etiqueta();
    // The second copy is marked printed, with its record, before printing. On failure or exception
    // only the mark is reverted, with no new record.
    if (etq.seta2ViaImpressa)
        marcaSegundaVia(true, true);
    bool impressa = false;
    try {
        impressa = impressao_->ImprimeLayoutEtiqueta(atual, false);
        // The secondary layout is printed only after the primary succeeded.
        if (impressa)
            impressa = impressao_->ImprimeLayoutEtiqueta(atual, true);
    } catch (...) {
        // The job ends here (a missing layout); the second copy is not marked printed.
        if (etq.seta2ViaImpressa)
            marcaSegundaVia(false, false);
        throw;
    }
    if (!impressa && etq.seta2ViaImpressa)
        marcaSegundaVia(false, false);
}

void TGeraEtiquetaTesteira::marcaSegundaVia(bool impressa, bool grava)
{
    const TEtiqueta& etq = etiqueta_;
    // Runs on the job's own connection, keyed by the current box number.
    db::Query q(dataBaseNameThread_);
    q.setSql(sql::marcaSegundaVia(impressa));
    q.setText(QStringLiteral("numero_caixa"), etq.numeroCaixa);
    q.execSQL();
    if (!grava)
        return;
    db::Query segundaVia(dataBaseNameThread_);
    segundaVia.setSql(sql::gravaSegundaVia());
    segundaVia.setParam(QStringLiteral("ID_LOTE_ENTRADA"), numeroOuZero(etq.idLoteEntrada));
    segundaVia.setParam(QStringLiteral("ID_MOTIVO_SEGUNDA_VIA"), numeroOuZero(etq.idMotivoSegundaVia));
    segundaVia.setText(QStringLiteral("ESTACAO"), etq.nomeTerminal);
    segundaVia.execSQL();
}

} // namespace etq::labels
