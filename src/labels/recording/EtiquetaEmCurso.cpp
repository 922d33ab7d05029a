#include "labels/recording/EtiquetaEmCurso.h"

namespace etq::labels {

EtiquetaEmCurso::EtiquetaEmCurso(TEtiqueta& etiqueta, RetornoEstacao& retorno, const QString& nomeBanco)
    : etiqueta_(etiqueta), retorno_(retorno), nomeBanco_(nomeBanco)
{
}

void EtiquetaEmCurso::novaEtiqueta()
{
    validouEtq = true;
    etiquetaImpressa = false;
    etiquetaCancelada = false;
    reprocessoGravado = false;
    // The box of the previous label is done with: a failure of this label, before its own
    // box exists, must never delete that one.
    etiqueta_.idLoteEntradaGerado = QVariant();
}

void EtiquetaEmCurso::mostraMensagem(const QString& texto, int tamanhoFonte, bool somErro)
{
    mensagemSincronizada = texto;
    tamanhoFonteMsg = tamanhoFonte;
    disparaSomErro = somErro;
    retorno_.mostraMensagem(texto, tamanhoFonte, somErro);
}

void EtiquetaEmCurso::mostraMensagemImpressao(const QString& texto, int tamanhoFonte, bool somErro)
{
    mostraMensagem(texto, tamanhoFonte, somErro);
}

} // namespace etq::labels
