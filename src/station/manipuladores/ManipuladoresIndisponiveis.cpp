// The station's buttons whose workflows are not built yet: label corrections, slaughter
// lots, pallets, pre-labels and graphics files. Each says so and changes nothing.
#include "session/Operator.h"
#include "station/TF_ImpressaoEtiquetas.h"

namespace etq::station {

void TF_ImpressaoEtiquetas::FuncaoIndisponivel(const QString& funcao)
{
    session::Message m;
    m.text = QStringLiteral("A função \"%1\" ainda não está disponível nesta estação.").arg(funcao);
    m.caption = QStringLiteral("Atenção");
    m.icon = session::MessageIcon::Information;
    session::askOperator(m);
}

void TF_ImpressaoEtiquetas::B_UltimaEtiquetaClick() { FuncaoIndisponivel(QStringLiteral("Última Etiqueta")); }
void TF_ImpressaoEtiquetas::B_SegundaViaClick() { FuncaoIndisponivel(QStringLiteral("Segunda Via")); }
void TF_ImpressaoEtiquetas::B_EstornoClick() { FuncaoIndisponivel(QStringLiteral("Estornar Etiqueta")); }
void TF_ImpressaoEtiquetas::b_EstornaUltimaEtiquetaClick()
{
    FuncaoIndisponivel(QStringLiteral("Estornar Última Etiqueta"));
}
void TF_ImpressaoEtiquetas::B_ReprocessamentoClick() { FuncaoIndisponivel(QStringLiteral("Reprocessar Etiqueta")); }
void TF_ImpressaoEtiquetas::B_LoteClick() { FuncaoIndisponivel(QStringLiteral("Alterar o Lote")); }
void TF_ImpressaoEtiquetas::b_confirmaLoteClick() { FuncaoIndisponivel(QStringLiteral("Confirma Lote Abate")); }
// The lots offered with F3 come with the slaughter-lot workflow; until then F3 only moves
// between the lot fields.
void TF_ImpressaoEtiquetas::SugereUltimosLotesAbate() {}
void TF_ImpressaoEtiquetas::LoteAbateAnterior() {}
void TF_ImpressaoEtiquetas::LoteAbateSeguinte() {}
void TF_ImpressaoEtiquetas::b_palletClick() { FuncaoIndisponivel(QStringLiteral("Encerrar Pallet")); }
void TF_ImpressaoEtiquetas::b_reabrirpalletClick() { FuncaoIndisponivel(QStringLiteral("Reabrir Pallet")); }
void TF_ImpressaoEtiquetas::btnEtqPalletClick() { FuncaoIndisponivel(QStringLiteral("Segunda via etiqueta pallet")); }
void TF_ImpressaoEtiquetas::btnLerPreEtiquetaClick() { FuncaoIndisponivel(QStringLiteral("Ler Pré-Etiqueta")); }
void TF_ImpressaoEtiquetas::btnCarregarGRFClick() { FuncaoIndisponivel(QStringLiteral("Carregar GRF")); }

} // namespace etq::station
