// Drawn graphics: boxes and lines (^GB), circles (^GC), ellipses (^GE) and diagonal
// lines (^GD), each placed at the field origin and drawn as the printer burns them:
// every dot inside the outline, nothing smoothed.
#include "labels/preview/RenderContext.h"

#include <QPainterPath>

#include <algorithm>

namespace etq::labels::preview {

namespace {

bool whiteColour(const QList<QByteArray>& a, int n)
{
    // An argument starting with W in either case means white; anything else, including a missing
    // argument, means black.
    return a.value(n).toUpper().startsWith('W');
}

// Fills `shape` at the field's place, black (or white), inverting for ^FR/^LR.
void fillShape(RenderContext& ctx, const ZplCommand& cmd, const QPainterPath& shape, QSizeF size, bool white)
{
    QPainter* p = ctx.painter();
    // With no painter, the overhang check is skipped as well.
    if (!p)
        return;
    p->save();
    ctx.prepareInk(*p);
    // Under ^FR/^LR, the ink chosen by prepareInk is kept, so the white colour is not applied.
    if (white && !ctx.reversing()) {
        p->setPen(Qt::white);
        p->setBrush(Qt::white);
    }
    p->setPen(Qt::NoPen);
    const Orientation o = Orientation::Normal;   // graphics have no rotation of their own
    // The shape's reference point is its bottom-left corner, so ^FT places the bottom edge on the
    // origin.
    p->setTransform(ctx.placement(size, QPointF(0, size.height()), o));
    p->drawPath(shape);
    p->restore();
    // A ^FT origin is the bottom edge, so the rectangle moves up by the height. Unlike text, no
    // half-dot slack is allowed here.
    const QRectF drawn = QRectF(ctx.field.x, ctx.field.y - (ctx.field.typeset ? size.height() : 0),
                                size.width(), size.height());
    if (!QRectF(0, 0, ctx.labelWidth(), ctx.labelLength()).contains(drawn))
        ctx.problem(cmd, QStringLiteral("%1 x %2 dots at %3,%4 runs past the edge of the label (%5 x %6 dots)")
                             .arg(size.width()).arg(size.height()).arg(drawn.left()).arg(drawn.top())
                             .arg(ctx.labelWidth()).arg(ctx.labelLength()));
}

void box(RenderContext& ctx, const ZplCommand& cmd)
{
    const QList<QByteArray> a = cmd.split();
    const int t = std::clamp(intArg(a, 2, 1), 1, 32000);
    // Width and height are never below the thickness, so ^GB0,0,3 draws a solid 3 x 3 square.
    const int w = std::clamp(intArg(a, 0, t), t, 32000);
    const int h = std::clamp(intArg(a, 1, t), t, 32000);
    const int r = std::clamp(intArg(a, 4, 0), 0, 8);
    // The rounding value of 0..8 is scaled to the shorter side over 16. For example, 100 x 40 with
    // rounding 8 gives a radius of 20.
    const double radius = r * std::min(w, h) / 16.0;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
    // The inner outline is added only when the border leaves a hole, and OddEvenFill turns it into
    // one. Otherwise the shape is filled solid.
    if (2 * t < w && 2 * t < h) {
        const double inner = std::max(0.0, radius - t);
        path.addRoundedRect(QRectF(t, t, w - 2 * t, h - 2 * t), inner, inner);
    }
    fillShape(ctx, cmd, path, QSizeF(w, h), whiteColour(a, 3));
}

void ellipse(RenderContext& ctx, const ZplCommand& cmd, bool circle)
{
    const QList<QByteArray> a = cmd.split();
    const int w = std::clamp(intArg(a, 0, 3), 3, 4095);
    // A circle uses its diameter for both sides, which shifts its thickness and colour arguments
    // one place to the left.
    const int h = circle ? w : std::clamp(intArg(a, 1, 3), 3, 4095);
    const int t = std::clamp(intArg(a, circle ? 1 : 2, 1), 1, 4095);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addEllipse(QRectF(0, 0, w, h));
    if (2 * t < w && 2 * t < h)
        path.addEllipse(QRectF(t, t, w - 2 * t, h - 2 * t));
    fillShape(ctx, cmd, path, QSizeF(w, h), whiteColour(a, circle ? 2 : 3));
}

void diagonal(RenderContext& ctx, const ZplCommand& cmd)
{
    const QList<QByteArray> a = cmd.split();
    const int t = std::clamp(intArg(a, 2, 1), 1, 32000);
    const int w = std::clamp(intArg(a, 0, t), t, 32000);
    const int h = std::clamp(intArg(a, 1, t), t, 32000);
    const QByteArray lean = a.value(4).toUpper();   // R or '/' rises to the right (default), L or '\' falls
    // Anything other than L or a backslash rises to the right, including a missing argument.
    const bool leaning = !(lean == "L" || lean == "\\");
    QPainterPath path;
    // A parallelogram with a horizontal width of t at the top and bottom edges.
    if (leaning)
        path.addPolygon(QPolygonF({QPointF(0, h), QPointF(t, h), QPointF(w, 0), QPointF(w - t, 0)}));
    else
        path.addPolygon(QPolygonF({QPointF(0, 0), QPointF(t, 0), QPointF(w, h), QPointF(w - t, h)}));
    path.closeSubpath();
    fillShape(ctx, cmd, path, QSizeF(w, h), whiteColour(a, 3));
}

} // namespace

bool applyGraphicCommand(RenderContext& ctx, const ZplCommand& cmd)
{
    if (cmd.prefix != '^')
        return false;
    if (cmd.name == "GB") box(ctx, cmd);
    else if (cmd.name == "GC") ellipse(ctx, cmd, true);
    else if (cmd.name == "GE") ellipse(ctx, cmd, false);
    else if (cmd.name == "GD") diagonal(ctx, cmd);
    else return false;
    return true;
}

} // namespace etq::labels::preview
