#pragma once
// Image-label bases: a border width and the conversion between widget
// positions and positions relative to the label's contents.

#include <QLabel>
#include <QPointF>
#include <QRect>
#include <QRectF>

namespace GUI {

// Floating-point geometry.
class CBaseLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CBaseLabel(QWidget* parent = nullptr);
    ~CBaseLabel() override;

    // Negative widths count as 0.
    void SetBorder(float width);
    float GetBorder() const { return m_fBorder; }

    // The pixmap's rectangle at (0, 0), or all zero without a valid pixmap.
    QRectF GetPixmapRectF() const;
    QRectF GetContentsRectF() const;
    // The contents inset by the border; all zero unless the contents are wider
    // and higher than twice the border.
    QRectF GetImageRectF() const;

    // The position divided by the contents size and clamped to 0..1. The
    // contents' left and top are not subtracted; (0, 0) for empty contents.
    QPointF ToRelativePos(const QPointF& position) const;
    QPointF ToRelativePos(const QPoint& position) const;

private:
    float m_fBorder = 0.0f;
};

// Integer geometry.
class iCBaseLabel : public QLabel
{
    Q_OBJECT

public:
    explicit iCBaseLabel(QWidget* parent = nullptr);
    ~iCBaseLabel() override;

    void SetBorder(int width);
    int GetBorder() const { return m_iBorder; }

    QRect GetPixmapRect() const;
    QRect GetContentsRect() const;
    QRect GetImageRect() const;

    // As CBaseLabel::ToRelativePos, in single precision.
    QPointF ToRelativePos(const QPoint& position) const;

    // The background colour of the program's style (GUI::GetBackgroundColor).
    static QColor GetBackgroundColor();

private:
    int m_iBorder = 0;
};

} // namespace GUI
