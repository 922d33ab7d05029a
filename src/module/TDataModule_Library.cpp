/*
 * Builds the module's data module: one database component aliased "Data_Base" with an
 * after-connect hook, plus the widget-text localizer. The constructor first creates the database,
 * then wires the hook, then loads the translations from the host folder. The hook enables the
 * ORBIS_USER role when the installation sets a password for it. It then applies the
 * national-language settings and selects the company from the DEFAULT COMPANY parameter.
 */
#include "module/TDataModule_Library.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "session/ConfiguracaoInstalacao.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace etq::module {

namespace {
const QString kArquivoTraducao = QStringLiteral("traducaodevexpress.ini");
}

QString SenhaPapelOrbisUser()
{
    QSettings ini(session::ArquivoConfiguracaoInstalacao(), QSettings::IniFormat);
    // A missing file or key yields an empty string, which the after-connect hook treats as a role
    // that is not enabled.
    return ini.value(QStringLiteral("Banco/SenhaPapel")).toString().trimmed();
}

TDataModule_Library::TDataModule_Library(const QString& pastaHost, QObject* parent)
    : QObject(parent), pastaHost_(pastaHost)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1 = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    // The hook captures this; the database is owned by this object, so it goes away together with
    // the object it calls back into.
    Database1->afterConnect = [this](db::Database& banco) { Database1AfterConnect(banco); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // Forgets an adopted connection; the host's own connection stays open.
    Database1->disconnect();
}

void TDataModule_Library::DataModuleCreate()
{
    const QString arquivo = QDir(pastaHost_).filePath(kArquivoTraducao);
    if (!QFileInfo::exists(arquivo))
        return;
    if (!cxLocalizer.LoadFromFile(arquivo))
        return;
    // Index 1 is the file's second section; with a single section, every lookup returns empty and
    // Qt keeps its own texts.
    cxLocalizer.setLanguageIndex(1);
    cxLocalizer.setActive(true);
}

void TDataModule_Library::Database1AfterConnect(db::Database& banco)
{
    db::Query q(banco);
    const QString senha = SenhaPapelOrbisUser();
    if (senha.isEmpty()) {
        qWarning().noquote() << "papel ORBIS_USER não habilitado: a instalação não configura a senha do papel";
    } else {
        // A role password cannot travel as a parameter: only letters and digits may
        // reach the statement, so the setting cannot change what it does.
        static const QRegularExpression valida(QStringLiteral("^[A-Za-z0-9]{1,30}$"));
        if (!valida.match(senha).hasMatch())
            throw db::DbError(QStringLiteral("A senha do papel ORBIS_USER nas configurações da instalação é inválida."));
        q.setSql(QStringLiteral("SET ROLE ORBIS_USER IDENTIFIED BY ") + senha);
        try {
            q.execSQL();
        } catch (...) {
            // The database's own text may repeat the statement, password included.
            q.clearSql();
            throw db::DbError(QStringLiteral("Não foi possível habilitar o papel ORBIS_USER."));
        }
        // The statement holding the password is cleared on success as well, before the query is
        // reused.
        q.clearSql();
    }

    q.setSql(QStringLiteral("BEGIN ORBIS.SET_NLS_PARAMETERS; END;"));
    q.execSQL();

    q.setSql(QStringLiteral("BEGIN ORBIS.PKG_ORBIS.SET_EMPRESA(:empresa); END;"));
    bool ok = false;
    // The value is parsed as a number and truncated, so "12.7" selects company 12; a missing or
    // non-numeric value selects company 1.
    const double empresa = banco.param(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    q.setInteger(QStringLiteral("empresa"), ok ? qint64(empresa) : 1);
    q.execSQL();
}

} // namespace etq::module
