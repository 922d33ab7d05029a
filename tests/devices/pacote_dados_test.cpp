// The packet framer: start and stop strings, packets with or without them, packets
// that arrive in pieces or several to a read.
#include "devices/PacoteDados.h"

#include <QStringList>

#include <gtest/gtest.h>

using etq::devices::PacoteDados;

namespace {

struct Caso {
    const char* nome;
    QString inicio;
    QString fim;
    bool incluiStrings;
    QStringList leituras;   // what each read of the port brings
    QStringList esperados;
};

QStringList entregues(const Caso& c)
{
    PacoteDados pacote;
    pacote.setStringInicio(c.inicio);
    pacote.setStringFim(c.fim);
    pacote.setIncluiStrings(c.incluiStrings);
    QStringList r;
    QObject::connect(&pacote, &PacoteDados::pacote, [&](const QString& t) { r << t; });
    for (const QString& l : c.leituras)
        pacote.recebe(l);
    return r;
}

class PacoteDadosTest : public ::testing::TestWithParam<Caso> {};

TEST_P(PacoteDadosTest, EntregaOsPacotesEsperados)
{
    const Caso& c = GetParam();
    EXPECT_EQ(entregues(c), c.esperados) << c.nome;
}

const QString STX = QStringLiteral("\x02");
const QString ETX = QStringLiteral("\x03");
const QString CR = QStringLiteral("\r");

INSTANTIATE_TEST_SUITE_P(
    Casos, PacoteDadosTest,
    ::testing::Values(
        // A scale frame keeps its start and stop characters.
        Caso{"balanca", STX, CR, true, {STX + "  1.250 kg" + CR}, {STX + "  1.250 kg" + CR}},
        // A reader's code comes without them.
        Caso{"leitor", STX, CR, false, {STX + "7891234567895" + CR}, {"7891234567895"}},
        // One packet arriving one character per read.
        Caso{"um caractere por leitura", STX, ETX, false,
             {STX, "1", "2", "3", ETX}, {"123"}},
        // Noise before the start is dropped; two packets and a half in one read.
        Caso{"ruido e varios pacotes", STX, ETX, false,
             {"xx" + ETX + "yy" + STX + "A" + ETX + STX + "B" + ETX + STX + "C", ETX},
             {"A", "B", "C"}},
        // Start and stop strings of several characters, split across reads.
        Caso{"strings longas partidas", "<<", ">>", true, {"lixo<", "<peso", "=5>", ">resto"}, {"<<peso=5>>"}},
        // Stop string only: everything up to it, the stop string included or not.
        Caso{"so fim", "", CR, false, {"A1" + CR + "B", "2" + CR}, {"A1", "B2"}},
        Caso{"so fim incluso", "", "\r\n", true, {"A1\r", "\nB2\r\n"}, {"A1\r\n", "B2\r\n"}},
        // Start string only: a packet ends where the next one starts.
        Caso{"so inicio", STX, "", true, {STX + "P1" + STX + "P2", STX}, {STX + "P1", STX + "P2"}},
        Caso{"so inicio sem strings", STX, "", false, {"x" + STX + "P1" + STX}, {"P1"}},
        // Neither: each read is a packet.
        Caso{"sem strings", "", "", false, {"abc", "de"}, {"abc", "de"}},
        // An empty packet between start and stop is still a packet.
        Caso{"pacote vazio", STX, ETX, false, {STX + ETX}, {""}},
        // A stop string before any start is not a packet.
        Caso{"fim sem inicio", STX, ETX, false, {ETX + "abc" + ETX}, {}}),
    [](const ::testing::TestParamInfo<Caso>& i) {
        std::string n = i.param.nome;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(PacoteDados, TrocarAsStringsDescartaOPacotePelaMetade)
{
    PacoteDados pacote;
    pacote.setStringInicio(STX);
    pacote.setStringFim(ETX);
    QStringList r;
    QObject::connect(&pacote, &PacoteDados::pacote, [&](const QString& t) { r << t; });
    pacote.recebe(STX + "meio");
    pacote.setStringFim(CR);
    pacote.recebe("fim" + CR + STX + "novo" + CR);
    EXPECT_EQ(r, QStringList{"novo"});
}

TEST(PacoteDados, LinhaQueNuncaMandaOFimNaoFazOBufferCrescerSemLimite)
{
    PacoteDados pacote;
    pacote.setStringInicio(STX);
    pacote.setStringFim(ETX);
    QStringList r;
    QObject::connect(&pacote, &PacoteDados::pacote, [&](const QString& t) { r << t; });
    pacote.recebe(STX);
    const QString bloco(1000, QLatin1Char('9'));
    for (int i = 0; i < 100; ++i)
        pacote.recebe(bloco);
    // The overlong half packet was given up: a later frame is delivered on its own.
    pacote.recebe(ETX + STX + "ok" + ETX);
    EXPECT_EQ(r, QStringList{"ok"});
}

TEST(PacoteDados, ManipuladorQueApagaOFramerNaoQuebraAEntrega)
{
    auto* pacote = new PacoteDados;
    pacote->setStringFim(CR);
    int vezes = 0;
    QObject::connect(pacote, &PacoteDados::pacote, [&](const QString&) {
        ++vezes;
        delete pacote;
    });
    pacote->recebe("a" + CR + "b" + CR);
    EXPECT_EQ(vezes, 1);
}

} // namespace
