// The crop window's subtitle painter, as the written images burn it in.

#include "gui/tools/tool_windows.h"

#include <QFont>

#include <algorithm>

void CCropWindow::PaintSubtitle(QPainter& painter, const SCropData& data, int width, int height)
{
    static const float c_Divisors[] = { 40.0f, 30.0f, 20.0f };
    if (data.strSubtitle.isEmpty() || data.iTextSizeClass < 0 || data.iTextSizeClass > 2 || width < 1 || height < 1)
        return;
    const float points = std::max(0.01f, float(std::min(width, height)) / c_Divisors[data.iTextSizeClass]);
    QFont font(data.strFontFamily);
    font.setPointSizeF(points);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setPen(QColor(255, 255, 255, 255));
    const int margin = std::max(1, height / 20);
    const QRect area(0, margin, width, height - 2 * margin);
    painter.drawText(area, Qt::AlignHCenter | (data.bTextAtBottom ? Qt::AlignBottom : Qt::AlignTop), data.strSubtitle);
}
