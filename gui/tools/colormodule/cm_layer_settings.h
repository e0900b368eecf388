#pragma once
// The record of one colour layer: what it selects (hue range, saturation
// range, value threshold, softness, inversion), what it maps that to, and
// the state flags of its controls. Every colour value is a fraction 0..1.

#include <QColor>
#include <QPointF>
#include <QString>

class QSettings;

namespace ColorModule {

struct SColorLayerSettings
{
    SColorLayerSettings();

    bool m_bActive = false;
    bool m_bSrcFirstSet = true;
    bool m_bDstFirstSet = true;
    bool m_bShowModifiedMask = false;
    bool m_bShowSrcBaseCtrls = false;
    QPointF m_pntSrcImagePosRel{-1.0, -1.0};
    QPointF m_pntDstImagePosRel{-1.0, -1.0};
    // The colour setting starts here.
    bool m_bInverted = false;
    float m_fSrcHue = 0.0f;
    float m_fSrcHueMin = 0.0f;
    float m_fSrcHueMax = 0.0f;
    float m_fSrcHueReset = 0.0f;
    float m_fSrcSat = 0.0f;
    float m_fSrcSatMin = 0.0f;
    float m_fSrcSatMax = 0.0f;
    float m_fSrcSatReset = 0.0f;
    float m_fSrcVal = 0.0f;
    float m_fSrcValReset = 0.0f;
    float m_fSrcSoftness = 0.5f;
    float m_fDstHue = 0.0f;
    float m_fDstHueReset = 0.0f;
    float m_fDstSat = 0.0f;
    float m_fDstSatReset = 0.0f;
    float m_fDstVal = 0.0f;
    float m_fDstValReset = 0.0f;
    float m_fDstSatContrast = 0.5f;
    float m_fDstValContrast = 0.5f;

    // The selection around a picked colour (hue +-0.05, saturation +-0.2).
    void SetSrcColor(const QColor& color, const QPointF& pos);
    // The selection around h, s, v with the offsets below and above the
    // hue and the saturation; saturation bounds never go under 0.1.
    void SetSrcSelection(float h, float s, float v, float dh1, float dh2, float ds1, float ds2);
    // Hue and saturation centres from their ranges (a hue range whose
    // minimum lies above its maximum passes through 0).
    void UpdateSrcCenter();
    // Destination hue and saturation of a picked colour; the value stays.
    void SetDstColor(const QColor& color, const QPointF& pos);

    // Width of the hue range below and above its centre (through 0 where
    // the range wraps).
    float GetSrcHueLowerSpan() const;
    float GetSrcHueUpperSpan() const;

    // Writes every member by name into the group the caller opened.
    void Save(QSettings& settings) const;
    // Reads every member by name from the group the caller opened; a missing
    // key keeps the current value. A value that is not a number (or a bool
    // or point that does not parse) keeps the current value too, and every
    // fraction is clamped to 0..1, so no file can put a value outside the
    // ranges the controls and the engine rely on. Returns the number of
    // values that had to be replaced or clamped.
    int Load(QSettings& settings);

    // The colour setting (m_bInverted to the end) compared member by
    // member; a NaN never compares equal.
    bool EqualsColorSettings(const SColorLayerSettings& other) const;

    // Member names in record order, as stored.
    static const char* const* KeyNames();
    static int KeyCount();
};

// Wraps a hue into 0..1 (1 itself becomes 0).
float WrapHue(float x);

} // namespace ColorModule
