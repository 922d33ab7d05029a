#pragma once
// The production line and process the station works on, and what comes with them: the
// company's production parameters the workflows read, the origin of the line's process
// type, the production date and the factory code printed on labels.
#include <QDate>
#include <QString>
#include <QVariant>

namespace etq::station {

struct EstadoLinha {
    QString Origem;                     // origin code of the line's process type ("P" for "D")
    double tipo_movimento = 0;          // stock movement type of production (PRODUCAO)
    QString v_especieMovimento;         // species of the production movement type
    QString v_especieReprocessamento;
    QString v_especieReclassificacao;
    bool vHabilitado_UE = false;        // the company sells to the European Union
    QString vEmpresaEtiqueta;           // the line's CODIGO_FABRICA printed on labels
    QVariant utiliza_rendimento = 0;    // configuration "utiliza_rendimento"; 0 when unset
    bool v_permite_data_abate_impres_etq = false;
    bool utilizaControleParadas = false;   // UTILIZA_CONTROLE_PARADAS = 1 shows the stop panel
    QString sqlCarneComOsso;            // SQL_CARNE_COM_OSSO: replaces the bone-in meat query

    QDate data_producao;                // base production date (production-day rule)
    QDate p_data;                       // the production date the label uses
    bool dataFixa = false;              // "&Fixar": the date editor keeps its date
};

} // namespace etq::station
