// The VRML relief, the web animation's frames, page and movie, and the AI
// sky and depth dialogs: the text and box layouts on their own, then each
// export end to end on a shown window with a real fused series (folder,
// crop and save dialogs answered, opened files caught, the movie read back
// by ffprobe).

#include "gui/shell/web_exports.h"

#include "tests/gui/shell/calc_fixture.h"
#include "tests/gui/shell/export_fixture.h"

#include "engine/editing/mp_mask_ops.h"
#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_grey16_toolkit.h"
#include "gui/tools/crop/crop_label.h"
#include "gui/tools/crop/crop_window.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_statistic.h"
#include "tests/support/hostile_files.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDirIterator>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;
using namespace WebExports;

// ---- VRML text -------------------------------------------------------------------------

struct SVrmlText
{
    QString text;
    QVector<QVector<double>> points;   // the coordinate list, x y z per vertex
    int faceMarks = 0;                 // "-1" in coordIndex
    int texMarks = 0;                  // "-1," in texCoordIndex
    QStringList numbers;               // every number of the coordinate list as written
};

// Writes a relief into memory and takes the text apart again, so tests can compare numbers rather
// than strings. The grid must hold 3 x i x n values, because only its bare pointer goes to the
// writer. The checks in here are EXPECT, since ASSERT needs a function that returns void.
SVrmlText WriteVrmlText(const SVrmlExportSettings& st, int i, int n, const std::vector<unsigned short>& grid)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteVrml(buffer, st, i, n, grid.data(), QStringLiteral("Tarvo Korrel 6 Pro - V6.13.04017")));
    SVrmlText out;
    out.text = QString::fromUtf8(buffer.data());
    // The 16 is the length of the search text: eight spaces, "point [" and the line break. The
    // list then ends at the first bracket indented by four spaces, so a change to the writer's
    // indentation must be followed here.
    const int p0 = out.text.indexOf(QStringLiteral("        point [\n")) + 16;
    const int p1 = out.text.indexOf(QStringLiteral("    ]\n"), p0);
    for (const QString& item : out.text.mid(p0, p1 - p0).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = item.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Every vertex ends in a comma, so the text after the last one holds only white space and
        // must not count as a vertex.
        if (parts.isEmpty())
            continue;
        QVector<double> v;
        for (const QString& part : parts) {
            out.numbers << part;
            v << part.toDouble();
        }
        out.points << v;
    }
    // Each triangle closes with -1 in both index lists, but the separators differ: "-1 " in
    // coordIndex and "-1, " in texCoordIndex. The first count stops at the closing bracket so that
    // the texture indices behind it stay out.
    const int c0 = out.text.indexOf(QStringLiteral("coordIndex [\n"));
    const int c1 = out.text.indexOf(QStringLiteral("]\n"), c0);
    out.faceMarks = out.text.mid(c0, c1 - c0).count(QStringLiteral("-1 "));
    const int t0 = out.text.indexOf(QStringLiteral("texCoordIndex [ "));
    out.texMarks = out.text.mid(t0).count(QStringLiteral("-1, "));
    return out;
}

// Builds a grid of three channels per point in which only the middle one carries the depth. Red
// and blue stay 0, so a writer that took its height from either of them would give a relief of
// height 0 and fail the height checks.
std::vector<unsigned short> FlatDepth(int i, int n, unsigned short g)
{
    std::vector<unsigned short> grid(size_t(i) * n * 3, 0);
    for (size_t p = 0; p < size_t(i) * n; ++p)
        grid[3 * p + 1] = g;
    return grid;
}

// Worked through for 6000 x 4000 at 0.25: 250 x sqrt(1.5) = 306.2 gives 306 columns and 250 /
// sqrt(1.5) = 204.1 gives 204 rows. Half the image size at twice the quality doubles both. For
// 4000 x 100 at 0.01 the short side would be 1.58 and is raised to 5.
TEST(VrmlExport, GridFollowsTheQualityWhateverTheImageSize)
{
    struct SCase
    {
        int U, S;
        float quality;
        int i, n;
    };
    // The grid is 1000 x quality x the side ratio's root; the floor of 5
    // holds for a narrow strip, a very low quality and a missing size.
    for (const SCase& c : {SCase{6000, 4000, 0.25f, 306, 204}, SCase{3000, 2000, 0.5f, 612, 408},
                           SCase{6000, 4000, 0.01f, 12, 8}, SCase{4000, 100, 0.01f, 63, 5},
                           SCase{40, 30, 0.003f, 5, 5}, SCase{0, 0, 0.25f, 5, 5}}) {
        SCOPED_TRACE(testing::Message() << c.U << "x" << c.S << " q " << c.quality);
        const QSize g = VrmlGridSize(c.U, c.S, c.quality);
        EXPECT_EQ(g, QSize(c.i, c.n));
    }
    // Front and back layer make 2 x 306 x 204 = 124848 vertices. A closed surface of triangles has
    // 2V - 4 faces, hence 249692: 4 x 305 x 203 for the two layers plus 4 x (305 + 203) for the
    // four walls.
    EXPECT_EQ(VrmlVertexCount(306, 204), 124848);
    EXPECT_EQ(VrmlTriangleCount(306, 204), 249692);
}

TEST(VrmlExport, LayersWallsAndCountsOfTheText)
{
    // A small grid with unequal sides, so swapped rows and columns show up. It gives 126 vertices,
    // the front layer at index 0 to 62 and the back layer from 63 on in the same order, and 248
    // triangles.
    const int i = 9, n = 7, N = i * n;
    std::vector<unsigned short> grid = FlatDepth(i, n, 65535);
    struct SCase
    {
        int type;
        bool border;
    };
    // Type 0 lets the back follow the front at the wall thickness, type 2 makes the back flat, and
    // type 1 follows inside but is flat along the rim. The border flag pulls the outermost ring of
    // the front down to 0.
    for (const SCase c : {SCase{0, true}, SCase{1, true}, SCase{2, false}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " border " << c.border);
        SVrmlExportSettings st;
        st.width = 10.0f;
        st.height = 4.0f;
        st.type = c.type;
        st.border = c.border;
        st.walls = 0.5f;
        const SVrmlText t = WriteVrmlText(st, i, n, grid);
        ASSERT_EQ(t.points.size(), 2 * N);
        EXPECT_TRUE(t.text.startsWith(QStringLiteral("#VRML V2.0 utf8\n#created with Tarvo Korrel 6 Pro - V6.13.04017\n\n")));
        EXPECT_TRUE(t.text.contains(QStringLiteral("texture ImageTexture { url \"texture.jpg\" }")));
        EXPECT_TRUE(t.text.endsWith(QStringLiteral(" ]\n solid FALSE\n }\n}\n")));
        EXPECT_EQ(t.faceMarks, VrmlTriangleCount(i, n));
        EXPECT_EQ(t.texMarks, VrmlTriangleCount(i, n));
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < i; ++k) {
                const QVector<double>& f = t.points[j * i + k];
                const QVector<double>& b = t.points[N + j * i + k];
                const bool ring = k == 0 || j == 0 || k == i - 1 || j == n - 1;
                if (c.border && ring)
                    ASSERT_EQ(f[2], 0.0) << k << "," << j;
                // Depth 65535 is the full scale, so without a border each front vertex stands at
                // the whole height of 4.
                if (!c.border)
                    ASSERT_NEAR(f[2], 4.0, 1e-4);
                ASSERT_EQ(b[0], f[0]);
                ASSERT_EQ(b[1], f[1]);
                // The flat rim of type 1 is two vertices wide, one more than the ring the border
                // lowers. On this 9 x 7 grid the back follows the front only for k from 2 to 6 and
                // j from 2 to 4.
                const bool rim = k <= 1 || k >= i - 2 || j <= 1 || j >= n - 2;
                if (c.type == 2 || (c.type == 1 && rim))
                    ASSERT_NEAR(b[2], -0.5, 1e-4) << k << "," << j;
                else
                    ASSERT_NEAR(b[2], f[2] - 0.5, 2e-4) << k << "," << j;
            }
        // Landscape: x spans the width, y the width x n / i.
        EXPECT_NEAR(t.points[0][0], -5.0, 1e-4);
        // Here 0.5 x 10 x 7 / 9 = 3.889: the first vertex is the corner at the left with the
        // largest y, and cells stay square because y is scaled by the same width / i.
        EXPECT_NEAR(t.points[0][1], 0.5 * 10.0 * n / i, 1e-4);
    }
}

// A portrait grid spans the width along y; every number keeps its point
// under a German locale.
TEST(VrmlExport, PortraitSpansTheWidthAlongYAndNumbersKeepThePoint)
{
    // The name is copied into a string because setlocale returns a pointer to storage that a later
    // call may overwrite, and two such calls follow.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Systems spell the UTF-8 locale in either way. Where neither is installed only Qt's default
    // locale is German, and the failure message below tells which case ran.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
                        std::setlocale(LC_NUMERIC, "de_DE.utf8") != nullptr;
    const int i = 5, n = 8;
    SVrmlExportSettings st;
    st.width = 10.0f;
    st.height = 4.0f;
    st.border = false;
    const SVrmlText t = WriteVrmlText(st, i, n, FlatDepth(i, n, 32768));
    // Both locales go back before the first ASSERT, which leaves the function on failure and would
    // otherwise leave the German settings to the tests that follow.
    std::setlocale(LC_NUMERIC, before.c_str());
    QLocale::setDefault(previous);
    ASSERT_EQ(t.points.size(), 2 * i * n);
    EXPECT_NEAR(t.points[0][1], 5.0, 1e-4);                      // y from +width/2
    // With 5 x 8 points the long side is y, so y runs from +5 and x starts at -0.5 x 10 x 5 / 8 =
    // -3.125.
    EXPECT_NEAR(t.points[0][0], -0.5 * 10.0 * i / n, 1e-4);      // x spans width x i / n
    // Exactly four decimals after a point. A decimal comma would also act as a separator in the
    // coordinate list, so the vertex count above would be wrong as well.
    const QRegularExpression number(QStringLiteral("^-?\\d+\\.\\d{4}$"));
    for (const QString& s : t.numbers)
        ASSERT_TRUE(number.match(s).hasMatch()) << s.toStdString() << (german ? " (German locale)" : "");
    EXPECT_TRUE(t.text.contains(QStringLiteral("0.000000 0.875000,")));   // texture corner (0, 1 - 1/n)
}

// ---- frames, sizes and page ------------------------------------------------------------

TEST(WebAnimExport, FrameAndLetterboxSizes)
{
    EXPECT_EQ(WebAnimFrameSize(6000, 4000, 900), QSize(900, 600));
    EXPECT_EQ(WebAnimFrameSize(4000, 3000, 800), QSize(800, 600));
    struct SCase
    {
        int U, S, width;
        int w, h, x, y;
    };
    // The movie canvas is 800 x 600. A wanted width of 1500 is cut to 800, giving 533 rows and
    // (600 - 533) / 2 = 33 above. A portrait image is bound by the height: 600 rows leave 400
    // columns and 200 at the left. A smaller width is kept and centred, not enlarged.
    for (const SCase& c : {SCase{6000, 4000, 1500, 800, 533, 0, 33}, SCase{4000, 6000, 800, 400, 600, 200, 0},
                           SCase{4000, 3000, 400, 400, 300, 200, 150}}) {
        SCOPED_TRACE(testing::Message() << c.U << "x" << c.S << " at " << c.width);
        const SLetterbox b = VideoLetterbox(c.U, c.S, c.width);
        EXPECT_EQ(b.size, QSize(c.w, c.h));
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.y, c.y);
    }
}

TEST(WebAnimExport, PageDelayPreloadHeadingAndEscapes)
{
    struct SCase
    {
        int frames;
        const char* delay;
    };
    // The delay shares 4500 ms among the frames in whole numbers: 4500 / 7 = 642 and 4500 / 300 =
    // 15. One run of the animation therefore takes about the same time whatever its frame count.
    for (const SCase& c : {SCase{1, "4500"}, SCase{7, "642"}, SCase{300, "15"}}) {
        SWebAnimPage page;
        page.frames = c.frames;
        page.displayTitle = QStringLiteral("Tarvo Korrel 6 Pro - V6.13.04017");
        const QString html = WebAnimHtml(page);
        EXPECT_TRUE(html.contains(QStringLiteral("\nvar DelayMs = %1;\n").arg(QLatin1String(c.delay)))) << c.frames;
        EXPECT_TRUE(html.contains(QStringLiteral("    AnimationArr[0][1] = %1;\n").arg(c.frames)));
        EXPECT_EQ(html.count(QStringLiteral("id=\"FP")), c.frames);
        // Frames count from 0, so the last of 300 is 0299.jpg with the id FP299: the file name is
        // padded to four digits, the id is not.
        EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"ImageSequence/%1.jpg\" id=\"FP%2\"/></div>")
                                      .arg(c.frames - 1, 4, 10, QLatin1Char('0'))
                                      .arg(c.frames - 1)));
        EXPECT_FALSE(html.contains(QStringLiteral(" <font size=\"6\"")));
    }
    struct SHeading
    {
        const char* title;
        const char* author;
        const char* heading;
    };
    // The dash appears only between two non-empty parts. The last case also shows that the text is
    // escaped once on its way from heading to page; a second pass would turn &lt; into &amp;lt;.
    for (const SHeading& c : {SHeading{"Berge", "", "Berge"}, SHeading{"", "Ana", "Ana"},
                              SHeading{"Berge", "Ana", "Berge - Ana"}, SHeading{"<b>&", "", "&lt;b&gt;&amp;"}}) {
        SWebAnimPage page;
        page.heading = WebAnimHeading(QString::fromUtf8(c.title), QString::fromUtf8(c.author));
        page.displayTitle = QStringLiteral("A<B");
        const QString html = WebAnimHtml(page);
        EXPECT_TRUE(html.contains(QStringLiteral("<font face=Arial,Verdana>\n <font size=\"6\" color=\"#cfcfcf\"> ") +
                                  QString::fromUtf8(c.heading) + QStringLiteral("</br>\n")))
            << c.heading;
        EXPECT_TRUE(html.contains(QStringLiteral(" <title>A&lt;B</title>\n")));
        EXPECT_TRUE(html.contains(QStringLiteral("charset=utf-8")));
    }
}

TEST(WebAnimExport, FrameOperatorsAndTheirParameters)
{
    SWebAnimSettings off;
    // With nothing switched on there is no step at all, which leaves a frame as the plain crop.
    EXPECT_TRUE(WebAnimFrameSteps(off, 3, 10).isEmpty());

    SWebAnimSettings light;
    light.lightMotion = 1;
    // Frame 5 of 20 is a quarter of the loop. The second light coordinate is compared with a
    // tolerance because the trigonometry at a quarter turn need not hit its value exactly in
    // float.
    const QVector<SWebAnimStep> quarter = WebAnimFrameSteps(light, 5, 20);
    ASSERT_EQ(quarter.size(), 1);
    EXPECT_STREQ(quarter[0].kernel, "MP_calcPixel3dlight");
    EXPECT_FLOAT_EQ(quarter[0].p[3][0], 1.5f);
    EXPECT_NEAR(quarter[0].p[3][1], 0.5f, 1e-6f);
    EXPECT_EQ(quarter[0].p[4][2] + quarter[0].p[4][3] + quarter[0].p[4][4], 3.0f);
    EXPECT_EQ(quarter[0].p[5][1], 100.0f);

    // One frame: t = 0 only, so sines at zero and the rotation in the middle.
    SWebAnimSettings all;
    all.lightMotion = 0xF;
    all.focusMotion = 7;
    all.rotation = 0x1 | 0x8 | 0x20 | 0x80;
    all.anaglyph = eANAGLYPH_RED_CYAN;
    const QVector<SWebAnimStep> one = WebAnimFrameSteps(all, 0, 1);
    // The order of the steps is part of the result, since they are applied one after another:
    // light, then focus, then rotation. With all light bits set the ray trace kernel replaces the
    // plain light kernel seen above, and with a moving rotation the anaglyph gets no stereo step
    // of its own.
    ASSERT_EQ(one.size(), 3);
    EXPECT_STREQ(one[0].kernel, "MP_calcPixel3draytrace");
    EXPECT_FLOAT_EQ(one[0].p[1][0], -0.5f);   // depth sin(-pi/2) x 0.5
    EXPECT_FLOAT_EQ(one[0].p[6][0], 0.5f);
    EXPECT_FLOAT_EQ(one[0].p[6][1], 1.0f);
    EXPECT_EQ(one[0].p[8][1], 100.0f);
    EXPECT_STREQ(one[1].kernel, "MP_calcPixel3dfocallength");
    EXPECT_FLOAT_EQ(one[1].p[0][0], 1.0f);
    EXPECT_FLOAT_EQ(one[1].p[2][0], 0.6f);
    EXPECT_FLOAT_EQ(one[1].p[2][1], 1.2f);
    EXPECT_STREQ(one[2].kernel, "MP_calcPixel3drotation");
    EXPECT_FLOAT_EQ(one[2].p[0][0], 0.5f);
    EXPECT_FLOAT_EQ(one[2].p[1][0], 0.5f);
    EXPECT_FLOAT_EQ(one[2].p[3][0], 0.5f);
    EXPECT_FLOAT_EQ(one[2].p[4][0], 0.4f);
    EXPECT_EQ(one[2].p[5][0], 1.0f);
    EXPECT_EQ(one[2].p[6][0], 0.5f);
    EXPECT_EQ(one[2].p[7][0], 1.0f);

    SWebAnimSettings stereo;
    stereo.anaglyph = eANAGLYPH_RED_BLUE;
    // Without a motion bit there is no rotation step, so the anaglyph setting alone calls for the
    // stereo kernel.
    stereo.rotation = 0x40;   // a shape without motion
    const QVector<SWebAnimStep> s = WebAnimFrameSteps(stereo, 2, 4);
    ASSERT_EQ(s.size(), 1);
    EXPECT_STREQ(s[0].kernel, "MP_calcPixel3dstereo");
    EXPECT_EQ(s[0].p[3][0], 0.25f);
}

// ---- movie -------------------------------------------------------------------------------

quint32 BigEndian32(const QByteArray& b, qint64 at)
{
    // Read as unsigned, because a plain char from 0x80 up may be negative and would spread its
    // sign over the upper bytes. The bytes 00 00 02 A8 give 680. The caller must see to it that
    // four bytes exist at the offset.
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// Offset of the first box of that type inside [from, to), or -1.
qint64 FindBox(const QByteArray& b, const char* type, qint64 from, qint64 to)
{
    // Walks the boxes of one level by adding their sizes and never looks inside them; to search
    // within a box, pass its start plus 8. The loop needs a whole header of size and type, eight
    // bytes, before it reads.
    while (from + 8 <= to) {
        const quint32 size = BigEndian32(b, from);
        if (b.mid(from + 4, 4) == QByteArray(type, 4))
            return from;
        // The size includes the eight header bytes, so a smaller value is no step to the next box.
        // A size of 0 would keep the loop on the same spot for ever.
        if (size < 8)
            return -1;
        from += size;
    }
    return -1;
}

// Frame count and codec ffprobe reads, "codec,frames".
QString Probe(const QString& path)
{
    QProcess probe;
    // Counting frames makes ffprobe go through the whole video stream instead of trusting the
    // header, so the answer covers the stored pictures too. The csv option drops the section name
    // and leaves a line such as "mjpeg,30".
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_name,nb_read_frames"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                 path});
    // Also false when ffprobe cannot be started, so a machine without it fails the comparison with
    // this text instead of an empty one.
    if (!probe.waitForFinished(60000))
        return QStringLiteral("<ffprobe did not finish>");
    return QString::fromLatin1(probe.readAllStandardOutput()).trimmed();
}

// The movie's boxes: sizes, durations, sample table and chunk offset.
void CheckMovie(const QString& path, const QStringList& frames)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray m = f.readAll();
    const int N = int(frames.size());
    ASSERT_GT(m.size(), 36);
    // The fixed start of the file: a type box of 20 bytes, an empty "wide" box of 8 at offset 20,
    // then the media box at 28 with its payload from 36. A box's type stands four bytes behind its
    // size, hence 24 and 32.
    EXPECT_EQ(m.mid(4, 8), QByteArray("ftypqt  "));
    EXPECT_EQ(m.mid(24, 4), QByteArray("wide"));
    EXPECT_EQ(m.mid(32, 4), QByteArray("mdat"));
    const qint64 mdat = BigEndian32(m, 28);
    const qint64 moov = FindBox(m, "moov", 28, m.size());
    ASSERT_EQ(moov, 28 + mdat);
    // All of the index but the sample sizes has a fixed length, and each frame adds one four-byte
    // entry: 30 frames give 800 bytes. It is also the last box, so it must end with the file.
    EXPECT_EQ(BigEndian32(m, moov), quint32(680 + 4 * N));
    EXPECT_EQ(moov + BigEndian32(m, moov), m.size());
    const qint64 mvhd = FindBox(m, "mvhd", moov + 8, m.size());
    ASSERT_GT(mvhd, 0);
    // Behind the 8-byte header come version and two dates, 12 bytes, then the time scale at 20 and
    // the duration at 24. At 15 frames a second, 30 frames last 2000 units of a millisecond.
    EXPECT_EQ(BigEndian32(m, mvhd + 20), 1000u);
    EXPECT_EQ(BigEndian32(m, mvhd + 24), quint32(float(N) / 15.0f * 1000.0f));
    // The deeper boxes are found by their name, and the four bytes before it are the start. The
    // search is limited to the index because compressed picture data might hold the same letters
    // by chance. A name that is absent gives -5, which the checks for a positive offset catch.
    const QByteArray tail = m.mid(moov);
    const qint64 mdhd = tail.indexOf("mdhd") - 4;
    ASSERT_GT(mdhd, 0);
    // The track has its own clock: 15360 units a second and 1024 per frame are again 15 frames a
    // second, so both durations agree.
    EXPECT_EQ(BigEndian32(tail, mdhd + 20), 15360u);
    EXPECT_EQ(BigEndian32(tail, mdhd + 24), quint32(1024 * N));
    const qint64 stsz = tail.indexOf("stsz") - 4;
    ASSERT_GT(stsz, 0);
    EXPECT_EQ(BigEndian32(tail, stsz), quint32(20 + 4 * N));
    EXPECT_EQ(BigEndian32(tail, stsz + 16), quint32(N));
    // Walks the payload along with the size table: each entry must match its file and the bytes
    // must be the file's own, without recompression or padding. The walk has to end exactly where
    // the media box ends.
    qint64 offset = 36;
    for (int k = 0; k < N; ++k) {
        QFile frame(frames[k]);
        const QByteArray bytes = frame.open(QIODevice::ReadOnly) ? frame.readAll() : QByteArray();
        EXPECT_EQ(BigEndian32(tail, stsz + 20 + 4 * k), quint32(bytes.size())) << k;
        EXPECT_EQ(m.mid(offset, bytes.size()), bytes) << k;
        offset += bytes.size();
    }
    EXPECT_EQ(offset, 28 + mdat);
    const qint64 stco = tail.indexOf("stco") - 4;
    ASSERT_GT(stco, 0);
    // All frames lie in one chunk, so a single offset is stored, and it points behind the media
    // box's header. The two bytes there are the start marker of a JPEG.
    EXPECT_EQ(BigEndian32(tail, stco + 16), 36u);
    EXPECT_EQ(m.mid(36, 2), QByteArray("\xFF\xD8", 2));
}

TEST(WebAnimMovie, BoxesHoldTheFramesAsCopiedAndFfprobeReadsThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList frames;
    for (int k = 0; k < 30; ++k) {
        // The movie's frames fill its 800 x 600 canvas.
        QImage image(800, 600, QImage::Format_RGB32);
        // Each frame gets its own colour, so frames in the wrong order would not match. Frame 29
        // reaches hue 348 and value 243; a 31st frame would ask for hue 360, which is outside
        // QColor's range.
        image.fill(QColor::fromHsv(k * 12, 200, 40 + k * 7));
        frames << dir.filePath(QString::asprintf("%04d.jpg", k));
        ASSERT_TRUE(image.save(frames.last(), "JPG", 80));
    }
    const QString movie = dir.filePath(QStringLiteral("movie.mov"));
    ASSERT_TRUE(WriteQuickTimeMovie(movie, frames));
    CheckMovie(movie, frames);
    EXPECT_EQ(Probe(movie), QStringLiteral("mjpeg,30"));
    EXPECT_EQ(QuickTimeMoov(QVector<quint32>(60, 1000)).size(), 920);
    // A folder where the movie should be cannot be written.
    EXPECT_FALSE(WriteQuickTimeMovie(dir.path(), frames));
}

// ---- on the main window ------------------------------------------------------------------

class CUrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Qt calls the slot by its name, so "open" must stay a public slot taking one QUrl; a rename
    // still compiles and fails only at run time. It is also why the moc file is included at the
    // end.
    CUrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // The handler is global to the application and would otherwise point to a destroyed object
    // once the test is over.
    ~CUrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> m_Opened;
public slots:
    void open(const QUrl& url) { m_Opened << url; }
};

// Answers the next folder dialog with folder.
void AnswerFolderDialog(const QString& folder, QString* title = nullptr)
{
    // Must be called before the export, which blocks in the dialog's own event loop. The title
    // pointer is written only while the dialog is open, so its string has to live until the export
    // returns.
    AnswerNextModal([folder, title](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        if (title)
            *title = dialog->windowTitle();
        // This is the object name inside Qt's own file dialog; a native dialog has no such child.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(folder);
        // Called by name because QFileDialog declares accept as protected, and queued so that the
        // dialog closes only after this callback has returned.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
}

class WebExportWindow : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        window().m_pOptionsWindow->m_pDefaultPathLineEdit[HDROptionsWindow::PATH_RESULTVIDEOS]->clear();
        window().writeLastSetting(m_Dir.filePath(QStringLiteral("x")), QStringLiteral("lastDialogPath"), true);
        // The tests below count the log of export calls from index 0, so entries made while the
        // window was set up must go.
        window().m_lstExportInputs.clear();
    }
    void TearDown() override
    {
        // The routines are set for the class and not for one window, so stubs left in place would
        // reach later tests.
        HDRMainWindow::setAIMaskRoutines(nullptr, nullptr);
        CCalcWindowTest::TearDown();
    }
    // Gives -1 when the window keeps no statistics. The tests read the value before the export and
    // compare afterwards only if it was not negative.
    int Counter(const char* name) const
    {
        return window().m_pHDRStatistic ? window().m_pHDRStatistic->value(QLatin1String(name)) : -1;
    }
    // The only folder inside m_Dir whose name holds part.
    QString MadeFolder(const char* part) const
    {
        // Export folders carry a time stamp, so their full name is not known beforehand and a part
        // such as "_vrml_" has to do. Callers check for an empty result before they use the path.
        const QStringList found =
            QDir(m_Dir.path()).entryList({QStringLiteral("*") + QLatin1String(part) + QStringLiteral("*")},
                                         QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_EQ(found.size(), 1) << part;
        return found.isEmpty() ? QString() : m_Dir.filePath(found.first());
    }
    // Each test gets a new fixture and with it an empty folder, which is removed together with its
    // contents.
    QTemporaryDir m_Dir;
};

TEST_F(WebExportWindow, VrmlWritesReliefAndTextureIntoANewFolderAndOpensIt)
{
    MakeSeries(3);
    int U = 0, S = 0;
    ASSERT_NE(window().getFusionResult(&U, &S), nullptr);
    const int before = Counter("m_iVrmlCreated");
    CUrlCatcher urls;
    QString title;
    // An unexpected dialog would wait for ever in its event loop; the watchdog turns that into a
    // failed check.
    const CModalWatchdog watchdog(60000);
    AnswerFolderDialog(m_Dir.path(), &title);
    window().exportVrml(0.05f, 10.0f, 4.0f, 1, true, 0.2f);
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(title, QStringLiteral("Speicherpfad auswählen"));
    const QString folder = MadeFolder("_vrml_");
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).fileName().contains(QRegularExpression(QStringLiteral("_vrml_\\d{8}_\\d{6}$"))));
    QFile wrl(folder + QStringLiteral("/vrml.wrl"));
    ASSERT_TRUE(wrl.open(QIODevice::ReadOnly));
    const QByteArray text = wrl.readAll();
    EXPECT_TRUE(text.startsWith("#VRML V2.0 utf8\n#created with "));
    const QSize grid = VrmlGridSize(U, S, 0.05f);
    const qsizetype p0 = text.indexOf("        point [\n") + 16;
    // Each vertex is followed by one comma, so the commas count the vertices of both layers.
    EXPECT_EQ(text.mid(p0, text.indexOf("    ]\n", p0) - p0).count(','), 2 * grid.width() * grid.height());
    const UBitmap texture = LoadFile(folder + QStringLiteral("/texture.jpg"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(int(FreeImage_GetWidth(texture.get())), U);
    EXPECT_EQ(int(FreeImage_GetHeight(texture.get())), S);
    ASSERT_EQ(urls.m_Opened.size(), 1);
    EXPECT_EQ(urls.m_Opened[0].toLocalFile(), folder + QStringLiteral("/vrml.wrl"));
    if (before >= 0)
        EXPECT_EQ(Counter("m_iVrmlCreated"), before + 1);
    // The call is logged with its arguments in order; the border flag true appears as 1.
    EXPECT_EQ(window().m_lstExportInputs.value(0), QStringLiteral("exportVrml 0.05 10 4 1 1 0.2"));
}

TEST_F(WebExportWindow, AFullDiskIsNeverReportedAsASavedRelief)
{
    MakeSeries(3);
    int U = 0, S = 0;
    ASSERT_NE(window().getFusionResult(&U, &S), nullptr);
    // The mount lies inside the test's folder and must be gone before that folder is removed. As a
    // local object it ends with the test body, before the fixture's members.
    TestSupport::SmallMount mount(m_Dir.filePath(QStringLiteral("full")), 1 << 20);
    if (!mount.mounted())
        GTEST_SKIP() << "mounting a tmpfs is refused here";
    ASSERT_TRUE(mount.Fill());
    CUrlCatcher urls;
    const CModalWatchdog watchdog(60000);
    AnswerFolderDialog(m_Dir.filePath(QStringLiteral("full")));
    // The smallest grid: the text stays in the file's buffer, so the write
    // fails only when it is flushed at the end.
    ASSERT_EQ(VrmlGridSize(U, S, 0.0001f), QSize(5, 5));
    window().exportVrml(0.0001f, 10.0f, 4.0f, 1, true, 0.2f);
    EXPECT_FALSE(watchdog.Fired());
    // Nothing opened, and no empty or cut relief left behind.
    EXPECT_TRUE(urls.m_Opened.isEmpty());
    const QStringList folders = QDir(m_Dir.filePath(QStringLiteral("full")))
                                    .entryList({QStringLiteral("*_vrml_*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    // Two outcomes pass: no export folder was made on the full disk, or one exists without a
    // relief file in it.
    for (const QString& f : folders)
        EXPECT_FALSE(QFileInfo::exists(m_Dir.filePath(QStringLiteral("full/") + f + QStringLiteral("/vrml.wrl"))));
}

TEST_F(WebExportWindow, WithoutResultTheExportsWarnAndAskNothing)
{
    CUrlCatcher urls;
    QStringList seen;
    const CModalWatchdog watchdog(20000);
    // One answer serves one dialog, so it is set up anew before each export. All message texts
    // collect in the same list, which must hold exactly three in the end: one warning each and no
    // folder or save dialog.
    ClickButtons({QStringLiteral("Ok")}, &seen);
    window().exportVrml(0.25f, 10.0f, 4.0f, 1, true, 0.2f);
    ClickButtons({QStringLiteral("Ok")}, &seen);
    window().exportWebAnimHtml(SWebAnimSettings());
    ClickButtons({QStringLiteral("Ok")}, &seen);
    window().exportWebAnimVideo(SWebAnimSettings());
    EXPECT_FALSE(watchdog.Fired());
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], QStringLiteral("Zu wenig Speicher für den VRML-Export verfügbar."));
    EXPECT_EQ(seen[1], QStringLiteral("Für die Web-Animation ist kein berechnetes Bild vorhanden."));
    EXPECT_TRUE(urls.m_Opened.isEmpty());
    // A call is logged even when the export is refused.
    EXPECT_EQ(window().m_lstExportInputs.size(), 3);
    EXPECT_TRUE(g_Options.m_bPreviewMode);
}

// Motion off: every frame the same central 94 %; red-blue: no green.
TEST_F(WebExportWindow, FramesAreTheCentralCropAndRedBlueLosesGreen)
{
    // 94 % of 50 x 40 is 47 x 37.6, cut to whole pixels.
    const int U = 50, S = 40, tw = 47, th = 37;
    std::vector<unsigned short> source(size_t(U) * S * 3), work(source.size()), a(size_t(tw) * th * 3),
        b(a.size()), expected(a.size());
    // The factor 977 is odd, so no value repeats within 65536 steps and all 6000 samples differ. A
    // crop shifted by one pixel or one channel would not go unnoticed.
    for (size_t p = 0; p < source.size(); ++p)
        source[p] = (unsigned short)(p * 977 % 65536);
    SWebAnimSettings still;
    window().renderWebAnimFrame(still, 0, 12, source.data(), work.data(), U, S, a.data(), tw, th);
    window().renderWebAnimFrame(still, 7, 12, source.data(), work.data(), U, S, b.data(), tw, th);
    const float fu = float(U), fs = float(S);
    // The crop runs from 1.5 to 48.5 across and from 1.2 to 38.8 down. The expected frame comes
    // from the same resampler with the same float terms, which is why an exact comparison is
    // possible.
    MP_MT_ResampleRegion(float(tw), float(th), float(tw), fu, fs, fu * 0.03f, fs * 0.03f, fu * 0.97f, fs * 0.97f,
                         source.data(), expected.data());
    EXPECT_EQ(a, expected);
    EXPECT_EQ(b, expected);

    MakeSeries(3);
    SWebAnimSettings redBlue;
    redBlue.anaglyph = eANAGLYPH_RED_BLUE;
    window().renderWebAnimFrame(redBlue, 1, 4, source.data(), work.data(), U, S, a.data(), tw, th);
    EXPECT_EQ(Calls("MP_calcPixel3dstereo"), 1);
    // An all-black frame has no green either; this flag makes sure that a picture is left in the
    // red channel.
    bool red = false;
    for (size_t p = 0; p < a.size(); p += 3) {
        ASSERT_EQ(a[p + 1], 0) << p;
        red = red || a[p] != 0;
    }
    EXPECT_TRUE(red);
}

TEST_F(WebExportWindow, HtmlPageWithFramesThroughTheCropDialog)
{
    MakeSeries(3);
    // Switched off on purpose, so the check after the export shows that the export itself turned
    // it on.
    ExposureServices::SetPreviewMode(false);
    CUrlCatcher urls;
    const int before = Counter("m_iWebAnimCreated");
    SWebAnimSettings s;
    s.frames = 3;
    s.width = 200;
    s.title = QStringLiteral("<b>Größe</b>");
    s.author = QStringLiteral("Ana & Bo");
    const CModalWatchdog watchdog(60000);
    // Both answers are set up before the export, which asks for the folder and shows the crop
    // window within a single call. The crop is accepted as it opens.
    AnswerFolderDialog(m_Dir.path());
    AnswerNextModalOf<CCropWindow>([](CCropWindow* crop) { crop->OnAccept(); }, 30000);
    window().exportWebAnimHtml(s);
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_TRUE(g_Options.m_bPreviewMode);   // switched on and left on
    int U = 0, S = 0;
    window().getDisplayedImage(&U, &S);
    const QString folder = MadeFolder("_html_");
    ASSERT_FALSE(folder.isEmpty());
    for (int k = 0; k < 3; ++k) {
        const UBitmap frame = LoadFile(folder + QString::asprintf("/ImageSequence/%04d.jpg", k));
        ASSERT_TRUE(frame) << k;
        EXPECT_EQ(int(FreeImage_GetWidth(frame.get())), 200);
        // The height follows the displayed image in whole numbers, so a remainder is cut off, not
        // rounded.
        EXPECT_EQ(int(FreeImage_GetHeight(frame.get())), S * 200 / U);
    }
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/ImageSequence/0003.jpg")));
    QFile page(folder + QStringLiteral("/Web.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // Three frames share the 4500 ms, so each is shown for 1500.
    EXPECT_TRUE(html.contains(QStringLiteral("var DelayMs = 1500;")));
    EXPECT_TRUE(html.contains(QStringLiteral("> &lt;b&gt;Größe&lt;/b&gt; - Ana &amp; Bo</br>")));
    ASSERT_EQ(urls.m_Opened.size(), 1);
    EXPECT_EQ(urls.m_Opened[0].toLocalFile(), folder + QStringLiteral("/Web.html"));
    if (before >= 0)
        EXPECT_EQ(Counter("m_iWebAnimCreated"), before + 1);
}

TEST_F(WebExportWindow, MovieOfThirtyFramesLeavesOnlyTheMovie)
{
    MakeSeries(3);
    CUrlCatcher urls;
    SWebAnimSettings s;
    s.frames = 30;
    s.width = 400;
    s.title = QStringLiteral("Berge");
    struct SCase
    {
        const char* chosen;
        const char* written;
        int frames;
    };
    // A name without an ending gets .mov, while an ending in capitals is accepted as it stands and
    // not doubled. The frame counts differ, so each movie must show its own number.
    for (const SCase& c : {SCase{"clip", "clip.mov", 30}, SCase{"SHOW.MOV", "SHOW.MOV", 2}}) {
        SCOPED_TRACE(c.chosen);
        urls.m_Opened.clear();
        s.frames = c.frames;
        const CModalWatchdog watchdog(120000);
        // Only a save dialog is answered here; if the movie export also opened a crop window, the
        // watchdog would fire.
        AnswerSaveDialog(m_Dir.filePath(QLatin1String(c.chosen)));
        window().exportWebAnimVideo(s);
        EXPECT_FALSE(watchdog.Fired());
        const QString movie = m_Dir.filePath(QLatin1String(c.written));
        ASSERT_TRUE(QFileInfo::exists(movie));
        EXPECT_EQ(Probe(movie), QStringLiteral("mjpeg,%1").arg(c.frames));
        ASSERT_EQ(urls.m_Opened.size(), 1);
        EXPECT_EQ(urls.m_Opened[0].toLocalFile(), movie);
    }
    // Nothing but the two movies in the folder.
    QStringList left = QDir(m_Dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    // The plain sort compares character codes and so puts capitals first, whatever order the
    // folder listing used.
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("SHOW.MOV"), QStringLiteral("clip.mov")}));
}

// ---- AI dialogs ----------------------------------------------------------------------------

struct SAIStub
{
    int calls = 0;
    // The start value lies outside the strengths the tests expect, so a stub that was never called
    // cannot look like a match.
    float x = -1.0f, y = -1.0f;
    bool uniform = false;
};
// The routines are passed as plain function pointers with no room for a context, so the record has
// to be global. Tests that use it reset it first.
SAIStub g_AIStub;

// Fills a mask with a pattern that can be repeated exactly, which lets a test rebuild the stub's
// output as its expected input. Values run from 1000 to 30999, for example 1000, 8919 and 16838
// for the first three pixels. The 64-bit product matters from about 271000 pixels on, where an int
// would overflow.
void FillStubMask(unsigned short* mask, int w, int h)
{
    for (int p = 0; p < w * h; ++p)
        mask[p] = g_AIStub.uniform ? 1234 : (unsigned short)(1000 + (std::int64_t(p) * 7919) % 30000);
}
int StubSky(float x, int w, int h, const unsigned short*, unsigned short* mask, MP_Params*, int, float, float)
{
    ++g_AIStub.calls;
    g_AIStub.x = x;
    FillStubMask(mask, w, h);
    return MP_SUCCESS;
}
int StubDepth(float a, float s, int w, int h, const unsigned short*, unsigned short* mask, MP_Params*, int, float,
              float)
{
    ++g_AIStub.calls;
    g_AIStub.x = a;
    g_AIStub.y = s;
    FillStubMask(mask, w, h);
    return MP_SUCCESS;
}

TEST_F(WebExportWindow, AIDialogsAskThenComputeNormaliseAndBlend)
{
    g_AIStub = SAIStub();
    HDRMainWindow::setAIMaskRoutines(&StubSky, &StubDepth);
    std::vector<unsigned short> none(16, 7);
    EXPECT_EQ(window().createAISkyMask(4, 4, none.data()), MP_ZEROPOINTER);   // no series: nothing asked
    MakeSeries(3);
    int w = 0, h = 0;
    ASSERT_NE(window().getFusionResult(&w, &h), nullptr);
    // The filling serves as a mark: after a cancelled dialog each pixel must still hold 4321.
    std::vector<unsigned short> mask(size_t(w) * h, 4321);
    const CModalWatchdog watchdog(30000);

    ProgressWindowsMade() = 0;
    ClickButtons({QStringLiteral("Abbrechen")});
    EXPECT_EQ(window().createAISkyMask(w, h, mask.data()), -11);
    EXPECT_EQ(g_AIStub.calls, 0);
    EXPECT_EQ(ProgressWindowsMade(), 0);
    EXPECT_EQ(mask, std::vector<unsigned short>(mask.size(), 4321));

    QStringList seen;
    ClickButtons({QStringLiteral("Intensiv")}, &seen);
    EXPECT_EQ(window().createAISkyMask(w, h, mask.data()), 0);
    EXPECT_EQ(seen.value(0), QStringLiteral("Welche Konturenschärfe soll bei der KI Himmelsmaskierung verwendet werden"));
    EXPECT_FLOAT_EQ(g_AIStub.x, 0.95f);
    // Rebuilds the expected mask in the same order: normalise, dilate a copy, then blend both by
    // the chosen strength. At 0.95 a pixel with 20000 dilated and 10000 normalised ends at about
    // 19500. The stub must still be in pattern mode here, so the switch to uniform comes
    // afterwards.
    std::vector<unsigned short> normal(mask.size());
    FillStubMask(normal.data(), w, h);
    MP_MT_NormalizeGrey16(normal.data(), w, h, nullptr);
    std::vector<unsigned short> dilated = normal;
    MP_MT_CalcSPGrey16Dilate(1, w, h, dilated.data());
    for (size_t p = 0; p < mask.size(); ++p)
        ASSERT_EQ(mask[p], (unsigned short)(float(dilated[p]) * 0.95f + float(normal[p]) * (1.0f - 0.95f))) << p;

    // A mask with the same value everywhere has no range to stretch; it has to come out as 65535
    // in each pixel.
    g_AIStub.uniform = true;
    ClickButtons({QStringLiteral("Weich")}, &seen);
    EXPECT_EQ(window().createAIDepthMap(w, h, mask.data()), 0);
    EXPECT_EQ(seen.value(1),
              QStringLiteral("Welche Stärke der Weichzeichnung soll für die KI Tiefenkarte verwendet werden?"));
    EXPECT_FLOAT_EQ(g_AIStub.x, 0.4f);
    EXPECT_FLOAT_EQ(g_AIStub.y, 0.5f);
    EXPECT_EQ(mask, std::vector<unsigned short>(mask.size(), 65535));
    // A mask of another size than the result is refused before asking.
    EXPECT_EQ(window().createAIDepthMap(w - 1, h, mask.data()), MP_ZEROPOINTER);
    // One sky and one depth computation; the cancelled and the refused calls never reached a stub.
    EXPECT_EQ(g_AIStub.calls, 2);
    EXPECT_FALSE(watchdog.Fired());
}

// The painter's mask operations hand the selected mask to the dialogs and
// log the outcome by name; only success marks the mask.
TEST_F(WebExportWindow, MaskContainerFillsTheSelectedMaskFromTheDialogs)
{
    g_AIStub = SAIStub();
    HDRMainWindow::setAIMaskRoutines(&StubSky, &StubDepth);
    MakeSeries(3);
    int w = 0, h = 0;
    ASSERT_NE(window().getFusionResult(&w, &h), nullptr);
    CSePa_MaskContainer masks;
    EXPECT_FALSE(masks.CreateAIMaskSkyToSelectedMask());   // nothing selected: nothing asked
    // The masks get the size of the result, since a mask of another size is refused.
    masks.tCreateMasks(QSize(w, h));
    const CSePa_MaskDescription sel(CSePa_MaskDescription::eSTANDARD, 3);
    masks.SelectMask(sel);
    const CModalWatchdog watchdog(30000);

    ClickButtons({QStringLiteral("Schwach")});
    // Only one capture of stdout can be active at a time, so each one is closed by reading it
    // before the next begins.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(masks.CreateAIMaskSkyToSelectedMask());
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find(QStringLiteral("CSePa_MaskContainer::CreateAIMaskSkyToSelectedMask() -> Resolution: %1/%2    "
                                      "Result: MP_SUCCESS")
                           .arg(w)
                           .arg(h)
                           .toStdString()),
              std::string::npos)
        << log;
    EXPECT_FLOAT_EQ(g_AIStub.x, 0.05f);
    EXPECT_TRUE(masks.GetMask(sel).GetParam()->bOccupied);

    // Cleared by hand, because the sky mask above has set it; otherwise the last check could not
    // tell whether the cancelled depth map left the mask unmarked.
    masks.GetMask(sel).GetParam()->bOccupied = false;
    ClickButtons({QStringLiteral("Abbrechen")});
    testing::internal::CaptureStdout();
    EXPECT_FALSE(masks.CreateAIMaskDepthmapToSelectedMask());
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("CSePa_MaskContainer::CreateAIMaskDepthmapToSelectedMask() -> Resolution: "), std::string::npos)
        << log;
    // A cancelled dialog is logged too, with a result code that has no name of its own in the log.
    EXPECT_NE(log.find("Result: ___UNKNOWN___"), std::string::npos) << log;
    EXPECT_FALSE(masks.GetMask(sel).GetParam()->bOccupied);
    EXPECT_EQ(g_AIStub.calls, 1);
    EXPECT_FALSE(watchdog.Fired());
}

} // namespace

#include "test_web_exports.moc"
