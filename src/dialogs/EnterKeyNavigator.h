#pragma once
// Enter moves on: on the shop floor the operator fills a form with the numeric pad, so
// Enter in an edit box goes to the next control and Enter in a grid to the next column
// (back to the first after the last). Multi-line texts and push buttons keep their Enter,
// and so does a widget whose property "etqOwnEnter" is true (it acts on Enter itself).
#include <QObject>
#include <QPointer>

class QWidget;

namespace etq::dialogs {

class EnterKeyNavigator : public QObject {
    Q_OBJECT
public:
    // requireFocus: act only when some control of the form has the focus.
    EnterKeyNavigator(QWidget* form, bool requireFocus);
    ~EnterKeyNavigator() override;

    // The Enter action for the focused widget of the form; false when Enter was left to it.
    static bool moveOn(QWidget* form, QWidget* focused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> form_;
    bool requireFocus_;
};

} // namespace etq::dialogs
