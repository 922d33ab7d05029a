#pragma once
// The weighing: whether scale readings count, tares, the operator's weighing switches
// and the box being labelled. The scale reading (LeituraBalanca) keeps the reading
// itself; this is what the station around it decides.
#include <QString>

namespace etq::station {

struct EstadoPesagem {
    bool pesagemAtiva = false;       // production started: scale readings count
    bool ler_peso = false;           // a weight must be read
    QString numero_caixa;            // box being labelled
    bool verifica_tara = false;

    double p_tara = 0;               // total tare
    double p_pesoCarretilha = 0;     // trolley weight
    double p_pesoGancheira = 0;      // hook weight
    double taraAgregada = 0;
    double vUtilizaEmbalagemPlastica = 0;   // 1 = plastic packaging
    double taraExibida = 0;          // the tare lblTara shows
    double peso_embalagem_externa = 0;   // outer packaging (or the order item's tare)
    double tara_embalagem = 0;           // packaging tare of the tare query
    double peso_embalagem_agregado = 0;  // plastic packaging, only with plastic

    // The industrial recipient the box is weighed in, with its sticks.
    double vtaraVara = 0;            // tare of one stick of the product
    double vTaraTotalRecipiente = 0; // sticks plus the recipient
    double vTaraTotalVara = 0;       // sticks only
    double qtdeVara = 0;             // sticks typed (edtVaras)
    double pesoRecipiente = 0;       // the chosen recipient's weight
    double idRecipienteIndustrial = 0;   // the chosen recipient (0: none)

    int replicar = 0;                // 1 while "&Múltiplas Etiquetas" is ticked
    bool multiplas_etiquetas = false;
    bool pesagemAutomatica = false;  // "&Pesagem Automática"
    bool pesoPadrao = false;         // "Peso Padrão": scale input is ignored
    double generica = 1;             // generic-label mark (1 at show)

    // The confirmation (BitBtn31Click).
    bool validou = false;            // the last confirmation's checks passed
    double vPesoPadraoReal = 0;      // weighed net a standard weight replaced
};

} // namespace etq::station
