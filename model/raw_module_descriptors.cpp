/*
 * Converts between the whole numbers a control shows and the 0 to 1 values a record stores, and
 * builds the default record from the control descriptions by passing their defaults through the
 * same conversion.
 */
#include "model/raw_module_descriptors.h"

#include "foundation/helper_math.h"
#include "foundation/raw_module_statics.h"

#include <algorithm>

// Both enums start at 0, so as bare ints the first value and the first flag are the same number;
// the type decides at compile time which list gets it.
template <typename E>
void SRawModuleValueDesc<E>::ActivateValue()
{
    if constexpr (std::is_same_v<E, SRawModuleData::EValueFloat>)
        AddActiveFloatValue(int(eValue));
    else
        AddActiveBoolValue(int(eValue));
}

template struct SRawModuleValueDesc<SRawModuleData::EValueFloat>;
template struct SRawModuleValueDesc<SRawModuleData::EValueBool>;

// Goes by the shorter side: with a minimum of 1000, an image of 4000 x 800 is not offered the
// value.
bool SRawModuleValueDescBase::IsOfferedFor(int iImageWidth, int iImageHeight) const
{
    if (iMinImageSize <= 0)
        return true;
    return std::min(iImageWidth, iImageHeight) >= iMinImageSize;
}

// In a range of -100 to 100, 50 gives 150 / 200 = 0.75. The span is taken in 64 bits because the
// difference of two ints can overflow an int.
float RawModuleDisplayToStored(int iMin, int iMax, int iDisplay)
{
    const long long range = static_cast<long long>(iMax) - iMin;
    if (range <= 0)
        return 0.0f;
    const float v = float(static_cast<long long>(iDisplay) - iMin) / float(range);
    return std::clamp(v, 0.0f, 1.0f);
}

// The way back: 0.75 in -100 to 100 gives -100 + 200 x 0.75 = 50; NaN gives iMin.
int RawModuleStoredToDisplay(int iMin, int iMax, float fStored)
{
    if (iMax <= iMin)
        return iMin;
    // A cell can hold anything until it is read; keep the product in range.
    const float v = fStored >= 0.0f ? std::min(fStored, 1.0f) : 0.0f;
    const int d = Helper::Round(float(iMin) + float(static_cast<long long>(iMax) - iMin) * v);
    return std::clamp(d, iMin, iMax);
}

float SRawModuleValueFloatDesc::ToStored(int iDisplay) const
{
    return RawModuleDisplayToStored(iMin, iMax, iDisplay);
}

int SRawModuleValueFloatDesc::ToDisplay(float fStored) const
{
    return RawModuleStoredToDisplay(iMin, iMax, fStored);
}

CRawModuleValueContainer::CRawModuleValueContainer(QObject* pParent) : QObject(pParent) {}

// Values without a description keep the 0 from Reset. If a slider and a spin box share a value,
// the spin box's default stays, as it is set later.
SRawModuleData RawModuleDefaultData(const CRawModuleDescContainer<SRawModuleSliderDesc>& sliders,
                                    const CRawModuleDescContainer<SRawModuleSpinBoxDesc>& spinBoxes,
                                    const CRawModuleDescContainer<SRawModuleCheckBoxDesc>& checkBoxes)
{
    SRawModuleData data;
    for (int i = 0; i < sliders.Count(); ++i) {
        const SRawModuleSliderDesc& desc = sliders.At(i);
        data.SetValue(desc.eValue, desc.ToStored(desc.iDefault));
    }
    for (int i = 0; i < spinBoxes.Count(); ++i) {
        const SRawModuleSpinBoxDesc& desc = spinBoxes.At(i);
        data.SetValue(desc.eValue, desc.ToStored(desc.iDefault));
    }
    for (int i = 0; i < checkBoxes.Count(); ++i) {
        const SRawModuleCheckBoxDesc& desc = checkBoxes.At(i);
        data.SetFlag(desc.eValue, desc.bDefault);
    }
    return data;
}

SRawModuleData RawModuleDefaultData(const CRawModuleValueContainer& values)
{
    return RawModuleDefaultData(values.m_SliderDescs, values.m_SpinBoxDescs, values.m_CheckBoxDescs);
}
