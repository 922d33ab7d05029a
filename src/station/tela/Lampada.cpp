/*
 * Paints a checkable button as a circle, filled with the "on" colour when checked and dark grey
 * otherwise, with any text drawn to its right.
 */
#include "station/tela/Lampada.h"

#include <QPainter>

namespace etq::station {

Lampada::Lampada(const QString& nome, bool comutavel, QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(nome);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    // A display-only lamp lets clicks pass through to the widget below it. Code can still change
    // its state with defineLigada.
    if (!comutavel)
        setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize Lampada::sizeHint() const
{
    const int texto = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text()) + 6;
    return {24 + texto, 24};
}

void Lampada::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The circle is at most 20 px across. At height 30, lado = 24 - 4 = 20 and the circle's top is
    // at (30 - 20) / 2 = 5.
    const int lado = qMin(height(), 24) - 4;
    const QRectF circulo(2, (height() - lado) / 2.0, lado, lado);
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(isChecked() ? corLigada_ : QColor(90, 90, 90));
    p.drawEllipse(circulo);
    if (!text().isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(lado + 8, 0, width() - lado - 8, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
}

} // namespace etq::station
