/*
 * Supplies the enable and query steps that the template's ShowObject() needs for each kind of
 * control, since CSlider and QPushButton spell them differently. GetObject() does the range check
 * for both.
 */
#include "gui/widgets/gui_hidecapsule.h"

namespace GUI {

CSliderHideCapsule::CSliderHideCapsule(QWidget* parent)
    : CHideCapsuleBase<CSlider>(parent)
{
}

void CSliderHideCapsule::SetObjectEnabled(int index, bool enabled)
{
    if (CSlider* slider = GetObject(index))
        slider->SetEnabled(enabled);
}

bool CSliderHideCapsule::IsObjectEnabled(int index)
{
    CSlider* slider = GetObject(index);
    // An index out of range counts as disabled, after GetObject() has logged it.
    return slider != nullptr && slider->IsEnabled();
}

CPushButtonHideCapsule::CPushButtonHideCapsule(QWidget* parent)
    : CHideCapsuleBase<QPushButton>(parent)
{
}

void CPushButtonHideCapsule::SetObjectEnabled(int index, bool enabled)
{
    if (QPushButton* button = GetObject(index))
        button->setEnabled(enabled);
}

bool CPushButtonHideCapsule::IsObjectEnabled(int index)
{
    QPushButton* button = GetObject(index);
    return button != nullptr && button->isEnabled();
}

} // namespace GUI
