/*
 * Alternates two images behind a label: next() hands out the one to draw into, show() turns it
 * into the pixmap and switches.
 */
#include "gui/docks/hdr_viewer_frame.h"

#include "model/threadsafe_pixmap.h"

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

QImage& CViewerFrames::next(int w, int h)
{
    QImage& frame = m_aFrames[m_iNext];
    if (frame.width() != w || frame.height() != h || frame.format() != QImage::Format_RGB32)
        frame = QImage(w, h, QImage::Format_RGB32);
    return frame;
}

void CViewerFrames::show(QLabel* label)
{
    const QImage& frame = m_aFrames[m_iNext];
    label->setPixmap(CreatePixmapThreadSafe(&frame).m_Pixmap);
    // Flips between 0 and 1, and only here, so next() called twice before show() returns the same
    // image.
    m_iNext ^= 1;
}

} // namespace GUI
