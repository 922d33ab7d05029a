#pragma once
// "Saldo Produção": a small window that stays on top of the station and shows, for the
// order item being produced, how much was planned, how much is made and what is left.
// While it is on screen it refreshes itself every two seconds (TimerSaldo); in reprint
// mode it goes blank.
#include "db/Query.h"

#include <QDialog>
#include <QTimer>

class QLabel;

namespace etq::station {

class DadosEstacao;
class EstadoEstacao;

class TF_ImpressaoEtiquetaSaldoProducao : public QDialog {
    Q_OBJECT
public:
    TF_ImpressaoEtiquetaSaldoProducao(const EstadoEstacao& estado, DadosEstacao& dados, QWidget* parent);

    db::Query Q_SaldoProducao;
    QTimer TimerSaldo;
    QLabel* lblOrdemProducao = nullptr;   // "Ordem de Produção"
    QLabel* lblContrato = nullptr;        // "Contrato"
    QLabel* lblCliente = nullptr;         // "Cliente"
    QLabel* lblQuantidadeEstimada = nullptr;
    QLabel* lblProduzida = nullptr;
    QLabel* lblFaltaProduzir = nullptr;

    void TimerSaldoTimer();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void mostra();

    const EstadoEstacao& estado_;
    DadosEstacao& dados_;
};

// "###,###,###,##0.000": thousands with ",", three decimals with ".".
QString FormataQuantidade(double valor);

} // namespace etq::station
