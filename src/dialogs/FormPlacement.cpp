#include "dialogs/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace etq::dialogs {

// Centres the form's frame, title bar included, on the available area of its own screen, or of the
// primary screen when it has none.
void centerOnScreen(QWidget* form)
{
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = form->frameGeometry();
    frame.moveCenter(area.center());
    form->move(frame.topLeft());
}

} // namespace etq::dialogs
