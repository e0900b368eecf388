#pragma once
// What the history and panorama viewers share about their frames: the label
// shows the frame stretched over its whole rectangle, and frames are drawn in
// two images in turn, so a new frame never copies or reallocates.

#include <QImage>

class QLabel;

namespace GUI {

// Paints the label's pixmap over its whole rectangle, replacing what is there.
void PaintViewerFrame(QLabel* label);

// Two RGB32 frames drawn in turn. The label's pixmap shares the image it was
// made from, so the next frame goes into the other image; drawing into the
// one the label still holds would only detach it (a copy), never change what
// is shown.
class CViewerFrames
{
public:
    // The image for the next frame, w x h.
    QImage& next(int w, int h);
    // Makes the frame drawn into next() the label's pixmap (on the GUI thread).
    void show(QLabel* label);

private:
    QImage m_aFrames[2];
    int m_iNext = 0;
};

} // namespace GUI
