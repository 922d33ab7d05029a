#pragma once
// The station login ("Login"): confirms the password of the database user the host runs
// under, lets the operator choose the production line, the process (on lines that work
// in steps) and the label printer port, checks that the line may start weighing, and
// opens the production station. While the station runs the login stays open underneath
// it and is the station's context (ContextoEstacao).
#include "db/Query.h"
#include "devices/ParametrizacaoPeriferico.h"
#include "dialogs/TCF_Login.h"
#include "login/ContextoEstacao.h"

#include <QPointer>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;

namespace etq::dialogs {
class ListaConsulta;
}

namespace etq::login {

using dialogs::ListaConsulta;

class TF_ImpressaoEtiquetasLogin : public dialogs::TCF_Login, public ContextoEstacao {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasLogin(QWidget* parent = nullptr);
    ~TF_ImpressaoEtiquetasLogin() override;

    // --- queries, all on "Data_Base"
    db::Query Q_Direitos;
    db::Query Q_Linha;
    db::Query Q_LinhaPadrao;
    db::Query Q_Processo;
    db::Query Q_DireitosUsuarioEstorno;

    // --- controls (Edit1 "Usuário", read-only, and Edit2 "Senha" come from the base)
    QLabel* lblLinha = nullptr;
    ListaConsulta* DBLookupComboBox2 = nullptr;   // "Linha" over Q_Linha
    QLabel* lblProcessos = nullptr;
    ListaConsulta* cmbProcessos = nullptr;        // "Processo" over Q_Processo
    QGroupBox* GroupBox1 = nullptr;               // "Porta Impressora"
    QComboBox* ComboBox1 = nullptr;               // printer port, free text allowed
    QToolButton* B_Ok = nullptr;                  // "Loga o usuário"
    QToolButton* B_Cancel = nullptr;              // "Fecha a tela"
    QAction* MI_Ok = nullptr;                     // "&Ok", Enter
    QAction* MI_Cancel = nullptr;                 // "&Cancel", Esc

    // --- fields
    QString v_origem;                 // process-type letter of the chosen line
    bool UsandoLocalProducao = false; // the company works with production places
    int ID_Local_Producao = -1;       // the user's production place; -1 when none
    devices::TParametrizacaoPeriferico parametroPeriferico;
    QString arquivo_balanca;          // weight file; empty when weights come from scales

    // --- handlers. Those that the screen calls report their own failures; the plain
    //     operations (ProducaoPorLocal ... ConfiguraProcessos) throw like any routine.
    void FormShow();
    void FormActivate();
    // Enter confirms, Esc cancels; true when the key was one of them.
    bool FormKeyDown(int key);
    void B_OkClick();
    void B_CancelClick();
    void DBLookupComboBox2CloseUp();
    void DBLookupComboBox2Exit();
    void Q_LinhaAfterScroll();
    void Q_DireitosUsuarioEstornoBeforeOpen();

    bool ProducaoPorLocal();
    bool BuscaLocalProducao();
    void VerificaLocalProducao();
    void VerificaLinha();
    void VerificaOrdemAtiva();
    void ConfiguraProcessos();

    // --- ContextoEstacao
    db::Query& linha() override { return Q_Linha; }
    db::Query& processo() override { return Q_Processo; }
    db::Query& direitosUsuarioEstorno() override { return Q_DireitosUsuarioEstorno; }
    QString origem() const override { return v_origem; }
    void defineOrigem(const QString& origem) override { v_origem = origem; }
    QString arquivoBalanca() const override { return arquivo_balanca; }
    QString portaImpressora() const override;
    QString usuario() const override;
    bool usandoLocalProducao() const override { return UsandoLocalProducao; }
    int idLocalProducao() const override { return ID_Local_Producao; }
    const devices::TParametrizacaoPeriferico& parametrizacaoPeriferico() const override
    {
        return parametroPeriferico;
    }
    bool escolheLinha(const QVariant& idLinha) override;
    bool escolheProcesso(const QVariant& idProcesso) override;
    void configuraProcessos() override { ConfiguraProcessos(); }
    QObject* donoObjetosEstacao() override { return this; }

    // The production station while it is open on top of the login.
    QDialog* estacao() const { return estacao_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void confirma();
    void abreEstacao();
    void abreDireitosUsuarioEstorno();
    // A column of the current line; null when there is no line.
    QVariant campoLinha(const char* campo) const;

    QPointer<QDialog> estacao_;
};

// The login while it exists (module variable F_ImpressaoEtiquetasLogin).
extern QPointer<TF_ImpressaoEtiquetasLogin> F_ImpressaoEtiquetasLogin;

} // namespace etq::login
