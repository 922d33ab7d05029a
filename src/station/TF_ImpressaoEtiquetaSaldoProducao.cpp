/*
 * Shows the production balance of the current order item in a small always-on-top window. Showing
 * the dialog starts a two-second timer and refreshes at once; hiding it stops the timer. Each
 * refresh closes the balance query and reopens it with the PCP table and product sequence from the
 * station's product details. It skips the reopen in reprint mode or when the details are closed or
 * empty. mostra then fills the six labels, or blanks them all when the query is closed or has no
 * row.
 */
#include "station/TF_ImpressaoEtiquetaSaldoProducao.h"

#include "dialogs/ErrorReporting.h"
#include "station/DadosEstacao.h"
#include "station/EstadoEstacao.h"
#include "station/consultas/ConsultasSaldoProducao.h"

#include <QFormLayout>
#include <QLabel>
#include <QLocale>

namespace etq::station {

QString FormataQuantidade(double valor)
{
    // A fixed US English locale keeps the separators independent of the machine: 1234567.5 becomes
    // "1,234,567.500".
    QLocale c(QLocale::English, QLocale::UnitedStates);
    return c.toString(valor, 'f', 3);
}

TF_ImpressaoEtiquetaSaldoProducao::TF_ImpressaoEtiquetaSaldoProducao(const EstadoEstacao& estado, DadosEstacao& dados,
                                                                     QWidget* parent)
    : QDialog(parent), estado_(estado), dados_(dados)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaSaldoProducao"));
    setWindowTitle(QStringLiteral("Saldo Produção"));
    // A tool window that stays above the station, with only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The SQL is set once; each refresh changes only the parameters.
    Q_SaldoProducao.setSql(sql::saldoProducao());

    auto* f = new QFormLayout(this);
    const auto campo = [&](const QString& titulo, const char* nome) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nome));
        QFont fonte = l->font();
        fonte.setPointSize(14);
        fonte.setBold(true);
        l->setFont(fonte);
        f->addRow(titulo, l);
        return l;
    };
    lblOrdemProducao = campo(QStringLiteral("Ordem de Produção"), "lblOrdemProducao");
    lblContrato = campo(QStringLiteral("Contrato"), "lblContrato");
    lblCliente = campo(QStringLiteral("Cliente"), "lblCliente");
    lblQuantidadeEstimada = campo(QStringLiteral("Quantidade Estimada"), "lblQuantidadeEstimada");
    lblProduzida = campo(QStringLiteral("Produzida"), "lblProduzida");
    lblFaltaProduzir = campo(QStringLiteral("Falta Produzir"), "lblFaltaProduzir");
    for (QLabel* l : {lblQuantidadeEstimada, lblProduzida, lblFaltaProduzir})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    resize(420, 220);

    TimerSaldo.setInterval(2000);
    // Timer ticks go through dialogs::guarded, the same as the first refresh in showEvent.
    connect(&TimerSaldo, &QTimer::timeout, this, [this] { dialogs::guarded([this] { TimerSaldoTimer(); }); });
}

void TF_ImpressaoEtiquetaSaldoProducao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The refresh runs now rather than two seconds after the window appears.
    TimerSaldo.start();
    dialogs::guarded([this] { TimerSaldoTimer(); });
}

void TF_ImpressaoEtiquetaSaldoProducao::hideEvent(QHideEvent* e)
{
    TimerSaldo.stop();
    QDialog::hideEvent(e);
}

void TF_ImpressaoEtiquetaSaldoProducao::TimerSaldoTimer()
{
    // The query is closed on every tick. In reprint or without product details it stays closed,
    // and mostra blanks every label.
    Q_SaldoProducao.close();
    const db::Query& detalhes = dados_.Q_DetalhesProduto;
    if (estado_.operacao.Operacao != QLatin1String("RE") && detalhes.isOpen() && !detalhes.isEmpty()) {
        Q_SaldoProducao.setParam(QStringLiteral("id_tabela_pcp"), detalhes.fieldByName(QStringLiteral("ID_TABELA_PCP")).value());
        Q_SaldoProducao.setParam(QStringLiteral("sequencial_produto"),
                                 detalhes.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value());
        Q_SaldoProducao.open();
    }
    mostra();
}

void TF_ImpressaoEtiquetaSaldoProducao::mostra()
{
    // A closed query and one without rows are treated alike, so every label gets an empty string.
    const bool vazio = !Q_SaldoProducao.isOpen() || Q_SaldoProducao.isEmpty();
    const auto texto = [&](const char* campo) {
        return vazio ? QString() : Q_SaldoProducao.fieldByName(QString::fromLatin1(campo)).asString();
    };
    const auto quantidade = [&](const char* campo) {
        // The quantity is read as a float and shown with three decimals, so 1500.25 is shown as
        // "1,500.250".
        return vazio ? QString() : FormataQuantidade(Q_SaldoProducao.fieldByName(QString::fromLatin1(campo)).asFloat());
    };
    lblOrdemProducao->setText(texto("ID_TABELA_PCP"));
    lblContrato->setText(texto("CONTRATO"));
    lblCliente->setText(texto("CLIENTE"));
    lblQuantidadeEstimada->setText(quantidade("QUANTIDADE_PRODUZIR"));
    lblProduzida->setText(quantidade("QUANTIDADE_PRODUZIDA"));
    lblFaltaProduzir->setText(quantidade("FALTA_PRODUZIR"));
}

} // namespace etq::station
