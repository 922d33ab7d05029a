#pragma once
// A host database for tests: in memory, with the whole host schema and routines,
// registered as the "Data_Base" database component, so code under test runs its SQL
// unchanged. Builders insert rows with defaults that make sense together, so a test
// states only what matters to it:
//
//     etq::test::HostDb db;                                   // session user "OPERADOR"
//     auto line = db.line({{"TIPO_PROCESSO", "M"}});          // company 1 made on demand
//     auto product = db.product({{"PESO_BRUTO", 12.5}});
//     auto order = db.order(line, product);                   // open, started today
//     db.deviceParameters();                                  // this workstation
//     EXPECT_EQ(db.count("ORBIS_PCP.LOTE_ENTRADA"), 0);
//
// Every builder takes column values that replace or add to its defaults (column names as
// in the schema) and returns the new row's key. One HostDb at a time per process: it is
// the "Data_Base" component while it lives.
#include "db/Connection.h"
#include "db/Database.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace etq::test {

using Cols = QVariantMap;

struct OrderIds {
    qint64 order = 0;   // ORBIS_PCP.TABELA_PCP
    qint64 item = 0;    // ORBIS_PCP.ITEM_TABELA_PCP
};

class HostDb {
public:
    // The session user is what USER returns; it also gets every right the builders give.
    explicit HostDb(const QString& user = QStringLiteral("OPERADOR"));
    // The same on an embedded database in the folder `pasta` (benchmarks, whose plant must
    // not live in memory): made there when the folder holds none, else opened with the
    // session user's login (a plant another process built).
    HostDb(const QString& user, const QString& pasta);
    ~HostDb();
    HostDb(const HostDb&) = delete;
    HostDb& operator=(const HostDb&) = delete;

    db::Connection& connection() { return *connection_; }
    db::Database& database() { return *database_; }
    QString user() const { return user_; }
    // The session user's password, for code that logs in again (login and release dialogs);
    // the "Data_Base" component's PATH parameter names this database for such connections.
    QString password() const;
    // Another database user with that password (default the fixture's password).
    void addUser(const QString& name, const QString& password = {});

    // --- plain SQL on the connection (setup and checks)
    int exec(const QString& sql, const QVariantMap& params = {});
    QVariant scalar(const QString& sql, const QVariantMap& params = {});
    int count(const QString& table, const QString& where = {}, const QVariantMap& params = {});
    void insert(const QString& table, const QVariantMap& values);
    // UPDATE table SET cols WHERE where (params bind the where clause).
    int update(const QString& table, const QVariantMap& cols, const QString& where,
               const QVariantMap& params = {});

    // --- builders
    // ORBIS_FIS.EMPRESA with its production parameters (ORBIS_PCP.PARAMETROS, movement types,
    // box-number format, ORBIS_PEC.PARAMETROS); the session user may work for it. The first
    // company is the default of the other builders. Returns CODIGO_EMPRESA.
    qint64 company(const Cols& cols = {});
    // Changes the production parameters (ORBIS_PCP.PARAMETROS) of a company.
    void parameters(qint64 company, const Cols& cols);
    // ORBIS_RH.FUNCIONARIO for a user (default the session user) with every right, and the
    // user's reversal rights 'T' for the default company. Returns ID_FUNCIONARIO.
    qint64 employee(const Cols& cols = {});
    // ORBIS_PCP.LINHA_PRODUCAO (deboning 'D', active, factory code "001") that the session
    // user may work on. Returns ID_LINHA_PRODUCAO.
    qint64 line(const Cols& cols = {});
    // A production step of a line (ORBIS_PCP.PROCESSO and LINHA_PRODUCAO_PROCESSO, weighed by
    // hand, printing labels). Returns ID_PROCESSO.
    qint64 process(qint64 line, const Cols& cols = {});
    // ORBIS_VEN.PRODUTO with its material, packaging, sales line (origin 'P') and one EAN-13
    // of the default company. Returns SEQUENCIAL_PRODUTO; CODIGO_PRODUTO is 1000 + that.
    qint64 product(const Cols& cols = {});
    // A production lot (ORBIS_PCP.PARAMETRO_LOTE, operation "PR", origin 'P') the session
    // user may use. Returns ID_PARAMETRO_LOTE.
    qint64 lot(const Cols& cols = {});
    // An open order of the line (situation 'A', programmed today, origin from the line's
    // process type) with one open item of the product, and an open hours-history row
    // started now. Returns both keys.
    OrderIds order(qint64 line, qint64 product, const Cols& orderCols = {}, const Cols& itemCols = {});
    // Another item of an order. Returns ID_ITEM_TABELA_PCP.
    qint64 item(qint64 order, qint64 product, const Cols& cols = {});
    // ORBIS_PCP.PARAMETRO_BALANCA of this workstation (NomeTerminal) and the default company.
    // Returns ID_PARAMETRO_BALANCA.
    qint64 deviceParameters(const Cols& cols = {});
    // A scale of a workstation (ORBIS_PCP.PARAMETRO_BALANCA_ITEM, default scale, generic
    // model, TCP 127.0.0.1:9101). Returns ID_PARAMETRO_BALANCA_ITEM.
    qint64 scale(qint64 deviceParameters, const Cols& cols = {});
    // A classic label layout (ORBIS_VEN.LAYOUT_EXP, active) whose SQL selects the box by
    // :NUMERO_CAIXA; add registers and fields with layoutRegister and layoutField.
    // Returns ID_LAYOUT_EXP.
    qint64 layout(const Cols& cols = {});
    qint64 layoutRegister(qint64 layout, const Cols& cols = {});
    qint64 layoutField(qint64 layoutRegister, const Cols& cols = {});
    // A recorded box of an order item (ORBIS_PCP.LOTE_ENTRADA). Returns ID_LOTE_ENTRADA.
    qint64 box(const OrderIds& order, const Cols& cols = {});

    // A shelf (ORBIS_PCP.PRATELEIRA; no product: a mixed shelf) with `positions` empty
    // positions (ITEM_PRATELEIRA) of ORDEM 1..positions. Returns ID_PRATELEIRA.
    qint64 shelf(int positions, const Cols& cols = {});
    // An internal label read on the line (ORBIS_PCP.ETIQUETA_INTERNA, no box yet).
    // Returns ID_ETIQUETA_INTERNA.
    qint64 internalLabel(const Cols& cols = {});

    // The default company (made on first use).
    qint64 defaultCompany();

private:
    qint64 next(const QString& sequence);
    QVariantMap with(QVariantMap defaults, const Cols& cols) const;

    QString user_;
    std::shared_ptr<db::Connection> connection_;
    std::unique_ptr<db::Database> database_;
    qint64 defaultCompany_ = 0;
};

} // namespace etq::test
