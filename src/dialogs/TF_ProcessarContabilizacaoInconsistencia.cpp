/*
 * Lists the rows of ORBIS_FIS.INCONSISTENCIA_CONTABILIZACAO in a read-only grid over
 * Q_Inconsistencia, with a row count below it. The constructor only sets the SQL and builds the
 * grid; rows are read only when reabre opens the query. The report header's company name and
 * period are taken once, at construction. relatorio copies the open query's rows into a
 * RelatorioInconsistencias, and B_ImprimeClick passes that to imprimeRelatorio.
 */
#include "dialogs/TF_ProcessarContabilizacaoInconsistencia.h"

#include "dialogs/ErrorReporting.h"
#include "dialogs/QueryModel.h"
#include "dialogs/RelatorioInconsistencias.h"
#include "dialogs/ToolBarStrip.h"
#include "session/Lookups.h"
#include "session/Operator.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace etq::dialogs {

namespace {

// kColumns and kTitles pair up by index, so both must list the same number of entries in the same
// order.
const QStringList kColumns = {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DATA"),
                              QStringLiteral("CHAVE"), QStringLiteral("ESPECIE"),
                              QStringLiteral("DOCUMENTO"), QStringLiteral("DESCRICAO")};
const QStringList kTitles = {QStringLiteral("Empresa"), QStringLiteral("Data"),
                             QStringLiteral("Chave"), QStringLiteral("Espécie"),
                             QStringLiteral("Documento"), QStringLiteral("Descrição")};

QString shortDate(const QDateTime& when) { return when.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

// Inserts a comma every three digits from the right and stops at a leading minus. For 1234567 it
// inserts at 4 and then at 1, giving "1,234,567"; for -123456 it inserts at 4 and stops at the
// minus, giving "-123,456".
QString textoTotal(int count)
{
    QString digits = QString::number(count);
    for (int at = digits.size() - 3; at > 0 && digits.at(at - 1) != QLatin1Char('-'); at -= 3)
        digits.insert(at, QLatin1Char(','));
    return QStringLiteral("Total:") + digits;
}

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    resize(860, 480);

    B_Imprime = addToolButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"), QStyle::SP_FileDialogDetailedView);
    connect(B_Imprime, &QToolButton::clicked, this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);

    // DESCRICAO is a 250-character cut of DESCRICAO_ERRO for the grid; the report reads the full
    // DESCRICAO_ERRO.
    Q_Inconsistencia.setSql(QStringList{
        QStringLiteral("SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO"),
        QStringLiteral("  FROM ORBIS_FIS.INCONSISTENCIA_CONTABILIZACAO I"),
        QStringLiteral(" ORDER BY I.DATA, I.ESPECIE")});

    DBGrid1 = new QTableView(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    model_ = new QueryModel(Q_Inconsistencia, this);
    // Only these columns appear in the grid, whatever else I.* returns.
    model_->setColumns(kColumns);
    for (int i = 0; i < kColumns.size(); ++i)
        model_->setTitle(kColumns.at(i), kTitles.at(i));
    DBGrid1->setModel(model_);
    clientLayout()->addWidget(DBGrid1, 1);

    L_Total = new QLabel(textoTotal(0), clientArea());
    L_Total->setObjectName(QStringLiteral("L_Total"));
    L_Total->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    clientLayout()->addWidget(L_Total);

    // FormCreate: the company of the session and today's period on the server.
    sEmpresaContabil = session::NomeEmpresa(session::EmpresaAtual().toDouble());
    // The period runs from the server's date to the same date, for example "05/03/2024 a
    // 05/03/2024".
    sPeriodoContabil = shortDate(session::DataHoraServidor()) + QStringLiteral(" a ")
        + shortDate(session::DataHoraServidor());
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::reabre()
{
    // The model reloads once while the query is closed and again after it opens, so the grid never
    // shows rows of the previous result.
    Q_Inconsistencia.close();
    model_->reload();
    Q_Inconsistencia.open();
    model_->reload();
    DBGrid1->resizeColumnsToContents();
    // The last column is set to stretch again after resizing to contents, so it still fills the
    // grid's width.
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    L_Total->setText(textoTotal(Q_Inconsistencia.recordCount()));
}

RelatorioInconsistencias TF_ProcessarContabilizacaoInconsistencia::relatorio() const
{
    QList<LinhaInconsistencia> linhas;
    // A column missing from the result gives empty text instead of a failed read.
    const auto value = [this](int row, const char* name) {
        const int column = Q_Inconsistencia.fieldIndex(QString::fromLatin1(name));
        return column < 0 ? QString() : QueryModel::displayText(Q_Inconsistencia.value(row, column));
    };
    // A closed query gives a report with no rows.
    for (int row = 0; Q_Inconsistencia.isOpen() && row < Q_Inconsistencia.recordCount(); ++row)
        linhas << LinhaInconsistencia{value(row, "CODIGO_EMPRESA"), value(row, "DATA"),
                                      value(row, "CHAVE"), value(row, "ESPECIE"),
                                      value(row, "DOCUMENTO"), value(row, "DESCRICAO_ERRO")};
    return RelatorioInconsistencias(sEmpresaContabil, sPeriodoContabil, linhas);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    guarded([this] {
        ultimoArquivo = imprimeRelatorio(relatorio(), QStringLiteral("InconsistenciasContabeis"));
        // An empty ultimoArquivo means the report went to a printer, so there is no file to tell
        // the operator about.
        if (!ultimoArquivo.isEmpty())
            session::tellOperator(QStringLiteral("Relatório gravado em ") + ultimoArquivo,
                                  windowTitle());
    });
}

} // namespace etq::dialogs
