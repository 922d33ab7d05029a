#include "labels/job/PesosEtiqueta.h"

#include <cmath>

namespace etq::labels {

double arredonda3(double valor)
{
    const double escalado = std::fabs(valor) * 1000.0;
    // A tiny nudge keeps values such as 1.0005 (stored a hair below) rounding up.
    const double r = std::floor(escalado + 0.5 + 1e-9) / 1000.0;
    return valor < 0 ? -r : r;
}

void aplicaPesos(TEtiqueta& e, const PesagemEstacao& p)
{
    const auto r = arredonda3;
    const double T = r(r(r(r(p.tara) - r(p.pesoCarretilha)) - r(p.pesoGancheira)) - r(p.pesoEmbalagemAgregado));
    if (p.retornoPorPeca && p.pecas > 1) {
        const double n = p.pecas;
        e.pesoLiquido = r(p.pesoGravar / n);
        e.pesoBruto = r((p.pesoGravar + p.taraAgregada) / n);
        e.tara = r((T + r(p.taraAgregada)) / n);
        e.taraEmbalagem = r(p.taraEmbalagem / n);
        e.taraCaixa = r(p.pesoEmbalagemExterna / n);
        e.qtdPC = 1;
        e.etiquetaRetornoMateriaPrima = true;
        e.pesoRetornoMateriaPrima = p.pesoGravar;
        e.qtdeEtiquetaRetorno = e.qtdEtiquetas;
        return;
    }
    e.pesoLiquido = p.pesoGravar;
    e.pesoBruto = p.pesoGravar + p.taraAgregada;
    e.tara = T + r(p.taraAgregada);
    e.taraEmbalagem = p.taraEmbalagem;
    e.taraCaixa = p.pesoEmbalagemExterna;
    e.qtdPC = int(std::trunc(p.quantidade));
}

} // namespace etq::labels
