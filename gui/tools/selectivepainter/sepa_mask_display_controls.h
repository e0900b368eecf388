#pragma once
// The mask display controls: the overlay colour in which the selected mask
// is tinted over the photo and the overlay's opacity (with its temporary
// override), kept in the project's "MaskDisplayControls" group.

#include <QColor>

class QSettings;

class CSePa_MaskDisplayControls
{
public:
    static constexpr int kMaskColorCount = 8;
    static constexpr int kDefaultMaskColor = 3;
    static constexpr float kDefaultMaskOpacity = 0.5f;

    // The overlay colour of an index 0..7; white for any other index.
    static QColor sMaskColor(int index);
    // The colour of m_iMaskColor.
    QColor GetMaskColor() const { return sMaskColor(m_iMaskColor); }

    // The opacity the overlay is drawn with: the override's value while it
    // is active, else m_fMaskOpacity.
    float GetDisplayOpacity() const { return m_bOpacityOverride ? m_fOpacityOverride : m_fMaskOpacity; }

    // The group "MaskDisplayControls" with the opacity and the colour index
    // (the override is not stored). A missing key keeps the current value;
    // an opacity that is no number or outside 0..1 loads as 0.5, a colour
    // index outside 0..7 as 3.
    void tSave(QSettings* settings) const;
    void tLoad(QSettings* settings);

    float m_fMaskOpacity = kDefaultMaskOpacity;
    float m_fOpacityOverride = 0.0f;
    bool m_bOpacityOverride = false;
    int m_iMaskColor = kDefaultMaskColor;
};
