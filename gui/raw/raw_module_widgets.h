#pragma once
// The controls of the RAW adjust module's panel: each widget is bound to a
// copy of one descriptor, belongs to one group and carries a control id that
// is unique for the run. Only active controls can be shown.

#include "gui/widgets/gui_checkbox.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_collapsible.h"
#include "model/raw_module_descriptors.h"

#include <QString>
#include <QVarLengthArray>
#include <QWidget>

#include <utility>

class CRawModuleControls;
class QLabel;

// Room the panel's lists and the id lists keep before they allocate.
constexpr int kRawModuleListRoom = 256;
using CRawModuleControlIds = QVarLengthArray<int, kRawModuleListRoom>;

// Next control id; counts for the whole run and is never reset.
extern int g_iRawModuleControlCounter;

// Writes the line of a control that was asked to show while inactive.
void RawModuleLogHiddenControl(int iControlId);

// The handle under which controls are looked up.
class CRawModuleControlBase
{
public:
    CRawModuleControlBase() = default;
    virtual ~CRawModuleControlBase() = default;
    CRawModuleControlBase(const CRawModuleControlBase&) = delete;
    CRawModuleControlBase& operator=(const CRawModuleControlBase&) = delete;

    virtual bool IsSeperator() const { return false; }
    // Item id of the control's descriptor.
    virtual int GetItem() const = 0;
    virtual QWidget* GetWidget() = 0;

    bool m_bActive = false;
    int m_iControlId = -1;
    int m_iGroup = -1;
};

template <typename TWidget, typename TDesc>
class CRawModuleControl : public TWidget, public CRawModuleControlBase
{
public:
    template <typename... TArgs>
    CRawModuleControl(int iGroup, const TDesc& desc, TArgs&&... widgetArgs)
        : TWidget(std::forward<TArgs>(widgetArgs)...), m_Desc(desc)
    {
        m_iControlId = g_iRawModuleControlCounter++;
        m_iGroup = iGroup;
        m_bActive = false;
    }

    int GetItem() const override { return m_Desc.iItem; }
    QWidget* GetWidget() override { return this; }

    // An inactive control stays hidden, whoever asks to show it.
    void setVisible(bool bVisible) override
    {
        if (bVisible && !m_bActive) {
            RawModuleLogHiddenControl(m_iControlId);
            TWidget::setVisible(false);
            return;
        }
        TWidget::setVisible(bVisible);
    }

    TDesc m_Desc;
};

class CRawModuleSlider : public CRawModuleControl<GUI::CSlider, SRawModuleSliderDesc>
{
    Q_OBJECT

public:
    CRawModuleSlider(QWidget* pParent, int iGroup, const SRawModuleSliderDesc& desc);
};

class CRawModuleSpinBox : public CRawModuleControl<GUI::CSpinBoxExt, SRawModuleSpinBoxDesc>
{
    Q_OBJECT

public:
    CRawModuleSpinBox(QWidget* pParent, int iGroup, const SRawModuleSpinBoxDesc& desc);
    // The value as stored: (value - min) / (max - min), clamped to 0..1.
    float GetValueRel() const;
    // Shows a stored value without signals.
    void SetValueRel(float t);
};

class CRawModuleCheckBox : public CRawModuleControl<GUI::CCheckBox, SRawModuleCheckBoxDesc>
{
    Q_OBJECT

public:
    CRawModuleCheckBox(QWidget* pParent, int iGroup, const SRawModuleCheckBoxDesc& desc);
};

// A control of several widgets; its own state is not part of the record.
class CRawModuleCustomControl : public CRawModuleControl<QWidget, SRawModuleCustomControlDesc>
{
    Q_OBJECT

public:
    CRawModuleCustomControl(QWidget* pParent, int iGroup, const SRawModuleCustomControlDesc& desc);

    // Own state back to its start values.
    virtual void ResetControl() = 0;
    // Widgets in line with the state and the inner controls.
    virtual void UpdateControl() = 0;
};

// Headlines and separators: shown while one of the controls they list is.
template <typename TDesc>
class CRawModuleLayoutControlBase : public CRawModuleControl<QWidget, TDesc>
{
public:
    CRawModuleLayoutControlBase(CRawModuleControls* pControls, int iGroup, const TDesc& desc);

    CRawModuleControls* m_pControls;
    CRawModuleControlIds m_ControlIds;
    QString m_strType = QStringLiteral("Unknown");
};

class CRawModuleLayoutControlHeadline : public CRawModuleLayoutControlBase<SRawModuleHeadlineDesc>
{
    Q_OBJECT

public:
    CRawModuleLayoutControlHeadline(CRawModuleControls* pControls, int iGroup, const SRawModuleHeadlineDesc& desc);

    QLabel* m_pLabel = nullptr;
};

class CRawModuleLayoutControlSeperator : public CRawModuleLayoutControlBase<SRawModuleSeperatorDesc>
{
    Q_OBJECT

public:
    CRawModuleLayoutControlSeperator(CRawModuleControls* pControls, int iGroup,
                                     const SRawModuleSeperatorDesc& desc);
    bool IsSeperator() const override { return true; }
};

// One group's box in the panel.
class CRawModuleGroup : public HDRCollapsible
{
    Q_OBJECT

public:
    using HDRCollapsible::HDRCollapsible;

    // A fixed 0 x iHeight widget, hidden with the group's contents.
    QWidget* AddSpacer(int iHeight);
    void AddControl(QWidget* pControl, int iControlId);

    CRawModuleControlIds m_ControlIds;
};

// Pixel size of a headline's font: 12, 14 on medium and 16 on large screens.
int RawModuleHeadlinePixelSize(int iScreenWidth, int iScreenHeight);
