#pragma once
// The RAW adjustment record: 123 values normalised to 0..1 and 2 flags, kept
// behind three protect cells in one 512-byte value block whose cell order the
// image engine reads, plus the header that names a stored profile.

#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>

// The value block on its own: the part of a record that is copied as one unit
// and handed to the series and the engine.
struct SRawModuleValueBlock
{
    // Value ids; the enumerator names are the storage keys. Id 60, the hue
    // angle ("Farbwinkel"), has no stored name.
    enum EValueFloat : int
    {
        eWHITEBALANCE_TEMPERATURE,
        eWHITEBALANCE_RED,
        eWHITEBALANCE_GREEN,
        eWHITEBALANCE_BLUE,
        eDENOISE_QUALITY,
        eDENOISE_NOISE,
        eDENOISE_COLOR,
        eDENOISE_COLORCLOUDS,
        eDENOISE_BANDING,
        eDENOISE_SMOOTH,
        eDENOISE_HOTPIXEL,
        eDENOISE_SHARPEN,
        eCOLORBALANCE_CR,
        eCOLORBALANCE_MG,
        eCOLORBALANCE_YB,
        eCOLORBALANCE_WHITE,
        eCOLORBALANCE_WHITE_CR,
        eCOLORBALANCE_WHITE_MG,
        eCOLORBALANCE_WHITE_YB,
        eCOLORBALANCE_BLACK,
        eCOLORBALANCE_BLACK_CR,
        eCOLORBALANCE_BLACK_MG,
        eCOLORBALANCE_BLACK_YB,
        eEXPOSE_EV,
        eEXPOSE_EV_FINE,
        eEXPOSE_BRILLIANCE,
        eEXPOSE_GAMMA,
        eEXPOSE_DYN_BRIGHTNESS,
        eEXPOSE_CONTRAST,
        eEXPOSE_SHADOWS,
        eEXPOSE_LIGHTS,
        eEXPOSE_SOFTCONTRAST,
        eEXPOSE_BALANCE_SHADOWS,
        eEXPOSE_BALANCE_LIGHTS,
        eEXPOSE_BLACKPOINT,
        eEXPOSE_WHITEPOINT,
        eEXPOSE_DEEPSHADOWS,
        eEXPOSE_HIGHLIGHTS,
        eDETAIL_CLARITY,
        eDETAIL_CLARITY_SHADOWS,
        eDETAIL_CLARITY_MIDTONES,
        eDETAIL_CLARITY_LIGHTS,
        eDETAIL_MICRODETAIL,
        eDETAIL_MICRODETAIL_SHADOWS,
        eDETAIL_MICRODETAIL_MIDTONES,
        eDETAIL_MICRODETAIL_LIGHTS,
        eDETAIL_SOFTDETAIL,
        eCOLOR_CA_GREEN,
        eCOLOR_CA_BLUE,
        eCOLOR_CA_RED,
        eCOLOR_ABERRATION,
        eCOLOR_DYNAMIC,
        eCOLOR_INTENSITY,
        eCOLOR_SHADOWS,
        eCOLOR_LIGHTS,
        eCOLOR_PASTELL,
        eCOLOR_BLEACHBYPASS,
        eCOLOR_GAMMA_RED,
        eCOLOR_GAMMA_GREEN,
        eCOLOR_GAMMA_BLUE,
        eCOLOR_HUEANGLE,
        eCOLOR_RYBHUE,
        eCOLOR_DYNAMICADAPTIVE,
        ePALETTE_RED,
        ePALETTE_ORANGE,
        ePALETTE_YELLOW,
        ePALETTE_GREEN,
        ePALETTE_CYAN,
        ePALETTE_BLUE,
        ePALETTE_PURPLE,
        ePALETTE_MAGENTA,
        eDISTORTION_VIGNETTE,
        eDISTORTION_LENS,
        eDISTORTION_ROTATE,
        eDISTORTION_VERTICAL,
        eDISTORTION_HORIZONTAL,
        eDISTORTION_ZOOM,
        eDISTORTION_TRAPEZH,
        eDISTORTION_TRAPEZV,
        eDISTORTION_STRETCHV,
        eDISTORTION_STRETCHH,
        eDISTORTION_ASPECT,
        eDISTORTION_SCROLLH,
        eDISTORTION_SCROLLV,
        eFX_FOG,
        eFX_HIGHLIGHTS,
        eFX_VEILINGGLARE,
        eFX_POLFILTER,
        eFX_GAUSS_BLUR,
        eFX_AURA,
        eFX_SEPIA,
        eFX_GRAIN,
        eFX_FRACTALGRAIN,
        eFX_ND_TOP,
        eFX_ND_BOTTOM,
        eFX_ND_LEFT,
        eFX_ND_RIGHT,
        eCOLORFILTER_RED,
        eCOLORFILTER_ORANGE,
        eCOLORFILTER_YELLOW,
        eCOLORFILTER_YELLOGREEN,
        eCOLORFILTER_GREEN,
        eCOLORFILTER_CYAN,
        eCOLORFILTER_BLUE,
        eCOLORFILTER_PURPLE,
        eAI_JPGARTIFACTS,
        eAI_DAYTONIGHT,
        eAI_OPTIMIZE,
        eAI_SUNLIGHT,
        eAI_COMPRESS,
        eAI_MICRODETAILS,
        eAI_SHARPEN,
        eAI_DENOISE,
        eAI_GLAMOUR,
        eAI_DETAILS,
        eAI_COLORBALANCE,
        eAI_COLORAGE,
        eAI_BLUESHADOW,
        eAI_DEHAZE,
        eAI_HDRCONTRAST,
        eAI_LANDSCAPE_SUNSET,
        eAI_LANDSCAPE_AUTUMN,
        eAI_LANDSCAPE_WINTER
    };
    enum EValueBool : int
    {
        eDISTORTION_AUTOFIT = 0,
        ePANORAMA_MODE = 1
    };
    static constexpr int kFloatValueCount = 123;
    static constexpr int kFlagCount = 2;
    static constexpr int kCellCount = 128;
    static constexpr int kProtectCellCount = 3;

    union UCell
    {
        float f;
        int32_t i;
    };

    int32_t iProtectMaskPreset;     // cell 0: protect mask preset, 0 none
    int32_t iShowProtectMask;       // cell 1: 1 shows the mask instead of adjusting
    float fProtectMaskSoftness;     // cell 2
    UCell aValues[kCellCount - kProtectCellCount];   // cells 3..127 in the fixed cell order

    // Cell of a float value, null for an id outside 0..122. Stores through
    // the pointer are not clamped.
    float* GetFloatCell(EValueFloat value);
    const float* GetFloatCell(EValueFloat value) const;
    // The cell clamped to 0..1; 0 for an id without a cell.
    float GetValue(EValueFloat value) const;
    // Stores the value clamped to 0..1; nothing for an id without a cell.
    void SetValue(EValueFloat value, float v);
    // Cell of a flag (cell 95 or 127), null for any other id.
    int32_t* GetFlagCell(EValueBool value);
    const int32_t* GetFlagCell(EValueBool value) const;
    // Any non-zero cell reads as set; false for an id without a cell.
    bool GetFlag(EValueBool value) const;
    void SetFlag(EValueBool value, bool on);
};

static_assert(sizeof(SRawModuleValueBlock) == 512, "the value block is 128 cells of 4 bytes");
static_assert(offsetof(SRawModuleValueBlock, aValues) == 12, "three protect cells come first");

class QSettings;

// The whole record: the value block, then the header of a stored profile.
struct SRawModuleData : SRawModuleValueBlock
{
    QString strName;
    QString strHash;
    int iType = 0;           // 0 camera profile, 1 user profile
    int iVersionMajor = 1;
    int iVersionMinor = 0;

    SRawModuleData() { Reset(); }

    // Every value 0, both flags clear, no protection with softness 0.05,
    // empty header of version 1.0.
    void Reset();
    // Equal values (fuzzy, after clamping) and equal flags; the protect cells
    // and the header are not compared.
    bool IsEqual(const SRawModuleData& other) const;

    // Storage name of an id; "___UNKNOWN___" for id 60 and ids without a cell.
    static QString GetValueName(EValueFloat value);
    static QString GetValueName(EValueBool value);

    // Settings file form: the group "Header" and, in the group "Param", one
    // key per value that is active in the content registry. Store writes the
    // header and the active values; inactive ones get a skip line and no key.
    void Store(QSettings* pSettings) const;
    void WriteToSettings(EValueFloat eValue, QSettings* pSettings) const;
    void WriteToSettings(EValueBool eValue, QSettings* pSettings) const;
    // Replaces the whole record by the file's content; inactive and missing
    // values come from fallback. A header number that is not an integer reads
    // as -1 (type) or 0 (versions), so the check below refuses it.
    void Load(QSettings* pSettings, const SRawModuleData& fallback);
    void ReadFromSettings(EValueFloat eValue, QSettings* pSettings, const SRawModuleData& fallback);
    void ReadFromSettings(EValueBool eValue, QSettings* pSettings, const SRawModuleData& fallback);
    // One read with a default: fDefault for a missing key, a value that is
    // not a number (or not finite); bDefault for anything but a bool, 0/1 or
    // the texts true/false.
    static float ReadFloat(QSettings* pSettings, const QString& strKey, float fDefault);
    static bool ReadBool(QSettings* pSettings, const QString& strKey, bool bDefault);
    // Conversions of one stored variant, as the two reads use them.
    static bool VariantToFloat(const QVariant& value, float* pResult);
    static bool VariantToBool(const QVariant& value, bool* pResult);
    // Header check of a stored profile; each refusal writes its line.
    bool IsValid(const QString& strExpectedHash, int iExpectedType) const;
};
