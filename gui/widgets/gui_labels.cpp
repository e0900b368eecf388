/*
 * Computes the rectangles of an image label and turns widget positions into fractions of its
 * contents, once in floating point and once in integers. The image rectangle is derived from the
 * contents rectangle and the stored border, and empty rectangles stand for missing or too small
 * input, so callers have to expect them.
 */
#include "gui/widgets/gui_labels.h"

#include "gui/widgets/global_state.h"

#include "foundation/drawing.h"
#include "foundation/helper_math.h"

#include <QPixmap>
#include <algorithm>

namespace GUI {

CBaseLabel::CBaseLabel(QWidget* parent)
    : QLabel(parent)
{
}

CBaseLabel::~CBaseLabel() = default;

void CBaseLabel::SetBorder(float width)
{
    // A NaN fails the comparison too and is stored as 0.
    m_fBorder = width > 0.0f ? width : 0.0f;
}

QRectF CBaseLabel::GetPixmapRectF() const
{
    const QPixmap pixmap = this->pixmap();
    if (!IsValidPixmap(&pixmap))
        return QRectF(0.0, 0.0, 0.0, 0.0);
    return QRectF(0.0, 0.0, pixmap.width(), pixmap.height());
}

QRectF CBaseLabel::GetContentsRectF() const
{
    return QRectF(contentsRect());
}

QRectF CBaseLabel::GetImageRectF() const
{
    const QRectF contents = GetContentsRectF();
    const double border = m_fBorder;
    // Exactly twice the border is already too small: contents 10 wide with a border of 5 leave no
    // image. With a border of 5, contents of 100 x 50 at (0, 0) give 90 x 40 at (5, 5).
    if (!(contents.width() > 2.0 * border && contents.height() > 2.0 * border))
        return QRectF(0.0, 0.0, 0.0, 0.0);
    return QRectF(contents.left() + border, contents.top() + border, contents.width() - 2.0 * border,
                  contents.height() - 2.0 * border);
}

QPointF CBaseLabel::ToRelativePos(const QPointF& position) const
{
    const QRectF contents = GetContentsRectF();
    if (!(contents.width() > 0.0) || !(contents.height() > 0.0))
        return QPointF(0.0, 0.0);
    const double x = std::clamp(position.x() / contents.width(), 0.0, 1.0);
    const double y = std::clamp(position.y() / contents.height(), 0.0, 1.0);
    return QPointF(x, y);
}

QPointF CBaseLabel::ToRelativePos(const QPoint& position) const
{
    return ToRelativePos(QPointF(position));
}

iCBaseLabel::iCBaseLabel(QWidget* parent)
    : QLabel(parent)
{
}

iCBaseLabel::~iCBaseLabel() = default;

void iCBaseLabel::SetBorder(int width)
{
    m_iBorder = width > 0 ? width : 0;
}

QRect iCBaseLabel::GetPixmapRect() const
{
    const QPixmap pixmap = this->pixmap();
    if (!IsValidPixmap(&pixmap))
        return QRect();
    return pixmap.rect();
}

QRect iCBaseLabel::GetContentsRect() const
{
    return contentsRect();
}

QRect iCBaseLabel::GetImageRect() const
{
    const QRect contents = GetContentsRect();
    if (!contents.isValid() || !Helper::RectExceedsSize(contents, QPoint(2 * m_iBorder, 2 * m_iBorder)))
        return QRect();
    QRect image = contents;
    // setWidth() and setHeight() keep the top left corner and move the far edges, so the result
    // must still be shifted by the border. Contents 100 wide at 0 with a border of 5 shrink to
    // 0..89 and end up at 5..94.
    image.setWidth(contents.width() - 2 * m_iBorder);
    image.setHeight(contents.height() - 2 * m_iBorder);
    image.translate(m_iBorder, m_iBorder);
    return image;
}

QPointF iCBaseLabel::ToRelativePos(const QPoint& position) const
{
    const QRect contents = GetContentsRect();
    // QRect::right() is left + width - 1, hence the + 1.
    const int width = contents.right() - contents.left() + 1;
    const int height = contents.bottom() - contents.top() + 1;
    if (!contents.isValid() || width <= 0 || height <= 0)
        return QPointF(0.0, 0.0);
    // The last pixel of a width of 100 gives 0.99; 1 is reached from position 100 on.
    const float x = std::clamp(float(position.x()) / float(width), 0.0f, 1.0f);
    const float y = std::clamp(float(position.y()) / float(height), 0.0f, 1.0f);
    return QPointF(x, y);
}

QColor iCBaseLabel::GetBackgroundColor()
{
    // The GUI:: qualifier is required: without it the name would find this member and recurse
    // without end.
    return GUI::GetBackgroundColor();
}

} // namespace GUI
