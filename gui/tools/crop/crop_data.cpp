// The ratio presets and the crop settings' defaults.

#include "gui/tools/crop/crop_data.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

struct SRatioPreset
{
    const char* parts[3];
    float a;
    float b;
};

#define CROP_KEY(text) QT_TRANSLATE_NOOP("CCropTopControls", text)

const char* const c_Foto = CROP_KEY("ItemDesc_Aspect_Foto");
const char* const c_Hoch = CROP_KEY("(hoch)");
const char* const c_Monitor = CROP_KEY("ItemDesc_Aspect_Monitor");
const char* const c_Portrait = CROP_KEY("ItemDesc_Aspect_Portraet");

// Terms of presets 0 and 1 are taken elsewhere (free, the image's own).
const SRatioPreset c_Presets[CAspectRatio::eCOUNT] = {
    {{CROP_KEY("ItemDesc_Aspect_Free")}, -1.0f, -1.0f},
    {{CROP_KEY("ItemDesc_Aspect_Free_AB_Fixed")}, 1.0f, 1.0f},
    {{CROP_KEY("ItemDesc_Aspect_Free_AB")}, 1.0f, 1.0f},
    {{c_Foto, "(10 x 7)"}, 10.0f, 7.0f},
    {{c_Foto, "(7 x 10)"}, 7.0f, 10.0f},
    {{c_Foto, "(13 x 9)"}, 13.0f, 9.0f},
    {{c_Foto, "(9 x 13)"}, 9.0f, 13.0f},
    {{c_Foto, "(13 x 10)"}, 13.0f, 10.0f},
    {{c_Foto, "(10 x 13)"}, 10.0f, 13.0f},
    {{c_Foto, "(15 x 10)"}, 15.0f, 10.0f},
    {{c_Foto, "(10 x 15)"}, 10.0f, 15.0f},
    {{c_Foto, "(18 x 13)"}, 18.0f, 13.0f},
    {{c_Foto, "(13 x 18)"}, 13.0f, 18.0f},
    {{c_Foto, "(19 x 13)"}, 19.0f, 13.0f},
    {{c_Foto, "(13 x 19)"}, 13.0f, 19.0f},
    {{c_Foto, "(24 x 18)"}, 24.0f, 18.0f},
    {{c_Foto, "(18 x 24)"}, 18.0f, 24.0f},
    {{c_Foto, "(30 x 20)"}, 30.0f, 20.0f},
    {{c_Foto, "(20 x 30)"}, 20.0f, 30.0f},
    {{CROP_KEY("ItemDesc_Aspect_Mittelformat_Kleinst")}, 4.0f, 3.0f},
    {{CROP_KEY("ItemDesc_Aspect_Mittelformat_Kleinst"), c_Hoch}, 3.0f, 4.0f},
    {{CROP_KEY("ItemDesc_Aspect_Mittelformat_Klassisch")}, 6.0f, 6.0f},
    {{CROP_KEY("ItemDesc_Aspect_Mittelformat_Rechteckig")}, 7.0f, 6.0f},
    {{CROP_KEY("ItemDesc_Aspect_Mittelformat_Rechteckig"), c_Hoch}, 6.0f, 7.0f},
    {{CROP_KEY("ItemDesc_Aspect_Mittelformat_Gross")}, 9.0f, 6.0f},
    {{CROP_KEY("ItemDesc_Aspect_Mittelformat_Gross"), c_Hoch}, 6.0f, 9.0f},
    {{CROP_KEY("ItemDesc_Aspect_Pocket_Film")}, 17.0f, 13.0f},
    {{CROP_KEY("ItemDesc_Aspect_Pocket_Film"), c_Hoch}, 13.0f, 17.0f},
    {{CROP_KEY("ItemDesc_Aspect_Instamatic_Filme")}, 28.0f, 28.0f},
    {{CROP_KEY("ItemDesc_Aspect_Kleinbild_Halbformate")}, 24.0f, 24.0f},
    {{CROP_KEY("ItemDesc_Aspect_Minox_Filme")}, 11.0f, 8.0f},
    {{CROP_KEY("ItemDesc_Aspect_Minox_Filme"), c_Hoch}, 8.0f, 11.0f},
    {{c_Portrait, "2:1"}, 2.0f, 1.0f},
    {{c_Portrait, "1:2"}, 1.0f, 2.0f},
    {{c_Portrait, "3:2"}, 3.0f, 2.0f},
    {{c_Portrait, "2:3"}, 2.0f, 3.0f},
    {{c_Portrait, "4:3"}, 4.0f, 3.0f},
    {{c_Portrait, "3:4"}, 3.0f, 4.0f},
    {{CROP_KEY("ItemDesc_Aspect_Din_A4")}, 29.7f, 21.0f},
    {{CROP_KEY("ItemDesc_Aspect_Din_A4"), c_Hoch}, 21.0f, 29.7f},
    {{CROP_KEY("ItemDesc_Aspect_Din_B4")}, 35.3f, 25.0f},
    {{CROP_KEY("ItemDesc_Aspect_Din_B4"), c_Hoch}, 25.0f, 35.3f},
    {{CROP_KEY("ItemDesc_Aspect_Din_C4")}, 32.4f, 22.9f},
    {{CROP_KEY("ItemDesc_Aspect_Din_C4"), c_Hoch}, 22.9f, 32.4f},
    {{CROP_KEY("ItemDesc_Aspect_Din_D4")}, 27.2f, 19.2f},
    {{CROP_KEY("ItemDesc_Aspect_Din_D4"), c_Hoch}, 19.2f, 27.2f},
    {{CROP_KEY("ItemDesc_Aspect_Goldener_Schnitt")}, 16.18f, 10.0f},
    {{CROP_KEY("ItemDesc_Aspect_Goldener_Schnitt"), c_Hoch}, 10.0f, 16.18f},
    {{CROP_KEY("ItemDesc_Aspect_Postkarte")}, 14.8f, 10.0f},
    {{CROP_KEY("ItemDesc_Aspect_Postkarte"), c_Hoch}, 10.0f, 14.8f},
    {{CROP_KEY("ItemDesc_Aspect_Postkarte_Gross")}, 23.5f, 12.5f},
    {{CROP_KEY("ItemDesc_Aspect_Postkarte_Gross"), c_Hoch}, 12.5f, 23.5f},
    {{CROP_KEY("ItemDesc_Aspect_Postkarte_US")}, 15.24f, 10.16f},
    {{CROP_KEY("ItemDesc_Aspect_Postkarte_US"), c_Hoch}, 10.16f, 15.24f},
    {{CROP_KEY("ItemDesc_Aspect_Postkarte_US_Gross")}, 17.78f, 12.7f},
    {{CROP_KEY("ItemDesc_Aspect_Postkarte_US_Gross"), c_Hoch}, 12.7f, 17.78f},
    {{c_Monitor, "3:2"}, 3.0f, 2.0f},
    {{c_Monitor, "2:3", c_Hoch}, 2.0f, 3.0f},
    {{c_Monitor, "4:3"}, 4.0f, 3.0f},
    {{c_Monitor, "3:4", c_Hoch}, 3.0f, 4.0f},
    {{c_Monitor, "5:3"}, 5.0f, 3.0f},
    {{c_Monitor, "3:5", c_Hoch}, 3.0f, 5.0f},
    {{c_Monitor, "5:4"}, 5.0f, 4.0f},
    {{c_Monitor, "4:5", c_Hoch}, 4.0f, 5.0f},
    {{c_Monitor, "16:9"}, 16.0f, 9.0f},
    {{c_Monitor, "9:16", c_Hoch}, 9.0f, 16.0f},
    {{c_Monitor, "16:10"}, 16.0f, 10.0f},
    {{c_Monitor, "10:16", c_Hoch}, 10.0f, 16.0f},
    {{c_Monitor, "17:10"}, 17.0f, 10.0f},
    {{c_Monitor, "10:17", c_Hoch}, 10.0f, 17.0f},
    {{c_Monitor, "25:16"}, 25.0f, 16.0f},
    {{c_Monitor, "16:25", c_Hoch}, 16.0f, 25.0f},
};

#undef CROP_KEY

const QString c_SpaceMarker = QStringLiteral("___SPACE___");

float ClampTerm(float v)
{
    return std::clamp(v, 1.0f, 999.99f);
}

} // namespace

void CAspectRatio::SetValues(float a, float b, ERatios ratio)
{
    fA = ClampTerm(a);
    fB = ClampTerm(b);
    eRatio = ratio;
}

void CAspectRatio::Set(ERatios ratio)
{
    fA = -1.0f;
    fB = -1.0f;
    if (ratio < 0 || ratio >= eCOUNT)
        return;
    if (ratio == eIMAGE)
        SetValues(fImageA, fImageB, ratio);
    else
        SetValues(c_Presets[ratio].a, c_Presets[ratio].b, ratio);
}

QString CAspectRatio::PresetKey(int ratio)
{
    if (ratio < 0 || ratio >= eCOUNT)
        return QString();
    QStringList parts;
    for (const char* part : c_Presets[ratio].parts)
        if (part != nullptr)
            parts << QString::fromUtf8(part);
    return parts.join(c_SpaceMarker);
}

QString CAspectRatio::PresetName(int ratio)
{
    QStringList parts = PresetKey(ratio).split(c_SpaceMarker, Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = QCoreApplication::translate("CCropTopControls", part.toUtf8().constData());
    return parts.join(QLatin1Char(' '));
}

bool CAspectRatio::PresetTerms(int ratio, float* a, float* b)
{
    if (ratio < 0 || ratio >= eCOUNT)
        return false;
    *a = c_Presets[ratio].a;
    *b = c_Presets[ratio].b;
    return true;
}

bool CAspectRatio::PresetStartsGroup(int ratio)
{
    switch (ratio) {
    case 3: case 19: case 26: case 32: case 38: case 46: case 48: case 56:
        return true;
    default:
        return false;
    }
}

int CAspectRatio::RegisterMetaType()
{
    return qRegisterMetaType<CAspectRatio::ERatios>("CAspectRatio::ERatios");
}

SCropData::SCropData()
{
    rectCrop.m_TopLeft.m_X.SetRange(0.0f, 1.0f);
    rectCrop.m_TopLeft.m_Y.SetRange(0.0f, 1.0f);
    rectCrop.m_BottomRight.m_X.SetRange(0.0f, 1.0f);
    rectCrop.m_BottomRight.m_Y.SetRange(0.0f, 1.0f);
    Reset();
}

void SCropData::Reset()
{
    bCropUsed = false;
    rectCrop.Set(0.0f, 0.0f, 1.0f, 1.0f);
    fAspectRatio = -1.0f;
    fHelpLineRatio = -1.0f;
    bCenterMark = false;
    bCenterCrop = false;
    bHelpLineFlipX = false;
    bHelpLineFlipY = false;
    iHelpLines = 0;
    aspectRatio = CAspectRatio();
    bTextBottom = true;
    bTextBackground = false;
    ResetScale();
    iTextSize = 1;
    strText.clear();
    strFont = QStringLiteral("Arial");
}

void SCropData::ResetScale()
{
    bScaleUsed = false;
    fScale = 1.0f;
    iScalePreset = -1;
    iSrcWidth = iSrcHeight = -1;
    iDstWidth = iDstHeight = -1;
    iUserWidth = iUserHeight = -1;
}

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
