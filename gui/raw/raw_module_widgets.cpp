/*
 * Builds the RAW panel's widgets from descriptors: value controls hand ranges and texts to their
 * GUI base classes, while layout controls assemble their own label, line and spacing. Every
 * constructor passes through the header's template, which copies the descriptor, draws an id from
 * the shared counter and leaves the control inactive. Groups then take in finished widgets and
 * remember their ids.
 */
#include "gui/raw/raw_module_widgets.h"

#include "engine/runtime/mp_settings.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/widgets/gui_frames.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>

// Read before it is incremented, so the first control gets id 0. The increment has no lock:
// controls must be built on one thread.
int g_iRawModuleControlCounter = 0;

void RawModuleLogHiddenControl(int iControlId)
{
    std::cout << "CRawModuleControl::setVisible() -> Hide control " << iControlId << " since it's not active."
              << std::endl;
}

int RawModuleHeadlinePixelSize(int iScreenWidth, int iScreenHeight)
{
    // Either dimension is enough, and large implies medium, so the steps add up: 2560 x 1080 gives
    // 14 by its width alone, 3840 x 2160 gives 16.
    const bool medium = iScreenWidth >= 2176 || iScreenHeight >= 1224;
    const bool large = iScreenWidth >= 3264 || iScreenHeight >= 1836;
    return 12 + 2 * int(medium) + 2 * int(large);
}

// ---- Value controls -------------------------------------------------------------------------

CRawModuleSlider::CRawModuleSlider(QWidget* pParent, int iGroup, const SRawModuleSliderDesc& desc)
    : CRawModuleControl(iGroup, desc, pParent, desc.strTitle, desc.strLeft, desc.strRight, desc.strUnit, desc.iMin,
                        desc.iMax, 40)
{
}

CRawModuleSpinBox::CRawModuleSpinBox(QWidget* pParent, int iGroup, const SRawModuleSpinBoxDesc& desc)
    : CRawModuleControl(iGroup, desc, pParent, desc.iMin, desc.iMax)
{
}

float CRawModuleSpinBox::GetValueRel() const
{
    // Uses the range in the descriptor copy, as SetValueRel does; both must keep the same range or
    // a stored value would not come back as the same setting.
    return RawModuleDisplayToStored(m_Desc.iMin, m_Desc.iMax, value());
}

void CRawModuleSpinBox::SetValueRel(float t)
{
    SetValue(RawModuleStoredToDisplay(m_Desc.iMin, m_Desc.iMax, t), true);
}

CRawModuleCheckBox::CRawModuleCheckBox(QWidget* pParent, int iGroup, const SRawModuleCheckBoxDesc& desc)
    : CRawModuleControl(iGroup, desc, desc.strText, pParent)
{
}

CRawModuleCustomControl::CRawModuleCustomControl(QWidget* pParent, int iGroup,
                                                 const SRawModuleCustomControlDesc& desc)
    : CRawModuleControl(iGroup, desc, pParent)
{
}

// ---- Layout controls ------------------------------------------------------------------------

template <typename TDesc>
CRawModuleLayoutControlBase<TDesc>::CRawModuleLayoutControlBase(CRawModuleControls* pControls, int iGroup,
                                                                const TDesc& desc)
    : CRawModuleControl<QWidget, TDesc>(iGroup, desc, static_cast<QWidget*>(pControls)), m_pControls(pControls)
{
}

// The constructor template is defined in this source file, so each layout descriptor type needs an
// instantiation here for other files to link.
template class CRawModuleLayoutControlBase<SRawModuleHeadlineDesc>;
template class CRawModuleLayoutControlBase<SRawModuleSeperatorDesc>;

CRawModuleLayoutControlHeadline::CRawModuleLayoutControlHeadline(CRawModuleControls* pControls, int iGroup,
                                                                 const SRawModuleHeadlineDesc& desc)
    : CRawModuleLayoutControlBase(pControls, iGroup, desc)
{
    m_strType = QStringLiteral("Headline");
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    // An explicit minimum takes precedence over the size hint, so a long text does not keep the
    // panel from getting narrower.
    setMinimumWidth(10);
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pLabel = new QLabel(desc.strText, this);
    QFont font = m_pLabel->font();
    // The screen size is read once, at construction; a later change leaves the font as it is.
    font.setPixelSize(RawModuleHeadlinePixelSize(MP_GetScreenWidth(), MP_GetScreenHeight()));
    font.setWeight(QFont::Bold);
    m_pLabel->setFont(font);
    m_pLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(m_pLabel, 1, Qt::AlignVCenter);
    layout->addSpacing(8);
}

CRawModuleLayoutControlSeperator::CRawModuleLayoutControlSeperator(CRawModuleControls* pControls, int iGroup,
                                                                   const SRawModuleSeperatorDesc& desc)
    : CRawModuleLayoutControlBase(pControls, iGroup, desc)
{
    m_strType = QStringLiteral("Seperator");
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    setMinimumWidth(10);
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int height = desc.iHeight;
    if (desc.bLine) {
        layout->addWidget(new GUI::CLine(this), 1, Qt::AlignBottom);
        layout->addSpacing(4);
        // Room for the 4 pixel gap and the line above it: a height of 10 becomes 17.
        height += 7;
    }
    // Clamped because a widget cannot have a negative height: -10 with a line gives -3, hence 0.
    setFixedHeight(std::max(0, height));
}

// ---- Group box ------------------------------------------------------------------------------

QWidget* CRawModuleGroup::AddSpacer(int iHeight)
{
    auto* const spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    spacer->setFixedSize(0, iHeight);
    // No id is recorded, so a walk over m_ControlIds does not meet spacers.
    addWidget(spacer, true, true);
    return spacer;
}

void CRawModuleGroup::AddControl(QWidget* pControl, int iControlId)
{
    // Neither checked for duplicates nor compared with the widget's own id; the caller must pass
    // the matching one.
    m_ControlIds.append(iControlId);
    addWidget(pControl, true, true);
}
