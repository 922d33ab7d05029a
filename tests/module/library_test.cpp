// A host-like process loads the real libetiquetas.so with dlopen and calls its three
// exports on its own database connection, as etiquetas-host does. The operator is played
// from outside the module: this program only sees the module's windows through Qt.
#include "db/Connection.h"
#include "host/HostInit.h"
#include "host/HostRoutines.h"
#include "host/HostSql.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>

namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using LoginFn = void (*)(void*, bool);
using LibExitFn = void (*)();

// The library this build made (ETQ_LIBETIQUETAS in the environment names another).
QString caminhoBiblioteca()
{
    const QString outra = qEnvironmentVariable("ETQ_LIBETIQUETAS");
    return outra.isEmpty() ? QStringLiteral(ETQ_LIBETIQUETAS) : outra;
}

void garanteAplicacao()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char nome[] = "host-de-teste";
    static char* argv[] = {nome, nullptr};
    new QApplication(argc, argv);
}

QWidget* janelaVisivel(const QString& nome)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible())
            return w;
    return nullptr;
}

TEST(ModuleLibraryTest, HostLoadsTheModuleAndCallsTheThreeExports)
{
    garanteAplicacao();
    // The host's database in a directory of its own, with the demo plant, as
    // `etiquetas-host init --demo` makes it; the host logs in as the demo operator.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    etq::host::InitOptions init;
    init.directory = pasta.filePath(QStringLiteral("banco"));
    init.demo = true;
    init.passwords = {QStringLiteral("senha-do-operador"), QStringLiteral("senha-do-supervisor")};
    etq::host::initDatabase(init);
    auto conexao = etq::db::Connection::openEmbedded(init.directory, QStringLiteral("operador"),
                                                     init.passwords.operador);
    etq::host::registerHostRoutines(*conexao);
    const struct {
        const char* nome;
        QString valor;
    } sessao[] = {{"LANGUAGE", QStringLiteral("1")},
                  {"DEFAULT COMPANY", QStringLiteral("1")},
                  {"SERVER NAME", conexao->location()},
                  {"USER NAME", conexao->user()}};
    int ordem = 0;
    for (const auto& p : sessao)
        etq::host::insertRow(*conexao, QStringLiteral("ORBIS.ORBIS_SESSION"),
                             {{"NAME", QStringLiteral("*BDE*") + QString::fromLatin1(p.nome)},
                              {"C_VALUE", p.valor}, {"N_VALUE", ++ordem}});

    void* biblioteca = dlopen(caminhoBiblioteca().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(biblioteca, nullptr) << dlerror();
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(biblioteca, "DBSync"));
    auto exLogin = reinterpret_cast<LoginFn>(dlsym(biblioteca, "Ex_F_ImpressaoEtiquetasLogin"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(biblioteca, "LibExit"));
    ASSERT_NE(dbSync, nullptr);
    ASSERT_NE(exLogin, nullptr);
    ASSERT_NE(libExit, nullptr);
    // Nothing else of the module is visible to its host.
    EXPECT_EQ(dlsym(biblioteca, "_ZN3etq6module6DBSyncEPvS1_S1_"), nullptr);

    dbSync(nullptr, conexao.get(), nullptr);
    EXPECT_EQ(etq::host::scalar(*conexao, QStringLiteral("SELECT COUNT(*) FROM ORBIS.ORBIS_SESSION")).toInt(), 0)
        << "the module used the session rows once";

    // Modal: a wrong password first, then the right one.
    QStringList linhas;
    QString usuario;
    QStringList mensagens;
    int passo = 0;
    int voltas = 0;
    bool esgotou = false;
    std::function<void()> opera;
    // The polls end with this object, when the modal part is over.
    auto contexto = std::make_unique<QObject>();
    const auto depois = [&] { QTimer::singleShot(20, contexto.get(), [&] { opera(); }); };
    opera = [&] {
        // A bound for a module that never shows what is expected: close everything.
        if (++voltas > 1500) {
            esgotou = true;
            for (QWidget* w : QApplication::topLevelWidgets())
                w->close();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* caixa = qobject_cast<QMessageBox*>(modal)) {
            mensagens << caixa->text();
            if (passo < 2)
                passo = 2;
            depois();
            caixa->done(QMessageBox::Ok);
            return;
        }
        // The right password opens the production station; closing it closes the login.
        if (modal && modal->objectName() == QLatin1String("F_ImpressaoEtiquetas") && passo == 3) {
            passo = 4;
            depois();
            modal->close();
            return;
        }
        // The login's first activation fills in the user.
        if (modal && modal->objectName() == QLatin1String("F_ImpressaoEtiquetasLogin")
            && (passo > 0 || modal->isActiveWindow())) {
            auto* senha = modal->findChild<QLineEdit*>(QStringLiteral("Edit2"));
            auto* ok = modal->findChild<QToolButton*>(QStringLiteral("B_Ok"));
            if (passo == 0) {
                auto* lista = modal->findChild<QComboBox*>(QStringLiteral("DBLookupComboBox2"));
                for (int i = 0; lista && i < lista->count(); ++i)
                    linhas << lista->itemText(i);
                usuario = modal->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text();
                passo = 1;
                QTest::keyClicks(senha, QStringLiteral("nao-e-a-senha"));
                depois();
                QTest::mouseClick(ok, Qt::LeftButton);
                return;
            }
            if (passo == 2) {
                passo = 3;
                senha->clear();
                QTest::keyClicks(senha, init.passwords.operador);
                depois();
                QTest::mouseClick(ok, Qt::LeftButton);
                return;
            }
        }
        depois();
    };
    depois();
    exLogin(nullptr, true);
    contexto.reset();
    EXPECT_FALSE(esgotou);
    EXPECT_EQ(passo, 4) << "the station opened after the right password";
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("Desossa"), QStringLiteral("Embutidos"), QStringLiteral("Miúdos"),
                               QStringLiteral("Tendal")}));
    EXPECT_EQ(usuario, QStringLiteral("OPERADOR"));
    // The demo plant names a serial reader this machine does not have: the station warns.
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_EQ(mensagens.first(), QStringLiteral("Senha e usuário não combinam !"));
    for (const QString& m : mensagens.mid(1))
        EXPECT_TRUE(m.startsWith(QLatin1String("Porta de Comunica"))) << m.toUtf8().constData();
    EXPECT_EQ(janelaVisivel(QStringLiteral("F_ImpressaoEtiquetasLogin")), nullptr);

    // Not modal: the call returns with the login on screen; closing only hides it.
    exLogin(nullptr, false);
    QPointer<QWidget> naoModal = janelaVisivel(QStringLiteral("F_ImpressaoEtiquetasLogin"));
    ASSERT_FALSE(naoModal.isNull());
    QTest::mouseClick(naoModal->findChild<QToolButton*>(QStringLiteral("B_Cancel")), Qt::LeftButton);
    EXPECT_FALSE(naoModal->isVisible());
    EXPECT_FALSE(naoModal.isNull());

    libExit();
    EXPECT_EQ(dlclose(biblioteca), 0);
    EXPECT_TRUE(naoModal.isNull()) << "unloading the module destroys the login it left";
    // The host's connection is still open and its own.
    EXPECT_EQ(etq::host::scalar(*conexao, QStringLiteral("SELECT USER FROM DUAL")).toString(),
              QStringLiteral("OPERADOR"));
}

} // namespace
