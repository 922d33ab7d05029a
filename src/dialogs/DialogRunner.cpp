/*
 * Keeps the installed runner in an atomic pointer; runModal forwards to it when one is set and
 * otherwise calls exec.
 */
#include "dialogs/DialogRunner.h"

#include <atomic>

namespace etq::dialogs {

namespace {
std::atomic<DialogRunner*> g_runner{nullptr};
}

void setDialogRunner(DialogRunner* runner) { g_runner.store(runner); }

DialogRunner* dialogRunner() { return g_runner.load(); }

int runModal(QDialog& dialog)
{
    if (DialogRunner* runner = g_runner.load())
        return runner->run(dialog);
    return dialog.exec();
}

} // namespace etq::dialogs
