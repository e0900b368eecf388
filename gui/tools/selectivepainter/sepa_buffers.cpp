/*
 * Resets the buffer parameter records and moves them to and from QSettings. The mask record runs
 * the base record's step first and then handles its own keys in the same group, which the caller
 * must have opened.
 */
#include "gui/tools/selectivepainter/sepa_buffers.h"

#include "gui/widgets/gui_support.h"

#include <QSettings>

namespace SePa {

void LogBufferResize()
{
    GUI::LogLine(QStringLiteral("CSePa_Buffer::tResize()"));
}

} // namespace SePa

void SSePa_BufferParam::Reset()
{
    bOccupied = false;
}

void SSePa_BufferParam::SaveData(QSettings* settings) const
{
    if (settings)
        settings->setValue(QStringLiteral("bOccupied"), bOccupied);
}

void SSePa_BufferParam::LoadData(QSettings* settings, const int*)
{
    if (settings)
        bOccupied = SePa::ReadBool(*settings, QStringLiteral("bOccupied"), bOccupied);
}

void SSePa_MaskBufferParam::Reset()
{
    SSePa_BufferParam::Reset();
    bActive = false;
    fIntensityRel = 1.0f;
    iLayerFX = 0;
}

void SSePa_MaskBufferParam::SaveData(QSettings* settings) const
{
    if (!settings)
        return;
    SSePa_BufferParam::SaveData(settings);
    settings->setValue(QStringLiteral("bActive"), bActive);
    settings->setValue(QStringLiteral("fIntensityRel"), fIntensityRel);
    settings->setValue(QStringLiteral("iLayerFX"), iLayerFX);
}

void SSePa_MaskBufferParam::LoadData(QSettings* settings, const int* version)
{
    if (!settings)
        return;
    SSePa_BufferParam::LoadData(settings, version);
    // The base part has already read bOccupied from the slot's own group; just the three keys
    // below come from elsewhere.
    const bool convert = version && version[0] == 1 && m_iKind >= eKIND_MASK_FIRST && m_iKind <= eKIND_MASK_FIRST + 2;
    if (convert) {
        GUI::LogLine(QStringLiteral("SSePa_MaskBufferParam::LoadData() -> Converting saved data from V1.x to V2.x..."));
        // QSettings groups nest, so the caller's group has to be closed before the other one is
        // opened. Kind eKIND_MASK_FIRST + 1, for example, then reads from the group of
        // eKIND_TYPE_FIRST + 1.
        settings->endGroup();
        BeginGroup(*settings, m_iKind - (eKIND_MASK_FIRST - eKIND_TYPE_FIRST));
    }
    bActive = SePa::ReadBool(*settings, QStringLiteral("bActive"), bActive);
    fIntensityRel = SePa::ReadRel(*settings, QStringLiteral("fIntensityRel"), fIntensityRel);
    const int fx = SePa::ReadInt(*settings, QStringLiteral("iLayerFX"), iLayerFX);
    // 91 is kept, while 92 or -1 becomes 0.
    iLayerFX = fx >= 0 && fx <= kLayerFXLast ? fx : 0;
    if (convert) {
        // Reopens the slot's group, so the caller's own endGroup still matches.
        settings->endGroup();
        BeginGroup(*settings);
    }
}
