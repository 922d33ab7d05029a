#pragma once
// Slaughter lots, pre-labels and the other workflows that keep a little state of their
// own on the station.
#include <QString>

namespace etq::station {

struct EstadoLotes {
    QString sqlBuscaLote;       // lot search texts as loaded, so they can be restored
    QString sqlBuscaLoteOP;
    int qtdePecaLoteOld = 0;
    bool gerandoCaixaEmLoteEspecificadoPeloUsuario = false;
};

struct EstadoPreEtiqueta {
    double vPreEtiquetasID = 0;
    bool vUtilizaPrePesagem = false;
    bool vAumomatizarLeituraPreEtiquetaSaidaProducao = false;
};

} // namespace etq::station
