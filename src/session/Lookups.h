#pragma once
// Small questions every screen asks the database. Each runs one statement on its own
// short-lived query on "Data_Base" (the module's shared connection), copies out what it
// needs and lets database errors through unchanged. None of them commits.
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "session/SqlName.h"

namespace etq::session {

// The server's current date and time (SYSDATE).
QDateTime DataHoraServidor();

// The database user of the session (USER).
QString UsuarioBanco();

// The company of the session (ORBIS.PKG_ORBIS.Get_Empresa): an integer, or null.
QVariant EmpresaAtual();

// The company's name in upper case; "<Todas>" for a code of 0 or less (no query is run);
// an empty text when the company has no row.
QString NomeEmpresa(double codigoEmpresa);

// The named column of the first row of ORBIS.CONFIG_ORBIS; null when the table is empty.
// The column name comes from the module's own code: anything but a name (isSqlName) is
// refused with SessionError.
QVariant BuscaConfiguracao(const QString& coluna);

// One value by key: the first column of the first row of
//   SELECT coluna FROM tabela WHERE colunaChave = :1 [AND (condicaoExtra)]
// or null when no row comes back. Table, column and condition come from the module's own
// code, never from the operator: the names must be names (isSqlName, else SessionError) and
// the condition a literal of the program; the key value always travels as a parameter.
QVariant BuscaCampo(const QString& tabela, const QString& coluna, const QString& colunaChave,
                    const QVariant& valorChave, const SqlLiteral& condicaoExtra = {});

// The next value of a sequence ("ORBIS_PCP.SQ_NUMERO_CAIXA"). Any failure, a name that is
// not a name included, becomes SessionError "Sequence <name> não existe!".
double ProximoSequencial(const QString& sequencia);

// Records that a label layout was used (orbis_ven.pkg_layout_exp.setar_data_utilizacao),
// on the named database component so that a label job may pass its own.
void RegistraUsoLayout(const QString& nomeBanco, double idLayout);

} // namespace etq::session
