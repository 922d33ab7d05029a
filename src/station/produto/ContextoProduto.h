#pragma once
// What order location and product entry read from the chosen line and process, copied
// once into a value so that the rules below the screen need no dataset of the login.
#include <QString>

namespace etq::db {
class Query;
}

namespace etq::station {

struct ContextoProduto {
    qint64 empresa = 0;                     // CODIGO_EMPRESA of the line
    qint64 linha = 0;                       // ID_LINHA_PRODUCAO
    qint64 processo = 0;                    // 0 while the process panel is hidden (any process)
    QString tipoProcesso;                   // TIPO_PROCESSO of the line
    int permiteSelecionarOp = 0;            // PERMITE_SELECIONAR_OP
    int informarQtdePecas = 0;              // INFORMAR_QTDE_PECAS
    int desativarControlePc = 0;            // DESATIVAR_CONTROLE_PC_PRODUZ
    int loteAbateEtiquetaOpDestino = 0;     // LOTE_ABATE_ETIQUETA_OP_DESTINO
    int localizaOpSaidProdCodbarra = 0;     // LOCALIZA_OP_SAID_PROD_CODBARRA
    QString identificaProdutoProduzir;      // IDENTIFICA_PRODUTO_PRODUZIR ("B": by EAN-13)
    int permiteAltDtImpresSdPrd = 0;        // PERMITE_ALT_DT_IMPRES_SD_PRD
    QString origemLogin;                    // v_origem: D, E, M, I or T
    QString Origem;                         // the station's copy, "P" in place of "D"
    QString Operacao = QStringLiteral("PR");// PR production, RE reprint, RP reprocess
    bool v_permite_data_abate_impres_etq = false;
    bool tipoLeitorSerial = false;          // the reader is serial (TipoLeitor "S")
    bool terminalSemPortaSerial = false;    // TerminalSemPortaSerial = 1
};

// The line columns of a line dataset's current row (the login's Q_Linha).
void leLinha(const db::Query& linha, ContextoProduto& contexto);

// The station's origin letter for a login origin: "P" for deboning ("D"), else the same.
QString origemEstacao(const QString& origemLogin);

} // namespace etq::station
