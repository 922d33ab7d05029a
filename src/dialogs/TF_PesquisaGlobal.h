#pragma once
// The oldest search dialog: the caller's statement carries the parameter :WordSearch
// itself (for example "WHERE UPPER(DESCRICAO) LIKE :WordSearch"); the dialog fills it
// with the upper-cased search word and the pattern of the mode chosen. Besides the
// result column it gives every column of the chosen row in Registro.
#include "db/Query.h"
#include "dialogs/TF_Global_Form5.h"

#include <QVariantList>

class QComboBox;
class QLineEdit;
class QTableView;
class QToolButton;

namespace etq::dialogs {

class QueryModel;

class TF_PesquisaGlobal : public TF_Global_Form5 {
    Q_OBJECT
public:
    enum Modo { Conteudo = 0, IniciadoPor = 1, FinalizadoPor = 2 };

    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    // ResultField is 1-based. Returns null when cancelled.
    QVariant Open(const QString& SQL, int ResultField, Modo modo = Conteudo);
    void Localizar();

    // The value :WordSearch gets for a word and a mode.
    static QString pattern(const QString& word, Modo modo);

    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    QComboBox* ComboBox1 = nullptr;   // "Conteúdo", "Iniciado por", "Finalizado por"
    QLineEdit* Word_Search = nullptr;
    QTableView* DBGrid1 = nullptr;
    db::Query Query;
    QVariantList Registro;            // all columns of the row chosen

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reopen();
    QueryModel* model_ = nullptr;
};

} // namespace etq::dialogs
