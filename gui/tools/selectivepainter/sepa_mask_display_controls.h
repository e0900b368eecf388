#pragma once
// The mask display controls: the overlay colour in which the selected mask
// is tinted over the photo (the colour table so far).

#include <QColor>

class CSePa_MaskDisplayControls
{
public:
    static constexpr int kMaskColorCount = 8;
    static constexpr int kDefaultMaskColor = 3;

    // The overlay colour of an index 0..7; white for any other index.
    static QColor sMaskColor(int index);
    // The colour of m_iMaskColor.
    QColor GetMaskColor() const { return sMaskColor(m_iMaskColor); }

    int m_iMaskColor = kDefaultMaskColor;
};
