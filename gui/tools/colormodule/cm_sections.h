#pragma once
// The colour module's sections beside its layer list: the image section,
// the overview ("radar"), the histogram, the display settings and the close
// button. The views inside them come later; each section already has its
// collapsible frame, its update signal and its settings.

#include "gui/tools/colormodule/cm_control_base.h"
#include "gui/widgets/gui_frames.h"

#include <QFrame>

class HDRCollapsible;
class QPushButton;
class QSettings;

namespace ColorModule {

// The image section (left half of the window).
class CImageControls : public QFrame
{
    Q_OBJECT

public:
    CImageControls(CColorModule* owner, QWidget* parent);

    // Hands the update bits to the image view.
    void Update(unsigned flags);
    void Init();
    void CleanUp();

    CColorModule* m_pOwner;
    // A layer picks its destination colour: the view shows the colour wheel.
    bool m_bColorWheelMode = false;

signals:
    void SigUpdate(unsigned int uiUpdateFlags);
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
    HDRCollapsible* m_pCollapsible = nullptr;
};

class CRadarControls : public CCollapsibleSection
{
    Q_OBJECT

public:
    CRadarControls(CColorModule* owner, QWidget* parent);
    void Init();
    void CleanUp();
};

class CHistogrammControls : public CCollapsibleSection
{
    Q_OBJECT

public:
    CHistogrammControls(CColorModule* owner, QWidget* parent);
    void CleanUp();
    // Rebuilds the histogram from the result; false when there is none.
    bool UpdateImage();

public slots:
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

    bool m_bRealtimeUpdate = true;
    int m_iMMColor = 0;
    int m_iPMColor = 0;
    // Number of mask colours the two colour settings choose from.
    static constexpr int kMaskColorCount = 4;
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
