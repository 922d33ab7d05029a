// The station's handlers of standard weights ("Peso Padrão"): which options a product
// and user get (ConfiguraPesoPadrao), the standard weight shown for the product, the
// operator switching it on or off, and the standard gross weight typed in place of the
// scale's. A variable standard weight is checked by the confirmation (the weighed net
// must lie in the product's band); here it is only offered.
#include "db/Query.h"
#include "dialogs/TNumEdit.h"
#include "login/ContextoEstacao.h"
#include "session/Lookups.h"
#include "station/FluxoLinha.h"
#include "station/FluxoProduto.h"
#include "station/LigacaoBalanca.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "station/consultas/ConsultasPesagem.h"
#include "station/pesagem/CalculoTara.h"
#include "station/pesagem/ProducaoItem.h"
#include "station/tela/Lampada.h"
#include "station/tela/PainelPesagem.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace etq::station {

namespace {

bool balancaPorComando(const TF_ImpressaoEtiquetas& f)
{
    return f.balanca->leitura.parametroPeriferico.protocoloBalancaPrix == 1;
}

// Automatic weighing as the line's production parameters set it for the line's kind of
// process; `miudosComI`: "I" lines take the offal setting too.
void pesagemAutomaticaDosParametros(TF_ImpressaoEtiquetas& f, bool miudosComI)
{
    const QString tipo = f.contexto.origem();
    const auto ligado = [&f](const char* coluna) { return f.fluxoLinha->campoParametro(coluna).toDouble() == 1; };
    QCheckBox* automatica = f.pesagem->CheckBox2;
    if (tipo == QLatin1String("D") || tipo == QLatin1String("E"))
        automatica->setChecked(ligado("IMPRESSAO_AUTOMATICA_PRODUCAO"));
    if (tipo == QLatin1String("M") || (miudosComI && tipo == QLatin1String("I")))
        automatica->setChecked(ligado("IMPRESSAO_AUTOMATICA_MIUDOS"));
    if (tipo == QLatin1String("T"))
        automatica->setChecked(ligado("IMPRESSAO_AUTOMATICA_TENDAL"));
}

bool usuarioUsaPesoPadrao()
{
    db::Query q;
    q.setSql(sql::usuarioPesoPadrao());
    q.setText(QStringLiteral("USERNAME"), session::UsuarioBanco());
    q.open();
    return !q.isEmpty();
}

} // namespace

void TF_ImpressaoEtiquetas::ConfiguraPesoPadrao(bool linhaI)
{
    PainelPesagem& t = *pesagem;
    const DadosProduto* dadosProduto = fluxoProduto ? &fluxoProduto->dados() : nullptr;
    const bool produtoAberto = dadosProduto && dadosProduto->detalhes.aberto;
    // A standard weight taken automatically for a leftover lot is not offered here.
    const bool usaPesoPadraoAutomatico = false;
    const bool elegivel = produtoAberto && !usaPesoPadraoAutomatico && usuarioUsaPesoPadrao();
    const bool porComando = balancaPorComando(*this);
    const DetalhesProduto* det = produtoAberto ? &dadosProduto->detalhes : nullptr;
    const bool permite = elegivel && det->PERMITE_PESO_PADRAO == 1;

    if (permite && det->TIPO_PESO_PADRAO == QLatin1String("A")) {
        // Fixed: the operator labels with the standard weight, not the scale.
        t.CheckBox5->show();
        t.CheckBox5->setChecked(true);
        if (estado.produto.leituraEtiquetaPorcionado) {
            t.CheckBox5->setEnabled(false);
            if (!porComando)
                t.CheckBox2->setEnabled(true);
        } else {
            t.CheckBox5->setEnabled(true);
            t.CheckBox2->setEnabled(false);
            t.CheckBox2->setChecked(false);
        }
        t.CheckBox1->setEnabled(true);
        t.cbPesoPadraoVariavel->setChecked(false);
        t.cbPesoPadraoVariavel->hide();
        return;
    }
    if (permite && det->TIPO_PESO_PADRAO == QLatin1String("V")) {
        // Variable: the scale weighs, the confirmation records the standard weight when
        // the weighed net is in the product's band.
        t.CheckBox5->setEnabled(false);
        t.CheckBox5->setChecked(false);
        t.CheckBox5->hide();
        if (porComando) {
            t.CheckBox2->setChecked(false);
        } else {
            t.CheckBox2->setEnabled(true);
            pesagemAutomaticaDosParametros(*this, linhaI);
        }
        t.CheckBox1->setEnabled(false);
        t.cbPesoPadraoVariavel->setChecked(true);
        t.cbPesoPadraoVariavel->show();
        t.cbPesoPadraoVariavel->setEnabled(false);
        return;
    }
    t.CheckBox5->setEnabled(false);
    t.CheckBox5->setChecked(false);
    if (porComando) {
        t.CheckBox2->setChecked(false);
    } else {
        t.CheckBox2->setEnabled(true);
        const bool mudou = dadosProduto && (dadosProduto->codigo_produto_new != dadosProduto->codigo_produto_old ||
                                            dadosProduto->id_item_tabela_pcp_new != dadosProduto->id_item_tabela_pcp_old);
        if (mudou && t.Edit2->isEnabled())
            pesagemAutomaticaDosParametros(*this, true);
    }
    t.CheckBox1->setEnabled(false);
    t.CheckBox1->setChecked(false);
    t.cbPesoPadraoVariavel->setChecked(false);
    t.cbPesoPadraoVariavel->hide();
}

void TF_ImpressaoEtiquetas::AtualizaPesoPadrao()
{
    if (!pesagem->CheckBox5->isChecked() || !fluxoProduto || !fluxoProduto->dados().detalhes.aberto)
        return;
    auto& leitura = balanca->leitura;
    const Peso tara = Peso::deKg(estado.pesagem.p_tara);
    const DadosProduto& dadosProduto = fluxoProduto->dados();
    if (estado.produto.leituraEtiquetaPorcionado) {
        // The portioned label read carries the net: its gross is that plus the tare.
        const Peso bruto = Peso::deKg(dadosProduto.etiquetaPorcionado.pesoLiquido) + tara;
        pesagem->ndtPesoPadrao->setValue(bruto.kg());
        pesagem->ndtPesoPadrao->hide();
        leitura.setLblPesoBruto(bruto.texto());
        leitura.setLblPesoLiq(bruto.texto());
        return;
    }
    pesagem->ndtPesoPadrao->show();
    const Peso padrao = PesoLiquidoPadrao(dadosProduto.detalhes.CODIGO_PRODUTO);
    pesagem->ndtPesoPadrao->setValue((padrao + tara).kg());
    leitura.setLblPesoBruto((padrao + tara).texto());
    leitura.setLblPesoLiq(padrao.texto());
}

void TF_ImpressaoEtiquetas::CheckBox5Click()
{
    Atualiza_Tara();
    PainelPesagem& t = *pesagem;
    auto& leitura = balanca->leitura;
    const bool semArquivoPeso = contexto.arquivoBalanca().isEmpty();
    if (t.CheckBox5->isChecked()) {
        // The standard weight replaces the scale: its readings no longer count.
        t.ndtPesoPadrao->show();
        balanca->defineConfirmacao(false, false);
        leitura.setB_Liga(false);
        t.b_Liga->setEnabled(false);
        t.CheckBox2->setEnabled(false);
        t.CheckBox2->setChecked(false);
        AtualizaPesoPadrao();
        if (semArquivoPeso)
            estado.definePesagemAtiva(false);
        if (t.ndtPesoPadrao->isVisible() && t.ndtPesoPadrao->isEnabled())
            t.ndtPesoPadrao->setFocus(Qt::OtherFocusReason);
        return;
    }
    t.lblPesoBruto->show();
    t.ndtPesoPadrao->hide();
    t.ndtPesoPadrao->clear();
    leitura.setLblPesoBruto(QStringLiteral("0.000"));
    leitura.setLblPesoLiq(QStringLiteral("0.000"));
    leitura.setB_Liga(true);
    t.b_Liga->setEnabled(true);
    const bool porComando = balancaPorComando(*this);
    if (!porComando)
        t.CheckBox2->setEnabled(true);
    balanca->defineConfirmacao(false, false);
    if (semArquivoPeso) {
        estado.definePesagemAtiva(true);
        balanca->limpaBuffersPorta();
    }
    if (porComando)
        t.CheckBox2->setChecked(false);
    else
        pesagemAutomaticaDosParametros(*this, true);
}

void TF_ImpressaoEtiquetas::ndtPesoPadraoEnter()
{
    balanca->defineConfirmacao(false, false);
}

void TF_ImpressaoEtiquetas::ndtPesoPadraoExit()
{
    const double valor = pesagem->ndtPesoPadrao->value();
    balanca->defineConfirmacao(valor != 0, valor != 0);
    if (!pesagem->CheckBox5->isChecked() || valor <= 0)
        return;
    // The standard gross typed: the net is it less the box's tare.
    const EstadoPesagem& p = estado.pesagem;
    Taras taras;
    taras.p_tara = Peso::deKg(p.p_tara);
    taras.taraAgregada = Peso::deKg(p.taraAgregada);
    taras.peso_embalagem_agregado = Peso::deKg(p.peso_embalagem_agregado);
    taras.vUtilizaEmbalagemPlastica = int(p.vUtilizaEmbalagemPlastica);
    const PesoExibido exibido = pesoDoPadraoDigitado(Peso::deKg(valor), taras);
    balanca->leitura.setLblPesoBruto(exibido.brutoExibido.texto());
    balanca->leitura.setLblPesoLiq(exibido.liquido.texto());
}

} // namespace etq::station
