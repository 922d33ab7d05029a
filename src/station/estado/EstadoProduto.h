#pragma once
// The product and production order being worked on now and the ones before, as product
// entry and order location leave them (the station compares them to detect a change),
// and what the scale reading needs to know about the product.
#include "station/codigos/EtiquetaInterna.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace etq::station {

struct EstadoProduto {
    // What the product box (Edit2) and the description (Label5) show.
    QString codigo;
    QString descricao;

    QString codigo_produto_new;
    QString codigo_produto_old;
    QString codigo_produto_new_pecas;
    QString codigo_produto_old_pecas;
    QString id_item_tabela_pcp_new;
    QString id_item_tabela_pcp_old;
    QString id_tabela_pcp_new;
    QString id_tabela_pcp_old;
    double vIdTabelaPcP = 0;

    // The product details (Q_DetalhesProduto) are open, and their weight limit: below
    // it the scale counts as empty.
    bool detalhesAbertos = false;
    double limite_peso = 0;
    bool validaPesoMinimoMaximo = false;
    double peso_minimo = 0;
    double peso_maximo = 0;

    QString codigoEAN13Lido;
    QString codigoEAN13LidoOld;
    bool leituraEtiquetaPorcionado = false;
    bool vProdutoExigeLeituraEtiqueta = false;
    QList<TEtiquetaInterna> etiquetaInterna;
    bool utilizaControlePC = false;
    bool DataProducaoDataAbate = false;
};

} // namespace etq::station
