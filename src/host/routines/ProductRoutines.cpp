// ORBIS_VEN: label layout use and the packaging weight of a product.
#include "db/Query.h"
#include "host/HostSql.h"
#include "host/routines/Routines.h"

namespace etq::host::routines {

namespace {
QVariant arg(const QVariantList& args, int i) { return i < args.size() ? args.at(i) : QVariant(); }
} // namespace

void registerProductRoutines(db::Connection& connection)
{
    connection.registerProcedure(QStringLiteral("ORBIS_VEN.PKG_LAYOUT_EXP.SETAR_DATA_UTILIZACAO"),
                                 [](db::Connection& c, const QVariantList& args) {
        exec(c, QStringLiteral("UPDATE ORBIS_VEN.LAYOUT_EXP SET DATA_UTILIZACAO = SYSDATE "
                               "WHERE ID_LAYOUT_EXP = :ID"),
             {{QStringLiteral("ID"), arg(args, 0)}});
    });

    // PESO_BRUTO_PRODUTO(sequencial_produto, -, pieces, -, order tare): the packaging of a box
    // of that many pieces: the outer packaging (the order's tare when one is given, else the
    // packaging's own weight), plus the individual wrapping of each piece and the collective
    // wrapping. The second and fourth arguments select variants this module never uses.
    connection.registerFunction(QStringLiteral("ORBIS_VEN.PESO_BRUTO_PRODUTO"), 5,
                                [](db::Connection& c, const QVariantList& args) -> QVariant {
        db::Query q(c);
        q.setSql(QStringLiteral(
            "SELECT NVL(E.PESO, 0), NVL(P.EMBALAGEM_INDIVIDUAL, 0), NVL(P.EMBALAGEM_COLETIVA, 0) "
            "FROM ORBIS_VEN.PRODUTO P LEFT JOIN ORBIS_VEN.EMBALAGEM E ON E.ID_EMBALAGEM = P.ID_EMBALAGEM "
            "WHERE P.SEQUENCIAL_PRODUTO = :SEQ"));
        q.setParam(QStringLiteral("SEQ"), arg(args, 0));
        q.open();
        if (q.isEmpty())
            return {};
        const double orderTare = arg(args, 4).toDouble();
        const double outer = orderTare > 0 ? orderTare : q.field(0).asFloat();
        const double pieces = arg(args, 2).toDouble();
        return outer + q.field(1).asFloat() * pieces + q.field(2).asFloat();
    });
}

} // namespace etq::host::routines
