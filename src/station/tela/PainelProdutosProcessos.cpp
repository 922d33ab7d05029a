/*
 * Builds a fixed-width, 300 px column: two choice lists above a table of products that all come
 * from one query. The table shows the query through a QueryModel limited to four columns. The
 * first column is painted by a private delegate that reads the percentage and its caption straight
 * from the query by row number, not through the model. The model's rows must therefore line up
 * with the query's rows.
 */
#include "station/tela/PainelProdutosProcessos.h"

#include "db/Query.h"
#include "dialogs/QueryModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace etq::station {

namespace {

// The share produced, drawn as a bar from green (little done) to red (all done), with the
// produced and planned weights written over it.
class BarraProduzido : public QStyledItemDelegate {
public:
    BarraProduzido(db::Query& produtos, QObject* parent) : QStyledItemDelegate(parent), produtos_(produtos) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Clamps the value to 0..100, so a negative or overfull value draws an empty or full bar
        // and never overflows the cell.
        const double percentual = qBound(0.0, valor(index.row(), "PERCENTUAL_PRODUZIDO").toDouble(), 100.0);
        const QString texto = valor(index.row(), "DESCRICAO_PERCENTUAL").toString();
        p->save();
        const QRect r = option.rect.adjusted(2, 2, -2, -2);
        p->fillRect(r, QColor(235, 235, 235));
        // The hue runs from 1/3 (green) at 0% down to 0 (red) at 100%. At 40% it is (1 - 0.4) / 3
        // = 0.2, a yellow-green.
        const QColor cor = QColor::fromHsvF(float((1.0 - percentual / 100.0) / 3.0), 0.8f, 0.85f);
        // The bar fills the same share of the cell: in a 200 px inner rectangle at 40%, it covers
        // 80 px.
        p->fillRect(QRect(r.topLeft(), QSize(int(r.width() * percentual / 100.0), r.height())), cor);
        p->setPen(Qt::black);
        // When DESCRICAO_PERCENTUAL is empty or missing, the clamped percentage is shown with two
        // decimals, for example "40.00%".
        p->drawText(r, Qt::AlignCenter, texto.isEmpty() ? QString::number(percentual, 'f', 2) + QLatin1Char('%') : texto);
        p->restore();
    }

private:
    QVariant valor(int linha, const char* campo) const
    {
        const auto& campos = produtos_.fields();
        for (size_t i = 0; i < campos.size(); ++i)
            if (campos[i].name.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
                return produtos_.value(linha, int(i));
        return {};
    }

    // Held by reference, so the query must outlive this delegate, which is owned by the table.
    db::Query& produtos_;
};

} // namespace

PainelProdutosProcessos::PainelProdutosProcessos(db::Query& produtos, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlProdutosProcessos"));
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(300);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);

    v->addWidget(new QLabel(QStringLiteral("Itens a Produzir"), this));
    cmbItens = new QComboBox(this);
    cmbItens->setObjectName(QStringLiteral("cmbItens"));
    cmbItens->addItems({QStringLiteral("Todos"), QStringLiteral("Minha Estação")});
    v->addWidget(cmbItens);
    v->addWidget(new QLabel(QStringLiteral("Classificar por"), this));
    cmbClassificar = new QComboBox(this);
    cmbClassificar->setObjectName(QStringLiteral("cmbClassificar"));
    cmbClassificar->addItems({QStringLiteral("Descrição"), QStringLiteral("Código Produto"), QStringLiteral("Mais Produzido")});
    v->addWidget(cmbClassificar);

    modeloProdutos = new dialogs::QueryModel(produtos, this);
    modeloProdutos->setColumns({QStringLiteral("PERCENTUAL_PRODUZIDO"), QStringLiteral("DESCRICAO"),
                                QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("CAIXAS")});
    modeloProdutos->setTitle(QStringLiteral("PERCENTUAL_PRODUZIDO"), QStringLiteral("Produzido"));
    modeloProdutos->setTitle(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    modeloProdutos->setTitle(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Cód."));
    modeloProdutos->setTitle(QStringLiteral("CAIXAS"), QStringLiteral("CX"));
    ctrlProdutos = new QTableView(this);
    ctrlProdutos->setObjectName(QStringLiteral("ctrlProdutos"));
    ctrlProdutos->setModel(modeloProdutos);
    // The delegate covers only column 0, which setColumns makes PERCENTUAL_PRODUZIDO. It reads the
    // same query object as the model.
    ctrlProdutos->setItemDelegateForColumn(0, new BarraProduzido(produtos, ctrlProdutos));
    ctrlProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ctrlProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    ctrlProdutos->setSelectionMode(QAbstractItemView::SingleSelection);
    ctrlProdutos->verticalHeader()->hide();
    ctrlProdutos->verticalHeader()->setDefaultSectionSize(50);
    ctrlProdutos->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(ctrlProdutos, 1);
}

} // namespace etq::station
