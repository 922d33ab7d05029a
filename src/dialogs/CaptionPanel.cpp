/*
 * Draws a caption centred and word-wrapped over a sunken panel frame; each setter stores its value
 * and calls update, so the next paint shows it.
 */
#include "dialogs/CaptionPanel.h"

#include <QPainter>

namespace etq::dialogs {

CaptionPanel::CaptionPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

void CaptionPanel::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void CaptionPanel::setCaptionColor(const QColor& color)
{
    color_ = color;
    update();
}

void CaptionPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(font());
    // An invalid colour, the default, falls back to the palette's window text colour.
    painter.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, caption_);
}

} // namespace etq::dialogs
