#pragma once
// The module's data module: the one database component every query of the module runs
// on ("Data_Base"), the language dispatcher and the widget library's localizer.
#include "module/Idiomas.h"
#include "module/LocalizadorGrade.h"

#include <QObject>
#include <QString>

#include <memory>

namespace etq::db {
class Database;
}

namespace etq::module {

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    // pastaHost: the folder of the host executable, where "traducaodevexpress.ini" may be.
    explicit TDataModule_Library(const QString& pastaHost, QObject* parent = nullptr);
    ~TDataModule_Library() override;

    // Alias "Data_Base". After DBSync it runs on the host's connection and its parameter
    // lines are exactly those the host left in the session rows.
    std::unique_ptr<db::Database> Database1;
    DespachanteIdiomas siLangDispatcher_Main;
    LocalizadorGrade cxLocalizer;

    // Loads the localizer's texts from the host's folder when the file is there.
    void DataModuleCreate();
    // Prepares a session the module opened by itself (never one adopted from the host):
    // the ORBIS_USER role, the national-language settings and the company.
    void Database1AfterConnect(db::Database& banco);

    QString pastaHost() const { return pastaHost_; }

private:
    QString pastaHost_;
};

// The ORBIS_USER role's password, from the installation's settings ([Banco] SenhaPapel).
// Empty when the installation has none. It is never shown or logged.
QString SenhaPapelOrbisUser();

} // namespace etq::module
