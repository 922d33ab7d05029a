#pragma once
// Where failures that a screen does not handle itself end up. The module installs its
// error form as the handler; silent aborts (the operator has already been told) never
// reach it. Qt cannot carry an exception out of an event handler, so every handler body
// that may fail runs inside guarded().
#include <QString>

#include <exception>
#include <functional>

namespace etq::dialogs {

using ErrorHandler = std::function<void(const QString& message)>;

void setErrorHandler(ErrorHandler handler);

// The message text of an exception (the database's own text for database errors).
QString exceptionText(const std::exception_ptr& error);
bool isSilentAbort(const std::exception_ptr& error);

// Hands the exception to the handler; drops silent aborts; never throws. A failure of the
// handler itself is shown in a plain error box.
void reportException(const std::exception_ptr& error);

template <class Body>
void guarded(Body&& body)
{
    try {
        body();
    } catch (...) {
        reportException(std::current_exception());
    }
}

} // namespace etq::dialogs
