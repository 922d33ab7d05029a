/*
 * Runs the station login. When shown, it loads the user's labelling rights into key set 0, then
 * the permitted lines, the default line, the processes of lines with steps, and the workstation's
 * device parameters. Confirming stores the printer port, checks the password, opens the reversal
 * rights, requires a line and an active order, then creates the station through the registered
 * factory and runs it modally, with the login serving as its ContextoEstacao. The Q_ queries are
 * the form's shared state: the lists move on them and campoLinha reads the chosen line's row.
 */
#include "login/TF_ImpressaoEtiquetasLogin.h"

#include "db/Database.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/ErrorReporting.h"
#include "dialogs/ToolBarStrip.h"
#include "login/ConsultasLogin.h"
#include "login/FabricaEstacao.h"
#include "dialogs/ListaConsulta.h"
#include "session/Abort.h"
#include "session/KeySets.h"
#include "session/Lookups.h"
#include "session/Operator.h"
#include "session/Terminal.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace etq::login {

// Set elsewhere. This file only declares the pointer; being a QPointer, it becomes null once the
// form is destroyed.
QPointer<TF_ImpressaoEtiquetasLogin> F_ImpressaoEtiquetasLogin;

namespace {

const QString kSenhaNaoCombina = QStringLiteral("Senha e usuário não combinam !");

// The process types a user may label, and the right that grants each, in this order.
struct Direito {
    const char* letra;
    const char* coluna;
};
// A letter goes into key set 0 when its column reads 1; the array sets the order of insertion.
constexpr Direito kDireitos[] = {
    {"D", "IMPRIMIR_ETIQUETA_DESOSSA"},   {"M", "IMPRIMIR_ETIQUETA_MIUDOS"},
    {"T", "IMPRIMIR_ETIQUETA_TENDAL"},    {"E", "IMPRIMIR_ETIQUETA_EMBUTIDOS"},
    {"I", "IMPRIMIR_ETIQ_INDUSTRIALIZADO"},
};

// The same key set that the line queries read in their IN subquery.
constexpr int kChaveTiposProcesso = 0;

void mensagem(const QString& texto, session::MessageIcon icone, const QString& titulo)
{
    session::Message m;
    m.text = texto;
    m.caption = titulo;
    m.icon = icone;
    session::askOperator(m);
}

} // namespace

TF_ImpressaoEtiquetasLogin::TF_ImpressaoEtiquetasLogin(QWidget* parent) : dialogs::TCF_Login(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasLogin"));
    setWindowTitle(QStringLiteral("Login"));

    // The queries only get their SQL here; FormShow and the checks open them.
    Q_Direitos.setSql(sql::direitos());
    Q_Linha.setSql(sql::linha());
    Q_LinhaPadrao.setSql(sql::linhaPadrao());
    Q_Processo.setSql(sql::processo());
    Q_DireitosUsuarioEstorno.setSql(sql::direitosUsuarioEstorno());

    // The operator confirms the database user the host runs under: the name is shown,
    // not typed.
    Edit1->setReadOnly(true);

    // The base's buttons end the dialog at once; the login's own confirm and cancel run
    // its checks first.
    dialogs::setToolButtonVisible(ToolBar1, SpeedButton2, false);
    dialogs::setToolButtonVisible(ToolBar1, SpeedButton1, false);
    B_Ok = dialogs::addToolButton(ToolBar1, QStringLiteral("B_Ok"), QStringLiteral("&OK"),
                                  QStringLiteral("Loga o usuário"), QStyle::SP_DialogOkButton);
    B_Cancel = dialogs::addToolButton(ToolBar1, QStringLiteral("B_Cancel"), QStringLiteral("&Cancela"),
                                      QStringLiteral("Fecha a tela"), QStyle::SP_DialogCancelButton);
    connect(B_Ok, &QToolButton::clicked, this, &TF_ImpressaoEtiquetasLogin::B_OkClick);
    connect(B_Cancel, &QToolButton::clicked, this, &TF_ImpressaoEtiquetasLogin::B_CancelClick);

    MI_Ok = new QAction(QStringLiteral("&Ok"), this);
    MI_Ok->setObjectName(QStringLiteral("MI_Ok"));
    // Both Return keys confirm. WindowShortcut lets the keys work from any child widget, and the
    // context menu lists the same actions.
    MI_Ok->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    MI_Cancel = new QAction(QStringLiteral("&Cancel"), this);
    MI_Cancel->setObjectName(QStringLiteral("MI_Cancel"));
    MI_Cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction* a : {MI_Ok, MI_Cancel}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // Shortcuts go through FormKeyDown, the same path keyPressEvent uses.
    connect(MI_Ok, &QAction::triggered, this, [this] { FormKeyDown(Qt::Key_Return); });
    connect(MI_Cancel, &QAction::triggered, this, [this] { FormKeyDown(Qt::Key_Escape); });

    auto* grade = new QGridLayout;
    clientLayout()->addLayout(grade);
    lblLinha = new QLabel(QStringLiteral("Linha"), clientArea());
    lblLinha->setObjectName(QStringLiteral("lblLinha"));
    // The line list runs on Q_Linha itself, so choosing an entry moves the row that campoLinha
    // reads.
    DBLookupComboBox2 = new ListaConsulta(Q_Linha, QStringLiteral("ID_LINHA_PRODUCAO"),
                                          QStringLiteral("DESCRICAO"), clientArea());
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    lblLinha->setBuddy(DBLookupComboBox2);
    grade->addWidget(lblLinha, 0, 0);
    grade->addWidget(DBLookupComboBox2, 0, 1);

    lblProcessos = new QLabel(QStringLiteral("Processo"), clientArea());
    lblProcessos->setObjectName(QStringLiteral("lblProcessos"));
    cmbProcessos = new ListaConsulta(Q_Processo, QStringLiteral("ID_PROCESSO"),
                                     QStringLiteral("DESCRICAO_PROCESSO"), clientArea());
    cmbProcessos->setObjectName(QStringLiteral("cmbProcessos"));
    lblProcessos->setBuddy(cmbProcessos);
    grade->addWidget(lblProcessos, 1, 0);
    grade->addWidget(cmbProcessos, 1, 1);

    GroupBox1 = new QGroupBox(QStringLiteral("Porta Impressora"), clientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* porta = new QVBoxLayout(GroupBox1);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The port can be typed freely: NoInsert keeps typed text from being added to the list.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({QStringLiteral("TSPRN"), QStringLiteral("GENERIC"), QStringLiteral("PRN"),
                         QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
                         QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")});
    porta->addWidget(ComboBox1);
    grade->addWidget(GroupBox1, 2, 0, 1, 2);

    // Moving the line list reconfigures the processes. Closing the list refreshes the origin and
    // the place flag, and leaving it does both.
    DBLookupComboBox2->aposMover = [this] { Q_LinhaAfterScroll(); };
    DBLookupComboBox2->aoFecharLista = [this] { DBLookupComboBox2CloseUp(); };
    DBLookupComboBox2->aoSair = [this] { DBLookupComboBox2Exit(); };

    // The tab order runs from the password to the line, the process and the port.
    setTabOrder(Edit2, DBLookupComboBox2);
    setTabOrder(DBLookupComboBox2, cmbProcessos);
    setTabOrder(cmbProcessos, ComboBox1);
}

TF_ImpressaoEtiquetasLogin::~TF_ImpressaoEtiquetasLogin()
{
    // The station belongs to the login; it goes first, while the context it reads exists.
    delete estacao_.data();
    // The shared pointer is cleared as the station goes, together with the login that owns it.
    F_ImpressaoEtiquetas = nullptr;
}

// With Q_Linha closed or empty the result is an invalid QVariant, so callers read an empty origin,
// a company of 0, or a flag that is not 1.
QVariant TF_ImpressaoEtiquetasLogin::campoLinha(const char* campo) const
{
    if (!Q_Linha.isOpen() || Q_Linha.isEmpty())
        return {};
    return Q_Linha.fieldByName(QString::fromLatin1(campo)).value();
}

// ------------------------------------------------------------------------- screen events

bool TF_ImpressaoEtiquetasLogin::event(QEvent* e)
{
    // The base class handles the event first. FormActivate runs on each activation, so the user
    // name is refreshed and focus goes back to the password.
    const bool tratado = TCF_Login::event(e);
    if (e->type() == QEvent::WindowActivate)
        dialogs::guarded([this] { FormActivate(); });
    return tratado;
}

void TF_ImpressaoEtiquetasLogin::showEvent(QShowEvent* e)
{
    TCF_Login::showEvent(e);
    // Runs only on a show made by the program, not one coming from the window system, such as
    // restoring a minimized window.
    if (!e->spontaneous())
        dialogs::guarded([this] { FormShow(); });
}

void TF_ImpressaoEtiquetasLogin::keyPressEvent(QKeyEvent* e)
{
    // Only keys without modifiers, or from the keypad, reach FormKeyDown. Return, Enter and Escape
    // are used up there; all other keys go to the base class.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        if (FormKeyDown(e->key()))
            return;
    }
    TCF_Login::keyPressEvent(e);
}

void TF_ImpressaoEtiquetasLogin::FormShow()
{
    ID_Local_Producao = -1;

    Q_Direitos.close();
    Q_Direitos.open();
    // The key set is cleared before it is refilled, so rights from an earlier show do not linger.
    // It must be filled before Q_Linha opens, because the line query reads it.
    session::ApagaClausulaIn(kChaveTiposProcesso);
    if (!Q_Direitos.isEmpty()) {
        for (const Direito& d : kDireitos) {
            const QVariant v = Q_Direitos.fieldByName(QString::fromLatin1(d.coluna)).value();
            // A null right, or any value other than 1, grants nothing.
            if (!v.isNull() && v.toDouble() == 1)
                session::InsereClausulaIn(kChaveTiposProcesso, QString::fromLatin1(d.letra));
        }
    }

    const QVariant empresa = session::EmpresaAtual();
    Q_Linha.close();
    Q_Linha.setParam(QStringLiteral("codigo_empresa"), empresa);
    Q_Linha.open();
    // The list reloads from the reopened query; ConfiguraProcessos and ProducaoPorLocal then read
    // the row it is on.
    DBLookupComboBox2->recarrega();
    ConfiguraProcessos();

    UsandoLocalProducao = ProducaoPorLocal();

    Q_LinhaPadrao.close();
    Q_LinhaPadrao.setParam(QStringLiteral("codigo_empresa"), empresa);
    Q_LinhaPadrao.open();
    // With no default row the key is an invalid QVariant.
    DBLookupComboBox2->defineChave(
        Q_LinhaPadrao.isEmpty() ? QVariant() : Q_LinhaPadrao.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value());

    v_origem = campoLinha("TIPO_PROCESSO").toString();

    ComboBox1->setCurrentIndex(0);

    // The device parameters are loaded for the chosen line's company and this terminal; their
    // stored port replaces the text of the first list item.
    parametroPeriferico = devices::CarregaParametrizacaoPerifericoPadrao(
        int(campoLinha("CODIGO_EMPRESA").toLongLong()), session::NomeTerminal());
    ComboBox1->setEditText(parametroPeriferico.portaImpressora1);

    arquivo_balanca = session::BuscaConfiguracao(QStringLiteral("arquivo_balanca")).toString();
}

void TF_ImpressaoEtiquetasLogin::FormActivate()
{
    Edit1->setText(session::UsuarioBanco());
    Edit2->setFocus(Qt::OtherFocusReason);
}

// Returns true when the key was handled, so the caller stops there.
bool TF_ImpressaoEtiquetasLogin::FormKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        B_OkClick();
        return true;
    }
    if (key == Qt::Key_Escape) {
        B_CancelClick();
        return true;
    }
    return false;
}

void TF_ImpressaoEtiquetasLogin::DBLookupComboBox2CloseUp()
{
    v_origem = campoLinha("TIPO_PROCESSO").toString();
    UsandoLocalProducao = ProducaoPorLocal();
}

void TF_ImpressaoEtiquetasLogin::DBLookupComboBox2Exit()
{
    DBLookupComboBox2CloseUp();
    ConfiguraProcessos();
}

void TF_ImpressaoEtiquetasLogin::Q_LinhaAfterScroll() { ConfiguraProcessos(); }

// The company comes from the line chosen at the moment of opening, so the reversal rights follow
// the confirmed line.
void TF_ImpressaoEtiquetasLogin::Q_DireitosUsuarioEstornoBeforeOpen()
{
    Q_DireitosUsuarioEstorno.setParam(QStringLiteral("codigo_empresa"), campoLinha("CODIGO_EMPRESA"));
}

void TF_ImpressaoEtiquetasLogin::abreDireitosUsuarioEstorno()
{
    Q_DireitosUsuarioEstorno.close();
    Q_DireitosUsuarioEstornoBeforeOpen();
    Q_DireitosUsuarioEstorno.open();
}

// ------------------------------------------------------------------------- confirm / cancel

void TF_ImpressaoEtiquetasLogin::B_OkClick()
{
    dialogs::guarded([this] { confirma(); });
}

void TF_ImpressaoEtiquetasLogin::confirma()
{
    // The origin and the place flag are refreshed from the current line before anything else.
    v_origem = campoLinha("TIPO_PROCESSO").toString();
    UsandoLocalProducao = ProducaoPorLocal();

    // The port is the workstation's, whoever logs in: it is stored before the password
    // is checked.
    {
        db::Query porta(QStringLiteral("Data_Base"));
        porta.setSql(sql::gravaPortaImpressora());
        // The id goes through double to integer; an unset id becomes 0.
        porta.setInteger(QStringLiteral("id_parametro_balanca"),
                         qint64(parametroPeriferico.id_parametro_balanca.toDouble()));
        porta.setText(QStringLiteral("porta_impressora_1"), ComboBox1->currentText());
        porta.execSQL();
    }

    bool conectou = false;
    try {
        // Any exception from the check gives the same message and puts focus back on the password.
        // The login stays open.
        checkPassword(Edit1->text(), Edit2->text());
        conectou = true;
    } catch (...) {
        // Whatever refused the connection, the answer to the operator is the same.
    }
    if (!conectou) {
        mensagem(kSenhaNaoCombina, session::MessageIcon::Error, QStringLiteral("Erro"));
        Edit2->setFocus(Qt::OtherFocusReason);
        return;
    }

    // VerificaLinha and VerificaOrdemAtiva end with abortSilently when they fail, so the station
    // is only created after both pass.
    abreDireitosUsuarioEstorno();
    VerificaLinha();
    VerificaOrdemAtiva();
    abreEstacao();
}

void TF_ImpressaoEtiquetasLogin::abreEstacao()
{
    // Until the station is registered the login goes straight on to closing, as it does
    // when the station closes.
    const FabricaEstacao& fabrica = fabricaEstacao();
    // With no factory registered, estacao_ stays null, the modal run is skipped, and the login
    // closes as accepted.
    if (fabrica) {
        // The login passes itself both as the context and as the parent.
        estacao_ = fabrica(*this, this);
        F_ImpressaoEtiquetas = estacao_;
    }
    // estacao_ is cleared before the delete, so the destructor will not delete the station a
    // second time.
    const auto fechaTudo = [this] {
        F_ImpressaoEtiquetas = nullptr;
        QDialog* estacao = estacao_;
        estacao_ = nullptr;
        delete estacao;
        done(QDialog::Accepted);
    };
    // VerificaLocalProducao runs inside the try, so its abort also passes through fechaTudo: the
    // station is deleted, the login closes, and the exception goes on.
    try {
        VerificaLocalProducao();
        if (estacao_)
            dialogs::runModal(*estacao_);
    } catch (...) {
        fechaTudo();
        throw;
    }
    fechaTudo();
}

void TF_ImpressaoEtiquetasLogin::B_CancelClick()
{
    dialogs::guarded([this] {
        // The login database is disconnected before the form closes.
        Database_Login->disconnect();
        close();
    });
}

// ------------------------------------------------------------------------- checks

bool TF_ImpressaoEtiquetasLogin::ProducaoPorLocal()
{
    // True only when the flag reads exactly 1. No row, or any error, gives false.
    try {
        db::Query q(QStringLiteral("Data_Base"));
        q.setSql(sql::producaoPorLocal());
        q.setParam(QStringLiteral("codigo_empresa"), campoLinha("CODIGO_EMPRESA"));
        q.open();
        return !q.isEmpty() && q.field(0).asFloat() == 1;
    } catch (...) {
        return false;
    }
}

// Takes the user's first place by id. No row sets -1; an error returns false and leaves the
// earlier value as it was.
bool TF_ImpressaoEtiquetasLogin::BuscaLocalProducao()
{
    try {
        db::Query q(QStringLiteral("Data_Base"));
        q.setSql(sql::buscaLocalProducao());
        q.setParam(QStringLiteral("codigo_empresa"), campoLinha("CODIGO_EMPRESA"));
        q.open();
        if (!q.isEmpty()) {
            ID_Local_Producao = int(q.fieldByName(QStringLiteral("ID_LOCAL_PRODUCAO")).asFloat());
            return true;
        }
        ID_Local_Producao = -1;
        return false;
    } catch (...) {
        return false;
    }
}

void TF_ImpressaoEtiquetasLogin::VerificaLocalProducao()
{
    // Checked only when the company works with production places.
    if (UsandoLocalProducao && !BuscaLocalProducao()) {
        mensagem(QStringLiteral("Nenhhum \"Local de Produção\" cadastrado para o usuário ") + Edit1->text()
                     + QStringLiteral(".") + QLatin1Char('\n')
                     + QStringLiteral(" Informe o Local de Produção nos Parâmetros para continuar !"),
                 session::MessageIcon::Error, QStringLiteral("Erro"));
        session::abortSilently();
    }
}

void TF_ImpressaoEtiquetasLogin::VerificaLinha()
{
    // With no line row, the user lacks permission for any line.
    if (!Q_Linha.isOpen() || Q_Linha.isEmpty()) {
        mensagem(QStringLiteral("O Usuário sem permissão para esta operação ! "), session::MessageIcon::Warning,
                 QStringLiteral("Atenção"));
        session::abortSilently();
    }
}

void TF_ImpressaoEtiquetasLogin::VerificaOrdemAtiva()
{
    // This query has no try block, so its errors go to the caller. With no active order, the
    // message uses font size 27 and the error sound, then the login aborts.
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(sql::ordemAtiva());
    q.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), campoLinha("ID_LINHA_PRODUCAO"));
    q.open();
    if (!q.isEmpty())
        return;
    const QString linha = Q_Linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asString();
    const QString descricao = Q_Linha.fieldByName(QStringLiteral("DESCRICAO")).asString();
    session::Message m;
    m.style = session::MessageStyle::Standard;
    m.text = QStringLiteral("Não é possível iniciar a pesagem! ") + QLatin1Char('\n')
        + QStringLiteral("Não existe Ordem de Produção ativa  para a linha ") + linha + QStringLiteral(" - ")
        + descricao + QStringLiteral(" !");
    m.fontSize = 27;
    m.errorSound = true;
    session::askOperator(m);
    session::abortSilently();
}

void TF_ImpressaoEtiquetasLogin::ConfiguraProcessos()
{
    // Only the login's own lists: the station arranges its panels itself from the line
    // it reads through the context.
    if (campoLinha("POSSUI_ETAPAS_PRODUCAO").toDouble() != 1) {
        lblProcessos->hide();
        cmbProcessos->hide();
        return;
    }
    lblProcessos->show();
    cmbProcessos->show();
    Q_Processo.close();
    Q_Processo.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), campoLinha("ID_LINHA_PRODUCAO"));
    Q_Processo.open();
    cmbProcessos->recarrega();
    // The first process of the line is selected, or none when the line has no hand-weighed step.
    cmbProcessos->defineChave(Q_Processo.isEmpty() ? QVariant()
                                                   : Q_Processo.fieldByName(QStringLiteral("ID_PROCESSO")).value());
}

// ------------------------------------------------------------------------- station context

QString TF_ImpressaoEtiquetasLogin::portaImpressora() const { return ComboBox1->currentText(); }

QString TF_ImpressaoEtiquetasLogin::usuario() const { return Edit1->text(); }

bool TF_ImpressaoEtiquetasLogin::escolheLinha(const QVariant& idLinha)
{
    // The line counts as found when the list ends on a valid index after the key is set.
    DBLookupComboBox2->defineChave(idLinha);
    return DBLookupComboBox2->currentIndex() >= 0;
}

bool TF_ImpressaoEtiquetasLogin::escolheProcesso(const QVariant& idProcesso)
{
    cmbProcessos->defineChave(idProcesso);
    return cmbProcessos->currentIndex() >= 0;
}

} // namespace etq::login
