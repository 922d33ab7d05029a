// The TCP scale's connection against a real server on 127.0.0.1.
#include "devices/ParametrizacaoPeriferico.h"
#include "devices/Rotinas.h"
#include "support/ScriptedOperator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace etq::devices;
using etq::test::ScriptedOperator;

namespace {

// Builds the parameters of a TCP scale on 127.0.0.1. The tests rely on the communication code "I"
// to reach the TCP path.
TParametrizacaoPeriferico balancaTcp(quint16 porta)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = QStringLiteral("I");
    p.balancaIP = QStringLiteral("127.0.0.1");
    // The field is a signed 16-bit number, so ports above 32767 wrap to negative values. For
    // example, 40000 is stored as 40000 − 65536 = −25536.
    p.balancaIpPorta = static_cast<std::int16_t>(porta);
    return p;
}

// A port on 127.0.0.1 where nobody listens: taken from a server that is closed again.
quint16 portaFechada()
{
    QTcpServer s;
    // Port 0 lets the system choose a free port, and serverPort reads it back before close
    // releases it.
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

// Each test gets a fresh server listening on a system-chosen loopback port. The ScriptedOperator
// collects every message shown to the operator, so the tests can require that there were none.
class BalancaTcpTest : public ::testing::Test {
protected:
    // An ASSERT in SetUp stops the test before its body runs if the server cannot listen.
    void SetUp() override { ASSERT_TRUE(servidor_.listen(QHostAddress::LocalHost, 0)); }

    ScriptedOperator operador_;
    QTcpServer servidor_;
};

TEST_F(BalancaTcpTest, ConectaEDadosDaBalancaChegam)
{
    QTcpSocket socket;
    // For a TCP scale the open call is expected to return false even when the server is up.
    // Success is judged by AguardaConexaoBalanca on the next line.
    EXPECT_FALSE(AbrePortaBalanca(&socket, balancaTcp(servidor_.serverPort())));
    ASSERT_TRUE(AguardaConexaoBalanca(&socket));
    EXPECT_TRUE(SocketAtivo(&socket));
    // The socket may still be connecting, so waitForConnected covers the state just before
    // ConnectedState.
    EXPECT_TRUE(socket.state() == QAbstractSocket::ConnectedState || socket.waitForConnected(5000));
    EXPECT_TRUE(operador_.messages().isEmpty());

    // The wait let events run, so the server may have taken the connection already.
    ASSERT_TRUE(servidor_.hasPendingConnections() || servidor_.waitForNewConnection(5000));
    QTcpSocket* lado = servidor_.nextPendingConnection();
    ASSERT_NE(lado, nullptr);
    lado->write("\x02" "  12.345\x03");
    ASSERT_TRUE(lado->waitForBytesWritten(5000));
    ASSERT_TRUE(socket.waitForReadyRead(5000));
    // The socket hands over the frame byte for byte, with no framing of its own.
    EXPECT_EQ(socket.readAll(), QByteArray("\x02" "  12.345\x03"));

    // Reopening drops the old connection first and connects again.
    EXPECT_FALSE(AbrePortaBalanca(&socket, balancaTcp(servidor_.serverPort())));
    EXPECT_TRUE(AguardaConexaoBalanca(&socket));

    // FechaPorta leaves the socket unconnected, and a second call on it is expected to show no
    // message.
    FechaPorta(&socket);
    EXPECT_FALSE(SocketAtivo(&socket));
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
    FechaPorta(&socket);   // closing a closed socket does nothing
    EXPECT_TRUE(operador_.messages().isEmpty());
}

TEST_F(BalancaTcpTest, BalancaForaDoArAvisaComHostEPorta)
{
    const quint16 porta = portaFechada();
    QTcpSocket socket;
    // Nothing listens on this port, so the connection is refused and the wait below must report
    // failure.
    EXPECT_FALSE(AbrePortaBalanca(&socket, balancaTcp(porta)));
    EXPECT_FALSE(AguardaConexaoBalanca(&socket));
    // Exactly one warning is expected, and its text names the host and the port the scale was
    // given.
    ASSERT_EQ(operador_.messages().size(), 1);
    const auto m = operador_.messages().first();
    EXPECT_EQ(m.text, QStringLiteral("Porta de Comunicação parametrizada \"127.0.0.1:%1\" não existe ou está "
                                     "indisponível.")
                          .arg(porta));
    EXPECT_EQ(m.caption, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(m.icon, etq::session::MessageIcon::Warning);
}

TEST(BalancaTcp, PortaAcimaDe32767GuardadaComSinalAindaConecta)
{
    ScriptedOperator operador;
    // Find a listening port above 32767 (the field is a 16-bit signed number).
    QTcpServer servidor;
    // The loop tries ports 40000 to 40199 until one listens. Every candidate is above 32767, so
    // the stored port comes out negative.
    for (quint16 p = 40000; p < 40200 && !servidor.isListening(); ++p)
        servidor.listen(QHostAddress::LocalHost, p);
    ASSERT_TRUE(servidor.isListening());
    const TParametrizacaoPeriferico par = balancaTcp(servidor.serverPort());
    // This guards that the negative case is really exercised and not skipped by a low port.
    ASSERT_LT(par.balancaIpPorta, 0);
    QTcpSocket socket;
    AbrePortaBalanca(&socket, par);
    EXPECT_TRUE(AguardaConexaoBalanca(&socket));
    // The peer port must equal the server port, so the negative field was read back as unsigned,
    // for example −25536 back to 40000.
    EXPECT_EQ(socket.peerPort(), servidor.serverPort());
}

} // namespace
