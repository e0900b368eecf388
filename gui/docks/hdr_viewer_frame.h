#pragma once
// What the history and panorama viewers share about their frames: the label
// shows the frame stretched over its whole rectangle, and a frame drawn in
// the engine's scratch buffer reaches the label as pixels of its own.

class QImage;
class QLabel;

namespace GUI {

// Paints the label's pixmap over its whole rectangle, replacing what is there.
void PaintViewerFrame(QLabel* label);
// Sets a copy of the frame as the label's pixmap (made on the GUI thread): a
// pixmap of an image over foreign memory would keep pointing into it.
void ShowViewerFrame(QLabel* label, const QImage& frame);

} // namespace GUI
