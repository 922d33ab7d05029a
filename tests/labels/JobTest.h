#pragma once
// Common ground of the label job tests: an in-memory host database with a line, a product,
// a lot and an open order; a record for one ordinary box of them; the station's side of
// the job's seam, whose calls run on the test's own thread as the station runs them on its
// user-interface thread; and a printer that renders a small classic label file per box and
// sends it through the real printer output to a file.
#include "labels/RetornoEstacao.h"
#include "labels/TEtiqueta.h"
#include "labels/job/ImpressaoEtiqueta.h"
#include "labels/job/TGeraEtiquetaTesteira.h"
#include "support/HostDb.h"
#include "support/ScriptedOperator.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace etq::test {

// The station's side of the seam. Each call is queued to the thread that runs atende()
// and the job waits until it has run there. Messages go to the scripted operator.
class RetornoTeste : public labels::RetornoEstacao {
public:
    struct Mensagem {
        QString texto;
        int fonte = 0;
        bool som = false;
    };

    void mostraMensagem(const QString& texto, int tamanhoFonte, bool somErro) override;
    void inicioJob(int qtdEtiquetas, bool possuiProgresso) override;
    void aposEtiqueta(int iteracao, int qtdEtiquetas, bool possuiProgresso,
                      const labels::ReaberturasEstacao& reaberturas) override;
    void painelConfirmacao(bool visivel) override;
    void etiquetasInternasGravadas(const QVariant& idLoteEntrada) override;

    // Runs the jobs' calls until every job given has ended; false on timeout.
    bool atende(const QList<std::shared_ptr<labels::TGeraEtiquetaTesteira>>& jobs, int milissegundos = 30000);
    bool atende(const std::shared_ptr<labels::TGeraEtiquetaTesteira>& job, int milissegundos = 30000)
    {
        return atende(QList<std::shared_ptr<labels::TGeraEtiquetaTesteira>>{job}, milissegundos);
    }

    // Read on the test's thread after atende().
    QList<Mensagem> mensagens;
    QStringList eventos;               // "inicio 3", "apos 1 de 3", "painel 1", "painel 0"
    qint64 painelVisivelMs = -1;       // how long the confirmation panel stayed up
    std::function<void()> aoMostrar;   // runs while a message is open
    std::function<void(const QVariant&)> aoGravarInternas;

private:
    void naTela(std::function<void()> chamada);

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>*> fila_;
    std::deque<std::function<void()>*> feitas_;
    QElapsedTimer painel_;
};

// Renders "CAIXA=<number>;PESO=<weight>" into a label file and sends it with ImprimePorta to
// the record's printer port (a file); every label that reached the port is kept, in order.
// A port that cannot be written cancels the recorded box with "04-Falha na impressão", as
// the layouts do.
class ImpressoraArquivo : public labels::ImpressaoEtiqueta {
public:
    explicit ImpressoraArquivo(QString pasta) : pasta_(std::move(pasta)) {}
    bool ImprimeLayoutEtiqueta(labels::EtiquetaEmCurso& etiqueta, bool secundaria) override;

    QStringList impressas() const;
    std::function<void(labels::EtiquetaEmCurso&)> antesDeImprimir;   // on the job's thread

private:
    QString pasta_;
    mutable std::mutex mutex_;
    QStringList impressas_;
};

class JobTest : public ::testing::Test {
public:   // table-driven cases reach the fixture
    void SetUp() override;
    void TearDown() override;

    // A record for one ordinary production box of the fixture's order: valid, recorded,
    // printed to the fixture's printer file, no confirmation wait.
    labels::TEtiqueta etiquetaValida() const;
    // Starts a job with the fixture's seam and printer and serves it until it ends.
    std::shared_ptr<labels::TGeraEtiquetaTesteira> executa(const labels::TEtiqueta& etq);
    std::shared_ptr<labels::TGeraEtiquetaTesteira> inicia(const labels::TEtiqueta& etq);

    int caixas(const QString& where = {}, const QVariantMap& params = {});

    // A classic layout printing "<box number>;<weight>" for the box (the layout's SQL can
    // be another); the record's primary layout. Jobs started with porLayout print through
    // the label layouts into the fixture's printer file.
    qint64 layoutClassico(labels::TEtiqueta& etq, const QString& sql = {});
    std::shared_ptr<labels::TGeraEtiquetaTesteira> executaPorLayout(const labels::TEtiqueta& etq);
    QByteArray saidaImpressora() const;

    HostDb& db() { return *db_; }

    QTemporaryDir dir_;
    std::unique_ptr<HostDb> db_;
    std::unique_ptr<ScriptedOperator> op_;
    std::shared_ptr<RetornoTeste> retorno_;
    std::shared_ptr<ImpressoraArquivo> impressora_;
    QString porta_;
    qint64 empresa_ = 0;
    qint64 linha_ = 0;
    qint64 produto_ = 0;
    qint64 lote_ = 0;
    qint64 numeroLote_ = 0;
    OrderIds ordem_;
};

} // namespace etq::test
