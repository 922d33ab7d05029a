/*
 * Builds box numbers from a company's number parameters and a line's factory code. It draws the
 * next value of the box sequence and writes it through formataNumero, adding the factory code as
 * three digits when the company asks. NumeroCaixaEstacao lets errors reach its caller, while
 * GeraNumeroCaixa logs them and answers an empty number.
 */
#include "labels/job/NumeroCaixa.h"

#include "db/Query.h"
#include "labels/job/ConsultasJob.h"
#include "labels/job/MascaraNumero.h"
#include "session/Lookups.h"

#include <QDebug>

#include <stdexcept>

namespace etq::labels {

QString formataNumeroCaixa(double sequencial, const ParametroNumeroCaixa& parametro,
                           const QString& mascaraPadrao, const QString& codigoFabrica)
{
    // An empty company format falls back to the caller's mask: sequence 42 with "00000000" gives
    // "00000042".
    QString numero = formataNumero(sequencial, parametro.formato.isEmpty() ? mascaraPadrao : parametro.formato);
    if (parametro.imprimeEmpresa) {
        bool ok = false;
        // Trimmed before parsing, so " 7 " is accepted and appended as "007", giving
        // "00000042007".
        const double fabrica = codigoFabrica.trimmed().toDouble(&ok);
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("'%1' is not a valid floating point value").arg(codigoFabrica).toStdString());
        numero += formataNumero(fabrica, QStringLiteral("000"));
    }
    return numero;
}

ParametroNumeroCaixa BuscaParametroNumeroCaixa(const QString& nomeBanco, const QVariant& codigoEmpresa)
{
    db::Query q(nomeBanco);
    q.setSql(sql::parametroNumeroEtiqueta());
    q.setParam(QStringLiteral("codigo_empresa"), codigoEmpresa);
    q.open();
    ParametroNumeroCaixa p;
    // No parameter row for the company: empty format, no factory code and empty SIF.
    if (q.isEmpty())
        return p;
    p.formato = q.fieldByName(QStringLiteral("FORMATO_NUMERO_CAIXA")).asString();
    // Only a value of exactly 1 turns the factory code on.
    p.imprimeEmpresa = q.fieldByName(QStringLiteral("IMPRIME_EMPRESA")).asFloat() == 1;
    p.sif = q.fieldByName(QStringLiteral("SIF")).asString();
    return p;
}

QString BuscaCodigoFabrica(const QString& nomeBanco, double idLinhaProducao)
{
    db::Query q(nomeBanco);
    q.setSql(sql::codigoFabricaLinha());
    q.setFloat(QStringLiteral("id_linha_producao"), idLinhaProducao);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

QString NumeroCaixaEstacao(const QVariant& codigoEmpresa, const QString& codigoFabrica, ParametroNumeroCaixa* parametro)
{
    // The station's number always reads from the "Data_Base" connection, whatever connection the
    // job uses.
    const ParametroNumeroCaixa p = BuscaParametroNumeroCaixa(QStringLiteral("Data_Base"), codigoEmpresa);
    if (parametro)
        *parametro = p;
    const double sequencial = session::ProximoSequencial(QStringLiteral("ORBIS_PCP.SQ_NUMERO_CAIXA"));
    return formataNumeroCaixa(sequencial, p, MascaraNumeroCaixaEstacao, codigoFabrica);
}

QString GeraNumeroCaixa(const QString& nomeBanco, double idLinhaProducao, QString& codigoFabrica)
{
    // A failure here is only logged: codigoFabrica keeps whatever it held, and numbering goes on
    // with that value.
    try {
        codigoFabrica = BuscaCodigoFabrica(nomeBanco, idLinhaProducao);
    } catch (const std::exception& e) {
        qWarning().noquote() << "numero da caixa: codigo de fabrica da linha:" << e.what();
    }
    try {
        const QVariant empresa = session::BuscaCampo(QStringLiteral("ORBIS_PCP.LINHA_PRODUCAO"),
                                                     QStringLiteral("CODIGO_EMPRESA"),
                                                     QStringLiteral("ID_LINHA_PRODUCAO"), idLinhaProducao);
        const ParametroNumeroCaixa parametro = BuscaParametroNumeroCaixa(nomeBanco, empresa);
        // The sequence is drawn only after the company lookups succeeded, so a failed lookup
        // consumes no value.
        const double sequencial = session::ProximoSequencial(QStringLiteral("ORBIS_PCP.SQ_NUMERO_CAIXA"));
        return formataNumeroCaixa(sequencial, parametro, MascaraNumeroCaixaJob, codigoFabrica);
    } catch (const std::exception& e) {
        qWarning().noquote() << "numero da caixa:" << e.what();
        return {};
    }
}

} // namespace etq::labels
