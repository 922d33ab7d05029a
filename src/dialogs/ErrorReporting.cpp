/*
 * Routes unhandled exceptions to one installed handler. reportException turns the exception into
 * text, drops silent aborts and calls the handler. When none is installed, or the handler itself
 * fails, it falls back to a plain error box through askOperator. The handler is copied out under
 * the mutex and runs after the lock is released, so a handler may call setErrorHandler.
 */
#include "dialogs/ErrorReporting.h"

#include "db/DbError.h"
#include "session/Abort.h"
#include "session/Operator.h"

#include <QDebug>

#include <mutex>

namespace etq::dialogs {

namespace {

std::mutex g_mutex;
ErrorHandler g_handler;

ErrorHandler currentHandler()
{
    std::lock_guard lock(g_mutex);
    return g_handler;
}

void showPlainError(const QString& text)
{
    try {
        session::Message m;
        m.text = text;
        m.icon = session::MessageIcon::Error;
        session::askOperator(m);
    } catch (...) {
        // If even the box fails, the text goes only to the debug log.
        qWarning().noquote() << "error that could not be shown:" << text;
    }
}

} // namespace

void setErrorHandler(ErrorHandler handler)
{
    std::lock_guard lock(g_mutex);
    g_handler = std::move(handler);
}

QString exceptionText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const db::DbError& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido");
    }
}

bool isSilentAbort(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const session::SilentAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

void reportException(const std::exception_ptr& error)
{
    if (!error || isSilentAbort(error))
        return;
    const QString text = exceptionText(error);
    const ErrorHandler handler = currentHandler();
    if (!handler) {
        showPlainError(text);
        return;
    }
    try {
        handler(text);
    } catch (...) {
        // A failure of the handler is reported once, in the plain box, and a silent abort from it
        // is dropped.
        const std::exception_ptr second = std::current_exception();
        if (!isSilentAbort(second))
            showPlainError(exceptionText(second));
    }
}

} // namespace etq::dialogs
