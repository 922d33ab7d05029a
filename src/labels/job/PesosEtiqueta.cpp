#include "labels/job/PesosEtiqueta.h"

#include "session/Peso.h"

#include <cmath>

namespace etq::labels {

using session::Peso;

void aplicaPesos(TEtiqueta& e, const PesagemEstacao& p)
{
    const auto g = [](double kg) { return Peso::deKg(kg); };
    const Peso liquido = g(p.pesoGravar);
    const Peso agregada = g(p.taraAgregada);
    // The box's own tare: the station's total less the hanging equipment and the
    // plastic packaging, which travel with the carcass or the product, not the box.
    const Peso tara = g(p.tara) - g(p.pesoCarretilha) - g(p.pesoGancheira) - g(p.pesoEmbalagemAgregado);
    if (p.retornoPorPeca && p.pecas > 1) {
        const std::int64_t n = p.pecas;
        e.pesoLiquido = liquido.divididoPor(n).kg();
        e.pesoBruto = (liquido + agregada).divididoPor(n).kg();
        e.tara = (tara + agregada).divididoPor(n).kg();
        e.taraEmbalagem = g(p.taraEmbalagem).divididoPor(n).kg();
        e.taraCaixa = g(p.pesoEmbalagemExterna).divididoPor(n).kg();
        e.qtdPC = 1;
        e.etiquetaRetornoMateriaPrima = true;
        e.pesoRetornoMateriaPrima = liquido.kg();
        e.qtdeEtiquetaRetorno = e.qtdEtiquetas;
        return;
    }
    e.pesoLiquido = liquido.kg();
    // The gross printed is the station's net plus the aggregated tare as they came.
    e.pesoBruto = p.pesoGravar + p.taraAgregada;
    e.tara = (tara + agregada).kg();
    e.taraEmbalagem = g(p.taraEmbalagem).kg();
    e.taraCaixa = g(p.pesoEmbalagemExterna).kg();
    e.qtdPC = int(std::trunc(p.quantidade));
}

} // namespace etq::labels
