#pragma once
// An expected condition has been reported to the operator: the current handler ends
// here and the error form ignores it (nothing done before it is undone).
#include <exception>

namespace etq::session {

class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void abortSilently() { throw SilentAbort(); }

} // namespace etq::session
