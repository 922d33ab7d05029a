#pragma once
// The weights a new box carries, from what the station weighed: the net weight to record,
// the tares the station knows and the piece count. The arithmetic is made on whole grams
// (session::Peso): each weight is taken to three decimals, halves away from zero, and
// sums, differences and shares are exact on them. A raw-material return by piece splits
// the weighing into one label per piece.
#include "labels/TEtiqueta.h"

namespace etq::labels {

struct PesagemEstacao {
    double pesoGravar = 0;              // Peso_Gravar: the net weight to record
    double taraAgregada = 0;            // taraAgregada
    double tara = 0;                    // p_tara
    double pesoCarretilha = 0;          // p_pesoCarretilha: trolley tare
    double pesoGancheira = 0;           // p_pesoGancheira: hook-rack tare
    double pesoEmbalagemAgregado = 0;   // peso_embalagem_agregado
    double taraEmbalagem = 0;           // tara_embalagem of the product details
    double pesoEmbalagemExterna = 0;    // peso_embalagem_externa
    double quantidade = 0;              // p_quantidade: pieces
    // A raw-material return by piece: the product details say so (retorno_mp_etiqueta_por_peca),
    // the lot returns raw material (retorno_materia_prima) and more than one piece was weighed.
    bool retornoPorPeca = false;
    int pecas = 0;                      // the piece count field (AdrockSpinEdit1)
};

// Sets pesoLiquido, pesoBruto, tara, taraEmbalagem, taraCaixa and qtdPC (and, for a return
// by piece, the raw-material return fields from the record's qtdEtiquetas).
void aplicaPesos(TEtiqueta& etiqueta, const PesagemEstacao& pesagem);

} // namespace etq::labels
