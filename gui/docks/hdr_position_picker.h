#pragma once
// The small editor of one operator parameter that is not a slider: a point on
// the image, a line, a triangle, a six-point curve, a colour or the 32 shape
// sets of an operator. It keeps the parameter row as 128 (x, y) pairs, lets
// the user drag handles on its preview square and, in position and colour
// mode, takes a position or a colour from the central preview.

#include "gui/widgets/global_state.h"

#include <QLabel>
#include <QString>
#include <QWidget>

class CPostProcessing;
class QStackedWidget;
namespace GUI {
class CComboBox;
class CPushButton;
class CSpinBox;
} // namespace GUI

using f32 = float;

// -1 while no picking mode runs, 0 during a position pick, 4 during a colour pick.
extern int g_iGlobalPickKind;

class HDRPositionPickerLabel : public QLabel
{
    Q_OBJECT

public:
    explicit HDRPositionPickerLabel(QWidget* parent = nullptr);

signals:
    void mouseMove(f32 fx, f32 fy);
    void mouseDrag(f32 fx, f32 fy);
    void mousePress(f32 fx, f32 fy);
    void mouseRelease(f32 fx, f32 fy);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void relative(const QMouseEvent* event, float* fx, float* fy) const;
};

class HDRPositionPicker : public QWidget, public IGlobalStateReceiver
{
    Q_OBJECT

public:
    enum { eModePosition = 0, eModeLine = 1, eModeTriangle = 2, eModeCurve = 3, eModeColor = 4, eModeGeometry = 5 };
    static constexpr unsigned kPairs = 128;

    HDRPositionPicker(int type, const QString& title, QWidget* parent, int splineFamily);
    ~HDRPositionPicker() override;

    void setValue(float x, float y, unsigned index);
    void getValues(float* dst) const;
    void getPoints(float* dst) const;
    // The current table of 256 values (the points as shown).
    void getCurrentValues(float* dst) const { getPoints(dst); }
    void getPoint(float* x, float* y, unsigned index) const;
    void setPoint(float x, float y, unsigned index);
    void getPointQuad(float* x0, float* y0, float* x1, float* y1, float* x2, float* y2, float* x3, float* y3,
                      unsigned group) const;
    void setPointQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                      unsigned group);
    void applyValues(bool repaint);
    void updatePreview();
    void setMarkerType(int type) { m_iMarkerType = type; }
    void setCurveColor(int color) { m_iCurveColor = color; }
    void setColor(float r, float g, float b);
    void setColorValueF(float r, float g, float b);
    void setColorPoint(int r, int g, int b);
    void setColorValue(int r, int g, int b);
    void setSpinBoxesVisible(bool visible);
    void updateImageSize();
    void setPostProcessing(CPostProcessing* pp) { m_pPostProcessing = pp; }
    CPostProcessing* postProcessing() const { return m_pPostProcessing; }
    // The user's move of pair index, limited by the mode's rules.
    void constrainPoint(float* x, float* y, unsigned index) const;

    // Curve presets, curve operations and curve files.
    void setSplinePreset(int family, int preset);
    void selectMatchingSplinePreset();
    // False (curve unchanged) when the file's curve would not be a valid
    // ascending curve within 0..1.
    bool loadSplineFile(const QString& path);
    void saveSplineFile(const QString& path);

    // Picking mode of the application-wide state.
    void Start();
    void Finish();
    bool eventFilter(QObject* watched, QEvent* event) override;

    int type() const { return m_iType; }
    int activePoint() const { return m_iActivePoint; }
    HDRPositionPickerLabel* previewLabel() const { return m_pPreviewLabel; }
    GUI::CSpinBox* spinBox(int i) const { return m_apSpinBoxes[i]; }
    GUI::CPushButton* pipetteButton() const { return m_pPipetteButton; }
    GUI::CPushButton* positionButton() const { return m_pPositionButton; }
    GUI::CComboBox* gradationCombo() const { return m_pGradationCombo; }
    GUI::CComboBox* effectCombo() const { return m_pEffectCombo; }

    // The built-in preset (pairs 0..5 of 128) of a family, null outside 2 x 11.
    static const float* splinePreset(int family, int preset);

signals:
    void valueUpdated();

public slots:
    void spinboxEditingFinished();
    void comboBoxIndexChanged(int index);
    void mouseMove(f32 fx, f32 fy);
    void mouseDrag(f32 fx, f32 fy);
    void mousePress(f32 fx, f32 fy);
    void mouseRelease(f32 fx, f32 fy);
    void pipetteButtonClicked();
    void OnPositionButtonClicked();
    void toClipboardButtonClicked();
    void fromClipboardButtonClicked();
    void decreaseButtonClicked();
    void increaseButtonClicked();
    void horMirrorButtonClicked();
    void verMirrorButtonClicked();
    void saveButtonClicked();
    void loadButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void GlobalStateStarted() override { Start(); }
    void GlobalStateFinished() override { Finish(); }

private:
    void initMode(int type);
    // Pairs the handles and the value copy of the mode cover.
    unsigned pairsInUse() const;
    void pickButtonClicked(GUI::CPushButton* button, bool* underMouse);
    void buildCurveControls(QWidget* stackHost, class QVBoxLayout* outer, bool large);
    void setCombosCustom();
    void setSpinValue(int i, int value);
    // Neutral level of a curve point, false for a family without one.
    bool neutralLevel(float x, float* n) const;
    QString splineClipboardPath() const;
    void finishCurveEdit();

    int m_iType = -1;
    float m_afPoints[2 * kPairs] = {};
    float m_afValues[2 * kPairs] = {};
    int m_iSplineFamily = 0;
    int m_iSplinePreset = 1;
    int m_iCurveColor = 0;
    int m_iMarkerType = 0;
    int m_iActivePoint = -1;
    CPostProcessing* m_pPostProcessing = nullptr;

    QLabel* m_pTitleLabel = nullptr;
    QStackedWidget* m_pControlStack = nullptr;
    QWidget* m_pControlPage = nullptr;
    GUI::CPushButton* m_pPipetteButton = nullptr;
    GUI::CPushButton* m_pPositionButton = nullptr;
    QLabel* m_apSpinLabels[3] = {};
    GUI::CSpinBox* m_apSpinBoxes[3] = {};
    GUI::CComboBox* m_pGradationCombo = nullptr;
    GUI::CComboBox* m_pEffectCombo = nullptr;
    GUI::CPushButton* m_apCurveButtons[8] = {};
    HDRPositionPickerLabel* m_pPreviewLabel = nullptr;

    bool m_bPickPressed = false;
    bool m_bPipetteUnderMouse = false;
    bool m_bPositionUnderMouse = false;
    bool m_bShownOnce = false;
};
