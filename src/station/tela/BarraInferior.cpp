/*
 * Builds the station's bottom bar as one row of push buttons followed by a red frame that holds
 * the stop button. Nothing here connects the buttons' clicks; the owner reaches them through the
 * public pointers.
 */
#include "station/tela/BarraInferior.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace etq::station {

namespace {

// Creates one button parented to pai and appends it to barra with stretch 1, so every button in a
// row gets an equal share of the spare width. The object name makes the button findable by name,
// for example from style sheets.
QPushButton* botao(QWidget* pai, QHBoxLayout* barra, const char* nome, const QString& texto, const QString& dica)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    b->setMinimumHeight(44);
    // The bar shares the station's width, which follows the line (narrower without the
    // product grid): buttons give up width rather than widen the window.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // With the Ignored width policy a button could shrink to nothing, so this 60 px floor keeps
    // part of its caption visible.
    b->setMinimumWidth(60);
    // Buttons are pressed by their function keys or the mouse; the focus stays in the
    // product box.
    b->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(b, 1);
    return b;
}

} // namespace

BarraInferior::BarraInferior(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ToolBar2"));
    setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(2, 2, 2, 2);
    h->setSpacing(2);
    B_Producao = botao(this, h, "B_Producao", QStringLiteral("<F1> Pr&odução"), QStringLiteral("Iniciar a Produção"));
    btnProduto = botao(this, h, "btnProduto", QStringLiteral("<F2> Produto"), QStringLiteral("Produto"));
    B_UltimaEtiqueta = botao(this, h, "B_UltimaEtiqueta", QStringLiteral("<F8> Última Etq"), QStringLiteral("Última Etiqueta"));
    B_SegundaVia = botao(this, h, "B_SegundaVia", QStringLiteral("<F10>2ª &Via"),
                         QStringLiteral("Imprime a Segunda Via da Etiqueta"));
    B_Estorno = botao(this, h, "B_Estorno", QStringLiteral("<F11>&Estorno"), QStringLiteral("Estornar Etiqueta"));
    b_EstornaUltimaEtiqueta = botao(this, h, "b_EstornaUltimaEtiqueta", QStringLiteral("<Alt+F11>&Est. Última"),
                                    QStringLiteral("Estornar Última Etiqueta"));
    B_Tara = botao(this, h, "B_Tara", QStringLiteral("<Alt+F6>Tara"), QStringLiteral("Alterar Tara Recipiente"));
    B_Lote = botao(this, h, "B_Lote", QStringLiteral("<Alt+F9>&Lote"), QStringLiteral("Alterar o Lote"));
    B_Reprocessamento = botao(this, h, "B_Reprocessamento", QStringLiteral("<F7>Repro&cessar"),
                              QStringLiteral("Reprocessar Etiqueta"));
    // The button exists so its pointer is always valid, but it starts both hidden and disabled.
    // Showing it alone would leave a button that does nothing.
    B_Reprocessamento->hide();
    B_Reprocessamento->setEnabled(false);

    // The stop button gets its own frame with a red Window colour that is filled in, so a 3 px red
    // border shows around it. The frame is added last, at the right end of the bar.
    pnlParar = new QFrame(this);
    pnlParar->setObjectName(QStringLiteral("pnlParar"));
    pnlParar->setAutoFillBackground(true);
    QPalette vermelho = pnlParar->palette();
    vermelho.setColor(QPalette::Window, QColor(200, 0, 0));
    pnlParar->setPalette(vermelho);
    auto* hp = new QHBoxLayout(pnlParar);
    hp->setContentsMargins(3, 3, 3, 3);
    b_parar = botao(pnlParar, hp, "b_parar", QStringLiteral("<F12> Parar"), QStringLiteral("Parar Produção"));
    h->addWidget(pnlParar);
}

} // namespace etq::station
