// The station's handlers of the box's tare: the tare of the product being produced
// (Atualiza_Tara), the industrial recipient and its sticks the operator names, and
// <Alt+F6>, which takes the operator to the recipient. The arithmetic is CalculoTara;
// this file reads the screen and the database into it and shows the result.
#include "db/Query.h"
#include "dialogs/ErrorReporting.h"
#include "dialogs/ListaConsulta.h"
#include "dialogs/TNumEdit.h"
#include "dialogs/TeclasFormulario.h"
#include "login/ContextoEstacao.h"
#include "login/TF_ImpressaoEtiquetasTara.h"
#include "session/Abort.h"
#include "session/Operator.h"
#include "station/FluxoLinha.h"
#include "station/FluxoProduto.h"
#include "station/LigacaoBalanca.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "station/consultas/ConsultasPesagem.h"
#include "station/pesagem/CalculoTara.h"
#include "station/pesagem/LeituraTara.h"
#include "station/tela/BarraInferior.h"
#include "station/tela/PainelPesagem.h"
#include "station/tela/PainelTaraRecipiente.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace etq::station {

namespace {

// Runs the station's handlers for a control's focus and Enter key.
class EventosCampo : public QObject {
public:
    struct Tratadores {
        std::function<void()> entra;   // the control took the focus
        std::function<void()> sai;     // the control lost the focus
        std::function<void()> enter;   // Enter in the control (taken)
    };
    EventosCampo(QWidget* campo, std::function<bool()> ativo, Tratadores t)
        : QObject(campo), ativo_(std::move(ativo)), t_(std::move(t))
    {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        const auto roda = [this](const std::function<void()>& f) {
            if (f && ativo_())
                dialogs::guarded(f);
        };
        switch (evento->type()) {
        case QEvent::FocusIn:
            roda(t_.entra);
            break;
        case QEvent::FocusOut:
            roda(t_.sai);
            break;
        case QEvent::KeyPress:
            if (t_.enter && dialogs::teclaEnter(static_cast<QKeyEvent*>(evento))) {
                roda(t_.enter);
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    std::function<bool()> ativo_;   // false once the station is going
    Tratadores t_;
};

bool podeFocar(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

} // namespace

void ligaTarasEPesoPadrao(TF_ImpressaoEtiquetas& f)
{
    f.dados.Q_RecipienteIndustrial.setSql(sql::recipientesIndustriais());
    f.taraRecipiente = new PainelTaraRecipiente(f.dados.Q_RecipienteIndustrial, f.pesagem->GroupBox2);
    if (auto* grupo = qobject_cast<QBoxLayout*>(f.pesagem->GroupBox2->layout()))
        grupo->addWidget(f.taraRecipiente);
    f.barra->B_Tara->setEnabled(false);

    // While the station goes (its scale binding first) the fields lose the focus: no
    // handler runs then.
    const auto ativo = [&f] { return f.balanca != nullptr; };
    PainelTaraRecipiente* r = f.taraRecipiente;
    r->cmbRecipienteIndustrial->aoFecharLista = [&f] { dialogs::guarded([&f] { f.CalculaTaraRecipiente(); }); };
    new EventosCampo(r->edtVaras, ativo, {[&f] { f.CalculaTaraRecipiente(); }, [&f] { f.CalculaTaraRecipiente(); },
                                   [&f] { f.edtVarasKeyPress(); }});

    PainelPesagem* p = f.pesagem;
    new EventosCampo(p->ndtPesoPadrao, ativo, {[&f] { f.ndtPesoPadraoEnter(); }, [&f] { f.ndtPesoPadraoExit(); },
                                        [&f] { f.ndtPesoPadraoExit(); }});
    // Either check box runs the same handler, also when the station ticks it.
    for (QCheckBox* c : {p->CheckBox5, p->cbPesoPadraoVariavel})
        QObject::connect(c, &QCheckBox::toggled, &f, [&f] { dialogs::guarded([&f] { f.CheckBox5Click(); }); });
}

void TF_ImpressaoEtiquetas::TarasDoProdutoEscolhido()
{
    const QString codigo = fluxoProduto ? fluxoProduto->dados().detalhes.CODIGO_PRODUTO : QString();
    ConfiguraRecipienteIndustrial(codigo);
    SugereRecipienteIndustrial();
    CalculaTaraRecipiente();   // and the whole tare with it
    ConfiguraPesoPadrao(false);
    AtualizaPesoPadrao();
    // A portioned label read carries its weight: it is taken as the standard weight
    // typed. Otherwise the operator takes the standard weight with Enter.
    if (fluxoProduto && fluxoProduto->dados().leituraEtiquetaPorcionado)
        ndtPesoPadraoExit();
}

void TF_ImpressaoEtiquetas::B_TaraClick()
{
    dialogs::ListaConsulta* lista = taraRecipiente->cmbRecipienteIndustrial;
    if (lista->isEnabled())
        lista->setFocus(Qt::ShortcutFocusReason);
}

void TF_ImpressaoEtiquetas::ConfiguraRecipienteIndustrial(const QString& codigoProduto)
{
    db::Query q;
    q.setSql(sql::recipienteIndustrialProduto());
    q.setText(QStringLiteral("codigo_produto"), codigoProduto);
    q.open();
    const bool usa = !q.isEmpty() && q.fieldByName(QStringLiteral("UTILIZA_RECIPIENTE_INDUSTRIAL")).asFloat() == 1;
    if (!usa) {
        taraRecipiente->hide();
        estado.pesagem.vtaraVara = 0;
        barra->B_Tara->setEnabled(false);
        return;
    }
    taraRecipiente->show();
    dados.Q_RecipienteIndustrial.close();
    dados.Q_RecipienteIndustrial.open();
    taraRecipiente->cmbRecipienteIndustrial->recarrega();
    estado.pesagem.vtaraVara = q.fieldByName(QStringLiteral("TARA_VARA")).asFloat();
    barra->B_Tara->setEnabled(true);
}

void TF_ImpressaoEtiquetas::SugereRecipienteIndustrial()
{
    if (taraRecipiente->isHidden())
        return;
    db::Query& recipientes = dados.Q_RecipienteIndustrial;
    // Today's last box of the product on this line says what it was weighed in.
    db::Query q;
    q.setSql(sql::ultimoRecipienteDoDia());
    q.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), fluxoLinha->campoLinha("ID_LINHA_PRODUCAO"));
    q.setText(QStringLiteral("CODIGO_PRODUTO"), pesagem->Edit2->text().trimmed());
    q.open();
    const QVariant ultimo = q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")).value();
    if (ultimo.isNull() || ultimo.toDouble() == 0) {
        if (recipientes.isOpen() && !recipientes.isEmpty())
            taraRecipiente->cmbRecipienteIndustrial->defineChave(recipientes.fieldByName(QStringLiteral("CODIGO")).value());
        return;
    }
    taraRecipiente->edtVaras->setValue(q.fieldByName(QStringLiteral("QTDE_VARA")).asFloat());
    if (recipientes.locate(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL"), ultimo))
        taraRecipiente->cmbRecipienteIndustrial->defineChave(recipientes.fieldByName(QStringLiteral("CODIGO")).value());
}

void TF_ImpressaoEtiquetas::CalculaTaraRecipiente()
{
    EstadoPesagem& p = estado.pesagem;
    db::Query& recipientes = dados.Q_RecipienteIndustrial;
    PainelTaraRecipiente& r = *taraRecipiente;
    Peso peso;
    p.idRecipienteIndustrial = 0;
    if (recipientes.isOpen() && !r.isHidden()) {
        if (!recipientes.isEmpty()) {
            peso = Peso::deValor(recipientes.fieldByName(QStringLiteral("PESO")).value());
            p.idRecipienteIndustrial = recipientes.fieldByName(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")).asFloat();
        }
        const TaraRecipiente t = calculaTaraRecipiente(r.edtVaras->value(), Peso::deKg(p.vtaraVara), peso);
        p.vTaraTotalRecipiente = t.vTaraTotalRecipiente.kg();
        p.vTaraTotalVara = t.vTaraTotalVara.kg();
    } else {
        p.vTaraTotalRecipiente = p.vTaraTotalVara = 0;
        r.edtVaras->setValue(0);
    }
    p.qtdeVara = r.edtVaras->value();
    p.pesoRecipiente = peso.kg();
    r.lblTaraRecipiente->setText(peso.texto());
    r.lblTaraVara->setText(Peso::deKg(p.vTaraTotalVara).texto());
    Atualiza_Tara();
}

void TF_ImpressaoEtiquetas::edtVarasKeyPress()
{
    // Enter goes on to the recipient; leaving the sticks recomputes the tare.
    dialogs::ListaConsulta* lista = taraRecipiente->cmbRecipienteIndustrial;
    if (podeFocar(lista))
        lista->setFocus(Qt::OtherFocusReason);
    else
        CalculaTaraRecipiente();
}

void TF_ImpressaoEtiquetas::Atualiza_Tara()
{
    // The tare of the product being produced: its packaging (or the order item's tare),
    // plastic packaging, the trolley and hook of a carcass, and the recipient with its
    // sticks. Without a product only the recipient counts.
    EstadoPesagem& p = estado.pesagem;
    p.p_tara = p.p_pesoCarretilha = p.p_pesoGancheira = p.taraAgregada = 0;
    p.peso_embalagem_externa = p.tara_embalagem = p.peso_embalagem_agregado = 0;
    p.vUtilizaEmbalagemPlastica = 0;
    std::optional<LinhaTara> linhaTara;
    EquipamentoSuspensao suspensao;
    if (fluxoProduto && fluxoProduto->dados().detalhes.aberto) {
        const DetalhesProduto& det = fluxoProduto->dados().detalhes;
        const int pecas = pesagem->AdrockSpinEdit1->isEnabled() ? pesagem->AdrockSpinEdit1->value() : 0;
        linhaTara = lerLinhaTara(det.CODIGO_PRODUTO, det.ID_ITEM_TABELA_PCP, pecas);
        QVariant empresa;
        if (contexto.linha().isOpen() && !contexto.linha().isEmpty())
            empresa = contexto.linha().fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
        suspensao = lerSuspensao({det.TIPO_CLASSIFICACAO, det.TARA_CARRETILHA, det.UTILIZA_GANCHEIRA, det.TARA_GANCHEIRA},
                                 empresa);
    }
    // The tare query's own values, as it shows them.
    const auto mostra = [](QLabel* rotulo, std::optional<Peso> valor) {
        rotulo->setText(valor ? valor->textoAgrupado() : QString());
    };
    mostra(pesagem->lblEmbalagem, linhaTara ? std::optional(linhaTara->peso_embalagem) : std::nullopt);
    mostra(pesagem->lblPlastico, linhaTara ? std::optional(linhaTara->peso_embalagem_plastica) : std::nullopt);
    mostra(pesagem->lblIndividual, linhaTara ? std::optional(linhaTara->embalagem_individual) : std::nullopt);
    mostra(pesagem->lblColetiva, linhaTara ? std::optional(linhaTara->embalagem_coletiva) : std::nullopt);

    const std::optional<Taras> taras = calculaTaras(linhaTara, suspensao, Peso::deKg(p.vTaraTotalRecipiente));
    if (!taras) {
        session::Message m;
        m.icon = session::MessageIcon::Warning;
        m.text = QStringLiteral("O valor da tara não pode ser menor que zero! Verifique no cadastro do produto os "
                                "pesos das embalagens e taras cadastradas!");
        session::askOperator(m);
        session::abortSilently();
    }
    p.p_tara = taras->p_tara.kg();
    p.p_pesoCarretilha = taras->p_pesoCarretilha.kg();
    p.p_pesoGancheira = taras->p_pesoGancheira.kg();
    p.taraAgregada = taras->taraAgregada.kg();
    p.vUtilizaEmbalagemPlastica = taras->vUtilizaEmbalagemPlastica;
    p.peso_embalagem_externa = taras->peso_embalagem_externa.kg();
    p.tara_embalagem = taras->tara_embalagem.kg();
    p.peso_embalagem_agregado = taras->peso_embalagem_agregado.kg();
    p.taraExibida = p.p_tara;
    // The tare entry the station keeps at hand starts from the outer packaging.
    if (F_ImpressaoEtiquetasTara)
        F_ImpressaoEtiquetasTara->NumEdit2->setValue(p.peso_embalagem_externa);
    pesagem->lblCarretilha->setText(taras->p_pesoCarretilha.texto());
    pesagem->lblGancheira->setText(taras->p_pesoGancheira.texto());
    pesagem->lblTara->setText(taras->p_tara.texto());
}

} // namespace etq::station
