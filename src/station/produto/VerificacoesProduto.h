#pragma once
// The database questions product entry asks besides locating the order: whether the
// product has an EAN and is not blocked, which slaughter destination rules apply, the
// state of the chosen order, the lot's description, the product of an EAN-13 or of a
// production-order label, and the shelf check made when a box is confirmed.
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace etq::station {

// The product's pre-weighing flag when it has an EAN row; nullopt when it has none (or
// is unknown).
std::optional<bool> produtoComEan(const QString& codigoProduto);

// The newest block event of the product's material is a block.
bool produtoBloqueado(const QString& codigoProduto);

// The switches of the slaughter destination that applies to a sales order: its own
// destination, else the default domestic one. Nothing when there is none.
struct Destino {
    int UTILIZA_CONTROLE_PECA = 0;
    int DATA_PRODUCAO_DATA_ABATE = 0;
    int LOTE_ABATE_TESTEIRA = 0;
    int EXIGE_ETIQUETA_INTERNA = 0;
};
// With fallback: the sales order's destination when the order has one, else the default.
std::optional<Destino> destinoAbate(const QVariant& idOrdemVenda);
// Only the default domestic destination.
std::optional<Destino> destinoPadrao();

// The chosen order and the first item of the product in it.
struct SituacaoOrdem {
    QString SITUACAO;
    QString OPERACAO;
    QDateTime DATA_ABATE;
    QVariant IMPRIMIR_DATA_ABATE_REPROCESSO;
};
std::optional<SituacaoOrdem> situacaoOrdem(const QVariant& idOrdem, const QString& codigoProduto);

// The description of lot number `numeroLote` of the company; empty when none.
QString descricaoLote(const QVariant& numeroLote, qint64 empresa);

// The product code of an EAN-13 of the company; empty when unknown.
QString produtoDoEan(const QString& ean, qint64 empresa);

// Whether the user may change the print date.
bool usuarioAlteraDataImpressa(const QString& usuario);

// The order and product a production-order label names; nullopt when no order matches.
struct OrdemDaEtiqueta {
    qint64 idTabelaPcp = 0;
    QString codigoProduto;      // the product to enter (for a grouped process, the one whose
                                // technical sheet consumes the label's product; may be empty)
};
std::optional<OrdemDaEtiqueta> ordemDaEtiqueta(const QString& textoEtiqueta, qint64 idProcesso);

// The shelf check at confirmation: whether shelf control applies, and on which kind of
// shelf ("P" a free position on the product's shelves, "A" a loose shelf).
struct Prateleira {
    bool controla = false;
    QString tipo;
};
Prateleira verificaPrateleira(const QString& origemLogin, qint64 empresa, const QString& codigoProduto);

} // namespace etq::station
