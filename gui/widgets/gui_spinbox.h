#pragma once
// Spin boxes of the widget library. All take the mouse wheel only while they
// have the keyboard focus; otherwise the wheel goes on to the parent.

#include <QColor>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QString>
#include <QWheelEvent>

namespace GUI {

// Shared construction and the focus-only wheel rule.
template <class T>
class CSpinBoxBase : public T
{
public:
    explicit CSpinBoxBase(QWidget* parent = nullptr);
    ~CSpinBoxBase() override = default;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        if (this->hasFocus())
            T::wheelEvent(event);
        else
            event->ignore();
    }
    void focusInEvent(QFocusEvent* event) override
    {
        this->setFocusPolicy(Qt::WheelFocus);
        T::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        this->setFocusPolicy(Qt::StrongFocus);
        T::focusOutEvent(event);
    }
};

extern template class CSpinBoxBase<QSpinBox>;
extern template class CSpinBoxBase<QDoubleSpinBox>;

class CSpinBox : public CSpinBoxBase<QSpinBox>
{
    Q_OBJECT

public:
    explicit CSpinBox(QWidget* parent = nullptr);
    // Without arrow buttons.
    CSpinBox(QWidget* parent, int minimum, int maximum);
};

class CDoubleSpinBox : public CSpinBoxBase<QDoubleSpinBox>
{
    Q_OBJECT

public:
    explicit CDoubleSpinBox(QWidget* parent = nullptr);
};

// Integer field without arrow buttons that reports each change once, can be
// reset to a default and can colour its text while away from a mark value.
class CSpinBoxExt : public CSpinBox
{
    Q_OBJECT

public:
    CSpinBoxExt(QWidget* parent, int minimum, int maximum);
    ~CSpinBoxExt() override;

    // Sets the value with Qt's signals blocked; SigValueChanged unless silent.
    // False when the clamped value equals the current one.
    bool SetValue(int value, bool silent);
    void SetDefaultValue(int value);
    int GetDefaultValue() const { return m_iDefaultValue; }
    void Reset(bool silent);
    bool IsDefault() const { return value() == m_iDefaultValue; }

    void SetMarkValue(int value);
    void SetMarkEnabled(bool on) { m_bMarking = on; }
    void SetMarkColor(const QColor& color) { m_MarkColor = color; }
    bool IsAtMarkValue() const { return m_bMarking && value() == m_iMarkValue; }
    // Applied at the next restyle.
    void SetBaseStyle(const QString& style) { m_sBaseStyle = style; }
    QString GetMarkStyle() const;
    void UpdateStyle();

signals:
    void SigValueChanged();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void ValueChanged();

private:
    int m_iDefaultValue;
    int m_iMarkValue;
    int m_iLastReported;
    bool m_bMarking = false;
    QColor m_MarkColor = Qt::red;
    QString m_sBaseStyle;
};

// Set a value with the signals blocked when asked; the signals are unblocked
// afterwards in any case. Always true.
bool SetSpinBoxValue(QSpinBox* spinBox, int value, bool blockSignals);
bool SetSpinBoxValue(QDoubleSpinBox* spinBox, double value, bool blockSignals);

// The style text that hides the arrow buttons of a QSpinBox.
QString NoButtonSpinBoxStyle();

} // namespace GUI
