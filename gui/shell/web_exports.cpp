// VRML relief text, web-animation frame parameters, the HTML page and the
// QuickTime movie of the 3D and web exports.

#include "gui/shell/web_exports.h"

#include "foundation/safe_save.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace WebExports {

namespace {

// Text output in blocks: numbers through to_chars, which ignores the locale.
class CVrmlSink
{
public:
    // The reserve leaves some slack above one block, because a flush comes only after an append
    // has taken the buffer past the limit.
    explicit CVrmlSink(QIODevice& out)
        : m_Out(out)
    {
        m_Buffer.reserve(kBlock + 256);
    }
    // The only append that checks the buffer's size. Fixed, Int and Char just add to it, so a loop
    // made of those alone has to call Flush(false) itself, as the vertex loops do after each row.
    void Text(const char* text) { m_Buffer += text; Flush(false); }
    void Fixed(double v, int digits)
    {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed, digits);
        m_Buffer.append(buf, r.ptr);
    }
    void Int(qint64 v)
    {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof(buf), v);
        m_Buffer.append(buf, r.ptr);
    }
    void Char(char c) { m_Buffer += c; }
    // Hands the buffer to the device once a block is full, or whatever is there when all is set.
    // The first short write latches m_bOk to false: later blocks are dropped but still cleared, so
    // memory stays bounded and the final Flush(true) reports the failure.
    bool Flush(bool all)
    {
        if (!all && m_Buffer.size() < kBlock)
            return m_bOk;
        if (m_bOk && !m_Buffer.empty())
            m_bOk = m_Out.write(m_Buffer.data(), qint64(m_Buffer.size())) == qint64(m_Buffer.size());
        m_Buffer.clear();
        return m_bOk;
    }

private:
    static constexpr size_t kBlock = 1 << 20;
    QIODevice& m_Out;
    std::string m_Buffer;
    bool m_bOk = true;
};

// One triangle pair: "a b c -1 d e f -1 " or with commas.
void VrmlPair(CVrmlSink& s, bool commas, qint64 a, qint64 b, qint64 c, qint64 d, qint64 e, qint64 f)
{
    // The -1 ends a face in a VRML index list, so each call writes two separate triangles. The
    // commas belong to the texture list only.
    s.Int(a), s.Char(' '), s.Int(b), s.Char(' '), s.Int(c), s.Text(commas ? " -1, " : " -1 ");
    s.Int(d), s.Char(' '), s.Int(e), s.Char(' '), s.Int(f), s.Text(commas ? " -1, " : " -1 ");
}

// The six groups of triangle pairs: front, back, left, right, bottom, top.
void VrmlFaces(CVrmlSink& s, int i, int n, bool texture)
{
    // N is the number of vertices in one layer: front vertex v has its back partner at v + N. This
    // relies on WriteVrml writing the whole front layer before the back one, row by row. The
    // products are 64-bit so that large grids do not overflow.
    const qint64 N = qint64(i) * n;
    const bool breaks = !texture;
    for (qint64 layer : {qint64(0), N}) {
        for (int j = 0; j + 1 < n; ++j) {
            for (int k = 0; k + 1 < i; ++k) {
                // Vertex a is the upper left corner of a grid cell, split along the diagonal from
                // a + 1 to a + i. With i = 3, n = 2 and the front layer, the first cell gives 0 1
                // 3 and 1 4 3; the back layer gives the same plus 6. Both layers have the same
                // winding, which works because the shape is written with "solid FALSE".
                const qint64 a = qint64(j) * i + k + layer;
                VrmlPair(s, texture, a, a + 1, a + i, a + 1, a + i + 1, a + i);
            }
            if (breaks)
                s.Char('\n');
            s.Flush(false);
        }
    }
    // Walls along the first and the last column, joining front to back. With i = 3 and n = 2, the
    // left wall is 0 3 6 and 3 9 6, the right one 2 5 8 and 5 11 8.
    for (qint64 shift : {qint64(0), qint64(i - 1)})
        for (int j = 0; j + 1 < n; ++j) {
            const qint64 a = qint64(j) * i + shift, b = qint64(j + 1) * i + shift;
            VrmlPair(s, texture, a, b, N + a, b, N + b, N + a);
        }
    // The wall along the last row; the loop after it does the same for row 0.
    for (int k = 0; k + 1 < i; ++k) {
        const qint64 a = qint64(n - 1) * i + k;
        VrmlPair(s, texture, a, a + 1, N + a, a + 1, N + a + 1, N + a);
    }
    for (int k = 0; k + 1 < i; ++k)
        VrmlPair(s, texture, k, k + 1, N + k, k + 1, N + k + 1, N + k);
    s.Flush(false);
}

// The twelfth power in four multiplications. It stays near 0 over most of the range and rises
// steeply at the end: 0.5 gives about 0.0002, 0.9 about 0.28.
inline float Pow12(float m)
{
    const float m2 = m * m, m4 = m2 * m2, m8 = m4 * m4;
    return m8 * m4;
}

// Big-endian writers of the movie boxes.
void Put32(QByteArray& b, quint32 v)
{
    const char c[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    b.append(c, 4);
}
void Put16(QByteArray& b, quint16 v)
{
    const char c[2] = {char(v >> 8), char(v)};
    b.append(c, 2);
}
void PutZeros(QByteArray& b, int count)
{
    b.append(count, '\0');
}
// A box of the given type around its content.
QByteArray Box(const char* type, const QByteArray& content)
{
    // A box is its length, a four-character type and the content, and the length counts its own 8
    // header bytes: 20 bytes of content give 28. Boxes are therefore built from the inside out.
    QByteArray b;
    Put32(b, quint32(content.size() + 8));
    b.append(type, 4);
    b.append(content);
    return b;
}
void PutMatrix(QByteArray& b)
{
    // The identity matrix. The first entries are 16.16 fixed point, where 0x10000 is 1.0, but the
    // last column is 2.30, where 1.0 is 0x40000000.
    const quint32 m[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};
    for (quint32 v : m)
        Put32(b, v);
}

constexpr quint32 kMovieScale = 1000;
// 15360 ticks a second at 1024 ticks a frame make 15 frames a second. QuickTimeMoov computes the
// movie's duration with a literal 15, so these values have to change together.
constexpr quint32 kMediaScale = 15360;
constexpr quint32 kFrameTicks = 1024;

} // namespace

// ---- VRML ----

QSize VrmlGridSize(int U, int S, float quality)
{
    // Scales quality so that the number of grid points depends on it and hardly on the image's
    // size: about quality squared times one million. For 4000 x 3000 at 0.5, q is about 0.144 and
    // the grid 577 x 433, roughly 250000 points.
    float q = quality;
    if (U > 0 && S > 0)
        q = quality / std::sqrt(float(U) * float(S) / 1000000.0f);
    const auto side = [q](int v) {
        // Written so that NaN, infinity, negative and small values all end at 5; the upper cap
        // keeps the conversion to int in range.
        const float t = float(v) * q;
        return t >= 5.0f && std::isfinite(t) ? int(std::min(t, 1.0e6f)) : 5;
    };
    return QSize(side(U), side(S));
}

bool WriteVrml(QIODevice& out, const SVrmlExportSettings& st, int i, int n, const unsigned short* grid,
               const QString& createdWith, const std::function<void(float)>& progress)
{
    // Nothing is written for such a grid. With a single column or row there would be no cell, and
    // the divisions by c, r, fi - 1 and fn - 1 below would be by zero.
    if (i < 2 || n < 2 || !grid)
        return false;
    auto report = [&progress](float v) {
        if (progress)
            progress(v);
    };
    CVrmlSink s(out);
    const float width = st.width, height = st.height, e = st.walls;
    // Dividing by the longer side makes that side span the full width and keeps the proportions.
    // With i = 200, n = 100 and width 10, x runs from -5 to 4.95 and y from 2.5 down to -2.45.
    const float Z = float(std::max(i, n));
    const float fi = float(i), fn = float(n);
    const float c = (fi - 1.0f) / 2.0f, r = (fn - 1.0f) / 2.0f;

    s.Text("#VRML V2.0 utf8\n#created with ");
    s.Text(createdWith.toUtf8().constData());
    s.Text("\n\n");
    s.Text("DEF Entry1 Viewpoint { position 0.0   0.0 20 orientation 0.0 0.0 1.0 0.0 description \"Top view\" }\n"
           "DEF Entry2 Viewpoint { position 0.0 -10.0 15 orientation 1.0 0.0 0.0 0.7 description \"Front view\" }\n"
           "\n");
    s.Text("NavigationInfo {\n    type [ \"EXAMINE\", \"ANY\" ]\n    headlight FALSE\n}\n\n");
    s.Text("Background { skyColor 0.18 0.18 0.18 }\n"
           "PointLight { ambientIntensity 0.1  color 1.0 1.0 1.0 location -10.0 -15.0 20.0 }\n"
           "PointLight { ambientIntensity 0.1  color 1.0 1.0 1.0 location   5.0   5.0 20.0 }\n");
    // Opens the point list that the vertex loops fill; the brackets are closed after the back
    // layer. The texture is named without a folder, so a viewer looks for it beside the VRML file.
    s.Text("Shape {\n    appearance Appearance {\n"
           "    material Material { ambientIntensity 0.1 shininess 0.9 specularColor 0.6 0.6 0.6 }\n"
           "    texture ImageTexture { url \"texture.jpg\" }\n    }\n    geometry IndexedFaceSet {\n"
           "    coord Coordinate {\n        point [\n");

    auto X = [&](int k) { return (float(k) / fi - 0.5f) * width * fi / Z; };
    auto Y = [&](int j) { return ((1.0f - float(j) / fn) - 0.5f) * width * fn / Z; };
    auto front = [&](int k, int j) {
        float f = 1.0f;
        if (st.border) {
            // The distance from the centre, 0 in the middle and 1 on the outermost lines,
            // whichever axis is further out. The height factor is 1 minus its twelfth power, so
            // the relief is nearly unchanged inside and falls to 0 at the edge: at 0.9 about 0.72
            // is left.
            const float m = std::max(std::fabs(c - float(k)) / c, std::fabs(r - float(j)) / r);
            f = 1.0f - Pow12(m);
        }
        // The grid has three 16-bit values per point and the second is the height, 65535 standing
        // for the full height. The index is computed in size_t to avoid int overflow.
        return float(grid[(size_t(j) * size_t(i) + size_t(k)) * 3 + 1]) / 65535.0f * height * f;
    };
    auto vertex = [&s](float x, float y, float z) {
        s.Fixed(x, 4), s.Char(' '), s.Fixed(y, 4), s.Char(' '), s.Fixed(z, 4), s.Char(',');
    };
    for (int j = 0; j < n; ++j) {
        for (int k = 0; k < i; ++k)
            vertex(X(k), Y(j), front(k, j));
        s.Char('\n');
        s.Flush(false);
    }
    for (int j = 0; j < n; ++j) {
        for (int k = 0; k < i; ++k) {
            // By default the back is the front lowered by the wall thickness, which makes a shell.
            // The solid sculpture has a flat back at -e instead, and the sculpture is a shell
            // whose rim reaches down to that plane.
            float z = front(k, j) - e;
            if (st.type == eVRML_SOLID_SCULPTURE) {
                z = -e;
            } else if (st.type == eVRML_SCULPTURE) {
                // The spacing of two grid points, which turns the wall thickness into a number of
                // grid lines. With width 10, Z = 200 and e = 0.22 the spacing is 0.05, so columns
                // 0 to 4 form the left rim. The two outermost lines belong to it even when the
                // wall is thinner than that.
                const float unit = width / Z;
                const bool rim = k <= 1 || k >= i - 2 || j <= 1 || j >= n - 2 || float(k) * unit <= e ||
                                 float(i - k) * unit <= e || float(j) * unit <= e || float(n - j) * unit <= e;
                if (rim)
                    z = -e;
            }
            vertex(X(k), Y(j), z);
        }
        s.Char('\n');
        s.Flush(false);
    }
    s.Text("    ]\n}\n");
    report(0.3f);

    s.Text("coordIndex [\n");
    VrmlFaces(s, i, n, false);
    s.Text("]\n");
    report(0.6f);

    s.Text("texCoord TextureCoordinate {\npoint [\n");
    // The coordinates are written twice, once for each layer, because the texture index list also
    // refers to vertices at v + N.
    for (int pass = 0; pass < 2; ++pass)
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < i; ++k) {
                // u runs from 0 to 1 - 1/i, for i = 200 up to 0.995. v is turned round because row
                // 0 is the top of the image while texture coordinates start at the bottom.
                const float u = float(k) / (fi - 1.0f) * (1.0f - 1.0f / fi);
                const float v = (1.0f - float(j) / (fn - 1.0f)) * (1.0f - 1.0f / fn);
                s.Fixed(u, 6), s.Char(' '), s.Fixed(v, 6), s.Char(',');
            }
            s.Char('\n');
            s.Flush(false);
        }
    s.Text(" ]\n}\n");
    report(0.85f);

    s.Text("texCoordIndex [ ");
    // Must get the same i and n as the coordIndex call: the two lists are matched entry by entry.
    VrmlFaces(s, i, n, true);
    s.Text(" ]\n");
    s.Text(" solid FALSE\n }\n}\n");
    // Writes what is still buffered; the result covers every earlier block as well.
    return s.Flush(true);
}

// ---- web-animation frames ----

QVector<SWebAnimStep> WebAnimFrameSteps(const SWebAnimSettings& st, int k, int N)
{
    QVector<SWebAnimStep> steps;
    const float pi = 3.14159265358979f;
    // Frame k stands at k/N of a turn, so frame N would equal frame 0 and the loop closes without
    // a doubled frame. With N = 36 and k = 9, a is a quarter turn and b the same backwards.
    const float t = N > 0 ? float(k) / float(N) : 0.0f;
    const float a = t * 2.0f * pi, b = t * -2.0f * pi;
    // Goes into the row right after a kernel's own parameters, so the row number differs with each
    // kernel.
    auto combo = [](SWebAnimStep& s, int row) {
        s.p[row][0] = 0.0f;
        s.p[row][1] = 100.0f;
    };
    auto white = [](SWebAnimStep& s, int row) { s.p[row][2] = s.p[row][3] = s.p[row][4] = 1.0f; };

    const int light = st.lightMotion;
    if (light != 0) {
        SWebAnimStep s;
        // Bit 8 picks the kernel; bits 1, 2 and 4 each set one parameter moving, and a parameter
        // whose bit is clear keeps a fixed value. With bits 1 and 2 together the two cells of row
        // 6 run round a circle of radius 0.5 about (0.5, 0.5).
        if (light & 8) {
            s.kernel = "MP_calcPixel3draytrace";
            s.p[0][0] = 1.0f;
            s.p[1][0] = (light & 4) ? std::sin(a - pi / 2.0f) * 0.5f : 0.0f;
            s.p[2][0] = 0.5f;
            s.p[3][0] = 0.0f;
            s.p[4][0] = 0.3f;
            s.p[5][0] = 0.75f;
            s.p[6][0] = (light & 1) ? std::sin(a) * 0.5f + 0.5f : 0.5f;
            s.p[6][1] = (light & 2) ? std::cos(a) * 0.5f + 0.5f : 0.5f;
            white(s, 7);
            combo(s, 8);
        } else {
            s.kernel = "MP_calcPixel3dlight";
            s.p[0][0] = 1.0f;
            // The quarter-turn offset starts this parameter at its lowest value, 0 in frame 0, and
            // brings it to 1 half way through.
            s.p[1][0] = (light & 4) ? std::sin(a - pi / 2.0f) * 0.5f + 0.5f : 0.0f;
            s.p[2][0] = 0.5f;
            s.p[3][0] = (light & 1) ? std::sin(a) * 0.75f + 0.75f : 0.5f;
            s.p[3][1] = (light & 2) ? std::cos(a) * 0.75f + 0.75f : 0.5f;
            white(s, 4);
            combo(s, 5);
        }
        steps.append(s);
    }

    const int focus = st.focusMotion;
    if (focus != 0) {
        SWebAnimStep s;
        s.kernel = "MP_calcPixel3dfocallength";
        // Shifted the other way than the light, so it starts at 1 and reaches 0 half way. The
        // cells of row 2 use b and so run against the light's direction.
        s.p[0][0] = (focus & 4) ? std::sin(a + pi / 2.0f) * 0.5f + 0.5f : 0.0f;
        s.p[1][0] = 1.0f;
        s.p[2][0] = (focus & 1) ? std::sin(b) * 0.6f + 0.6f : 0.5f;
        s.p[2][1] = (focus & 2) ? std::cos(b) * 0.6f + 0.6f : 0.5f;
        combo(s, 3);
        steps.append(s);
    }

    // The low four bits choose the moving parameters. The stereo kernel is used only when none of
    // them is set; otherwise the anaglyph setting becomes a flag of the rotation kernel, so a
    // frame never has both steps.
    const int m = st.rotation & 0xF;
    if (m == 0 && st.anaglyph != 0) {
        SWebAnimStep s;
        s.kernel = "MP_calcPixel3dstereo";
        s.p[0][0] = 0.5f;
        s.p[1][0] = 1.0f;
        s.p[2][0] = 0.5f;
        s.p[3][0] = 0.25f;
        combo(s, 4);
        steps.append(s);
    } else if (m != 0) {
        SWebAnimStep s;
        s.kernel = "MP_calcPixel3drotation";
        // Falls evenly over one loop: with N = 4 the frames get 0.5, 0.25, 0 and -0.25.
        s.p[0][0] = (m & 1) ? 0.5f - t : 0.5f;
        s.p[1][0] = (m & 2) ? 0.5f - t : 0.5f;
        s.p[2][0] = (m & 4) ? 0.5f - t : 0.5f;
        s.p[3][0] = (m & 8) ? std::sin(b) * 0.3f + 0.5f : 0.1f;
        s.p[4][0] = 0.4f;
        s.p[5][0] = st.anaglyph != 0 ? 1.0f : 0.0f;
        // Bit 0x40 takes precedence when 0x20 is set as well.
        s.p[6][0] = (st.rotation & 0x40) ? 1.0f : (st.rotation & 0x20) ? 0.5f : 0.0f;
        s.p[7][0] = (st.rotation & 0x80) ? 1.0f : 0.0f;
        combo(s, 8);
        steps.append(s);
    }
    return steps;
}

QSize WebAnimFrameSize(int U, int S, int width)
{
    if (U <= 0 || S <= 0 || width <= 0)
        return QSize();
    return QSize(width, int(qint64(S) * width / U));
}

SLetterbox VideoLetterbox(int U, int S, int width)
{
    SLetterbox box;
    if (U <= 0 || S <= 0 || width <= 0)
        return box;
    // Fits the picture into the 800 x 600 frame by shrinking only. 3000 x 4000 at width 900 starts
    // as 900 x 1200, becomes 800 x 1066 by the width limit and 450 x 600 by the height limit, and
    // is centred at x = 175, y = 0. Each limit only makes both sides smaller, so the second cannot
    // break the first.
    qint64 w = width, h = qint64(S) * w / U;
    if (w > 800) {
        h = h * 800 / w;
        w = 800;
    }
    if (h > 600) {
        w = w * 600 / h;
        h = 600;
    }
    w = std::max<qint64>(1, std::min<qint64>(w, 800));
    h = std::max<qint64>(1, std::min<qint64>(h, 600));
    box.size = QSize(int(w), int(h));
    box.x = int(std::max<qint64>(0, (800 - w) / 2));
    box.y = int(std::max<qint64>(0, (600 - h) / 2));
    return box;
}

QString WebAnimHeading(const QString& title, const QString& author)
{
    // The dash appears only between two non-empty parts. With both empty the result is empty, and
    // WebAnimHtml then leaves the heading line out.
    if (!title.isEmpty() && !author.isEmpty())
        return title + QStringLiteral(" - ") + author;
    return title.isEmpty() ? author : title;
}

QString WebAnimHtml(const SWebAnimPage& page)
{
    // At least one frame, since the page body refers to image 0000 in any case.
    const int N = std::max(1, page.frames);
    const QString T = page.displayTitle.toHtmlEscaped();
    QString h;
    auto line = [&h](const QString& text) {
        h += text;
        h += QLatin1Char('\n');
    };
    line(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"));
    line(QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
    line(QStringLiteral("<head>"));
    line(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"));
    line(QStringLiteral(" <title>") + T + QStringLiteral("</title>"));
    line(QStringLiteral("<SCRIPT language=\"JavaScript\">;"));
    line(QStringLiteral("var DelayMs = %1;").arg(WebAnimDelayMs(N)));
    line(QStringLiteral("var AnimationArr = new Array ();"));
    line(QStringLiteral("    AnimationArr[0] = new Array ();"));
    // The script's slots: [1] is the number of frames, [2] the current frame and [3] the pending
    // timer.
    line(QStringLiteral("    AnimationArr[0][1] = %1;").arg(N));
    line(QStringLiteral("    AnimationArr[0][2] = 0;"));
    line(QStringLiteral("    AnimationArr[0][3] = null;"));
    // The cycle is Next, ShowImage, the image's onload, NextImage, then a timer back to Next, so
    // the delay starts only once a frame is loaded. As an onload handler NextImage receives an
    // event and not a number, which is why it falls back to index 0.
    for (const char* text : {"function StartAnimation() {", "    for (var i = 0; i < AnimationArr.length; i++)",
                             "        Next(i);", "}", "function ShowImage(idx) {",
                             "    var ImageAnimator = window.document.getElementById(\"Animation\");",
                             "    var CurrentImage = window.document.getElementById(\"FP\" + AnimationArr[0][2]);",
                             "    ImageAnimator.onload = NextImage;", "    ImageAnimator.src = CurrentImage.src;", "}",
                             "function Next(idx) {", "    AnimationArr[idx][2]++;",
                             "    if (AnimationArr[idx][2] > AnimationArr[idx][1]-1)",
                             "        AnimationArr[idx][2] = 0;", "    ShowImage(idx);", "}",
                             "function NextImage(idx) {", "    if (isNaN(parseInt(idx)))", "        idx = 0;",
                             "    AnimationArr[idx][3] = window.setTimeout('Next('+idx+')', DelayMs);", "}",
                             "</SCRIPT>", "<style>", "    BR.clear {", "        height: 2px;",
                             "        font-size: 2px;", "        clear: both;", "    }", "    #LoadAllImages {",
                             "        display: none;", "    }", "    #ImageStart {", "        float: left;",
                             "        margin: 0 0px;", "        padding: 3px;", "        border: 3px solid #808080;",
                             "    }", "    #resolution {", "        float: left;", "        margin: 0 0px;",
                             "        padding: 3px;", "        border: 3px solid #808080;", "        display: none;",
                             "    }", "</style>", "</head>", "<body bgcolor=\"#272727\">",
                             "<font face=Arial,Verdana>"})
        line(QString::fromUtf8(text));
    if (!page.heading.isEmpty())
        line(QStringLiteral(" <font size=\"6\" color=\"#cfcfcf\"> ") + page.heading.toHtmlEscaped() +
             QStringLiteral("</br>"));
    for (const char* text :
         {"<div id=\"frame\">", " <br class=\"clear\" />", " <div id=\"content\">", "  <br class=\"clear\"/>",
          "  <div id=\"images-container\">",
          "    <div id='ImageStart'><img src=\"ImageSequence/0000.jpg\" id=\"Animation\" align=\"left\" "
          "valign=\"top\" /></div>",
          "    <div id='resolution'><img src=\"ImageSequence/0000.jpg\" /></div>", "    <br class=\"clear\"/>",
          "  </div>", " <br class=\"clear\"/>", " </div>", " <br class=\"clear\"/>", "</div>"})
        line(QString::fromUtf8(text));
    QString preload = QStringLiteral("<div id=\"LoadAllImages\">");
    // The file name is padded to four digits but the id is not: frame 7 is "0007.jpg" with the id
    // "FP7", because the script builds the id from the plain number.
    for (int k = 0; k < N; ++k)
        preload += QStringLiteral(" <img src=\"ImageSequence/%1.jpg\" id=\"FP%2\"/>")
                       .arg(k, 4, 10, QLatin1Char('0'))
                       .arg(k);
    preload += QStringLiteral("</div>");
    line(preload);
    line(QStringLiteral(" <font size=\"4\" color=\"#cfcfcf\">") + page.dateTime.toHtmlEscaped() +
         QStringLiteral("</font></br></br>"));
    // The scheme is added here, so the homepage has to be given without one.
    line(QStringLiteral(" <font size=\"5\" color=\"#cfcfcf\">") + page.createdWith.toHtmlEscaped() +
         QStringLiteral(" <a href=\"http://") + page.homepage.toHtmlEscaped() + QStringLiteral("\">") + T +
         QStringLiteral("</a></font></br>"));
    // window.onload fires after the page's images are loaded, the hidden preload block included,
    // so the animation starts with its frames at hand.
    for (const char* text : {"</font>", "</body>", "<SCRIPT language=\"JavaScript\">",
                             "    window.onload = function() \t{", "        StartAnimation();", "    }", "</SCRIPT>",
                             "</html>"})
        line(QString::fromUtf8(text));
    return h;
}

// ---- QuickTime movie ----

QByteArray QuickTimeMoov(const QVector<quint32>& sizes)
{
    const quint32 N = quint32(sizes.size());
    // The duration in movie units, thousandths of a second. 30 frames give 2000 here and 30720
    // media ticks in mdhd, both two seconds.
    const quint32 D = quint32(float(N) / 15.0f * 1000.0f);

    QByteArray mvhd;
    Put32(mvhd, 0), Put32(mvhd, 0), Put32(mvhd, 0);
    Put32(mvhd, kMovieScale), Put32(mvhd, D);
    // Rate 1.0 in 16.16 and volume 1.0 in 8.8 fixed point, then reserved bytes. The closing 2 is
    // the next free track id, as the only track has id 1.
    Put32(mvhd, 0x10000), Put16(mvhd, 0x100), PutZeros(mvhd, 10);
    PutMatrix(mvhd);
    PutZeros(mvhd, 24);
    Put32(mvhd, 2);

    QByteArray tkhd;
    // Flags 3 mark the track as enabled and used in the movie. Its duration is in the movie's time
    // scale, unlike the one in mdhd.
    Put32(tkhd, 3), Put32(tkhd, 0), Put32(tkhd, 0), Put32(tkhd, 1), Put32(tkhd, 0), Put32(tkhd, D);
    PutZeros(tkhd, 8);
    Put16(tkhd, 0), Put16(tkhd, 0), Put16(tkhd, 0), Put16(tkhd, 0);
    PutMatrix(tkhd);
    // The frame size in 16.16 fixed point. It must agree with the sample description's 800 x 600
    // and with the frame VideoLetterbox fits into; the frame files themselves are not checked.
    Put32(tkhd, 800u << 16), Put32(tkhd, 600u << 16);

    QByteArray elst;
    // A single edit that plays the whole track from media time 0 at normal speed.
    Put32(elst, 0), Put32(elst, 1), Put32(elst, D), Put32(elst, 0), Put32(elst, 0x10000);
    const QByteArray edts = Box("edts", Box("elst", elst));

    QByteArray mdhd;
    Put32(mdhd, 0), Put32(mdhd, 0), Put32(mdhd, 0), Put32(mdhd, kMediaScale), Put32(mdhd, kFrameTicks * N);
    Put16(mdhd, 0), Put16(mdhd, 0);

    QByteArray hdlr;
    Put32(hdlr, 0);
    hdlr.append("mhlrvide", 8);
    PutZeros(hdlr, 12);
    // A counted string: the byte before the name is its length, so a changed name needs a changed
    // count. The same holds for the data handler below.
    hdlr.append(char(12)).append("VideoHandler");

    QByteArray vmhd;
    Put32(vmhd, 1), Put16(vmhd, 0), PutZeros(vmhd, 6);

    QByteArray dhlr;
    Put32(dhlr, 0);
    dhlr.append("dhlrurl ", 8);
    PutZeros(dhlr, 12);
    dhlr.append(char(11)).append("DataHandler");

    QByteArray dref;
    Put32(dref, 0), Put32(dref, 1), Put32(dref, 12);
    dref.append("url ", 4);
    // Flag 1 says that the media data lies in this same file, so the entry carries no address and
    // is just 12 bytes long.
    Put32(dref, 1);
    const QByteArray dinf = Box("dinf", Box("dref", dref));

    QByteArray entry;
    entry.append("jpeg", 4);
    PutZeros(entry, 6);
    Put16(entry, 1), Put16(entry, 0), Put16(entry, 0);
    entry.append("FFMP", 4);
    Put32(entry, 512), Put32(entry, 512);
    Put16(entry, 800), Put16(entry, 600);
    Put32(entry, 72u << 16), Put32(entry, 72u << 16), Put32(entry, 0);
    Put16(entry, 1);
    PutZeros(entry, 32);
    Put16(entry, 24), Put16(entry, 0xFFFF);
    QByteArray stsd;
    // The entry was built without its length field, so 4 is added for that field: 82 bytes of
    // entry give 86.
    Put32(stsd, 0), Put32(stsd, 1), Put32(stsd, quint32(entry.size() + 4));
    stsd.append(entry);

    QByteArray stts;
    // One run covers all frames, as each lasts equally long. The next table puts all N samples
    // into a single chunk.
    Put32(stts, 0), Put32(stts, 1), Put32(stts, N), Put32(stts, kFrameTicks);
    QByteArray stsc;
    Put32(stsc, 0), Put32(stsc, 1), Put32(stsc, 1), Put32(stsc, N), Put32(stsc, 1);
    QByteArray stsz;
    // A common sample size of 0 means that the sizes differ and follow one by one.
    Put32(stsz, 0), Put32(stsz, 0), Put32(stsz, N);
    for (quint32 s : sizes)
        Put32(stsz, s);
    QByteArray stco;
    // The file offset of the first frame: 20 bytes of ftyp, 8 of wide and 8 of mdat header. A
    // change to the head that WriteQuickTimeMovie writes has to be repeated here.
    Put32(stco, 0), Put32(stco, 1), Put32(stco, 36);

    const QByteArray stbl = Box("stbl", Box("stsd", stsd) + Box("stts", stts) + Box("stsc", stsc) +
                                            Box("stsz", stsz) + Box("stco", stco));
    const QByteArray minf = Box("minf", Box("vmhd", vmhd) + Box("hdlr", dhlr) + dinf + stbl);
    const QByteArray mdia = Box("mdia", Box("mdhd", mdhd) + Box("hdlr", hdlr) + minf);
    const QByteArray trak = Box("trak", Box("tkhd", tkhd) + edts + mdia);

    QByteArray swr;
    Put16(swr, 13), Put16(swr, 0x55C4);
    swr.append("Lavf55.16.102");
    const QByteArray udta = Box("udta", Box("\xA9swr", swr));
    return Box("moov", Box("mvhd", mvhd) + trak + udta);
}

bool WriteQuickTimeMovie(const QString& path, const QStringList& frameFiles)
{
    Helper::CSafeFile file(path);
    if (!file.open())
        return false;
    QIODevice& movie = *file.device();
    QByteArray head;
    Put32(head, 20);
    head.append("ftypqt  ", 8);
    Put32(head, 512);
    head.append("qt  ", 4);
    Put32(head, 8);
    head.append("wide", 4);
    Put32(head, 8);   // the media data's size, set once the frames are in
    head.append("mdat", 4);
    bool ok = movie.write(head) == head.size();

    QVector<quint32> sizes;
    sizes.reserve(frameFiles.size());
    quint64 total = 0;
    for (const QString& name : frameFiles) {
        // A frame that cannot be read stays empty but still gets an entry of size 0, so the sample
        // count and the duration follow the number of files.
        QByteArray bytes;
        QFile frame(name);
        if (frame.open(QIODevice::ReadOnly))
            bytes = frame.readAll();
        // Sizes beyond the 32-bit sample table are left out.
        if (quint64(bytes.size()) > 0xFFFFFFF0ull - total)
            bytes.clear();
        if (ok && !bytes.isEmpty())
            ok = movie.write(bytes) == bytes.size();
        sizes.append(quint32(bytes.size()));
        total += quint64(bytes.size());
    }
    // Comes after the media data because the sample table needs the size of every frame.
    const QByteArray moov = QuickTimeMoov(sizes);
    ok = ok && movie.write(moov) == moov.size();
    QByteArray mdatSize;
    // The 8 header bytes count too. The limit on total in the loop leaves room for them, so the
    // sum fits into 32 bits.
    Put32(mdatSize, quint32(8 + total));
    // Goes back to the mdat length, which stands after the 20 bytes of ftyp and the 8 of wide, and
    // overwrites the provisional 8.
    ok = ok && movie.seek(28) && movie.write(mdatSize) == 4;
    // A write that fails only at close counts; on failure nothing is left.
    return ok && file.commit();
}

} // namespace WebExports
