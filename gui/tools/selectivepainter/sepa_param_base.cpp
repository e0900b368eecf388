/*
 * Names the QSettings group of a stored record and turns stored values into typed ones with
 * bounds. BeginGroup asks sGroupName for the name, which joins a word for the kind, a mask type
 * name and the slot index. The Parse functions report success and write the result only then; the
 * Read functions fetch a key, hand it to the matching parser and fall back on the caller's current
 * value. Relative values also pass a NaN test and a limit to 0..1 on their way in.
 */
#include "gui/tools/selectivepainter/sepa_param_base.h"

#include "gui/tools/selectivepainter/sepa_mask_description.h"

#include <QColor>
#include <QPointF>
#include <QSettings>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The first word of a kind, null for a kind that is never stored.
const char* ParamKindWord(int kind)
{
    // The ranges are half-open, each ending where the next begins, so kind 6 is still "Type" and
    // kind 7 is "PaintParam".
    if (kind >= SSePa_ParamBase::eKIND_TYPE_FIRST && kind < SSePa_ParamBase::eKIND_PAINT_FIRST)
        return "Type";
    if (kind >= SSePa_ParamBase::eKIND_PAINT_FIRST && kind < SSePa_ParamBase::eKIND_MASK_FIRST)
        return "PaintParam";
    if (kind >= SSePa_ParamBase::eKIND_MASK_FIRST && kind < SSePa_ParamBase::eKIND_IMAGE)
        return "Mask";
    if (kind == SSePa_ParamBase::eKIND_IMAGE)
        return "Image";
    return nullptr;
}

QString ParamKindTypeName(int kind)
{
    if (kind == SSePa_ParamBase::eKIND_IMAGE)
        return QString::fromLatin1(CSePa_MaskDescription::sTypeName(CSePa_MaskDescription::eCOMPOSITE));
    // The runs start at 1, 7 and 13, so with six types to a run kind 9 gives (9 - 1) % 6 = 2, the
    // same type as kinds 3 and 15. Kind 0 must not get here; sGroupName turns it away first.
    return QString::fromLatin1(CSePa_MaskDescription::sTypeName((kind - 1) % CSePa_MaskDescription::kTypeCount));
}

QString BuildParamGroupName(const QString& first, const QString& second, int index)
{
    if (index == -1)
        return QStringLiteral("%1_%2").arg(first, second);
    // Index 3 ends the name in "_03", index 12 in "_12" and index 123 in "_123". The padding is
    // part of the stored key, so changing it would orphan existing groups.
    return QStringLiteral("%1_%2_%3").arg(first, second).arg(index, 2, 10, QLatin1Char('0'));
}

} // namespace

QString SSePa_ParamBase::GroupName(const QString& first, const QString& second) const
{
    return BuildParamGroupName(first, second, m_iIndex);
}

QString SSePa_ParamBase::sGroupName(int kind, int index)
{
    const char* word = ParamKindWord(kind);
    if (!word)
        return QString();
    return BuildParamGroupName(QString::fromLatin1(word), ParamKindTypeName(kind), index);
}

bool SSePa_ParamBase::BeginGroup(QSettings& settings, int kind) const
{
    // Another kind can be passed to open a sibling group at the same slot index. A record whose
    // own kind is still 0 ends up with an empty name and is refused.
    const QString name = sGroupName(kind == 0 ? m_iKind : kind, m_iIndex);
    if (name.isEmpty())
        return false;
    settings.beginGroup(name);
    return true;
}

namespace SePa {

bool ParseBool(const QVariant& value, bool* out)
{
    if (value.typeId() == QMetaType::Bool) {
        *out = value.toBool();
        return true;
    }
    if (value.typeId() != QMetaType::QString)
        return false;
    // Case and outer blanks do not matter, so " TRUE " is accepted, while "yes" is not.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1")) {
        *out = true;
        return true;
    }
    if (text == QLatin1String("false") || text == QLatin1String("0")) {
        *out = false;
        return true;
    }
    return false;
}

bool ParseInt(const QVariant& value, int* out)
{
    // Parsing goes through 64 bits so that the range test sees the real number: "3000000000" is
    // refused instead of wrapping to a negative int.
    qlonglong v = 0;
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::QString:
        v = value.toString().trimmed().toLongLong(&ok);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        v = value.toLongLong(&ok);
        break;
    default:
        return false;
    }
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    *out = int(v);
    return true;
}

bool ParseFloat(const QVariant& value, float* out)
{
    bool ok = false;
    float v = 0.0f;
    switch (value.typeId()) {
    case QMetaType::QString:
        // QString::toFloat expects a decimal point whatever the locale, so "0,5" fails.
        v = value.toString().trimmed().toFloat(&ok);
        break;
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        v = value.toFloat(&ok);
        break;
    default:
        return false;
    }
    if (!ok)
        return false;
    *out = v;
    return true;
}

bool ParseColor(const QVariant& value, QColor* out)
{
    QColor c;
    if (value.typeId() == QMetaType::QColor)
        c = value.value<QColor>();
    else if (value.typeId() == QMetaType::QString)
        c = QColor::fromString(value.toString().trimmed());
    // A default QColor is invalid, so a variant of any other type is refused here together with
    // unreadable text.
    if (!c.isValid())
        return false;
    *out = c;
    return true;
}

bool ParsePoint(const QVariant& value, QPointF* out)
{
    if (value.typeId() == QMetaType::QPointF)
        *out = value.toPointF();
    else if (value.typeId() == QMetaType::QPoint)
        *out = QPointF(value.toPoint());
    else
        return false;
    return true;
}

bool ReadBool(const QSettings& settings, const QString& key, bool current)
{
    bool v = current;
    // A missing key yields an invalid QVariant, which no parser accepts, so it ends in the same
    // fallback as a bad value.
    return ParseBool(settings.value(key), &v) ? v : current;
}

QString ReadString(const QSettings& settings, const QString& key, const QString& current)
{
    const QVariant v = settings.value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : current;
}

int ReadInt(const QSettings& settings, const QString& key, int current)
{
    int v = current;
    return ParseInt(settings.value(key), &v) ? v : current;
}

float ReadRel(const QSettings& settings, const QString& key, float current)
{
    float v = current;
    return ParseFloat(settings.value(key), &v) ? ClampRel(v, current) : current;
}

QColor ReadColor(const QSettings& settings, const QString& key, const QColor& current)
{
    QColor v = current;
    return ParseColor(settings.value(key), &v) ? v : current;
}

QPointF ReadPointRel(const QSettings& settings, const QString& key, const QPointF& current)
{
    QPointF v = current;
    // NaN has to be caught before the clamp, which would let it through because both its
    // comparisons are false. One bad coordinate rejects the whole point.
    if (!ParsePoint(settings.value(key), &v) || std::isnan(v.x()) || std::isnan(v.y()))
        return current;
    return QPointF(std::clamp(v.x(), 0.0, 1.0), std::clamp(v.y(), 0.0, 1.0));
}

float ClampRel(float value, float fallback)
{
    if (std::isnan(value))
        return fallback;
    return std::clamp(value, 0.0f, 1.0f);
}

float LerpBounded(float min, float max, float rel)
{
    // The ends are sorted because std::clamp needs lo <= hi. With min 10, max 2 and rel 0.25 the
    // result is 10 - 8 x 0.25 = 8; rel 1.5 gives -2, which is raised to 2. A NaN gives the smaller
    // end, not min.
    const float lo = std::min(min, max);
    const float hi = std::max(min, max);
    const float v = min + (max - min) * rel;
    if (std::isnan(v))
        return lo;
    return std::clamp(v, lo, hi);
}

} // namespace SePa
