/*
 * A modal dialog where the operator scans internal labels one at a time. Codes reach it by
 * keyboard (seen first by an event filter), by Enter, by leaving the field, or as serial-reader
 * packets. Every path ends in edtCodBarManualExit, which hands the code to qEtq_; aposCodigo then
 * empties the field, stops the one-second scanner timer and rebuilds the list. The tratando_ and
 * fechando_ flags stop a focus loss caused by a message box or by closing from handling the field
 * again. F5 or OK sets vConfirmado, while cancelling with labels read asks first and sets
 * quantidadeZerada.
 */
#include "station/conferencia/TF_ImpressaoEtiquetaConferencia.h"

#include "dialogs/ErrorReporting.h"
#include "dialogs/SoundService.h"
#include "session/Operator.h"
#include "session/TextCodes.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

namespace etq::station {

namespace {

// Keeps what is typed in upper case.
class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    // Upper-cases the text in place and accepts everything, so the field never refuses a key; a
    // typed "abc" is held as "ABC" when returnPressed hands it on.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// Shows a rejection reason as a standard message with a larger font; the operator's answer is not
// used.
void avisa(const QString& texto)
{
    session::Message m;
    m.style = session::MessageStyle::Standard;
    m.text = texto;
    m.fontSize = 20;
    session::askOperator(m);
}

} // namespace

TF_ImpressaoEtiquetaConferencia::TF_ImpressaoEtiquetaConferencia(QWidget* parent) : TFilter5(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaConferencia"));
    setWindowTitle(QStringLiteral("Etiquetas Lidas"));
    // Title bar without the system close button, so the window ends only through OK, Cancel, F5 or
    // Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    TFilter5::SpeedButton2->setText(QStringLiteral("&F5 - OK"));
    TFilter5::SpeedButton1->setText(QStringLiteral("&ESC - Cancela"));
    // The conference's own endings replace the base's OK and Cancel.
    disconnect(TFilter5::SpeedButton2, nullptr, this, nullptr);
    disconnect(TFilter5::SpeedButton1, nullptr, this, nullptr);
    // The lambdas route the buttons to this class's own handlers in place of the base's.
    connect(TFilter5::SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(TFilter5::SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Etiqueta "), clientArea());
    edtCodBarManual = new QLineEdit(clientArea());
    edtCodBarManual->setObjectName(QStringLiteral("edtCodBarManual"));
    // The validator is parented to the field, so it lives and dies with it.
    edtCodBarManual->setValidator(new Maiusculas(edtCodBarManual));
    // Starts read-only; each showEvent decides, from the reader type, whether the operator may
    // type.
    edtCodBarManual->setReadOnly(true);
    rotulo->setBuddy(edtCodBarManual);
    linha->addWidget(rotulo);
    linha->addWidget(edtCodBarManual, 1);
    auto* rotuloLidas = new QLabel(QStringLiteral("Lidas"), clientArea());
    // Three-digit zero-padded counter, rewritten by AtualizaResumoEtiquetas.
    lblLidas = new QLabel(QStringLiteral("000"), clientArea());
    lblLidas->setObjectName(QStringLiteral("lblLidas"));
    linha->addWidget(rotuloLidas);
    linha->addWidget(lblLidas);
    clientLayout()->addLayout(linha);

    grdEtq = new QTableWidget(0, 1, clientArea());
    grdEtq->setObjectName(QStringLiteral("grdEtq"));
    grdEtq->setHorizontalHeaderLabels({QStringLiteral("Código de Barras")});
    grdEtq->horizontalHeader()->setStretchLastSection(true);
    grdEtq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEtq->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The table takes no focus, so keys and focus stay on the code field.
    grdEtq->setFocusPolicy(Qt::NoFocus);
    clientLayout()->addWidget(grdEtq, 1);

    // A scanner ends its code with Enter: the code is handled and the field stays ready
    // for the next one.
    edtCodBarManual->setProperty("etqOwnEnter", true);
    connect(edtCodBarManual, &QLineEdit::returnPressed, this,
            [this] { dialogs::guarded([this] { edtCodBarManualExit(); }); });
    // The filter sees each key before the field does and also catches the field's focus loss.
    edtCodBarManual->installEventFilter(this);

    // A one-second window, started by the first key of a keyboard scanner.
    TimerLeitorUSB.setInterval(1000);
    connect(&TimerLeitorUSB, &QTimer::timeout, this, [this] { TimerLeitorUSBTimer(); });
    resize(420, 360);
}

void TF_ImpressaoEtiquetaConferencia::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    // Each showing starts unconfirmed and re-enables focus-out handling that a previous done()
    // switched off.
    vConfirmado = false;
    fechando_ = false;
    // Without serial devices codes are typed; a serial reader's codes come only from its
    // packets; a keyboard-emulating scanner types them.
    if (terminalSemPortaSerial) {
        edtCodBarManual->setReadOnly(false);
        // Going back to the dialog's palette undoes the grey background an earlier showing may
        // have set.
        edtCodBarManual->setPalette(palette());
    } else {
        edtCodBarManual->setReadOnly(leitorSerial);
        QPalette p = edtCodBarManual->palette();
        // Paints the field with the button colour, marking it as scanner input rather than free
        // typing.
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        edtCodBarManual->setPalette(p);
    }
    AtualizaResumoEtiquetas();
    edtCodBarManual->setFocus(Qt::OtherFocusReason);
}

// Rebuilds the whole table from qEtq_.lidas() so it always matches the list. It selects the last
// row to keep the newest code in view: 7 labels give rows 0 to 6, row 6 current and the counter
// "007".
void TF_ImpressaoEtiquetaConferencia::AtualizaResumoEtiquetas()
{
    const auto& lidas = qEtq_.lidas();
    grdEtq->setRowCount(int(lidas.size()));
    for (int i = 0; i < lidas.size(); ++i)
        grdEtq->setItem(i, 0, new QTableWidgetItem(lidas[i].CODIGO_BARRA));
    if (!lidas.isEmpty())
        grdEtq->setCurrentCell(int(lidas.size()) - 1, 0);
    lblLidas->setText(QStringLiteral("%1").arg(lidas.size(), 3, 10, QLatin1Char('0')));
}

void TF_ImpressaoEtiquetaConferencia::edtCodBarManualExit()
{
    // Any partial QR capture is dropped whatever the outcome, so the next code starts fresh.
    v_QRCODE.clear();
    const QString codigo = edtCodBarManual->text().trimmed();
    // A blank field, such as a focus loss with nothing typed, only takes the focus back while the
    // dialog is shown.
    if (codigo.isEmpty()) {
        if (isVisible())
            edtCodBarManual->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Set before confere, so a message box that takes the focus does not re-enter through the
    // focus-out filter.
    tratando_ = true;
    try {
        const ResultadoConferencia r = qEtq_.confere(codigo);
        if (r.aceita)
            dialogs::playOkSound(); // the operator hears each piece go in without looking
        else
            avisa(r.mensagem);
    } catch (...) {
        // The cleanup also runs on the error path: the flag is cleared and the field emptied
        // before the exception leaves.
        aposCodigo();
        throw;
    }
    aposCodigo();
}

void TF_ImpressaoEtiquetaConferencia::aposCodigo()
{
    tratando_ = false;
    // The code ended with Enter: the scanner window closes with it, so the next label,
    // scanned at once, gets its own second.
    TimerLeitorUSB.stop();
    edtCodBarManual->clear();
    AtualizaResumoEtiquetas();
    // The station's hook is optional; when unset, nothing is called.
    if (limpaBufferEstacao)
        limpaBufferEstacao();
    // The focus goes back only while the dialog is still shown and the field is enabled.
    if (isVisible() && edtCodBarManual->isEnabled())
        edtCodBarManual->setFocus(Qt::OtherFocusReason);
}

bool TF_ImpressaoEtiquetaConferencia::edtCodBarManualKeyPress(QChar tecla)
{
    // Only the first key starts the window and later keys do not restart it, so a keyboard code
    // must end within a second of its first key.
    if (!leitorSerial && !TimerLeitorUSB.isActive())
        TimerLeitorUSB.start();
    // An "=" with no capture pending starts a QR capture and empties both the capture and the
    // field.
    if (tecla == QLatin1Char('=') && v_QRCODE.trimmed().isEmpty()) {
        v_lerQRCODE = true;
        v_QRCODE.clear();
        edtCodBarManual->clear();
    }
    if (tecla == QLatin1Char('&'))
        v_lerQRCODE = false;
    if (v_lerQRCODE && tecla.isDigit())
        v_QRCODE = v_QRCODE.trimmed() + tecla;
    // When a digit brings the capture to exactly kTamanhoEtiquetaInterna digits, the field is set
    // to the capture and that key is swallowed, since setText already placed it. While the length
    // stays there, non-digit keys other than Enter are swallowed too; Enter passes and triggers
    // the check.
    if (v_QRCODE.size() == kTamanhoEtiquetaInterna && tecla != QLatin1Char('\r')) {
        edtCodBarManual->setText(v_QRCODE);
        return false;
    }
    return true;
}

void TF_ImpressaoEtiquetaConferencia::TimerLeitorUSBTimer()
{
    // With a serial reader the timer means nothing; for a keyboard scanner the unfinished input is
    // wiped.
    if (leitorSerial)
        return;
    edtCodBarManual->clear();
    TimerLeitorUSB.stop();
}

void TF_ImpressaoEtiquetaConferencia::DataPacketLeitorPacket(const QString& pacote)
{
    // An empty packet is ignored.
    if (pacote.isEmpty())
        return;
    // The code after the first "=" (at most 22 characters), else the whole packet; the
    // reader's padding zero bytes are dropped.
    QString codigo = session::ValorAposIgual(pacote);
    if (codigo.isEmpty())
        codigo = pacote;
    codigo.remove(QChar(0));
    edtCodBarManual->setText(codigo);
    // The packet's code then goes through the same path as a typed code, including emptying the
    // field and refocusing.
    edtCodBarManualExit();
}

void TF_ImpressaoEtiquetaConferencia::SpeedButton2Click()
{
    // Confirming keeps whatever was read, even nothing.
    vConfirmado = true;
    done(QDialog::Accepted);
}

void TF_ImpressaoEtiquetaConferencia::SpeedButton1Click()
{
    // Asks only when labels would be lost; with none read it closes at once and leaves
    // quantidadeZerada unchanged.
    if (!qEtq_.lidas().isEmpty()) {
        session::Message m;
        m.style = session::MessageStyle::SystemBox;
        m.icon = session::MessageIcon::Question;
        m.text = QStringLiteral("Essa operação cancela todas as etiqueta lidas, deseja continuar?");
        m.caption = QStringLiteral("Confirmação");
        m.buttons = {session::AnswerYes, session::AnswerNo};
        m.defaultButton = session::AnswerNo;
        // Any answer but Yes (No is the default) keeps the dialog open with its labels.
        if (session::askOperator(m) != session::AnswerYes)
            return;
        quantidadeZerada = true;
    }
    done(QDialog::Rejected);
}

void TF_ImpressaoEtiquetaConferencia::done(int r)
{
    // Set before the base closes the dialog, so the field's focus loss while hiding is not treated
    // as a code.
    fechando_ = true;
    TFilter5::done(r);
}

void TF_ImpressaoEtiquetaConferencia::keyPressEvent(QKeyEvent* event)
{
    // Only a bare F5 confirms; F5 with a modifier goes on to the base.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        SpeedButton2Click();
        return;
    }
    // Esc closes at once, without the question of "ESC - Cancela".
    TFilter5::keyPressEvent(event);
}

bool TF_ImpressaoEtiquetaConferencia::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtCodBarManual && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Enter is turned into "\r" so edtCodBarManualKeyPress sees the end of a code; keys with
        // no text or several characters skip that check.
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const QString texto = enter ? QStringLiteral("\r") : k->text();
        if (texto.size() == 1 && !edtCodBarManualKeyPress(texto.at(0)))
            return true;
    }
    // Leaving the field handles what it holds, except while a code is already being handled, while
    // the dialog closes, or when it is hidden.
    if (watched == edtCodBarManual && event->type() == QEvent::FocusOut && !tratando_ && !fechando_
        && isVisible())
        dialogs::guarded([this] { edtCodBarManualExit(); });
    return TFilter5::eventFilter(watched, event);
}

} // namespace etq::station
