#pragma once
// The geometry painter's image area: the displayed image rendered with the
// shapes' opacity overlay, the shapes drawn over it (outline, radius lines,
// centre marker, handles) and edited with the mouse. Owns the 32 slots.

#include "foundation/clamped.h"
#include "foundation/helper_buffers.h"
#include "gui/tools/geometry/gepa_geometry.h"
#include "gui/widgets/gui_labels.h"

#include <functional>

class CGeometryPainter;

enum EDisplayGeometries
{
    eDG_NONE = 0,
    eDG_SINGLE = 1,
    eDG_ALL = 2
};

class CGeometryLabel : public GUI::CBaseLabel
{
    Q_OBJECT

public:
    explicit CGeometryLabel(CGeometryPainter* window);
    ~CGeometryLabel() override;

    void ResetAll();
    // Renders the displayed image into the view; keeps the last pixmap when
    // it cannot.
    void UpdateImage();
    void AdvancePhase(float ms);
    void SetExpectedImageSize(int width, int height);
    bool HasPicture() const;

    // What the window decides (its own values without a window).
    EDisplayGeometries DisplayMode() const;
    float DisplayStrength() const;
    bool PointerInside() const;
    bool Large() const;

    // The image source; the main window's displayed image unless set.
    using ImageSource = std::function<const unsigned short*(int* width, int* height)>;
    static ImageSource& ImageSourceHook();

    CGeometryPainter* m_pWindow;
    float m_fPhase = 0.0f;
    int m_iExpectedWidth = 0;
    int m_iExpectedHeight = 0;
    Helper::CGrowingBuffer<unsigned int> m_ViewBuffer;
    Helper::CClampedRect m_rectHitArea;
    Helper::CClampedRect m_rectImage;
    GePa::GeometrySlots m_apGeometries{};
    float m_afOverlay[GePa::c_iGeometryCount * GePa::c_iGeometryValues] = {};
    // Floats of the overlay row passed to the last render (0 or 256).
    int m_iOverlayPassed = 0;
    // Used without a window.
    EDisplayGeometries m_eOwnDisplayMode = eDG_NONE;
    float m_fOwnDisplayStrength = 0.5f;
    bool m_bOwnPointerInside = false;

signals:
    void SigUpdate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
