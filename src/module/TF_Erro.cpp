/*
 * Implements the form that receives failures reported through the dialogs' error handler.
 * InstalaTratamentoErro points that handler at Translate. Translate either shows the database's
 * wording of the message in a modal frameless dialog, or, for accounting errors, records, lists
 * and clears the accounting inconsistencies. Both paths run statements on the "Data_Base"
 * component, found by its alias. The raw text is kept in sMensagemTecnica, so the context menu can
 * copy it together with the text shown.
 */
#include "module/TF_Erro.h"

#include "db/Query.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/ErrorReporting.h"
#include "dialogs/FormPlacement.h"
#include "dialogs/TF_ProcessarContabilizacaoInconsistencia.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <memory>

namespace etq::module {

namespace {

// Runs an anonymous block, given line by line, on the module's database; errors propagate to the
// caller.
void runBlock(const QStringList& lines)
{
    db::Query block(QStringLiteral("Data_Base"));
    block.setSql(lines);
    block.execSQL();
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    // Without a title bar, the form is closed from inside: the OK button, Enter, or the context
    // menu's Fechar.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    resize(520, 240);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 12, 12);
    // The background strip on the left, with the icon on it.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedWidth(96);
    Image1->setStyleSheet(QStringLiteral(
        "QLabel#Image1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2f5d8a, stop:1 #9cc3e6); }"));
    layout->addWidget(Image1, 0, 0, 2, 1);
    // The icon is a child of the gradient strip, placed at a fixed offset on it rather than
    // through the layout.
    Image2 = new QLabel(Image1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image2->move(24, 24);
    Image2->resize(48, 48);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    QFont memoFont = Memo1->font();
    memoFont.setPointSize(11);
    Memo1->setFont(memoFont);
    layout->setContentsMargins(0, 0, 12, 12);
    layout->addWidget(Memo1, 0, 1, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setDefault(true);
    SpeedButton1->setMinimumWidth(90);
    layout->addWidget(SpeedButton1, 1, 2, Qt::AlignRight);
    connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::accept);

    MI_Copiar = new QAction(QStringLiteral("Copiar informações técnicas"), this);
    MI_Copiar->setObjectName(QStringLiteral("MI_Copiar"));
    MI_Fechar = new QAction(QStringLiteral("Fechar"), this);
    MI_Fechar->setObjectName(QStringLiteral("MI_Fechar"));
    // Because the action is also added to the dialog itself, Enter reaches Fechar wherever focus
    // is in the form.
    MI_Fechar->setShortcut(QKeySequence(Qt::Key_Return));
    MI_Fechar->setShortcutContext(Qt::WindowShortcut);
    Memo1->setContextMenuPolicy(Qt::ActionsContextMenu);
    Memo1->addAction(MI_Copiar);
    Memo1->addAction(MI_Fechar);
    addAction(MI_Fechar);
    connect(MI_Copiar, &QAction::triggered, this, &TF_Erro::CopiarInformacoesTecnicas);
    connect(MI_Fechar, &QAction::triggered, this, &QDialog::accept);
}

void TF_Erro::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on every showing, because the one instance installed as handler is reused for each
    // error.
    dialogs::centerOnScreen(this);
    SpeedButton1->setFocus();
}

void TF_Erro::Translate(const QString& message)
{
    // A message that mentions CTB_ONLINE anywhere takes the inconsistency path, and its text is
    // not shown.
    if (message.contains(QLatin1String("CTB_ONLINE")))
        listaInconsistencias();
    else
        mostraMensagem(message);
}

void TF_Erro::mostraMensagem(const QString& message)
{
    // Saved before the lookup, so the copy action holds the raw text whatever the lookup does.
    sMensagemTecnica = message;
    QString shown;
    try {
        db::Query query(QStringLiteral("Data_Base"));
        query.setSql(QStringLiteral("select orbis.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        query.setText(QStringLiteral("1"), message);
        query.open();
        // An empty result leaves the memo blank; only an exception falls back to showing the raw
        // message.
        if (!query.isEmpty())
            shown = query.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (...) {
        // Without the database (a lost connection is a common cause of errors) the
        // operator still sees what happened.
        shown = message;
    }
    Memo1->setPlainText(shown);
    dialogs::runModal(*this);
}

void TF_Erro::listaInconsistencias()
{
    // The inconsistencies are recorded first, so the list opened next has rows to read.
    runBlock({QStringLiteral("BEGIN"),
              QStringLiteral("  ORBIS_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"),
              QStringLiteral("END;")});
    const auto clear = [] {
        runBlock({QStringLiteral("BEGIN"),
                  QStringLiteral("  ORBIS_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"),
                  QStringLiteral("  DELETE ORBIS_FIS.INCONSISTENCIA_CONTABILIZACAO;"),
                  QStringLiteral("END;")});
    };
    // The inconsistencies are cleared again whatever happens to the list; a failure of
    // the list is the one reported.
    try {
        auto list = std::make_unique<dialogs::TF_ProcessarContabilizacaoInconsistencia>();
        list->reabre();
        // With no inconsistencies the list is not shown, but the clearing below still runs.
        if (!list->Q_Inconsistencia.isEmpty())
            dialogs::runModal(*list);
    } catch (...) {
        // A failure of the clearing is swallowed here so that the list's own exception is
        // rethrown; on the normal path, a clearing failure propagates.
        try {
            clear();
        } catch (...) {
        }
        throw;
    }
    clear();
}

QString TF_Erro::informacoesTecnicas() const
{
    // A message with several lines adds lines to both halves.
    return QStringList{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(), QString(),
                       QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica}
        .join(QLatin1Char('\n'));
}

void TF_Erro::CopiarInformacoesTecnicas()
{
    QGuiApplication::clipboard()->setText(informacoesTecnicas());
}

void InstalaTratamentoErro(TF_Erro* form)
{
    if (!form) {
        // A null form removes the handler; LibExit does this before deleting the form.
        dialogs::setErrorHandler({});
        return;
    }
    // The guard turns the handler into a no-op once the form is destroyed, even if the handler was
    // never reset.
    QPointer<TF_Erro> guard(form);
    dialogs::setErrorHandler([guard](const QString& message) {
        if (guard)
            guard->Translate(message);
    });
}

} // namespace etq::module
