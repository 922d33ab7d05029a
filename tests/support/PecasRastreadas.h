#pragma once
// Raw material that went into an order, for the piece-traceability figures: deboning
// weighings of the order's production orders and carcass weighings of the cattle
// slaughtered on the order's day, with the slaughter destinations whose traceability
// model decides which carcasses count.
#include "support/HostDb.h"

#include <QStringList>

namespace etq::test {

// The next free key of a table (these tables have no sequence the tests must respect).
inline qint64 proximaChave(HostDb& db, const QString& tabela, const QString& chave)
{
    return db.scalar(QStringLiteral("SELECT NVL(MAX(%1), 0) + 1 FROM %2").arg(chave, tabela)).toLongLong();
}

// Puts a product in a product group.
inline void defineGrupo(HostDb& db, qint64 produto, qint64 grupo)
{
    db.update(QStringLiteral("ORBIS_VEN.PRODUTO"), {{"ID_GRUPO", grupo}}, QStringLiteral("SEQUENCIAL_PRODUTO = :p"),
              {{"p", produto}});
}

// `quantas` deboning weighings of a production order of order `idTabelaPcp`, made on a
// new line of process type `tipoLinha`, whose product is a raw material of `grupo` (or
// of no group of interest when `materiaPrimaDoGrupo` is false).
inline void pesagensDesossa(HostDb& db, qint64 idTabelaPcp, qint64 grupo, int quantas,
                            const QString& tipoLinha = QStringLiteral("D"), bool materiaPrimaDoGrupo = true)
{
    const qint64 materia = db.product({{"DESCRICAO", QStringLiteral("MEIA CARCACA")}});
    if (materiaPrimaDoGrupo)
        db.insert(QStringLiteral("ORBIS_PCP.GRUPO_MATERIA_PRIMA"),
                  {{"ID_GRUPO_MATERIA_PRIMA",
                    proximaChave(db, QStringLiteral("ORBIS_PCP.GRUPO_MATERIA_PRIMA"), QStringLiteral("ID_GRUPO_MATERIA_PRIMA"))},
                   {"ID_GRUPO", grupo},
                   {"SEQUENCIAL_PRODUTO", materia}});
    const qint64 linha = db.line({{"TIPO_PROCESSO", tipoLinha}});
    const qint64 op = proximaChave(db, QStringLiteral("ORBIS_PCP.ORDEM_PRODUCAO"), QStringLiteral("ID_ORDEM_PRODUCAO"));
    db.insert(QStringLiteral("ORBIS_PCP.ORDEM_PRODUCAO"), {{"ID_ORDEM_PRODUCAO", op}, {"ID_TABELA_PCP", idTabelaPcp},
                                                           {"ID_LINHA_PRODUCAO", linha}, {"SEQUENCIAL_PRODUTO", materia}});
    for (int i = 0; i < quantas; ++i)
        db.insert(QStringLiteral("ORBIS_PEC.PESAGEM_DESOSSA"),
                  {{"ID_PESAGEM_DESOSSA",
                    proximaChave(db, QStringLiteral("ORBIS_PEC.PESAGEM_DESOSSA"), QStringLiteral("ID_PESAGEM_DESOSSA"))},
                   {"ID_ORDEM_PRODUCAO", op},
                   {"SEQUENCIAL_PRODUTO", materia},
                   {"PESO", 110.0}});
}

// Carcass weighings, one per classification result, of a slaughter lot whose cattle
// purchase was slaughtered `diasAntes` days before order `idTabelaPcp`'s programmed day,
// for the order's company.
inline void carcacas(HostDb& db, qint64 idTabelaPcp, const QStringList& resultados, int diasAntes = 0)
{
    const qint64 compra = proximaChave(db, QStringLiteral("ORBIS_PEC.ORDEM_COMPRA_GADO"), QStringLiteral("ID_ORDEM_COMPRA_GADO"));
    const QString dia = diasAntes == 0 ? QStringLiteral("T.DATA_PROGRAMACAO")
                                       : QStringLiteral("T.DATA_PROGRAMACAO - %1").arg(diasAntes);
    db.exec(QStringLiteral("INSERT INTO ORBIS_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, DATA_ABATE) "
                           "SELECT :c, T.CODIGO_EMPRESA, %1 FROM ORBIS_PCP.TABELA_PCP T WHERE T.ID_TABELA_PCP = :t")
                .arg(dia),
            {{"c", compra}, {"t", idTabelaPcp}});
    const qint64 lote = proximaChave(db, QStringLiteral("ORBIS_PEC.LOTE_ABATE"), QStringLiteral("ID_LOTE_ABATE"));
    db.insert(QStringLiteral("ORBIS_PEC.LOTE_ABATE"), {{"ID_LOTE_ABATE", lote}, {"NUMERO_LOTE", 900 + lote},
                                                       {"SEQUENCIA", 1}, {"ID_ORDEM_COMPRA_GADO", compra}});
    for (const QString& resultado : resultados) {
        const qint64 registro = proximaChave(db, QStringLiteral("ORBIS_PEC.REGISTRO_ABATE"), QStringLiteral("ID_REGISTRO_ABATE"));
        db.insert(QStringLiteral("ORBIS_PEC.REGISTRO_ABATE"), {{"ID_REGISTRO_ABATE", registro}, {"ID_LOTE_ABATE", lote}});
        db.insert(QStringLiteral("ORBIS_PEC.CARCACA_PESAGEM"),
                  {{"ID_CARCACA_PESAGEM",
                    proximaChave(db, QStringLiteral("ORBIS_PEC.CARCACA_PESAGEM"), QStringLiteral("ID_CARCACA_PESAGEM"))},
                   {"ID_REGISTRO_ABATE", registro},
                   {"PESO", 250.0},
                   {"RESULTADO_CLASSIFICACAO", resultado}});
    }
}

// A slaughter destination with piece control and traceability model `modelo`; the
// default domestic one when `padrao`. Returns ID_DESTINO_ABATE.
inline qint64 destinoRastreado(HostDb& db, const QString& modelo, bool padrao)
{
    const qint64 id = proximaChave(db, QStringLiteral("ORBIS_PEC.DESTINO_ABATE"), QStringLiteral("ID_DESTINO_ABATE"));
    db.insert(QStringLiteral("ORBIS_PEC.DESTINO_ABATE"),
              {{"ID_DESTINO_ABATE", id}, {"DESCRICAO", QStringLiteral("Destino %1").arg(id)},
               {"UTILIZA_CONTROLE_PECA", 1}, {"DATA_PRODUCAO_DATA_ABATE", 0}, {"LOTE_ABATE_TESTEIRA", 0},
               {"EXIGE_ETIQUETA_INTERNA", 0}, {"MERCADO_INTERNO", padrao ? 1 : 0},
               {"TIPO_DESTINO", padrao ? QStringLiteral("D") : QStringLiteral("E")}, {"MODELO_RASTREABILIDADE", modelo}});
    return id;
}

// A sales order bound for `destino`, set on order item `idItem`. Returns ID_ORDEM_VENDA.
inline qint64 ordemVendaDoItem(HostDb& db, qint64 idItem, qint64 destino)
{
    const qint64 id = proximaChave(db, QStringLiteral("ORBIS_VEN.ORDEM_VENDA"), QStringLiteral("ID_ORDEM_VENDA"));
    db.insert(QStringLiteral("ORBIS_VEN.ORDEM_VENDA"), {{"ID_ORDEM_VENDA", id}, {"ID_DESTINO_ABATE", destino}});
    db.update(QStringLiteral("ORBIS_PCP.ITEM_TABELA_PCP"), {{"ID_ORDEM_VENDA", id}}, QStringLiteral("ID_ITEM_TABELA_PCP = :i"),
              {{"i", idItem}});
    return id;
}

} // namespace etq::test
