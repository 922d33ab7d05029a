// The function keys on the real station, idle and ready: each key reaches its handler
// (the workflows not built yet answer that they are not available and change nothing),
// a disabled button's key does nothing, and keys the map does not take reach the
// focused control.
#include "StationTest.h"

#include <QLineEdit>
#include <QPushButton>

using etq::station::TF_ImpressaoEtiquetas;

namespace {

QString indisponivel(const char* funcao)
{
    return QStringLiteral("A função \"%1\" ainda não está disponível nesta estação.").arg(QString::fromUtf8(funcao));
}

class TeclasTest : public etq::test::StationTest {};

TEST_F(TeclasTest, KeyMapOnScreenIdleAndReady)
{
    plantaPadrao({{"LOCALIZA_OP_SAID_PROD_CODBARRA", 1}});
    TF_ImpressaoEtiquetas& e = abreEstacao();
    const struct {
        int tecla;
        Qt::KeyboardModifiers mods;
        bool pronto;
        const char* funcao;   // the handler's message; nullptr: nothing happens
    } casos[] = {
        {Qt::Key_F8, Qt::NoModifier, false, nullptr},                       // last label disabled when idle
        {Qt::Key_F8, Qt::NoModifier, true, "Última Etiqueta"},
        {Qt::Key_F10, Qt::NoModifier, false, "Segunda Via"},
        {Qt::Key_F10, Qt::NoModifier, true, "Segunda Via"},
        {Qt::Key_F11, Qt::NoModifier, false, nullptr},
        {Qt::Key_F11, Qt::NoModifier, true, "Estornar Etiqueta"},
        {Qt::Key_F11, Qt::AltModifier, false, nullptr},
        {Qt::Key_F11, Qt::AltModifier, true, "Estornar Última Etiqueta"},
        {Qt::Key_F9, Qt::AltModifier, false, nullptr},                       // the lot button is off when idle
        {Qt::Key_F9, Qt::AltModifier, true, "Alterar o Lote"},
        {Qt::Key_F9, Qt::NoModifier, false, "Ler Pré-Etiqueta"},
        {Qt::Key_F9, Qt::NoModifier, true, "Ler Pré-Etiqueta"},
        {Qt::Key_F4, Qt::NoModifier, true, nullptr},                         // no pallet panel
        {Qt::Key_F6, Qt::NoModifier, true, nullptr},
    };
    for (const auto& c : casos) {
        e.Habilita_Desabilita_Botoes(c.pronto);
        const int antes = op().messageTexts().size();
        // Keys go where the focus is, as on the keyboard.
        QTest::keyClick(e.focusWidget() ? e.focusWidget() : static_cast<QWidget*>(&e), Qt::Key(c.tecla), c.mods);
        const QStringList novas = op().messageTexts().mid(antes);
        if (c.funcao)
            EXPECT_EQ(novas, QStringList{indisponivel(c.funcao)}) << std::hex << c.tecla << " ready " << c.pronto;
        else
            EXPECT_TRUE(novas.isEmpty()) << std::hex << c.tecla << " ready " << c.pronto << ": "
                                         << novas.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(e.estado.operacao.Operacao, QStringLiteral("PR"));
        EXPECT_EQ(e.estado.operacao.teclaPressionada, c.tecla);
    }

    // F7 goes to the label box of a line that reads production-order labels.
    e.Habilita_Desabilita_Botoes(false);
    QTest::keyClick(e.focusWidget() ? e.focusWidget() : static_cast<QWidget*>(&e), Qt::Key_F7);
    EXPECT_EQ(e.focusWidget(), w<QLineEdit>("edtEtiqueta"));

    // Keys the map leaves alone reach the focused control.
    e.Habilita_Desabilita_Botoes(true);
    auto* produto = w<QLineEdit>("Edit2");
    produto->setFocus();
    QTest::keyClicks(produto, QStringLiteral("12"));
    EXPECT_EQ(produto->text(), QStringLiteral("12"));
}

TEST_F(TeclasTest, EscClosesTheStation)
{
    plantaPadrao();
    TF_ImpressaoEtiquetas& e = abreEstacao();
    QTest::keyClick(e.focusWidget() ? e.focusWidget() : static_cast<QWidget*>(&e), Qt::Key_Escape);
    EXPECT_FALSE(e.isVisible());
}

} // namespace
