#pragma once
// The variant browser: up to 512 previews of alternative results in an
// animated, zoomable grid from which the user picks one. Callers hand in
// 8-bit RGB previews (the browser keeps only the pointers), the count and the
// captions, run it modally and read the chosen index: 0..count-1, -1 closed
// without a choice, -2 aborted.

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <QSize>
#include <QStringList>

#include <functional>

#include "gui/widgets/hdr_infodialog.h"

class CShortcutManager;
class QImage;
class QPushButton;
class QShortcut;
class QTimer;

// ---- formulas --------------------------------------------------------------------------

constexpr int c_iVariantBrowserMax = 512;

// Columns (width) and rows (height) of the grid for f tiles.
QSize VariantBrowserGrid(int f, bool landscape);
// The animation rate from 1.5 x the measured mean frame time:
// 16.66, 33.33, 50, 66.66 or 100.
float VariantBrowserRate(double rateMs);
// The picture area for a screen: 0.9 of its width by half of that, smaller in
// steps of 0.05 while it is not lower than the screen.
QSize VariantBrowserViewSize(const QRect& screen);
// Draws the w x h RGB preview scaled into rect (nearest pixel, clipped to the
// frame) blended at opacity 0..1 over the RGB32 frame.
void DrawVariantTile(QImage* frame, const QRect& rect, const unsigned char* rgb, int w, int h, float opacity);

// ---- picture area ------------------------------------------------------------------------

class algorithmviewQLabel : public QLabel
{
    Q_OBJECT

public:
    explicit algorithmviewQLabel(QWidget* parent = nullptr);
    float m_fFrameTime = 1000.0f;   // ms of the last frame
};

class algorithmviewQScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit algorithmviewQScrollArea(QWidget* parent = nullptr);

    QPoint m_LastPos { -1000000, -1000000 };   // drives the tile under the cursor
    QPoint m_PrevPos;
    QPoint m_PressPos;
    bool m_bDragging = false;
    bool m_bRightButton = false;

signals:
    void doubleClick();
    void wheelZoom(qint32 iDelta);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);
    void mousePressed(qint32 iPosX, qint32 iPosY);
    void mouseReferenceReleased(qint32 iPosX, qint32 iPosY);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// ---- browser ------------------------------------------------------------------------------

class HDRAlgorithmBrowser : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDRAlgorithmBrowser(QWidget* parent = nullptr);
    ~HDRAlgorithmBrowser() override;

    // Ignored for null pixels, an index outside 0..511 or an empty size.
    void setVariantImage(const unsigned char* pixels, int index, int width, int height);
    // min(n, 512) tiles at state 100, the others out of the grid; slots at and
    // above the count forget their images.
    void setVariantCount(int n);
    void setVariantNames(const QStringList& names) { m_lstNames = names; }
    void setReference(int index) { m_iReferenceVariant = index; }
    const QStringList& variantNames() const { return m_lstNames; }
    // Picks tile index as a double click on it does.
    void chooseVariant(int index)
    {
        if (index >= 0 && index < m_iCount) {
            m_iSelectedVariant = index;
            close();
        }
    }
    // Result = -2, then rejected (project reset, presets dock).
    void abort();
    void initShortcuts(CShortcutManager* manager);
    int visibleVariantCount() const;

    // The chosen index; -1 none, -2 aborted. Any negative value is no choice.
    int variantResult() const { return m_iSelectedVariant; }
    bool hasChoice() const { return m_iSelectedVariant >= 0; }

    // Milliseconds of a monotonic clock; tests hand in their own.
    using FClock = std::function<double()>;
    void setClock(FClock clock) { m_fnClock = std::move(clock); }

    // Read-outs.
    int variantCount() const { return m_iCount; }
    int reference() const { return m_iReferenceVariant; }
    int tileUnderCursor() const { return m_iUnderCursor; }
    float tileState(int index) const { return index >= 0 && index < c_iVariantBrowserMax ? m_fState[index] : 0.0f; }
    const unsigned char* variantImage(int index) const
    {
        return index >= 0 && index < c_iVariantBrowserMax ? m_pImages[index] : nullptr;
    }
    QSize grid() const { return QSize(m_iColumns, m_iRows); }
    QSize viewSize() const { return QSize(m_iViewWidth, m_iViewHeight); }
    float rate() const { return m_fRate; }
    float zoom() const { return m_fZoom; }
    float zoomTarget() const { return m_fZoomTarget; }
    float zoomMaximum() const { return m_fZoomMax; }
    float panXTarget() const { return m_fPanXTarget; }
    float panYTarget() const { return m_fPanYTarget; }
    // The rectangle tile index got in the last frame (empty when not drawn).
    QRect tileRect(int index) const
    {
        return index >= 0 && index < c_iVariantBrowserMax ? m_TileRects[index] : QRect();
    }
    QTimer* frameTimer() const { return m_pTimer; }
    algorithmviewQScrollArea* pictureArea() const { return m_pScrollArea; }
    algorithmviewQLabel* pictureLabel() const { return m_pLabel; }
    QPushButton* compressButton() const { return m_pCompressButton; }
    int shortcutCount() const;
    QShortcut* shortcut(int index) const { return index >= 0 && index < 12 ? m_pShortcuts[index] : nullptr; }
    // Renders one frame into the given image (the picture area's size, RGB32).
    void renderFrame(QImage* frame);

public slots:
    void calcView();
    void compressClicked();
    void resetClicked();
    void exitClicked();
    void doubleClick();
    void wheelZoom(qint32 iDelta);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);
    void mousePressed(qint32 iPosX, qint32 iPosY);
    void mouseReferenceReleased(qint32 iPosX, qint32 iPosY);
    void shortcutZoomIn();
    void shortcutZoomOut();
    void shortcutMoveLeft();
    void shortcutMoveRight();
    void shortcutMoveUp();
    void shortcutMoveDown();
    void shortcutToStart();
    void shortcutToCenter();
    void shortcutSelect();
    void shortcutDelete();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    double now() const;
    void zoomBy(float sign);

    QTimer* m_pTimer = nullptr;
    int m_iViewWidth = 0;
    int m_iViewHeight = 0;
    int m_iColumns = 1;
    int m_iRows = 1;
    float m_fRate = 1.0f;
    int m_iCount = 0;
    const unsigned char* m_pImages[c_iVariantBrowserMax] = {};
    float m_fState[c_iVariantBrowserMax] = {};
    int m_iWidth[c_iVariantBrowserMax] = {};
    int m_iHeight[c_iVariantBrowserMax] = {};
    float m_fGrowth[c_iVariantBrowserMax] = {};
    QRect m_TileRects[c_iVariantBrowserMax];
    int m_iUnderCursor = -1;
    int m_iSelectedVariant = -1;
    int m_iReferenceVariant = 0;

public:
    // The dock's names for the result and the reference tile.
    int& m_iSelectedIndex = m_iSelectedVariant;
    int& m_iReferenceIndex = m_iReferenceVariant;

private:
    QStringList m_lstNames;
    float m_fZoomTarget = 1.0f;
    float m_fPanXTarget = 0.5f;
    float m_fPanYTarget = 0.5f;
    float m_fZoom = 1.0f;
    float m_fPanX = 0.5f;
    float m_fPanY = 0.5f;
    float m_fZoomMax = 2.2f;
    float m_fMarginX = 0.1f;
    float m_fMarginY = 0.1f;
    algorithmviewQScrollArea* m_pScrollArea = nullptr;
    algorithmviewQLabel* m_pLabel = nullptr;
    QPushButton* m_pCompressButton = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pExitButton = nullptr;
    QShortcut* m_pShortcuts[12] = {};
    FClock m_fnClock;
};
