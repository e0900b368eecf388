#pragma once
// Horizontal slider painted with an opacity (focus-only wheel, jump to a
// clicked position on release, double click to the default value, fast steps
// with Shift, throttled keys, marking) and the compound slider of the tool
// windows: texts above a slider, an optional spin box, one value, two signals.

#include "gui/widgets/gui_opacity.h"

#include <QAbstractSlider>
#include <QColor>
#include <QSlider>
#include <QString>
#include <QWidget>

class QTimer;

namespace GUI {

// The middle of a range, without overflow at the ends of int.
inline int RangeMiddle(int minimum, int maximum)
{
    return int((qint64(minimum) + qint64(maximum)) / 2);
}

class CSpinBoxExt;

class COpacitySlider : public COpacityBase<QSlider>
{
    Q_OBJECT

public:
    COpacitySlider(int minimum, int maximum, QWidget* parent = nullptr);
    ~COpacitySlider() override;

    // Sets the value with Qt's signals blocked; SigValueChanged unless silent.
    // False when the clamped value equals the current one.
    bool SetValue(int value, bool silent);
    void SetDefaultValue(int value);
    int GetDefaultValue() const { return m_iDefaultValue; }
    void SetMarkValue(int value);
    int GetMarkValue() const { return m_iMarkValue; }
    void SetMarkEnabled(bool on) { m_bMarking = on; }
    bool IsMarkEnabled() const { return m_bMarking; }
    void SetMarkColor(const QColor& color) { m_MarkColor = color; }
    void SetQuantiseSteps(bool on) { m_bQuantiseSteps = on; }
    void SetFastSteps(bool on) { m_bFastSteps = on; }
    void SetGrooveGradient(const QString& stops);
    QString GetHandleStyle() const;
    void UpdateStyle();
    bool IsOnHandle(const QPoint& point) const;
    void UpdateHover(const QPoint& point);
    // The single step, ten times it with fast steps and Shift alone held.
    int GetStep() const;

public slots:
    void SingleStepMinus();
    bool SingleStepPlus();

signals:
    void SigValueChanged();
    void SigSliderReleased();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void ValueChanged();
    void SliderReleased();

private:
    bool m_bQuantiseSteps = false;
    bool m_bResetByDoubleClick = false;
    bool m_bJumped = false;
    bool m_bMarking = false;
    bool m_bFastSteps = false;
    int m_iDefaultValue;
    int m_iMarkValue;
    int m_iLastReported;
    QTimer* m_pKeyTimer = nullptr;
    int m_iHover = 0;
    QColor m_MarkColor = Qt::red;
    QString m_sGrooveStyle;
    int m_iWheelRemainder = 0;
};

class CSlider : public QWidget
{
    Q_OBJECT

public:
    // Range 0..100, no spin box.
    CSlider(QWidget* parent, const QString& title, const QString& minimumText, const QString& maximumText);
    // With a spin box; a width of 0 or less keeps the spin box's own width.
    CSlider(QWidget* parent, const QString& title, const QString& minimumText, const QString& maximumText,
            const QString& unit, int minimum, int maximum, int spinBoxWidth);
    ~CSlider() override;

    void SetValue(int value, bool silent);
    void SetValueRel(float t, bool silent);
    int GetValue() const { return m_iValue; }
    float GetValueRel() const;
    int GetMinimum() const { return m_iMinimum; }
    int GetMaximum() const { return m_iMaximum; }
    // Puts the value silently into slider and spin box; true on any change.
    bool ApplyValue(int value);

    void SetDefaultValue(int value);
    void SetDefaultValueRel(float t);
    void SetMarkValueRel(float t);
    void SetMarkEnabled(bool on);
    void SetMarkColor(const QColor& color);
    bool IsAtMarkValue() const;
    void SetQuantiseSteps(bool on);
    void SetFastSteps(bool on);
    void SetGrooveGradient(const QString& stops);
    void SetSingleStep(int step);
    int GetAutoSingleStep() const;
    void SetTracking(bool on) { m_bTracking = on; }
    void SetEnabled(bool enabled);
    bool IsEnabled() const;
    void TriggerAction(QAbstractSlider::SliderAction action);
    void SetOpacity(float opacity);
    static QString GetFontStyle(int pixels);

    COpacitySlider* GetSlider() const { return m_pSlider; }
    CSpinBoxExt* GetSpinBox() const { return m_pSpinBox; }

public slots:
    void SingleStepMinus();
    void SingleStepPlus();

signals:
    void SigValueChanged();
    void SigControlFinished();

protected:
    bool event(QEvent* event) override;

private slots:
    void SliderUpdated();
    void SpinBoxUpdated();

private:
    void Init(const QString& title, const QString& minimumText, const QString& maximumText,
              const QString& unit, int minimum, int maximum, bool hasSpinBox, int spinBoxWidth);
    // Reports a value that is no longer moving: SigValueChanged when it is
    // new, then the due SigControlFinished.
    void ReportFinished(bool silent);

    int m_iMinimum = 0;
    int m_iMaximum = 100;
    int m_iValue = 50;
    int m_iLastReported = 50;
    bool m_bHasSpinBox = false;
    bool m_bTracking = false;
    bool m_bFinishPending = false;
    COpacitySlider* m_pSlider = nullptr;
    CSpinBoxExt* m_pSpinBox = nullptr;
    COpacityLabel* m_pMinimumLabel = nullptr;
    COpacityLabel* m_pTitleLabel = nullptr;
    COpacityLabel* m_pMaximumLabel = nullptr;
    COpacityLabel* m_pUnitLabel = nullptr;
};

} // namespace GUI
