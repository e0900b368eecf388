#pragma once
// The clickable picture label: reports presses, double clicks and the mouse
// entering and leaving it, and shows a selection frame (the highlight) that a
// press toggles. The weight-colour variant only reports presses.

#include <QLabel>

// The highlight state of a clickable picture, shared by the label widget and
// the pictures an exposure box draws itself.
struct CExposureLabelState
{
    bool m_bHighlighted = false;
    bool m_bHighlightEnabled = true;
    bool m_bKeepHighlight = false;
    bool m_bClicksDisabled = false;
    // The selection frame is m_iFrameWidth + 2 px wide.
    int m_iFrameWidth = 2;

    // Highlight set from outside: nothing while highlight changes are disabled.
    template <class Style>
    void Highlight(bool on, Style setStyle)
    {
        if (!m_bHighlightEnabled)
            return;
        setStyle(on);
        m_bHighlighted = on;
    }
    // A press: unless clicks are disabled, report() runs first and sees the
    // old state, then the highlight toggles (stays with m_bKeepHighlight) and
    // setStyle(new) shows it, unless highlight changes are disabled.
    template <class Report, class Style>
    void Press(Report report, Style setStyle)
    {
        if (m_bClicksDisabled)
            return;
        const bool old = m_bHighlighted;
        report();
        const bool now = (old && m_bKeepHighlight) || !old;
        if (m_bHighlightEnabled) {
            setStyle(now);
            m_bHighlighted = now;
        }
    }
};

class HDRExposureLabel : public QLabel, public CExposureLabelState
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

