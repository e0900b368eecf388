/*
 * Reads and writes a preset's operator stack as a settings file, answers questions about
 * neighbouring operators, and holds the hooks through which the dock and the editing modules are
 * reached. On reading, the file is checked first, then its operator groups are taken in sorted
 * order, each kernel is looked up in the dock's catalogue if there is a dock, and the parameter
 * blocks are filled with clamped values. Values are stored as whole thousandths, and zeros are
 * left out on writing and restored by default on reading. The CPU queries walk the same stack
 * outward from an index. The hooks are file-wide pointers that start as null, and the calls
 * through them have a fallback for that case.
 */
#include "model/postprocessing.h"

#include "engine/editing/mp_color_layers.h"
#include "engine/editing/mp_painter_effects.h"
#include "engine/runtime/mp_blend.h"
#include "engine/operators/mp_params.h"
#include "foundation/file_guard.h"
#include "foundation/safe_save.h"
#include "model/exposure_series.h"
#include "model/postprocessing_dock.h"
#include "model/shared_services.h"
#include "pipeline/mp_kernel_traits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The name among names equal to want without regard to letter case, else an
// empty string (QSettings compares exactly on Linux).
QString FindName(const QStringList& names, const QString& want)
{
    for (const QString& n : names)
        if (n.compare(want, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

// Sees only the group the settings object is in at the moment, so callers enter the operator,
// block or array entry first. The result is the spelling found in the file, which is what
// s.value() needs; it is empty when there is no such key.
QString FindKey(const QSettings& s, const QString& want)
{
    return FindName(s.childKeys(), want);
}

// A key that is absent gives the fallback, so older or shorter files read with defaults instead of
// failing.
QVariant ReadKey(const QSettings& s, const QString& want, const QVariant& fallback = QVariant())
{
    const QString key = FindKey(s, want);
    return key.isEmpty() ? fallback : s.value(key, fallback);
}

// Readers compare the name at position i with the expected name for i, so the order matters. Plain
// string order equals number order here because operator numbers are padded to six digits and
// block keys run 0 to 9, then a to f.
QStringList SortedGroups(const QSettings& s)
{
    QStringList groups = s.childGroups();
    std::sort(groups.begin(), groups.end());
    return groups;
}

// Whether path is a preset that can be read: a regular file of a sane size,
// text without NUL bytes, in the settings format, holding a header key or
// the first operator. Otherwise error names the file and the reason.
bool CheckPresetFile(const QString& path, QString* error)
{
    // Nothing here touches a CPostProcessing object, which lets Load refuse a file while the
    // current setting is still whole. The error pointer may be null.
    bool ok = false;
    const QByteArray data = Helper::ReadCheckedFile(path, Helper::ReadLimit::Preset, &ok, error);
    if (!ok)
        return false;
    bool preset = !data.contains('\0');
    if (preset) {
        const Helper::CSettingsFile s(path, Helper::ReadLimit::Preset);
        preset = s.status() == QSettings::NoError;
        bool known = false;
        // One hit is enough: a preset with a header but no operators passes, and so does one with
        // operators but no header.
        for (const char* key : { "TimeStamp", "DisplayName", "Category", "SearchTag", "VersionMajor" })
            known = known || !FindName(s.childKeys(), QLatin1String(key)).isEmpty();
        known = known || !FindName(s.childGroups(), QStringLiteral("Operator_000000")).isEmpty();
        preset = preset && known;
        // Exactly 1000 operators still pass; 1001 are refused.
        if (preset && CPostProcessing::CountOperatorGroups(s) > CPostProcessing::kMaxFileOperators) {
            if (error)
                *error = QCoreApplication::translate("CPostProcessing",
                                                     "Die Datei %1 ist beschädigt: mehr als %2 Operatoren.")
                             .arg(QDir::toNativeSeparators(path))
                             .arg(CPostProcessing::kMaxFileOperators);
            // Returns at once so that the general message below does not replace the more precise
            // one just set.
            return false;
        }
    }
    if (!preset && error)
        *error = QCoreApplication::translate("CPostProcessing", "Die Datei %1 ist keine lesbare Voreinstellung.")
                     .arg(QDir::toNativeSeparators(path));
    return preset;
}

// Values a block of this kind keeps from the file; -1 drops the block.
int BlockValueLimit(int kind)
{
    // No limit may exceed the 256 floats of pfValues, because ReadBlocks uses it as the only bound
    // on its write index.
    switch (kind) {
    case eSLIDER: return 1;
    case ePOS: return 2;
    case eCOMBO: return 2;
    case eSPLINE: return 12;
    case eCOLOR: return 5;
    case eLINE: return 4;
    case eGEO: return 256;
    default: return -1;
    }
}

// The largest value index of a block of this kind may hold (a whole number):
// what its control shows. Every value is relative to its control (a slider position, a point or
// colour of the image 0..1) except a layer's blend mode and opacity (0..100)
// and a shape set's direction (0 unused, 1 adds, 2 subtracts).
uint32_t BlockValueMaximum(int kind, int index)
{
    switch (kind) {
    case eCOMBO: return index == 0 ? uint32_t(MP_LAYER_METHOD_COUNT - 1) : 100u;
    // Shapes take eight values each, with the direction first: indices 0, 8, 16 and so on may
    // reach 2, the others 1.
    case eGEO: return index % 8 == 0 ? 2u : 1u;
    default: return 1u;
    }
}

// value x 1000 in single precision, truncated; clamped to the unsigned range
// (negative values and NaN store 0).
uint32_t StoredValue(float value)
{
    // The fraction of a thousandth is lost: 0.5 stores 500, 0.2509 stores 250 and 0.0005 stores 0.
    const float v = value * 1000.0f;
    // Written as a negated comparison because NaN fails every comparison and so lands here too.
    if (!(v > 0.0f))
        return 0;
    // 4294967296 is 2 to the power of 32, the first value that does not fit; converting it or
    // anything larger to uint32_t would be undefined.
    if (v >= 4294967296.0f)
        return 0xFFFFFFFFu;
    return uint32_t(v);
}

// A stored value (thousandths, never negative) as read; one above its
// control's range is taken as the range's end, with a line naming it. The
// test is on the thousandths, so a value at the end reads as it always did.
float ClampedValue(const QString& file, const SPostProcessingOperator& op, int block, const SParameterBlock& b,
                   int index, uint32_t stored)
{
    const float value = float(stored) * 0.001f;
    const uint32_t maximum = BlockValueMaximum(b.eType, index);
    // For a slider the maximum is 1, so 1000 reads as 1 and 1500 is reported and becomes 1. For
    // the second value of an eCOMBO the maximum is 100, so 100000 is the largest stored number
    // that passes unchanged.
    if (stored <= maximum * 1000u)
        return value;
    std::printf("%s - %s %s value %d: %g clamped to %g\n", file.toUtf8().constData(),
                op.strKernel.toUtf8().constData(), CPostProcessing::GetParameterKey(block).toUtf8().constData(),
                index, double(value), double(maximum));
    return float(maximum);
}

// Expects s to be inside the operator's group and leaves it there, with each beginGroup and
// beginReadArray closed again. op.strKernel must be set beforehand because the log lines print it.
// Afterwards the operator has at least one eGEO block.
void ReadBlocks(QSettings& s, SPostProcessingOperator& op, const QString& file)
{
    const QStringList groups = SortedGroups(s);
    bool hasShapes = false;
    for (int j = 0; j < groups.size(); ++j) {
        const QString key = CPostProcessing::GetParameterKey(j);
        // The first gap or foreign name ends the reading: with Parameter_0, Parameter_1 and
        // Parameter_3, only the first two are read.
        if (key.isEmpty() || groups[j].compare(key, Qt::CaseInsensitive) != 0)
            break;
        s.beginGroup(groups[j]);
        SParameterBlock block;
        block.eType = ReadKey(s, QStringLiteral("eType"), 0).toInt();
        const int limit = BlockValueLimit(block.eType);
        // A block of unknown kind is skipped but reading goes on, so the blocks after it move up:
        // if Parameter_1 is dropped, Parameter_2 becomes entry 1 of vecParameters.
        if (limit >= 0) {
            const QString array = FindName(s.childGroups(), QStringLiteral("pfValues"));
            if (!array.isEmpty()) {
                // The count stated in the file is cut to the limit of the kind, so a larger one
                // cannot push the index past pfValues.
                const int n = std::min(s.beginReadArray(array), limit);
                for (int i = 0; i < n; ++i) {
                    s.setArrayIndex(i);
                    const QString value = FindKey(s, QStringLiteral("uiValue"));
                    // An entry without a value keeps the 0 that pfValues starts with. This is the
                    // counterpart of WriteOperator, which leaves zero entries out.
                    if (!value.isEmpty())
                        block.pfValues[i] =
                            ClampedValue(file, op, j, block, i, s.value(value).toUInt());
                }
                s.endArray();
            }
            if (block.eType == eGEO)
                hasShapes = true;
            op.vecParameters.push_back(block);
        }
        s.endGroup();
    }
    // An operator stored without shapes gets an empty set as its last block.
    if (!hasShapes) {
        std::printf("%s - added missing eGEO Param\n", op.strKernel.toUtf8().constData());
        SParameterBlock shapes;
        shapes.eType = eGEO;
        op.vecParameters.push_back(shapes);
    }
}

// Writes into the group the caller has opened. The kernel hash and strName are not stored; Load
// computes the hash again from the kernel name.
void WriteOperator(QSettings& s, const SPostProcessingOperator& op)
{
    s.setValue(QStringLiteral("Kernel"), op.strKernel);
    s.setValue(QStringLiteral("eType"), op.eType);
    s.setValue(QStringLiteral("bActive"), op.bActive);
    s.setValue(QStringLiteral("iprecalcSmooth"), op.iprecalcSmooth);
    s.setValue(QStringLiteral("bReadBWPoint"), op.bReadBWPoint);
    s.setValue(QStringLiteral("bCalcBW"), op.bCalcBW);
    s.setValue(QStringLiteral("bCalcGradation"), op.bCalcGradation);
    for (size_t j = 0; j < op.vecParameters.size(); ++j) {
        const QString key = CPostProcessing::GetParameterKey(int(j));
        if (key.isEmpty())
            break;  // the format names 16 blocks
        const SParameterBlock& block = op.vecParameters[j];
        s.beginGroup(key);
        s.setValue(QStringLiteral("eType"), block.eType);
        // Drops trailing zeros from the stored length. For the values 0.5, 0, 0.25 followed by
        // zeros, n becomes 3 and only the entries at 0 and 2 are written, as 500 and 250. A block
        // of zeros gets length 0.
        int n = 256;
        while (n > 0 && block.pfValues[n - 1] == 0.0f)
            --n;
        s.beginWriteArray(QStringLiteral("pfValues"), n);
        for (int i = 0; i < n; ++i) {
            if (block.pfValues[i] == 0.0f)
                continue;
            s.setArrayIndex(i);
            s.setValue(QStringLiteral("uiValue"), StoredValue(block.pfValues[i]));
        }
        s.endArray();
        s.endGroup();
    }
}

// The preset categories' keys, shown through the translator as a tile's title.
[[maybe_unused]] const char* const c_PresetCategoryKeys[] = {
    QT_TRANSLATE_NOOP("PPPresetCategory", "user"),      QT_TRANSLATE_NOOP("PPPresetCategory", "natural"),
    QT_TRANSLATE_NOOP("PPPresetCategory", "color"),     QT_TRANSLATE_NOOP("PPPresetCategory", "monochrome"),
    QT_TRANSLATE_NOOP("PPPresetCategory", "3d"),        QT_TRANSLATE_NOOP("PPPresetCategory", "landscape"),
    QT_TRANSLATE_NOOP("PPPresetCategory", "glow"),      QT_TRANSLATE_NOOP("PPPresetCategory", "contrast"),
    QT_TRANSLATE_NOOP("PPPresetCategory", "spotlight"),
};

}  // namespace

CPostProcessing::CPostProcessing() : m_strSearchTagDisplay(QLatin1String("")) {}

CPostProcessing::~CPostProcessing() = default;

void CPostProcessing::SetStructureSettings(int type, float amount, float classAmount1, float classAmount2,
                                           float classAmount3, float classAmount4, bool showStructure,
                                           uint32_t classColor1, uint32_t classColor2, uint32_t classColor3,
                                           uint32_t classColor4)
{
    m_iStructureType = type;
    m_fStructureAmount = amount;
    m_afStructureClassAmount[0] = classAmount1;
    m_afStructureClassAmount[1] = classAmount2;
    m_afStructureClassAmount[2] = classAmount3;
    m_afStructureClassAmount[3] = classAmount4;
    m_bShowStructure = showStructure;
    m_auiStructureClassColor[0] = classColor1;
    m_auiStructureClassColor[1] = classColor2;
    m_auiStructureClassColor[2] = classColor3;
    m_auiStructureClassColor[3] = classColor4;
}

// The names of user presets are shown as typed. Other names serve as the lookup text for the
// translator, which hands the text back unchanged when it has no entry for it.
QString CPostProcessing::GetDisplayName() const
{
    if (m_strCategory == QLatin1String("user"))
        return m_strDisplayName;
    const QByteArray source = m_strDisplayName.toUtf8();
    return QCoreApplication::translate("PPPreset", source.constData());
}

// Joins the translated category and the name with a space, for example "color Vivid" when neither
// has a translation. The check for a repeated category compares the translated texts, so its
// outcome can differ between languages.
QString CPostProcessing::GetCategoryDisplayName() const
{
    if (m_strCategory.isEmpty())
        return GetDisplayName();
    const QByteArray source = m_strCategory.toUtf8();
    const QString category = QCoreApplication::translate("PPPresetCategory", source.constData());
    const QString name = GetDisplayName();
    // A name that starts with its category already ("Natural" in "Natural") says it once.
    if (name.startsWith(category, Qt::CaseInsensitive))
        return name;
    return category + QLatin1Char(' ') + name;
}

// Gives Parameter_0 to Parameter_9, then Parameter_a for 10 up to Parameter_f for 15. The empty
// result outside that range is the stop signal for the loops in ReadBlocks and WriteOperator.
QString CPostProcessing::GetParameterKey(int index)
{
    if (index < 0 || index > 15)
        return QString();
    if (index < 10)
        return QStringLiteral("Parameter_%1").arg(index);
    return QStringLiteral("Parameter_") + QLatin1Char(char('a' + index - 10));
}

// Counts by position in the sorted list, just as Load walks it: groups 000000, 000001 and 000003
// give 2. The two loops must stay alike, or the limit tested in CheckPresetFile would no longer
// match what Load builds.
int CPostProcessing::CountOperatorGroups(const QSettings& s)
{
    const QStringList groups = SortedGroups(s);
    int n = 0;
    while (n < groups.size() && groups[n].compare(QString::asprintf("Operator_%06i", n), Qt::CaseInsensitive) == 0)
        ++n;
    return n;
}

// The order is check, clear, read. In append mode the clearing and the header are skipped and new
// operators go behind the existing ones. A false result does not mean that nothing was loaded:
// after an unknown kernel, the remaining operators are still there.
bool CPostProcessing::Load()
{
    // A file that is there is checked before anything of the setting changes.
    m_strLoadError.clear();
    const QFileInfo there(m_strFileName);
    // exists() follows links and is false for one whose target is gone, so isSymLink() is asked as
    // well to send such a path through the check.
    if (!m_strFileName.isEmpty() && (there.exists() || there.isSymLink()) &&
        !CheckPresetFile(m_strFileName, &m_strLoadError)) {
        std::printf("%s - preset file refused: %s\n", m_strFileName.toUtf8().constData(),
                    m_strLoadError.toUtf8().constData());
        std::fflush(stdout);
        return false;
    }
    if (!m_bAppendOnLoad) {
        m_vecOperators.clear();
        m_uiTimeStamp = 0;
        m_strDisplayName.clear();
        m_strCategory.clear();
        m_strSearchTag = QLatin1String("");
        m_strSearchTagDisplay = QLatin1String("");
    }
    // A missing file skips the check above and arrives here with m_strLoadError empty. Outside
    // append mode the setting has already been emptied by then.
    if (m_strFileName.isEmpty() || !QFile::exists(m_strFileName)) {
        std::printf("%s - preset file missing\n", m_strFileName.toUtf8().constData());
        return false;
    }
    Helper::CSettingsFile s(m_strFileName, Helper::ReadLimit::Preset);
    if (!s.readError().isEmpty() || s.status() != QSettings::NoError) {
        std::printf("%s - preset file unreadable\n", m_strFileName.toUtf8().constData());
        return false;
    }
    if (!m_bAppendOnLoad) {
        m_uiTimeStamp = ReadKey(s, QStringLiteral("TimeStamp"), 0).toUInt();
        m_strDisplayName = ReadKey(s, QStringLiteral("DisplayName")).toString();
        m_strCategory = ReadKey(s, QStringLiteral("Category")).toString();
        // Save writes this key as "SearchTag"; it is found because the lookup ignores letter case.
        // Without the key, both tag strings stay as they were reset above.
        const QString tagKey = FindKey(s, QStringLiteral("Searchtag"));
        if (!tagKey.isEmpty()) {
            m_strSearchTag = s.value(tagKey).toString();
            const QByteArray source = m_strSearchTag.toUtf8();
            m_strSearchTagDisplay = QCoreApplication::translate("PPPresetCategory", source.constData());
        }
    }
    bool complete = true;
    // Without a dock there is no catalogue to ask, so every kernel name is accepted as it stands
    // in the file.
    IPostProcessingDock* dock = PostProcessingServices::Dock();
    const QStringList groups = SortedGroups(s);
    for (int i = 0; i < groups.size(); ++i) {
        if (groups[i].compare(QString::asprintf("Operator_%06i", i), Qt::CaseInsensitive) != 0)
            break;
        s.beginGroup(groups[i]);
        const QString kernel = ReadKey(s, QStringLiteral("Kernel")).toString();
        if (dock && !dock->isKernelInCatalogue(kernel)) {
            std::printf("%s - Missing Effect: %s\n", m_strFileName.toUtf8().constData(), kernel.toUtf8().constData());
            complete = false;
            // The group has to be closed before moving on, or the next beginGroup would look
            // inside this operator.
            s.endGroup();
            continue;
        }
        SPostProcessingOperator op;
        // The hash below is taken from this name, not from the spelling in the file, so the two
        // stay in step.
        op.strKernel = dock ? dock->catalogueKernelName(kernel) : kernel;
        op.uiKernelHash = uint32_t(qHash(op.strKernel));
        op.eType = ReadKey(s, QStringLiteral("eType"), 0).toInt();
        op.bActive = ReadKey(s, QStringLiteral("bActive"), false).toBool();
        op.iprecalcSmooth = ReadKey(s, QStringLiteral("iprecalcSmooth"), 0).toInt();
        op.bReadBWPoint = ReadKey(s, QStringLiteral("bReadBWPoint"), false).toBool();
        op.bCalcBW = ReadKey(s, QStringLiteral("bCalcBW"), false).toBool();
        op.bCalcGradation = ReadKey(s, QStringLiteral("bCalcGradation"), false).toBool();
        ReadBlocks(s, op, m_strFileName);
        s.endGroup();
        m_vecOperators.push_back(std::move(op));
    }
    std::fflush(stdout);
    return complete;
}

// Saving a preset of another category as user gives the file the category "user" and a new time
// stamp. The object's own m_strCategory and m_uiTimeStamp are not changed by this. A preset that
// is already "user" keeps its stamp.
bool CPostProcessing::Save(bool asUser)
{
    if (m_strFileName.isEmpty())
        return false;
    const bool newUser = asUser && m_strCategory != QLatin1String("user");
    {
        Helper::CSettingsFile s(m_strFileName, Helper::ReadLimit::Preset, Helper::CSettingsFile::Empty);
        s.setValue(QStringLiteral("TimeStamp"), newUser ? GetUtcTimeStamp() : m_uiTimeStamp);
        s.setValue(QStringLiteral("DisplayName"), m_strDisplayName);
        s.setValue(QStringLiteral("Category"), newUser ? QStringLiteral("user") : m_strCategory);
        s.setValue(QStringLiteral("SearchTag"), m_strSearchTag);
        s.setValue(QStringLiteral("VersionMajor"), 6);
        s.setValue(QStringLiteral("VersionMinor"), 13);
        s.setValue(QStringLiteral("VersionBuild"), 4017);
        s.setValue(QStringLiteral("VersionFamily"), 3);
        for (size_t i = 0; i < m_vecOperators.size(); ++i) {
            s.beginGroup(QString::asprintf("Operator_%06i", int(i)));
            WriteOperator(s, m_vecOperators[i]);
            s.endGroup();
        }
        // save() has to come first, since the status tested after it then covers the writing too.
        return s.save() && s.status() == QSettings::NoError;
    }
}

// Save takes its target from m_strFileName, so the path is swapped in for the call and put back
// whether or not it succeeds. The setting stays tied to its previous file.
bool CPostProcessing::SaveAs(const QString& path, bool asUser)
{
    const QString kept = m_strFileName;
    m_strFileName = path;
    const bool ok = Save(asUser);
    m_strFileName = kept;
    return ok;
}

// Load takes both the path and the append mode from members. Both are reset after success and
// failure alike; a flag left on would make the next plain Load add to the stack instead of
// replacing it. m_strLoadError then describes this file.
bool CPostProcessing::AppendFromFile(const QString& path)
{
    const QString kept = m_strFileName;
    m_strFileName = path;
    m_bAppendOnLoad = true;
    const bool ok = Load();
    m_bAppendOnLoad = false;
    m_strFileName = kept;
    return ok;
}

// Asks the kernel library whether these parameter values make the kernel do anything. Block r
// becomes row r, so the order of vecParameters matters. Rows without a block stay zero and blocks
// beyond MP_MAX_PARAMETER are ignored. bActive is not looked at; callers test it themselves.
bool CPostProcessing::IsOperatorEffective(const SPostProcessingOperator& op)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    const size_t rows = std::min<size_t>(op.vecParameters.size(), MP_MAX_PARAMETER);
    for (size_t r = 0; r < rows; ++r)
        std::memcpy(p->p[r], op.vecParameters[r].pfValues, sizeof(p->p[r]));
    const QByteArray name = op.strKernel.toLatin1();
    return MP_IsKernelActive(name.constData(), p.get()) != 0;
}

// An entry is treated as up to three passes in a row: local contrast, its own kernel, then the
// black and white point. Looking back, the last of them is the neighbour; looking forward, the
// first is. With iprecalcSmooth 1 and bCalcBW set, the answer is MP_calcPixelbwpoint for previous
// and MP_calcPixelLocalContrast otherwise. Null means the entry runs no pass.
const char* CPostProcessing::StepKernel(const SPostProcessingOperator& op, bool previous)
{
    // Keeps the characters alive after the return. A returned kernel name holds only until the
    // next call on the same thread, so use it at once or copy it.
    static thread_local QByteArray s_kernel;
    const bool effective = IsOperatorEffective(op);
    const bool smooth = op.iprecalcSmooth >= 1;
    s_kernel = op.strKernel.toLatin1();
    if (previous) {
        if (op.bCalcBW)
            return "MP_calcPixelbwpoint";
        if (effective)
            return s_kernel.constData();
        if (smooth)
            return "MP_calcPixelLocalContrast";
    } else {
        if (smooth)
            return "MP_calcPixelLocalContrast";
        if (effective)
            return s_kernel.constData();
        if (op.bCalcBW)
            return "MP_calcPixelbwpoint";
    }
    return nullptr;
}

bool CPostProcessing::IsPreviousStepOnCPU(int index) const
{
    return IsNeighbourStepOnCPU(index, -1);
}

bool CPostProcessing::IsNextStepOnCPU(int index) const
{
    return IsNeighbourStepOnCPU(index, 1);
}

// Entries that are switched off or have no pass are stepped over, and the first one left decides
// alone. When none is left on that side, the answer is true.
bool CPostProcessing::IsNeighbourStepOnCPU(int index, int direction) const
{
    const int count = int(m_vecOperators.size());
    int i = index + direction;
    // Lets an index outside the list still find its nearest entry: with 3 entries, index 5 and
    // direction -1, the start moves from 4 to 2. Going forward, a start below 0 moves to 0.
    i = direction < 0 ? std::min(i, count - 1) : std::max(i, 0);
    for (; i >= 0 && i < count; i += direction) {
        const SPostProcessingOperator& op = m_vecOperators[size_t(i)];
        if (!op.bActive)
            continue;
        if (const char* kernel = StepKernel(op, direction < 0))
            return MP_IsKernelCPUOnly(kernel) == 1;
    }
    return true;
}

// Returns a small code from the layer's blend mode, with 0x80 added when a shape set is in use:
// mode 38 gives 3, or 0x83 with a shape. 0xFFFF stands for a bad index, no blocks or no eCOMBO
// block; adding 0x80 leaves it unchanged.
uint32_t CPostProcessing::GetLayerEffect(int index) const
{
    if (index < 0 || index >= int(m_vecOperators.size()) || m_vecOperators[size_t(index)].vecParameters.empty())
        return 0xFFFF;
    uint32_t marker = 0xFFFF;
    for (const SParameterBlock& block : m_vecOperators[size_t(index)].vecParameters) {
        if (block.eType == eCOMBO) {
            const float v = block.pfValues[0];
            // The range is tested before the cast because converting NaN or a float too large for
            // int is undefined. Such values count as mode 1, which gives code 1.
            const int m = v > -1.0f && v < 1000.0f ? int(v) : 1;
            marker = m == 37 ? 2 : m == 38 ? 3 : m == 39 ? 4 : m == 0 ? 0 : 1;
        } else if (block.eType == eGEO) {
            // The first of each eight values is the set's direction, and any value but 0 marks it
            // as used. MP_MAX_GEOMETRY_SETS times 8 must stay within the 256 values of a block.
            for (int set = 0; set < MP_MAX_GEOMETRY_SETS; ++set)
                if (block.pfValues[set * 8] != 0.0f) {
                    marker |= 0x80;
                    break;
                }
        }
    }
    return marker;
}

// Keeps the pointer both in this setting and in the global, so the global follows whichever
// setting was given a series last. Neither place takes ownership: the destructor does not delete
// it, and whoever ends the series has to clear both.
void CPostProcessing::SetExposureSeries(CExposureSeries* series)
{
    m_pExposureSeries = series;
    g_pExposureSeries = series;
}

// ---- dock services ----------------------------------------------------------

namespace {
// Borrowed, never deleted here; whoever registers a dock must call SetDock(nullptr) before
// destroying it.
IPostProcessingDock* g_pDock = nullptr;
PostProcessingServices::StencilStrokesFunc g_pStencilStrokes = nullptr;
}  // namespace

void PostProcessingServices::SetStencilStrokeProvider(StencilStrokesFunc func)
{
    g_pStencilStrokes = func;
}

PostProcessingServices::SStencilStrokes PostProcessingServices::StencilStrokes()
{
    // Without a provider the caller gets a value-initialised struct, so there is no null case to
    // handle.
    return g_pStencilStrokes ? g_pStencilStrokes() : SStencilStrokes{};
}

namespace {
PostProcessingServices::ColorModuleParametersFunc g_pColorModule = nullptr;
}  // namespace

void PostProcessingServices::SetColorModuleProvider(ColorModuleParametersFunc func)
{
    g_pColorModule = func;
}

const SCMEffectsParams* PostProcessingServices::ColorModuleParameters()
{
    // Here the missing provider does show: the result is null and has to be tested before use.
    return g_pColorModule ? g_pColorModule() : nullptr;
}

namespace {
PostProcessingServices::PainterEffectsFunc g_pPainterEffects = nullptr;
PostProcessingServices::ColorModuleEffectsFunc g_pColorModuleEffects = nullptr;
}  // namespace

// Sets both hooks in one call. Passing null for one of them sends that effect back to the
// library's own routine, so to change a single hook the other must be passed again.
void PostProcessingServices::SetEditingEffectsHooks(PainterEffectsFunc painter, ColorModuleEffectsFunc colourModule)
{
    g_pPainterEffects = painter;
    g_pColorModuleEffects = colourModule;
}

int PostProcessingServices::RunPainterEffects(SSePa_PainterData* data, int layers)
{
    return g_pPainterEffects ? g_pPainterEffects(data, layers) : MP_UI_CalcSPEffects(data, layers);
}

int PostProcessingServices::RunColorModuleEffects(SCMEffectsParams* params)
{
    return g_pColorModuleEffects ? g_pColorModuleEffects(params) : MP_UI_CalcCMEffects(params);
}

IPostProcessingDock* PostProcessingServices::Dock()
{
    return g_pDock;
}

void PostProcessingServices::SetDock(IPostProcessingDock* dock)
{
    g_pDock = dock;
}

// Raises each channel to the power e + 0.01 and scales the result to length 1. With e = 0.99 the
// power is 1, so (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0).
void PostProcessingServices::NormalizeColorTone(float r, float g, float b, float e, float* outR, float* outG,
                                                float* outB)
{
    // Negative input is cut to 0 because pow of a negative base with a fractional exponent is NaN.
    // The added 0.01 matters at e = 0: pow(0, 0) would be 1, while pow(0, 0.01) keeps an empty
    // channel at 0.
    const float x = std::pow(std::max(r, 0.0f), e + 0.01f);
    const float y = std::pow(std::max(g, 0.0f), e + 0.01f);
    const float z = std::pow(std::max(b, 0.0f), e + 0.01f);
    // The lower bound avoids dividing by zero for black, which comes out as (0, 0, 0).
    const float len = std::max(std::sqrt(x * x + y * y + z * z), 0.001f);
    *outR = x / len;
    *outG = y / len;
    *outB = z / len;
}

namespace {
// Blends linearly between six colours spaced evenly around a circle; h = 1 is one full turn. For h
// = 0.25, pos is 1.5, so the result lies halfway between entries 1 and 2: (0.55, 1, 0.1).
void WheelColor(float h, float* r, float* g, float* b)
{
    // The seventh entry repeats the first, so the last segment can blend back to the start without
    // a special case.
    static const float wheel[7][3] = {{1, 0.1f, 0.1f}, {1, 1, 0.1f},    {0.1f, 1, 0.1f}, {0.1f, 1, 1},
                                      {0.1f, 0.1f, 1}, {1, 0.1f, 1}, {1, 0.1f, 0.1f}};
    // Wraps any finite h into one turn, negative ones included: -0.25 becomes 0.75 and 1.25
    // becomes 0.25.
    h = h - std::floor(h);
    const float pos = h * 6.0f;
    // For a tiny negative h the wrap can round up to exactly 1, making pos 6. The bound then gives
    // i = 5 and t = 1, which is the last entry, instead of reading past the table.
    const int i = std::min(int(pos), 5);
    const float t = pos - float(i);
    *r = wheel[i][0] + (wheel[i + 1][0] - wheel[i][0]) * t;
    *g = wheel[i][1] + (wheel[i + 1][1] - wheel[i][1]) * t;
    *b = wheel[i][2] + (wheel[i + 1][2] - wheel[i][2]) * t;
}
}  // namespace

// The second colour lies half a turn further on, and WheelColor does the wrapping, so h + 0.5 may
// exceed 1. h = 0 gives (1, 0.1, 0.1) and (0.1, 1, 1).
void PostProcessingServices::ColorTonesColorsAt(float h, float* r, float* g, float* b, float* cr, float* cg,
                                                float* cb)
{
    WheelColor(h, r, g, b);
    WheelColor(h + 0.5f, cr, cg, cb);
}

// Answers with the pair for position 0 of the wheel, whatever the state of the dock.
void IPostProcessingDock::getColorTonesColors(float* r, float* g, float* b, float* cr, float* cg, float* cb) const
{
    PostProcessingServices::ColorTonesColorsAt(0.0f, r, g, b, cr, cg, cb);
}

// Fills all eight values, so the caller's array needs no initialising.
void IPostProcessingDock::getVirtualDetailValues(float values[8]) const
{
    for (int i = 0; i < 8; ++i)
        values[i] = 0.0f;
}
