#pragma once
// Exposure pixmaps: images, weight maps, weight colours and histograms drawn
// by the engine's renderers into the exposures' shared display buffer and
// turned into QPixmaps on the GUI thread, from any thread
// (model/threadsafe_pixmap.h). Boxes are in pixels; the builders
// write the box they finally used back through boxW and boxH.

#include <QPixmap>

#include <cstdint>

class CExposure;

// Fits the box (*w, *h) into a srcW x srcH source keeping its aspect; a box
// larger than the source in either side, or no box, yields the source size
// (pixmaps are never enlarged). Returns whether a box was given (*w > 0 or
// *h > 0 on entry).
bool FitSizeIntoBox(int* w, int* h, unsigned srcW, unsigned srcH);

// The whole RGB48 source scaled into the box (display gamma while the
// display-gamma option and the exposure edit mode are on). Null pixmap for a
// null source or an empty box.
QPixmap CreatePixmapFromRGB48(const uint16_t* source, int srcW, int srcH, int* boxW, int* boxH);
// The source blended with the weights of three exposures (any may be null)
// as red, green and blue; each exposure's maps are taken at the source's
// size (preview or full), a map of another size counts as none.
QPixmap CreateWeightColorPixmap(const uint16_t* source, int srcW, int srcH, int* boxW, int* boxH, float blend,
                                CExposure* e1, CExposure* e2, CExposure* e3);
// Histogram of the source in a box of at most the source size.
QPixmap CreateHistogramPixmap(const uint16_t* source, int srcW, int srcH, int* boxW, int* boxH, bool luminance,
                              bool red, bool green, bool blue, bool cumulative);
