#pragma once
// The settings-group identity of every stored selective-painter record: a
// record kind (which names the group's two words) and the slot position.

#include <QString>

class QSettings;

// Data version of a selective-painter settings or brush file.
struct SSePa_DataVersion
{
    int iMajor = -1;
    int iMinor = -1;
};

struct SSePa_ParamBase
{
    // Kinds 1..6 effect ("Type"), 7..12 paint ("PaintParam"), 13..18 mask
    // buffer ("Mask"), each run in mask-type order; 19 composite image.
    enum
    {
        eKIND_NONE = 0,
        eKIND_TYPE_FIRST = 1,
        eKIND_PAINT_FIRST = 7,
        eKIND_MASK_FIRST = 13,
        eKIND_IMAGE = 19,
    };

    SSePa_ParamBase() = default;
    SSePa_ParamBase(int kind, int index) : m_iKind(kind), m_iIndex(index) {}

    // Opens the record's group (kind 0: the record's own kind). False, with
    // nothing opened, for a kind outside 1..19; the caller closes the group.
    bool BeginGroup(QSettings& settings, int kind = 0) const;
    // "first_second" for index -1, else "first_second_NN" (at least two digits).
    QString GroupName(const QString& first, const QString& second) const;
    // The group a kind and index name; empty for a kind outside 1..19.
    static QString sGroupName(int kind, int index);

    int m_iKind = eKIND_NONE;
    int m_iIndex = -1;
};

class QColor;
class QPointF;
class QVariant;

// Stored values of the painter's records. The parsers accept only what the
// member type can hold (bools as the text QSettings writes, ints that fit,
// numbers for floats, valid colours, points) and leave *out alone otherwise;
// the readers keep the current value for a missing or unusable key.
namespace SePa {

bool ParseBool(const QVariant& value, bool* out);
bool ParseInt(const QVariant& value, int* out);
// NaN and infinities parse; callers bound them.
bool ParseFloat(const QVariant& value, float* out);
bool ParseColor(const QVariant& value, QColor* out);
bool ParsePoint(const QVariant& value, QPointF* out);

bool ReadBool(const QSettings& settings, const QString& key, bool current);
QString ReadString(const QSettings& settings, const QString& key, const QString& current);
int ReadInt(const QSettings& settings, const QString& key, int current);
// A relative value bounded to 0..1; a NaN keeps the current value.
float ReadRel(const QSettings& settings, const QString& key, float current);
QColor ReadColor(const QSettings& settings, const QString& key, const QColor& current);
// Both coordinates bounded to 0..1; a NaN keeps the current point.
QPointF ReadPointRel(const QSettings& settings, const QString& key, const QPointF& current);

// A relative value bounded to 0..1; a NaN gives fallback.
float ClampRel(float value, float fallback);
// min + (max - min) x rel, bounded between the two ends in either order.
float LerpBounded(float min, float max, float rel);

} // namespace SePa
