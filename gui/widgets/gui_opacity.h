#pragma once
// Widgets that paint themselves with an opacity: the template base and its
// label and group-box forms.

#include <QGroupBox>
#include <QLabel>
#include <QString>

namespace GUI {

template <class T>
class COpacityBase : public T
{
public:
    using T::T;

    // A new value is stored and painted at once; an equal value does nothing.
    void SetOpacity(float opacity)
    {
        if (opacity == m_fOpacity)
            return;
        m_fOpacity = opacity;
        this->repaint();
    }
    float GetOpacity() const { return m_fOpacity; }

protected:
    float m_fOpacity = 1.0f;
};

class COpacityLabel : public COpacityBase<QLabel>
{
    Q_OBJECT

public:
    explicit COpacityLabel(const QString& text, QWidget* parent = nullptr);
    ~COpacityLabel() override;

    // Takes effect at the next show.
    void SetStyleSheet(const QString& sheet);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_sPendingStyleSheet;
};

class COpacityGroupBox : public COpacityBase<QGroupBox>
{
    Q_OBJECT

public:
    explicit COpacityGroupBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace GUI
