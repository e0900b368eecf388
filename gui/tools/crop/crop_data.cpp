// The ratio presets and the crop settings' defaults.

#include "gui/tools/crop/crop_data.h"

#include "foundation/helper_text.h"
#include "foundation/static_tables.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The terms A:B of every preset; presets 0 and 1 take theirs elsewhere
// (free, the image's own proportion).
const float c_Terms[CAspectRatio::eCOUNT][2] = {
    { -1.0f, -1.0f }, { 1.0f, 1.0f }, { 1.0f, 1.0f }, { 10.0f, 7.0f },
    { 7.0f, 10.0f }, { 13.0f, 9.0f }, { 9.0f, 13.0f }, { 13.0f, 10.0f },
    { 10.0f, 13.0f }, { 15.0f, 10.0f }, { 10.0f, 15.0f }, { 18.0f, 13.0f },
    { 13.0f, 18.0f }, { 19.0f, 13.0f }, { 13.0f, 19.0f }, { 24.0f, 18.0f },
    { 18.0f, 24.0f }, { 30.0f, 20.0f }, { 20.0f, 30.0f }, { 4.0f, 3.0f },
    { 3.0f, 4.0f }, { 6.0f, 6.0f }, { 7.0f, 6.0f }, { 6.0f, 7.0f },
    { 9.0f, 6.0f }, { 6.0f, 9.0f }, { 17.0f, 13.0f }, { 13.0f, 17.0f },
    { 28.0f, 28.0f }, { 24.0f, 24.0f }, { 11.0f, 8.0f }, { 8.0f, 11.0f },
    { 2.0f, 1.0f }, { 1.0f, 2.0f }, { 3.0f, 2.0f }, { 2.0f, 3.0f },
    { 4.0f, 3.0f }, { 3.0f, 4.0f }, { 29.7f, 21.0f }, { 21.0f, 29.7f },
    { 35.3f, 25.0f }, { 25.0f, 35.3f }, { 32.4f, 22.9f }, { 22.9f, 32.4f },
    { 27.2f, 19.2f }, { 19.2f, 27.2f }, { 16.18f, 10.0f }, { 10.0f, 16.18f },
    { 14.8f, 10.0f }, { 10.0f, 14.8f }, { 23.5f, 12.5f }, { 12.5f, 23.5f },
    { 15.24f, 10.16f }, { 10.16f, 15.24f }, { 17.78f, 12.7f }, { 12.7f, 17.78f },
    { 3.0f, 2.0f }, { 2.0f, 3.0f }, { 4.0f, 3.0f }, { 3.0f, 4.0f },
    { 5.0f, 3.0f }, { 3.0f, 5.0f }, { 5.0f, 4.0f }, { 4.0f, 5.0f },
    { 16.0f, 9.0f }, { 9.0f, 16.0f }, { 16.0f, 10.0f }, { 10.0f, 16.0f },
    { 17.0f, 10.0f }, { 10.0f, 17.0f }, { 25.0f, 16.0f }, { 16.0f, 25.0f },
};

// The words of the preset names (the terms stay as they are), listed for the
// translation extractor: the names are joined from them at display time.
[[maybe_unused]] const char* const c_PresetWords[] = {
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Free"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Free_AB_Fixed"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Free_AB"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Foto"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Mittelformat_Kleinst"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Mittelformat_Klassisch"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Mittelformat_Rechteckig"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Mittelformat_Gross"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Pocket_Film"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Instamatic_Filme"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Kleinbild_Halbformate"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Minox_Filme"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Portraet"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Din_A4"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Din_B4"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Din_C4"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Din_D4"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Goldener_Schnitt"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Postkarte"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Postkarte_Gross"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Postkarte_US"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Postkarte_US_Gross"),
    QT_TRANSLATE_NOOP("CCropTopControls", "ItemDesc_Aspect_Monitor"),
    QT_TRANSLATE_NOOP("CCropTopControls", "(hoch)")
};

// The lower bound keeps both terms above zero, so fA / fB can't divide by zero. It also turns the
// -1 of the free preset into 1.
float ClampTerm(float v)
{
    return std::clamp(v, 1.0f, 999.99f);
}

} // namespace

// The terms are clamped one by one, so the proportion survives only if both already lie in
// 1..999.99: 3000:2000 would become 999.99:999.99, which is 1:1. Callers with pixel sizes need to
// scale them down first.
void CAspectRatio::SetValues(float a, float b, ERatios ratio)
{
    fA = ClampTerm(a);
    fB = ClampTerm(b);
    eRatio = ratio;
}

// Both terms go to -1 first, so that a number out of range returns with that mark in place. eRatio
// then still holds the preset set before.
void CAspectRatio::Set(ERatios ratio)
{
    fA = -1.0f;
    fB = -1.0f;
    if (ratio < 0 || ratio >= eCOUNT)
        return;
    // The image's proportion comes from fImageA and fImageB, which must be filled in beforehand;
    // they default to 1:1. The other presets read the table: preset 3 gives 10:7, while preset 0
    // has -1:-1 there and ends as 1:1 after the clamp. Free is therefore recognised by eRatio, not
    // by the terms.
    if (ratio == eIMAGE)
        SetValues(fImageA, fImageB, ratio);
    else
        SetValues(c_Terms[ratio][0], c_Terms[ratio][1], ratio);
}

// The key table must run in the same order as c_Terms, since one preset number indexes both.
// Outside the range the result is a null string.
QString CAspectRatio::PresetKey(int ratio)
{
    return ratio >= 0 && ratio < eCOUNT ? g_CropAspectPresetKeys[ratio] : QString();
}

// Cuts the stored key at the space marker, translates the pieces and joins them with blanks. The
// context must match the one the words above are listed under, or their translations are not
// found.
QString CAspectRatio::PresetName(int ratio)
{
    return Helper::TranslateParts(QString::fromLatin1(CropAspectPresetContext()), PresetKey(ratio),
                                  g_strSpaceMarker, QStringLiteral(" "));
}

// Hands out the raw table values without the clamp that Set applies: preset 0 yields -1:-1, and
// preset 1 yields the table's 1:1, not the image's proportion. On false, a and b are left
// untouched; on success both must point to valid floats.
bool CAspectRatio::PresetTerms(int ratio, float* a, float* b)
{
    if (ratio < 0 || ratio >= eCOUNT)
        return false;
    *a = c_Terms[ratio][0];
    *b = c_Terms[ratio][1];
    return true;
}

// A plain search through the list of group starts, so a number outside the preset range simply
// gives false.
bool CAspectRatio::PresetStartsGroup(int ratio)
{
    for (int start : g_CropAspectPresetGroupStarts)
        if (start == ratio)
            return true;
    return false;
}

// Qt needs the type registered under this name to carry it in queued signal connections. Calling
// it again returns the same id.
int CAspectRatio::RegisterMetaType()
{
    return qRegisterMetaType<CAspectRatio::ERatios>("CAspectRatio::ERatios");
}

// The ranges are set only here, and before Reset writes the first coordinates; Reset itself
// changes values, not ranges.
SCropData::SCropData()
{
    rectCrop.m_TopLeft.m_X.SetRange(0.0f, 1.0f);
    rectCrop.m_TopLeft.m_Y.SetRange(0.0f, 1.0f);
    rectCrop.m_BottomRight.m_X.SetRange(0.0f, 1.0f);
    rectCrop.m_BottomRight.m_Y.SetRange(0.0f, 1.0f);
    Reset();
}

// The plain fields have no initialisers in the struct, and the constructor relies on this method
// to give them values. A new field must be set here or in ResetScale, or it starts undefined.
void SCropData::Reset()
{
    bCropUsed = false;
    rectCrop.Set(0.0f, 0.0f, 1.0f, 1.0f);
    fAspectRatio = -1.0f;
    // With -1 neither section lines nor spiral are drawn, as both need a ratio above zero.
    fHelpLineRatio = -1.0f;
    bCenterMark = false;
    bCenterCrop = false;
    bHelpLineFlipX = false;
    bHelpLineFlipY = false;
    iHelpLines = 0;
    // This also puts the image terms back to 1:1, so they have to be supplied again before the
    // image preset is chosen.
    aspectRatio = CAspectRatio();
    bTextBottom = true;
    bTextBackground = false;
    ResetScale();
    iTextSize = 1;
    strText.clear();
    strFont = QStringLiteral("Arial");
}

// Kept apart from Reset so the scale can be dropped while crop, text and help lines stay. Sizes
// and preset use -1 for "not set", as 0 could be taken for a value.
void SCropData::ResetScale()
{
    bScaleUsed = false;
    fScale = 1.0f;
    iScalePreset = -1;
    iSrcWidth = iSrcHeight = -1;
    iDstWidth = iDstHeight = -1;
    iUserWidth = iUserHeight = -1;
}

// Copies the same nine fields that ResetScale sets; a new scale field belongs in both. Crop and
// text stay as they are.
void SCropData::CopyScale(const SCropData& o)
{
    bScaleUsed = o.bScaleUsed;
    fScale = o.fScale;
    iScalePreset = o.iScalePreset;
    iSrcWidth = o.iSrcWidth;
    iSrcHeight = o.iSrcHeight;
    iDstWidth = o.iDstWidth;
    iDstHeight = o.iDstHeight;
    iUserWidth = o.iUserWidth;
    iUserHeight = o.iUserHeight;
}
