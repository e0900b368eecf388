#pragma once
// The preview's scrolling view and its picture label. The view turns drags,
// double clicks and the right button into signals; the label draws the
// picture scaled to its own size with the overlays on top, reports the pixel
// under the pointer, zooms by the wheel and collects brush strokes.

typedef float f32;

#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QScrollArea>
#include <QVarLengthArray>

class HDRImagePreview;

class _QScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit _QScrollArea(QWidget* parent = nullptr);

    QPoint m_PressPos;
    int m_iScrollStartX = 0;
    int m_iScrollStartY = 0;
    bool m_bBrushMode = false;
    bool m_bPressed = false;
    int m_iDragDistance2 = 0;
    bool m_bLeftButton = false;

signals:
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY, quint32 uiScrollStartX, quint32 uiScrollStartY);
    void sizeUpdated();
    void drawQuit();
    void doubleClick();
    void SigSwapImage(bool bOriginal);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class _QPreviewLabel : public QLabel
{
    Q_OBJECT

public:
    explicit _QPreviewLabel(_QScrollArea* scrollArea);
    ~_QPreviewLabel() override;

    // Brush mode on (size factor, opacity factor, stamp colour) or off.
    void setBrushMode(bool on, float size, float opacity, unsigned red, unsigned green, unsigned blue);
    bool brushMode() const { return m_bBrushMode; }
    float brushSize() const { return m_fBrushSize; }
    float brushOpacity() const { return m_fBrushOpacity; }
    QRgb brushColor() const { return qRgb(int(m_iBrushRed), int(m_iBrushGreen), int(m_iBrushBlue)); }
    const QVarLengthArray<QPoint, 256>& pointList() const { return m_PointList; }
    QLabel* magnifier() const { return m_pMagnifierLabel; }
    bool navigatorShown() const { return m_bNavigatorShown; }
    int filmFrame() const { return m_iFilmFrame; }
    // The mouse is over the label (between its enter and leave events).
    bool mouseInside() const { return m_bMouseInside; }

    // The picture drawn at the label's size (the cached scaled copy when the
    // label is smaller than the pixmap); null without a pixmap.
    QPixmap scaledPicture();
    // The stamp side in label pixels for the current series and zoom.
    float stampSide() const;
    // Pixmap pixel under a label position (both axes by the width ratio).
    QPoint pixmapPosition(const QPointF& labelPos) const;
    // An overlay fixed to the view is drawn (scrolling must repaint).
    bool viewOverlaysActive() const;

signals:
    void drawEnded(QVarLengthArray<QPoint> PointList, f32 fBrushSize, f32 fBrushOpacity);
    void moveSignal(QPoint pos, QRgb rgb);
    void leaveSignal();
    void wheelZoom(qint32 iDelta, QPoint iPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool hasPicture() const;
    void paintPicture(QPainter& painter, const QRect& exposed);
    void paintRadiusCircle(QPainter& painter);
    void paintNavigator(QPainter& painter);
    void paintRealtime(QPainter& painter);
    void paintBrowserProgress(QPainter& painter);
    void paintBrushStamps(QPainter& painter);
    // Squares (with their panorama copies) that stamps at these points cover.
    QRect stampRect(const QPoint& at) const;
    void updateHoverStamp(const QPoint& at);
    void showMagnifier(const QPoint& pixel, const QPoint& globalPos);

    _QScrollArea* m_pScrollArea = nullptr;
    QLabel* m_pMagnifierLabel = nullptr;
    bool m_bBrushMode = false;
    bool m_bMouseInside = false;
    bool m_bNavigatorShown = false;
    float m_fBrushSize = 1.0f;
    float m_fBrushOpacity = 1.0f;
    QImage m_BrushImage;
    int m_iBrushImageBuild = -1;
    const unsigned int* m_pBrushImageSource = nullptr;
    unsigned m_iBrushRed = 0, m_iBrushGreen = 0, m_iBrushBlue = 0;
    QVarLengthArray<QPoint, 256> m_PointList;
    int m_iFilmFrame = 0;
    QImage m_FilmStripImage;

    // Scaled copy of the pixmap at the label's size and display quality.
    QPixmap m_ScaledPicture;
    qint64 m_iScaledKey = 0;
    QSize m_ScaledSize;
    bool m_bScaledSmooth = false;
    // Label rectangle of the last hover stamp (repainted when it moves).
    QRect m_LastStampRect;
};

// The remaining-time line of the thumbnail and gallery progress for progress p
// (0..1) after e milliseconds; empty when p or e is not positive.
QString PreviewRemainingTimeText(float p, float elapsedMs);

// The pick kind of the application-wide picking state: -1 none, 0 position,
// 4 colour (the preview shows its magnifier).
extern int g_iGlobalPickKind;
