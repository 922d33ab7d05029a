/*
 * Builds the weighing group as a single grid of rows. The rows hold, in order: the product code
 * with its search button and description; the piece count and print date; the tares beside the
 * large gross and net readouts; the option checkboxes with the standard-weight entry; and the
 * confirm row with its two lamps. After these come the traceability group, the slaughter-lot row
 * and two green notice panels, all of which start hidden. The class only creates and lays out
 * widgets and exposes them through public pointers; their values, visibility and signals are left
 * to its owner.
 */
#include "station/tela/PainelPesagem.h"

#include "dialogs/TNumEdit.h"
#include "station/tela/Lampada.h"
#include "station/tela/PainelRastreabilidade.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace etq::station {

namespace {

// Sets the object name and returns the same pointer with its own type, so creating, naming and
// assigning a widget fit in one expression.
template <class W>
W* nomeado(W* w, const char* nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Builds a weight readout that starts at "0.000" in 28 pt bold, right-aligned in a sunken panel at
// least 170 px wide whatever its text.
QLabel* peso(const char* nome, QWidget* pai)
{
    auto* l = nomeado(new QLabel(QStringLiteral("0.000"), pai), nome);
    QFont f = l->font();
    f.setPointSize(28);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(170);
    return l;
}

// Builds a green panel with a large white caption that is centred and wraps. The caption is handed
// back through legenda so the caller can name it or change its text. The panel is returned hidden,
// so it takes no space in the grid until its owner shows it.
QFrame* painelVerde(const char* nome, QLabel*& legenda, const QString& texto, QWidget* pai)
{
    auto* p = nomeado(new QFrame(pai), nome);
    p->setAutoFillBackground(true);
    QPalette cores = p->palette();
    cores.setColor(QPalette::Window, QColor(0, 160, 0));
    cores.setColor(QPalette::WindowText, Qt::white);
    p->setPalette(cores);
    auto* v = new QVBoxLayout(p);
    legenda = new QLabel(texto, p);
    QFont f = legenda->font();
    f.setPointSize(22);
    f.setBold(true);
    legenda->setFont(f);
    legenda->setAlignment(Qt::AlignCenter);
    legenda->setWordWrap(true);
    v->addWidget(legenda);
    p->hide();
    return p;
}

} // namespace

PainelPesagem::PainelPesagem(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("GroupBox1"));
    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(6, 6, 6, 6);

    auto* lblProduto = nomeado(new QLabel(QStringLiteral("Produto"), this), "lblProduto");
    Edit2 = nomeado(new QLineEdit(this), "Edit2");
    lblProduto->setBuddy(Edit2);
    SpeedButton1 = nomeado(new QToolButton(this), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Pesquisa Produto"));
    Label5 = nomeado(new QLabel(this), "Label5");
    QFont descricao = Label5->font();
    descricao.setBold(true);
    Label5->setFont(descricao);
    grade->addWidget(lblProduto, 0, 0);
    auto* produto = new QHBoxLayout;
    produto->addWidget(Edit2, 1);
    produto->addWidget(SpeedButton1);
    grade->addLayout(produto, 1, 0);
    grade->addWidget(Label5, 1, 1, 1, 3);

    auto* lblPecas = nomeado(new QLabel(QStringLiteral("Peças (F3)"), this), "lblPecas");
    AdrockSpinEdit1 = nomeado(new QSpinBox(this), "AdrockSpinEdit1");
    // Allows counts from -999999 to 999999, negatives included; a QSpinBox would otherwise keep
    // its default range of 0 to 99.
    AdrockSpinEdit1->setRange(-999999, 999999);
    lblPecas->setBuddy(AdrockSpinEdit1);
    lblDataImpressao = nomeado(new QLabel(QStringLiteral("&Data Impressão"), this), "lblDataImpressao");
    AdrockDateTimeEdit1 = nomeado(new QDateEdit(this), "AdrockDateTimeEdit1");
    AdrockDateTimeEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    AdrockDateTimeEdit1->setCalendarPopup(true);
    lblDataImpressao->setBuddy(AdrockDateTimeEdit1);
    Checkbox_Data = nomeado(new QCheckBox(this), "Checkbox_Data");
    cbDataFixa = nomeado(new QCheckBox(QStringLiteral("&Fixar"), this), "cbDataFixa");
    grade->addWidget(lblPecas, 2, 0);
    grade->addWidget(AdrockSpinEdit1, 3, 0);
    grade->addWidget(lblDataImpressao, 2, 1);
    auto* data = new QHBoxLayout;
    data->addWidget(Checkbox_Data);
    data->addWidget(AdrockDateTimeEdit1, 1);
    data->addWidget(cbDataFixa);
    grade->addLayout(data, 3, 1, 1, 2);

    // The tare box has three parts: the total-tare row, a grid for the packaging and plastic
    // tares, and pnlOutrasTaras, which holds four more rows in one frame.
    GroupBox2 = nomeado(new QGroupBox(QStringLiteral("Taras"), this), "GroupBox2");
    // The total tare on top; the recipient panel joins below it.
    auto* grupoTaras = new QVBoxLayout(GroupBox2);
    auto* taras = new QHBoxLayout;
    grupoTaras->addLayout(taras);
    taras->addWidget(new QLabel(QStringLiteral("Tara"), GroupBox2));
    lblTara = nomeado(new QLabel(QStringLiteral("0.000"), GroupBox2), "lblTara");
    lblTara->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    taras->addWidget(lblTara, 1);
    // What the tare is made of.
    const auto valorTara = [this](const char* nome) {
        auto* l = nomeado(new QLabel(GroupBox2), nome);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto* embalagens = new QGridLayout;
    embalagens->setHorizontalSpacing(2);
    grupoTaras->addLayout(embalagens);
    lblEmbalagem = valorTara("lblEmbalagem");
    lblPlastico = valorTara("lblPlastico");
    embalagens->addWidget(new QLabel(QStringLiteral("Embalagem"), GroupBox2), 0, 0);
    embalagens->addWidget(lblEmbalagem, 0, 1);
    embalagens->addWidget(new QLabel(QStringLiteral("Plástico"), GroupBox2), 1, 0);
    embalagens->addWidget(lblPlastico, 1, 1);
    pnlOutrasTaras = nomeado(new QFrame(GroupBox2), "pnlOutrasTaras");
    auto* outras = new QGridLayout(pnlOutrasTaras);
    outras->setContentsMargins(0, 0, 0, 0);
    outras->setHorizontalSpacing(2);
    lblIndividual = valorTara("lblIndividual");
    lblColetiva = valorTara("lblColetiva");
    lblCarretilha = valorTara("lblCarretilha");
    lblGancheira = valorTara("lblGancheira");
    // linhaOutras gives each pair its grid row: Individual 0, Coletiva 1, Carretilha 2, Gancheira
    // 3.
    int linhaOutras = 0;
    for (auto [titulo, valor] : {std::pair{"Individual", lblIndividual}, std::pair{"Coletiva", lblColetiva},
                                 std::pair{"Carretilha", lblCarretilha}, std::pair{"Gancheira", lblGancheira}}) {
        outras->addWidget(new QLabel(QString::fromUtf8(titulo), pnlOutrasTaras), linhaOutras, 0);
        // Moves the value into pnlOutrasTaras with its title, so hiding that frame hides whole
        // rows, titles and values together.
        valor->setParent(pnlOutrasTaras);
        outras->addWidget(valor, linhaOutras++, 1);
    }
    grupoTaras->addWidget(pnlOutrasTaras);
    grade->addWidget(GroupBox2, 4, 0);

    auto* pesos = new QGridLayout;
    pesos->addWidget(nomeado(new QLabel(QStringLiteral("Peso Bruto"), this), "lblTituloPesoBruto"), 0, 0);
    pesos->addWidget(nomeado(new QLabel(QStringLiteral("Peso Líquido"), this), "lblTituloPesoLiq"), 0, 1);
    lblPesoBruto = peso("lblPesoBruto", this);
    lblPesoLiq = peso("lblPesoLiq", this);
    pesos->addWidget(lblPesoBruto, 1, 0);
    pesos->addWidget(lblPesoLiq, 1, 1);
    // The readouts span columns 1 to 3 of row 4. AlignTop keeps them at the top of the row when
    // the tare box makes the row taller.
    grade->addLayout(pesos, 4, 1, 1, 3, Qt::AlignTop);

    CheckBox1 = nomeado(new QCheckBox(QStringLiteral("&Múltiplas Etiquetas"), this), "CheckBox1");
    CheckBox2 = nomeado(new QCheckBox(QStringLiteral("&Pesagem Automática"), this), "CheckBox2");
    CheckBox2->setToolTip(QStringLiteral("Registra a pesagem automaticamente assim que a balança é estabilizada"));
    CheckBox5 = nomeado(new QCheckBox(QStringLiteral("Peso Padrão"), this), "CheckBox5");
    cbPesoPadraoVariavel = nomeado(new QCheckBox(QStringLiteral("&Peso Padrão Variável"), this), "cbPesoPadraoVariavel");
    // The variable standard-weight option is created but starts hidden.
    cbPesoPadraoVariavel->hide();
    ndtPesoPadrao = nomeado(new dialogs::TNumEdit(this), "ndtPesoPadrao");
    // Three decimals match the "0.000" format of the weight readouts.
    ndtPesoPadrao->setDecimals(3);
    ndtPesoPadrao->setAlignment(Qt::AlignRight);
    // Enter in the standard weight is the station's own (it takes the weight).
    ndtPesoPadrao->setProperty("etqOwnEnter", true);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(CheckBox1);
    opcoes->addWidget(CheckBox2);
    opcoes->addWidget(CheckBox5);
    opcoes->addWidget(cbPesoPadraoVariavel);
    opcoes->addWidget(ndtPesoPadrao);
    opcoes->addStretch(1);
    grade->addLayout(opcoes, 5, 0, 1, 4);

    BitBtn3 = nomeado(new QPushButton(QStringLiteral("Confirma"), this), "BitBtn3");
    BitBtn3->setToolTip(QStringLiteral("Confirma Impressão da Etiqueta"));
    BitBtn3->setMinimumHeight(40);
    // LedConfirma is display-only. b_Liga can be switched: a click toggles it and emits toggled().
    LedConfirma = new Lampada(QStringLiteral("LedConfirma"), false, this);
    b_Liga = new Lampada(QStringLiteral("b_Liga"), true, this);
    b_Liga->setText(QStringLiteral("Balança"));
    b_Liga->setToolTip(QStringLiteral("Liga / desliga a leitura do peso"));
    auto* confirma = new QHBoxLayout;
    confirma->addWidget(BitBtn3, 1);
    confirma->addWidget(LedConfirma);
    confirma->addWidget(b_Liga);
    grade->addLayout(confirma, 6, 0, 1, 4);

    // Created hidden, spanning all four columns of row 7, the same as the rows below it.
    gbRastreabilidadePc = new PainelRastreabilidade(this);
    gbRastreabilidadePc->hide();
    grade->addWidget(gbRastreabilidadePc, 7, 0, 1, 4);

    pnlLoteAbate = nomeado(new QFrame(this), "pnlLoteAbate");
    pnlLoteAbate->setFrameShape(QFrame::StyledPanel);
    auto* lote = new QHBoxLayout(pnlLoteAbate);
    lote->addWidget(new QLabel(QStringLiteral("Lote Abate"), pnlLoteAbate));
    dbeNumeroLote = nomeado(new QLineEdit(pnlLoteAbate), "dbeNumeroLote");
    lote->addWidget(dbeNumeroLote);
    lote->addWidget(new QLabel(QStringLiteral("Peças"), pnlLoteAbate));
    dbeQuantidadePecas = nomeado(new QLineEdit(pnlLoteAbate), "dbeQuantidadePecas");
    lote->addWidget(dbeQuantidadePecas);
    b_confirmaLote = nomeado(new QPushButton(QStringLiteral("Confirma (F5)"), pnlLoteAbate), "b_confirmaLote");
    lote->addWidget(b_confirmaLote);
    pnlLoteAbate->hide();
    grade->addWidget(pnlLoteAbate, 8, 0, 1, 4);

    // The caption is the two words joined by a CR LF line break.
    pnlConfirmaPesagem = painelVerde("pnlConfirmaPesagem", lblConfirmaPesagem,
                                     QStringLiteral("Pesagem") + QStringLiteral("\r\n") + QStringLiteral("Realizada"), this);
    // painelVerde set lblConfirmaPesagem through its reference parameter, so it can only be named
    // after that call.
    lblConfirmaPesagem->setObjectName(QStringLiteral("lblConfirmaPesagem"));
    grade->addWidget(pnlConfirmaPesagem, 9, 0, 1, 4);
    // This panel's caption pointer is kept only here and then dropped, so the class offers no way
    // to change its text.
    QLabel* legendaExpedida = nullptr;
    pnlEtiquetaExpedida = painelVerde("pnlEtiquetaExpedida", legendaExpedida, QStringLiteral("Pesagem"), this);
    grade->addWidget(pnlEtiquetaExpedida, 10, 0, 1, 4);
    // Row 11 holds no widgets. Its stretch takes all the spare height, so the rows above keep
    // their natural heights and stay at the top.
    grade->setRowStretch(11, 1);
}

} // namespace etq::station
