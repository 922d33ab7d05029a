#pragma once
// Key preview of a form: the form sees a key before the focused control does (and before
// the shared Enter-moves-on handling of the dialog bases), and may take it.
#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWidget;

namespace etq::dialogs {

class TeclasFormulario : public QObject {
    Q_OBJECT
public:
    // tratador(foco, tecla) returns true when it took the key. foco is the control that
    // has the focus (or the form itself when none has).
    using Tratador = std::function<bool(QWidget* foco, QKeyEvent* tecla)>;

    TeclasFormulario(QWidget* formulario, Tratador tratador);
    ~TeclasFormulario() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> formulario_;
    Tratador tratador_;
};

// Enter of either keyboard block, without modifiers.
bool teclaEnter(const QKeyEvent* tecla);
bool teclaEsc(const QKeyEvent* tecla);

} // namespace etq::dialogs
