#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"

#include "gui/widgets/gui_support.h"

#include <QSettings>
#include <QVariant>

#include <cmath>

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

void CSePa_MaskDisplayControls::tSave(QSettings* settings) const
{
    GUI::LogLine(QStringLiteral("CSePa_MaskDisplayControls::tSave()"));
    if (settings == nullptr)
        return;
    settings->beginGroup(QStringLiteral("MaskDisplayControls"));
    settings->setValue(QStringLiteral("m_fMaskOpacity"), m_fMaskOpacity);
    settings->setValue(QStringLiteral("m_iMaskColor"), m_iMaskColor);
    settings->endGroup();
}

void CSePa_MaskDisplayControls::tLoad(QSettings* settings)
{
    GUI::LogLine(QStringLiteral("CSePa_MaskDisplayControls::tLoad()"));
    if (settings == nullptr)
        return;
    settings->beginGroup(QStringLiteral("MaskDisplayControls"));
    if (settings->contains(QStringLiteral("m_fMaskOpacity"))) {
        // The value may come back as text or as a stored float variant.
        bool ok = false;
        const float opacity = settings->value(QStringLiteral("m_fMaskOpacity")).toFloat(&ok);
        m_fMaskOpacity = ok && std::isfinite(opacity) && opacity >= 0.0f && opacity <= 1.0f ? opacity : kDefaultMaskOpacity;
    }
    if (settings->contains(QStringLiteral("m_iMaskColor"))) {
        bool ok = false;
        const int color = settings->value(QStringLiteral("m_iMaskColor")).toInt(&ok);
        m_iMaskColor = ok && color >= 0 && color < kMaskColorCount ? color : kDefaultMaskColor;
    }
    settings->endGroup();
}
