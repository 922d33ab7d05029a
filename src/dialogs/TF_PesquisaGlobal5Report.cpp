/*
 * Turns the generic search dialog into a many-row picker. TickModel reads the same query as the
 * base grid, but it shows the SEL column as a checkbox. The box's state comes from the dialog's
 * ticked_ map, and the model never writes to the query. Ticks are keyed by the result column's
 * type and text, so they survive each reopen with a new WHERE or ORDER BY. After every model
 * reset, takeInitialTicks takes the ticks that the statement's own SEL values supply. Open clears
 * the tick state, runs the base dialog and, when accepted, returns the ticked values in
 * tickOrder_.
 */
#include "dialogs/TF_PesquisaGlobal5Report.h"

#include "dialogs/DialogRunner.h"
#include "dialogs/ErrorReporting.h"
#include "dialogs/QueryModel.h"
#include "dialogs/ToolBarStrip.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace etq::dialogs {

namespace {

// Ticked means "1", "S", "T" or "TRUE" after trimming and upper-casing, or any value that converts
// to a nonzero number; invalid or null is unticked. So " s " becomes "S" and is ticked, while "0"
// converts to 0 and is not.
bool tickedValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    const QString text = v.toString().trimmed().toUpper();
    return text == QLatin1String("1") || text == QLatin1String("S") || text == QLatin1String("T")
        || text == QLatin1String("TRUE") || (v.canConvert<double>() && v.toDouble() != 0);
}

} // namespace

// The grid of the report dialog: the SEL column shows the operator's ticks.
class TickModel : public QueryModel {
public:
    TickModel(db::Query& query, TF_PesquisaGlobal5Report& dialog) : QueryModel(query, &dialog), dialog_(dialog) {}

    QVariant data(const QModelIndex& index, int role) const override
    {
        // In the SEL column, the check state comes from the dialog and the display text is blank,
        // so the raw SEL value never shows beside the box.
        if (index.isValid() && index.column() == dialog_.selColumn()) {
            if (role == Qt::CheckStateRole)
                return dialog_.marcado(index.row()) ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole)
                return QString();
        }
        return QueryModel::data(index, role);
    }

    // Only check-state edits of the SEL column are taken; they go to setMarcado, and any other
    // edit is refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || index.column() != dialog_.selColumn() || role != Qt::CheckStateRole)
            return false;
        dialog_.setMarcado(index.row(), value.toInt() == Qt::Checked);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QueryModel::flags(index);
        if (index.isValid() && index.column() == dialog_.selColumn())
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    void changed() { if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); }

private:
    TF_PesquisaGlobal5Report& dialog_;
};

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent) : TF_PesquisaGlobal5(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    // The TickModel replaces the base grid's model and reads the same Query, so selColumn and
    // keyOf see the rows the grid shows.
    auto* tickModel = new TickModel(Query, *this);
    setGridModel(tickModel);

    B_MarcarTodos = addToolButton(ToolBar1, QStringLiteral("B_MarcarTodos"),
                                  QStringLiteral("&Marcar Todos"), QString(), QStyle::SP_DialogYesButton);
    B_DesmarcarTodos = addToolButton(ToolBar1, QStringLiteral("B_DesmarcarTodos"),
                                     QStringLiteral("&Desmarcar Todos"), QString(),
                                     QStyle::SP_DialogNoButton);
    B_InverterSelecao = addToolButton(ToolBar1, QStringLiteral("B_InverterSelecao"),
                                      QStringLiteral("&Inverter Seleção"), QString(),
                                      QStyle::SP_BrowserReload);
    CB_Ativos = new QCheckBox(QStringLiteral("Ativos"), Panel1);
    CB_Ativos->setObjectName(QStringLiteral("CB_Ativos"));
    CB_Ativos->setChecked(true);
    CB_Inativos = new QCheckBox(QStringLiteral("Inativos"), Panel1);
    CB_Inativos->setObjectName(QStringLiteral("CB_Inativos"));
    CB_Inativos->setChecked(true);
    Panel1->layout()->addWidget(CB_Ativos);
    Panel1->layout()->addWidget(CB_Inativos);

    connect(B_MarcarTodos, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::MarcarTodos);
    connect(B_DesmarcarTodos, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::DesmarcarTodos);
    connect(B_InverterSelecao, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::InverterSelecao);
    connect(CB_Ativos, &QCheckBox::toggled, this, &TF_PesquisaGlobal5Report::refilter);
    connect(CB_Inativos, &QCheckBox::toggled, this, &TF_PesquisaGlobal5Report::refilter);
    // Each reopen resets the model; the new rows then get their first-seen SEL ticks.
    connect(tickModel, &QAbstractItemModel::modelReset, this, [this] { takeInitialTicks(); });
}

int TF_PesquisaGlobal5Report::selColumn() const
{
    // -1 when the query is closed or has no SEL column; -1 never equals a real column, so
    // TickModel then acts as a plain QueryModel.
    return Query.isOpen() ? Query.fieldIndex(QStringLiteral("SEL")) : -1;
}

// The type id keeps an integer 1 and a string "1" apart. Rows whose result value is equal share
// one key, and so share one tick.
QString TF_PesquisaGlobal5Report::keyOf(int row) const
{
    const QVariant v = Query.value(row, resultColumn_);
    return QString::number(v.typeId()) + QLatin1Char(':') + v.toString();
}

bool TF_PesquisaGlobal5Report::marcado(int row) const
{
    if (!Query.isOpen() || row < 0 || row >= Query.recordCount())
        return false;
    return ticked_.contains(keyOf(row));
}

void TF_PesquisaGlobal5Report::setMarcado(int row, bool ticked)
{
    if (!Query.isOpen() || row < 0 || row >= Query.recordCount())
        return;
    const QString key = keyOf(row);
    // A key enters tickOrder_ only on its first tick, so the returned list keeps tick order;
    // unticking removes it from both collections.
    if (ticked && !ticked_.contains(key)) {
        ticked_.insert(key, Query.value(row, resultColumn_));
        tickOrder_ << key;
    } else if (!ticked && ticked_.remove(key)) {
        tickOrder_.removeAll(key);
    }
    // This relies on the grid's model being the TickModel set in the constructor.
    static_cast<TickModel*>(DBGrid1->model())->changed();
}

void TF_PesquisaGlobal5Report::takeInitialTicks()
{
    const int sel = selColumn();
    if (!Query.isOpen())
        return;
    for (int row = 0; row < Query.recordCount(); ++row) {
        const QString key = keyOf(row);
        // seen_ applies a row's SEL value only the first time its key is listed. Otherwise a later
        // search that lists the row again would undo the operator's untick.
        if (seen_.contains(key))
            continue;
        seen_.insert(key);
        if (sel >= 0 && tickedValue(Query.value(row, sel)) && !ticked_.contains(key)) {
            ticked_.insert(key, Query.value(row, resultColumn_));
            tickOrder_ << key;
        }
    }
}

void TF_PesquisaGlobal5Report::MarcarTodos()
{
    for (int row = 0; row < Query.recordCount(); ++row)
        setMarcado(row, true);
}

void TF_PesquisaGlobal5Report::DesmarcarTodos()
{
    for (int row = 0; row < Query.recordCount(); ++row)
        setMarcado(row, false);
}

void TF_PesquisaGlobal5Report::InverterSelecao()
{
    for (int row = 0; row < Query.recordCount(); ++row)
        setMarcado(row, !marcado(row));
}

QStringList TF_PesquisaGlobal5Report::extraConditions() const
{
    // No condition when no column is named or both boxes agree: both ticked means every row, and
    // both unticked also leaves the list unfiltered.
    if (campoAtivo_.isEmpty() || CB_Ativos->isChecked() == CB_Inativos->isChecked())
        return {};
    bool present = false;
    // The condition is added only when the statement's result has that column, since the WHERE
    // reads the wrapped result.
    for (const auto& field : Query.fields())
        present = present || field.name == campoAtivo_;
    if (!present)
        return {};
    QString column = campoAtivo_;
    // Doubling any quote keeps the name one quoted identifier. For ATIVO with only Ativos ticked
    // this gives NVL("ATIVO", 0) = 1; with only Inativos ticked it gives <> 1, so null counts as
    // inactive.
    column.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const QString value = QStringLiteral("NVL(\"") + column + QStringLiteral("\", 0)");
    return {CB_Ativos->isChecked() ? value + QStringLiteral(" = 1") : value + QStringLiteral(" <> 1")};
}

void TF_PesquisaGlobal5Report::refilter()
{
    // Before Open there is no statement to filter.
    if (!Query.isOpen() && Query.sql().isEmpty())
        return;
    guarded([this] {
        // The WHERE text is rewritten before reopen, because reopen runs the query text as it
        // stands.
        writeWhere();
        reopen();
    });
}

QVariantList TF_PesquisaGlobal5Report::Open(const TParametrosPesquisa& p)
{
    ticked_.clear();
    tickOrder_.clear();
    seen_.clear();
    // ResultField is 1-based; Query.value takes a 0-based column.
    resultColumn_ = p.ResultField - 1;
    campoAtivo_ = p.CampoAtivo.trimmed();
    // The base dialog's single returned value is not used; the answer is built from the ticks once
    // result() is known.
    openDialog(p.SQL, p.ResultField, p.DefaultField, p.DefaultOperator, p.Style, p.OrderField);
    QVariantList chosen;
    // When cancelled, the list stays empty, even if rows were ticked.
    if (result() == QDialog::Accepted)
        for (const QString& key : tickOrder_)
            chosen << ticked_.value(key);
    return chosen;
}

} // namespace etq::dialogs
