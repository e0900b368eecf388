#pragma once
// The clickable picture label: reports presses, double clicks and the mouse
// entering and leaving it, and shows a selection frame (the highlight) that a
// press toggles. The weight-colour variant only reports presses.

#include <QLabel>

class HDRExposureLabel : public QLabel
{
    Q_OBJECT

public:
    explicit HDRExposureLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Nothing while highlight changes are disabled.
    void setHighlighted(bool on);
    // The selected or the normal look; m_bHighlighted stays as it is.
    void setSelectionStyle(bool selected);

    // Fixed size of a label on the current screen class: 219 x 153, 169 x 116
    // or 134 x 90.
    static QSize DefaultSize();

    bool m_bHighlighted = false;
    bool m_bHighlightEnabled = true;
    bool m_bKeepHighlight = false;
    bool m_bClicksDisabled = false;
    // The selection frame is m_iFrameWidth + 2 px wide.
    int m_iFrameWidth = 2;

signals:
    void clicked();
    void doubleClicked();
    void entered();
    void left();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

class HDRExposureLabelWeightColor : public HDRExposureLabel
{
    Q_OBJECT

public:
    explicit HDRExposureLabelWeightColor(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// A tool tip text wrapped as the exposure dock and its boxes show it.
QString ExposureToolTip(const QString& text);
