#pragma once
// Every modal dialog of the module is run through here, so that a test can stand in
// for the operator: it fills the dialog's fields and presses its buttons instead of a
// person. Production code installs nothing and gets QDialog::exec().
#include <QDialog>

namespace etq::dialogs {

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Shows the dialog modally and returns its result code.
    virtual int run(QDialog& dialog) = 0;
};

// The installed runner; nullptr means QDialog::exec().
void setDialogRunner(DialogRunner* runner);
DialogRunner* dialogRunner();

// Runs the dialog modally through the installed runner.
int runModal(QDialog& dialog);

} // namespace etq::dialogs
