#pragma once
// Brush settings of one mask slot: the relative values the paint controls
// edit, the ranges that turn them into the engine's brush, and the brush
// area that limits a recalculation to the region under the brush.

#include "engine/editing/mp_mask_brush.h"
#include "gui/tools/selectivepainter/sepa_param_base.h"

#include <QImage>
#include <QPoint>

class QSettings;

// One complete set of brush settings; the member names are the settings keys.
struct SSePa_PaintValues
{
    bool m_bRayCastEnabled = true; // true ray-casting brush, false fill brush
    int m_iPickMode = 1;           // 1 colour, 2 luminance, 3 detail
    float m_fBrushSizeRel = 0.5f;
    float m_fOpacityRel = 1.0f;
    float m_fEdgeDetectRel = 0.0f;
    float m_fSoftnessRel = 0.5f;
    float m_fToleranceRel = 0.5f;

    bool operator==(const SSePa_PaintValues&) const = default;
};

class CSePa_PaintParam : public SSePa_ParamBase
{
public:
    // Side of the brush image in pixels; the largest brush.
    static constexpr int kBrushImageSide = 1414;
    static constexpr int kMinBrushSizePx = 2;
    static constexpr int kPickModeFirst = 1;
    static constexpr int kPickModeLast = 3;

    CSePa_PaintParam(int kind, int index, const SSePa_PaintValues& defaults);

    // Ranges back to unset (2..2 pixels, values 0..1), values to the defaults.
    void Reset();
    // Ranges for the image in view: the largest brush is scale x 1414 pixels,
    // bounded to 2..1414. The current values stay.
    void InitRanges(float scale);
    // Stores the relative brush size bounded to 0..1 (a NaN keeps the size).
    void SetBrushSizeRel(float size);
    // The engine's brush from the current values and the ranges.
    SSePa_Brush GetBrush() const;

    // The seven values into / from the group the caller has opened. Loading
    // keeps a missing or unreadable key's current value, bounds relative
    // values to 0..1 and the pick mode to 1..3; a file of version 2.0 may
    // still ask for luminance picking by its old key.
    void SaveData(QSettings& settings) const;
    void LoadData(QSettings& settings, const SSePa_DataVersion& version);

    bool m_bRangesSet = false;
    int m_iBrushSizeMin = kMinBrushSizePx;
    int m_iBrushSizeMax = kMinBrushSizePx;
    float m_fOpacityMin = 0.0f;
    float m_fOpacityMax = 1.0f;
    float m_fEdgeDetectMin = 0.0f;
    float m_fEdgeDetectMax = 1.0f;
    float m_fSoftnessMin = 0.0f;
    float m_fSoftnessMax = 1.0f;
    float m_fToleranceMin = 0.0f;
    float m_fToleranceMax = 1.0f;
    SSePa_PaintValues m_Values;
    SSePa_PaintValues m_Defaults;

private:
    void ResetRanges();
};

// The brush at its last position.
struct SSePa_BrushArea
{
    void Reset();
    void Set(const QPoint& viewPos, const QPoint& imagePos, int sizePx, float sizeRel, const QImage& brushImage);
    // Set, with a positive size, non-negative positions and a brush image.
    bool IsValid() const;

    int m_iAreaSizePx = 0;
    float m_fAreaSizeRel = 0.0f;
    QPoint m_AreaViewPos{-1, -1};
    QPoint m_AreaImagePos{-1, -1};
    QImage m_AreaBrushImage;
    bool m_bAreaValid = false;
};
