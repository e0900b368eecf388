#pragma once
// The colour wheel of a colour layer: a hue/saturation ring on which the
// layer's source selection is a sector between two hue lines and two
// saturation arcs. The wheel writes range changes straight into the layer's
// record. The pictures that do not depend on the layer and the pixel buffer
// are shared by all wheels and live while any wheel is initialised.

#include "foundation/helper_buffers.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <algorithm>

class QPainter;

namespace ColorModule {

class CColorLayer;
struct SColorLayerSettings;

class CColorImage : public QWidget
{
    Q_OBJECT

public:
    // Handles of the selection.
    enum EHandle
    {
        eHANDLE_NONE = 0,
        eHANDLE_HUE_MIN = 1,
        eHANDLE_HUE_MAX = 2,
        eHANDLE_SAT_MIN = 3,
        eHANDLE_SAT_MAX = 4,
        eHANDLE_SELECTION = 5,
    };

    // The parent is the layer whose record the wheel edits (null for none).
    explicit CColorImage(QWidget* parent);
    ~CColorImage() override;

    void Init();
    void DeInit();
    // Empties this wheel's picture; the last initialised wheel also frees
    // the shared pictures and buffer.
    void CleanUp();
    bool IsInitialised() const { return m_bInitialised; }

    // Geometry of the widget's current size.
    QPointF Center() const;
    int OuterRadius() const;
    static constexpr int kInnerRadius = 50;
    // Hue 0 points up and grows clockwise; angles in degrees, counter-
    // clockwise from the x axis with y up.
    static float HueToAngle(float hue);
    static float AngleToHue(float degrees);
    // Saturation 0.1 lies on the inner circle, 1.0 on the outer one.
    float SatToRadius(float sat) const;
    float RadiusToSat(float radius) const;

    // Range setters on the layer's record; true when a value changed (the
    // record's centres follow).
    bool SetHueMin(float x);
    bool SetHueMax(float x);
    bool SetSatMin(float x);
    bool SetSatMax(float x);
    bool MoveSelection(float hue, float sat);
    // A double click on a saturation arc (or the whole selection) widens
    // the saturation range to its end; 115 is emitted when it changed.
    void DoubleClickHandle(int handle);

    // Hit tests at a widget position (tolerance 7.5 pixels).
    bool NearHueLine(float hue, const QPointF& p) const;
    bool InHueSector(const QPointF& p) const;
    bool NearSatArc(float sat, const QPointF& p) const;
    bool OnSelection(const QPointF& p) const;
    // The handle at a position, in the order arcs, hue lines, selection.
    int HandleAt(const QPointF& p) const;
    // The handle under the pointer, or the dragged one; true on a change.
    bool UpdateActiveHandle();
    // Moves the dragged handle to the pointer; true when a handle moved.
    bool ApplyDrag();
    int ActiveHandle() const { return m_iActiveHandle; }

    // The shared shaded background of the current size; true when it was
    // made. A view without area keeps the previous picture.
    bool UpdateBackgroundImage();
    // This layer's shaded ring in the shared buffer; false when nothing was
    // rendered (no area, sizes that do not match, no base ring).
    bool UpdateImage();
    // Side of the square pictures: the smaller of width and height.
    int Side() const { return std::min(width(), height()); }
    int DragHandle() const { return m_iDragHandle; }

    static int InstanceCount() { return s_iInstanceCount; }
    static int InitCount() { return s_iInitCount; }

    CColorLayer* m_pLayer = nullptr;
    // The shared grey picture holds this wheel's disabled look.
    bool m_bGreyValid = false;
    QImage m_Image;

    static QImage s_BaseCircleImage;
    static QImage s_GreyImage;
    static QImage s_BackgroundImage;
    static Helper::CARGB32Buffer s_bufImage;

signals:
    void SigUpdate(unsigned int uiUpdateFlags);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Angle in degrees (0..360, y up) of the direction from the centre.
    float AngleOf(const QPointF& p) const;
    float DistanceOf(const QPointF& p) const;
    // The middle of the selection: centre hue at the middle saturation.
    QPointF SelectionMiddle() const;
    QPointF PointAt(float hue, float radius) const;
    bool ImageFits() const;
    bool UpdateBaseCircle();
    bool RenderImage();
    void PaintHandles(QPainter& painter);
    void PaintHueLine(QPainter& painter, int handle);
    void PaintSatArc(QPainter& painter, int handle);
    bool RealtimeUpdate() const;

    SColorLayerSettings* Settings() const;

    bool m_bInitialised = false;
    bool m_bMouseInside = false;
    QPointF m_pntMousePos;
    int m_iActiveHandle = eHANDLE_NONE;
    int m_iDragHandle = eHANDLE_NONE;
    float m_DragOffsets[4] = {};

    static int s_iInstanceCount;
    static int s_iInitCount;
};

} // namespace ColorModule
