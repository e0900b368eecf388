/*
 * Maps value and flag ids to cells of the block, clamps values on the way in and out, and converts
 * a record to and from QSettings. One hand-written cell order is turned round at compile time into
 * the lookup that the getters and setters share. Store writes the header group, then passes the
 * ids one by one to WriteToSettings; Load resets the record, reads the header and takes each value
 * from the file or the fallback. Load refuses nothing itself: IsValid has to be called afterwards
 * to judge the header.
 */
#include "model/raw_module_data.h"

#include "foundation/helper_math.h"
#include "foundation/raw_module_statics.h"
#include "foundation/safe_save.h"

#include <QSettings>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

namespace {

using Block = SRawModuleValueBlock;

// Counted from the start of the block, protect cells included, so cell 95 is aValues[92]; the
// asserts below tie both numbers to the -1 entries of the order table.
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
    // Turns the order round: position 52 of the table holds id 62, so id 62 gets cell 52 + 3 = 55.
    std::array<int, Block::kFloatValueCount> cells{};
    for (int c = 0; c < Block::kCellCount - Block::kProtectCellCount; ++c)
        if (kCellOrder[c] >= 0)
            cells[kCellOrder[c]] = c + Block::kProtectCellCount;
    return cells;
}
constexpr std::array<int, Block::kFloatValueCount> kCellOfValue = MakeCellTable();

// An id left out of the table would keep cell 0 in the lookup, and GetFloatCell would then index
// aValues at -3; a doubled id would leave a cell that no id reaches. An id above 122 does not
// compile either, as it would index past seen in a constant expression.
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

// Indexed by value id, so the order must follow the enum exactly: a name moved by one place would
// store values under a neighbour's key. After a renaming, profiles holding the old key get the
// fallback for that value.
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

// Takes an int because a cast can put any number into the enum; the lookup and the name table are
// indexed only behind this test.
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

// Clamps on reading too, since a caller may have stored anything through GetFloatCell: a cell of
// 1.3 reads as 1 and keeps its 1.3.
float SRawModuleValueBlock::GetValue(EValueFloat value) const
{
    const float* cell = GetFloatCell(value);
    // NaN reads as 0 like any value below the range.
    return cell && *cell > 0.0f ? std::min(*cell, 1.0f) : 0.0f;
}

// The comparison is false for NaN, so NaN is stored as 0; std::clamp alone would let it into the
// cell.
void SRawModuleValueBlock::SetValue(EValueFloat value, float v)
{
    if (float* cell = GetFloatCell(value))
        *cell = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

// Flags use the integer member of their cells; an integer 1 read as a float would be a number
// barely above zero.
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

// The block has no initialisers of its own, so the constructor relies on this to set all 128
// cells: 123 values, 2 flags and 3 protect cells.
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

// Compares through the getters, so records with different bytes can be equal: cells of 1.3 and 1
// both read as 1, flag cells of 5 and 1 both as set.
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

// ---- Settings file form ---------------------------------------------------------------------

namespace {

const QString kHeaderGroup = QStringLiteral("Header");
const QString kParamGroup = QStringLiteral("Param");

// QSettings takes the slash as a group separator, as in Param/eEXPOSE_EV. The path counts from the
// group open at the time, so none may be open when the key is used.
QString ParamKey(const QString& name)
{
    return kParamGroup + QLatin1Char('/') + name;
}

// An integer header field; fallback when the key is missing, invalid when it
// holds anything but an integer.
int ReadHeaderInt(QSettings* pSettings, const char* key, int fallback, int invalid)
{
    const QVariant v = pSettings->value(kHeaderGroup + QLatin1Char('/') + QLatin1String(key));
    if (!v.isValid())
        return fallback;
    bool ok = false;
    int result = 0;
    // INI files give numbers back as text, other storage forms may give integers, so both are
    // taken. Any other type, such as a double, leaves ok false and yields invalid.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const qlonglong l = v.toLongLong(&ok);
        // Checked before the value is used as an int: 4294967297 would otherwise be cut to 1 and
        // pass as a real version.
        ok = ok && l >= INT32_MIN && l <= INT32_MAX;
        result = int(l);
        break;
    }
    case QMetaType::QString:
        result = v.toString().trimmed().toInt(&ok);
        break;
    default:
        break;
    }
    return ok ? result : invalid;
}

} // namespace

// A bool is refused, so a stored true does not become 1.0. On failure pResult keeps what it held.
bool SRawModuleData::VariantToFloat(const QVariant& value, float* pResult)
{
    bool ok = false;
    double d = 0.0;
    switch (value.typeId()) {
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        d = value.toDouble(&ok);
        break;
    case QMetaType::QString:
        // The C locale's number form, as Qt writes it.
        d = value.toString().trimmed().toDouble(&ok);
        break;
    default:
        break;
    }
    // The texts nan and inf convert with ok set, so finiteness needs its own test.
    if (!ok || !std::isfinite(d))
        return false;
    *pResult = float(d);
    return true;
}

// Stricter than QVariant::toBool, which takes any non-zero number as true: here 2 is refused and
// ReadBool gives its default.
bool SRawModuleData::VariantToBool(const QVariant& value, bool* pResult)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        *pResult = value.toBool();
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const qlonglong l = value.toLongLong();
        if (l != 0 && l != 1)
            return false;
        *pResult = l == 1;
        return true;
    }
    case QMetaType::QString: {
        const QString t = value.toString().trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1")) {
            *pResult = true;
            return true;
        }
        if (t == QLatin1String("false") || t == QLatin1String("0")) {
            *pResult = false;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// The range is not checked here: a stored 1.5 comes back as 1.5 and is cut to 1 by SetValue in
// ReadFromSettings.
float SRawModuleData::ReadFloat(QSettings* pSettings, const QString& strKey, float fDefault)
{
    float v = fDefault;
    if (!pSettings || !VariantToFloat(pSettings->value(strKey), &v))
        return fDefault;
    return v;
}

bool SRawModuleData::ReadBool(QSettings* pSettings, const QString& strKey, bool bDefault)
{
    bool v = bDefault;
    if (!pSettings || !VariantToBool(pSettings->value(strKey), &v))
        return bDefault;
    return v;
}

// Sets keys and removes none, so a key already there for a value now inactive stays; Load passes
// over it while the value is inactive.
void SRawModuleData::Store(QSettings* pSettings) const
{
    if (!pSettings)
        return;
    pSettings->beginGroup(kHeaderGroup);
    pSettings->setValue(QStringLiteral("iVersionMajor"), iVersionMajor);
    pSettings->setValue(QStringLiteral("iVersionMinor"), iVersionMinor);
    pSettings->setValue(QStringLiteral("strName"), strName);
    pSettings->setValue(QStringLiteral("strHash"), strHash);
    pSettings->setValue(QStringLiteral("iType"), iType);
    // Has to come before the values: ParamKey counts from the open group, so they would otherwise
    // land under Header/Param, where Load does not look.
    pSettings->endGroup();
    std::cout << "SRawModuleData::Store() -> File: " << Helper::SettingsFilePath(*pSettings).toLatin1().constData() << std::endl;
    for (int id = 0; id < kFloatValueCount; ++id)
        WriteToSettings(EValueFloat(id), pSettings);
    WriteToSettings(eDISTORTION_AUTOFIT, pSettings);
    WriteToSettings(ePANORAMA_MODE, pSettings);
}

void SRawModuleData::WriteToSettings(EValueFloat eValue, QSettings* pSettings) const
{
    const QString name = GetValueName(eValue);
    if (!IsActiveFloatValue(eValue)) {
        std::cout << "  SRawModuleData::WriteToSettings() -> Skipping unused value '" << name.toLatin1().constData()
                  << "'." << std::endl;
        return;
    }
    if (pSettings)
        pSettings->setValue(ParamKey(name), QVariant(GetValue(eValue)));
}

// An INI file holds the bool as the text true or false, other forms may keep the type;
// VariantToBool reads both.
void SRawModuleData::WriteToSettings(EValueBool eValue, QSettings* pSettings) const
{
    const QString name = GetValueName(eValue);
    if (!IsActiveBoolValue(eValue)) {
        std::cout << "  SRawModuleData::WriteToSettings() -> Skipping unused value '" << name.toLatin1().constData()
                  << "'." << std::endl;
        return;
    }
    if (pSettings)
        pSettings->setValue(ParamKey(name), QVariant(GetFlag(eValue)));
}

// The fallback must be another record than this one, since Reset clears this one before the
// fallback's values are read. Its header and protect cells are not used: the protect cells end up
// with Reset's defaults.
void SRawModuleData::Load(QSettings* pSettings, const SRawModuleData& fallback)
{
    Reset();
    if (pSettings) {
        // A missing or unreadable version gives 0 instead of Reset's 1, so that IsValid refuses
        // the profile.
        iVersionMajor = ReadHeaderInt(pSettings, "iVersionMajor", 0, 0);
        iVersionMinor = ReadHeaderInt(pSettings, "iVersionMinor", 0, 0);
        strName = pSettings->value(kHeaderGroup + QStringLiteral("/strName")).toString();
        strHash = pSettings->value(kHeaderGroup + QStringLiteral("/strHash")).toString();
        // Missing and unreadable differ here: no key means 0, a camera profile, while anything but
        // an integer gives -1, which is neither profile type.
        iType = ReadHeaderInt(pSettings, "iType", 0, -1);
    } else {
        iVersionMajor = 0;
        iVersionMinor = 0;
    }
    // Runs without settings too; the values then all come from the fallback.
    for (int id = 0; id < kFloatValueCount; ++id)
        ReadFromSettings(EValueFloat(id), pSettings, fallback);
    ReadFromSettings(eDISTORTION_AUTOFIT, pSettings, fallback);
    ReadFromSettings(ePANORAMA_MODE, pSettings, fallback);
}

// For an inactive value the file is not asked, even if it holds the key. For an active one
// SetValue clamps what the file gives.
void SRawModuleData::ReadFromSettings(EValueFloat eValue, QSettings* pSettings, const SRawModuleData& fallback)
{
    const float d = fallback.GetValue(eValue);
    if (!IsActiveFloatValue(eValue)) {
        SetValue(eValue, d);
        return;
    }
    SetValue(eValue, ReadFloat(pSettings, ParamKey(GetValueName(eValue)), d));
}

void SRawModuleData::ReadFromSettings(EValueBool eValue, QSettings* pSettings, const SRawModuleData& fallback)
{
    const bool d = fallback.GetFlag(eValue);
    if (!IsActiveBoolValue(eValue)) {
        SetFlag(eValue, d);
        return;
    }
    SetFlag(eValue, ReadBool(pSettings, ParamKey(GetValueName(eValue)), d));
}

// Stops at the first failure, so a refused profile writes one line. The minor version is not
// checked, and any major version from 1 up passes.
bool SRawModuleData::IsValid(const QString& strExpectedHash, int iExpectedType) const
{
    if (strName.isEmpty() || strHash.isEmpty()) {
        std::cout << "strName isn't valid: " << strName.toLatin1().constData() << std::endl;
        return false;
    }
    if (iType != iExpectedType) {
        std::cout << "iType isn't valid: " << iType << " - Expected: " << iExpectedType << std::endl;
        return false;
    }
    if (strHash != strExpectedHash) {
        std::cout << "strHash isn't valid: " << strHash.toLatin1().constData() << std::endl;
        return false;
    }
    if (iVersionMajor < 1) {
        std::cout << "iVersionMajor isn't valid: " << iVersionMajor << std::endl;
        return false;
    }
    return true;
}
