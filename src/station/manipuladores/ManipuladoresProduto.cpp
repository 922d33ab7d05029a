// The station's handlers of product entry and order location: starting and stopping
// production, the product box and its search, the order list. Until product entry and
// order location are built, production start makes the scale ready and switches
// weighing on, and the other handlers say that the function is not available yet.
#include "station/LigacaoBalanca.h"
#include "station/LigacaoLeitor.h"
#include "station/TF_ImpressaoEtiquetas.h"

namespace etq::station {

void TF_ImpressaoEtiquetas::B_ProducaoClick()
{
    // The reader and the scale are (re)connected when production starts.
    if (estado.dispositivos.parametrizado && leitor->leitorSerial() && !leitor->ComPortLeitor.isOpen())
        leitor->ConectaLeitor();
    balanca->conectaParaProducao();
    estado.definePesagemAtiva(true);
}

void TF_ImpressaoEtiquetas::btnProdutoClick()
{
    FuncaoIndisponivel(QStringLiteral("Produto"));
}

void TF_ImpressaoEtiquetas::SpeedButton1Click()
{
    FuncaoIndisponivel(QStringLiteral("Pesquisa Produto"));
}

void TF_ImpressaoEtiquetas::Edit2Enter() {}

void TF_ImpressaoEtiquetas::Edit2Exit() {}

void TF_ImpressaoEtiquetas::LocalizaProdutoEAN(const QString&) {}

void TF_ImpressaoEtiquetas::AbreOrdemProducao() {}

void TF_ImpressaoEtiquetas::ExibePainelLoteAbate() {}

void TF_ImpressaoEtiquetas::cmbPrioridadeOPEnter() {}

void TF_ImpressaoEtiquetas::cmbPrioridadeOPClick() {}

void TF_ImpressaoEtiquetas::cmbPrioridadeOPCloseUp() {}

void TF_ImpressaoEtiquetas::b_pararClick()
{
    estado.definePesagemAtiva(false);
    FuncaoIndisponivel(QStringLiteral("Parar Produção"));
}

bool TF_ImpressaoEtiquetas::VerificaEtiquetaInterna(bool)
{
    return false;
}

} // namespace etq::station
