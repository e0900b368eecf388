#pragma once
// Reading and writing the dock's project keys: a key is applied only when
// the file holds it; floats are written as single precision. A stored text
// that is no number reads as 0; a value that is not a number at all (NaN)
// leaves the control as it is, and ranges are clamped.

#include "gui/widgets/hdr_slider.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSettings>
#include <QSignalBlocker>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace DockKeys {

inline void WriteFloat(QSettings* settings, const QString& key, float value)
{
    settings->setValue(key, QVariant::fromValue(value));
}

// The stored float when the key is present and holds a number (±inf included).
inline bool ReadFloat(const QSettings* settings, const QString& key, float& value)
{
    if (!settings->contains(key))
        return false;
    const float v = settings->value(key, QVariant()).toFloat();
    if (std::isnan(v))
        return false;
    value = v;
    return true;
}

// A relative value in 0..1.
inline bool ReadRel(const QSettings* settings, const QString& key, float& value)
{
    float v = 0.0f;
    if (!ReadFloat(settings, key, v))
        return false;
    value = std::clamp(v, 0.0f, 1.0f);
    return true;
}

inline bool ReadInt(const QSettings* settings, const QString& key, int& value)
{
    if (!settings->contains(key))
        return false;
    value = settings->value(key, QVariant()).toInt();
    return true;
}

inline bool ReadBool(const QSettings* settings, const QString& key, bool& value)
{
    if (!settings->contains(key))
        return false;
    value = settings->value(key, QVariant()).toBool();
    return true;
}

inline void LoadChecked(const QSettings* settings, const QString& key, QAbstractButton* button)
{
    bool on = false;
    if (button && ReadBool(settings, key, on))
        button->setChecked(on);
}

inline void LoadSlider(const QSettings* settings, const QString& key, HDRSlider* slider)
{
    float v = 0.0f;
    if (slider && ReadRel(settings, key, v))
        slider->setValueRel(v);
}

// The stored row, clamped into the combo box, set with its signals blocked.
inline void LoadIndex(const QSettings* settings, const QString& key, QComboBox* box)
{
    int row = 0;
    if (!box || !ReadInt(settings, key, row))
        return;
    const QSignalBlocker block(box);
    box->setCurrentIndex(std::clamp(row, 0, std::max(0, box->count() - 1)));
}

} // namespace DockKeys
