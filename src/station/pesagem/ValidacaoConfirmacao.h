#pragma once
// The checks the confirm button runs before a box is produced, in the order the operator
// has always met them, apart from the form: the form gathers what it shows into
// EntradaConfirmacao, this decides, tells the operator why a box is refused (standard
// message with its font size and error sound, or a warning box), and says where the
// focus goes. Nothing is recorded here; the form requests the label only when the result
// says the weighing is valid.
#include "session/Peso.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace etq::station {

using session::Peso;

struct EntradaConfirmacao {
    // The product (Edit2) and its order, as product entry reloaded them.
    QString codigoProduto;
    QString id_item_tabela_pcp_new;
    QString id_item_tabela_pcp_old;
    double vIdTabelaPcP = 0;
    // The product's demands.
    bool exigeEtiquetaInterna = false;
    int etiquetasInternasLidas = 0;
    bool loteAbateEtiqueta = false;
    bool painelLoteAbateVisivel = false;
    int linhasLoteAbate = 0;
    bool utilizaPrePesagem = false;
    double preEtiquetaID = 0;
    // The line's company (production-date limit) and today's server date.
    QVariant codigoEmpresa;
    QDate hoje;
    // What the operator sees.
    QDate dataImpressao;            // AdrockDateTimeEdit1
    int quantidadePecas = 0;        // AdrockSpinEdit1
    QString liquidoExibido;         // lblPesoLiq
    QString taraExibida;            // lblTara
    // Variable standard weight: "&Peso Padrão Variável" ticked, and the product's band.
    bool pesoPadraoVariavel = false;
    Peso pesoLiquidoProduto;
    Peso variacaoMinima;
    Peso variacaoMaxima;
};

struct ResultadoConfirmacao {
    enum class Situacao {
        Valida,          // record the box
        NaoGrava,        // checks done, nothing recorded (date outside its window,
                         // standard weight outside its band): the handler goes on
        Recusada,        // a message ended the handler (closing steps only)
        Abortada         // a warning ended the handler silently (closing steps only)
    };
    enum class Foco { Nenhum, Produto, Data, PesoPadrao };

    Situacao situacao = Situacao::Recusada;
    Foco foco = Foco::Nenhum;
    bool validou = false;
    QDate p_data;
    int p_quantidade = 0;
    Peso Peso_Gravar;
    Peso p_tara;
    Peso vPesoPadraoReal;           // the weighed net a standard weight replaced
};

// Runs the checks. Messages go to the operator through the operator channel.
ResultadoConfirmacao validaConfirmacao(const EntradaConfirmacao& entrada);

} // namespace etq::station
