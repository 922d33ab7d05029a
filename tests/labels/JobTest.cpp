/*
 * Builds the shared fixture for the label job tests. RetornoTeste hands each station call from the
 * job's thread to the thread that runs atende(), and blocks the job until that call has run there.
 * ImpressoraArquivo writes a small label file for each box, sends it through ImprimePorta, and
 * keeps what the port file then holds. JobTest sets up a temporary configuration, a host database
 * and one valid box record, and starts jobs on them. executa and executaPorLayout serve the job
 * until it ends, while inicia leaves that to the caller.
 */
#include "labels/JobTest.h"

#include "devices/ConfiguracaoInstalacao.h"
#include "devices/SaidaImpressora.h"
#include "labels/recording/CancelaEtiqueta.h"
#include "session/Operator.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>

#include <chrono>

namespace etq::test {

void RetornoTeste::naTela(std::function<void()> chamada)
{
    // The queue holds the address of this call's own std::function, which stays alive on this
    // stack until the wait below ends. Completion is matched by that address, so several jobs
    // waiting at once each wake only for their own call.
    std::unique_lock trava(mutex_);
    fila_.push_back(&chamada);
    cv_.notify_all();
    cv_.wait(trava, [&] {
        for (auto* f : feitas_)
            if (f == &chamada)
                return true;
        return false;
    });
    // Erasing the entry keeps feitas_ small, and a later call that happens to reuse the same stack
    // address can't be taken as already done.
    std::erase(feitas_, &chamada);
}

bool RetornoTeste::atende(const QList<std::shared_ptr<labels::TGeraEtiquetaTesteira>>& jobs, int milissegundos)
{
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        std::function<void()>* chamada = nullptr;
        {
            std::unique_lock trava(mutex_);
            // The 5 ms timeout makes the loop come back to check whether the jobs have ended and
            // whether time is up, even when no call arrives.
            cv_.wait_for(trava, std::chrono::milliseconds(5), [&] { return !fila_.empty(); });
            if (!fila_.empty()) {
                chamada = fila_.front();
                fila_.pop_front();
            }
        }
        if (chamada) {
            (*chamada)();
            std::lock_guard trava(mutex_);
            feitas_.push_back(chamada);
            cv_.notify_all();
            continue;
        }
        // Jobs are checked only when the queue is empty, so every pending call is served before
        // atende returns. An empty job list returns true at once.
        bool todos = true;
        for (const auto& job : jobs)
            todos = todos && job->processoTerminado();
        if (todos)
            return true;
        // The timeout applies only between calls. A single long call can run past it.
        if (relogio.elapsed() > milissegundos)
            return false;
    }
}

void RetornoTeste::mostraMensagem(const QString& texto, int tamanhoFonte, bool somErro)
{
    // Capturing by reference works here because naTela returns only after the lambda has run on
    // the serving thread.
    naTela([&] {
        mensagens.append({texto, tamanhoFonte, somErro});
        session::Message m;
        m.style = session::MessageStyle::Standard;
        m.text = texto;
        m.fontSize = tamanhoFonte;
        m.errorSound = somErro;
        session::askOperator(m);
        if (aoMostrar)
            aoMostrar();
    });
}

void RetornoTeste::inicioJob(int qtdEtiquetas, bool)
{
    naTela([&] { eventos << QStringLiteral("inicio %1").arg(qtdEtiquetas); });
}

void RetornoTeste::aposEtiqueta(int iteracao, int qtdEtiquetas, bool, const labels::ReaberturasEstacao&)
{
    naTela([&] { eventos << QStringLiteral("apos %1 de %2").arg(iteracao).arg(qtdEtiquetas); });
}

void RetornoTeste::painelConfirmacao(bool visivel)
{
    naTela([&] {
        eventos << QStringLiteral("painel %1").arg(visivel ? 1 : 0);
        // The timer starts when the panel is shown and is read when it is hidden. painelVisivelMs
        // stays -1 if the panel is never hidden.
        if (visivel)
            painel_.start();
        else
            painelVisivelMs = painel_.elapsed();
    });
}

void RetornoTeste::etiquetasInternasGravadas(const QVariant& idLoteEntrada)
{
    // An exception thrown here reaches the job as the station's would.
    std::exception_ptr erro;
    // An exception doesn't cross threads on its own. It is caught on the serving thread and
    // rethrown here, on the job's thread; left uncaught, it would escape atende instead.
    naTela([&] {
        try {
            if (aoGravarInternas)
                aoGravarInternas(idLoteEntrada);
        } catch (...) {
            erro = std::current_exception();
        }
    });
    if (erro)
        std::rethrow_exception(erro);
}

bool ImpressoraArquivo::ImprimeLayoutEtiqueta(labels::EtiquetaEmCurso& atual, bool secundaria)
{
    const labels::TEtiqueta& e = atual.etiqueta();
    // Secondary labels report success without writing a file or touching the port.
    if (secundaria)
        return true;   // no secondary layout in these tests
    if (antesDeImprimir)
        antesDeImprimir(atual);
    const QString arquivo = pasta_ + QStringLiteral("/etiqueta-") + e.numeroCaixa + QStringLiteral(".txt");
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // For box "000000123" with a net weight of 12.345, this writes
        // "CAIXA=000000123;\r\nPESO=12.345" as Latin-1.
        f.write(QStringLiteral("CAIXA=%1;\r\nPESO=%2").arg(e.numeroCaixa).arg(e.pesoLiquido, 0, 'f', 3).toLatin1());
    }
    // A nonzero result from ImprimePorta clears the printed flag and cancels the recorded box with
    // MotivoFalhaImpressao.
    if (devices::ImprimePorta(atual, arquivo, e.portaImpressora) != 0) {
        atual.etiquetaImpressa = false;
        labels::CancelaEtiqueta(atual, labels::MotivoFalhaImpressao);
        return false;
    }
    // This records the port file's whole content, trimmed, as it stands after this print. If the
    // port can't be read, nothing is added.
    QFile porta(e.portaImpressora);
    if (porta.open(QIODevice::ReadOnly)) {
        // Printing runs on the job's thread while impressas() is read on the test's thread, so
        // both take the mutex.
        std::lock_guard trava(mutex_);
        impressas_ << QString::fromLatin1(porta.readAll()).trimmed();
    }
    atual.etiquetaImpressa = true;
    return true;
}

QStringList ImpressoraArquivo::impressas() const
{
    std::lock_guard trava(mutex_);
    // Returns a copy taken under the lock.
    return impressas_;
}

void JobTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    // The layouts write their label files into a directory of this test.
    const QString ini = dir_.filePath(QStringLiteral("etiquetas.ini"));
    {
        // The QSettings is scoped so that it is destroyed and written to disk before the
        // configuration file is installed.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("Etiquetas/Diretorio"), dir_.filePath(QStringLiteral("labels")));
    }
    devices::DefineArquivoConfiguracaoInstalacao(ini);
    db_ = std::make_unique<HostDb>();
    op_ = std::make_unique<ScriptedOperator>();
    retorno_ = std::make_shared<RetornoTeste>();
    impressora_ = std::make_shared<ImpressoraArquivo>(dir_.path());
    porta_ = dir_.filePath(QStringLiteral("impressora.txt"));
    empresa_ = db().defaultCompany();
    linha_ = db().line();
    produto_ = db().product();
    lote_ = db().lot();
    // Reads the lot number from the lot parameter row that db().lot() returned.
    numeroLote_ = db().scalar(QStringLiteral("SELECT NUMERO_LOTE FROM ORBIS_PCP.PARAMETRO_LOTE WHERE ID_PARAMETRO_LOTE = :l"),
                              {{"l", lote_}}).toLongLong();
    ordem_ = db().order(linha_, produto_);
}

void JobTest::TearDown()
{
    // All jobs must have ended before the operator and the database they use are destroyed.
    ASSERT_TRUE(labels::TGeraEtiquetaTesteira::aguardaTodos(30000));
    op_.reset();
    db_.reset();
    devices::DefineArquivoConfiguracaoInstalacao(QString());
}

qint64 JobTest::layoutClassico(labels::TEtiqueta& etq, const QString& sql)
{
    const qint64 layout = sql.isEmpty() ? db().layout() : db().layout({{"SQL", sql}});
    const qint64 registro = db().layoutRegister(layout);
    // Three fields make up the layout: the box number variable, a literal ";", and the weight
    // variable with its format.
    db().layoutField(registro, {{"TIPO", "V"}, {"CONTEUDO", "NUMERO_CAIXA"}, {"NOME", "NUMERO_CAIXA"}});
    db().layoutField(registro, {{"TIPO", "C"}, {"CONTEUDO", ";"}, {"NOME", ";"}});
    db().layoutField(registro, {{"TIPO", "V"}, {"CONTEUDO", "PESO"}, {"NOME", "PESO"}, {"FORMATO", "990D000"}});
    // The new layout becomes the record's primary layout, stored as a double like the other ids.
    etq.idLayoutImpressao = double(layout);
    return layout;
}

std::shared_ptr<labels::TGeraEtiquetaTesteira> JobTest::executaPorLayout(const labels::TEtiqueta& etq)
{
    // No printer object is passed, so printing goes through the label layouts to the port file.
    auto job = labels::TGeraEtiquetaTesteira::CriarEtq(etq, false, retorno_);
    EXPECT_TRUE(retorno_->atende(job));
    return job;
}

QByteArray JobTest::saidaImpressora() const
{
    QFile f(porta_);
    // Returns empty bytes when nothing has written the port file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

labels::TEtiqueta JobTest::etiquetaValida() const
{
    labels::TEtiqueta e;
    e.geraLoteEntrada = true;
    e.validaTesteira = true;
    e.imprimeTesteira = true;
    e.qtdEtiquetas = 1;
    e.validaPeso = true;
    e.validaTara = true;
    e.origemProcessoLinha = QStringLiteral("D");
    e.operacaoProcessoTela = QStringLiteral("PR");
    e.sequencialProduto = double(produto_);
    // Product id 1 gives code "1001".
    e.codigoProduto = QString::number(1000 + produto_);
    e.unidadeMedidaProduto = QStringLiteral("P");
    e.portaImpressora = porta_;
    e.qtdPC = 2;
    e.tara = 0.5;
    e.pesoLiquido = 12.345;
    // The gross weight is the tare plus the net weight: 0.5 + 12.345 = 12.845.
    e.pesoBruto = 12.845;
    // Dates are set to midnight today, with validity 30 days later.
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    e.dataProducao = hoje;
    e.dataImpressa = hoje;
    e.dataValidade = hoje.addDays(30);
    e.producao = 1;
    e.tipoMovimento = 1;
    e.especieMovimento = QStringLiteral("PRD");
    e.codigoSif = QStringLiteral("1234");
    e.numeroLote = double(numeroLote_);
    e.idParametroLote = double(lote_);
    e.tipoEmbalagem = 1;
    e.idTabelaPcp = double(ordem_.order);
    e.idItemTabelaPcp = double(ordem_.item);
    e.idLinhaProducao = double(linha_);
    e.codigoEmpresa = empresa_;
    e.nomeTerminal = QStringLiteral("ESTACAO-TESTE");
    return e;
}

std::shared_ptr<labels::TGeraEtiquetaTesteira> JobTest::inicia(const labels::TEtiqueta& etq)
{
    // The job isn't served here; the caller must call atende for it to progress.
    return labels::TGeraEtiquetaTesteira::CriarEtq(etq, false, retorno_, impressora_);
}

std::shared_ptr<labels::TGeraEtiquetaTesteira> JobTest::executa(const labels::TEtiqueta& etq)
{
    auto job = inicia(etq);
    EXPECT_TRUE(retorno_->atende(job));
    return job;
}

int JobTest::caixas(const QString& where, const QVariantMap& params)
{
    return db().count(QStringLiteral("ORBIS_PCP.LOTE_ENTRADA"), where, params);
}

} // namespace etq::test
