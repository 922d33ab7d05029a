#pragma once
// The search dialog of many rows: the statement's column SEL becomes a tick column, the
// operator ticks rows (or all, none, the inverse) and gets back the result column of
// every ticked row. Rows keep their ticks across searches. "Ativos" / "Inativos" filter
// by the column named in the parameters (ATIVO: 1 active, 0 or null inactive).
#include "dialogs/TF_PesquisaGlobal5.h"

#include <QHash>
#include <QSet>
#include <QVariantList>

class QCheckBox;

namespace etq::dialogs {

struct TParametrosPesquisa {
    QString SQL;
    int ResultField = 1;
    int DefaultField = 2;
    int DefaultOperator = 3;
    pgStyle Style = pgWordSearch;
    QString OrderField;
    QString CampoAtivo = QStringLiteral("ATIVO");   // empty: no active filter
};

class TF_PesquisaGlobal5Report : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    // The result column of each ticked row, in the order they were ticked; empty when
    // the operator cancels.
    QVariantList Open(const TParametrosPesquisa& parametros);

    void MarcarTodos();
    void DesmarcarTodos();
    void InverterSelecao();
    bool marcado(int row) const;
    void setMarcado(int row, bool ticked);

    QToolButton* B_MarcarTodos = nullptr;
    QToolButton* B_DesmarcarTodos = nullptr;
    QToolButton* B_InverterSelecao = nullptr;
    QCheckBox* CB_Ativos = nullptr;
    QCheckBox* CB_Inativos = nullptr;

protected:
    QStringList extraConditions() const override;
    bool confirmsSingleRow() const override { return false; }

private:
    friend class TickModel;
    QString keyOf(int row) const;
    int selColumn() const;
    void takeInitialTicks();
    void refilter();

    int resultColumn_ = 0;
    QString campoAtivo_;
    QHash<QString, QVariant> ticked_;   // key -> result value
    QStringList tickOrder_;
    QSet<QString> seen_;
};

} // namespace etq::dialogs
