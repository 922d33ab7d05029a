/*
 * Maps a key, its modifiers and the screen's state to one station action. No widget is touched
 * here. Keys and states that match no rule give Nenhuma.
 */
#include "station/MapaTeclas.h"

namespace etq::station {

AcaoTecla AcaoDaTecla(int tecla, Qt::KeyboardModifiers mods, const TelaTeclas& t)
{
    // Only Shift, Ctrl, Alt and Meta are kept, and alt is true only for Alt alone. Alt+Shift+F6
    // therefore takes the pallet-reopen branch, not Tara.
    const Qt::KeyboardModifiers m = mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool alt = m == Qt::AltModifier;
    // emLote holds while focus is in either lot field; it enables Up and Down and disables F12.
    const bool emLote = t.foco != FocoTecla::Outro;
    switch (tecla) {
    case Qt::Key_F1:
        return AcaoTecla::Producao;
    case Qt::Key_F2:
        return AcaoTecla::Produto;
    case Qt::Key_F4:
        return t.pnlPalletVisivel && t.bPalletVisivel ? AcaoTecla::EncerraPallet : AcaoTecla::Nenhuma;
    case Qt::Key_F5:
        // F5 confirms the lot when the lot confirmation can take focus, and otherwise confirms the
        // weighing.
        return t.confirmaLotePodeFocar ? AcaoTecla::ConfirmaLote : AcaoTecla::Confirma;
    case Qt::Key_F6:
        if (alt)
            return AcaoTecla::Tara;
        return t.pnlPalletVisivel && t.bReabrirPalletVisivel ? AcaoTecla::ReabrePallet : AcaoTecla::Nenhuma;
    case Qt::Key_F11:
        return alt ? AcaoTecla::EstornaUltima : AcaoTecla::Estorno;
    case Qt::Key_F7:
        return t.pnlEtiquetaVisivel ? AcaoTecla::FocaEtiqueta : AcaoTecla::Nenhuma;
    case Qt::Key_F10:
        return AcaoTecla::SegundaVia;
    case Qt::Key_F8:
        return AcaoTecla::UltimaEtiqueta;
    case Qt::Key_F3:
        // F3 opens the pieces-per-lot action when the slaughter-lot panel shows, and otherwise the
        // internal label.
        return t.pnlLoteAbateVisivel ? AcaoTecla::LotesPecas : AcaoTecla::EtiquetaInterna;
    case Qt::Key_F9:
        return alt ? AcaoTecla::Lote : AcaoTecla::PreEtiqueta;
    case Qt::Key_F12:
        // F12 stops production only while the stop panel is visible and focus is outside the lot
        // fields.
        return !emLote && t.pnlPararVisivel ? AcaoTecla::Parar : AcaoTecla::Nenhuma;
    case Qt::Key_Left:
        // Left and Right move between the two lot fields only from the opposite field.
        return t.foco == FocoTecla::PecasLote ? AcaoTecla::FocaNumeroLote : AcaoTecla::Nenhuma;
    case Qt::Key_Right:
        return t.foco == FocoTecla::NumeroLote ? AcaoTecla::FocaPecasLote : AcaoTecla::Nenhuma;
    case Qt::Key_Up:
        return emLote ? AcaoTecla::LoteAnterior : AcaoTecla::Nenhuma;
    case Qt::Key_Down:
        return emLote ? AcaoTecla::LoteSeguinte : AcaoTecla::Nenhuma;
    default:
        return AcaoTecla::Nenhuma;
    }
}

} // namespace etq::station
