#pragma once
// The arithmetic of a box's tare, apart from the screen that shows it.
//
// The tare of a box is put together from the product's packaging (or the tare fixed on
// the production-order item), plastic packaging, the trolley and hook a carcass hangs
// on, and an industrial recipient with its sticks. Plants argue about single grams on
// these sums, so they are made on three-decimal weights (Peso), and the screen only
// shows the result. The station's tare workflow reads the database into these values,
// calls the functions here and puts the results into its state.
#include "session/Peso.h"

#include <optional>

namespace etq::station {

using session::Peso;

// The row of the tare query (Q_Tara) for the product, its order item and piece count.
struct LinhaTara {
    int utiliza_embalagem_plastica = 0;
    Peso peso_embalagem_plastica;
    Peso peso_embalagem;        // the order item's tare when set, else the packaging's
    Peso tara_embalagem_prg;    // tare fixed on the order item (0: none)
    Peso tara_embalagem;
    Peso tara_total;            // the product's full packaging tare for the piece count
    // Shown to the operator only.
    Peso embalagem_individual;
    Peso embalagem_coletiva;
};

// Hanging equipment: carcass products ("CCO") hang on a trolley and maybe a hook. The
// product's own tare, when above 0, replaces the line parameter's.
struct EquipamentoSuspensao {
    bool produtoCarcaca = false;
    Peso taraCarretilhaParametro;
    Peso taraCarretilhaProduto;
    bool utilizaGancheira = false;
    Peso taraGancheiraParametro;
    Peso taraGancheiraProduto;
};

// What the tare computation leaves in the station.
struct Taras {
    Peso p_tara;                   // total tare of the box
    Peso p_pesoCarretilha;
    Peso p_pesoGancheira;
    Peso peso_embalagem_externa;
    Peso tara_embalagem;
    Peso taraAgregada;             // added back to the gross shown (plastic packaging)
    Peso peso_embalagem_agregado;
    int vUtilizaEmbalagemPlastica = 0;
};

// The tare of the box. `linha` is empty when no product is chosen (only the recipient
// counts then). A negative total is refused: the caller warns the operator and keeps
// what it showed before.
std::optional<Taras> calculaTaras(const std::optional<LinhaTara>& linha,
                                  const EquipamentoSuspensao& suspensao,
                                  Peso taraTotalRecipiente);

// Recipient and sticks: `varas` sticks of `taraVara` each on a recipient of `peso`.
struct TaraRecipiente {
    Peso vTaraTotalRecipiente;     // sticks plus the recipient
    Peso vTaraTotalVara;           // sticks only
};
TaraRecipiente calculaTaraRecipiente(double varas, Peso taraVara, Peso pesoRecipiente);

// The net and the gross shown once a reading (or a standard gross) of `bruto` is on the
// scale: net = bruto - tare; with plastic packaging the gross shown adds the aggregated
// tare back.
struct PesoExibido {
    Peso liquido;
    Peso brutoExibido;
};
PesoExibido pesoDaLeitura(Peso bruto, const Taras& taras);
// A standard gross weight typed by the operator: the gross shown takes off the plastic
// and adds the aggregated tare, as the product's packaging is counted differently.
PesoExibido pesoDoPadraoDigitado(Peso padrao, const Taras& taras);

// The band a variable standard weight must fall in: the product's registered net weight
// minus and plus its variations. Both ends belong to the band.
struct FaixaPeso {
    Peso minimo;
    Peso maximo;
    bool contem(Peso p) const { return p >= minimo && p <= maximo; }
};
FaixaPeso faixaPesoPadraoVariavel(Peso pesoLiquidoProduto, Peso variacaoMinima, Peso variacaoMaxima);

} // namespace etq::station
