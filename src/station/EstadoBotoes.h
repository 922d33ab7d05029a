#pragma once
// The rule that switches the station's working controls between ready to weigh and idle
// (Habilita_Desabilita_Botoes), as a function of the station's state: the screen applies
// what it returns, tests call it directly.
#include <QString>

namespace etq::station {

// What the rule looks at.
struct EntradaBotoes {
    bool situacao = false;                 // true: an order and product are ready for weighing
    bool dataMarcada = false;              // Checkbox_Data is checked
    bool informarQtdePecas = false;        // the line's INFORMAR_QTDE_PECAS = 1
    bool produtoExigeLeituraEtiqueta = false;
    bool identificaProdutoPorEAN = false;  // the line identifies products by EAN-13
    QString permissaoEstorno;              // TIPO_PERMISSAO_ESTORNO ("T", "U", other)
    int replicar = 0;
    QString origem;                        // the line's process type letter (v_origem)
    bool confirmaHabilitado = false;       // BitBtn3 as it is now
    bool ledConfirma = false;              // LedConfirma as it is now
};

// What the screen shows afterwards.
struct SituacaoBotoes {
    bool limpaProduto = false;             // clear Edit2, the piece count and Label5
    bool dataHabilitada = false;           // AdrockDateTimeEdit1
    bool produtoHabilitado = false;        // Edit2 and SpeedButton1
    bool produtoCinza = true;              // Edit2 painted grey
    bool pecasHabilitadas = false;         // AdrockSpinEdit1 (white when enabled)
    bool confirmaHabilitado = false;       // BitBtn3
    bool ledConfirma = false;              // LedConfirma
    bool loteHabilitado = false;           // B_Lote
    bool estornoHabilitado = false;        // B_Estorno
    bool estornaUltimaHabilitado = false;  // b_EstornaUltimaEtiqueta
    bool producaoHabilitada = false;       // B_Producao is enabled (idle only; ready leaves it)
    bool mudaProducao = false;             // whether B_Producao is touched at all
    bool ultimaEtiquetaHabilitada = false; // B_UltimaEtiqueta
    bool etiquetaHabilitada = false;       // edtEtiqueta (idle only)
    bool mudaEtiqueta = false;
    bool AbortaProcesso = true;
};

// Reversal buttons by the operator's permission: "T" both, "U" only the last label.
struct PermissaoEstorno {
    bool estorno = false;
    bool estornaUltima = false;
};
PermissaoEstorno PermissaoDeEstorno(const QString& tipoPermissao);

SituacaoBotoes Habilita_Desabilita_Botoes(const EntradaBotoes& entrada);

} // namespace etq::station
