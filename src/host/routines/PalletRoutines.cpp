// ORBIS_PCP.PKG_PALLET: storing a pallet at a warehouse address.
#include "host/HostSql.h"
#include "host/routines/Routines.h"

namespace etq::host::routines {

void registerPalletRoutines(db::Connection& connection)
{
    connection.registerProcedure(
        QStringLiteral("ORBIS_PCP.PKG_PALLET.ALOCAR_PALLET"),
        [](db::Connection& c, const QVariantList& args) {
            // Arguments are (pallet, address, chamber); a missing one binds NULL, so leaving out
            // the address or the chamber clears that column on the pallet.
            exec(c, QStringLiteral(
                "UPDATE ORBIS_PCP.PALLET SET ID_ENDERECO_ALMOXARIFADO = :ENDERECO, ID_CAMARA = :CAMARA "
                "WHERE ID_PALLET = :ID"),
                {{QStringLiteral("ENDERECO"), args.value(1)},
                 {QStringLiteral("CAMARA"), args.value(2)},
                 {QStringLiteral("ID"), args.value(0)}});
        });
}

} // namespace etq::host::routines
