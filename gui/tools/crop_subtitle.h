#pragma once
// The crop subtitle painter: the preview in the crop label and the text
// burnt into a saved image use the same drawing.

#include "foundation/clamped.h"

#include <QRect>

class QPainter;
struct SCropData;

// Where the subtitle goes in rect on a device of the given size: point size,
// margin and text box; valid is false when nothing is drawn (an empty
// rectangle, a size outside 0..2, or no room for the box).
struct SSubtitleLayout
{
    bool bValid = false;
    float fPointSize = 0.0f;
    int iMargin = 0;
    QRect box;
};
SSubtitleLayout CalcSubtitleLayout(const Helper::CClampedRect& rect, const SCropData& settings, int deviceWidth,
                                   int deviceHeight);

// The settings' subtitle in white into rect (label or image pixels); the
// darkened box only with background set, a text and the settings' box on.
void DrawSubtitle(QPainter* painter, const Helper::CClampedRect& rect, const SCropData& settings, bool background);
