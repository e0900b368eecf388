#pragma once
// One image of the series in the exposure dock: a checkable box titled with
// the file name, thumbnail, weight map and weight-colour field, move buttons,
// the transfers to the selective painter and the weight and exposure value
// sliders. The same box is the empty hidden box and the add entry
// "Bildebene hinzufügen". It reports everything by signals, which the dock
// connects to the main window; it changes only the order of the series itself.
//
// The dock makes 2000 boxes at start-up, so a box is one widget: it lays out,
// draws (through the style) and handles its controls itself. Each control is
// a light part under its member name with the few widget calls made on it.

#include "gui/docks/hdr_exposure_label.h"

#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QString>

typedef float f32;

class CExposure;
class HDRExposureGroupBox;
class QStyleOptionSlider;

// A control drawn by its box: visibility, enabled state, tool tip, text and
// the place the box gave it (empty while hidden).
class CExposureBoxPart
{
public:
    explicit CExposureBoxPart(HDRExposureGroupBox* box)
        : m_pBox(box)
    {
    }
    virtual ~CExposureBoxPart() = default;

    bool isHidden() const { return m_bHidden; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // Enabled itself and in an enabled box.
    bool isEnabled() const;
    void setEnabled(bool enabled);
    QString text() const { return m_sText; }
    void setText(const QString& text);
    QString toolTip() const { return m_sToolTip; }
    void setToolTip(const QString& tip) { m_sToolTip = tip; }
    QRect geometry() const { return m_Rect; }
    int width() const { return m_Size.width(); }
    int height() const { return m_Size.height(); }

    // Size the box lays the part out with.
    QSize m_Size;
    QRect m_Rect;

protected:
    void changed() const;

    HDRExposureGroupBox* m_pBox;
    bool m_bHidden = false;
    bool m_bEnabled = true;
    QString m_sText;
    QString m_sToolTip;
};

// A push button with an icon; a release over the pressed button calls
// m_pClicked on the box.
class CExposureBoxButton : public CExposureBoxPart
{
public:
    CExposureBoxButton(HDRExposureGroupBox* box, const QIcon& icon, void (HDRExposureGroupBox::*clicked)())
        : CExposureBoxPart(box)
        , m_Icon(icon)
        , m_pClicked(clicked)
    {
    }
    QIcon m_Icon;
    void (HDRExposureGroupBox::*m_pClicked)();
    bool m_bDown = false;
};

class CExposureBoxCheckBox : public CExposureBoxPart
{
public:
    using CExposureBoxPart::CExposureBoxPart;
    bool isChecked() const { return m_bChecked; }
    void setChecked(bool checked);

private:
    bool m_bChecked = false;
};

// The thumbnail and the weight-map picture: a clickable picture with the
// highlight of HDRExposureLabel (a press toggles the frame after reporting).
class CExposureBoxPicture : public CExposureBoxPart, public CExposureLabelState
{
public:
    using CExposureBoxPart::CExposureBoxPart;
    QPixmap pixmap() const { return m_Pixmap; }
    void setPixmap(const QPixmap& pixmap);
    void clear();
    // Nothing while highlight changes are disabled.
    void setHighlighted(bool on);
    // The selected (framed) or the normal look; m_bHighlighted stays.
    void setSelectionStyle(bool selected);
    bool isFramed() const { return m_bFramed; }

private:
    QPixmap m_Pixmap;
    bool m_bFramed = false;
};

// The weight and the exposure value slider: an integer value in a range,
// taken and reported as 0..1 like HDRSlider.
class CExposureBoxSlider : public CExposureBoxPart
{
public:
    CExposureBoxSlider(HDRExposureGroupBox* box, const QString& title, const QString& left, const QString& right,
                       int minimum, int maximum, int singleStep, QColor grooveFrom, QColor grooveTo,
                       void (HDRExposureGroupBox::*reported)());

    int value() const { return m_iValue; }
    int minimum() const { return m_iMinimum; }
    int maximum() const { return m_iMaximum; }
    int singleStep() const { return m_iSingleStep; }
    int defaultValue() const { return m_iDefault; }
    void setDefaultValue(int value);
    // Set without a report.
    void setValue(int value);
    float valueRel() const;
    void setValueRel(float t);
    // Enabled or disabled without a report (a slider never reports a change
    // of its enabled state).
    void setEnabledSilently(bool enabled) { setEnabled(enabled); }
    // Sets the value and reports it once when it differs from the last one.
    void setValueReported(int value);
    // The style option the box draws the groove and handle with.
    void initStyleOption(QStyleOptionSlider* option) const;
    QRect grooveRect() const;

    QString m_sTitle, m_sLeft, m_sRight;
    QColor m_GrooveFrom, m_GrooveTo;

private:
    int m_iMinimum, m_iMaximum, m_iSingleStep;
    int m_iValue = 0;
    int m_iDefault = 0;
    int m_iLastReported = 0;
    void (HDRExposureGroupBox::*m_pReported)();
};

class HDRExposureGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit HDRExposureGroupBox(QWidget* parent = nullptr);
    ~HDRExposureGroupBox() override;

    // Shows the image, or empties and hides the box (null); refreshOnly only
    // redraws the two pictures of the given image.
    void setExposure(CExposure* exposure, bool refreshOnly);
    // The entry "Bildebene hinzufügen" after the last image.
    void setAddImageEntry();
    void setMoveButtonsEnabled(bool up, bool down);
    void setLabelHighlights(bool image, bool weightMap);
    // -1 none, 0 red, 1 green, 2 blue.
    void setWeightColor(int colour);
    int weightColor() const { return m_iWeightColor; }
    // The colour the weight-colour field is filled with.
    QColor weightColorFill() const;
    CExposure* exposure() const { return m_pExposure; }
    bool isAddImageEntry() const { return !m_pBottomSpacer->isHidden(); }
    // Places the visible parts and fixes the box's height to them.
    void layoutParts();

    CExposure* m_pExposure = nullptr;
    CExposureBoxPart* m_pMasterLabel = nullptr;
    CExposureBoxCheckBox* m_pSyntheticCheckBox = nullptr;
    CExposureBoxButton* m_pDeleteButton = nullptr;
    CExposureBoxPicture* m_pImageLabel = nullptr;
    CExposureBoxPicture* m_pWeightMapLabel = nullptr;
    CExposureBoxPart* m_pWeightColorLabel = nullptr;
    int m_iWeightColor = -1;
    CExposureBoxButton* m_pUpButton = nullptr;
    CExposureBoxButton* m_pDownButton = nullptr;
    CExposureBoxButton* m_pTransferImageButton = nullptr;
    CExposureBoxButton* m_pTransferMaskButton = nullptr;
    CExposureBoxPart* m_pColorSpacerLabel = nullptr;
    CExposureBoxPart* m_pButtonSpacerLabel = nullptr;
    CExposureBoxSlider* m_pWeightSlider = nullptr;
    CExposureBoxSlider* m_pExposureValueSlider = nullptr;
    CExposureBoxPart* m_pBottomSpacer = nullptr;
    // Opened from this box's thumbnail or weight map: shows the extra controls.
    bool m_bSelected = false;
    bool m_bStyled = false;

signals:
    void activateExposure(CExposure* pExposure, bool bActive);
    void syntheticExposure(CExposure* pExposure);
    void deleteExposure(CExposure* pExposure);
    void displayExposureColour(CExposure* pExposure);
    void displayExposureWeightmap(CExposure* pExposure);
    void selectWeightColor();
    void globalWeightChanged(CExposure* pExposure, f32 fGlobalWeight);
    void synExposureValueChanged(CExposure* pExposure, f32 fExposureValue);

public slots:
    void activateClicked(bool checked);
    void syntheticClicked();
    void deleteClicked();
    // A press on the thumbnail, the weight map or the weight-colour field,
    // before the picture toggles its highlight.
    void labelClicked(const CExposureBoxPart* from);
    void upButtonClicked();
    void downButtonClicked();
    void selectivePainterOpenTransferImage();
    void selectivePainterOpenTransferMask();
    void sliderWeightValueChanged();
    void sliderSynExposureValueChanged();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Moves the image by one place (-1 up, +1 down) and recomputes.
    void moveExposure(int step);
    // The visible part under the point, or null.
    CExposureBoxPart* partAt(const QPoint& pos) const;
    void paintPicture(QPainter& p, const CExposureBoxPicture& picture) const;
    void paintSlider(QPainter& p, const CExposureBoxSlider& slider) const;
    void dragSliderTo(CExposureBoxSlider* slider, int x);

    // Every part, in drawing order (owned).
    QList<CExposureBoxPart*> m_lstParts;
    // The button or slider under a pressed mouse button.
    CExposureBoxPart* m_pPressed = nullptr;
};

// The paint buffer (16 bit per pixel) filled with the clamped sum of the
// computed weight map and the painted weight change; a missing map or change
// counts as 0. Nothing without a buffer of that size.
void FillPaintBufferWithWeightMask(const CExposure* exposure);
// The paint buffer (48 bit per pixel) filled with the image's full-size
// pixels; nothing without image or buffer.
void FillPaintBufferWithImage(const CExposure* exposure);
