#pragma once
// The measuring module: a modal tool window that measures lengths of line
// elements on the post-processed result or on a measuring profile's
// reference image, with an image view (zoom per view mode), an overview
// (radar) with zoom and grid controls, the profile bar, a column of element
// buttons and the page controls. Sections report changes through one flags
// word: 1 reload the image view, 2 repaint it, 4 reload the radar, 8 repaint it.
// GUI thread only.

#include "foundation/helper_buffers.h"
#include "foundation/pixel_layouts.h"
#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/gui_frames.h"
#include "gui/widgets/gui_labels.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_scrollarea.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVarLengthArray>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
namespace GUI {
class CSlider;
} // namespace GUI

class CMeasureModule;

namespace MeasureModule {

class CImage;

// A point of a line, picture-relative.
class CPoint : public QWidget
{
public:
    CPoint();
    CPoint(const CPoint& other);
    CPoint& operator=(const CPoint& other);
    ~CPoint() override;

    bool m_bSelected = false;
    QPointF m_PntPosRel{0.0, 0.0};
};

// Start and end point.
class CLine : public QWidget
{
public:
    CLine();
    CLine(const CLine& other);
    CLine& operator=(const CLine& other);
    ~CLine() override;

    // The distance between start and end in picture-relative units.
    float Length() const;

    bool m_bSelected = false;
    CPoint m_Points[2];
};

// A measuring element of the image view; kind 0 is empty, 1 a line.
class CElement : public CLine
{
public:
    CElement();
    CElement(const CElement& other);
    CElement& operator=(const CElement& other);
    ~CElement() override;

    bool IsSelected() const;

    CImage* m_pImage = nullptr;
    int m_iKind = 0;
};

struct SProfile
{
    int iNumber = 0;
    int bValid = 0;
    CLine ProfileLine;
    float fRefLength = 1.0f;
    QString strReference;
};

// The image view. Zoom 1.0 shows the whole picture fitted into the view;
// each view mode (result, reference image) keeps its own zoom state.
class CImage : public GUI::CBaseLabel
{
    Q_OBJECT

public:
    CImage(CMeasureModule* pModule, QWidget* parent);
    ~CImage() override;

    void Update(unsigned int uiUpdateFlags);
    void SetZoomParamRel(QPointF fPntCenterRel, float fZoom);
    float GetZoomRel() const;
    void SetZoomRel(float t);
    float GetMaxZoom() const;
    float GetZoom1To1(float fFactor) const;
    float GetDisplayScale(const QSizeF& size) const;

    // Loads the picture of the current source; false (old picture kept)
    // when there is none.
    bool UpdateImage();
    // The same from a given 16-bit RGB picture.
    bool UpdateImageFrom(const Helper::SImageDataRef& source);
    // The picture of the current mode: the reference image or the result.
    Helper::SImageDataRef GetSourceImage();
    Helper::SImageDataRef GetReferenceImage();
    bool LoadReferenceImage();
    bool LoadReferenceImage(const QString& strPath, bool bProgress);
    bool LoadReferenceImageOfProfile(const QString& strPath);

    void AddElement();
    CElement GetSelectedElement() const;
    QPointF GetRelativePos(QPointF fPnt) const;
    bool IsOnImage(QPointF fPnt) const;
    void CalcGeometry();

    // The current mode: 0 result, 1 reference image.
    int Mode() const;
    float GetZoom() const { return m_fZoom[Mode()]; }
    QPointF GetZoomCenter() const { return m_PntCenterRel[Mode()]; }
    QRectF GetZoomAreaRel() const { return m_RectZoomAreaRel[Mode()]; }

    CMeasureModule* m_pModule = nullptr;
    Helper::CARGB32Buffer m_DisplayBuffer;
    Helper::CRGB48Buffer m_ReferenceBuffer;
    QImage m_Image;
    float m_fZoom[2] = {1.0f, 1.0f};
    QPointF m_PntCenterRel[2] = {QPointF(0.5, 0.5), QPointF(0.5, 0.5)};
    QRectF m_RectZoomAreaRel[2];
    QRectF m_RectDisplay;
    QPointF m_PntOffset{0.0, 0.0};
    QPointF m_PntFitRatio{1.0, 1.0};
    float m_fDisplayScale = 1.0f;
    float m_fFitScale = 1.0f;
    float m_fGridSpacing = 0.0f;
    QPointF m_PntGridSpacingRel{0.0, 0.0};
    QVarLengthArray<CElement, 4> m_Elements;
    // Hidden on every update (a colour read-out beside the pointer).
    QLabel* m_pInfoLabel = nullptr;

signals:
    void SigUpdate(unsigned int uiUpdateFlags);
    void SigSetZoomArea(QRectF fRectZoomAreaRel);
    void SigSetSrcColor(QColor Color, QPointF fPnt);
    void SigSetDstColor(QColor Color, QPointF fPnt);
    void SigMouseColor(bool bVisible, QColor Color);

public slots:
    void OnSetZoomCenter(QPointF fPntCenterRel);
    void OnDoubleClick(QPointF rfPntPos);
    void OnWheel(int iDelta);
    void OnZoomIn();
    void OnZoomOut();
    void OnZoom1To1();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF ToWidget(const QPointF& fPntRel) const;
    int m_iDragElement = -1;
    int m_iDragPoint = -1;
};

// The overview with the image view's visible part.
class CRadarImage : public GUI::CBaseLabel
{
    Q_OBJECT

public:
    CRadarImage(CMeasureModule* pModule, QWidget* parent);
    ~CRadarImage() override;

    bool UpdateImage();
    bool UpdateImageFrom(const Helper::SImageDataRef& source);
    void CalcImageRect();

    CMeasureModule* m_pModule = nullptr;
    Helper::CARGB32Buffer m_DisplayBuffer;
    QImage m_Image;
    QRectF m_RectDisplay;
    QRectF m_RectZoomAreaRel;

signals:
    void SigUpdate(unsigned int uiUpdateFlags);
    void SigWheel(int iDelta);
    void SigSetZoomCenter(QPointF fPntCenterRel);

public slots:
    void OnSetZoomArea(QRectF fRectZoomAreaRel);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF ToPictureRel(const QPointF& fPnt) const;
};

class CScrollArea : public GUI::CScrollArea
{
    Q_OBJECT

public:
    explicit CScrollArea(QWidget* parent);
    void RestoreScrollPos();

    int m_iScrollPos = -1;

public slots:
    void VerticalRangeChanged(int iMin, int iMax);
};

class CHeadlineButton : public GUI::CPushButton
{
    Q_OBJECT

public:
    CHeadlineButton(const QString& strText, QWidget* parent);
};

class CImageControls : public GUI::CLocalSectionFrame
{
    Q_OBJECT

public:
    CImageControls(CMeasureModule* pModule, QWidget* parent);

    CMeasureModule* m_pModule = nullptr;
    CImage* m_pImage = nullptr;

signals:
    void SigUpdate(unsigned int uiUpdateFlags);

public slots:
    void OnUpdate(unsigned int uiUpdateFlags);
};

class CRadarControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    CRadarControls(CMeasureModule* pModule, QWidget* parent);

    void Update(unsigned int uiUpdateFlags);
    void UpdateControls();

    CMeasureModule* m_pModule = nullptr;
    CRadarImage* m_pRadarImage = nullptr;
    GUI::CPushButton* m_pZoom1To1Button = nullptr;
    GUI::CSlider* m_pZoomSlider = nullptr;
    QComboBox* m_pGridComboBox = nullptr;
    QCheckBox* m_pGridOnlyCheckBox = nullptr;
    GUI::CSlider* m_pGridSizeSlider = nullptr;
    int m_iGridType = 0;
    bool m_bGridOnly = false;
    float m_fGridSizeRel = 0.0f;

signals:
    void SigUpdate(unsigned int uiUpdateFlags);

public slots:
    void OnUpdate(unsigned int uiUpdateFlags);
    void OnZoom();
    void OnGridSelected(int iIdx);
    void OnGridSize();
    void OnGridOnly(bool bState);
};

class CMeasureControls : public CScrollArea
{
    Q_OBJECT

public:
    CMeasureControls(CMeasureModule* pModule, QWidget* parent);
    void Update();

    static constexpr int kElementButtons = 5;
    CMeasureModule* m_pModule = nullptr;
    GUI::CPushButton* m_pElementButtons[kElementButtons] = {};

signals:
    void SigUpdate(unsigned int uiUpdateFlags);

public slots:
    void OnUpdate(unsigned int uiUpdateFlags);
    void OnElement(int iElement);
};

class CTopControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    CTopControls(CMeasureModule* pModule, QWidget* parent);

    void UpdateControls();
    SProfile& GetCurrentProfile();

    static constexpr int kProfileCount = 5;
    CMeasureModule* m_pModule = nullptr;
    GUI::CPushButton* m_pShowReferenceButton = nullptr;
    GUI::CPushButton* m_pLoadReferenceButton = nullptr;
    QComboBox* m_pProfileComboBox = nullptr;
    QDoubleSpinBox* m_pRefLengthSpinBox = nullptr;
    QDoubleSpinBox* m_pLengthSpinBox = nullptr;
    SProfile m_DefaultProfile;
    QList<SProfile> m_Profiles;
    int m_iProfile = 0;
    bool m_bShowReferenceImage = false;

signals:
    void SigUpdate(unsigned int uiUpdateFlags);

public slots:
    void OnShowReferenceImage();
    void OnLoadReferenceImage();
    void OnProfileSelected(int iIdx);
    void OnRefLength(double dVal);
};

class CPageControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    CPageControls(CMeasureModule* pModule, QWidget* parent);

    CMeasureModule* m_pModule = nullptr;
    GUI::CPushButton* m_pCloseButton = nullptr;

signals:
    void SigUpdate(unsigned int uiUpdateFlags);

public slots:
    void OnUpdate(unsigned int uiUpdateFlags);
};

} // namespace MeasureModule

class CMeasureModule : public GUI::CDialog
{
    Q_OBJECT

public:
    explicit CMeasureModule(QWidget* parent = nullptr);
    ~CMeasureModule() override;

    // The user folder's "Measure Profiles"; empty (logged) without a user folder.
    static QString GetProfilesFolder();
    // The profile's folder, created when missing; empty for a negative number
    // or when it cannot be created (logged).
    static QString GetProfileFolder(int iNumber);

    MeasureModule::CImage* Image() const;
    MeasureModule::CRadarImage* Radar() const;

    MeasureModule::CTopControls* m_pTopControls = nullptr;
    MeasureModule::CImageControls* m_pImageControls = nullptr;
    MeasureModule::CRadarControls* m_pRadarControls = nullptr;
    MeasureModule::CMeasureControls* m_pMeasureControls = nullptr;
    MeasureModule::CPageControls* m_pPageControls = nullptr;

public slots:
    void reject() override;
    void OnAbort();
    void OnClose();
    void OnUpdate(unsigned int uiUpdateFlags);
};
