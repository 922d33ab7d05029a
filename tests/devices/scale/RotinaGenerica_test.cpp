// The generic routine inside the weight reading, automatic weighing, command-driven
// scales, and the dispatch of serial packets and TCP reads to the routines.
#include "EstacaoTeste.h"

#include "devices/PacoteDados.h"
#include "session/Abort.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace etq::testes;
using etq::devices::LeituraBalanca;
using etq::scalesim::Protocolo;

namespace {

using Origem = LeituraBalanca::OrigemConfirmacao;

// Sends each step as a simulator frame of the station's protocol. After each frame it checks the
// confirm light and, where a text is given, the gross label. Failures name the sequence and step
// index.
void percorre(EstacaoTeste& e, const std::vector<Passo>& passos, const char* nome)
{
    for (size_t i = 0; i < passos.size(); ++i) {
        e.pacote(passos[i].peso, passos[i].estavel);
        EXPECT_EQ(e.luz(), passos[i].luz) << nome << ", step " << i;
        if (passos[i].bruto) {
            EXPECT_EQ(e.leitura.lblPesoBruto(), QString::fromLatin1(passos[i].bruto)) << nome << ", step " << i;
        }
    }
}

// The station's limit is 0.5. A stable reading does not arm, and neither does a moving one above
// the limit. A moving 0.3 arms, and the next stable reading lights at once. Moving turns the light
// off and a stable reading turns it on again.
TEST(BalancaGenerica, ArmingAndConfirmLight)
{
    EstacaoTeste e(Protocolo::Generico);
    percorre(e, {
        {12.345, true, false, "12.345"},   // not armed
        {12.345, false, false, nullptr},   // moving above the limit does not arm
        {0.3, false, false, "0.300"},      // moving below the limit arms
        {12.345, true, true, "12.345"},    // stable and armed: confirmable at once
        {12.345, false, false, nullptr},
        {12.345, true, true, nullptr},
    }, "generic");
    // The tare is 0, so the whole gross is recorded.
    EXPECT_DOUBLE_EQ(e.leitura.Peso_Gravar, 12.345);
    EXPECT_GT(e.sinais.mensagensPendentes, 0);

    // After confirming, stable readings stay dark until a moving zero rearms the station.
    e.confirmou();
    percorre(e, {{12.345, true, false, nullptr}, {0, true, false, "0.000"}}, "after confirming");
    EXPECT_FALSE(e.leitura.Nova_Pesagem) << "a stable zero shows, it does not arm";
    percorre(e, {{0, false, false, nullptr}, {4, true, true, "4.000"}}, "back through a moving zero");

    // A net of 12.345 - 20 = -7.655 keeps the light off while limits are enforced; it lights once
    // they are off.
    e.ctx.vTara = 20;                      // net below zero while limits are enforced
    percorre(e, {{12.345, true, false, nullptr}}, "negative net");
    EXPECT_EQ(e.leitura.lblPesoLiq(), "-7.655");
    e.ctx.vValidaPesoMinimoMaximo = false;
    percorre(e, {{12.345, true, true, nullptr}}, "negative net, limits off");
}

// With the product closed, a moving 30, far above the 0.5 limit, still arms.
TEST(BalancaGenerica, ClosedProductArmsOnAnyMovingReading)
{
    EstacaoTeste e(Protocolo::Generico);
    e.ctx.vProdutoAberto = false;
    percorre(e, {{30, false, false, nullptr}, {30, true, true, nullptr}}, "closed product");
}

// A reading of 10 with tare 0.5 gives net 9.5. The gross shown is 9.7, which is the net plus the
// 0.2 aggregated tare.
TEST(BalancaGenerica, PlasticPackagingShowsTheGrossWithItsAggregatedTare)
{
    EstacaoTeste e(Protocolo::Generico);
    e.ctx.vEmbalagemPlastica = 1;
    e.ctx.vTara = 0.5;
    e.ctx.vTaraAgregada = 0.2;
    e.pacote(10, true);
    EXPECT_EQ(e.leitura.lblPesoBruto(), "9.700");
    EXPECT_EQ(e.leitura.lblPesoLiq(), "9.500");
    EXPECT_DOUBLE_EQ(e.leitura.Peso_Gravar, 9.5);
}

// In each case a moving zero arms and a stable 6.5 confirms by itself exactly once, with origin
// BotaoConfirma. The quantity check runs only in production mode with no origin and no generic
// label. File polling is off during the confirmation and back on afterwards, unless the terminal
// has no serial devices.
TEST(BalancaGenerica, AutomaticWeighingConfirmsOnTheFirstConfirmableReading)
{
    struct Caso {
        const char* nome;
        QString operacao, origem;
        int generica;
        bool automatica, parametrizado;
        int verificacoes, confirmacoes;
        bool switchAfter;
    };
    const Caso casos[] = {
        {"production", "PR", "", 0, true, true, 1, 1, true},
        {"reprint mode", "RE", "", 0, true, true, 0, 1, true},
        {"process type T", "PR", "T", 0, true, true, 0, 1, true},
        {"generic label", "PR", "", 1, true, true, 0, 1, true},
        {"no serial devices: the switch stays off", "PR", "", 0, true, false, 1, 1, false},
    };
    for (const Caso& c : casos) {
        EstacaoTeste e(Protocolo::Generico);
        e.ctx.vOperacao = c.operacao;
        e.ctx.vOrigem = c.origem;
        e.ctx.vGenerica = c.generica;
        e.ctx.vPesagemAutomatica = c.automatica;
        e.leitura.parametroPeriferico.TerminalSemPortaSerial = c.parametrizado ? 0 : 1;
        e.leitura.setB_Liga(true);
        bool switchWhenConfirming = true;
        // Captures the polling switch at the moment the confirmation signal fires.
        QObject::connect(&e.leitura, &LeituraBalanca::confirmaPesagem, [&] { switchWhenConfirming = e.leitura.b_Liga(); });

        e.pacote(0, false);
        e.pacote(6.5, true);
        EXPECT_EQ(e.sinais.verificacoesQuantidade, c.verificacoes) << c.nome;
        ASSERT_EQ(e.sinais.confirmacoes.size(), c.confirmacoes) << c.nome;
        EXPECT_EQ(e.sinais.confirmacoes.first(), Origem::BotaoConfirma) << c.nome;
        EXPECT_FALSE(switchWhenConfirming) << c.nome << ": the file polling stops while confirming";
        EXPECT_EQ(e.leitura.b_Liga(), c.switchAfter) << c.nome;
        EXPECT_FALSE(e.leitura.Nova_Pesagem) << c.nome;
        // Switched off before the station is destroyed at the end of the iteration.
        e.leitura.setB_Liga(false);
    }

    // Without automatic weighing the light comes on and the operator confirms.
    EstacaoTeste m(Protocolo::Generico);
    m.pacote(0, false);
    m.pacote(6.5, true);
    EXPECT_TRUE(m.luz());
    EXPECT_TRUE(m.sinais.confirmacoes.isEmpty());
    EXPECT_EQ(m.sinais.verificacoesQuantidade, 0);
    EXPECT_TRUE(m.leitura.Nova_Pesagem);
}

// An exception from the confirmation handler becomes exactly one error message, with only an Ok
// button. Its text is the fixed prefix followed by the exception's text.
TEST(BalancaGenerica, ErrorsOfTheRoutineAreShownToTheOperator)
{
    CanalGravado canal;
    EstacaoTeste e(Protocolo::Generico);
    e.ctx.vPesagemAutomatica = true;
    QObject::connect(&e.leitura, &LeituraBalanca::confirmaPesagem, [] { throw std::runtime_error("impressora sem papel"); });
    e.pacote(0, false);
    e.pacote(6.5, true);
    ASSERT_EQ(canal.mensagens.size(), 1);
    EXPECT_EQ(canal.mensagens[0].text, QStringLiteral("Erro na Rotina de Pesagem Genérica. Erro:impressora sem papel"));
    EXPECT_EQ(canal.mensagens[0].icon, etq::session::MessageIcon::Error);
    EXPECT_EQ(canal.mensagens[0].buttons, QList<etq::session::Answer>{etq::session::AnswerOk});
}

// A silent abort raised by the quantity check leaves pacote as SilentAbort. It raises no message,
// and the confirmation never runs.
TEST(BalancaGenerica, SilentAbortOfTheStationPassesWithoutAMessage)
{
    CanalGravado canal;
    EstacaoTeste e(Protocolo::Generico);
    e.ctx.vPesagemAutomatica = true;
    QObject::connect(&e.leitura, &LeituraBalanca::verificaQuantidadeProduzida, [] { etq::session::abortSilently(); });
    e.pacote(0, false);
    EXPECT_THROW(e.pacote(6.5, true), etq::session::SilentAbort);
    EXPECT_TRUE(canal.mensagens.isEmpty());
    EXPECT_TRUE(e.sinais.confirmacoes.isEmpty());
}

// Routine type "G" selects the generic routine whatever the model. With "F" or an empty type the
// model name decides, ignoring case and surrounding blanks. A model with no routine, such as PRIX,
// leaves the gross empty.
TEST(BalancaDespacho, RoutineChosenByRoutineTypeAndModel)
{
    struct Caso { const char* tipo; const char* modelo; Protocolo quadro; const char* bruto; };
    const Caso casos[] = {
        {"G", "TOLEDO", Protocolo::Generico, "3.500"},     // "G" wins over the model name
        {"F", " toledo ", Protocolo::Toledo, "3.500"},
        {"F", "LIDER", Protocolo::Lider, "003.500"},
        {"F", "Libratek", Protocolo::Libratek, "3.500"},
        {"F", "DIGITRON", Protocolo::Digitron, "3.500"},
        {"F", "PRIX", Protocolo::Toledo, ""},              // any other model reads nothing
        {"", "TOLEDO", Protocolo::Toledo, "3.500"},
    };
    for (const Caso& c : casos) {
        EstacaoTeste e(c.quadro);
        e.leitura.parametroPeriferico.TipoRotinaBalanca = QString::fromLatin1(c.tipo);
        e.leitura.NOME_MODELO_BALANCA = QString::fromLatin1(c.modelo);
        e.pacote(3.5, true);
        EXPECT_EQ(e.leitura.lblPesoBruto(), QString::fromLatin1(c.bruto)) << c.tipo << "/" << c.modelo;
    }
}

// With a standard weight or a weight file set, both serial packets and TCP reads are ignored. The
// empty StringSerial shows that TCP data is not even buffered.
TEST(BalancaDespacho, StandardWeightOrWeightFileIgnoresTheScale)
{
    for (int caso = 0; caso < 2; ++caso) {
        EstacaoTeste e(Protocolo::Generico);
        e.leitura.parametroPeriferico.protocoloBalancaPrix = 1;
        e.leitura.ConfiguraObjetoBalanca();
        if (caso == 0)
            e.ctx.vPesoPadrao = true;
        else
            e.ctx.vArquivoBalanca = QStringLiteral("/tmp/peso-balanca.txt");
        e.pacote(3.5, true);
        // Three whole frames in one TCP read.
        e.leitura.ssClientBalancaRead(etq::scalesim::quadro(Protocolo::Generico, 3.5, true).repeated(3));
        EXPECT_EQ(e.leitura.lblPesoBruto(), "") << caso;
        EXPECT_TRUE(e.sinais.confirmacoes.isEmpty()) << caso;
        EXPECT_TRUE(e.leitura.objBalanca.StringSerial().isEmpty()) << caso;
    }
}

// On a command-driven scale each packet completes the weighing regardless of its stability mark.
TEST(BalancaDespacho, CommandDrivenScaleCompletesTheWeighingAfterEachPacket)
{
    EstacaoTeste e(Protocolo::Generico);
    e.leitura.parametroPeriferico.protocoloBalancaPrix = 1;
    e.leitura.ConfiguraObjetoBalanca();
    EXPECT_TRUE(e.leitura.objBalanca.UtilizaProtocoloPrt1());
    e.leitura.Nova_Pesagem = true;         // the confirm button armed it and sent the command
    e.pacote(7.25, false);                 // the scale's own mark does not matter
    EXPECT_TRUE(e.luz());
    EXPECT_EQ(e.sinais.confirmacoes, QList<Origem>{Origem::PacoteBalanca});

    // Weighing not active: nothing is read, the confirm handler still runs (it decides).
    e.ctx.vPesagemAtiva = false;
    e.pacote(8, true);
    EXPECT_EQ(e.sinais.confirmacoes.size(), 2);
    EXPECT_EQ(e.leitura.lblPesoBruto(), "7.250");
}

// A read holding noise and a partial frame shows nothing, yet it still records the time of the
// last read. The rest of the frame shows 2.750 and lights the confirm. TCP reads never add a
// confirmation, even on a command-driven setup.
TEST(BalancaDespacho, TcpReadsAreFramedAndReadWithoutCommandCompletion)
{
    EstacaoTeste e(Protocolo::Generico, true);
    e.leitura.parametroPeriferico.protocoloBalancaPrix = 1;
    e.leitura.ConfiguraObjetoBalanca();
    e.leitura.Nova_Pesagem = true;
    const QByteArray q = etq::scalesim::quadro(Protocolo::Generico, 2.75, true);
    e.leitura.ssClientBalancaRead("ruido" + q.left(4));
    EXPECT_EQ(e.leitura.lblPesoBruto(), "");
    EXPECT_TRUE(e.leitura.objBalanca.UltimaLeituraBalanca().isValid());
    e.leitura.ssClientBalancaRead(q.mid(4));
    EXPECT_EQ(e.leitura.lblPesoBruto(), "2.750");
    EXPECT_TRUE(e.luz());
    EXPECT_TRUE(e.sinais.confirmacoes.isEmpty());

    EstacaoTeste t(Protocolo::Toledo, true);
    // Three stable Toledo frames over TCP (0, then 9.5 twice) are enough to light the confirm.
    for (double p : {0.0, 9.5, 9.5})
        t.leitura.ssClientBalancaRead(etq::scalesim::quadro(Protocolo::Toledo, p, true));
    EXPECT_TRUE(t.luz());
    EXPECT_EQ(t.leitura.lblPesoBruto(), "9.500");
}

// ConfiguraObjetoBalanca copies each generic setting to the scale object, except FormaEnvioPeso,
// which stays 0.
TEST(BalancaDespacho, ConfiguraObjetoBalancaCopiesTheGenericSettings)
{
    EstacaoTeste e(Protocolo::Generico);
    auto& p = e.leitura.parametroPeriferico;
    p.PosicoesInicioEstab = 4;
    p.CaracterEstab = "S";
    p.PosicoesInicioPeso = 6;
    p.TamanhoString = 8;
    p.NumeroDecimais = 2;
    p.UtilizaEstabilizacaoBalanca = 0;
    p.QuantidadeVerificacaoPeso = 3;
    p.protocoloBalancaPrix = 0;
    p.TamanhoBuffer = 70000;           // kept in 16 bits, as the scale object always held it
    p.CaracterInicio = 13;
    p.FormaEnvioPeso = 1;              // never handed on
    e.leitura.ConfiguraObjetoBalanca();
    const auto& b = e.leitura.objBalanca;
    EXPECT_EQ(b.PosicaoCaracterEstabilizacao(), 4);
    EXPECT_EQ(b.CaracterPesoEstavel(), "S");
    EXPECT_EQ(b.PosicaoInicioPeso(), 6);
    EXPECT_EQ(b.TamanhoPeso(), 8);
    EXPECT_EQ(b.CasasDecimaisPeso(), 2);
    EXPECT_EQ(b.UtilizaEstabilizacaoBalanca(), 0);
    EXPECT_EQ(b.QuantidadeVerificacoesPeso(), 3);
    EXPECT_FALSE(b.UtilizaProtocoloPrt1());
    // 70000 does not fit in 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(b.TamanhoBuffer(), std::int16_t(70000 - 65536));
    EXPECT_EQ(b.CaracterInicioString(), 13);
    EXPECT_EQ(b.FormaEnvioPeso(), 0);
}

// Packets arrive through the framer. The first automatic confirmation throws and its text must
// reach the error signal. The second aborts silently and must leave no error and not escape
// recebe. Two zero-then-five cycles give exactly two confirmations.
TEST(BalancaDespacho, UnexpectedFailuresOfTheStationReachTheErrorSignal)
{
    EstacaoTeste e(Protocolo::Toledo);
    etq::devices::PacoteDados framer;
    framer.setStringInicio(QStringLiteral("\x02"));
    framer.setStringFim(QStringLiteral("\x03"));
    framer.setIncluiStrings(true);
    e.leitura.anexaPacoteDados(&framer);
    e.ctx.vPesagemAutomatica = true;
    int vezes = 0;
    QObject::connect(&e.leitura, &LeituraBalanca::confirmaPesagem, [&] {
        if (++vezes == 1)
            throw std::runtime_error("falha inesperada");
        etq::session::abortSilently();
    });
    for (double p : {0.0, 5.0, 5.0, 0.0, 5.0, 5.0})
        framer.recebe(QString::fromLatin1(etq::scalesim::quadro(Protocolo::Toledo, p, true)));
    EXPECT_EQ(vezes, 2);
    EXPECT_EQ(e.sinais.erros, QStringList{"falha inesperada"});
}

} // namespace
