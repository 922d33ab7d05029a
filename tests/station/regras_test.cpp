// The station's rules that need no screen: the function-key map, the ready/idle rule of
// the working controls, the reversal permission and the production day.
#include "station/DataProducao.h"
#include "station/EstadoBotoes.h"
#include "station/MapaTeclas.h"

#include <gtest/gtest.h>

using namespace etq::station;

namespace {

// Each row pairs a key and its modifiers with one of four screen states and the action AcaoDaTecla
// must return. Several keys appear twice, once with nada and once with tudo, because their action
// depends on which panels are visible or where the focus sits.
TEST(MapaTeclas, EachKeyAsksForItsActionFirstRowWins)
{
    // nada keeps TelaTeclas' default values. It is the baseline screen in which the
    // panel-dependent keys F4, F7 and F12 give Nenhuma.
    TelaTeclas nada;
    TelaTeclas tudo;
    // tudo turns on every visibility and focus flag the cases depend on, so panel-guarded keys
    // resolve to their panel actions: F4 to EncerraPallet, F5 to ConfirmaLote and F3 to
    // LotesPecas.
    tudo.pnlPalletVisivel = tudo.bPalletVisivel = tudo.bReabrirPalletVisivel = true;
    tudo.confirmaLotePodeFocar = tudo.pnlEtiquetaVisivel = tudo.pnlLoteAbateVisivel = tudo.pnlPararVisivel = true;
    // noLote and nasPecas copy tudo and change only the focus, which isolates the arrow keys and
    // the F12 case that depend on FocoTecla.
    TelaTeclas noLote = tudo;
    noLote.foco = FocoTecla::NumeroLote;
    TelaTeclas nasPecas = tudo;
    nasPecas.foco = FocoTecla::PecasLote;
    // The table expects Ctrl+Alt to act like no modifier for F6 and F11, so only Alt on its own
    // selects the Alt action.
    const Qt::KeyboardModifiers sem = Qt::NoModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers ctrlAlt = Qt::AltModifier | Qt::ControlModifier;

    // tela is a reference, bound to the locals above, which outlive the loop that reads the table.
    const struct {
        int tecla;
        Qt::KeyboardModifiers mods;
        const TelaTeclas& tela;
        AcaoTecla acao;
    } casos[] = {
        {Qt::Key_F1, sem, nada, AcaoTecla::Producao},
        {Qt::Key_F1, Qt::ShiftModifier, nada, AcaoTecla::Producao},
        {Qt::Key_F2, sem, nada, AcaoTecla::Produto},
        {Qt::Key_F4, sem, nada, AcaoTecla::Nenhuma},
        {Qt::Key_F4, sem, tudo, AcaoTecla::EncerraPallet},
        {Qt::Key_F5, sem, nada, AcaoTecla::Confirma},
        {Qt::Key_F5, sem, tudo, AcaoTecla::ConfirmaLote},
        {Qt::Key_F6, alt, nada, AcaoTecla::Tara},
        {Qt::Key_F6, sem, nada, AcaoTecla::Nenhuma},          // plain F6, no pallet panel
        {Qt::Key_F6, sem, tudo, AcaoTecla::ReabrePallet},
        {Qt::Key_F6, ctrlAlt, tudo, AcaoTecla::ReabrePallet},  // Alt means Alt alone
        {Qt::Key_F11, alt, nada, AcaoTecla::EstornaUltima},
        {Qt::Key_F11, sem, nada, AcaoTecla::Estorno},
        {Qt::Key_F11, ctrlAlt, nada, AcaoTecla::Estorno},
        {Qt::Key_F7, sem, nada, AcaoTecla::Nenhuma},
        {Qt::Key_F7, sem, tudo, AcaoTecla::FocaEtiqueta},
        {Qt::Key_F10, sem, nada, AcaoTecla::SegundaVia},
        {Qt::Key_F8, sem, nada, AcaoTecla::UltimaEtiqueta},
        {Qt::Key_F3, sem, nada, AcaoTecla::EtiquetaInterna},
        {Qt::Key_F3, sem, tudo, AcaoTecla::LotesPecas},
        {Qt::Key_F9, alt, nada, AcaoTecla::Lote},
        {Qt::Key_F9, sem, nada, AcaoTecla::PreEtiqueta},
        {Qt::Key_F12, sem, nada, AcaoTecla::Nenhuma},
        {Qt::Key_F12, sem, tudo, AcaoTecla::Parar},
        {Qt::Key_F12, sem, noLote, AcaoTecla::Nenhuma},       // typing a lot does not stop production
        {Qt::Key_Left, sem, nasPecas, AcaoTecla::FocaNumeroLote},
        {Qt::Key_Left, sem, noLote, AcaoTecla::Nenhuma},
        {Qt::Key_Right, sem, noLote, AcaoTecla::FocaPecasLote},
        {Qt::Key_Up, sem, noLote, AcaoTecla::LoteAnterior},
        {Qt::Key_Down, sem, nasPecas, AcaoTecla::LoteSeguinte},
        {Qt::Key_Down, sem, tudo, AcaoTecla::Nenhuma},
        {Qt::Key_A, sem, tudo, AcaoTecla::Nenhuma},
        {Qt::Key_Escape, sem, tudo, AcaoTecla::Nenhuma},      // Esc closes through the menu item
    };
    // The rows carry no names, so the hex key code and the integer modifier flags in the failure
    // message identify which row failed.
    for (const auto& c : casos)
        EXPECT_EQ(AcaoDaTecla(c.tecla, c.mods, c.tela), c.acao)
            << "key " << std::hex << c.tecla << " modifiers " << int(c.mods);
}

// In these cases only "T" enables both reversals and "U" enables only the reversal of the last
// label. An unknown, empty or lowercase type enables neither, so "t" shows the match is
// case-sensitive.
TEST(EstadoBotoes, ReversalButtonsFollowThePermission)
{
    const struct {
        const char* tipo;
        bool estorno;
        bool ultima;
    } casos[] = {{"T", true, true}, {"U", false, true}, {"X", false, false}, {"", false, false}, {"t", false, false}};
    for (const auto& c : casos) {
        const PermissaoEstorno p = PermissaoDeEstorno(QString::fromLatin1(c.tipo));
        EXPECT_EQ(p.estorno, c.estorno) << c.tipo;
        EXPECT_EQ(p.estornaUltima, c.ultima) << c.tipo;
    }
}

TEST(EstadoBotoes, ReadyAndIdleOverTheState)
{
    // The expected flags follow the same order as the column header in the table below, so a row
    // reads left to right against the assertions in the loop.
    struct Caso {
        const char* nome;
        EntradaBotoes e;
        bool produto, pecas, confirma, led, lote, estorno, ultima, ultimaEtq, cinza, aborta;
    };
    // Every state built here starts with confirm enabled and its LED on, so the idle rows show
    // whether Habilita_Desabilita_Botoes keeps or drops those two for each origem letter.
    const auto entrada = [](bool situacao, const char* origem, const char* permissao) {
        EntradaBotoes e;
        e.situacao = situacao;
        e.origem = QString::fromLatin1(origem);
        e.permissaoEstorno = QString::fromLatin1(permissao);
        e.confirmaHabilitado = true;
        e.ledConfirma = true;
        return e;
    };
    // pecas asks for a piece count and pecasComEtiqueta adds a required label reading. The second
    // row expects pecasHabilitadas false, so the label requirement overrides the piece request.
    EntradaBotoes pecas = entrada(true, "M", "T");
    pecas.informarQtdePecas = true;
    EntradaBotoes pecasComEtiqueta = pecas;
    pecasComEtiqueta.produtoExigeLeituraEtiqueta = true;
    // ean is the only ready case expected to grey the product field (produtoCinza true), and with
    // permission U only the reversal of the last label is on.
    EntradaBotoes ean = entrada(true, "D", "U");
    ean.identificaProdutoPorEAN = true;
    // Origin M alone drops confirm when idle, as the offal row shows, but replicar = 1 keeps
    // confirm and its LED on.
    EntradaBotoes replicando = entrada(false, "M", "T");
    replicando.replicar = 1;
    const Caso casos[] = {
        //                                              produto pecas confirma led  lote  estorno ultima ultEtq cinza aborta
        {"ready, permission T", entrada(true, "D", "T"), true, false, true, true, true, true, true, true, false, false},
        {"ready, permission U", entrada(true, "D", "U"), true, false, true, true, true, false, true, true, false, false},
        {"ready, no permission", entrada(true, "D", ""), true, false, true, true, true, false, false, true, false, false},
        {"ready, pieces asked", pecas, true, true, true, true, true, true, true, true, false, false},
        {"ready, internal labels", pecasComEtiqueta, true, false, true, true, true, true, true, true, false, false},
        {"ready, EAN line", ean, true, false, true, true, true, false, true, true, true, false},
        {"idle, deboning keeps confirm", entrada(false, "D", "T"), false, false, true, true, false, false, false, false, true, true},
        {"idle, sausages keep confirm", entrada(false, "E", "T"), false, false, true, true, false, false, false, false, true, true},
        {"idle, offal drops confirm", entrada(false, "M", "T"), false, false, false, false, false, false, false, false, true, true},
        {"idle, multiple labels keep it", replicando, false, false, true, true, false, false, false, false, true, true},
    };
    for (const Caso& c : casos) {
        const SituacaoBotoes s = Habilita_Desabilita_Botoes(c.e);
        EXPECT_EQ(s.produtoHabilitado, c.produto) << c.nome;
        EXPECT_EQ(s.pecasHabilitadas, c.pecas) << c.nome;
        EXPECT_EQ(s.confirmaHabilitado, c.confirma) << c.nome;
        EXPECT_EQ(s.ledConfirma, c.led) << c.nome;
        EXPECT_EQ(s.loteHabilitado, c.lote) << c.nome;
        EXPECT_EQ(s.estornoHabilitado, c.estorno) << c.nome;
        EXPECT_EQ(s.estornaUltimaHabilitado, c.ultima) << c.nome;
        EXPECT_EQ(s.ultimaEtiquetaHabilitada, c.ultimaEtq) << c.nome;
        EXPECT_EQ(s.produtoCinza, c.cinza) << c.nome;
        EXPECT_EQ(s.AbortaProcesso, c.aborta) << c.nome;
        // limpaProduto and the two production and label checks below are not in the table: they
        // follow situacao alone and are true exactly when idle.
        EXPECT_EQ(s.limpaProduto, !c.e.situacao) << c.nome;
        // Idle always hands the operator the start button and the label box.
        EXPECT_EQ(s.mudaProducao && s.producaoHabilitada, !c.e.situacao) << c.nome;
        EXPECT_EQ(s.mudaEtiqueta && s.etiquetaHabilitada, !c.e.situacao) << c.nome;
    }
}

TEST(DataProducao, TheDayStartsAtTheStartHour)
{
    // hoje is the first of a month, so a time before the start hour must roll back across the
    // month boundary. 2026 is not a leap year, so the previous day is 28 February.
    const QDate hoje(2026, 3, 1);
    // em builds a date-time on hoje from an HH:mm text.
    const auto em = [&](const char* hora) { return QDateTime(hoje, QTime::fromString(QString::fromLatin1(hora), QStringLiteral("HH:mm"))); };
    const struct {
        const char* agora;
        const char* inicio;
        QDate esperada;
    } casos[] = {
        {"05:30", "06:00", QDate(2026, 2, 28)},   // before the start hour, across the month
        {"06:00", "06:00", hoje},                 // at the start hour exactly
        {"06:01", "06:00", hoje},
        {"00:10", "06:00", QDate(2026, 2, 28)},   // just after midnight
        {"23:59", "06:00", hoje},
        {"00:10", "", hoje},                      // no start hour: the calendar day
        {"21:59", "22:00", QDate(2026, 2, 28)},   // a day that starts in the evening
        {"22:30", "22:00", hoje},
    };
    // A time before the start hour belongs to the previous day, and the start hour and later
    // belong to today. For example, 05:30 with start 06:00 gives 2026-02-28, while 06:00 gives
    // 2026-03-01. An empty start hour yields the calendar date.
    for (const auto& c : casos)
        EXPECT_EQ(DataProducaoBase(em(c.agora), QString::fromLatin1(c.inicio)), c.esperada)
            << c.agora << " start " << c.inicio;
}

} // namespace
