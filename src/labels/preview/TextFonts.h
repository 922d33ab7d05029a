#pragma once
// The printer's fonts, as near as this machine has them. Font 0 (the printer's scalable
// condensed face) is drawn with Liberation Sans Narrow Bold, whose widths match it; the
// bitmap fonts A to H, fixed-pitch cells that the printer magnifies by whole numbers, with
// DejaVu Sans Mono stretched to the cell. The font files come from the system.
#include "labels/preview/RenderContext.h"

#include <QFont>

namespace etq::labels::preview {

struct TextFace {
    QFont font;
    int cellHeight = 0;      // dots from the top of the cell to the bottom of descenders
    double descent = 0;      // dots below the baseline
    bool substituted = false;   // the font asked for is not in the preview
};

// The face for a font choice at `dpi`. Never fails: an unknown font name gives font 0
// with `substituted` set.
TextFace textFace(const FontChoice& choice, int dpi);

// Font files the preview could not load (empty when all are there).
QStringList missingFontFiles();

} // namespace etq::labels::preview
