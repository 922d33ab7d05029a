#pragma once
// Creating a host database directory: the schema, and optionally the demo plant with its
// users. An existing directory is never touched.
#include <QString>

#include <stdexcept>

namespace etq::host {

// A failure the operator of the host program can act on; the text says what and why.
class InitError : public std::runtime_error {
public:
    explicit InitError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const noexcept { return text_; }

private:
    QString text_;
};

// The demo users' passwords, from a settings file (group [senhas], keys "operador" and
// "supervisor"), each overridden by the environment variables ETQ_DEMO_SENHA_OPERADOR and
// ETQ_DEMO_SENHA_SUPERVISOR. A missing file is no error when the environment gives both.
struct DemoPasswords {
    QString operador;
    QString supervisor;
};
DemoPasswords readDemoPasswords(const QString& settingsFile);

struct InitOptions {
    QString directory;
    bool demo = false;
    DemoPasswords passwords;   // used with demo
    QString workstation;       // the demo workstation's name (empty: this computer's)
};

// Creates the directory and the database in it, private to its owner (0700, files 0600).
// Refuses an existing path. The database is built in a temporary sibling directory and
// renamed to the name only when complete; on any failure nothing is left under the name
// and InitError is thrown.
void initDatabase(const InitOptions& options);

// The file the demo workstation's labels are written to, inside the database directory.
QString demoPrinterFile(const QString& directory);

} // namespace etq::host
