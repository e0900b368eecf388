#pragma once
// The super-resolution comparison window: an original and a processed image
// at the processed image's pixel scale, split or side by side, with a radar
// overview and a magnifier. It only shows images and changes nothing.

#include "foundation/helper_buffers.h"
#include "foundation/shortcuts.h"
#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/gui_frames.h"
#include "gui/widgets/gui_labels.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QButtonGroup;
class QLabel;
class QPushButton;
class CSRCompareWindow;
namespace GUI {
class CComboBox;
class CPushButton;
} // namespace GUI

// Filled by the caller (texts, images, centre), by the view (output part).
// Texts are zero-terminated UTF-16; caller's images and texts must stay valid
// until Show returns.
struct SSRCompareData
{
    const char16_t* pTitle = nullptr;             // null: "Compare view"
    const char16_t* pOriginalCaption = nullptr;   // null: the translated default
    const char16_t* pProcessedCaption = nullptr;
    const unsigned short* pOriginal = nullptr;    // RGB48
    int iOriginalWidth = 0;
    int iOriginalHeight = 0;
    const unsigned short* pProcessed = nullptr;   // RGB48, the view's pixel scale
    int iProcessedWidth = 0;
    int iProcessedHeight = 0;
    unsigned int* pOutput = nullptr;              // ARGB32
    int iOutputWidth = 0;
    int iOutputHeight = 0;
    int iSplit = 0;
    float fY0 = 0.0f;
    float fX0 = 0.0f;                             // 0..2 side by side
    float fY1 = 0.0f;
    float fX1 = 0.0f;
    int iDisplayMode = 0;
    int iSampling = 0;                            // 1 bilinear, else nearest
    float fCenterX = 0.5f;
    float fCenterY = 0.5f;
};

// Update flags of the view.
enum ESRCompareUpdate : quint32
{
    eSRU_REPAINT = 0x01,
    eSRU_LAYOUT = 0x02,
    eSRU_INITIAL_CENTER = 0x04,
    eSRU_CHECKERS = 0x08,
    eSRU_VIEW = 0x10,
    eSRU_RADAR = 0x20,
    eSRU_HIDE_MAGNIFIER = 0x40,
    eSRU_MAGNIFIER = 0x80
};

class CSuRe_TopControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    explicit CSuRe_TopControls(CSRCompareWindow* window);

    void UpdateControls();
    // Display mode 1, sampling 0, placement 0, radar on, strength 4, magnifier off.
    void ResetState();
    void CreateShortcuts(CShortcutManager* manager);

    CSRCompareWindow* m_pWindow;
    int m_iDisplayMode = 1;
    int m_iSampling = 0;
    int m_iZoomMode = 0;
    bool m_bRadarShown = true;
    bool m_bZoomOn = false;
    int m_iZoomStrength = 4;
    QButtonGroup* m_pDisplayGroup = nullptr;
    QButtonGroup* m_pZoomModeGroup = nullptr;
    GUI::CPushButton* m_apDisplayButtons[4] = {};   // by display mode
    GUI::CPushButton* m_pRadarButton = nullptr;
    GUI::CPushButton* m_pZoomButton = nullptr;
    GUI::CPushButton* m_apZoomModeButtons[2] = {};
    GUI::CComboBox* m_pStrengthCombo = nullptr;

signals:
    void SigUpdate(quint32 uiUpdateFlags);
    void SigDisplayModeChanged();

public slots:
    void OnDisplayModeChanged(int iDisplayMode);
    void OnRadarEnabled(bool bState);
    void OnZoomEnabled(bool bState);
    void OnZoomModeChanged(int iZoomMode);
    void OnZoomStrength(int iIdx);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_bComboSized = false;
};

class CSuRe_InfoAera : public QWidget
{
    Q_OBJECT

public:
    explicit CSuRe_InfoAera(CSRCompareWindow* window);

    CSRCompareWindow* m_pWindow;
    QLabel* m_pLeftLabel = nullptr;
    QLabel* m_pRightLabel = nullptr;

public slots:
    void OnSetInfo();

protected:
    void showEvent(QShowEvent* event) override;
};

class CSuRe_PageControls : public QWidget
{
    Q_OBJECT

public:
    explicit CSuRe_PageControls(CSRCompareWindow* window);

    QPushButton* m_pDiscardButton = nullptr;
    QPushButton* m_pAcceptButton = nullptr;
};

class CSuRe_Image : public GUI::CBaseLabel
{
    Q_OBJECT

public:
    explicit CSuRe_Image(CSRCompareWindow* window);

    void Init();
    void ResetView();
    void Update(quint32 uiFlags);
    void ReleaseImages();
    void LayoutCanvas(double cx, double cy);
    // Allowed canvas offsets (P1, P2).
    void GetOffsetRange(QPoint* p1, QPoint* p2) const;
    void SetCenter(double cx, double cy);
    // x0, y0, w, h of the placed rectangle's visible part, relative to the canvas.
    void CalcRelRect(const QRect& placed, bool inclusive, double* rel) const;
    bool RenderView();
    bool PlaceMagnifier(const QPoint& m);
    bool RenderMagnifier();
    bool RenderRadar();
    // Checkerboard of 10-pixel squares; false (nothing done) for an empty rectangle.
    bool RenderChecker(const QRect& rect, int shade, Helper::CGrowingBuffer<unsigned int>* buffer, QImage* image);
    void DragView(const QPoint& p);
    void RadarNavigate(const QPoint& p);
    bool IsOverPicture(const QPoint& p) const;
    QPoint GetViewOrigin() const;
    void DrawSplitLine(QPainter* painter, const QRect& rect) const;
    // Display modes 2 and 3 show the images side by side.
    bool IsSideBySide() const;
    bool RadarActive() const;

    CSRCompareWindow* m_pWindow;
    QRect m_LabelArea{0, 0, -1, -1};
    QRect m_ImageArea{0, 0, -1, -1};
    QRect m_Canvas{0, 0, -1, -1};
    QRect m_PlacedCanvas{0, 0, -1, -1};
    QRect m_View{0, 0, -1, -1};
    QRect m_Visible{0, 0, -1, -1};
    QRect m_RadarFrame{0, 0, -1, -1};
    QRect m_Radar{0, 0, -1, -1};
    QRect m_RadarIndicator{0, 0, -1, -1};
    QRect m_MagnifierFrame{0, 0, -1, -1};
    QRect m_MagnifierSize{0, 0, -1, -1};
    QRect m_MagnifierContent{0, 0, -1, -1};
    double m_adViewRel[4] = {};
    double m_adMagnifierRel[4] = {};
    QPoint m_LastDrag;
    QPoint m_CanvasOffset;
    int m_aiMagnifierSide[2] = {1, 1};
    QPoint m_MousePos{-1, -1};
    double m_dCenterX = 0.5;
    double m_dCenterY = 0.5;
    int m_iDragMode = 0;
    bool m_bPartialView = false;
    bool m_bMagnifierShown = false;
    int m_iMagnifierSplit = 0;
    int m_iMagnifierShift[2] = {};
    Helper::CGrowingBuffer<unsigned int> m_CheckerBuffer;
    Helper::CGrowingBuffer<unsigned int> m_CompareBuffer;
    Helper::CGrowingBuffer<unsigned int> m_RadarBuffer;
    Helper::CGrowingBuffer<unsigned int> m_MagnifierBuffer;
    Helper::CGrowingBuffer<unsigned int> m_MagnifierCheckerBuffer;
    QImage m_CheckerImage;
    QImage m_CompareImage;
    QImage m_RadarImage;
    QImage m_MagnifierImage;
    QImage m_MagnifierCheckerImage;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool RenderRecord(int width, int height, int split, float x0, float y0, float x1, float y1,
                      Helper::CGrowingBuffer<unsigned int>* buffer, QImage* image);
};

class CSRCompareWindow : public GUI::CDialog
{
    Q_OBJECT

public:
    explicit CSRCompareWindow(QWidget* parent = nullptr);
    ~CSRCompareWindow() override;

    // Runs the window on the record; a record without both images (null or a
    // side of 0) is refused with eREJECTED and nothing is shown.
    EResult Show(const SSRCompareData* data);
    void SetData(const SSRCompareData* data);
    const SSRCompareData& GetData() const { return m_Data; }
    SSRCompareData& Data() { return m_Data; }
    void InitShortcuts(CShortcutManager* manager);
    void Reset();
    // The caption of a side: the record's text, else the translated default.
    QString OriginalCaption() const;
    QString ProcessedCaption() const;
    static bool HasImages(const SSRCompareData* data);

    SSRCompareData m_Data;
    QSize m_WindowSize;
    CSuRe_TopControls* m_pTopControls = nullptr;
    CSuRe_InfoAera* m_pInfoArea = nullptr;
    CSuRe_PageControls* m_pPageControls = nullptr;
    CSuRe_Image* m_pImage = nullptr;

public slots:
    void OnDiscard();
    void OnAccept();
    void OnUpdate(quint32 uiUpdateFlags);

protected:
    void showEvent(QShowEvent* event) override;
};
