#pragma once
// Model tests start from RAW development settings with every optional step
// off (the state the series had before the window existed); a test changes
// them through a scope that puts the previous settings back at its end.

#include "model/raw_development_settings.h"

inline SRawDevelopmentSettings NeutralRawSettings()
{
    SRawDevelopmentSettings s;
    s.bRAWNormalize = false;
    s.bRAWjpgprvlum = false;
    s.bOrientation = true;
    s.iScaleMethod = 1;
    s.iColorspace = 0;
    s.fWhiteBalanceTemperature = 5500.0f;
    s.fDenoiseSlider = 0.5f;
    s.bDenoiseDark = false;
    s.bOptimize = false;
    s.bAlignment = false;
    s.bAlignmentDisplacement = false;
    s.bAlignmentZoom = false;
    return s;
}

class CRawSettingsScope
{
public:
    CRawSettingsScope() : m_Saved(RawDevelopmentSettings::Current()), S(NeutralRawSettings()) { Publish(); }
    ~CRawSettingsScope() { RawDevelopmentSettings::Publish(m_Saved); }
    CRawSettingsScope(const CRawSettingsScope&) = delete;
    CRawSettingsScope& operator=(const CRawSettingsScope&) = delete;

    // Makes the edited record the one the series reads.
    void Publish() const { RawDevelopmentSettings::Publish(S); }

private:
    SRawDevelopmentSettings m_Saved;

public:
    SRawDevelopmentSettings S;
};
