// The crop window's subtitle painter, as the preview shows it and the
// written images burn it in.

#include "gui/tools/crop_subtitle.h"

#include "foundation/helper_math.h"
#include "gui/tools/crop/crop_data.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

// Places a subtitle inside a crop rectangle and paints it there. DrawSubtitle asks
// CalcSubtitleLayout for the margin, point size and box, and paints nothing when the layout comes
// back invalid. Sizes follow the rectangle rather than fixed pixels, so the text keeps its
// proportion in a small preview and in a large image.
SSubtitleLayout CalcSubtitleLayout(const Helper::CClampedRect& rect, const SCropData& settings, int deviceWidth,
                                   int deviceHeight)
{
    static const float c_Divisors[] = { 40.0f, 30.0f, 20.0f };
    SSubtitleLayout layout;
    const int w = rect.Right() - rect.Left(), h = rect.Bottom() - rect.Top();
    if (w <= 0 || h <= 0 || settings.iTextSize < 0 || settings.iTextSize > 2)
        return layout;
    // For a 600 x 400 rectangle and text size 1 the margin is 20, the point size 400 / 30 = 13.3
    // and the box 600 x 360, if the device is at least that large.
    layout.iMargin = std::max(1, h / 20);
    layout.fPointSize = std::max(0.01f, float(std::min(w, h)) / c_Divisors[settings.iTextSize]);
    const int boxWidth = std::min(w, deviceWidth);
    const int boxHeight = std::min(h - 2 * layout.iMargin, deviceHeight);
    layout.box = QRect(rect.Left(), rect.Top() + layout.iMargin, boxWidth, boxHeight);
    // under three rows the margins leave no box
    layout.bValid = boxWidth > 0 && boxHeight > 0;
    return layout;
}

void DrawSubtitle(QPainter* painter, const Helper::CClampedRect& rect, const SCropData& settings, bool background)
{
    if (painter == nullptr || painter->device() == nullptr)
        return;
    const SSubtitleLayout layout =
        CalcSubtitleLayout(rect, settings, painter->device()->width(), painter->device()->height());
    if (!layout.bValid)
        return;
    painter->save();
    QFont font(settings.strFont);
    font.setPointSizeF(qreal(layout.fPointSize));
    painter->setFont(font);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const int alignment = Qt::AlignHCenter | (settings.bTextBottom ? Qt::AlignBottom : Qt::AlignTop);
    if (background && !settings.strText.isEmpty() && settings.bTextBackground) {
        // Measured against the painter's own device, because the pixel size of a point size
        // depends on the device's resolution.
        const QFontMetrics metrics(font, painter->device());
        QRect box = metrics.boundingRect(layout.box, alignment, settings.strText);
        // The padding grows with the text: at 20 points it is 7 left, 5 right, 4 above and 3
        // below, cut off at the rectangle.
        const float p = layout.fPointSize;
        box.setLeft(std::max(rect.Left(), box.left() - Helper::Round(0.35f * p)));
        box.setRight(std::min(rect.Right(), box.right() + Helper::Round(0.25f * p)));
        box.setTop(std::max(rect.Top(), box.top() - Helper::Round(0.2f * p)));
        box.setBottom(std::min(rect.Bottom(), box.bottom() + Helper::Round(0.15f * p)));
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(64, 64, 64, 128));
        painter->drawRect(box);
    }
    // The box must be painted first, since the text replaces the pixels under it.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->setPen(QColor(255, 255, 255, 255));
    painter->setBrush(Qt::NoBrush);
    painter->drawText(layout.box, alignment, settings.strText);
    painter->restore();
}
