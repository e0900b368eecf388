#pragma once
// The panels of the RAW adjust window as far as the dialog drives them: the
// preview image, the options, information, histogram and protect areas, the
// group selector and the lower bar (the controls panel is
// raw_module_controls.h, the profile bar raw_module_profiles.h, the image
// view and the three areas' code raw_module_image.cpp and raw_module_areas.cpp).

#include "gui/raw/raw_module_label.h"
#include "gui/raw/raw_module_profiles.h"
#include "gui/widgets/gui_frames.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "model/raw_module_data.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineF>
#include <QList>
#include <QPair>
#include <QVarLengthArray>

class CRawModule;
class CShortcutManager;
class QComboBox;
class QPainter;
class QPixmap;
class QSettings;
namespace GUI {
class CColorElement;
class CComboBox;
class CSlider;
} // namespace GUI

// The large preview: the selected exposure computed with the working record,
// with zoom, panning, a before/after view on the right button, a display
// brightness, the grid overlay and the two pick modes (white-balance colour,
// rotation by a drawn line).
class CRawModuleImage : public CRawModuleLabel
{
    Q_OBJECT

public:
    enum EMode
    {
        eMODE_NORMAL = 0,
        eMODE_MOVE = 1,
        eMODE_PICK_COLOR = 2,
        eMODE_PICK_ROTATE = 3
    };

    explicit CRawModuleImage(QWidget* pParent);
    ~CRawModuleImage() override;

    // bRecalculate: bit 0 of the update; iExposure: series index or -1.
    void Update(bool bRecalculate, int iExposure, const SRawModuleData& data);
    // Label state, mode, zoom and brightness back to the start of an opening.
    void Reset();
    // Releases the images so the closed window holds none.
    void ClearImages();
    void SetUpShortcuts(CShortcutManager* pManager);

    Helper::CGrowingBuffer<unsigned short int>& GetResultBuffer() override;
    void OnImageShown(const Helper::SImageDataRef& image) override;

    // Zoom 1 shows the whole image fitted; the maximum is MaxPixelZoom screen
    // pixels per image pixel (0 without valid rects).
    float GetMaxZoom() const;
    void SetZoom(float fZoom);
    void ZoomBy(float fFactor);
    // fFactor 1: one image pixel per screen pixel, centred on (fX, fY).
    void ZoomToPixel(double fX, double fY, float fFactor);
    // The zoom on a logarithmic 0..1 scale between fitted and the maximum.
    float GetZoomRel() const;
    void SetZoomRel(float t);
    bool IsZoomUseful() const;
    // t 0..1 of the brightness slider; 0.5 gives gamma 1.
    void SetBrightness(float t);
    float GetGamma() const { return m_fGamma; }
    int GetMode() const { return m_eMode; }
    bool IsGridDrawn() const { return m_bGridDrawn; }
    bool IsMouseInImage() const { return m_bMouseInImage; }
    // Reports the colour under the mouse (opaque black when not visible).
    void EmitMouseColor();

    void UpdateTargetRect();
    // A widget position as fractions of the whole image; (-1, -1) without a target.
    QPointF MapToImage(const QPoint& position) const;
    bool IsInImage(const QPoint& position) const;
    // The pixmap pixel at (fX, fY) (fractions) of pLabel; false without one.
    static bool GetPixelColor(const QLabel* pLabel, QColor& Color, double fX, double fY);
    void StartPickingRotate();
    void PickRotate(const QPoint& position);
    // Draws the grid overlay; false when none is shown.
    bool DrawGrid(QPainter& painter);
    // The display brightness on the overlay's colour channels (row bands on
    // the task pool); nothing at gamma 1.
    void ApplyBrightness();

    // The rotation in slider units (minutes of arc) that levels a line at
    // fAngle degrees (0 right, counter-clockwise) from iStart; iSector gets
    // the line's direction class with the current rotation added.
    static int RotationForLine(float fAngle, int iStart, int* pSector);
    // Grid spacing in pixels for a view's short side and the grid size 0..1.
    static int GridSpacing(int iShortSide, float fGridSize);

    CRawModule* m_pRawModule;
    int m_eMode = eMODE_NORMAL;
    bool m_bMouseInImage = false;
    bool m_bResetZoom = false;
    bool m_bGridDrawn = false;
    float m_fZoom = 1.0f;
    float m_fGamma = 1.0f;
    QPointF m_CenterPos{0.5, 0.5};
    QPointF m_Scale{1.0, 1.0};
    QPointF m_LastMousePos{0.0, 0.0};
    QRectF m_TargetRect;
    QImage m_Image;
    QImage m_OverlayImage;
    int m_eRotateState = 1;
    int m_iRotateStart = 0;
    int m_iRotateValue = 0;
    int m_iRotateMax = 0;
    int m_iRotateSector = 0;
    bool m_bRotateValid = false;
    QLineF m_RotateLine;
    float m_fTableGamma = 0.0f;
    int m_GammaTable[256] = {};

signals:
    void SigPickColor(bool bState);
    void SigSetColor(QColor Color);
    void SigPickRotate(bool bState);
    void SigSetRotate(int iRotate);
    void SigMouseColor(bool bVisible, QColor Color);

public slots:
    void OnWheel(int iDelta);
    void OnZoomIn();
    void OnZoomOut();
    void OnPickColor(bool bState);
    void OnPickRotate(bool bState);
    void OnResetZoom();
    void OnAbort();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool RectsValid() const;
    void EndPick();
    void PickColor(const QPoint& position);
    void DrawImage(QPainter& painter);
    void DrawRotateOverlay(QPainter& painter);
};

// "Optionen": preview mode, zoom and brightness of the image view.
class CRawModuleOptionsAera : public HDRCollapsible
{
    Q_OBJECT

public:
    explicit CRawModuleOptionsAera(QWidget* pParent);
    void SetPreviewMode(bool bOn) { m_bPreviewMode = bOn; }
    bool IsPreviewMode() const { return m_bPreviewMode; }
    // Brings the controls in line with the mode and the image view, silently.
    void UpdateControls();

    bool m_bPreviewMode = false;
    GUI::CPushButton* m_pPreviewButton = nullptr;
    GUI::CSlider* m_pZoomSlider = nullptr;
    GUI::CSlider* m_pBrightnessSlider = nullptr;

signals:
    void SigResetZoom();
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnPreviewModeEnable(bool bState);
    void OnZoom();
    void OnBrightness();
};

// The histogram of the image the view showed last.
class CRawModuleHistogramm : public QLabel
{
    Q_OBJECT

public:
    CRawModuleHistogramm(QWidget* pParent, const QSize& size);
    ~CRawModuleHistogramm() override;
    // An empty plot: background and the outer grid lines.
    void Clear();
    void Update(const Helper::SImageDataRef& image);

    QSize m_Size;
    Helper::CGrowingBuffer<unsigned int> m_Buffer;

private:
    void ShowBuffer();
};

// "Histogramm": the histogram and the colour under the mouse.
class CRawModuleHistogrammAera : public HDRCollapsible
{
    Q_OBJECT

public:
    explicit CRawModuleHistogrammAera(QWidget* pParent);
    ~CRawModuleHistogrammAera() override;
    CRawModuleHistogramm* GetHistogramm() const { return m_pHistogramm; }

    CRawModuleHistogramm* m_pHistogramm = nullptr;
    GUI::CColorElement* m_pRGBElement = nullptr;
    GUI::CColorElement* m_pHSLElement = nullptr;
    QLabel* m_pColorLabel = nullptr;
    QPixmap* m_pColorPixmap = nullptr;
    QColor m_Color;

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnSetMouseColor(bool bVisible, QColor Color);
};

// "Aufnahmedaten": size and exposure data of the series' master image.
class CRawModuleInformationAera : public HDRCollapsible
{
    Q_OBJECT

public:
    explicit CRawModuleInformationAera(QWidget* pParent);
    void UpdateInfoField();

    // The texts UpdateInfoField shows, for one image.
    static QString MegaPixelText(int iWidth, int iHeight);
    static QString ExposureTimeText(float fSeconds);
    static QString FocalLengthText(const QString& strFocalLength);

    QWidget* m_pRawModule;
    QLabel* m_pResolutionLabel = nullptr;
    QLabel* m_pInfoLabels[4] = {};
};

// "Bildbereiche schützen": the kind of image area shielded from the
// adjustment (a protection mask id of the post-processing dock's list, 0 for
// none), a view of the shielded areas and the softness of their edges.
class CRawModuleProtectAera : public HDRCollapsible
{
    Q_OBJECT

public:
    struct SData
    {
        int iType = 0;
        bool bShow = false;
        float fSoften = 0.05f;

        // The three keys in the group "SData" of the settings' current group;
        // Load clamps what it reads to sane values (logged).
        void Save(QSettings* pSettings) const;
        void Load(QSettings* pSettings);
    };
    static constexpr float kDefaultSoften = 0.05f;

    explicit CRawModuleProtectAera(CRawModule* pRawModule);
    // Shows the values in the widgets and sets the enabled states.
    void UpdateControls();
    bool IsAtDefaults() const;

    SData m_Data;
    CRawModule* m_pRawModule;
    GUI::CComboBox* m_pEffectComboBox = nullptr;
    GUI::CPushButton* m_pShowButton = nullptr;
    GUI::CSlider* m_pSoftenSlider = nullptr;
    GUI::CPushButton* m_pResetButton = nullptr;

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnEffectSelected(int iIdx);
    void OnShowChanged(bool bState);
    void OnSoften();
    void OnResetToDefaults();
};

// One button of the group selector; m_iGroup -1 selects all groups.
class CRawModuleGroupButton : public GUI::CPushButton
{
    Q_OBJECT

public:
    using GUI::CPushButton::CPushButton;

    int m_iGroup = -1;
};

// The row of icon buttons above the controls panel: all groups, or one.
class CRawModuleSelector : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    explicit CRawModuleSelector(CRawModule* pRawModule);
    ~CRawModuleSelector() override;

    // Shows the buttons of active groups and hides (and logs) the others.
    void EnableSelectors();
    // Checks the all-groups button, reports -1, then EnableSelectors.
    void SelectAll();
    // Frames the buttons of groups whose box in the controls panel is marked
    // changed; the all-groups button (group -1) never.
    void UpdateFrames();

    // In creation order; owned by their Qt parents.
    QVarLengthArray<CRawModuleGroupButton*, 256> m_GroupButtons;

signals:
    void SigGroupSelected(int iGroup);

public slots:
    void OnSelection(int iGroup);
};

// The bar below the controls panel: "Anwenden" and "Schließen".
class CRawModuleLowerControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    explicit CRawModuleLowerControls(CRawModule* pRawModule);

    CRawModule* m_pRawModule;
    GUI::CPushButton* m_pApplyButton = nullptr;
    GUI::CPushButton* m_pCloseButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
