/*
 * Pure functions over plain values: each answer comes from the arguments alone, so callers read
 * the parameters and flags first and pass them in, and tests need no database.
 */
#include "station/produto/RegrasProduto.h"

namespace etq::station {

QuantidadeInicial quantidadeNovoProduto(const EntradaQuantidade& e)
{
    if (e.exigeEtiquetaInterna)
        return {1, false, true};
    // Order decides: with both exigeEtiquetaInterna and porcionado set, the quantity is 1, not the
    // portioned pieces.
    if (e.porcionado)
        return {e.pecasPorcionado, false, true};
    if (e.loteAbateNoPainel)
        return {0, false, false};
    if (e.informarQtdePecas == 0)
        return {1, false, true};
    if (e.reimpressao)
        return {int(e.quantidadeEmbalagem), true, true};
    // A fixed range such as minimo 6, maximo 6 proposes 6 instead of the package quantity; int()
    // drops any fraction.
    if (e.minimo > 0 && e.maximo > 0 && e.minimo == e.maximo)
        return {int(e.maximo), true, true};
    return {int(e.quantidadeEmbalagem), true, true};
}

LimitesPeso limitesPeso(bool carcaca, double limiteMinimo, double limiteMaximo, double pesoBruto)
{
    if (carcaca)
        return {pesoBruto * 0.9, pesoBruto * 1.9};
    // Each limit falls back on its own: pesoBruto 10 with no limits gives 7 to 17, with
    // limiteMinimo 8 it gives 8 to 17.
    return {limiteMinimo > 0 ? limiteMinimo : pesoBruto * 0.7, limiteMaximo > 0 ? limiteMaximo : pesoBruto * 1.7};
}

int tamanhoFonteDescricao(const QString& descricao)
{
    if (descricao.size() <= 30)
        return 24;
    if (descricao.size() <= 40)
        return 21;
    return 18;
}

bool dataImpressaoAlteravel(bool origemCarcaca, int permiteAltDtImpresSdPrd, bool itemComDataEtiqueta,
                            bool usuarioPodeAlterar, bool dataProducaoDataAbate, bool porcionado)
{
    // The parameter only blocks non-carcass origins; on a carcass origin the remaining four
    // conditions decide alone.
    if (!origemCarcaca && permiteAltDtImpresSdPrd == 0)
        return false;
    return !itemComDataEtiqueta && usuarioPodeAlterar && !dataProducaoDataAbate && !porcionado;
}

bool quantidadeNoIntervalo(int quantidade, double minimo, double maximo)
{
    // Both bounds are inclusive: with 6 to 12, quantities 6 and 12 pass and 13 fails.
    return quantidade == 0 || (minimo <= quantidade && quantidade <= maximo);
}

} // namespace etq::station
