// The crop window's subtitle painter, as the preview shows it and the
// written images burn it in.

#include "gui/tools/crop_subtitle.h"

#include "gui/tools/crop/crop_data.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

void DrawSubtitle(QPainter* painter, const Helper::CClampedRect& rect, const SCropData& settings,
                  bool /*background*/)
{
    static const float c_Divisors[] = { 40.0f, 30.0f, 20.0f };
    const int width = rect.Width(), height = rect.Height();
    if (painter == nullptr || settings.strText.isEmpty() || settings.iTextSize < 0 || settings.iTextSize > 2 ||
        width < 1 || height < 1)
        return;
    const int margin = std::max(1, height / 20);
    if (height - 2 * margin < 1)
        return;
    const float points = std::max(0.01f, float(std::min(width, height)) / c_Divisors[settings.iTextSize]);
    painter->save();
    QFont font(settings.strFont);
    font.setPointSizeF(points);
    painter->setFont(font);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QColor(255, 255, 255, 255));
    const QRect area(rect.Left(), rect.Top() + margin, width, height - 2 * margin);
    painter->drawText(area, Qt::AlignHCenter | (settings.bTextBottom ? Qt::AlignBottom : Qt::AlignTop),
                      settings.strText);
    painter->restore();
}
