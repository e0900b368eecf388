#pragma once
// The crop subtitle painter: the preview in the crop label and the text
// burnt into a saved image use the same drawing.

#include "foundation/clamped.h"

class QPainter;
struct SCropData;

// The settings' subtitle in white into rect (label or image pixels); the
// darkened box is allowed only in the preview.
void DrawSubtitle(QPainter* painter, const Helper::CClampedRect& rect, const SCropData& settings, bool background);
