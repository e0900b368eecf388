/*
 * Keeps the registry walk and the save outcome for objects that take part in a project, and reads
 * single values back from its settings. Constructors and destructors maintain the shared list that
 * SaveAll and LoadAll step through. During SaveAll a participant may call ReportSaveFailure, which
 * sets file-level state that decides the result and stays readable until the next save. The
 * ProjectValue readers write their output only after a value has passed every check.
 */
#include "model/project.h"

#include "foundation/static_tables.h"

#include <QSettings>
#include <QVariant>

#include <climits>

bool g_bProjectLoading = false;

namespace {
bool s_bSaveFailed = false;
QString s_strSaveFailure;
}

IProject::IProject()
{
    if (!g_vecProjectParts.contains(this))
        g_vecProjectParts.append(this);
}

IProject::~IProject()
{
    // indexOf gives -1 for an object no longer in the list, and then nothing is removed.
    const qsizetype i = g_vecProjectParts.indexOf(this);
    if (i >= 0)
        g_vecProjectParts.remove(i);
}

namespace {

// Walks by position, reading the length before every step. A participant
// that removes another during the walk shifts the rest down one place; the
// walk then skips one entry but never reads past the end.
template <typename F>
void Walk(F call)
{
    for (qsizetype i = 0; i < g_vecProjectParts.size(); ++i) {
        IProject* part = g_vecProjectParts[i];
        if (part)
            call(part);
    }
}

}  // namespace

bool IProject::SaveAll(QSettings* settings, const QString& dataFolder)
{
    // Cleared before the walk, so a failure from an earlier save cannot make this one return
    // false.
    s_bSaveFailed = false;
    s_strSaveFailure.clear();
    // A reported failure does not stop the walk; later participants still save their parts.
    Walk([&](IProject* p) { p->SaveProject(settings, dataFolder); });
    return !s_bSaveFailed;
}

void IProject::ReportSaveFailure(const QString& reason)
{
    s_bSaveFailed = true;
    // An empty reason still fails the save but leaves room for a later one: reports of "", "a" and
    // "b" keep "a".
    if (s_strSaveFailure.isEmpty())
        s_strSaveFailure = reason;
}

QString IProject::SaveFailureReason()
{
    return s_strSaveFailure;
}

void IProject::LoadAll(QSettings* settings, const QString& dataFolder)
{
    // The destructor clears the flag on every way out, also when a LoadProject throws.
    struct SLoadingFlag
    {
        SLoadingFlag() { g_bProjectLoading = true; }
        ~SLoadingFlag() { g_bProjectLoading = false; }
    } flag;
    Walk([&](IProject* p) { p->LoadProject(settings, dataFolder); });
}

namespace ProjectValue {

namespace {

// A whole number of the key in [lo, hi]; false for any other form.
bool ProjectWholeNumber(const QVariant& v, qlonglong lo, qlonglong hi, qlonglong* out)
{
    bool ok = false;
    qlonglong n = 0;
    // A bool or a double matches no case, so ok stays false and the value is refused.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        n = v.toLongLong(&ok);
        break;
    case QMetaType::ULongLong:
        // A value above LLONG_MAX would not survive the cast below, so it is refused here.
        ok = v.toULongLong() <= qulonglong(LLONG_MAX);
        n = qlonglong(v.toULongLong());
        break;
    case QMetaType::QString:
        // Base 10 is fixed: "010" reads as 10 and "0x10" fails.
        n = v.toString().toLongLong(&ok, 10);
        break;
    default:
        break;
    }
    if (!ok || n < lo || n > hi)
        return false;
    *out = n;
    return true;
}

}  // namespace

bool ReadBool(const QSettings& settings, const QString& key, bool* out)
{
    const QVariant v = settings.value(key);
    if (!v.isValid())
        return true;
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool();
        return true;
    }
    if (v.typeId() != QMetaType::QString)
        return false;
    const QString text = v.toString();
    // The comparison is exact: "True" and "1" are refused.
    if (text != QLatin1String("true") && text != QLatin1String("false"))
        return false;
    *out = text == QLatin1String("true");
    return true;
}

bool ReadInt(const QSettings& settings, const QString& key, int* out)
{
    const QVariant v = settings.value(key);
    qlonglong n = 0;
    if (!v.isValid())
        return true;
    // The limits make the narrowing to int lossless: 2147483648 is refused, not wrapped.
    if (!ProjectWholeNumber(v, INT_MIN, INT_MAX, &n))
        return false;
    *out = int(n);
    return true;
}

bool ReadUInt(const QSettings& settings, const QString& key, unsigned* out)
{
    const QVariant v = settings.value(key);
    qlonglong n = 0;
    if (!v.isValid())
        return true;
    // The lower limit 0 refuses "-1", which the cast would otherwise turn into 4294967295.
    if (!ProjectWholeNumber(v, 0, UINT_MAX, &n))
        return false;
    *out = unsigned(n);
    return true;
}

bool ReadReal(const QSettings& settings, const QString& key, double* out)
{
    const QVariant v = settings.value(key);
    if (!v.isValid())
        return true;
    bool ok = false;
    double d = 0.0;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        d = v.toDouble(&ok);
        break;
    case QMetaType::QString:
        d = v.toString().toDouble(&ok);
        break;
    default:
        break;
    }
    if (!ok)
        return false;
    *out = d;
    return true;
}

}  // namespace ProjectValue
