#include "dialogs/TeclasFormulario.h"

#include "dialogs/ErrorReporting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace etq::dialogs {

bool teclaEnter(const QKeyEvent* tecla)
{
    const auto mods = tecla->modifiers() & ~Qt::KeypadModifier;
    return (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

bool teclaEsc(const QKeyEvent* tecla)
{
    return tecla->key() == Qt::Key_Escape && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

TeclasFormulario::TeclasFormulario(QWidget* formulario, Tratador tratador)
    : QObject(formulario), formulario_(formulario), tratador_(std::move(tratador))
{
    // Application filters run newest first: installed after the dialog base's own
    // handling, this one sees the key before it.
    if (qApp)
        qApp->installEventFilter(this);
}

TeclasFormulario::~TeclasFormulario()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TeclasFormulario::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !formulario_ || !watched->isWidgetType())
        return false;
    auto* alvo = static_cast<QWidget*>(watched);
    if (alvo->window() != formulario_)
        return false;
    QWidget* foco = QApplication::focusWidget();
    // A key travels up through the parents; only its first delivery counts.
    if (foco && foco != alvo)
        return false;
    bool tomou = false;
    guarded([&] { tomou = tratador_(foco ? foco : alvo, static_cast<QKeyEvent*>(event)); });
    return tomou;
}

} // namespace etq::dialogs
