#pragma once
// The painter window's navigation panel (radar and zoom row) and its page
// controls (the close button).

#include "gui/tools/selectivepainter/sepa_control_base.h"
#include "gui/widgets/gui_frames.h"

class CSePa_Image;
class CSePa_Radar;
class HDRCollapsible;
class QPushButton;

namespace GUI {
class CPushButton;
class CSlider;
} // namespace GUI

// Whether the side panels accept input: not in pick-mask mode and not while
// the centre shows the texture selector or the colour wheel.
bool SePa_PanelsEnabled(const CSelectivePainter* owner);

class CSePa_MainControls : public CSePa_ControlBase<GUI::CGlobalSectionFrame>
{
    Q_OBJECT

public:
    static constexpr const char* kRadarStateName = "SelectivePainter/Radar";

    explicit CSePa_MainControls(CSelectivePainter* owner, QWidget* parent = nullptr);
    ~CSePa_MainControls() override;

    // The radar emptied and reset; the group open or closed as stored (open
    // when nothing is stored).
    void Init();
    // Flag 2 renders the radar again; the zoom row follows the image view.
    void Update(quint32 flags);

    HDRCollapsible* Collapsible() const { return m_pCollapsible; }
    CSePa_Radar* Radar() const { return m_pRadar; }
    GUI::CPushButton* OneToOneButton() const { return m_p1To1Button; }
    GUI::CSlider* ZoomSlider() const { return m_pZoomSlider; }

signals:
    void SigUpdate(quint32 flags);

public slots:
    void OnZoom();

private:
    CSePa_Image* ImageView() const;

    HDRCollapsible* m_pCollapsible = nullptr;
    CSePa_Radar* m_pRadar = nullptr;
    GUI::CPushButton* m_p1To1Button = nullptr;
    GUI::CSlider* m_pZoomSlider = nullptr;
};

class CSePa_PageControls : public CSePa_ControlBase<GUI::CGlobalSectionFrame>
{
    Q_OBJECT

public:
    explicit CSePa_PageControls(CSelectivePainter* owner, QWidget* parent = nullptr);

    QPushButton* CloseButton() const { return m_pCloseButton; }

private:
    QPushButton* m_pCloseButton = nullptr;
};
