/*
 * Builds the right-hand summary column as a vertical stack of three parts: a grid over the resumo
 * query showing label, weight, time and product, a hidden grid over the resumoLote query showing
 * lot sequence and piece count, and a hidden pallet panel with close and reopen buttons. Both
 * grids get the same setup from one helper, so they look and behave alike. The two queries come in
 * by reference and are only wrapped in QueryModel objects parented to this frame. Filling the
 * queries and showing the hidden parts is done elsewhere.
 */
#include "station/tela/PainelResumo.h"

#include "session/Peso.h"

#include "dialogs/QueryModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace etq::station {

namespace {

// Shared setup of both grids: read-only, one whole row selected at a time, never takes keyboard
// focus, no row-number header, 20-pixel rows, and the last column stretched to fill the width.
QTableView* grade(const char* nome, dialogs::QueryModel* modelo, QWidget* pai)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setModel(modelo);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setFocusPolicy(Qt::NoFocus);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace

PainelResumo::PainelResumo(db::Query& resumo, db::Query& resumoLote, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PnlResumo"));
    setFrameShape(QFrame::StyledPanel);
    setMinimumWidth(220);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);

    // Shows four columns. Each title is set by the column's name, and PESO also gets a formatter.
    modeloResumo = new dialogs::QueryModel(resumo, this);
    modeloResumo->setColumns({QStringLiteral("NUMERO_CAIXA"), QStringLiteral("PESO"), QStringLiteral("HORA"),
                              QStringLiteral("CODIGO_PRODUTO")});
    modeloResumo->setTitle(QStringLiteral("NUMERO_CAIXA"), QStringLiteral("Etiqueta"));
    modeloResumo->setTitle(QStringLiteral("PESO"), QStringLiteral("Peso"));
    // Weight cells are not shown as the raw query value: each value goes through
    // session::Peso::deValor and is displayed with textoAgrupado.
    modeloResumo->setFormat(QStringLiteral("PESO"), [](const QVariant& v) { return session::Peso::deValor(v).textoAgrupado(); });
    modeloResumo->setTitle(QStringLiteral("HORA"), QStringLiteral("Hora"));
    modeloResumo->setTitle(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Produto"));
    DBGridResumo = grade("DBGridResumo", modeloResumo, this);
    // Stretch 3 against the lot panel's 1 shares extra height 3 to 1 when both are visible. The
    // pallet panel is added without stretch, so it keeps its natural height.
    v->addWidget(DBGridResumo, 3);

    pnlResumoLote = new QFrame(this);
    pnlResumoLote->setObjectName(QStringLiteral("pnlResumoLote"));
    auto* vl = new QVBoxLayout(pnlResumoLote);
    vl->setContentsMargins(0, 0, 0, 0);
    modeloResumoLote = new dialogs::QueryModel(resumoLote, this);
    modeloResumoLote->setColumns({QStringLiteral("SEQUENCIA"), QStringLiteral("QUANTIDADE_PECA")});
    modeloResumoLote->setTitle(QStringLiteral("SEQUENCIA"), QStringLiteral("Lote Abate"));
    modeloResumoLote->setTitle(QStringLiteral("QUANTIDADE_PECA"), QStringLiteral("Quantidade"));
    DBGridResumoLote = grade("DBGridResumoLote", modeloResumoLote, pnlResumoLote);
    vl->addWidget(DBGridResumoLote);
    // The whole pnlResumoLote starts hidden, so showing the lot grid means showing this frame, not
    // only DBGridResumoLote.
    pnlResumoLote->hide();
    v->addWidget(pnlResumoLote, 1);

    PnlPallet = new QFrame(this);
    PnlPallet->setObjectName(QStringLiteral("PnlPallet"));
    auto* vp = new QVBoxLayout(PnlPallet);
    vp->setContentsMargins(0, 0, 0, 0);
    vp->addWidget(new QLabel(QStringLiteral("Pallet"), PnlPallet));
    // The F4 and F6 in these captions are only text; no shortcut is bound here.
    b_pallet = new QPushButton(QStringLiteral("<F4>Encerrar"), PnlPallet);
    b_pallet->setObjectName(QStringLiteral("b_pallet"));
    b_reabrirpallet = new QPushButton(QStringLiteral("<F6>Reabrir"), PnlPallet);
    b_reabrirpallet->setObjectName(QStringLiteral("b_reabrirpallet"));
    vp->addWidget(b_pallet);
    vp->addWidget(b_reabrirpallet);
    PnlPallet->hide();
    v->addWidget(PnlPallet);
}

} // namespace etq::station
