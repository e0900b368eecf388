#include "gui/docks/hdr_viewer_frame.h"

#include "model/threadsafe_pixmap.h"

#include <QImage>
#include <QLabel>
#include <QPainter>

namespace GUI {

void PaintViewerFrame(QLabel* label)
{
    const QPixmap shown = label->pixmap();
    if (shown.isNull())
        return;
    QPainter painter(label);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(label->rect(), shown, shown.rect());
}

void ShowViewerFrame(QLabel* label, const QImage& frame)
{
    const QImage owned = frame.copy();
    label->setPixmap(CreatePixmapThreadSafe(&owned).m_Pixmap);
}

} // namespace GUI
