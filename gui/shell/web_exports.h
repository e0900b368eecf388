#pragma once
// The parts of the VRML relief and web-animation exports that need no
// window: the relief grid and its VRML text, each frame's 3D operator
// parameters, the frame sizes, the HTML page and the QuickTime movie. Numbers
// are written with a point whatever the locale.

#include "gui/shell/webanim_settings.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

class QIODevice;

enum EVrmlType
{
    eVRML_SURFACE = 0,
    eVRML_SCULPTURE = 1,
    eVRML_SOLID_SCULPTURE = 2
};

enum EAnaglyphType
{
    eANAGLYPH_NONE = 0,
    eANAGLYPH_RED_CYAN = 1,
    eANAGLYPH_RED_BLUE = 2,
    eANAGLYPH_RED_GREEN = 3
};

struct SVrmlExportSettings
{
    float quality = 0.25f;
    float width = 10.0f;       // centimetres
    float height = 4.0f;       // centimetres
    int type = eVRML_SCULPTURE;
    bool border = true;
    float walls = 0.2f;        // centimetres
};

namespace WebExports {

// ---- VRML ----

// Grid columns i and rows n of the relief for a U x S image.
QSize VrmlGridSize(int U, int S, float quality);

// Writes the .wrl text for an i x n depth grid (RGB48, depth in green) to
// out, in blocks; progress gets 0.3, 0.6 and 0.85 as the parts are done.
// False when a write fails.
bool WriteVrml(QIODevice& out, const SVrmlExportSettings& settings, int i, int n, const unsigned short* grid,
               const QString& createdWith, const std::function<void(float)>& progress = {});
inline qint64 VrmlVertexCount(int i, int n)
{
    return 2 * qint64(i) * n;
}
inline qint64 VrmlTriangleCount(int i, int n)
{
    return 4 * qint64(i - 1) * (n - 1) + 4 * qint64(n - 1) + 4 * qint64(i - 1);
}

// ---- web-animation frames ----

// One 3D operator of a frame: its kernel and its parameter blocks
// (p[row][0..4]); the rows not written stay 0.
struct SWebAnimStep
{
    const char* kernel = nullptr;
    float p[11][5] = {};
};

// The operators of frame k of N, in order (at most three).
QVector<SWebAnimStep> WebAnimFrameSteps(const SWebAnimSettings& settings, int k, int N);

// Frame size of the HTML export: width x trunc(S x width / U).
QSize WebAnimFrameSize(int U, int S, int width);

// Frame image and its place on the 800 x 600 movie canvas.
struct SLetterbox
{
    QSize size;
    int x = 0;
    int y = 0;
};
SLetterbox VideoLetterbox(int U, int S, int width);

// Title alone, author alone, or title - author.
QString WebAnimHeading(const QString& title, const QString& author);
// Milliseconds between two frames of the page.
inline int WebAnimDelayMs(int N)
{
    return N > 0 ? 4500 / N : 4500;
}

struct SWebAnimPage
{
    int frames = 1;
    QString displayTitle;   // program name, edition and version
    QString heading;        // empty: none
    QString dateTime;       // as shown under the animation
    QString createdWith;    // "Erstellt mit" in the interface language
    QString homepage;       // address without the scheme
};
// The page, UTF-8 declared; title, heading and link texts HTML-escaped.
QString WebAnimHtml(const SWebAnimPage& page);

// ---- QuickTime movie ----

// The movie description for N frames of the given sizes, the media data
// starting at byte 36.
QByteArray QuickTimeMoov(const QVector<quint32>& sampleSizes);

// Writes a Motion-JPEG QuickTime movie at path from the JPEG files in order,
// streaming one file at a time. The sample table holds the bytes copied (0
// for a file that cannot be read). False when the movie cannot be written.
bool WriteQuickTimeMovie(const QString& path, const QStringList& frameFiles);

} // namespace WebExports
