#pragma once
// The station refuses to open when the workstation's clock and the database server's
// clock are far apart: boxes carry the server's dates, labels the workstation's.
#include <QDateTime>

#include <functional>

namespace etq::module {

// Whether the clocks are close enough: they may differ by up to 3 hours (0.125 day)
// either way; exactly 3 hours still passes.
bool RelogiosConferem(const QDateTime& servidor, const QDateTime& local);

// The workstation's clock. A test puts the workstation in another time; an empty
// function restores the real clock.
void DefineRelogioLocal(std::function<QDateTime()> relogio);
QDateTime RelogioLocal();

} // namespace etq::module
