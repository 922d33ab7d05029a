#pragma once
// Which production order the boxes of a product belong to. The candidates come from the
// orders of the line (those programmed for the production day first), the list the
// operator sees is rebuilt from them only when the product or its first item changed,
// and the product details for the chosen item are loaded from the host's tables. No
// widget here: the station's product workflow shows the results, and tests and the
// benchmark call it directly.
#include "db/Query.h"
#include "station/produto/ContextoProduto.h"
#include "station/produto/DadosProduto.h"

#include <QDate>
#include <QDateTime>

#include <memory>

namespace etq::station {

// The production day: the server date, or the day before while the server's time of day
// ("HH24:MI") sorts before the company's start of day (HORA_INICIO_DIA, when set).
QDate diaProducao(const QDateTime& agoraServidor, const QVariant& horaInicioDia);

class LocalizacaoOrdem {
public:
    LocalizacaoOrdem();
    // On the station's own order list and product details (the datasets others read).
    LocalizacaoOrdem(db::Query& ordens, db::Query& detalhes);

    // What one location did, for the screen to show.
    struct Resultado {
        bool executada = false;         // false in reprint mode: the list was left as it was
        bool reconstruida = false;      // the order list was rebuilt
        bool semCandidatas = false;     // query A, the list and query B all without rows
        bool buscarProximaOrdem = false;// query B found nothing: look for another order
    };

    // Algorithm of the order location for `codigoProduto`: candidates, key set 9, the
    // order list and its current row. `textoCampo` is the product field's trimmed text;
    // `comboHabilitado` whether the operator may choose the order (the previous choice then
    // survives a rebuild).
    Resultado localiza(const ContextoProduto& contexto, DadosProduto& dados, const QString& codigoProduto,
                       const QString& textoCampo, bool comboHabilitado);

    // Looks for another order of the line for the product (or the product of the EAN)
    // in the field: query B again. Returns the product code to enter (empty when the
    // EAN was unknown), and whether an order was found.
    struct Proxima {
        bool encontrada = false;
        QString codigoProduto;          // the EAN's product, else the field text
        bool eanEncontrado = false;
        QVariant idItem;                // item of query B's first row
    };
    Proxima localizaProxima(const ContextoProduto& contexto, DadosProduto& dados, const QString& textoCampo);

    // Opens the product details for an order item and copies the row into dados.detalhes.
    // Returns whether a row came back.
    bool abreDetalhes(const ContextoProduto& contexto, DadosProduto& dados, const QVariant& ordem,
                      const QVariant& item, const QString& codigoProduto);

    // The current order of the list (0 when it has no rows) and its item.
    QVariant idOrdemAtual() const;
    QVariant idItemAtual() const;
    // Makes the row of that order current; false when it is not in the list.
    bool selecionaOrdem(const QVariant& idOrdem);

    // The production day for the company now.
    QDate diaProducaoEmpresa(qint64 empresa);

private:
    std::unique_ptr<db::Query> ordensProprias_;
    std::unique_ptr<db::Query> detalhesProprios_;

public:
    db::Query Q_OrdemProducaoDefault;   // candidate query A
    db::Query Q_Prioridade_OP;          // candidate query B
    db::Query& Q_OrdemProducao;         // the order list of the combo
    db::Query& Q_DetalhesProduto;
    db::Query Q_CodigoBarra;
};

// Copies the current row of an open Q_DetalhesProduto (none: detalhes.aberto false).
void copiaDetalhes(const db::Query& q, DetalhesProduto& detalhes);

} // namespace etq::station
