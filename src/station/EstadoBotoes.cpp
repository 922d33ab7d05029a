/*
 * Turns the station state into the state of its buttons. In ready mode the product, lot and
 * last-label controls are enabled and the reversal buttons follow the operator's permission code.
 * In idle mode the product is cleared and the reversal buttons are switched off. Production and
 * label entry are switched on, and confirmation is dropped on lines outside deboning and sausage.
 */
#include "station/EstadoBotoes.h"

namespace etq::station {

PermissaoEstorno PermissaoDeEstorno(const QString& tipo)
{
    if (tipo == QLatin1String("T"))
        return {true, true};
    if (tipo == QLatin1String("U"))
        return {false, true};
    // Any other code, including an empty one, leaves both reversal buttons off.
    return {};
}

SituacaoBotoes Habilita_Desabilita_Botoes(const EntradaBotoes& e)
{
    SituacaoBotoes s;
    s.dataHabilitada = e.dataMarcada;
    // Confirm and its lamp start as they are now, so idle mode keeps them unless the origin rule
    // below clears them.
    s.confirmaHabilitado = e.confirmaHabilitado;
    s.ledConfirma = e.ledConfirma;
    const PermissaoEstorno estorno = PermissaoDeEstorno(e.permissaoEstorno);
    if (e.situacao) {
        s.produtoHabilitado = true;
        // Pieces can be typed only when the line asks for a count and the product is not taken
        // from a label reading.
        s.pecasHabilitadas = e.informarQtdePecas && !e.produtoExigeLeituraEtiqueta;
        s.confirmaHabilitado = true;
        s.loteHabilitado = true;
        s.estornoHabilitado = estorno.estorno;
        s.estornaUltimaHabilitado = estorno.estornaUltima;
        s.produtoCinza = e.identificaProdutoPorEAN;
        s.ultimaEtiquetaHabilitada = true;
        s.AbortaProcesso = false;
        return s;
    }
    s.limpaProduto = true;
    s.produtoHabilitado = false;
    s.pecasHabilitadas = false;
    // Outside deboning and sausage lines the confirm button goes off with the product,
    // unless multiple labels are being printed.
    if (e.replicar == 0 && e.origem != QLatin1String("D") && e.origem != QLatin1String("E")) {
        s.confirmaHabilitado = false;
        s.ledConfirma = false;
    }
    s.loteHabilitado = false;
    s.estornoHabilitado = false;
    s.estornaUltimaHabilitado = false;
    s.produtoCinza = true;
    s.mudaProducao = true;
    s.producaoHabilitada = true;
    s.ultimaEtiquetaHabilitada = false;
    s.mudaEtiqueta = true;
    s.etiquetaHabilitada = true;
    s.AbortaProcesso = true;
    return s;
}

} // namespace etq::station
