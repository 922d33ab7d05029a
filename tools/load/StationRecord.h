#pragma once
// The record a station builds for a new box on the load run, without the station's
// screen: the station's own order item (the first open item of a deboning line, read once
// per process, with the line's first hand-weighed step when the line works in steps), the box number the station draws before it starts the job (its nine-digit
// mask), the item's label layouts, the station's printer port (a file) and a weighing.
// Everything else is what the station fills for an ordinary production box, so the job
// that runs on it numbers, validates, records and prints as at a station.
#include "labels/TEtiqueta.h"

#include <QString>
#include <QVariant>

namespace etq::load {

// What the station knows of its line and order item once it has been set up.
struct StationSetup {
    QVariant idTabelaPcp;
    QVariant idItemTabelaPcp;
    double sequencialProduto = 0;
    QString codigoProduto;
    QString unidadeMedida;
    double idLinhaProducao = 0;
    QVariant codigoEmpresa;
    QString codigoFabrica;
    double idParametroLote = 0;
    double numeroLote = 0;
    int diasValidade = 0;
    int qtdPcMinima = 0;
    int qtdPcMaxima = 0;
    double idLayout = 0;
    double idLayoutSecundario = 0;
    // A line weighed by hand in steps: the station shows its steps and the operator picks
    // one (the load run takes the first); its boxes belong to that step.
    QVariant idProcesso;
    QString agruparProcesso;
    bool utilizaProcessoProducao = false;
};

// Reads the setup from the database named "Data_Base"; throws DbError when the plant has
// no open deboning order item, no layout for it, or its product prints no label.
StationSetup readStationSetup();

// The record of box `indice` (0, 1, ...) of the station: a new box number from the
// sequence, a weight that varies from box to box. Throws when no number can be drawn.
labels::TEtiqueta recordForBox(const StationSetup& setup, const QString& terminal, const QString& printerPort,
                               int indice);

} // namespace etq::load
