#pragma once
// The white tool bar strip at the top of the module's forms: Panel_ToolBar (white, a
// line at the bottom, 5 pixels above the bar) holding ToolBar1.
#include <QString>
#include <QStyle>

class QBoxLayout;
class QFrame;
class QToolBar;
class QToolButton;
class QWidget;

namespace etq::dialogs {

struct ToolBarStrip {
    QFrame* panel = nullptr;
    QToolBar* toolBar = nullptr;
};

ToolBarStrip addToolBarStrip(QWidget* form, QBoxLayout* layout);

// A text tool button on the bar; the hint becomes its tool tip.
QToolButton* addToolButton(QToolBar* bar, const QString& objectName, const QString& text,
                           const QString& hint, QStyle::StandardPixmap icon);

// A widget on a tool bar is shown and hidden through its action.
void setToolButtonVisible(QToolBar* bar, QToolButton* button, bool visible);

} // namespace etq::dialogs
