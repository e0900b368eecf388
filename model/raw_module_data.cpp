#include "model/raw_module_data.h"

#include "foundation/helper_math.h"

#include <algorithm>
#include <array>

namespace {

using Block = SRawModuleValueBlock;

constexpr int kAutofitCell = 95;
constexpr int kPanoramaCell = 127;

// Value ids in cell order from cell 3 on; -1 marks the two flag cells.
constexpr int kCellOrder[Block::kCellCount - Block::kProtectCellCount] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,
    18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,
    36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  62,  52,
    53,  54,  55,  56,  57,  58,  59,  60,  61,  63,  64,  65,  66,  67,  68,  69,  70,  97,
    98,  99,  100, 101, 102, 103, 104, 71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,
    82,  83,  -1,  84,  85,  86,  87,  90,  91,  92,  88,  89,  93,  94,  95,  96,  105, 107,
    109, 110, 106, 108, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, -1};

// Cell of every float id.
constexpr std::array<int, Block::kFloatValueCount> MakeCellTable()
{
    std::array<int, Block::kFloatValueCount> cells{};
    for (int c = 0; c < Block::kCellCount - Block::kProtectCellCount; ++c)
        if (kCellOrder[c] >= 0)
            cells[kCellOrder[c]] = c + Block::kProtectCellCount;
    return cells;
}
constexpr std::array<int, Block::kFloatValueCount> kCellOfValue = MakeCellTable();

constexpr bool EveryIdHasOneCell()
{
    int seen[Block::kFloatValueCount] = {};
    for (int v : kCellOrder)
        if (v >= 0)
            ++seen[v];
    for (int n : seen)
        if (n != 1)
            return false;
    return true;
}
static_assert(EveryIdHasOneCell());
static_assert(kCellOrder[kAutofitCell - Block::kProtectCellCount] == -1);
static_assert(kCellOrder[kPanoramaCell - Block::kProtectCellCount] == -1);

const char* const kValueNames[Block::kFloatValueCount] = {
    "eWHITEBALANCE_TEMPERATURE", "eWHITEBALANCE_RED", "eWHITEBALANCE_GREEN", "eWHITEBALANCE_BLUE",
    "eDENOISE_QUALITY", "eDENOISE_NOISE", "eDENOISE_COLOR", "eDENOISE_COLORCLOUDS", "eDENOISE_BANDING",
    "eDENOISE_SMOOTH", "eDENOISE_HOTPIXEL", "eDENOISE_SHARPEN", "eCOLORBALANCE_CR", "eCOLORBALANCE_MG",
    "eCOLORBALANCE_YB", "eCOLORBALANCE_WHITE", "eCOLORBALANCE_WHITE_CR", "eCOLORBALANCE_WHITE_MG",
    "eCOLORBALANCE_WHITE_YB", "eCOLORBALANCE_BLACK", "eCOLORBALANCE_BLACK_CR", "eCOLORBALANCE_BLACK_MG",
    "eCOLORBALANCE_BLACK_YB", "eEXPOSE_EV", "eEXPOSE_EV_FINE", "eEXPOSE_BRILLIANCE", "eEXPOSE_GAMMA",
    "eEXPOSE_DYN_BRIGHTNESS", "eEXPOSE_CONTRAST", "eEXPOSE_SHADOWS", "eEXPOSE_LIGHTS", "eEXPOSE_SOFTCONTRAST",
    "eEXPOSE_BALANCE_SHADOWS", "eEXPOSE_BALANCE_LIGHTS", "eEXPOSE_BLACKPOINT", "eEXPOSE_WHITEPOINT",
    "eEXPOSE_DEEPSHADOWS", "eEXPOSE_HIGHLIGHTS", "eDETAIL_CLARITY", "eDETAIL_CLARITY_SHADOWS",
    "eDETAIL_CLARITY_MIDTONES", "eDETAIL_CLARITY_LIGHTS", "eDETAIL_MICRODETAIL", "eDETAIL_MICRODETAIL_SHADOWS",
    "eDETAIL_MICRODETAIL_MIDTONES", "eDETAIL_MICRODETAIL_LIGHTS", "eDETAIL_SOFTDETAIL", "eCOLOR_CA_GREEN",
    "eCOLOR_CA_BLUE", "eCOLOR_CA_RED", "eCOLOR_ABERRATION", "eCOLOR_DYNAMIC", "eCOLOR_INTENSITY",
    "eCOLOR_SHADOWS", "eCOLOR_LIGHTS", "eCOLOR_PASTELL", "eCOLOR_BLEACHBYPASS", "eCOLOR_GAMMA_RED",
    "eCOLOR_GAMMA_GREEN", "eCOLOR_GAMMA_BLUE", nullptr, "eCOLOR_RYBHUE", "eCOLOR_DYNAMICADAPTIVE",
    "ePALETTE_RED", "ePALETTE_ORANGE", "ePALETTE_YELLOW", "ePALETTE_GREEN", "ePALETTE_CYAN", "ePALETTE_BLUE",
    "ePALETTE_PURPLE", "ePALETTE_MAGENTA", "eDISTORTION_VIGNETTE", "eDISTORTION_LENS", "eDISTORTION_ROTATE",
    "eDISTORTION_VERTICAL", "eDISTORTION_HORIZONTAL", "eDISTORTION_ZOOM", "eDISTORTION_TRAPEZH",
    "eDISTORTION_TRAPEZV", "eDISTORTION_STRETCHV", "eDISTORTION_STRETCHH", "eDISTORTION_ASPECT",
    "eDISTORTION_SCROLLH", "eDISTORTION_SCROLLV", "eFX_FOG", "eFX_HIGHLIGHTS", "eFX_VEILINGGLARE",
    "eFX_POLFILTER", "eFX_GAUSS_BLUR", "eFX_AURA", "eFX_SEPIA", "eFX_GRAIN", "eFX_FRACTALGRAIN", "eFX_ND_TOP",
    "eFX_ND_BOTTOM", "eFX_ND_LEFT", "eFX_ND_RIGHT", "eCOLORFILTER_RED", "eCOLORFILTER_ORANGE",
    "eCOLORFILTER_YELLOW", "eCOLORFILTER_YELLOGREEN", "eCOLORFILTER_GREEN", "eCOLORFILTER_CYAN",
    "eCOLORFILTER_BLUE", "eCOLORFILTER_PURPLE", "eAI_JPGARTIFACTS", "eAI_DAYTONIGHT", "eAI_OPTIMIZE",
    "eAI_SUNLIGHT", "eAI_COMPRESS", "eAI_MICRODETAILS", "eAI_SHARPEN", "eAI_DENOISE", "eAI_GLAMOUR",
    "eAI_DETAILS", "eAI_COLORBALANCE", "eAI_COLORAGE", "eAI_BLUESHADOW", "eAI_DEHAZE", "eAI_HDRCONTRAST",
    "eAI_LANDSCAPE_SUNSET", "eAI_LANDSCAPE_AUTUMN", "eAI_LANDSCAPE_WINTER"};

const QString& Unknown()
{
    static const QString s = QStringLiteral("___UNKNOWN___");
    return s;
}

bool HasCell(int value) { return value >= 0 && value < Block::kFloatValueCount; }

} // namespace

float* SRawModuleValueBlock::GetFloatCell(EValueFloat value)
{
    return HasCell(value) ? &aValues[kCellOfValue[value] - kProtectCellCount].f : nullptr;
}

const float* SRawModuleValueBlock::GetFloatCell(EValueFloat value) const
{
    return HasCell(value) ? &aValues[kCellOfValue[value] - kProtectCellCount].f : nullptr;
}

float SRawModuleValueBlock::GetValue(EValueFloat value) const
{
    const float* cell = GetFloatCell(value);
    // NaN reads as 0 like any value below the range.
    return cell && *cell > 0.0f ? std::min(*cell, 1.0f) : 0.0f;
}

void SRawModuleValueBlock::SetValue(EValueFloat value, float v)
{
    if (float* cell = GetFloatCell(value))
        *cell = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

int32_t* SRawModuleValueBlock::GetFlagCell(EValueBool value)
{
    switch (value) {
    case eDISTORTION_AUTOFIT:
        return &aValues[kAutofitCell - kProtectCellCount].i;
    case ePANORAMA_MODE:
        return &aValues[kPanoramaCell - kProtectCellCount].i;
    }
    return nullptr;
}

const int32_t* SRawModuleValueBlock::GetFlagCell(EValueBool value) const
{
    return const_cast<SRawModuleValueBlock*>(this)->GetFlagCell(value);
}

bool SRawModuleValueBlock::GetFlag(EValueBool value) const
{
    const int32_t* cell = GetFlagCell(value);
    return cell && *cell != 0;
}

void SRawModuleValueBlock::SetFlag(EValueBool value, bool on)
{
    if (int32_t* cell = GetFlagCell(value))
        *cell = on ? 1 : 0;
}

void SRawModuleData::Reset()
{
    iVersionMajor = 1;
    iVersionMinor = 0;
    strName.clear();
    strHash.clear();
    iType = 0;
    for (int id = 0; id < kFloatValueCount; ++id)
        SetValue(EValueFloat(id), 0.0f);
    SetFlag(eDISTORTION_AUTOFIT, false);
    SetFlag(ePANORAMA_MODE, false);
    iProtectMaskPreset = 0;
    iShowProtectMask = 0;
    fProtectMaskSoftness = 0.05f;
}

bool SRawModuleData::IsEqual(const SRawModuleData& other) const
{
    for (int id = 0; id < kFloatValueCount; ++id)
        if (!Helper::FuzzyEqual(GetValue(EValueFloat(id)), other.GetValue(EValueFloat(id))))
            return false;
    return GetFlag(eDISTORTION_AUTOFIT) == other.GetFlag(eDISTORTION_AUTOFIT) &&
           GetFlag(ePANORAMA_MODE) == other.GetFlag(ePANORAMA_MODE);
}

QString SRawModuleData::GetValueName(EValueFloat value)
{
    if (!HasCell(value) || !kValueNames[value])
        return Unknown();
    return QString::fromLatin1(kValueNames[value]);
}

QString SRawModuleData::GetValueName(EValueBool value)
{
    switch (value) {
    case eDISTORTION_AUTOFIT:
        return QStringLiteral("eDISTORTION_AUTOFIT");
    case ePANORAMA_MODE:
        return QStringLiteral("ePANORAMA_MODE");
    }
    return Unknown();
}
