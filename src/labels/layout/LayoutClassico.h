#pragma once
// Reading a layout from the host's tables and rendering a classic layout for one box:
// the data SQL runs once to learn its columns, the fields become a select list around it
// (ColunasLayout), the final statement runs with the same parameters, and its rows
// become the label's lines or its Unicode text (TextoEtiqueta).
//
// Nothing here shows, sends or cancels anything: errors are raised, so that the label
// job decides what the operator sees and the rendering tool can print them.
#include "db/Param.h"
#include "labels/layout/ColunasLayout.h"
#include "labels/layout/ErroLayout.h"
#include "labels/layout/TextoEtiqueta.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>
#include <vector>

namespace etq::labels {

// The row of ORBIS_VEN.LAYOUT_EXP a label job reads.
struct CabecalhoLayout {
    QVariant id;
    QString descricao;
    QString sql;
    bool ativo = false;        // ATIVO = 1
    bool novoLayout = false;   // NVL(NOVO_LAYOUT, 0) = 1
};

// The layout header, or nothing when the id has no row. Runs on the database `nomeBanco`.
std::optional<CabecalhoLayout> leCabecalhoLayout(const QString& nomeBanco, double idLayout);

// The layout's fields, register order then field order.
std::vector<CampoLayout> leCamposLayout(const QString& nomeBanco, double idLayout);

// The data SQL returned no row. The text is the operator's message; the parameters
// were those of the data SQL.
class EtiquetaSemDados : public ErroLayout {
public:
    using ErroLayout::ErroLayout;
};

// The operator's message for a label whose data SQL found no row: the layout id and a
// dump of the parameters ("NOME = valor" and CR each), then their number.
QString mensagemSemDados(double idLayout, const QVector<db::Param>& parametros);

// Renders a classic layout: `sqlDados` (the layout's SQL, or a fixed SQL already
// trimmed) with `parametros`, and `campos`. Throws EtiquetaSemDados when the data SQL
// returns no row, ErroLayout for a field that cannot be rendered, db::DbError when a
// statement fails.
EtiquetaClassica renderizaLayoutClassico(const QString& nomeBanco, double idLayout, const QString& sqlDados,
                                         const QVector<db::Param>& parametros,
                                         const std::vector<CampoLayout>& campos);

} // namespace etq::labels
