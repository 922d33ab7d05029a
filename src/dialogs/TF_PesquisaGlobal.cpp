/*
 * Runs a caller's statement whose :WordSearch parameter comes from the typed word. Open installs
 * the text, the mode and the parameter, loads the grid through QueryModel and runs the dialog
 * modally. Localizar re-runs the statement with the current word and mode, from the toolbar button
 * or from Enter in the word box. On acceptance the current row's columns go into Registro and the
 * requested one is returned; the query is closed again afterwards.
 */
#include "dialogs/TF_PesquisaGlobal.h"

#include "dialogs/DialogRunner.h"
#include "dialogs/ErrorReporting.h"
#include "dialogs/QueryModel.h"
#include "dialogs/ToolBarStrip.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace etq::dialogs {

namespace {
const QString kWordSearch = QStringLiteral("WordSearch");
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    setResizable(true);
    resize(680, 440);

    B_OK = addToolButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(),
                         QStyle::SP_DialogOkButton);
    B_Cancela = addToolButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                              QString(), QStyle::SP_DialogCancelButton);
    B_Localiza = addToolButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                               QStringLiteral("Localiza um registro"),
                               QStyle::SP_FileDialogContentsView);

    auto* bar = new QHBoxLayout;
    ComboBox1 = new QComboBox(clientArea());
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Item order matches Modo (0 Conteudo, 1 IniciadoPor, 2 FinalizadoPor), so the index converts
    // straight to and from the enum.
    ComboBox1->addItems({QStringLiteral("Conteúdo"), QStringLiteral("Iniciado por"),
                         QStringLiteral("Finalizado por")});
    Word_Search = new QLineEdit(clientArea());
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    // Lets eventFilter take Enter in the word box before the dialog sees it.
    Word_Search->installEventFilter(this);
    bar->addWidget(ComboBox1);
    bar->addWidget(Word_Search, 1);
    clientLayout()->addLayout(bar);

    DBGrid1 = new QTableView(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    model_ = new QueryModel(Query, this);
    DBGrid1->setModel(model_);
    clientLayout()->addWidget(DBGrid1, 1);

    connect(B_OK, &QToolButton::clicked, this, &QDialog::accept);
    connect(B_Cancela, &QToolButton::clicked, this, &QDialog::reject);
    connect(B_Localiza, &QToolButton::clicked, this, &TF_PesquisaGlobal::Localizar);
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
}

// Trims and upper-cases the word, then adds % wildcards: " abc" gives "ABC%" for IniciadoPor,
// "%ABC" for FinalizadoPor and "%ABC%" for Conteudo. An empty word gives "%%" for Conteudo.
QString TF_PesquisaGlobal::pattern(const QString& word, Modo modo)
{
    const QString upper = word.trimmed().toUpper();
    switch (modo) {
    case IniciadoPor: return upper + QLatin1Char('%');
    case FinalizadoPor: return QLatin1Char('%') + upper;
    case Conteudo: break;
    }
    return QLatin1Char('%') + upper + QLatin1Char('%');
}

void TF_PesquisaGlobal::reopen()
{
    // The model is reloaded while the query is closed and again after it opens, so the grid drops
    // the old rows before it shows the new ones. The first row becomes current when there is one.
    Query.close();
    model_->reload();
    Query.open();
    model_->reload();
    if (model_->rowCount() > 0)
        DBGrid1->setCurrentIndex(model_->index(0, 0));
}

QVariant TF_PesquisaGlobal::Open(const QString& SQL, int ResultField, Modo modo)
{
    Registro.clear();
    Query.close();
    Query.setSql(SQL);
    ComboBox1->setCurrentIndex(int(modo));
    // Word_Search keeps its text between calls, so a reused dialog starts with the word typed last
    // time.
    Query.setText(kWordSearch, pattern(Word_Search->text(), modo));
    try {
        reopen();
    } catch (...) {
        Query.close();
        model_->reload();
        throw;
    }
    QVariant result;
    if (runModal(*this) == QDialog::Accepted) {
        const QModelIndex current = DBGrid1->currentIndex();
        const int row = current.isValid() ? current.row() : -1;
        // A missing or out-of-range current row leaves Registro empty and the result null.
        if (Query.isOpen() && row >= 0 && row < Query.recordCount()) {
            for (int c = 0; c < int(Query.fields().size()); ++c)
                Registro << Query.value(row, c);
            // A ResultField of 0 or past the column count returns null, while Registro still holds
            // the whole row.
            if (ResultField >= 1 && ResultField <= Registro.size())
                result = Registro.at(ResultField - 1);
        }
    }
    Query.close();
    model_->reload();
    return result;
}

void TF_PesquisaGlobal::Localizar()
{
    guarded([this] {
        Query.setText(kWordSearch, pattern(Word_Search->text(), Modo(ComboBox1->currentIndex())));
        reopen();
    });
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    Word_Search->setFocus();
    Word_Search->selectAll();
}

bool TF_PesquisaGlobal::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is consumed here: it runs the search, even with an empty word, and moves focus to the
    // grid instead of reaching the dialog.
    if (watched == Word_Search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Localizar();
            DBGrid1->setFocus();
            return true;
        }
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

} // namespace etq::dialogs
