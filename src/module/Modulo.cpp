#include "module/Modulo.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/TF_PesquisaGlobal.h"
#include "dialogs/TF_PesquisaGlobal2.h"
#include "dialogs/TF_PesquisaGlobal5.h"
#include "dialogs/TF_PesquisaGlobal5Report.h"
#include "dialogs/WidgetOperator.h"
#include "labels/job/TGeraEtiquetaTesteira.h"
#include "login/FabricaEstacao.h"
#include "login/TF_ImpressaoEtiquetasLogin.h"
#include "module/FormatoData.h"
#include "module/RelogioServidor.h"
#include "module/TDataModule_Library.h"
#include "module/TF_Erro.h"
#include "session/Lookups.h"
#include "session/Operator.h"
#include "session/SessionParams.h"
#include "station/TF_ImpressaoEtiquetas.h"

#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QPointer>

#include <memory>
#include <vector>

namespace etq::module {

dialogs::TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
dialogs::TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
dialogs::TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;
dialogs::TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;
TF_Erro* F_Erro = nullptr;
TDataModule_Library* DataModule_Library = nullptr;

namespace {

bool g_iniciado = false;
// Login forms of non-modal calls: they only hide when they close.
std::vector<QPointer<login::TF_ImpressaoEtiquetasLogin>> g_loginsNaoModais;

// Unloading the library destroys what non-modal calls left (declared after the list, so
// it runs while the list still exists).
struct AoDescarregar {
    ~AoDescarregar() { DescarregaModulo(); }
} g_aoDescarregar;

// Forms and message boxes need the application object of the widget library. A host
// that loads the module brings its own; a host without one gets one made here.
void garanteAplicacao()
{
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw std::runtime_error("O módulo de etiquetas precisa de uma aplicação com interface gráfica.");
        return;
    }
    static int argc = 1;
    static char nome[] = "etiquetas";
    static char* argv[] = {nome, nullptr};
    new QApplication(argc, argv);
}

template <class T>
void libera(T*& referencia)
{
    T* objeto = referencia;
    referencia = nullptr;
    delete objeto;
}

// Label jobs run on threads of their own against the module's database, and a job asked
// for just before the host releases the module must still record its box and print its
// label: the module is released only once every job has ended. A job may be waiting for
// this thread (a message the operator must close), so events keep running meanwhile.
void aguardaEtiquetas()
{
    QElapsedTimer espera;
    espera.start();
    bool avisado = false;
    while (!labels::TGeraEtiquetaTesteira::aguardaTodos(50)) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        if (!avisado && espera.elapsed() > 10000) {
            qWarning() << "LibExit: aguardando o término das etiquetas em impressão";
            avisado = true;
        }
    }
}

QStringList linhasParametros(const QString& texto)
{
    QStringList linhas;
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        QString l = linha;
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (!l.isEmpty())
            linhas << l;
    }
    return linhas;
}

} // namespace

void IniciaModulo(const QString& pastaHost)
{
    if (g_iniciado)
        return;
    garanteAplicacao();
    // Qt's widgets need no start-up of their own before the first form is made.
    F_PesquisaGlobal = new dialogs::TF_PesquisaGlobal();
    F_PesquisaGlobal2 = new dialogs::TF_PesquisaGlobal2();
    F_PesquisaGlobal5 = new dialogs::TF_PesquisaGlobal5();
    F_PesquisaGlobal5Report = new dialogs::TF_PesquisaGlobal5Report();
    F_Erro = new TF_Erro();
    DataModule_Library = new TDataModule_Library(
        pastaHost.isEmpty() ? QCoreApplication::applicationDirPath() : pastaHost);
    DefineFormatoDataCurta(QStringLiteral("dd/MM/yyyy"));
    // A confirmed login opens the production station.
    login::DefineFabricaEstacao([](login::ContextoEstacao& contexto, QWidget* dono) -> QDialog* {
        return new station::TF_ImpressaoEtiquetas(contexto, dono);
    });
    g_iniciado = true;
}

bool ModuloIniciado() { return g_iniciado; }

void DBSync(void*, void* conexao, void*)
{
    IniciaModulo();
    garanteAplicacao();
    if (!session::operatorChannel())
        dialogs::WidgetOperator::install();
    InstalaTratamentoErro(F_Erro);

    db::Database& banco = *DataModule_Library->Database1;
    auto* host = static_cast<db::Connection*>(conexao);
    banco.closeDatasets();
    banco.disconnect();
    banco.adopt(host);

    const QString parametros = session::SincronizaParametrosSessao();

    // The parameter list can only be replaced while no connection is in use.
    banco.disconnect();
    banco.setParams(linhasParametros(parametros));
    banco.adopt(host);

    DataModule_Library->siLangDispatcher_Main.setActiveLanguage(
        NumeroIdioma(banco.param(QStringLiteral("LANGUAGE"))));
}

void Ex_F_ImpressaoEtiquetasLogin(void*, bool modal)
{
    IniciaModulo();
    auto form = std::make_unique<login::TF_ImpressaoEtiquetasLogin>();
    login::F_ImpressaoEtiquetasLogin = form.get();
    if (!modal) {
        g_loginsNaoModais.emplace_back(form.get());
        form.release()->show();
        return;
    }
    const QDateTime servidor = session::DataHoraServidor();
    if (!RelogiosConferem(servidor, RelogioLocal())) {
        session::Message m;
        m.text = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
        m.icon = session::MessageIcon::Warning;
        m.caption = QStringLiteral("Atenção");
        session::askOperator(m);
        return;
    }
    dialogs::runModal(*form);
}

void LibExit()
{
    aguardaEtiquetas();
    libera(F_PesquisaGlobal);
    libera(F_PesquisaGlobal2);
    libera(F_PesquisaGlobal5);
    libera(F_PesquisaGlobal5Report);
    InstalaTratamentoErro(nullptr);
    libera(F_Erro);
    libera(DataModule_Library);
    g_iniciado = false;
}

void DescarregaModulo()
{
    if (!QCoreApplication::instance())
        return;
    for (auto& form : g_loginsNaoModais)
        delete form.data();
    g_loginsNaoModais.clear();
}

} // namespace etq::module
