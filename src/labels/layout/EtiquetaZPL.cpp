/*
 * Renders and prints ZPL labels. The printer resolution chooses which template column of the
 * layout is read. The layout's data SQL, or a fixed SQL given by the caller, runs with parameters
 * taken from the job's list, and each result row fills the template once. Printing sends each
 * rendered label to the port and records the layout's use for each label. All queries run on
 * Data_Base, and a missing layout, empty template, unknown parameter or empty result throws
 * ErroLayout.
 */
#include "labels/layout/EtiquetaZPL.h"

#include "db/Query.h"
#include "devices/SaidaImpressora.h"
#include "labels/layout/ConsultasLayout.h"
#include "labels/layout/ErroLayout.h"
#include "labels/layout/LayoutClassico.h"
#include "labels/layout/TemplateZPL.h"
#include "labels/layout/ValoresTexto.h"
#include "session/Lookups.h"
#include "session/Terminal.h"

namespace etq::labels {

namespace {

const QString kBanco = QStringLiteral("Data_Base");

QString idTexto(double idLayout) { return textoNumeroGeral(idLayout); }

// The entry's value in the parameter's type; false when it does not convert.
bool valorTipado(const TParametrosEtiqueta& p, QVariant& valor)
{
    const QVariant& v = p.valor;
    // Invalid or null values bind as null, whatever the declared type, so an absent value is never
    // a conversion failure.
    if (!v.isValid() || v.isNull()) {
        valor = QVariant();
        return true;
    }
    bool ok = true;
    switch (p.tipoDados) {
    case TipoTexto:
        valor = v.toString();
        return true;
    case TipoInteiro: {
        const double d = v.toDouble(&ok);
        // An integer parameter must be a whole number: "42" or 42.0 gives 42, while 4.5 or
        // non-numeric text fails.
        if (!ok || d != double(qint64(d)))
            return false;
        valor = qint64(d);
        return true;
    }
    case TipoFlutuante:
        valor = v.toDouble(&ok);
        return ok;
    case TipoDataHora: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return false;
        valor = dt;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

QString ResolucaoImpressoraZebra()
{
    db::Query q(kBanco);
    q.setSql(sql::resolucaoImpressora());
    q.setParam(QStringLiteral("codigo_empresa"), session::EmpresaAtual().toLongLong());
    q.setText(QStringLiteral("estacao"), session::NomeTerminal());
    q.open();
    // No row for this company and workstation means resolution "1", the first template column.
    if (q.isEmpty())
        return QStringLiteral("1");
    // A row without a value is a workstation that never chose: the default printer.
    const QString valor = q.field(0).asString().trimmed();
    return valor.isEmpty() ? QStringLiteral("1") : valor;
}

LayoutZPL leLayoutZPL(double idLayout, const QString& resolucao)
{
    db::Query q(kBanco);
    q.setSql(sql::layoutZpl());
    q.setFloat(QStringLiteral("ID_LAYOUT"), idLayout);
    q.open();
    const QString id = idTexto(idLayout);
    if (q.isEmpty())
        throw ErroLayout(QStringLiteral("Layout Etiqueta (%1) não localizado. Por favor verifique.").arg(id));
    LayoutZPL layout;
    layout.sql = q.fieldByName(QStringLiteral("SQL")).asString();
    if (layout.sql.trimmed().isEmpty())
        throw ErroLayout(QStringLiteral("O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.").arg(id));
    struct Coluna {
        const char* resolucao;
        const char* coluna;
        const char* dpi;
    };
    // Resolutions "1", "2" and "3" select the 203, 300 and 600 dpi template columns; for example,
    // "2" reads LAYOUT_ETIQUETA_300dpi.
    static const Coluna colunas[] = {{"1", "LAYOUT_ETIQUETA", "203 dpi"},
                                     {"2", "LAYOUT_ETIQUETA_300dpi", "300 dpi"},
                                     {"3", "LAYOUT_ETIQUETA_600dpi", "600 dpi"}};
    for (const Coluna& c : colunas) {
        if (resolucao != QLatin1String(c.resolucao))
            continue;
        layout.modelo = q.fieldByName(QLatin1String(c.coluna)).asString();
        if (layout.modelo.trimmed().isEmpty())
            throw ErroLayout(QStringLiteral("O campo Código ZPL %1 do Layout Etiqueta (%2) está vazio. Por favor verifique.")
                                 .arg(QLatin1String(c.dpi), id));
        return layout;
    }
    // No template for that resolution: nothing could be printed, which must not pass for
    // a printed label.
    throw ErroLayout(QStringLiteral("Resolução de impressora (%1) não prevista no Layout Etiqueta (%2). Por favor verifique.")
                         .arg(resolucao, id));
}

QStringList RenderizaEtiquetaZPL(const TParametrosEtiquetaList& parametros, const QString& sqlFixa,
                                 const std::optional<QString>& resolucao, double idLayout)
{
    const LayoutZPL layout = leLayoutZPL(idLayout, resolucao ? *resolucao : ResolucaoImpressoraZebra());

    db::Query dados(kBanco);
    // A non-empty sqlFixa replaces the layout's SQL, but the template still comes from the layout.
    dados.setSql(sqlFixa.isEmpty() ? layout.sql : sqlFixa);
    for (const db::Param& p : dados.params()) {
        // Entries are looked up by the parameter's upper-cased name, so :id_pallet in the SQL
        // needs an ID_PALLET entry in the list. Binding still uses the name as written in the SQL.
        const TParametrosEtiqueta* entrada = parametros.GetParam(p.name.toUpper());
        if (!entrada)
            throw ErroLayout(QStringLiteral("Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão")
                                 .arg(p.name, idTexto(idLayout)));
        QVariant valor;
        if (!valorTipado(*entrada, valor))
            throw ErroLayout(QStringLiteral("Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3")
                                 .arg(p.name, textoValor(entrada->valor), QString::number(entrada->tipoDados)));
        dados.setParam(p.name, valor);
    }
    dados.open();
    if (dados.isEmpty())
        throw ErroLayout(mensagemSemDados(idLayout, dados.params()));

    QStringList etiquetas;
    // Each data row becomes one label: its values are copied in column order and paired with the
    // field definitions to fill the template, so two rows give two labels.
    for (int r = 0; r < dados.recordCount(); ++r) {
        std::vector<QVariant> linha;
        for (int c = 0; c < int(dados.fields().size()); ++c)
            linha.push_back(dados.value(r, c));
        etiquetas << PreencheTemplateZPL(layout.modelo, dados.fields(), linha);
    }
    return etiquetas;
}

bool ImprimeEtiquetaZPL(const TParametrosEtiquetaList& parametros, const QString& porta, const QString& sqlFixa,
                        const std::optional<QString>& resolucao, double idLayout)
{
    const QStringList etiquetas = RenderizaEtiquetaZPL(parametros, sqlFixa, resolucao, idLayout);
    for (const QString& etiqueta : etiquetas) {
        // Use is recorded after each label is sent, so n labels register n uses of the layout.
        devices::EnviaTextoImpressora(etiqueta, porta);
        session::RegistraUsoLayout(kBanco, idLayout);
    }
    return true;
}

} // namespace etq::labels
