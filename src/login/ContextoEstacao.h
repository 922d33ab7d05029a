#pragma once
// What the production station and its dialogs read from the login while they run. The
// login form stays open underneath the station and keeps all of this valid until it
// closes: the chosen line, process and printer port, the operator's rights, and the
// workstation's device parameters.
#include "devices/ParametrizacaoPeriferico.h"

#include <QString>
#include <QVariant>

class QObject;

namespace etq::db {
class Query;
}

namespace etq::login {

class ContextoEstacao {
public:
    virtual ~ContextoEstacao() = default;

    // The line query (Q_Linha) on the chosen line. Columns: ID_LINHA_PRODUCAO,
    // CODIGO_EMPRESA, DESCRICAO, TIPO_PROCESSO, CODIGO_ALMOXARIFADO_PRODUCAO, CODIGO_FABRICA,
    // DESATIVAR_CONTROLE_PC_PRODUZ, PERMITE_SELECIONAR_OP, LOTE_ABATE_ETIQUETA_OP_DESTINO,
    // INFORMAR_QTDE_PECAS, POSSUI_ETAPAS_PRODUCAO, LOCALIZA_OP_SAID_PROD_CODBARRA,
    // IDENTIFICA_PRODUTO_PRODUZIR, PERMITE_ALT_DT_IMPRES_SD_PRD, ID_LAYOUT_ETQ_ENTRADA_DESOSSA,
    // UTILIZA_ESTEIRA_AUTOMATIZADA, OBRIGA_ORDEM_RECEBIMENTO_OP, UTILIZA_PRE_ETQ_QUANTIDADE,
    // PRE_ETIQUETA_SAIDA_PRODUCAO (null read as 0), FORNECEDOR_ESTEIRA_AUTOMAT,
    // PRE_ETIQUETA_IDALFANUMERICO (null read as 0).
    virtual db::Query& linha() = 0;
    // The process query (Q_Processo) on the chosen process: ID_LINHA_PRODUCAO_PROCESSO,
    // ID_LINHA_PRODUCAO, ID_PROCESSO, DESCRICAO_PROCESSO, SEQUENCIA, PESAGEM_ENTRADA,
    // PESAGEM_SAIDA, DESCRICAO_ENTRADA, DESCRICAO_SAIDA, AGRUPAR, IMPRIMIR_ETIQUETA,
    // CODIGO_ALMOXARIFADO. Meaningful only on lines with production steps.
    virtual db::Query& processo() = 0;
    // The operator's reversal rights for the line's company (Q_DireitosUsuarioEstorno):
    // CODIGO_EMPRESA, TIPO_PERMISSAO_ESTORNO, FORMA_LEITURA, USUARIO; empty when none.
    virtual db::Query& direitosUsuarioEstorno() = 0;

    // The chosen line's process-type letter (v_origem); the station sets it when the
    // operator changes the line on the station.
    virtual QString origem() const = 0;
    virtual void defineOrigem(const QString& origem) = 0;
    // Path of the weight file (arquivo_balanca); empty when weights come from scales.
    virtual QString arquivoBalanca() const = 0;
    // The printer port text chosen at login, as typed.
    virtual QString portaImpressora() const = 0;
    // The database user shown at login; the password dialog offers it.
    virtual QString usuario() const = 0;
    // Whether the company works with production places, and the user's place (-1: none).
    virtual bool usandoLocalProducao() const = 0;
    virtual int idLocalProducao() const = 0;
    // The workstation's device parameters as the login loaded them.
    virtual const devices::TParametrizacaoPeriferico& parametrizacaoPeriferico() const = 0;

    // Moves the chosen line or process, as choosing it in the login's lists does (the
    // line runs ConfiguraProcessos). False when the key is not in the list.
    virtual bool escolheLinha(const QVariant& idLinha) = 0;
    virtual bool escolheProcesso(const QVariant& idProcesso) = 0;
    // Adapts the login and the open station to the current line (ConfiguraProcessos).
    virtual void configuraProcessos() = 0;

    // The owner of objects that must outlive the station but not the login (the scale
    // connections the station builds).
    virtual QObject* donoObjetosEstacao() = 0;
};

} // namespace etq::login
