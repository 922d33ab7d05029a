// The station's handlers of the weighing confirmation and the tares. Until those
// workflows are built, confirming says that the function is not available yet.
#include "station/TF_ImpressaoEtiquetas.h"

namespace etq::station {

void TF_ImpressaoEtiquetas::BitBtn31Click(bool)
{
    FuncaoIndisponivel(QStringLiteral("Confirma Impressão da Etiqueta"));
}

void TF_ImpressaoEtiquetas::VerificaQuantidadeProduzida() {}

void TF_ImpressaoEtiquetas::B_TaraClick()
{
    FuncaoIndisponivel(QStringLiteral("Alterar Tara Recipiente"));
}

void TF_ImpressaoEtiquetas::Atualiza_Tara() {}

void TF_ImpressaoEtiquetas::ConfiguraPesoPadrao(int) {}

} // namespace etq::station
