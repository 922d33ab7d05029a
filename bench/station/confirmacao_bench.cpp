// The weighing confirmation as the operator lives it: the box settles on the scale, the
// confirm button is pressed, and the box's label reaches the printer. Runs the real
// station form (offscreen: the confirmation workflow reads and drives its widgets), the
// real login as its context, the station's label request and the label job with a
// classic layout, printing to a printer file. Scale frames are handed to the station's
// scale reading as a TCP read would bring them (no network in between).
//
// Each iteration is one box: the scale swings through zero (which arms the weighing), the
// weight settles, the button is pressed; the time runs from the press (or, with automatic
// weighing, from the settling frame) until the printer file is closed after the label
// bytes were written (inotify). The job's confirmation panel comes after that and is
// outside the time; so that a thousand boxes do not take 800 ms each, the panel time is
// set to 0 here.
//
// Counters: p50_ms, p99_ms per box; rss_MB and hwm_MB (VmRSS/VmHWM of /proc/self/status)
// after all the boxes (1 000 unless $ETQ_BENCH_STATION_BOXES), rss_inicio_MB once the
// station was open. The database (a plant plus $ETQ_BENCH_ROWS boxes, default 1 000 000,
// of earlier orders of the same product) is built fresh in a temporary folder.
#include "labels/job/TGeraEtiquetaTesteira.h"
#include "login/TF_ImpressaoEtiquetasLogin.h"
#include "session/ConfiguracaoInstalacao.h"
#include "station/LigacaoBalanca.h"
#include "station/PedidoEtiqueta.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "support/CaixasEmMassa.h"
#include "support/HostDb.h"
#include "support/Latencias.h"
#include "support/ScriptedOperator.h"

#include "QuadrosSimulador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace etq;
using scalesim::Protocolo;

namespace {

qint64 caixasDaEstacao()
{
    bool ok = false;
    const qint64 n = qEnvironmentVariable("ETQ_BENCH_STATION_BOXES").toLongLong(&ok);
    return ok && n > 0 ? n : 1000;
}

// Resident memory of this process (MB): "VmRSS" or "VmHWM".
double memoriaMb(const char* campo)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefixo = QByteArray(campo) + ':';
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith(prefixo))
            return linha.mid(prefixo.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Lets the station's events run until the condition holds (a timer wakes the loop for
// conditions no event announces); false when `ms` passed first.
bool esperaAte(const std::function<bool()>& condicao, int ms = 20000)
{
    QTimer despertador;
    despertador.start(1);
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        if (relogio.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Notes the moment the printer file is closed after a write.
class VigiaImpressora {
public:
    explicit VigiaImpressora(const QString& arquivo)
    {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0 || inotify_add_watch(fd_, QFile::encodeName(arquivo).constData(), IN_CLOSE_WRITE) < 0)
            throw std::runtime_error("no watch on the printer file");
        notificador_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notificador_.get(), &QSocketNotifier::activated, [this] {
            char buffer[4096];
            while (::read(fd_, buffer, sizeof buffer) > 0) {
            }
            if (!escrita_)
                escrita_ = std::chrono::steady_clock::now();
        });
    }
    ~VigiaImpressora()
    {
        notificador_.reset();
        if (fd_ >= 0)
            ::close(fd_);
    }
    void rearma() { escrita_.reset(); }
    const std::optional<std::chrono::steady_clock::time_point>& escrita() const { return escrita_; }

private:
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notificador_;
    std::optional<std::chrono::steady_clock::time_point> escrita_;
};

struct Estacao {
    QTemporaryDir pasta;
    std::unique_ptr<test::HostDb> db;
    std::unique_ptr<test::ScriptedOperator> op;
    std::unique_ptr<login::TF_ImpressaoEtiquetasLogin> login;
    station::TF_ImpressaoEtiquetas* estacao = nullptr;
    QString impressora;
    test::OrderIds ordem;
    double rssInicio = 0;

    template <class W>
    W* w(const char* nome)
    {
        W* x = estacao->findChild<W*>(QString::fromLatin1(nome));
        if (!x)
            throw std::runtime_error(std::string("no widget ") + nome);
        return x;
    }
};

// The plant of the station tests' confirmation (a deboning line, an open order of one
// product with a classic layout and a lot, this workstation's generic TCP scale) on a file
// database in `pasta`, plus the bulk of earlier boxes. Runs in a process of its own
// ("--planta <folder>"), so that what building a million boxes leaves in the heap is not
// counted as the station's memory.
int montaPlanta(const QString& pasta)
{
    test::HostDb db(QStringLiteral("OPERADOR"), pasta);
    const qint64 empresa = db.defaultCompany();
    db.employee();
    const qint64 produto = db.product();
    const qint64 linha = db.line();
    const test::OrderIds ordem = db.order(linha, produto, {}, {{"QUANTIDADE_PRODUZIR", 1e9}});
    const qint64 parametros = db.deviceParameters();
    db.scale(parametros, {{"CARACTER_ESTAB", QStringLiteral("E")}, {"UTILIZA_ESTABILIZACAO_BALANCA", 1},
                          {"TAMANHO_STRING", 7}, {"NUMERO_DECIMAIS", 3}, {"INICIO_STRING", 2}, {"FIM_STRING", 3},
                          {"QUANTIDADE_VERIFICACAO_PESO", 3}, {"PROTOCOLO_CAPTURA_PESO", 0},
                          {"DETECTAR_PORTA_SERIAL", 0}, {"TAMANHO_BUFFER", 8}, {"POSICOES_ESTAB", 1},
                          {"POSICOES_PESO", 2}, {"IP_PORTA", 1}});
    db.parameters(empresa, {{"DIAS_LIMITE_PRODUCAO", 5}});
    const qint64 lote = db.lot();
    const qint64 layout = db.layout();
    const qint64 registro = db.layoutRegister(layout);
    db.layoutField(registro, {{"TIPO", QStringLiteral("V")}, {"CONTEUDO", QStringLiteral("NUMERO_CAIXA")}});
    db.update("ORBIS_PCP.ITEM_TABELA_PCP", {{"ID_LAYOUT_EXP", layout}, {"ID_PARAMETRO_LOTE", lote}},
              "ID_ITEM_TABELA_PCP = :i", {{"i", ordem.item}});

    // A year of earlier boxes of the same product on a thousand closed orders, numbered
    // apart from the station's numbers and keyed above the box sequence.
    const qint64 caixas = bench::caixasDesejadas();
    const qint64 diaHoje = QDate(1899, 12, 30).daysTo(QDate::currentDate());
    std::fprintf(stderr, "building %lld boxes in %s ...\n", static_cast<long long>(caixas), qPrintable(pasta));
    bench::preencheCaixas(db.connection(), caixas,
                          {{"ID_LOTE_ENTRADA", "100000000 + n.i"}, {"NUMERO_CAIXA", "'A' || printf('%09d', n.i)"},
                           {"ID_TABELA_PCP", "1000000 + n.i % 1000"}, {"ID_ITEM_TABELA_PCP", "1000000 + n.i % 1000"},
                           {"SEQUENCIAL_PRODUTO", QString::number(produto)}, {"ID_LINHA_PRODUCAO", QString::number(linha)},
                           {"PESO", "10 + (n.i % 1000) / 100.0"}, {"QUANTIDADE", "1"}, {"TARA_TOTAL", "0.5"},
                           {"PRODUCAO", "1"}, {"REIMPRESSAO", "0"}, {"REPROCESSAMENTO", "0"},
                           {"DATA_PRODUCAO", QStringLiteral("%1 - 1 - n.i % 365").arg(diaHoje)},
                           {"CANCELADO", "0"}, {"ESTORNO", "0"}, {"NOME_TERMINAL", "'BALANCA09'"}});
    return 0;
}

void preparaPlanta(Estacao& e)
{
    const QString ini = e.pasta.filePath(QStringLiteral("etiquetas.ini"));
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("Etiquetas/Diretorio"), e.pasta.filePath(QStringLiteral("labels")));
    }
    session::DefineArquivoConfiguracaoInstalacao(ini);
    const QString banco = e.pasta.filePath(QStringLiteral("db"));
    QProcess construtor;
    construtor.setProcessChannelMode(QProcess::ForwardedChannels);
    construtor.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--planta"), banco});
    if (!construtor.waitForFinished(-1) || construtor.exitStatus() != QProcess::NormalExit || construtor.exitCode() != 0)
        throw std::runtime_error("the plant was not built");
    e.db = std::make_unique<test::HostDb>(QStringLiteral("OPERADOR"), banco);
    e.ordem.item = e.db->scalar("SELECT MIN(ID_ITEM_TABELA_PCP) FROM ORBIS_PCP.ITEM_TABELA_PCP").toLongLong();
}

// The login as the station finds it after a confirmed login, the station opened on it,
// production started and the product named.
void abreEstacao(Estacao& e)
{
    e.op = std::make_unique<test::ScriptedOperator>();
    e.impressora = e.pasta.filePath(QStringLiteral("impressora.prn"));
    QFile(e.impressora).open(QIODevice::WriteOnly);
    e.login = std::make_unique<login::TF_ImpressaoEtiquetasLogin>();
    e.login->FormShow();
    e.login->Q_DireitosUsuarioEstorno.close();
    e.login->Q_DireitosUsuarioEstornoBeforeOpen();
    e.login->Q_DireitosUsuarioEstorno.open();
    e.estacao = new station::TF_ImpressaoEtiquetas(*e.login, e.login.get());
    e.estacao->show();
    e.estacao->activateWindow();
    (void)QTest::qWaitForWindowActive(e.estacao);
    e.login->ComboBox1->setEditText(e.impressora);
    e.w<QPushButton>("B_Producao")->click();
    auto* produto = e.w<QLineEdit>("Edit2");
    produto->setFocus();
    QTest::keyClicks(produto, QString::number(1000 + e.db->scalar("SELECT MIN(SEQUENCIAL_PRODUTO) FROM ORBIS_VEN.PRODUTO").toLongLong()));
    QTest::keyClick(produto, Qt::Key_Return);
    if (!esperaAte([&] { return !e.w<QLabel>("Label5")->text().trimmed().isEmpty(); }))
        throw std::runtime_error(("product not entered: " + e.op->messageTexts().join(QLatin1Char('|'))).toStdString());
}

Estacao* aberta = nullptr;

Estacao& estacao()
{
    static Estacao* e = [] {
        auto* x = aberta = new Estacao;
        labels::TGeraEtiquetaTesteira::defineTempoConfirmacao(std::chrono::milliseconds(0));
        preparaPlanta(*x);
        abreEstacao(*x);
        x->rssInicio = memoriaMb("VmRSS");
        return x;
    }();
    return *e;
}

void frame(Estacao& e, double peso, bool estavel)
{
    e.estacao->balanca->leitura.ssClientBalancaRead(scalesim::quadro(Protocolo::Generico, peso, estavel));
}

void BM_ConfirmacaoAteEtiquetaImpressa(benchmark::State& state)
{
    Estacao& e = estacao();
    auto* confirma = e.w<QPushButton>("BitBtn3");
    const bool automatica = e.w<QCheckBox>("CheckBox2")->isChecked();
    VigiaImpressora vigia(e.impressora);
    bench::Latencias lat(bench::Latencias::Unidade::Milissegundos);
    const int antes = e.db->count("ORBIS_PCP.LOTE_ENTRADA", "ID_ITEM_TABELA_PCP = :i", {{"i", e.ordem.item}});
    int caixa = 0;
    for (auto _ : state) {
        const double peso = 12.345 + (caixa++ % 10) / 1000.0;
        auto anterior = station::v_gera_etiqueta(*e.estacao);
        // The box goes on the scale: the empty scale swings (arming the weighing), the
        // load swings and settles.
        frame(e, 0, false);
        frame(e, peso, false);
        vigia.rearma();
        auto inicio = std::chrono::steady_clock::now();
        for (int i = 0; i < 4 && !confirma->isEnabled() && station::v_gera_etiqueta(*e.estacao) == anterior; ++i)
            frame(e, peso, true);
        if (!automatica) {
            if (!confirma->isEnabled()) {
                state.SkipWithError("the confirm button did not come on");
                break;
            }
            inicio = std::chrono::steady_clock::now();
            confirma->click();
        }
        if (!esperaAte([&] { return vigia.escrita().has_value(); })) {
            state.SkipWithError(qPrintable(QStringLiteral("no label printed: ") + e.op->messageTexts().join(QLatin1Char('|'))));
            break;
        }
        const auto duracao = *vigia.escrita() - inicio;
        lat.anota(duracao);
        state.SetIterationTime(std::chrono::duration<double>(duracao).count());
        auto job = station::v_gera_etiqueta(*e.estacao);
        if (!job || job == anterior || !esperaAte([&] { return job->processoTerminado(); })) {
            state.SkipWithError("the label job did not end");
            break;
        }
    }
    lat.relata(state);
    // Every box recorded once, and the last label is the last box's.
    const int gravadas = e.db->count("ORBIS_PCP.LOTE_ENTRADA", "ID_ITEM_TABELA_PCP = :i", {{"i", e.ordem.item}}) - antes;
    QFile impressa(e.impressora);
    impressa.open(QIODevice::ReadOnly);
    const auto job = station::v_gera_etiqueta(*e.estacao);
    if (gravadas != caixa || !job || !impressa.readAll().contains(job->numerosCaixa().value(0).toLatin1()))
        state.SkipWithError(qPrintable(QStringLiteral("%1 boxes recorded of %2 confirmed").arg(gravadas).arg(caixa)));
    state.counters["caixas"] = caixa;
    state.counters["rss_inicio_MB"] = e.rssInicio;
    state.counters["rss_MB"] = memoriaMb("VmRSS");
    state.counters["hwm_MB"] = memoriaMb("VmHWM");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--planta") == 0) {
        QCoreApplication aplicacao(argc, argv);
        return montaPlanta(QString::fromLocal8Bit(argv[2]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    test::ensureApplication();
    benchmark::RegisterBenchmark("BM_ConfirmacaoAteEtiquetaImpressa", BM_ConfirmacaoAteEtiquetaImpressa)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(caixasDaEstacao())
        ->UseManualTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (aberta) {
        // The form waits for its jobs before it goes; then the database folder goes.
        delete aberta->estacao;
        aberta->login.reset();
        aberta->op.reset();
        aberta->db.reset();
        delete aberta;
    }
    return 0;
}
