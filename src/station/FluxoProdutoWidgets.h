#pragma once
// What the product workflow's files share to reach and paint the station's widgets: the
// widgets are found by name, and read-only boxes are painted as the station always has.
// Only the FluxoProduto*.cpp files include this.
#include "station/FluxoProduto.h"

#include <QAbstractSpinBox>
#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace etq::station {

template <class T> T* FluxoProduto::w(const char* nome) const
{
    return formulario_ ? formulario_->findChild<T*>(QString::fromLatin1(nome)) : nullptr;
}

namespace widgets_produto {

// Colours of an editable and of a read-only box, as the station paints them.
inline void pinta(QWidget* w, bool editavel)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, editavel ? w->style()->standardPalette().color(QPalette::Base)
                                        : w->style()->standardPalette().color(QPalette::Button));
    p.setColor(QPalette::Text, editavel ? QColor(Qt::black) : w->style()->standardPalette().color(QPalette::Shadow));
    w->setPalette(p);
}

inline void somenteLeitura(QWidget* w, bool ro)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(ro);
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        s->setReadOnly(ro);
}

inline QString texto(QWidget* w)
{
    return w ? w->property("text").toString() : QString();
}

inline void defineTexto(QWidget* w, const QString& t)
{
    if (w)
        w->setProperty("text", t);
}

inline bool visivel(QWidget* w) { return w && !w->isHidden(); }

} // namespace widgets_produto

} // namespace etq::station
