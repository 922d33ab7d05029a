// ORBIS_PCP.PKG_PARAMETRO_BALANCA_ITEM: the serial port a scale was found on.
#include "host/HostSql.h"
#include "host/routines/Routines.h"

namespace etq::host::routines {

void registerDeviceRoutines(db::Connection& connection)
{
    // Arguments are (parameter id, port); QList::value gives a null QVariant when one is missing,
    // so a missing id updates no row and a missing port sets PORTA to NULL.
    connection.registerProcedure(
        QStringLiteral("ORBIS_PCP.PKG_PARAMETRO_BALANCA_ITEM.SETAR_PORTA_SERIAL_BALANCA"),
        [](db::Connection& c, const QVariantList& args) {
            exec(c, QStringLiteral("UPDATE ORBIS_PCP.PARAMETRO_BALANCA_ITEM SET PORTA = :PORTA "
                                   "WHERE ID_PARAMETRO_BALANCA_ITEM = :ID"),
                 {{QStringLiteral("PORTA"), args.value(1)}, {QStringLiteral("ID"), args.value(0)}});
        });
}

} // namespace etq::host::routines
