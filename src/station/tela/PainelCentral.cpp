/*
 * Builds the centre panel from four queries, each feeding one lookup list: line, process,
 * production order and scale. The lists and the label-reading box are stacked top to bottom, each
 * group inside its own named frame so the whole row can be shown or hidden as a unit. Below them
 * sits a grid of captions whose value labels start empty; the panel's holder fills them through
 * the public pointers.
 */
#include "station/tela/PainelCentral.h"

#include "dialogs/ListaConsulta.h"
#include "station/tela/Lampada.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace etq::station {

namespace {

// Creates an empty frame named nome; the caller gives it its layout.
QFrame* painel(const char* nome, QWidget* pai)
{
    auto* f = new QFrame(pai);
    f->setObjectName(QString::fromLatin1(nome));
    return f;
}

// nome may be null, for captions that code never looks up by name; the label then keeps an empty
// object name.
QLabel* rotulo(const QString& texto, const char* nome, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    if (nome)
        l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// A caption over its control, as the station's boxes are laid out.
void empilha(QHBoxLayout* linha, QLabel* legenda, QWidget* controle, int esticar = 1)
{
    // Lists size to the space they get, not to their longest entry.
    if (auto* lista = qobject_cast<QComboBox*>(controle)) {
        // The combo's size hint is then about 8 characters wide, instead of following its longest
        // entry, so a long description cannot widen the row.
        lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        lista->setMinimumContentsLength(8);
    }
    auto* coluna = new QVBoxLayout;
    coluna->setSpacing(1);
    coluna->addWidget(legenda);
    coluna->addWidget(controle);
    // With the buddy set, a mnemonic in the caption moves keyboard focus to the control.
    legenda->setBuddy(controle);
    // esticar is the column's stretch within the row. The order and scale columns are added with 2
    // each, so they split the spare width equally, while the lamp, added with 0, keeps its own
    // size.
    linha->addLayout(coluna, esticar);
}

} // namespace

PainelCentral::PainelCentral(db::Query& linhas, db::Query& processos, db::Query& ordens, db::Query& balancas,
                             QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel3"));
    setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(2);

    pnlLinha = painel("pnlLinha", this);
    auto* hLinha = new QHBoxLayout(pnlLinha);
    hLinha->setContentsMargins(0, 0, 0, 0);
    DBLookupComboBox2 = new dialogs::ListaConsulta(linhas, QStringLiteral("ID_LINHA_PRODUCAO"),
                                                   QStringLiteral("DESCRICAO"), pnlLinha);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    empilha(hLinha, rotulo(QStringLiteral("Linha"), "lblLinha", pnlLinha), DBLookupComboBox2);
    v->addWidget(pnlLinha);

    pnlProcesso = painel("pnlProcesso", this);
    auto* hProcesso = new QHBoxLayout(pnlProcesso);
    hProcesso->setContentsMargins(0, 0, 0, 0);
    cmbProcessoDetalhe = new dialogs::ListaConsulta(processos, QStringLiteral("ID_PROCESSO"),
                                                    QStringLiteral("DESCRICAO_PROCESSO"), pnlProcesso);
    cmbProcessoDetalhe->setObjectName(QStringLiteral("cmbProcessoDetalhe"));
    empilha(hProcesso, rotulo(QStringLiteral("Processo"), "lblProcesso", pnlProcesso), cmbProcessoDetalhe);
    v->addWidget(pnlProcesso);

    pnlSaidaProducao = painel("pnlSaidaProducao", this);
    auto* hSaida = new QHBoxLayout(pnlSaidaProducao);
    hSaida->setContentsMargins(0, 0, 0, 0);
    // Unlike the other lists, the order list passes ID_TABELA_PCP for both column names, so it
    // shows the same column it keys on.
    cmbPrioridadeOP = new dialogs::ListaConsulta(ordens, QStringLiteral("ID_TABELA_PCP"),
                                                 QStringLiteral("ID_TABELA_PCP"), pnlSaidaProducao);
    cmbPrioridadeOP->setObjectName(QStringLiteral("cmbPrioridadeOP"));
    empilha(hSaida, rotulo(QStringLiteral("Ordem Produção"), "lblOrdemProducao", pnlSaidaProducao), cmbPrioridadeOP, 2);
    cmbBalanca = new dialogs::ListaConsulta(balancas, QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"),
                                            QStringLiteral("DESCRICAO_BALANCA"), pnlSaidaProducao);
    cmbBalanca->setObjectName(QStringLiteral("cmbBalanca"));
    lblBalanca = rotulo(QStringLiteral("Balança"), "lblBalanca", pnlSaidaProducao);
    empilha(hSaida, lblBalanca, cmbBalanca, 2);
    // The lamp is built as display-only, so it ignores clicks and shows only the state set from
    // code. AlignBottom keeps it level with the combo box rather than with the combo's caption.
    StatusBalanca = new Lampada(QStringLiteral("StatusBalanca"), false, pnlSaidaProducao);
    StatusBalanca->setToolTip(QStringLiteral("Balança conectada"));
    hSaida->addWidget(StatusBalanca, 0, Qt::AlignBottom);
    v->addWidget(pnlSaidaProducao);

    pnlEtiqueta = painel("pnlEtiqueta", this);
    auto* hEtiqueta = new QHBoxLayout(pnlEtiqueta);
    hEtiqueta->setContentsMargins(0, 0, 0, 0);
    edtEtiqueta = new QLineEdit(pnlEtiqueta);
    edtEtiqueta->setObjectName(QStringLiteral("edtEtiqueta"));
    empilha(hEtiqueta, rotulo(QStringLiteral("Etiqueta O.P(F7)"), "lblEtiqueta", pnlEtiqueta), edtEtiqueta);
    v->addWidget(pnlEtiqueta);

    // Column 0 holds the captions. The lot has two values, in columns 1 and 2, while the user and
    // origin values span both columns. Column 2 alone stretches, so column 1 keeps the width of
    // its contents.
    auto* grade = new QGridLayout;
    grade->addWidget(rotulo(QStringLiteral("Lote"), "lblLote", this), 0, 0);
    Label22 = rotulo(QString(), "Label22", this);
    grade->addWidget(Label22, 0, 1);
    Label16 = rotulo(QString(), "Label16", this);
    grade->addWidget(Label16, 0, 2);
    grade->addWidget(rotulo(QStringLiteral("Usuário"), "lblUsuario", this), 1, 0);
    Label14 = rotulo(QString(), "Label14", this);
    grade->addWidget(Label14, 1, 1, 1, 2);
    grade->addWidget(rotulo(QStringLiteral("Origem"), "lblOrigem", this), 2, 0);
    Label15 = rotulo(QString(), "Label15", this);
    grade->addWidget(Label15, 2, 1, 1, 2);
    grade->setColumnStretch(2, 1);
    v->addLayout(grade);
}

} // namespace etq::station
