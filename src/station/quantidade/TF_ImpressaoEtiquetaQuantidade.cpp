/*
 * Dialog that asks how many labels to print, checks the number against the company cap and hands
 * it to the station's job through the Ligacoes callbacks, each called only when set. showEvent
 * resets the display, marks a multiple-label run and reads the cap; Imprimir validates and starts
 * the job; Cancela asks the running job to stop; progresso mirrors the job label by label. Closing
 * or finishing runs encerra once per showing, which ends the job and clears the station's flag;
 * encerrado_ starts true, so a close before the first show touches no job.
 */
#include "station/quantidade/TF_ImpressaoEtiquetaQuantidade.h"

#include "db/Query.h"
#include "dialogs/ErrorReporting.h"
#include "dialogs/TNumEdit.h"
#include "session/Operator.h"
#include "station/consultas/ConsultasPesagem.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace etq::station {

namespace {

// A standard message with the error sound; the caller picks the font size, and the operator's
// answer is not used.
void avisa(const QString& texto, int fonte)
{
    session::Message m;
    m.style = session::MessageStyle::Standard;
    m.text = texto;
    m.fontSize = fonte;
    m.errorSound = true;
    session::askOperator(m);
}

} // namespace

TF_ImpressaoEtiquetaQuantidade::TF_ImpressaoEtiquetaQuantidade(QWidget* parent) : TFilter5(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaQuantidade"));
    setWindowTitle(QStringLiteral("Informe a Quantidade de Etiquetas....."));
    // Minimise and maximise only: the dialog is left through "Sair", which ends the job.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    TFilter5::SpeedButton2->setText(QStringLiteral("&Imprimir"));
    TFilter5::SpeedButton1->setText(QStringLiteral("&Cancela"));
    // Any earlier connection from these buttons to this object is removed first, so each click
    // runs only the handler connected below.
    disconnect(TFilter5::SpeedButton2, nullptr, this, nullptr);
    disconnect(TFilter5::SpeedButton1, nullptr, this, nullptr);
    connect(TFilter5::SpeedButton2, &QToolButton::clicked, this, [this] { dialogs::guarded([this] { SpeedButton2Click(); }); });
    connect(TFilter5::SpeedButton1, &QToolButton::clicked, this, [this] { dialogs::guarded([this] { SpeedButton1Click(); }); });
    B_Sair = new QToolButton(this);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    B_Sair->setText(QStringLiteral("&Sair"));
    B_Sair->setToolTip(QStringLiteral("Sair do programa"));
    ToolBar1->addWidget(B_Sair);
    connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });

    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Quantidade"), clientArea());
    nedQtdEtq = new dialogs::TNumEdit(clientArea());
    nedQtdEtq->setObjectName(QStringLiteral("nedQtdEtq"));
    nedQtdEtq->setDecimals(0);
    nedQtdEtq->setShowSeparator(false);
    // Enter prints (the dialog's own key), it does not move on.
    nedQtdEtq->setProperty("etqOwnEnter", true);
    rotulo->setBuddy(nedQtdEtq);
    linha->addWidget(rotulo);
    linha->addWidget(nedQtdEtq, 1);
    clientLayout()->addLayout(linha);

    Gauge1 = new QProgressBar(clientArea());
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    // A range of 0 to 1 at value 0 keeps the bar empty until a print sets the real range.
    Gauge1->setRange(0, 1);
    Gauge1->setValue(0);
    clientLayout()->addWidget(Gauge1);
    Label2 = new QLabel(clientArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    clientLayout()->addWidget(Label2);
    BarEtiquetas = new QStatusBar(clientArea());
    BarEtiquetas->setObjectName(QStringLiteral("BarEtiquetas"));
    BarEtiquetas->setSizeGripEnabled(false);
    clientLayout()->addWidget(BarEtiquetas);
}

void TF_ImpressaoEtiquetaQuantidade::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    Gauge1->setValue(0);
    Label2->clear();
    BarEtiquetas->clearMessage();
    B_Sair->setEnabled(true);
    TFilter5::SpeedButton1->setEnabled(false);
    // Re-arms encerra for this showing, so closing ends the job again.
    encerrado_ = false;
    if (ligacoes_.multiplasEtiquetas)
        ligacoes_.multiplasEtiquetas(true);
    // Reset before the query so an empty or failed query leaves no cap from an earlier showing.
    maximo_ = 0;
    dialogs::guarded([this] {
        db::Query q;
        q.setSql(sql::quantidadeMaximaEtiquetasMultiplas());
        q.setParam(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa_);
        q.open();
        if (!q.isEmpty())
            maximo_ = q.fieldByName(QStringLiteral("QUANTIDADE_MAX_ETIQ_MULTIPLA")).asFloat();
    });
    // The cap is the number proposed.
    if (maximo_ != 0)
        nedQtdEtq->setValue(maximo_);
    nedQtdEtq->setFocus();
    nedQtdEtq->selectAll();
}

bool TF_ImpressaoEtiquetaQuantidade::nedQtdEtqExit()
{
    // A cap of 0 means no limit is checked.
    if (maximo_ != 0 && nedQtdEtq->value() > maximo_) {
        avisa(QStringLiteral("A quantidade máxima de etiquetas múltiplas não pode exceder o valor de %1!\r"
                             "Este parâmetro está definido na guia Etiquetas.")
                  .arg(qint64(maximo_)),
              15);
        nedQtdEtq->setFocus();
        return false;
    }
    return true;
}

void TF_ImpressaoEtiquetaQuantidade::SpeedButton2Click()
{
    if (!nedQtdEtqExit())
        return;
    // A job still running blocks a second start; the operator must wait or cancel.
    if (ligacoes_.jobEmAndamento && ligacoes_.jobEmAndamento()) {
        avisa(QStringLiteral("Processo em andamento !!!\r\rAguarde o encerramento"), 25);
        return;
    }
    const double numero = nedQtdEtq->value();
    if (numero <= 0) {
        avisa(QStringLiteral("Informe a quantidade de Etiquetas!"), 25);
        return;
    }
    Label2->setText(QStringLiteral("Processando Impressão de Etiquetas..."));
    // The value is truncated, so 3.7 prints 3 labels.
    qtde_etiquetas = int(std::trunc(numero));
    B_Sair->setEnabled(true);
    // Cancela is enabled only once a job has been started, and SpeedButton1Click disables it
    // again.
    TFilter5::SpeedButton1->setEnabled(true);
    Gauge1->setRange(0, qtde_etiquetas);
    Gauge1->setValue(0);
    if (ligacoes_.imprime)
        ligacoes_.imprime(qtde_etiquetas);
}

void TF_ImpressaoEtiquetaQuantidade::SpeedButton1Click()
{
    B_Sair->setEnabled(true);
    TFilter5::SpeedButton1->setEnabled(false);
    // The status text changes only when a job was actually running to be stopped.
    if (ligacoes_.jobEmAndamento && ligacoes_.jobEmAndamento()) {
        if (ligacoes_.pedeParada)
            ligacoes_.pedeParada();
        Label2->setText(QStringLiteral("Processo Cancelado"));
    }
}

void TF_ImpressaoEtiquetaQuantidade::B_SairClick()
{
    close();
}

void TF_ImpressaoEtiquetaQuantidade::progresso(int posicao, int total)
{
    // Progress arriving after the dialog is hidden is dropped.
    if (!isVisible())
        return;
    // max keeps the range non-empty for a total of 0; with total 5, position 0 shows "Etiquetas :
    // 1 de 5" and position 3 "Etiquetas Impressas: 3 de 5".
    Gauge1->setRange(0, std::max(total, 1));
    Gauge1->setValue(posicao);
    BarEtiquetas->showMessage(posicao == 0 ? QStringLiteral("Etiquetas : 1 de %1").arg(total)
                                           : QStringLiteral("Etiquetas Impressas: %1 de %2").arg(posicao).arg(total));
}

void TF_ImpressaoEtiquetaQuantidade::keyPressEvent(QKeyEvent* event)
{
    // The hidden menu's shortcuts: Enter prints, Esc cancels (and does not close).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        dialogs::guarded([this] { SpeedButton2Click(); });
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        dialogs::guarded([this] { SpeedButton1Click(); });
        return;
    }
    TFilter5::keyPressEvent(event);
}

void TF_ImpressaoEtiquetaQuantidade::encerra()
{
    // closeEvent and done can both run for one closing; the flag makes the job end only once.
    if (encerrado_)
        return;
    encerrado_ = true;
    // The job is stopped and waited for; what the wait reports does not keep the dialog.
    try {
        if (ligacoes_.encerraJob)
            ligacoes_.encerraJob();
    } catch (...) {
    }
    // Reached even when encerraJob throws, so the station's multiple-label flag is always cleared.
    if (ligacoes_.multiplasEtiquetas)
        ligacoes_.multiplasEtiquetas(false);
}

void TF_ImpressaoEtiquetaQuantidade::closeEvent(QCloseEvent* event)
{
    encerra();
    TFilter5::closeEvent(event);
}

void TF_ImpressaoEtiquetaQuantidade::done(int r)
{
    encerra();
    TFilter5::done(r);
}

} // namespace etq::station
