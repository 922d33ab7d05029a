#pragma once
// The generic search dialog. A caller hands it a SELECT statement; the dialog lists the
// rows, lets the operator narrow them by a column, an operator and a search word, sort
// by a column title, and returns one column of the row chosen (null when cancelled).
//
// The query's text is "SELECT * FROM (" + statement + ")", then a WHERE marker line
// followed by the current search condition, then an ORDER BY marker line followed by
// the current ordering. The search word is always a bound parameter; only a column name
// of the statement's own result is ever written into the text.
#include "db/Query.h"
#include "dialogs/TF_Global_Form5.h"

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;

namespace etq::dialogs {

class QueryModel;

enum pgStyle { pgSingle, pgWordSearch };

class TF_PesquisaGlobal5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    static const QString kWhereMarker;     // "/* Clausula WHERE */"
    static const QString kOrderByMarker;   // "/* Clausula ORDER BY */"
    static const QString kSearchParam;     // name of the bound search value

    // ResultField, DefaultField and DefaultOperator are 1-based.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField);

    // "&Localizar": narrows the list by the search bar. Failures go to the error handler.
    void Localizar();
    // A click on a column title: orders the list by that column.
    void OrdenarPor(int column);

    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* B_Tabela = nullptr;       // hidden
    QFrame* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;        // columns
    QComboBox* ComboBox2 = nullptr;        // operators
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RB_Maiusculas = nullptr;
    QRadioButton* RB_Minusculas = nullptr;
    QRadioButton* RB_Identico = nullptr;
    QTableView* DBGrid1 = nullptr;
    QAction* MI_Localizar = nullptr;       // form and grid: "&Localizar", F3
    QAction* MI_OK = nullptr;              // "OK", Enter
    QAction* MI_Cancela = nullptr;         // "Cancela", Esc
    QAction* MI_LocalizarPalavra = nullptr; // search word: "Localizar", Enter
    db::Query Query;
    int Tag = 0;                           // 1 while the search bar is in use

protected:
    // Variants differ in their operator list and search button.
    TF_PesquisaGlobal5(QWidget* parent, const QStringList& operators, const QString& searchButton);

    // Opens the query as its text stands; the grid follows.
    void reopen();
    // Rewrites the WHERE part from the search condition and extraConditions().
    void writeWhere();
    // Conditions a variant adds to the search (joined with AND).
    virtual QStringList extraConditions() const { return {}; }
    // What the dialog returns for the row chosen; reads the current grid row.
    QVariant currentValue(int column) const;
    int currentRow() const;
    QueryModel* model() const { return model_; }
    // A variant with a grid of its own kind of model (it reads the same query).
    void setGridModel(QueryModel* model);
    // A search that finds one row confirms it at once.
    virtual bool confirmsSingleRow() const { return true; }
    QVariant openDialog(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                        pgStyle Style, const QString& OrderField);
    void afterReopen();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const QStringList& operators, const QString& searchButton);
    void hideRowIdColumns();
    QString checkedColumn(const QString& name) const;

    QueryModel* model_ = nullptr;
    QString searchCondition_;
};

} // namespace etq::dialogs
