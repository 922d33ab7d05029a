#pragma once
// Box numbers. A box number is text: the next value of ORBIS_PCP.SQ_NUMERO_CAIXA written
// with the company's mask (PARAMETRO_NUMERO_ETIQUETA.FORMATO_NUMERO_CAIXA), or with a
// default mask when the company has none, and, when the company prints its factory code
// (IMPRIME_EMPRESA = 1), the line's factory code as three digits after it. The sequence is
// drawn outside any transaction (db/SequenceStore.h), so two stations never get the same
// number and a box that is deleted again never gives its number away.
#include <QString>
#include <QVariant>

namespace etq::labels {

// The mask of the jobs' own numbers (labels after the first of a job, jobs given none).
inline const QString MascaraNumeroCaixaJob = QStringLiteral("00000000");
// The mask of the numbers the station assigns when it starts a job.
inline const QString MascaraNumeroCaixaEstacao = QStringLiteral("000000000");

// How a company writes its box numbers.
struct ParametroNumeroCaixa {
    QString formato;            // FORMATO_NUMERO_CAIXA; empty: the caller's default mask
    bool imprimeEmpresa = false;
    QString sif;                // the company's inspection-service number
};

// The number text of a sequence value. With imprimeEmpresa the factory code must be a
// number; otherwise std::invalid_argument.
QString formataNumeroCaixa(double sequencial, const ParametroNumeroCaixa& parametro,
                           const QString& mascaraPadrao, const QString& codigoFabrica);

// The number parameters of a company (no row: empty format, no factory code, no SIF).
ParametroNumeroCaixa BuscaParametroNumeroCaixa(const QString& nomeBanco, const QVariant& codigoEmpresa);

// The line's factory code (LINHA_PRODUCAO.CODIGO_FABRICA); empty when the line has none.
QString BuscaCodigoFabrica(const QString& nomeBanco, double idLinhaProducao);

// A new box number for a job on the line (Part of the job's numbering): the line's factory
// code and company, the company's parameters, the next sequence value, the job's mask.
// `codigoFabrica` receives the line's factory code as it was read. Any failure yields an
// empty number (the reason goes to the log); a job then fails to record its box.
QString GeraNumeroCaixa(const QString& nomeBanco, double idLinhaProducao, QString& codigoFabrica);

// The number the station gives the first label of a new job: the company's parameters,
// the next sequence value, the station's mask (nine digits), the line's factory code.
// Errors reach the caller ("Sequence ORBIS_PCP.SQ_NUMERO_CAIXA não existe!", a factory
// code that is not a number): no job starts then. `parametro` receives the company's
// parameters (the job's SIF comes from them).
QString NumeroCaixaEstacao(const QVariant& codigoEmpresa, const QString& codigoFabrica,
                           ParametroNumeroCaixa* parametro = nullptr);

} // namespace etq::labels
