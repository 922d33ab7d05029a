/*
 * Wraps a caller's SELECT in an outer "SELECT * FROM ( ... )" followed by two marker lines, so
 * searches and sorting can be added as WHERE and ORDER BY lines over the result's own column
 * names. openDialog builds and opens that text and, for pgWordSearch, fills the column and
 * operator lists. Localizar turns column, operator, case choice and word into searchCondition_;
 * writeWhere rewrites the lines between the markers, and reopen re-runs the query and refreshes
 * the grid. A header click replaces the ORDER BY after the second marker.
 */
#include "dialogs/TF_PesquisaGlobal5.h"

#include "dialogs/DialogRunner.h"
#include "dialogs/ErrorReporting.h"
#include "dialogs/QueryModel.h"
#include "dialogs/ToolBarStrip.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace etq::dialogs {

const QString TF_PesquisaGlobal5::kWhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString TF_PesquisaGlobal5::kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");
const QString TF_PesquisaGlobal5::kSearchParam = QStringLiteral("PALAVRA_PESQUISA");

namespace {

const QStringList kOperators5 = {
    QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
    QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
    QStringLiteral(">="), QStringLiteral("<>")};

// Wraps a name in double quotes and doubles any quote inside it: ab"c becomes "ab""c".
QString quoted(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Searches from the end, so the last line holding the marker counts; returns -1 when no line holds
// it.
int lastLineHolding(const QStringList& lines, const QString& marker)
{
    for (int i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).contains(marker))
            return i;
    return -1;
}

// Shows the wait cursor for the object's lifetime; the destructor restores it even when the scope
// is left by an exception.
struct HourGlass {
    HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourGlass() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : TF_PesquisaGlobal5(parent, kOperators5, QStringLiteral("&Localizar"))
{
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent, const QStringList& operators,
                                       const QString& searchButton)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    setResizable(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(720, 460);
    build(operators, searchButton);
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

void TF_PesquisaGlobal5::build(const QStringList& operators, const QString& searchButton)
{
    B_OK = addToolButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(),
                         QStyle::SP_DialogOkButton);
    B_Cancela = addToolButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                              QString(), QStyle::SP_DialogCancelButton);
    B_Localiza = addToolButton(ToolBar1, QStringLiteral("B_Localiza"), searchButton,
                               QStringLiteral("Localiza um registro"),
                               QStyle::SP_FileDialogContentsView);
    B_Tabela = addToolButton(ToolBar1, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"),
                             QString(), QStyle::SP_FileDialogDetailedView);
    // Tabela is created but kept hidden, and Localiza stays disabled until the word box has text.
    setToolButtonVisible(ToolBar1, B_Tabela, false);
    B_Localiza->setEnabled(false);

    Panel1 = new QFrame(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(0, 0, 0, 0);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(140);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operators);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setMinimumWidth(160);
    RB_Maiusculas = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RB_Maiusculas->setObjectName(QStringLiteral("RB_Maiusculas"));
    RB_Maiusculas->setChecked(true);
    RB_Minusculas = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RB_Minusculas->setObjectName(QStringLiteral("RB_Minusculas"));
    RB_Identico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RB_Identico->setObjectName(QStringLiteral("RB_Identico"));
    bar->addWidget(ComboBox1);
    bar->addWidget(ComboBox2);
    bar->addWidget(Word_Search, 1);
    bar->addWidget(RB_Maiusculas);
    bar->addWidget(RB_Minusculas);
    bar->addWidget(RB_Identico);
    clientLayout()->addWidget(Panel1);

    DBGrid1 = new QTableView(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    // The model reads its rows from Query; each open or close of the query is followed by
    // model_->reload(), so the grid follows the query's state.
    model_ = new QueryModel(Query, this);
    DBGrid1->setModel(model_);
    clientLayout()->addWidget(DBGrid1, 1);

    // Pop-up menus. Enter is taken by the key handlers below, so the menus only name it.
    MI_Localizar = new QAction(QStringLiteral("&Localizar"), this);
    MI_Localizar->setObjectName(QStringLiteral("MI_Localizar"));
    MI_Localizar->setShortcut(QKeySequence(Qt::Key_F3));
    MI_Localizar->setShortcutContext(Qt::WindowShortcut);
    MI_OK = new QAction(QStringLiteral("OK\tEnter"), this);
    MI_OK->setObjectName(QStringLiteral("MI_OK"));
    MI_Cancela = new QAction(QStringLiteral("Cancela"), this);
    MI_Cancela->setObjectName(QStringLiteral("MI_Cancela"));
    MI_Cancela->setShortcut(QKeySequence(Qt::Key_Escape));
    MI_Cancela->setShortcutContext(Qt::WindowShortcut);
    MI_LocalizarPalavra = new QAction(QStringLiteral("Localizar\tEnter"), this);
    MI_LocalizarPalavra->setObjectName(QStringLiteral("MI_LocalizarPalavra"));
    addAction(MI_Localizar);
    addAction(MI_OK);
    addAction(MI_Cancela);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid1->addActions({MI_Localizar, MI_OK, MI_Cancela});
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The word box gets its own menu, holding only the Enter-labelled search item instead of the
    // window's actions.
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(Word_Search);
        menu.addAction(MI_LocalizarPalavra);
        menu.exec(Word_Search->mapToGlobal(at));
    });
    Word_Search->installEventFilter(this);

    connect(B_OK, &QToolButton::clicked, this, &QDialog::accept);
    connect(MI_OK, &QAction::triggered, this, &QDialog::accept);
    connect(B_Cancela, &QToolButton::clicked, this, &QDialog::reject);
    connect(MI_Cancela, &QAction::triggered, this, &QDialog::reject);
    connect(B_Localiza, &QToolButton::clicked, this, &TF_PesquisaGlobal5::Localizar);
    connect(MI_Localizar, &QAction::triggered, this, [this] {
        // F3 searches only in word-search mode (Tag 1, set by openDialog) and only when there is a
        // word to search.
        if (Tag == 1 && B_Localiza->isEnabled())
            Localizar();
    });
    connect(MI_LocalizarPalavra, &QAction::triggered, this, [this] {
        if (B_Localiza->isEnabled())
            Localizar();
    });
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); });
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TF_PesquisaGlobal5::OrdenarPor);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField)
{
    return openDialog(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

QVariant TF_PesquisaGlobal5::openDialog(const QString& SQL, int ResultField, int DefaultField,
                                        int DefaultOperator, pgStyle Style, const QString& OrderField)
{
    Query.close();
    // A new Open starts without the previous search condition.
    searchCondition_.clear();
    // Example: SQL "SELECT CODIGO, NOME FROM CLIENTE" with OrderField "NOME" becomes the lines
    // "SELECT * FROM (", the caller's lines, ")", the WHERE marker, the ORDER BY marker and ORDER
    // BY "NOME". writeWhere and OrdenarPor later edit only around the markers.
    QStringList lines{QStringLiteral("SELECT * FROM (")};
    lines << SQL.split(QLatin1Char('\n'));
    lines << QStringLiteral(")") << kWhereMarker << kOrderByMarker;
    if (!OrderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + quoted(OrderField.trimmed());
    Query.setSql(lines);
    try {
        reopen();
    } catch (...) {
        Query.close();
        model_->reload();
        throw;
    }

    const bool wordSearch = Style == pgWordSearch;
    setToolButtonVisible(ToolBar1, B_Localiza, wordSearch);
    Panel1->setVisible(wordSearch);
    MI_Localizar->setEnabled(wordSearch);
    if (wordSearch) {
        ComboBox1->clear();
        for (const auto& field : Query.fields())
            ComboBox1->addItem(field.name);
        // DefaultField and DefaultOperator are 1-based, and 0 gives index -1, which leaves the box
        // with no selection. Items named ROWID, in any letter case, are removed after the default
        // is chosen, matching the grid columns that are hidden.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID"))
                ComboBox1->removeItem(i);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        B_Localiza->setEnabled(!Word_Search->text().isEmpty());
        // Tag records the mode, both for showEvent's focus choice and for the F3 action.
        Tag = 1;
    } else {
        Tag = 0;
    }

    QVariant result;
    if (runModal(*this) == QDialog::Accepted)
        result = currentValue(ResultField - 1);
    Query.close();
    model_->reload();
    return result;
}

// Takes ownership of model. The view switches to it before the old model is deleted, so the view
// never points at the deleted one.
void TF_PesquisaGlobal5::setGridModel(QueryModel* model)
{
    DBGrid1->setModel(model);
    delete model_;
    model_ = model;
}

void TF_PesquisaGlobal5::reopen()
{
    Query.close();
    model_->reload();
    Query.open();
    afterReopen();
}

void TF_PesquisaGlobal5::afterReopen()
{
    model_->reload();
    hideRowIdColumns();
    DBGrid1->resizeColumnsToContents();
    if (model_->rowCount() > 0) {
        int firstVisible = 0;
        // The current cell goes to row 0 at the first column that is not hidden, e.g. column 1
        // when column 0 is ROWID. The loop stops at the last column even if that column is hidden.
        while (firstVisible < model_->columnCount() - 1 && DBGrid1->isColumnHidden(firstVisible))
            ++firstVisible;
        DBGrid1->setCurrentIndex(model_->index(0, firstVisible));
    }
}

void TF_PesquisaGlobal5::hideRowIdColumns()
{
    for (int c = 0; c < model_->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, model_->fieldName(c).toUpper() == QLatin1String("ROWID"));
}

QString TF_PesquisaGlobal5::checkedColumn(const QString& name) const
{
    // Only a column of the statement's own result may be written into the text.
    for (const auto& field : Query.fields())
        if (field.name == name)
            return quoted(name);
    // The throw comes before searchCondition_ is assigned, so in Localizar it leaves both the
    // condition and the query text unchanged.
    throw std::invalid_argument("Coluna de pesquisa inválida: " + name.toStdString());
}

void TF_PesquisaGlobal5::writeWhere()
{
    QStringList lines = Query.sql();
    int where = lastLineHolding(lines, kWhereMarker);
    const int orderBy = lastLineHolding(lines, kOrderByMarker);
    // With no WHERE marker, one is inserted before the ORDER BY marker, or at the end. When the
    // ORDER BY marker follows it, the lines from the WHERE marker up to that marker are removed
    // and the marker is put back. This drops any earlier WHERE line, so a repeated search replaces
    // the old condition.
    if (where < 0) {
        where = orderBy >= 0 ? orderBy : int(lines.size());
        lines.insert(where, kWhereMarker);
    } else if (orderBy > where) {
        lines.erase(lines.begin() + where, lines.begin() + orderBy);
        lines.insert(where, kWhereMarker);
    }
    QStringList conditions;
    if (!searchCondition_.isEmpty())
        conditions << searchCondition_;
    // searchCondition_ and extraConditions() are joined with AND on one line right after the
    // marker; when there are none, no WHERE line is written.
    conditions << extraConditions();
    if (!conditions.isEmpty())
        lines.insert(where + 1, QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND ")));
    Query.setSql(lines);
}

void TF_PesquisaGlobal5::Localizar()
{
    guarded([this] {
        HourGlass hourGlass;
        const QString column = checkedColumn(ComboBox1->currentText());
        QString word = Word_Search->text().trimmed();
        QString expression;
        // Minúsculas compares Lower(column) with the lower-cased word, and Idêntico compares the
        // raw column with the word as typed. Anything else, Maiúsculas by default, compares
        // Upper(column) with the upper-cased word.
        if (RB_Minusculas->isChecked()) {
            expression = QStringLiteral("Lower(") + column + QLatin1Char(')');
            word = word.toLower();
        } else if (RB_Identico->isChecked()) {
            expression = column;
        } else {
            expression = QStringLiteral("Upper(") + column + QLatin1Char(')');
            word = word.toUpper();
        }
        const QString op = ComboBox2->currentText();
        const QString param = QLatin1Char(':') + kSearchParam;
        QString value = word;
        QString condition;
        // Example: Maiúsculas, column NOME, "Iniciado" and word " ana " give Upper("NOME") LIKE
        // :PALAVRA_PESQUISA with the value "ANA%". Comparison operators are written into the text
        // as ComboBox2 shows them, with the word alone as the value.
        if (op == QLatin1String("Contendo")) {
            condition = QStringLiteral("LIKE ") + param;
            value = QLatin1Char('%') + word + QLatin1Char('%');
        } else if (op == QLatin1String("Iniciado")) {
            condition = QStringLiteral("LIKE ") + param;
            value = word + QLatin1Char('%');
        } else if (op == QLatin1String("Finalizado")) {
            condition = QStringLiteral("LIKE ") + param;
            value = QLatin1Char('%') + word;
        } else {
            condition = op + QLatin1Char(' ') + param;
        }
        searchCondition_ = expression + QLatin1Char(' ') + condition;
        // The parameter value is set after writeWhere has installed the text that holds the
        // condition using it.
        writeWhere();
        Query.setText(kSearchParam, value);
        reopen();
    });
    // One row found: it is the one the operator wants.
    if (confirmsSingleRow() && Query.isOpen() && Query.recordCount() == 1 && isVisible())
        accept();
}

void TF_PesquisaGlobal5::OrdenarPor(int column)
{
    guarded([this, column] {
        HourGlass hourGlass;
        const QString name = model_->fieldName(column);
        // A column without a name leaves the order unchanged.
        if (name.isEmpty())
            return;
        // The search value survives the new text: setSql keeps the values of its parameters.
        QStringList lines = Query.sql();
        // Everything from the ORDER BY marker on is dropped, including an OrderField ordering from
        // openDialog, so each click sorts by the clicked column alone. For example, clicking NOME
        // leaves the marker followed by ORDER BY "NOME".
        const int orderBy = lastLineHolding(lines, kOrderByMarker);
        if (orderBy >= 0)
            lines.erase(lines.begin() + orderBy, lines.end());
        lines << kOrderByMarker << QStringLiteral("ORDER BY ") + quoted(name);
        Query.setSql(lines);
        reopen();
    });
}

int TF_PesquisaGlobal5::currentRow() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    // With no current index, row 0 is used when there are records, otherwise -1.
    return current.isValid() ? current.row() : (Query.recordCount() > 0 ? 0 : -1);
}

QVariant TF_PesquisaGlobal5::currentValue(int column) const
{
    const int row = currentRow();
    // A closed query, no row, or a column out of range each give a null QVariant.
    if (!Query.isOpen() || row < 0 || row >= Query.recordCount() || column < 0
        || column >= int(Query.fields().size()))
        return {};
    return Query.value(row, column);
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    // In word-search mode the cursor goes to the word box with its old text selected, so typing
    // replaces it; otherwise the grid gets focus.
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::keyPressEvent(QKeyEvent* event)
{
    // Enter or keypad Enter with no other modifier accepts the dialog from anywhere except the
    // word box, whose Enter eventFilter handles first.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        accept();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

bool TF_PesquisaGlobal5::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Word_Search && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Enter in the word box searches only when there is text. Focus moves to the grid only
            // if the search left the dialog open, and the key is consumed either way.
            if (B_Localiza->isEnabled())
                Localizar();
            if (isVisible())
                DBGrid1->setFocus();
            return true;
        }
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

} // namespace etq::dialogs
