#pragma once
// Small helpers of the scale tests: a Qt application for timers and sockets, an event
// loop that runs until a condition holds (bounded, so a broken build fails instead of
// hanging), and an operator channel that records what the operator was shown.
#include "devices/scale/LeituraBalanca.h"
#include "session/Operator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QThread>

#include <functional>

namespace etq::testes {

inline QCoreApplication& aplicacao()
{
    static int argc = 1;
    static char nome[] = "scale_tests";
    static char* argv[] = {nome, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

// Runs the event loop until the condition holds; false when it never did.
inline bool esperaAte(const std::function<bool()>& condicao, int limiteMs = 20000)
{
    aplicacao();
    QDeadlineTimer prazo(limiteMs);
    while (!condicao()) {
        if (prazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

struct CanalGravado : session::OperatorChannel {
    QList<session::Message> mensagens;
    session::Answer show(const session::Message& m) override
    {
        mensagens.append(m);
        return m.defaultButton;
    }
    CanalGravado() { session::setOperatorChannel(this); }
    ~CanalGravado() override { session::setOperatorChannel(nullptr); }
};

// What the station saw: confirm requests and other signals of the reading.
struct Sinais {
    QList<devices::LeituraBalanca::OrigemConfirmacao> confirmacoes;
    int verificacoesQuantidade = 0;
    int atualizacoesTara = 0;
    int mensagensPendentes = 0;
    QStringList erros;

    explicit Sinais(devices::LeituraBalanca& l)
    {
        using devices::LeituraBalanca;
        QObject::connect(&l, &LeituraBalanca::confirmaPesagem, [this](LeituraBalanca::OrigemConfirmacao o) { confirmacoes.append(o); });
        QObject::connect(&l, &LeituraBalanca::verificaQuantidadeProduzida, [this] { ++verificacoesQuantidade; });
        QObject::connect(&l, &LeituraBalanca::atualizaTara, [this] { ++atualizacoesTara; });
        QObject::connect(&l, &LeituraBalanca::mensagensPendentes, [this] { ++mensagensPendentes; });
        QObject::connect(&l, &LeituraBalanca::erroInesperado, [this](const QString& e) { erros.append(e); });
    }
};

} // namespace etq::testes
