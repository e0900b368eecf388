// The result writer: every extension of the format table written and read
// back (name, depth, sample type, pixels, metadata), the save options, and
// failed saves that report and leave an earlier file as it was.

#include "engine/runtime/mp_settings.h"
#include "tests/support/decoded_file.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "tests/gui/shell/image_fixtures.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/model/support/progress_recorder.h"

#include <FreeImage.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <vector>

using namespace ImageFixtures;

namespace {

// Size of the picture most tests here write. The gradients in SourceImage are tuned to it: a
// larger W or H would push a high byte past 255 or below 0, and the wrapped values would no longer
// be smooth.
constexpr int W = 48, H = 32;

// High bytes a smooth gradient (lossy formats keep it), low bytes noise
// (only the 16-bit formats keep them).
std::vector<uint16_t> SourceImage()
{
    // Three interleaved samples a pixel, red first, top row first. FreeImage numbers its scan
    // lines from the bottom, so the comparisons below read line H - 1 - y for source row y.
    std::vector<uint16_t> img(size_t(W) * H * 3);
    uint32_t seed = 12345;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                // A fixed seed makes the noise the same on each run, so the tolerances in c_Cases
                // are measured against one constant picture.
                seed = seed * 1664525u + 1013904223u;
                const int high = c == 0 ? 40 + x * 3 : c == 1 ? 30 + y * 5 : 200 - x * 2;
                // At x = 47 and y = 31 the high bytes are 181, 185 and 106, so they stay inside a
                // byte. The top eight bits of the generator become the low byte, which a save that
                // went through 8 bits would lose.
                img[(size_t(y) * W + x) * 3 + c] = uint16_t((high << 8) | (seed >> 24));
            }
    return img;
}

// Counts the times a file is opened while it lives.
class COpenWatch
{
public:
    // The file must exist already, because the watch is attached to it and not to its name. Opens
    // made before construction are not seen.
    explicit COpenWatch(const QString& path)
    {
        // Non-blocking, so that the read in opens() returns an error instead of waiting once the
        // queue is empty.
        m_iFd = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(m_iFd, Local(path).c_str(), IN_OPEN);
    }
    ~COpenWatch() { close(m_iFd); }
    int opens()
    {
        // Drains the queue, so a second call reports just what happened since the first. The
        // caller compares the result with zero only, which holds even where the kernel merges
        // identical unread events.
        int n = 0;
        // The buffer is read through inotify_event pointers and needs their alignment. Records
        // vary in length: the fixed header is followed by len bytes of name, and the loop steps
        // over both.
        alignas(inotify_event) char buf[4096];
        for (ssize_t len; (len = read(m_iFd, buf, sizeof(buf))) > 0;)
            for (char* p = buf; p < buf + len; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                ++n;
        return n;
    }

private:
    int m_iFd = -1;
};

// Runs the writer of a main window that the suite shares, with a fresh temporary folder and master
// JPEG for each test. The options window outlives a test, so SetUp puts back the compression and
// quality controls. The interlace, optimize and progressive boxes are not among them, and a test
// that ticks one has to clear it again.
class ImageWriter : public TestSupport::CSharedMainWindowSuite
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        m_strMaster = m_Dir.filePath(QStringLiteral("master.jpg"));
        // The gradient ends at 50 + 39 * 4 = 206 and 60 + 29 * 4 = 176, so no sample leaves the
        // 8-bit range.
        ASSERT_TRUE(WriteMasterJpeg(m_strMaster, 40, 30, [](int x, int y) {
            return std::array<int, 3>{ 50 + x * 4, 60 + y * 4, 90 };
        }));
        // Index 3 is LZW, as the compression tests below confirm. The tests that read pixels back
        // exactly depend on a lossless choice here.
        o().m_pFFtifCompressionComboBox->setCurrentIndex(3);
        o().m_pFFpngCompressionComboBox->setCurrentIndex(2);
        o().m_pFFjpgQualitySlider->setValue(95);
        o().m_pFFwebpQualitySlider->setValue(90);
        o().m_pFFwebpLosslessCheckBox->setChecked(false);
    }
    // The gamma belongs to the engine and not to the window or the fixture, so a test that sets it
    // would otherwise change the float files of the next one.
    void TearDown() override { MP_UI_SetGamma(1.0f); }
    HDROptionsWindow& o() { return *w().m_pOptionsWindow; }
    QString file(const QString& name) const { return m_Dir.filePath(name); }

    QTemporaryDir m_Dir;
    QString m_strMaster;
};

// One row of the format table: what to ask the writer for, and what must then be found on disk.
// Two tests walk it, one for correct files and one for failed saves.
struct SCase
{
    // The ending passed to the writer. ".pn8" and ".tif32" are pseudo endings that select a depth
    // and never reach the disk.
    const char* ext;
    const char* written;   // suffix of the file on disk
    int bits;              // 8, 16 or 32
    // Limit for the mean difference, in units of the depth: 6 is six 8-bit steps for .jpg, while
    // 2600 for .jp2 is 16-bit steps, about ten 8-bit ones (2600 / 256).
    double tolerance;      // 0: exact
    // True where the writer reads the master file and carries its Exif, XMP and colour profile
    // over. False also means that the master must not be opened at all.
    bool metadata;
    bool resolution;       // the format keeps a print resolution FreeImage reads
};

const SCase c_Cases[] = {
    { ".tif", ".tif", 8, 0, true, true },        { ".pn8", ".png", 8, 0, true, true },
    { ".jpg", ".jpg", 8, 6, true, true },        { ".webp", ".webp", 8, 10, true, false },
    { ".tiff", ".tiff", 16, 0, true, true },     { ".png", ".png", 16, 0, true, true },
    { ".jp2", ".jp2", 16, 2600, true, false },   { ".ppm", ".ppm", 16, 0, false, false },
    { ".hdr", ".hdr", 32, 0.03, false, false },  { ".exr", ".exr", 32, 1e-3, false, false },
    { ".tif32", ".tif", 32, 0, true, true },     { ".pfm", ".pfm", 32, 0, false, false },
};

// Mean absolute difference of the read-back pixels from what the depth
// keeps of the source (8 bits: the high byte; 16: the value; float:
// (v / 65535)^gamma); *type receives the FreeImage type.
double Difference(FIBITMAP* bmp, const std::vector<uint16_t>& src, int bits, float gamma, double* worst)
{
    double sum = 0.0;
    *worst = 0.0;
    for (int y = 0; y < H; ++y) {
        const BYTE* line = FreeImage_GetScanLine(bmp, H - 1 - y);
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                const uint16_t v = src[(size_t(y) * W + x) * 3 + c];
                double got = 0, want = 0;
                if (bits == 8) {
                    // The byte order of 8-bit FreeImage bitmaps depends on the platform, so the
                    // channel offsets come from the library's constants. The 16-bit and float
                    // types are stored red, green, blue and are indexed directly.
                    const int order[3] = { FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE };
                    got = line[3 * x + order[c]];
                    want = v >> 8;
                } else if (bits == 16) {
                    got = reinterpret_cast<const uint16_t*>(line)[3 * x + c];
                    want = v;
                } else {
                    got = reinterpret_cast<const float*>(line)[3 * x + c];
                    want = std::pow(double(float(v) / 65535.0f), double(gamma));
                    // Rewrites got so that the difference below becomes the relative error: want
                    // 0.5 and got 0.51 give 0.52, hence d = 0.02. The threshold keeps the division
                    // away from zero. The darkest source sample, high byte 30, is about 0.009 at
                    // gamma 2.2, so SourceImage takes this branch throughout.
                    if (want > 1e-3)
                        got = (got - want) / want + want;   // relative for RGBE
                }
                const double d = std::fabs(got - want);
                sum += d;
                *worst = std::max(*worst, d);
            }
    }
    return sum / (double(W) * H * 3);
}

TEST_F(ImageWriter, EveryExtensionOfTheTable)
{
    const auto src = SourceImage();
    const float gamma = 2.2f;
    // A gamma other than 1 shows that the float formats get linearised values. The integer formats
    // are compared with the unchanged source, so the gamma must not touch them.
    MP_UI_SetGamma(gamma);
    const QByteArray icc = MasterIccProfile();
    for (const SCase& k : c_Cases) {
        SCOPED_TRACE(k.ext);
        const QString path = file(QStringLiteral("out") + QLatin1String(k.ext));
        const QString written = file(QStringLiteral("out") + QLatin1String(k.written));
        // An earlier row may have written the same name, .png after .pn8 for example. Removing it
        // first means that the existence check below can only be met by this save.
        QFile::remove(written);
        // Created for each row, after SetUp has written the master, so that only opens during this
        // save and before the check are counted.
        COpenWatch watch(m_strMaster);
        ASSERT_TRUE(w().writeImageFile(path, src.data(), 100, false, nullptr, W, H, m_strMaster, nullptr));
        EXPECT_EQ(watch.opens() > 0, k.metadata);
        ASSERT_TRUE(QFile::exists(written));
        if (QLatin1String(k.written) != QLatin1String(k.ext))
            EXPECT_FALSE(QFile::exists(path));
        // A temporary file of the writer would be hidden and carry ".out" in its name. The
        // finished files begin with "out" and do not match.
        EXPECT_TRUE(QDir(m_Dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".out")).isEmpty());

        // The type is taken from the file's contents, so a file written by the wrong encoder under
        // the right name is noticed by the type and pixel checks.
        const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(Local(written).c_str(), 0);
        FIBITMAP* bmp = TestSupport::LoadDecoded(fif, Local(written).c_str(), 0);
        ASSERT_NE(bmp, nullptr);
        ASSERT_EQ(FreeImage_GetWidth(bmp), unsigned(W));
        ASSERT_EQ(FreeImage_GetHeight(bmp), unsigned(H));
        const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bmp);
        // Difference steps three bytes a pixel for 8-bit files, so anything but 24 bits per pixel
        // has to stop the test here.
        if (k.bits == 8) {
            ASSERT_EQ(type, FIT_BITMAP);
            ASSERT_EQ(FreeImage_GetBPP(bmp), 24u);
        } else {
            ASSERT_EQ(type, k.bits == 16 ? FIT_RGB16 : FIT_RGBF);
        }
        double worst = 0.0;
        const double mean = Difference(bmp, src, k.bits, gamma, &worst);
        // Lossless rows are judged by their worst sample, lossy ones by the mean. Lossless float
        // files still get 1e-6, because the expected value is computed in double and the file
        // holds single precision.
        if (k.tolerance == 0.0) {
            EXPECT_LE(worst, k.bits == 32 ? 1e-6 : 0.0);
        } else {
            EXPECT_LE(mean, k.tolerance);
        }
        // 11811 dots a metre times 0.0254 is 300 dots an inch.
        if (k.resolution) {
            EXPECT_EQ(FreeImage_GetDotsPerMeterX(bmp), 11811u);
        }
        FreeImage_Unload(bmp);

        const SFileMetadata meta = ReadFileMetadata(written);
        if (k.metadata) {
            ASSERT_TRUE(meta.bOpened);
            EXPECT_EQ(meta.icc, icc);
            EXPECT_EQ(meta.get("Exif.Image.Make"), c_szMake);
            EXPECT_EQ(meta.get("Exif.Image.Model"), c_szModel);
            EXPECT_EQ(meta.get("Exif.Photo.DateTimeOriginal"), "2026:12:14 08:00:00");
            // Orientation 1 means upright in Exif, so a viewer shows the written pixels without
            // turning them.
            EXPECT_EQ(meta.get("Exif.Image.Orientation"), "1");
            EXPECT_NE(meta.get("Xmp.dc.title").find(c_szXmpTitle), std::string::npos);
            // WebP has no place for IPTC.
            if (QLatin1String(k.ext) != QLatin1String(".webp")) {
                EXPECT_EQ(meta.get("Iptc.Application2.Program"), "VERSION_NAME_NEUTRAL TARVO");
                EXPECT_EQ(meta.get("Iptc.Application2.ProgramVersion"), "TARVO VERSION_PRO V6.13.04017");
            }
        } else {
            EXPECT_TRUE(meta.get("Exif.Image.Make").empty());
            EXPECT_TRUE(meta.icc.isEmpty());
        }
    }
}

TEST_F(ImageWriter, PseudoExtensionsChangeOnlyTheFinalSuffix)
{
    const auto src = SourceImage();
    // The folder's own name contains both pseudo endings. If the writer replaced them anywhere in
    // the path, it would aim at a folder that does not exist and the save would fail.
    const QString folder = file(QStringLiteral("a.pn8.tif32.dir"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The stem keeps its ".pn8" and just the last ending becomes ".png". The capitals show that
    // the ending is matched without regard to case.
    ASSERT_TRUE(w().writeImageFile(folder + QStringLiteral("/b.pn8.PN8"), src.data(), 100, false, nullptr, W, H,
                                   QString(), nullptr));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/b.pn8.png")));
    ASSERT_TRUE(w().writeImageFile(folder + QStringLiteral("/c.tif32.TIF32"), src.data(), 100, false, nullptr, W,
                                   H, QString(), nullptr));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/c.tif32.tif")));
    // .PNG in capitals is the 16-bit PNG.
    ASSERT_TRUE(w().writeImageFile(folder + QStringLiteral("/d.PNG"), src.data(), 100, false, nullptr, W, H,
                                   QString(), nullptr));
    FIBITMAP* bmp = TestSupport::LoadDecoded(FIF_PNG, Local(folder + QStringLiteral("/d.PNG")).c_str(), 0);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(FreeImage_GetImageType(bmp), FIT_RGB16);
    FreeImage_Unload(bmp);
}

// The first luminance quantisation value of the main picture of a JPEG (the
// segments walked from the start, so a thumbnail inside APP1 is passed over):
// libjpeg's scaled table gives 80 at quality 10, 16 at 50 and 1 at 98.
int FirstQuantValue(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray d = f.readAll();
    // Offset 2 skips the start-of-image marker. The bound keeps the furthest byte read, at + 5,
    // inside the data, so a truncated file ends the walk with -1.
    for (int at = 2; at + 5 < d.size();) {
        if (uchar(d[at]) != 0xFF)
            return -1;
        const int marker = uchar(d[at + 1]);
        // In a quantisation segment the marker takes two bytes, the length two and the precision
        // and table number one, so the first table value sits at offset 5.
        if (marker == 0xDB)
            return uchar(d[at + 5]);
        // The big-endian length counts its own two bytes but not the marker. A segment at offset 2
        // with length 16 therefore ends at 2 + 2 + 16 = 20, where the next marker must stand.
        at += 2 + (uchar(d[at + 2]) << 8 | uchar(d[at + 3]));
    }
    return -1;
}

TEST_F(ImageWriter, QualityAndCompressionFromTheOptions)
{
    const auto src = SourceImage();
    const QString jpg = file(QStringLiteral("q.jpg"));
    struct SQ
    {
        int slider, quality, table;
    };
    // A caller's 98 or 10 beats the slider, while 100 and 0 leave the choice to it. The pair 10
    // and 98 gives 1, the table value of quality 98; the pair 10 and 0 gives 80, that of quality
    // 10.
    for (const SQ& q : { SQ{ 10, 100, 80 }, SQ{ 10, 0, 80 }, SQ{ 10, 98, 1 }, SQ{ 50, 100, 16 }, SQ{ 100, 10, 80 } }) {
        o().m_pFFjpgQualitySlider->setValue(q.slider);
        ASSERT_TRUE(w().writeImageFile(jpg, src.data(), q.quality, false, nullptr, W, H, QString(), nullptr));
        EXPECT_EQ(FirstQuantValue(jpg), q.table) << q.slider << " " << q.quality;
    }
    o().m_pFFjpgQualitySlider->setValue(10);
    // The quality takes the low seven bits of the flags, and option bits such as JPEG_OPTIMIZE lie
    // above them. The mask keeps this check independent of the option boxes.
    EXPECT_EQ(w().imageSaveFlags(jpg, 100) & 0x7F, 10);
    o().m_pFFwebpQualitySlider->setValue(1);
    EXPECT_EQ(w().imageSaveFlags(file(QStringLiteral("q.webp")), 100), 1);
    o().m_pFFwebpLosslessCheckBox->setChecked(true);
    // Lossless replaces the quality number instead of being combined with it. The capital ending
    // takes the same route as the small one.
    EXPECT_EQ(w().imageSaveFlags(file(QStringLiteral("q.WEBP")), 100), WEBP_LOSSLESS);

    // Deflate is written with the current id (8), not the legacy one.
    struct ST
    {
        int index;
        const char* compression;
    };
    // The strings are values of the TIFF compression tag: 1 is uncompressed, 32773 PackBits, 8
    // Deflate and 5 LZW. They tie the order of the combo box entries to what lands in the file.
    for (const ST& t : { ST{ 0, "1" }, ST{ 1, "32773" }, ST{ 2, "8" }, ST{ 3, "5" } }) {
        o().m_pFFtifCompressionComboBox->setCurrentIndex(t.index);
        ASSERT_TRUE(w().writeImageFile(file(QStringLiteral("c.tiff")), src.data(), 100, false, nullptr, W, H,
                                       QString(), nullptr));
        EXPECT_EQ(ReadFileMetadata(file(QStringLiteral("c.tiff"))).get("Exif.Image.Compression"), t.compression)
            << t.index;
    }
}

TEST_F(ImageWriter, FloatWriterUsesLzwForTheFloatTiff)
{
    const auto src = SourceImage();
    // Uncompressed is chosen so that the two writers can be told apart: writeImageFile follows the
    // box and gives 1, while writeFloatImageFile below gives 5 with the box unchanged.
    o().m_pFFtifCompressionComboBox->setCurrentIndex(0);
    ASSERT_TRUE(w().writeImageFile(file(QStringLiteral("opt.tif32")), src.data(), 100, false, nullptr, W, H,
                                   QString(), nullptr));
    EXPECT_EQ(ReadFileMetadata(file(QStringLiteral("opt.tif"))).get("Exif.Image.Compression"), "1");

    // The bitmap stays the test's own. The float writer is called with it several times, so it
    // must neither free nor replace it, and the test unloads it at the end.
    FIBITMAP* rgbf = FreeImage_AllocateT(FIT_RGBF, W, H);
    for (int y = 0; y < H; ++y) {
        float* line = reinterpret_cast<float*>(FreeImage_GetScanLine(rgbf, y));
        for (int i = 0; i < W * 3; ++i)
            line[i] = float(i + y) / 200.0f;
    }
    ASSERT_TRUE(w().writeFloatImageFile(file(QStringLiteral("float.tif32")), W, H, rgbf));
    EXPECT_EQ(ReadFileMetadata(file(QStringLiteral("float.tif"))).get("Exif.Image.Compression"), "5");
    for (const char* ext : { ".hdr", ".exr", ".pfm" })
        EXPECT_TRUE(w().writeFloatImageFile(file(QStringLiteral("float") + QLatin1String(ext)), W, H, rgbf)) << ext;
    // An ending without a float format is refused before a file appears, and a null bitmap fails
    // in the same way, with false and not with a crash.
    EXPECT_FALSE(w().writeFloatImageFile(file(QStringLiteral("float.png")), W, H, rgbf));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("float.png"))));
    EXPECT_FALSE(w().writeFloatImageFile(file(QStringLiteral("null.exr")), W, H, nullptr));
    FreeImage_Unload(rgbf);
}

// PFM rows go from the bottom row up, as the format says and other programs
// read them: the file's first row is the bitmap's scan line 0 (read here
// without any image library), the program reads its own file back unchanged,
// and ImageMagick shows the bitmap's top row on top. Colour is "PF" with
// three samples a pixel, grey (FIT_FLOAT) "Pf" with one.
TEST_F(ImageWriter, PfmRowsGoFromTheBottomUp)
{
    const struct
    {
        FREE_IMAGE_TYPE type;
        int samples;
        const char* magic;
    } cases[] = { { FIT_RGBF, 3, "PF" }, { FIT_FLOAT, 1, "Pf" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.magic);
        FIBITMAP* source = FreeImage_AllocateT(c.type, W, H);
        ASSERT_NE(source, nullptr);
        for (int y = 0; y < H; ++y) {   // scan line H - 1 (the top row) white, 0 black
            // The values rise by a tiny step along each row, so that swapped columns or channels
            // also break the byte comparison. The steps are too small to show in the first pixel
            // at 16 bits: 2e-6 * 65535 is about 0.13 and rounds to 0.
            float* line = reinterpret_cast<float*>(FreeImage_GetScanLine(source, y));
            for (int i = 0; i < W * c.samples; ++i)
                line[i] = float(y) / float(H - 1) + (i == 0 ? 0.0f : float(i) * 1e-6f);
        }
        const QString path = file(QStringLiteral("rows-%1.pfm").arg(c.samples));
        ASSERT_TRUE(w().writeFloatImageFile(path, W, H, source));

        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // The sign of the scale line gives the byte order in PFM, and a negative one means
        // little-endian samples.
        const QByteArray header =
            QByteArray(c.magic) + '\n' + QByteArray::number(W) + ' ' + QByteArray::number(H) + "\n-1.000000\n";
        ASSERT_TRUE(bytes.startsWith(header));
        const qsizetype rowBytes = qsizetype(W) * c.samples * 4;
        // An exact size rules out row padding and trailing data. For colour this is 19 header
        // bytes plus 32 rows of 48 * 3 * 4 = 576 bytes, 18451 in total.
        ASSERT_EQ(bytes.size(), header.size() + rowBytes * H);
        for (int r = 0; r < H; ++r) {
            std::vector<float> row(size_t(W) * c.samples);
            // Copied instead of cast, because the samples begin right after a text header of 19
            // bytes and are not aligned for float.
            std::memcpy(row.data(), bytes.constData() + header.size() + r * rowBytes, size_t(rowBytes));
            const float* line = reinterpret_cast<const float*>(FreeImage_GetScanLine(source, r));
            ASSERT_EQ(std::memcmp(row.data(), line, size_t(rowBytes)), 0) << "file row " << r;
        }

        // A reader and writer that both had the rows upside down would pass this round trip. The
        // raw comparison above is what fixes the direction.
        FIBITMAP* back = TestSupport::LoadDecoded(FIF_PFM, Local(path).c_str(), 0);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(FreeImage_GetImageType(back), c.type);
        ASSERT_EQ(FreeImage_GetWidth(back), unsigned(W));
        ASSERT_EQ(FreeImage_GetHeight(back), unsigned(H));
        for (int y = 0; y < H; ++y)
            ASSERT_EQ(std::memcmp(FreeImage_GetScanLine(back, y), FreeImage_GetScanLine(source, y), size_t(rowBytes)),
                      0)
                << "scan line " << y;
        FreeImage_Unload(back);
        FreeImage_Unload(source);

        const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
        // Skips just the ImageMagick part for this case. The loop goes on, so the grey file still
        // gets its byte and round-trip checks.
        if (convert.isEmpty())
            continue;
        QProcess p;
        p.start(convert, { path, QStringLiteral("-depth"), QStringLiteral("16"), QStringLiteral("txt:-") });
        ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
        const QString text = QString::fromLatin1(p.readAllStandardOutput());
        // The txt output has a line per pixel, with row 0 at the top. The leading line break keeps
        // "10,0:" from matching as "0,0:".
        EXPECT_TRUE(text.contains(QStringLiteral("\n0,0: (65535,65535,65535)"))) << text.left(300).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\n0,%1: (0,0,0)").arg(H - 1))) << text.left(300).toStdString();
    }
    // Reported after the loop, so that a machine without the tool has still run the other checks
    // before the test is marked as skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty())
        GTEST_SKIP() << "ImageMagick (scripts/deps) is not installed: the files were not shown";
}

// Makes the folder unwritable for this process: read-only for a user, the
// immutable attribute for root (whom permissions do not stop).
class CLockedFolder
{
public:
    // Locks for the lifetime of the object. Not each file system supports the attribute, so the
    // caller has to ask locked() before relying on it.
    explicit CLockedFolder(const QString& path) : m_strPath(path)
    {
        if (geteuid() != 0) {
            m_bLocked = QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            return;
        }
        // The descriptor stays open for the destructor, which also tells by it which of the two
        // ways was used: -1 leads to restoring the permissions.
        m_iFd = open(Local(path).c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // The present flags are read first and one bit is added, because the set call replaces the
        // whole set and would drop other attributes of the folder.
        if (m_iFd >= 0 && ioctl(m_iFd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_bLocked = ioctl(m_iFd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    // Has to run before the fixture's temporary folder is deleted, since nothing can be removed
    // from an immutable or read-only directory.
    ~CLockedFolder()
    {
        if (m_iFd >= 0) {
            int flags = 0;
            if (ioctl(m_iFd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ioctl(m_iFd, FS_IOC_SETFLAGS, &flags);
            }
            close(m_iFd);
        } else {
            QFile::setPermissions(m_strPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }
    bool locked() const { return m_bLocked; }

private:
    QString m_strPath;
    int m_iFd = -1;
    bool m_bLocked = false;
};

TEST_F(ImageWriter, FailedSaveReportsAndKeepsTheEarlierFile)
{
    const auto src = SourceImage();
    const QString folder = file(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/result.tiff");
    {
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier result");
    }
    {
        // The inner scope unlocks the folder before its contents are examined, and also when the
        // test leaves early through the skip.
        CLockedFolder lock(folder);
        if (!lock.locked())
            GTEST_SKIP() << "the folder cannot be made unwritable here";
        CProgressRecorder progress({ 4 });
        EXPECT_FALSE(w().writeImageFile(target, src.data(), 100, false, nullptr, W, H, m_strMaster, nullptr));
        EXPECT_TRUE(progress.Contains(QStringLiteral("Dateifehler: ") + target +
                                          QStringLiteral(" konnte nicht erstellt werden"),
                                      2));
        EXPECT_FALSE(progress.Contains(QStringLiteral("Speichern erfolgreich")));
    }
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier result"));
    // Hidden files are listed too, so a temporary file left beside the result would make the lists
    // differ.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{ QStringLiteral("result.tiff") });
}

TEST_F(ImageWriter, UnknownExtensionOrNoImageWritesNothingAndSaysSo)
{
    const auto src = SourceImage();
    CProgressRecorder progress({ 4 });
    // The writer knows the endings of the table and nothing else: .jpeg is refused although .jpg
    // is accepted. The message has to name the path exactly as the caller gave it.
    for (const char* name : { "x.jpeg", "x.bmp", "x" }) {
        const QString path = file(QLatin1String(name));
        EXPECT_FALSE(w().writeImageFile(path, src.data(), 100, false, nullptr, W, H, m_strMaster, nullptr)) << name;
        EXPECT_FALSE(QFile::exists(path)) << name;
        EXPECT_TRUE(progress.Contains(QStringLiteral("Dateifehler: ") + path +
                                          QStringLiteral(" konnte nicht erstellt werden"),
                                      2))
            << name;
    }
    // Complete arguments except for the pixels: a null buffer must end in false and leave no file
    // behind.
    EXPECT_FALSE(w().writeImageFile(file(QStringLiteral("n.tiff")), nullptr, 100, false, nullptr, W, H, m_strMaster,
                                    nullptr));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("n.tiff"))));
    // Without a series there is no 32-bit fusion to fall back on.
    EXPECT_FALSE(w().writeImageFile(file(QStringLiteral("n.exr")), nullptr, 100, true, nullptr, W, H, QString(),
                                    nullptr));
}

TEST_F(ImageWriter, CropWithoutTextGivesTheCropOrTheTargetSize)
{
    const auto src = SourceImage();
    SCropData crop;
    crop.rectCrop.Set(0.25f, 0.0f, 0.75f, 0.5f);
    crop.bTextBackground = true;   // without text: nothing
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0, cw = 0, ch = 0;
    // The expected rectangle comes from the function itself, so the test does not repeat its
    // rounding. By the fractions it is about 24 x 16 pixels starting at column 12.
    HDRMainWindow::calcCropRect(&crop, W, H, &x1, &x2, &y1, &y2, &cw, &ch);
    const QString path = file(QStringLiteral("crop.tiff"));
    ASSERT_TRUE(w().writeImageFile(path, src.data(), 100, false, nullptr, W, H, QString(), &crop));
    FIBITMAP* bmp = TestSupport::LoadDecoded(FIF_TIFF, Local(path).c_str(), 0);
    ASSERT_NE(bmp, nullptr);
    ASSERT_EQ(int(FreeImage_GetWidth(bmp)), cw);
    ASSERT_EQ(int(FreeImage_GetHeight(bmp)), ch);
    // The plain crop: the source's pixels unchanged.
    for (int y = 0; y < ch; ++y) {
        // Row y of the file is row y + y1 of the source, and each row starts x1 pixels in. With no
        // target size set the samples must match exactly, so no resampling may take place.
        const uint16_t* line = reinterpret_cast<const uint16_t*>(FreeImage_GetScanLine(bmp, ch - 1 - y));
        for (int i = 0; i < cw * 3; ++i)
            ASSERT_EQ(line[i], src[(size_t(y + y1) * W + x1) * 3 + i]) << y << " " << i;
    }
    FreeImage_Unload(bmp);

    // A target size unlike the crop forces scaling. The pixels then differ from the source, and
    // just the dimensions are checked.
    crop.iDstWidth = 17;
    crop.iDstHeight = 9;
    ASSERT_TRUE(w().writeImageFile(path, src.data(), 100, false, nullptr, W, H, QString(), &crop));
    bmp = TestSupport::LoadDecoded(FIF_TIFF, Local(path).c_str(), 0);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(bmp), 17u);
    EXPECT_EQ(FreeImage_GetHeight(bmp), 9u);
    FreeImage_Unload(bmp);
}

TEST_F(ImageWriter, SubtitleWithoutPixelsOnlyCrops)
{
    const auto src = SourceImage();
    SCropData crop;
    crop.strText = QStringLiteral("x");
    crop.iTextSize = 7;   // a size the painter does not paint
    crop.bTextBackground = true;
    const QString path = file(QStringLiteral("blank.tiff"));
    ASSERT_TRUE(w().writeImageFile(path, src.data(), 100, false, nullptr, W, H, QString(), &crop));
    FIBITMAP* bmp = TestSupport::LoadDecoded(FIF_TIFF, Local(path).c_str(), 0);
    ASSERT_NE(bmp, nullptr);
    // The source offset counts 16-bit samples while memcmp counts bytes: W * 3 samples a row are W
    // * 6 = 288 bytes. A background darkened without any text would show up here.
    for (int y = 0; y < H; ++y)
        ASSERT_EQ(std::memcmp(FreeImage_GetScanLine(bmp, H - 1 - y), src.data() + size_t(y) * W * 3, W * 6), 0) << y;
    FreeImage_Unload(bmp);

    // A painted subtitle burns white-ish text into the crop, darkened around.
    crop.iTextSize = 2;
    crop.strText = QStringLiteral("TEXT");
    crop.bTextBottom = true;
    // On a flat 30000 any change comes from the subtitle: samples over 40000 belong to the letters
    // and samples under 30000 to the darkened surroundings.
    std::vector<uint16_t> grey(size_t(200) * 120 * 3, 30000);
    ASSERT_TRUE(w().writeImageFile(path, grey.data(), 100, false, nullptr, 200, 120, QString(), &crop));
    bmp = TestSupport::LoadDecoded(FIF_TIFF, Local(path).c_str(), 0);
    ASSERT_NE(bmp, nullptr);
    int bright = 0, dark = 0;
    for (int y = 0; y < 120; ++y) {
        const uint16_t* line = reinterpret_cast<const uint16_t*>(FreeImage_GetScanLine(bmp, y));
        // Steps over whole pixels and looks at the first channel alone, which is enough for a grey
        // picture.
        for (int i = 0; i < 200 * 3; i += 3) {
            bright += line[i] > 40000;
            dark += line[i] < 30000;
        }
    }
    EXPECT_GT(bright, 0);
    EXPECT_GT(dark, 0);
    FreeImage_Unload(bmp);
}


// A small tmpfs of its own on a folder, unmounted in all cases; mounted()
// is false where mounting is not allowed.
class CSmallDisk
{
public:
    // Mounting needs privileges, so failure is an expected outcome that the caller reads from
    // mounted(). The destructor then leaves the folder alone.
    CSmallDisk(const QString& path, const char* size) : m_strPath(path)
    {
        const std::string options = std::string("size=") + size + ",mode=0700";
        m_bMounted = ::mount("tmpfs", Local(path).c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~CSmallDisk()
    {
        // A detached unmount succeeds even while a file on the disk is still open, so the
        // temporary folder can be deleted afterwards.
        if (m_bMounted)
            ::umount2(Local(m_strPath).c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_bMounted; }
    bool setReadOnly(bool readOnly)
    {
        // A remount replaces the mount flags, so the two from the constructor are repeated here.
        // Without options the size stays as it was.
        return ::mount("tmpfs", Local(m_strPath).c_str(), "tmpfs",
                       MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
    }
    // Writes filler files until the disk is full, then frees `leave` bytes.
    bool fill(qint64 leave)
    {
        // Fillers are one 4096-byte block each, so deleting one frees a known amount.
        const QByteArray chunk(4096, 'f');
        for (int i = 0;; ++i) {
            QFile f(m_strPath + QStringLiteral("/filler%1").arg(i));
            if (!f.open(QIODevice::WriteOnly))
                return false;
            // QFile buffers its writes, and without the flush a full disk would go unnoticed at
            // this point. The incomplete last filler is removed, which ends the loop.
            const bool whole = f.write(chunk) == chunk.size() && f.flush();
            f.close();
            if (!whole) {
                f.remove();
                break;
            }
        }
        // Frees whole fillers until the request is covered: 8192 removes two files, 0 removes
        // none.
        for (int i = 0; leave > 0 && QFile::remove(m_strPath + QStringLiteral("/filler%1").arg(i)); ++i)
            leave -= 4096;
        return true;
    }
    // Includes hidden files, so that a leftover of one case cannot take room from the next.
    void clear()
    {
        for (const QString& name : QDir(m_strPath).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(m_strPath + QLatin1Char('/') + name);
    }

private:
    QString m_strPath;
    bool m_bMounted = false;
};

// Noise that no format compresses far below its raw size.
std::vector<uint16_t> NoiseImage(int w, int h)
{
    // The high half of each generator step is used, giving samples spread over the full 16 bits
    // and files large enough for the small disk to matter.
    std::vector<uint16_t> img(size_t(w) * h * 3);
    uint32_t seed = 777;
    for (uint16_t& v : img) {
        seed = seed * 1664525u + 1013904223u;
        v = uint16_t(seed >> 16);
    }
    return img;
}

// Every format on a full disk, on one with a little room left, on one with
// room for all of the file but its last page, and in a read-only folder
// (each save first made once on the empty disk, so the format itself writes
// there): the save reports failure with its reason, the earlier result stays
// byte for byte, no temporary file is left, and nothing hangs.
TEST_F(ImageWriter, FullDiskAndReadOnlyFolderKeepTheEarlierResultForEveryFormat)
{
    const QString folder = file(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // One mebibyte holds the largest raw picture, 256 * 192 * 3 floats or 589824 bytes, once but
    // not twice. That is why the disk is cleared between the trial save and the real one.
    CSmallDisk disk(folder, "1m");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
    constexpr int NW = 256, NH = 192;
    const auto src = NoiseImage(NW, NH);
    // 3015 bytes, which is less than one block, so the old result takes little of the disk and is
    // still long enough to reveal a partial overwrite.
    const QByteArray earlier = QByteArray("earlier result ") + QByteArray(3000, 'e');
    enum EMode { eFULL, eLITTLE_ROOM, eALL_BUT_A_PAGE, eREAD_ONLY };
    const char* const modeNames[] = { " full", " 8k free", " all but the last page free", " read-only" };
    for (const SCase& k : c_Cases)
        for (const EMode mode : { eFULL, eLITTLE_ROOM, eALL_BUT_A_PAGE, eREAD_ONLY }) {
            SCOPED_TRACE(std::string(k.ext) + modeNames[mode]);
            const QString path = folder + QStringLiteral("/result") + QLatin1String(k.ext);
            const QString written = folder + QStringLiteral("/result") + QLatin1String(k.written);
            // the size of the whole file first, on the empty disk
            disk.clear();
            // Learns the size of the complete file and shows that this format can be written here,
            // so a later failure is due to the disk and not to the encoder.
            ASSERT_TRUE(w().writeImageFile(path, src.data(), 100, false, nullptr, NW, NH, m_strMaster, nullptr));
            const qint64 whole = QFileInfo(written).size();
            // The second mode leaves 8192 bytes free and would prove nothing for a file that fits
            // into them.
            ASSERT_GT(whole, 8192);
            disk.clear();
            {
                QFile f(written);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                ASSERT_EQ(f.write(earlier), earlier.size());
            }
            if (mode == eREAD_ONLY) {
                ASSERT_TRUE(disk.setReadOnly(true));
            } else {
                // all but the last page: only the final flush finds the disk full
                ASSERT_TRUE(disk.fill(mode == eFULL ? 0 : mode == eLITTLE_ROOM ? 8192 : (whole - 1) / 4096 * 4096));
            }
            QElapsedTimer clock;
            clock.start();
            bool saved = false;
            {
                CProgressRecorder progress({ 4 });
                saved = w().writeImageFile(path, src.data(), 100, false, nullptr, NW, NH, m_strMaster, nullptr);
                const QStringList errors = progress.Texts(2);
                if (!saved) {
                    EXPECT_TRUE(errors.contains(QStringLiteral("Dateifehler: ") + path +
                                                QStringLiteral(" konnte nicht erstellt werden")))
                        << errors.join(QLatin1Char('\n')).toStdString();
                    // At least two error texts are expected, the general one that names the path
                    // and another that gives the cause.
                    EXPECT_GE(errors.size(), 2) << "the reason follows the error";
                }
                // The success message and the return value must agree in both directions, so a
                // failed save may not announce success.
                EXPECT_EQ(progress.Contains(QStringLiteral("Speichern erfolgreich")), saved);
            }
            EXPECT_LT(clock.elapsed(), 20000);
            // Writable again before anything else, because the next case begins by clearing the
            // disk.
            if (mode == eREAD_ONLY) {
                ASSERT_TRUE(disk.setReadOnly(false));
            }
            if (saved) {
                // only where the disk's accounting left room for the whole file
                EXPECT_EQ(mode, eALL_BUT_A_PAGE);
                // A save that reports success must have produced the complete file, with the size
                // of the trial save, and the file must load.
                EXPECT_EQ(QFileInfo(written).size(), whole);
                const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(Local(written).c_str(), 0);
                FIBITMAP* back = TestSupport::LoadDecoded(fif, Local(written).c_str(), 0);
                EXPECT_NE(back, nullptr);
                if (back) {
                    EXPECT_EQ(FreeImage_GetWidth(back), unsigned(NW));
                    FreeImage_Unload(back);
                }
            } else {
                QFile kept(written);
                ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
                EXPECT_EQ(kept.readAll(), earlier);
            }
            // Checked after success and failure alike, since a hidden temporary file would use up
            // the space that the user is already short of.
            EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".result")).isEmpty());
        }
}

} // namespace

namespace {

// An empty array stands for a file that could not be opened. The callers assert the save first,
// because at(28) needs the bytes and a negative contains() would pass on nothing.
QByteArray WrittenBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(ImageWriter, SaveFlagsFollowTheStorageFormatsTab)
{
    const auto src = SourceImage();
    // Passes 100 as the quality, which leaves the decision to the sliders, and no master, so no
    // foreign metadata enters the bytes that are searched below.
    auto write = [&](const QString& name) {
        return w().writeImageFile(file(name), src.data(), 100, false, nullptr, W, H, QString(), nullptr);
    };

    // "LZW" for every TIFF the writer makes
    o().m_pFFtifCompressionComboBox->setCurrentIndex(3);
    // The .tif32 row overwrites lzw.tif from the first row. Each file is therefore checked inside
    // the loop, before the next save.
    for (const char* ext : { ".tif", ".tiff", ".tif32" }) {
        const QString name = QStringLiteral("lzw") + QLatin1String(ext);
        EXPECT_EQ(w().imageSaveFlags(file(name), 100), TIFF_LZW) << ext;
        ASSERT_TRUE(write(name)) << ext;
        const QString onDisk = file(QStringLiteral("lzw") + (QLatin1String(ext) == ".tif32" ? QStringLiteral(".tif")
                                                                                             : QLatin1String(ext)));
        EXPECT_EQ(ReadFileMetadata(onDisk).get("Exif.Image.Compression"), "5") << ext;
    }

    // PNG: best compression with interlace, byte 28 of the header says so
    o().m_pFFpngCompressionComboBox->setCurrentIndex(3);
    o().m_pFFpngInterlaceCheckBox->setChecked(true);
    EXPECT_EQ(w().imageSaveFlags(file(QStringLiteral("i.png")), 100), PNG_Z_BEST_COMPRESSION | PNG_INTERLACED);
    ASSERT_TRUE(write(QStringLiteral("i.png")));
    // Eight signature bytes, eight for chunk length and type, eight for width and height, then
    // depth, colour type, compression and filter put the interlace method at offset 28.
    EXPECT_EQ(WrittenBytes(file(QStringLiteral("i.png"))).at(28), 1);
    o().m_pFFpngInterlaceCheckBox->setChecked(false);
    ASSERT_TRUE(write(QStringLiteral("p.png")));
    EXPECT_EQ(WrittenBytes(file(QStringLiteral("p.png"))).at(28), 0);
    // the browser writes its 8-bit PNGs uncompressed alone
    o().m_pFFpngInterlaceCheckBox->setChecked(true);
    // Browser mode overrides both the chosen level and the interlace box, but for .pn8 alone: the
    // .png flags stay the same. The mode is engine state and is switched off again below.
    MP_UI_SetBrowserMode(1);
    EXPECT_EQ(w().imageSaveFlags(file(QStringLiteral("b.pn8")), 100), PNG_Z_NO_COMPRESSION);
    EXPECT_EQ(w().imageSaveFlags(file(QStringLiteral("b.png")), 100), PNG_Z_BEST_COMPRESSION | PNG_INTERLACED);
    MP_UI_SetBrowserMode(0);
    o().m_pFFpngInterlaceCheckBox->setChecked(false);

    // JPEG: the slider's value, unless the caller asks for 1..99
    const struct
    {
        int slider, caller, quality;
    } jpegs[] = { { 10, 100, 10 }, { 55, 100, 55 }, { 100, 100, 100 }, { 55, 90, 90 }, { 100, 0, 100 } };
    for (const auto& j : jpegs) {
        o().m_pFFjpgQualitySlider->setValue(j.slider);
        EXPECT_EQ(w().imageSaveFlags(file(QStringLiteral("q.jpg")), j.caller), j.quality) << j.slider << " " << j.caller;
    }
    o().m_pFFjpgQualitySlider->setValue(55);
    o().m_pFFjpgOptimizeCheckBox->setChecked(true);
    // Quality and options share one integer, so 55 must survive unchanged when the option bits are
    // added.
    EXPECT_EQ(w().imageSaveFlags(file(QStringLiteral("q.jpg")), 100), 55 | JPEG_OPTIMIZE);
    o().m_pFFjpgProgressiveCheckBox->setChecked(true);
    EXPECT_EQ(w().imageSaveFlags(file(QStringLiteral("q.jpg")), 100), 55 | JPEG_OPTIMIZE | JPEG_PROGRESSIVE);
    ASSERT_TRUE(write(QStringLiteral("prog.jpg")));
    // FF C2 starts the frame header of a progressive JPEG. Compressed image data puts a zero after
    // each FF byte, so the pair cannot turn up there by chance and its absence below is
    // meaningful.
    EXPECT_TRUE(WrittenBytes(file(QStringLiteral("prog.jpg"))).contains(QByteArray("\xFF\xC2", 2)));
    o().m_pFFjpgOptimizeCheckBox->setChecked(false);
    o().m_pFFjpgProgressiveCheckBox->setChecked(false);
    ASSERT_TRUE(write(QStringLiteral("base.jpg")));
    EXPECT_FALSE(WrittenBytes(file(QStringLiteral("base.jpg"))).contains(QByteArray("\xFF\xC2", 2)));

    // WebP: the slider's value, or lossless whatever it shows
    o().m_pFFwebpLosslessCheckBox->setChecked(false);
    for (int q : { 1, 7, 50, 100 }) {
        o().m_pFFwebpQualitySlider->setValue(q);
        EXPECT_EQ(w().imageSaveFlags(file(QStringLiteral("q.webp")), 100), q);
    }
    o().m_pFFwebpLosslessCheckBox->setChecked(true);
    EXPECT_EQ(w().imageSaveFlags(file(QStringLiteral("q.webp")), 100), WEBP_LOSSLESS);
    // The slider is greyed out while lossless is ticked, since its value then has no effect, and
    // it must come back once the box is cleared.
    EXPECT_FALSE(o().m_pFFwebpQualitySlider->isEnabled());
    // FreeImage can be built without a WebP encoder. The flag checks above need none, the file
    // checks do.
    if (FreeImage_FIFSupportsWriting(FIF_WEBP)) {
        ASSERT_TRUE(write(QStringLiteral("l.webp")));
        // VP8L is the name of the chunk that holds a lossless WebP picture. A lossy one uses a
        // different chunk name.
        EXPECT_TRUE(WrittenBytes(file(QStringLiteral("l.webp"))).contains("VP8L"));
        o().m_pFFwebpLosslessCheckBox->setChecked(false);
        ASSERT_TRUE(write(QStringLiteral("y.webp")));
        EXPECT_FALSE(WrittenBytes(file(QStringLiteral("y.webp"))).contains("VP8L"));
    }
    o().m_pFFwebpLosslessCheckBox->setChecked(false);
    EXPECT_TRUE(o().m_pFFwebpQualitySlider->isEnabled());

    // no current item: the library's default, plus the interlace bit for PNG
    o().m_pFFtifCompressionComboBox->setCurrentIndex(7);
    EXPECT_EQ(w().imageSaveFlags(file(QStringLiteral("n.tif")), 100), 0);
    o().m_pFFpngCompressionComboBox->setCurrentIndex(-1);
    o().m_pFFpngInterlaceCheckBox->setChecked(true);
    EXPECT_EQ(w().imageSaveFlags(file(QStringLiteral("n.png")), 100), PNG_INTERLACED);
    o().m_pFFpngInterlaceCheckBox->setChecked(false);
    // Puts the two boxes back to the values SetUp chooses, so the shared options window does not
    // keep an empty selection.
    o().m_pFFtifCompressionComboBox->setCurrentIndex(3);
    o().m_pFFpngCompressionComboBox->setCurrentIndex(2);
}
