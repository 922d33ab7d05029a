/*
 * Computes a box's tare and the weights derived from it, all on Peso values, with no database or
 * screen access. calculaTaras builds the Taras that pesoDaLeitura and pesoDoPadraoDigitado then
 * read, so it has to run first. The values it starts from come from LeituraTara.
 */
#include "station/pesagem/CalculoTara.h"

namespace etq::station {

std::optional<Taras> calculaTaras(const std::optional<LinhaTara>& linha,
                                  const EquipamentoSuspensao& suspensao,
                                  Peso taraTotalRecipiente)
{
    Taras t;
    if (linha) {
        t.vUtilizaEmbalagemPlastica = linha->utiliza_embalagem_plastica;
        t.peso_embalagem_externa = linha->peso_embalagem;
        t.tara_embalagem = linha->tara_embalagem;
        // With plastic packaging the outer packaging is weighed with the product's own
        // plastic: only the difference comes off the tare.
        Peso ajustePlastico;
        if (t.vUtilizaEmbalagemPlastica == 1) {
            t.peso_embalagem_agregado = linha->peso_embalagem_plastica;
            t.taraAgregada = t.peso_embalagem_externa;
            // Only the outer packaging minus the plastic comes off. For example, packaging 0.500
            // and plastic 0.050 give an adjustment of 0.450, so a tara_total of 1.200 leaves a
            // p_tara of 0.750.
            ajustePlastico = t.peso_embalagem_externa - t.peso_embalagem_agregado;
        }
        // The order item's tare wins only when it is strictly above zero. A zero or negative value
        // falls back to tara_total.
        const Peso base = linha->tara_embalagem_prg > Peso() ? linha->tara_embalagem_prg : linha->tara_total;
        t.p_tara = base - ajustePlastico;

        // Trolley and hook count only for carcasses. The product's tare is used when it is above
        // zero, otherwise the parameter's. A hook counts only when utilizaGancheira is set.
        if (suspensao.produtoCarcaca) {
            t.p_pesoCarretilha = suspensao.taraCarretilhaProduto > Peso() ? suspensao.taraCarretilhaProduto
                                                                          : suspensao.taraCarretilhaParametro;
            if (suspensao.utilizaGancheira)
                t.p_pesoGancheira = suspensao.taraGancheiraProduto > Peso() ? suspensao.taraGancheiraProduto
                                                                            : suspensao.taraGancheiraParametro;
        }
    }
    // With no product row, p_tara and both hanging tares are still zero, so the total is just the
    // recipient's tare.
    t.p_tara += t.p_pesoCarretilha + t.p_pesoGancheira + taraTotalRecipiente;
    // The sign is checked only after every part is added, so a large recipient tare can cover a
    // negative packaging result.
    if (t.p_tara.negativo())
        return std::nullopt;
    return t;
}

TaraRecipiente calculaTaraRecipiente(double varas, Peso taraVara, Peso pesoRecipiente)
{
    // For example, 3 sticks of 0.250 give 0.750, and on a 2.000 recipient the total is 2.750.
    const Peso totalVara = Peso::deKg(varas * taraVara.kg());
    return {totalVara + pesoRecipiente, totalVara};
}

PesoExibido pesoDaLeitura(Peso bruto, const Taras& taras)
{
    const Peso liquido = bruto - taras.p_tara;
    // For example, a reading of 10.000 with a tare of 0.750 gives a net of 9.250. With plastic and
    // taraAgregada 0.500, the gross shown is 9.750.
    return {liquido, taras.vUtilizaEmbalagemPlastica == 1 ? liquido + taras.taraAgregada : bruto};
}

PesoExibido pesoDoPadraoDigitado(Peso padrao, const Taras& taras)
{
    const Peso liquido = padrao - taras.p_tara;
    return {liquido, taras.vUtilizaEmbalagemPlastica == 1
                         ? padrao - taras.peso_embalagem_agregado + taras.taraAgregada
                         : padrao};
}

FaixaPeso faixaPesoPadraoVariavel(Peso pesoLiquidoProduto, Peso variacaoMinima, Peso variacaoMaxima)
{
    return {pesoLiquidoProduto - variacaoMinima, pesoLiquidoProduto + variacaoMaxima};
}

} // namespace etq::station
