#pragma once
// The station's function-key map (FormKeyDown): which action a key asks for, given what
// is on screen. The first matching row wins; "Alt" means exactly the Alt key held,
// without Shift or Ctrl. The screen runs the action; tests read the map directly.
#include <Qt>

namespace etq::station {

enum class AcaoTecla {
    Nenhuma,            // the key is left to the focused control
    Producao,           // F1: click B_Producao
    Produto,            // F2: click btnProduto (the key is consumed)
    EncerraPallet,      // F4: click b_pallet
    ConfirmaLote,       // F5: click b_confirmaLote
    Confirma,           // F5: click BitBtn3
    Tara,               // Alt+F6: click B_Tara when enabled
    EstornaUltima,      // Alt+F11: click b_EstornaUltimaEtiqueta when enabled
    ReabrePallet,       // F6: click b_reabrirpallet
    FocaEtiqueta,       // F7: focus edtEtiqueta
    SegundaVia,         // F10: click B_SegundaVia
    Estorno,            // F11: click B_Estorno
    UltimaEtiqueta,     // F8: B_UltimaEtiquetaClick
    LotesPecas,         // F3 with the lot entry: propose lots, move between its fields
    EtiquetaInterna,    // F3 without it: internal-label check, else focus the piece count
    Lote,               // Alt+F9: click B_Lote
    PreEtiqueta,        // F9: pre-label reading
    Parar,              // F12: click b_parar
    FocaNumeroLote,     // Left in the lot's piece count
    FocaPecasLote,      // Right in the lot number
    LoteAnterior,       // Up in a lot field
    LoteSeguinte,       // Down in a lot field
};

// Where the focus is, as far as the map cares.
enum class FocoTecla { Outro, NumeroLote, PecasLote };

struct TelaTeclas {
    bool pnlPalletVisivel = false;
    bool bPalletVisivel = false;          // "<F4>Encerrar"
    bool bReabrirPalletVisivel = false;
    bool confirmaLotePodeFocar = false;   // b_confirmaLote visible and enabled
    bool pnlEtiquetaVisivel = false;
    bool pnlLoteAbateVisivel = false;
    bool pnlPararVisivel = false;
    FocoTecla foco = FocoTecla::Outro;
};

AcaoTecla AcaoDaTecla(int tecla, Qt::KeyboardModifiers modificadores, const TelaTeclas& tela);

} // namespace etq::station
