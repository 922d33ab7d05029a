#pragma once
// The module as the host sees it: start-up, the three exports, and release before it is
// unloaded. The module-wide objects live from start-up to LibExit; the login form is made
// anew by each Ex_F_ImpressaoEtiquetasLogin.
//
// Start-up runs when the host first calls into the loaded library, before that call does
// anything else: forms can only exist once the host's application object does, and the
// order in which a library's static objects come to life while it loads is not one the
// forms could rely on.
#include <QString>

namespace etq::dialogs {
class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;
}

namespace etq::module {

class TF_Erro;
class TDataModule_Library;

extern dialogs::TF_PesquisaGlobal* F_PesquisaGlobal;
extern dialogs::TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern dialogs::TF_PesquisaGlobal5* F_PesquisaGlobal5;
extern dialogs::TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
extern TF_Erro* F_Erro;
extern TDataModule_Library* DataModule_Library;

// Start-up: creates the module-wide objects, in order, and sets the short date format.
// Touches no database. Does nothing when the module is already started. The folder of the
// host executable is where the widget texts' translation file may be (empty: the
// application's folder).
void IniciaModulo(const QString& pastaHost = {});
bool ModuloIniciado();

// DBSync: adopts the host's open connection (an etq::db::Connection*, the second
// argument; the others are ignored), turns the host's session rows into the parameters
// of "Data_Base", sets the language and installs the error form. Database errors reach
// the caller.
void DBSync(void* ignorado1, void* conexao, void* ignorado3);

// Opens the station login. Modal: returns when the login (and the station it opened)
// has closed, after checking the two clocks. Not modal: returns once the login is on
// screen; it closes by itself and is destroyed when the module is unloaded.
void Ex_F_ImpressaoEtiquetasLogin(void* ignorado, bool modal);

// Releases the module-wide objects in their order, whether or not the station was opened,
// once every label job has ended (a job started just before still records and prints).
void LibExit();

// Unload: destroys login forms still left from non-modal calls.
void DescarregaModulo();

} // namespace etq::module
