#pragma once
// The application's labelled value control: texts at both ends, a title, a
// number field and a unit above a thin slider. One integer value in slider
// units (number-field units times the scale), reported by three signals.
// Two presses on the handle within 200 ms return to the default value.

#include <QAbstractSlider>
#include <QSlider>
#include <QString>
#include <climits>
#include <functional>

class QLabel;
class QSpacerItem;

namespace GUI {
class CSpinBox;
}

// Milliseconds on a monotonic clock.
using HDRTimeSource = std::function<double()>;

// Receives the title of a radius slider each time it is painted: the image
// preview shows it as the caption of its radius display.
using HDRRadiusCaptionSink = void (*)(const QString& caption);

// The visible slider: jumps to a released position off the handle, throttles
// key presses and takes the wheel only with focus.
class _QSlider : public QSlider
{
public:
    explicit _QSlider(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~_QSlider() override;

    // Replaces the engine clock (for tests); an empty function restores it.
    void setTimeSource(HDRTimeSource source);
    double now() const;
    // Moves by whole wheel notches of the event, one single step each.
    void stepByWheel(QWheelEvent* event);
    // Least time in milliseconds between two handled key presses (100 at
    // construction); a press that comes sooner is dropped.
    void setKeyInterval(double milliseconds) { m_dKeyInterval = milliseconds; }
    double keyInterval() const { return m_dKeyInterval; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double m_dKeyInterval = 100.0;
    double m_dLastKeyPress = 0.0;
    int m_iWheelRemainder = 0;
    HDRTimeSource m_TimeSource;
};

class HDRSlider : public QAbstractSlider
{
    Q_OBJECT

public:
    // A single step of 5 selects the automatic step; a rounding step of 0
    // counts as 1. Minimum and maximum are in number-field units.
    HDRSlider(QWidget* parent, const QString& title, const QString& leftText, const QString& rightText,
              const QString& unit, int minimum, int maximum, int singleStep, int roundingStep, bool tracking,
              QString grooveStops, bool centred, int scale);
    HDRSlider(QWidget* parent, const QString& title, const QString& leftText, const QString& rightText,
              const QString& unit, int minimum, int maximum, bool centred);
    HDRSlider(QWidget* parent, const QString& title, const QString& leftText, const QString& rightText,
              bool centred);
    HDRSlider(QWidget* parent, const QString& leftText, const QString& rightText);
    ~HDRSlider() override;

    static constexpr int kNoneReported = INT_MAX;

    QString title() const { return m_sTitle; }
    QString unitText() const { return m_sUnit; }
    void setTitle(const QString& title);

    void setValueSilently(int value);
    float valueRel() const;
    float valueRelClamped() const;
    void setValueRel(float t);
    // The value setValueRel(t) sets before the range clamps it.
    static int RelToValue(int minimum, int maximum, int scale, float t);
    void setValueRelAsReported(float t);
    void setValueRelRounded(float t);
    void setDefaultValue(int value);
    int defaultValue() const { return m_iDefaultValue; }
    float defaultValueRel() const;
    void setDefaultValueRel(float t);
    void setDefaultValueRelRounded(float t);
    void resetToDefault();
    void setEnabledSilently(bool enabled);
    void setGrooveGradient(const QString& stops);
    void setSpinBoxVisible(bool visible);

    int roundingStep() const { return int(m_uRoundingStep); }
    int scale() const { return m_iScale; }
    int lastReportedValue() const { return m_iLastReported; }
    GUI::CSpinBox* spinBox() const { return m_pSpinBox; }
    _QSlider* innerSlider() const { return m_pSlider; }

    // Replaces the engine clock of the double press and the key throttle
    // (for tests); an empty function restores it.
    void setTimeSource(HDRTimeSource source);

    // The image preview registers where radius sliders send their title; null
    // removes it.
    static void setRadiusCaptionSink(HDRRadiusCaptionSink sink);

    // Set by the owner: the value is a radius in image pixels.
    bool m_bIsRadius = false;
    // Two quick presses on the handle return to the default value.
    bool m_bResetOnDoubleClick = true;
    // valueUpdated() also while the handle is dragged.
    void setReportWhileDragging(bool on) { m_bTracking = on; }

signals:
    void valueUpdated();
    void controlUpdated();
    void controlFinished();

public slots:
    void spinboxUpdated();
    void sliderUpdated();
    void sliderClicked();

private slots:
    void updateSpinBoxValue(int value);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Construct(const QString& title, const QString& leftText, const QString& rightText, const QString& unit,
                   int minimum, int maximum, int singleStep, int roundingStep, bool tracking,
                   const QString& grooveStops, bool centred, int scale, bool showSpinBox);
    void BuildLayout(bool centred, bool showSpinBox, const QString& grooveStops);
    static int AutoSingleStep(int minimum, int maximum);
    int ToFieldValue(int value) const;
    int RoundToStep(int value) const;
    void ReportValue();
    QString FieldBaseStyle() const;

    GUI::CSpinBox* m_pSpinBox = nullptr;
    _QSlider* m_pSlider = nullptr;
    bool m_bStyled = false;
    double m_dLastHandlePress = 0.0;
    bool m_bHandlePressed = false;
    int m_iDefaultValue = 0;
    unsigned m_uRoundingStep = 1;
    bool m_bTracking = false;
    QLabel* m_pLeftLabel = nullptr;
    QLabel* m_pRightLabel = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    QLabel* m_pUnitLabel = nullptr;
    QString m_sTitle;
    QString m_sUnit;
    QSpacerItem* m_pSpacer1 = nullptr;
    QSpacerItem* m_pSpacer2 = nullptr;
    int m_iBaseMinimum = 0;
    int m_iBaseMaximum = 0;
    int m_iLastReported = kNoneReported;
    int m_iScale = 1;
    int m_iTitleFontSize = 12;
    int m_iUnitFontSize = 10;
    int m_iLeftFontSize = 9;
    int m_iRightFontSize = 9;
};
