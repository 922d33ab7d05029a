#pragma once
// What the station is doing overall: the mode (production, reprint, reprocess), which
// kind of label operation is under way, and whether the working controls are idle.
// Every workflow reads it; corrections and the weighing confirmation change it.
#include <QString>

namespace etq::station {

struct EstadoOperacao {
    // "PR" production (set at show and after each correction), "RE" reprint, "RP" reprocess.
    QString Operacao = QStringLiteral("PR");
    bool AbortaProcesso = true;     // the working controls are idle (Habilita_Desabilita_Botoes)
    int teclaPressionada = 0;       // the last key code FormKeyDown saw

    // Which kind of label operation is under way.
    bool reimpressao = false;
    bool reprocessa = false;
    bool reclassifica = false;
    bool producao = false;
    bool Estorno = false;
    bool segunda_via = false;
    bool ultima_etiqueta = false;

    bool layout_padrao = true;      // print with the standard layout
    int idioma = 0;                 // label language
    int contador_botao = 0;
};

} // namespace etq::station
