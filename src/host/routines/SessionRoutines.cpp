// ORBIS: national-language settings, the session's company, company permission and the
// translation of error texts.
#include "db/Query.h"
#include "host/HostSql.h"
#include "host/routines/Routines.h"

namespace etq::host::routines {

namespace {
const QString kEmpresa = QStringLiteral("ORBIS.PKG_ORBIS.V_EMPRESA");
const QString kNlsLanguage = QStringLiteral("ORBIS.PKG_ORBIS.V_NLS_LANGUAGE");
const QString kNlsDateFormat = QStringLiteral("ORBIS.PKG_ORBIS.V_NLS_DATE_FORMAT");
const QString kNlsNumeric = QStringLiteral("ORBIS.PKG_ORBIS.V_NLS_NUMERIC_CHARACTERS");

QVariant arg(const QVariantList& args, int i) { return i < args.size() ? args.at(i) : QVariant(); }
} // namespace

void registerSessionRoutines(db::Connection& connection)
{
    // The host product works in Brazilian Portuguese: day/month/year dates and a decimal
    // comma. The values are kept as the session's settings for whoever asks.
    connection.registerProcedure(QStringLiteral("ORBIS.SET_NLS_PARAMETERS"),
                                 [](db::Connection& c, const QVariantList&) {
        c.setPackageVariable(kNlsLanguage, QStringLiteral("BRAZILIAN PORTUGUESE"));
        c.setPackageVariable(kNlsDateFormat, QStringLiteral("DD/MM/YYYY"));
        c.setPackageVariable(kNlsNumeric, QStringLiteral(",."));
        c.execute(QStringLiteral("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = ',.'"));
    });

    connection.registerProcedure(QStringLiteral("ORBIS.PKG_ORBIS.SET_EMPRESA"),
                                 [](db::Connection& c, const QVariantList& args) {
        const QVariant code = arg(args, 0);
        c.setPackageVariable(kEmpresa, code.isNull() ? QVariant() : QVariant(code.toLongLong()));
    });

    // The company set for the session; until one is set, the user's default company.
    connection.registerFunction(QStringLiteral("ORBIS.PKG_ORBIS.GET_EMPRESA"), 0,
                                [](db::Connection& c, const QVariantList&) -> QVariant {
        const QVariant set = c.packageVariable(kEmpresa);
        if (!set.isNull() && set.isValid())
            return set.toLongLong();
        const QVariant fallback = scalar(c, QStringLiteral(
            "SELECT CODIGO_EMPRESA FROM ORBIS.USUARIO_EMPRESA "
            "WHERE UPPER(USUARIO) = UPPER(USER) ORDER BY NVL(PADRAO, 0) DESC, CODIGO_EMPRESA"));
        return fallback.isNull() ? QVariant() : QVariant(fallback.toLongLong());
    });

    connection.registerFunction(QStringLiteral("ORBIS.PERMISSAO_EMPRESA"), 1,
                                [](db::Connection& c, const QVariantList& args) -> QVariant {
        const QVariant n = scalar(c, QStringLiteral(
            "SELECT COUNT(*) FROM ORBIS.USUARIO_EMPRESA "
            "WHERE UPPER(USUARIO) = UPPER(USER) AND CODIGO_EMPRESA = :EMPRESA"),
            {{QStringLiteral("EMPRESA"), arg(args, 0)}});
        return n.toLongLong() > 0 ? 1 : 0;
    });

    // The first translation whose fragment occurs in the error text; unknown texts come
    // back unchanged.
    connection.registerFunction(QStringLiteral("ORBIS.PKG_ERRO.MENSAGEM_ERRO"), 1,
                                [](db::Connection& c, const QVariantList& args) -> QVariant {
        const QString text = arg(args, 0).toString();
        db::Query q(c);
        q.setSql(QStringLiteral(
            "SELECT TRECHO, MENSAGEM FROM ORBIS.MENSAGEM_ERRO ORDER BY ID_MENSAGEM_ERRO"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const QString fragment = q.field(0).asString();
            if (!fragment.isEmpty() && text.contains(fragment))
                return q.field(1).asString();
        }
        return text.isEmpty() ? QVariant() : QVariant(text);
    });
}

} // namespace etq::host::routines
