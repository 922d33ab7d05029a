#pragma once
// The list of accounting inconsistencies that the host recorded when its online
// accounting failed inside an operation: a grid with a row count, and a printed report.
#include "db/Query.h"
#include "dialogs/TF_Single_Form5.h"

class QLabel;
class QTableView;

namespace etq::dialogs {

class QueryModel;
class RelatorioInconsistencias;

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    // Reads the session's company name and the server's date (FormCreate).
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // Opens Q_Inconsistencia again and refreshes the grid and its row count.
    void reabre();

    // The report of the rows now listed.
    RelatorioInconsistencias relatorio() const;

    QToolButton* B_Imprime = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* L_Total = nullptr;      // "Total:" and the row count
    db::Query Q_Inconsistencia;
    QString sEmpresaContabil;
    QString sPeriodoContabil;
    // The PDF of the last report printed without a printer ("" when it went to a printer).
    QString ultimoArquivo;

public slots:
    void B_ImprimeClick();

private:
    QueryModel* model_ = nullptr;
};

// "Total:" followed by the count with thousands grouped by ",".
QString textoTotal(int count);

} // namespace etq::dialogs
