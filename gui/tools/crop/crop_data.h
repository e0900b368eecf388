#pragma once
// The crop window's records: the ratio preset with its two terms, the crop
// settings and what the window returns.

#include "foundation/clamped.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

class CAspectRatio
{
public:
    // Preset numbers 0..71; 0 is free, 1 the image's own proportion.
    enum ERatios : qint32
    {
        eFREE = 0,
        eIMAGE = 1,
        eUSER = 2,
        eCOUNT = 72
    };

    CAspectRatio() = default;

    // Terms clamped into 1..999.99.
    void SetValues(float a, float b, ERatios ratio);
    // The preset's terms; a number outside 0..71 leaves both terms at -1.
    void Set(ERatios ratio);

    // The stored name of a preset (its keys joined by "___SPACE___"), its
    // display name (each key translated) and its terms; false outside 0..71.
    static QString PresetKey(int ratio);
    static QString PresetName(int ratio);
    static bool PresetTerms(int ratio, float* a, float* b);
    // A separator precedes this preset in the list.
    static bool PresetStartsGroup(int ratio);
    // Registers ERatios as "CAspectRatio::ERatios"; returns its id.
    static int RegisterMetaType();

    ERatios eRatio = eFREE;
    float fImageA = 1.0f;
    float fImageB = 1.0f;
    float fA = 1.0f;
    float fB = 1.0f;
};

Q_DECLARE_METATYPE(CAspectRatio::ERatios)

// The crop settings; Reset restores the defaults.
struct SCropData
{
    SCropData();
    void Reset();

    bool bCropUsed;
    Helper::CClampedRectF rectCrop;   // relative to the image, 0..1
    float fAspectRatio;               // fA / fB, -1 free
    float fHelpLineRatio;             // 0.38196602, 0.33333334 or -1
    bool bCenterMark;
    bool bCenterCrop;
    bool bHelpLineFlipX;
    bool bHelpLineFlipY;
    int iHelpLines;                   // 0 none, 1 section lines, 2 golden spiral
    CAspectRatio aspectRatio;
    bool bTextBottom;
    bool bTextBackground;
    bool bScaleUsed;
    float fScale;
    int iScalePreset;
    int iSrcWidth;
    int iSrcHeight;
    int iDstWidth;
    int iDstHeight;
    int iUserWidth;
    int iUserHeight;
    int iTextSize;                    // 0 small, 1 medium, 2 large
    QString strText;
    QString strFont;

    // The scale fields (bScaleUsed .. iUserHeight) back to their defaults.
    void ResetScale();
    // The scale fields copied from another record.
    void CopyScale(const SCropData& other);
};

// What the crop window's Show returns: eResult 0 (accepted) or 1 (rejected).
struct SCropResult
{
    int eResult = 1;
    SCropData settings;
};
