// The station's handlers of product entry and order location: starting and stopping
// production, the product box and its search, the order list. The work is FluxoProduto's;
// the form adds what belongs to its devices (reader and scale ready when production
// starts) and keeps the state the other workflows read up to date.
#include "station/FluxoLinha.h"
#include "session/Abort.h"
#include "station/FluxoProduto.h"
#include "station/LigacaoBalanca.h"
#include "station/conferencia/TF_ImpressaoEtiquetaConferencia.h"
#include "station/LigacaoLeitor.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "station/tela/PainelCentral.h"

#include "db/Query.h"
#include "login/ContextoEstacao.h"

namespace etq::station {

namespace {

// What product entry reads of the chosen line and process, as it stands now.
ContextoProduto contextoProduto(TF_ImpressaoEtiquetas& f)
{
    ContextoProduto c;
    leLinha(f.contexto.linha(), c);
    if (f.central && f.central->pnlProcesso && !f.central->pnlProcesso->isHidden() && !f.contexto.processo().isEmpty())
        c.processo = qint64(f.contexto.processo().fieldByName(QStringLiteral("ID_PROCESSO")).asFloat());
    c.origemLogin = f.contexto.origem();
    c.Origem = origemEstacao(c.origemLogin);
    c.Operacao = f.estado.operacao.Operacao;
    c.tipoLeitorSerial = f.leitor && f.leitor->leitorSerial();
    return c;
}

// The product state the weighing and the label job read.
void copiaEstado(const DadosProduto& d, EstadoProduto& e)
{
    e.codigo = d.codigo_produto_new;
    e.descricao = d.detalhes.DESCRICAO;
    e.codigo_produto_new = d.codigo_produto_new;
    e.codigo_produto_old = d.codigo_produto_old;
    e.codigo_produto_new_pecas = d.codigo_produto_new_pecas;
    e.codigo_produto_old_pecas = d.codigo_produto_old_pecas;
    e.id_item_tabela_pcp_new = d.id_item_tabela_pcp_new;
    e.id_item_tabela_pcp_old = d.id_item_tabela_pcp_old;
    e.id_tabela_pcp_new = d.id_tabela_pcp_new;
    e.vIdTabelaPcP = d.vIdTabelaPcP;
    e.detalhesAbertos = d.detalhes.aberto;
    e.limite_peso = d.detalhes.LIMITE_PESO;
    e.peso_minimo = d.peso_minimo;
    e.peso_maximo = d.peso_maximo;
    e.codigoEAN13Lido = d.captura.codigoEAN13Lido;
    e.codigoEAN13LidoOld = d.codigoEAN13LidoOld;
    e.leituraEtiquetaPorcionado = d.leituraEtiquetaPorcionado;
    e.vProdutoExigeLeituraEtiqueta = d.vProdutoExigeLeituraEtiqueta;
    e.etiquetaInterna = QList<TEtiquetaInterna>(d.etiquetaInterna.begin(), d.etiquetaInterna.end());
    e.utilizaControlePC = d.utilizaControlePC;
    e.DataProducaoDataAbate = d.DataProducaoDataAbate;
}

} // namespace

void criaFluxoProduto(TF_ImpressaoEtiquetas& f)
{
    f.fluxoProduto = new FluxoProduto(&f, [&f] { return contextoProduto(f); }, f.dados.Q_OrdemProducao,
                                      f.dados.Q_DetalhesProduto, &f);
    auto* fluxo = f.fluxoProduto;
    QObject::connect(fluxo, &FluxoProduto::habilitaBotoes, &f, [&f](bool s) { f.Habilita_Desabilita_Botoes(s); });
    auto copia = [&f] { copiaEstado(f.fluxoProduto->dados(), f.estado.produto); };
    QObject::connect(fluxo, &FluxoProduto::produtoCarregado, &f, copia);
    // A new product brings its own tare, recipient and standard weight.
    QObject::connect(fluxo, &FluxoProduto::produtoCarregado, &f, [&f] {
        try {
            f.TarasDoProdutoEscolhido();
        } catch (const session::SilentAbort&) {
        }
    });
    QObject::connect(fluxo, &FluxoProduto::ordemSelecionada, &f, copia);
    // A changed print date: the reading in progress no longer counts. Leaving the date
    // field lets weighing go on where the login has no scale file.
    QObject::connect(fluxo, &FluxoProduto::dataAlterada, &f, [&f] {
        f.estado.definePesagemAtiva(false);
        f.balanca->limpaBuffersPorta();
    });
    // While the operator reads internal labels the scale's readings do not count, and a
    // serial reader's codes go to the conference (it forgets it when the dialog ends).
    QObject::connect(fluxo, &FluxoProduto::conferenciaEtiquetasSolicitada, &f,
                     [&f](TF_ImpressaoEtiquetaConferencia* conferencia) {
                         f.estado.definePesagemAtiva(false);
                         if (f.leitor && f.leitor->leitorSerial())
                             f.leitor->conferencia = conferencia;
                     });
    QObject::connect(fluxo, &FluxoProduto::dataConfirmada, &f, [&f] {
        if (!f.contexto.arquivoBalanca().isEmpty())
            return;
        f.estado.definePesagemAtiva(true);
        f.balanca->limpaBuffersPorta();
    });
}

void TF_ImpressaoEtiquetas::B_ProducaoClick()
{
    // The reader and the scale are (re)connected when production starts.
    if (estado.dispositivos.parametrizado && leitor->leitorSerial() && !leitor->ComPortLeitor.isOpen())
        leitor->ConectaLeitor();
    balanca->conectaParaProducao();
    estado.defineOperacao(QStringLiteral("PR"));
    fluxoProduto->B_ProducaoClick();
    estado.definePesagemAtiva(true);
}

void TF_ImpressaoEtiquetas::btnProdutoClick() { fluxoProduto->btnProdutoClick(); }

void TF_ImpressaoEtiquetas::SpeedButton1Click() { fluxoProduto->SpeedButton1Click(); }

void TF_ImpressaoEtiquetas::Edit2Enter() { fluxoProduto->Edit2Enter(); }

void TF_ImpressaoEtiquetas::Edit2Exit()
{
    fluxoProduto->Edit2Exit();
    copiaEstado(fluxoProduto->dados(), estado.produto);
}

void TF_ImpressaoEtiquetas::LocalizaProdutoEAN(const QString& codigo)
{
    fluxoProduto->LocalizaProdutoEAN(codigo);
    copiaEstado(fluxoProduto->dados(), estado.produto);
}

void TF_ImpressaoEtiquetas::AbreOrdemProducao() {}

void TF_ImpressaoEtiquetas::ExibePainelLoteAbate() { fluxoProduto->ExibePainelLoteAbate(); }

void TF_ImpressaoEtiquetas::cmbPrioridadeOPEnter() {}

void TF_ImpressaoEtiquetas::cmbPrioridadeOPClick() {}

void TF_ImpressaoEtiquetas::cmbPrioridadeOPCloseUp() {}

void TF_ImpressaoEtiquetas::b_pararClick()
{
    fluxoProduto->b_pararClick();
}

bool TF_ImpressaoEtiquetas::VerificaEtiquetaInterna(bool abrirConferencia)
{
    return fluxoProduto->VerificaEtiquetaInterna(abrirConferencia);
}

} // namespace etq::station
