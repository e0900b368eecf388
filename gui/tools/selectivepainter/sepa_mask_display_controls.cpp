#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"

namespace {

struct SMaskOverlayRgb
{
    int r, g, b;
};

constexpr SMaskOverlayRgb kMaskOverlayColors[CSePa_MaskDisplayControls::kMaskColorCount] = {
    {255, 255, 255}, // white
    {255, 32, 32},   // red
    {255, 165, 32},  // orange
    {224, 224, 32},  // yellow
    {32, 192, 32},   // green
    {48, 224, 224},  // cyan
    {64, 64, 255},   // blue
    {192, 32, 192},  // magenta
};

} // namespace

QColor CSePa_MaskDisplayControls::sMaskColor(int index)
{
    const SMaskOverlayRgb& c = kMaskOverlayColors[index >= 0 && index < kMaskColorCount ? index : 0];
    return QColor(c.r, c.g, c.b, 255);
}
