#pragma once
// The values a layout's data SQL receives for one box, taken from the label job's record.
// A layout's SQL may use any of a fixed set of parameter names; each name that occurs in
// it gets its declared type and value, names that do not occur are not looked up, and
// any other name stays null.
//
// Classic and ZPL layouts differ slightly (the ZPL list also knows DATA,
// RASTREABILIDADE and the order keys, and binds the constants of shared layouts as null),
// so each has its own builder. Lookups that need the database (this workstation's
// parameter row, the line's company, the connected company) run only for names the SQL
// uses.
#include "db/Param.h"
#include "labels/TEtiqueta.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

namespace etq::labels {

// Field-type codes of ZPL parameters.
enum TipoDadosParametro { TipoTexto = 1, TipoInteiro = 3, TipoFlutuante = 6, TipoDataHora = 11 };

// One named, typed parameter of a ZPL layout.
struct TParametrosEtiqueta {
    QString nome;
    QVariant valor;
    int tipoDados = TipoTexto;
};

// The parameter list of one ZPL rendering: it owns its records.
class TParametrosEtiquetaList {
public:
    // Takes ownership; returns the record's index.
    int Add(std::unique_ptr<TParametrosEtiqueta> parametro);
    int Add(const QString& nome, const QVariant& valor, int tipoDados);
    const TParametrosEtiqueta* Get(int indice) const;
    // The first record whose name equals `nome` ignoring case, or nullptr.
    const TParametrosEtiqueta* GetParam(const QString& nome) const;
    int Count() const { return int(itens_.size()); }

private:
    std::vector<std::unique_ptr<TParametrosEtiqueta>> itens_;
};

// The parameters of a ZPL layout whose own SQL is `sqlLayout`.
TParametrosEtiquetaList MontaParametrosEtiquetaZPL(const TEtiqueta& etiqueta, const QString& sqlLayout);

// The parameters of a classic layout's data SQL `sqlDados`, in the order they occur in
// it, each with its declared type and value (unrecognised names null).
QVector<db::Param> ParametrosLayoutClassico(const TEtiqueta& etiqueta, const QString& sqlDados);

// The parameter names of an SQL text, in order of first appearance.
QStringList nomesParametros(const QString& sql);

} // namespace etq::labels
