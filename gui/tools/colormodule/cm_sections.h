#pragma once
// The colour module's sections beside its layer list: the image section,
// the overview ("radar"), the histogram, the display settings and the close
// button, each with its collapsible frame, its view, its update signal and
// its settings.

#include "gui/tools/colormodule/cm_control_base.h"
#include "gui/widgets/gui_frames.h"

#include <QColor>
#include <QFrame>

class HDRCollapsible;
class QButtonGroup;
class QPushButton;
namespace GUI {
class CColorElement;
class CPushButton;
class CSlider;
} // namespace GUI
class QSettings;
class QVBoxLayout;

namespace ColorModule {

class CImage;

// The image section (left half of the window).
class CImageControls : public GUI::CLocalSectionFrame
{
    Q_OBJECT

public:
    CImageControls(CColorModule* owner, QWidget* parent);
    ~CImageControls() override;

    // Hands the update bits to the image view.
    void Update(unsigned flags);
    void Init();
    void CleanUp();

    CColorModule* m_pOwner;
    CImage* m_pImage = nullptr;

signals:
    void SigUpdate(unsigned int uiUpdateFlags);

public slots:
    void OnUpdate(unsigned int uiUpdateFlags);
};

// A collapsible section of the right column.
class CCollapsibleSection : public CControlBase<GUI::CGlobalSectionFrame>
{
    Q_OBJECT

public:
    CCollapsibleSection(CColorModule* owner, bool lockWhilePicking, const QString& title, QWidget* parent);

    HDRCollapsible* Collapsible() const { return m_pCollapsible; }
    virtual void UpdateControls() {}

signals:
    void SigUpdate(unsigned int uiUpdateFlags);

protected:
    // Fixed width by screen class, the section's style and tip, and the
    // collapsible content column the panel fills.
    QVBoxLayout* AddContent(const QString& toolTip);

    HDRCollapsible* m_pCollapsible = nullptr;
};

class CRadarImage;

class CRadarControls : public CCollapsibleSection
{
    Q_OBJECT

public:
    CRadarControls(CColorModule* owner, QWidget* parent);
    void Init();
    void CleanUp();
    // The 1:1 button is off at the 1:1 zoom; the slider follows the zoom.
    void UpdateControls() override;

    CRadarImage* m_pRadarImage = nullptr;
    GUI::CPushButton* m_p1To1Button = nullptr;
    GUI::CSlider* m_pZoomSlider = nullptr;

public slots:
    void OnZoom();
};

class CHistogrammImage;

class CHistogrammControls : public CCollapsibleSection
{
    Q_OBJECT

public:
    CHistogrammControls(CColorModule* owner, QWidget* parent);
    void CleanUp();
    // Rebuilds the histogram from the result; false when there is none.
    bool UpdateImage();

    CHistogrammImage* m_pHistogrammImage = nullptr;
    GUI::CColorElement* m_pSwatch = nullptr;
    GUI::CColorElement* m_pRgbElement = nullptr;
    GUI::CColorElement* m_pHslElement = nullptr;

public slots:
    // The colour under the pointer; black and disabled while it is outside
    // the image.
    void OnSetMouseColor(bool valid, const QColor& color);
};

class CDisplayControls : public CCollapsibleSection
{
    Q_OBJECT

public:
    CDisplayControls(CColorModule* owner, QWidget* parent);

    // Real-time on, both mask colours 0.
    void SetDefaults();
    // The group "DisplayControls"; reading keeps current values for
    // missing keys and refuses values outside their sets.
    void Save(QSettings& settings) const;
    void Load(QSettings& settings);
    // Writes the settings into the buttons (checks without signals).
    void UpdateControls() override;
    // Colour of the modified mask (white for an index outside the table)
    // and of the pickable mask (black unless 1).
    QColor GetMMColor() const;
    QColor GetPMColor() const;

    GUI::CPushButton* m_pRealtimeButton = nullptr;
    GUI::CPushButton* m_pPMColorButton = nullptr;
    GUI::CPushButton* m_apMMColorButtons[8] = {};
    QButtonGroup* m_pMMColorGroup = nullptr;
    bool m_bRealtimeUpdate = true;
    int m_iMMColor = 0;
    int m_iPMColor = 0;
    // Number of modified-mask colours; the pickable mask has two.
    static constexpr int kMaskColorCount = 8;

public slots:
    void OnRealtimeUpdate(bool bState);
    void OnMMColorChanged(int iButtonId);
    void OnPMColorChanged(bool bState);
};

class CPageControls : public CControlBase<GUI::CGlobalSectionFrame>
{
    Q_OBJECT

public:
    CPageControls(CColorModule* owner, QWidget* parent);

    QPushButton* m_pCloseButton = nullptr;

signals:
    void SigUpdate(unsigned int uiUpdateFlags);

public slots:
    void OnUpdate(unsigned int uiUpdateFlags);
};

} // namespace ColorModule
