// The decoder program under valgrind's memcheck on files its libraries read
// or wrote past their blocks (the collected files of
// tests/model/fixtures/hostile-9, hostile-10-layout, hostile-10-xpm and
// hostile-11-preview, and some written here): a preview whose Compression
// passes the file's end or is 0 of type 14 (LibRaw's preview reader wrote
// past its block, in DNG and another TIFF-based RAW), previews shorter than
// their pixels (FreeImage copied bytes of LibRaw's thumbnail nobody wrote,
// and read past it), 24-bit PCXs one pixel wide of a
// byte a line (FreeImage read past its row block), XPM colour names
// followed by blanks or tabs (FreeImage read past the string) and XPM colour
// names of several words or followed by other white space (FreeImage's
// lookup read stack bytes it never wrote; the program's own check made the
// same lookup). Each is decoded, and memcheck records no invalid read or
// write and no use of an uninitialised value, neither in the program nor in
// a library; the program's XPM check runs under memcheck on the names too.
// RAW files of Compression 65535 without the table LibRaw's decoder reads
// (its decoder reads stack bytes it never set) are refused, or give a
// picture that holds no uninitialised value; their controls decode clean.
// (The sanitizer builds' programs cannot run under valgrind; there the other
// tests run them under the sanitizer.)

#include "model/image_decode.h"
#include "model/image_decode_isolated.h"
#include "model/image_file_check.h"
#include "tests/support/child_process.h"
#include "tests/support/raw_preview_file.h"
#include "tests/support/raw_tiff_file.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARVO_MEMCHECK_SANITIZER 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARVO_MEMCHECK_SANITIZER 1
#endif
#endif

namespace ImageDecode {
// Where the build put the decoder program (written by CMake).
const char* DecoderBuildPath();
} // namespace ImageDecode

namespace {

QByteArray MemcheckRead(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray MemcheckFixture(const char* name, const char* folder = "hostile-9")
{
    return MemcheckRead(QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/") + QLatin1String(folder) +
                        QLatin1Char('/') + QLatin1String(name));
}

// A memcheck log's records of invalid accesses and of uses of uninitialised
// values.
bool MemcheckFaults(const QByteArray& log)
{
    return log.contains("Invalid read") || log.contains("Invalid write") || log.contains("Invalid free") ||
           log.contains("uninitialised");
}

// A 2 x 2 XPM whose second colour is the value (after "c ").
QByteArray MemcheckXpm(const QByteArray& value)
{
    return "/* XPM */\nstatic char *x[] = {\n\"2 2 2 1\",\n\"a c red\",\n\"b c " + value +
           "\",\n\"ab\",\n\"ba\"\n};\n";
}

// The XPMs of colour names (the collected ones and names followed by white
// space, of several words, one X11 does not know): the name, the bytes and
// whether they are readable.
struct SMemcheckXpm
{
    const char* name;
    QByteArray bytes;
    bool readable;
};

std::vector<SMemcheckXpm> MemcheckXpmNames()
{
    return {
        { "yellowgreen.xpm", MemcheckFixture("yellowgreen.xpm", "hostile-10-xpm"), true },
        { "name_cr.xpm", MemcheckFixture("name_cr.xpm", "hostile-10-xpm"), true },
        { "a name and a form feed", MemcheckXpm("blue\f"), true },
        { "a name and a vertical tab", MemcheckXpm("Blue\v"), true },
        { "SteelBlue3 and a carriage return", MemcheckXpm("SteelBlue3\r"), true },
        { "three words, mixed case", MemcheckXpm("Dark  slate\tGRAY\r"), true },
        { "#rrggbb and a carriage return", MemcheckXpm("#102030\r"), true },
        { "a form feed, #rrggbb and a vertical tab", MemcheckXpm("\f#405060\v m white"), true },
        { "a name X11 does not know", MemcheckXpm("light\r bluish\f"), false },
    };
}

// valgrind's path, or empty with the reason the case cannot run it.
QString MemcheckValgrind(std::string* skip)
{
#ifdef TARVO_MEMCHECK_SANITIZER
    *skip = "the sanitizer build's programs do not run under valgrind";
    return QString();
#else
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        *skip = "valgrind (scripts/deps) is not installed";
    return valgrind;
#endif
}

// The decoder program started through memcheck, a log for each process in
// the folder: the wrapper's path, or empty.
QString MemcheckDecoderWrapper(const QTemporaryDir& dir, const QString& valgrind)
{
    const QString wrapper = dir.filePath(QStringLiteral("tarvo-decoder"));
    QFile f(wrapper);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write("#!/bin/sh\nexec '" + QFile::encodeName(valgrind) + "' --quiet --error-limit=no --log-file='" +
            QFile::encodeName(dir.filePath(QStringLiteral("memcheck.%p.log"))) + "' '" +
            QByteArray(ImageDecode::DecoderBuildPath()) + "' \"$@\"\n");
    f.close();
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ? wrapper : QString();
}

// The decoder program started through memcheck while alive, its logs in
// the folder.
class CMemcheckDecoder
{
public:
    CMemcheckDecoder(const QTemporaryDir& dir, const QString& valgrind)
        : m_Program(QFile::encodeName(MemcheckDecoderWrapper(dir, valgrind)))
    {
        if (!m_Program.isEmpty())
            ImageDecode::SetDecoderProgramForTests(m_Program.constData());
    }
    ~CMemcheckDecoder() { ImageDecode::SetDecoderProgramForTests(nullptr); }
    CMemcheckDecoder(const CMemcheckDecoder&) = delete;
    CMemcheckDecoder& operator=(const CMemcheckDecoder&) = delete;
    bool set() const { return !m_Program.isEmpty(); }

private:
    QByteArray m_Program;
};

// The memcheck logs of the decoder processes since the last call: there,
// and without a record of an invalid access (each removed).
void MemcheckExpectCleanLogs(const QTemporaryDir& dir)
{
    const QStringList logs = QDir(dir.path()).entryList({ QStringLiteral("memcheck.*.log") }, QDir::Files);
    EXPECT_FALSE(logs.isEmpty()) << "memcheck wrote no log";
    for (const QString& log : logs) {
        const QByteArray text = MemcheckRead(dir.filePath(log));
        EXPECT_FALSE(MemcheckFaults(text)) << text.toStdString();
        QFile::remove(dir.filePath(log));
    }
}

// A PCX of three planes of a byte a line, one pixel wide: verbatim rows.
QByteArray MemcheckPcx24(int rows)
{
    QByteArray h(128, '\0');
    h[0] = 0x0A;
    h[1] = 5;
    h[3] = 8;
    h[10] = char(rows - 1);
    h[65] = 3;
    h[66] = 1;
    h[68] = 1;
    for (int y = 0; y < rows; ++y)
        h += QByteArray(1, char(0xf0 - y)) + char(0x10 + y) + char(0xc8 + y);
    return h;
}

} // namespace

TEST(DecoderMemcheck, FilesTheLibrariesReadOrWrotePastTheirBlocksDecodeWithoutAnInvalidAccess)
{
    std::string skip;
    const QString valgrind = MemcheckValgrind(&skip);
    if (valgrind.isEmpty())
        GTEST_SKIP() << skip;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CMemcheckDecoder memcheck(dir, valgrind);
    ASSERT_TRUE(memcheck.set());
    struct SCase
    {
        const char* name;
        FREE_IMAGE_FORMAT format;
        QByteArray bytes;
        bool decodes = true; // (else refused by the decoder, without the file check before it)
    };
    std::vector<SCase> cases = {
        { "pv_count6020.dng", FIF_RAW, MemcheckFixture("pv_count6020.dng") },
        { "pv_count65536.arw", FIF_RAW, MemcheckFixture("pv_count65536.arw") },
        { "pv_comp_t14_c2_0.dng", FIF_RAW, MemcheckFixture("pv_comp_t14_c2_0.dng", "hostile-10-layout") },
        { "pcx_im_rgb_1x1.pcx", FIF_PCX, MemcheckFixture("pcx_im_rgb_1x1.pcx") },
        { "pcx_nb_24bit_1x7.pcx", FIF_PCX, MemcheckFixture("pcx_nb_24bit_1x7.pcx") },
        { "verbatim 24-bit PCX of 1 x 3", FIF_PCX, MemcheckPcx24(3) },
        { "trail1.xpm", FIF_XPM, MemcheckFixture("trail1.xpm") },
        { "XPM of two characters a pixel, a tab after a name", FIF_XPM,
          "/* XPM */\nstatic char *x[] = {\n\"2 1 2 2\",\n\"ab c navy\t\",\n\"cd c #102030 \",\n\"abcd\"\n};\n" },
    };
    for (const SMemcheckXpm& x : MemcheckXpmNames())
        cases.push_back({ x.name, FIF_XPM, x.bytes, x.readable });
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(c.bytes.constData()),
                                           c.bytes.size() };
        FIBITMAP* dib = nullptr;
        QString reason;
        EXPECT_EQ(ImageDecode::DecodeIsolated(c.format, source, 0, &dib, &reason),
                  c.decodes ? ImageDecode::EOutcome::Decoded : ImageDecode::EOutcome::Damaged)
            << reason.toStdString();
        EXPECT_EQ(dib != nullptr, c.decodes);
        if (dib)
            FreeImage_Unload(dib);
        // every decoder process's log: there, and without a record of an invalid access
        MemcheckExpectCleanLogs(dir);
    }
}

namespace {

// A decoded picture: its type, size, bits a pixel and its pixel bits.
QByteArray MemcheckPicture(FIBITMAP* dib)
{
    if (!dib)
        return "none";
    QByteArray picture = QByteArray::number(FreeImage_GetImageType(dib)) + ' ' +
                         QByteArray::number(FreeImage_GetWidth(dib)) + 'x' +
                         QByteArray::number(FreeImage_GetHeight(dib)) + 'x' + QByteArray::number(FreeImage_GetBPP(dib));
    for (unsigned y = 0; y < FreeImage_GetHeight(dib); ++y)
        picture += QByteArray(reinterpret_cast<const char*>(FreeImage_GetScanLine(dib, int(y))),
                              (FreeImage_GetWidth(dib) * FreeImage_GetBPP(dib) + 7) / 8);
    return picture;
}

// The RAW file decoded with the flags by the decoder program set: its picture, or the refusal.
QByteArray MemcheckRawPicture(const QByteArray& bytes, int flags)
{
    const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size() };
    FIBITMAP* dib = nullptr;
    QString reason;
    if (ImageDecode::DecodeIsolated(FIF_RAW, source, flags, &dib, &reason) != ImageDecode::EOutcome::Decoded)
        return "refused: " + reason.toUtf8();
    const QByteArray picture = MemcheckPicture(dib);
    FreeImage_Unload(dib);
    return picture;
}

} // namespace

TEST(DecoderMemcheck, ShortPreviewsDecodeWithoutAnUninitialisedValueOrAnInvalidReadThePhotoEqual)
{
    // Previews 1, 2 and 40 bytes short of their pixels (20 x 14 RGB: 839,
    // 838 and 800 bytes), in one strip or several, and one of one sample:
    // FreeImage copied 840 bytes from LibRaw's thumbnail (bytes nobody
    // wrote were compared by the two decodes and sent to the program; 40
    // short, it read past LibRaw's block). Asked for the preview, each gives
    // the photo developed at 8 bits (the preview left out); the photo (of
    // one file of each kind) is its control's.
    std::string skip;
    const QString valgrind = MemcheckValgrind(&skip);
    if (valgrind.isEmpty())
        GTEST_SKIP() << skip;
    using TestSupport::ERawKind;
    auto counts = [](std::vector<int64_t> c, int rows = 0) {
        TestSupport::SRawPreview p;
        p.counts = std::move(c);
        p.rowsPerStrip = rows;
        return p;
    };
    TestSupport::SRawPreview grey;
    grey.samples = 1;
    struct SCase
    {
        const char* name;
        QByteArray bytes, control;
        bool photo; // the photo decoded too
    };
    const std::vector<SCase> cases = {
        { "x_II_nef__pv279_838.nef", MemcheckFixture("x_II_nef__pv279_838.nef", "hostile-11-preview"),
          MemcheckFixture("x_II_nef__ctrl.nef", "hostile-11-preview"), true },
        { "a_MM_dng_strip__pv279_838.dng", MemcheckFixture("a_MM_dng_strip__pv279_838.dng", "hostile-11-preview"),
          MemcheckFixture("a_MM_dng_strip__ctrl.dng", "hostile-11-preview"), false },
        { "NEF, big-endian, 1 byte short", TestSupport::RawPreviewFile(ERawKind::Nef, true, counts({ 839 })),
          TestSupport::RawPreviewFile(ERawKind::Nef, true), false },
        { "PEF, little-endian, two strips 2 bytes short",
          TestSupport::RawPreviewFile(ERawKind::Pef, false, counts({ 420, 418 }, 7)),
          TestSupport::RawPreviewFile(ERawKind::Pef, false), true },
        { "PEF, big-endian, 40 bytes short", TestSupport::RawPreviewFile(ERawKind::Pef, true, counts({ 800 })),
          TestSupport::RawPreviewFile(ERawKind::Pef, true), false },
        { "DNG, big-endian, 40 bytes short", TestSupport::RawPreviewFile(ERawKind::Dng, true, counts({ 800 })),
          TestSupport::RawPreviewFile(ERawKind::Dng, true), true },
        { "DNG, little-endian, 1 byte short", TestSupport::RawPreviewFile(ERawKind::Dng, false, counts({ 839 })),
          TestSupport::RawPreviewFile(ERawKind::Dng, false), false },
        { "NEF, little-endian, one sample", TestSupport::RawPreviewFile(ERawKind::Nef, false, grey),
          TestSupport::RawPreviewFile(ERawKind::Nef, false), false },
    };
    // what each gives outside memcheck: the control's photo, the photo at 8 bits
    std::vector<std::pair<QByteArray, QByteArray>> expected;
    for (const SCase& c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty()) << c.name;
        ASSERT_FALSE(c.control.isEmpty()) << c.name;
        expected.push_back({ MemcheckRawPicture(c.control, RAW_DEFAULT), MemcheckRawPicture(c.bytes, RAW_DISPLAY) });
        ASSERT_TRUE(expected.back().first.startsWith("9 ")) << c.name;
        ASSERT_TRUE(expected.back().second.startsWith("1 ")) << c.name;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CMemcheckDecoder memcheck(dir, valgrind);
    ASSERT_TRUE(memcheck.set());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(MemcheckRawPicture(cases[i].bytes, RAW_PREVIEW) == expected[i].second)
            << "not the photo at 8 bits";
        if (cases[i].photo)
            EXPECT_TRUE(MemcheckRawPicture(cases[i].bytes, RAW_DEFAULT) == expected[i].first)
                << "not the control's photo";
        MemcheckExpectCleanLogs(dir);
    }
}

TEST(DecoderMemcheck, RawOfCompression65535IsRefusedOrHoldsNoUninitialisedValueItsControlsDecodeClean)
{
    // The collected PEF and NEF of Compression 65535: under memcheck the
    // first decode's process read the library's unset stack and loaded a
    // picture of it. Refused now, as outside memcheck; files written here
    // of the same compression (LibRaw's decoder reads unset stack bytes, but
    // every value it makes of them is cleared) give their picture, one
    // without an uninitialised byte written to the program; the controls
    // decode as outside memcheck, their logs clean.
    std::string skip;
    const QString valgrind = MemcheckValgrind(&skip);
    if (valgrind.isEmpty())
        GTEST_SKIP() << skip;
    auto written = [](const QByteArray& make, const QByteArray& model, bool big) {
        TestSupport::SRawTiff tiff;
        tiff.make = make;
        tiff.model = model;
        tiff.bigEndian = big;
        tiff.rawFields = { { 259, 3, { 65535 } } };
        return TestSupport::RawTiffFile(tiff).bytes;
    };
    struct SCase
    {
        const char* name;
        QByteArray bytes;
        bool control, refused;
    };
    const std::vector<SCase> cases = {
        { "k_s_II_pef_s1__ctrl.pef", MemcheckFixture("k_s_II_pef_s1__ctrl.pef", "hostile-12-stale"), true, false },
        { "k_s_MM_nef_s1__ctrl.nef", MemcheckFixture("k_s_MM_nef_s1__ctrl.nef", "hostile-12-stale"), true, false },
        { "k_s_II_pef_s1__raw_259_v65535.pef",
          MemcheckFixture("k_s_II_pef_s1__raw_259_v65535.pef", "hostile-12-stale"), false, true },
        { "k_s_MM_nef_s1__raw_259_v65535.nef",
          MemcheckFixture("k_s_MM_nef_s1__raw_259_v65535.nef", "hostile-12-stale"), false, true },
        { "PEF, little-endian, written", written("PENTAX Corporation", "PENTAX K-x", false), false, false },
        { "CR2, big-endian, written", written("Canon", "Canon EOS 350D DIGITAL", true), false, false },
    };
    std::vector<QByteArray> expected;
    for (const SCase& c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty()) << c.name;
        expected.push_back(MemcheckRawPicture(c.bytes, RAW_DEFAULT));
        EXPECT_EQ(expected.back().startsWith("refused: "), c.refused) << c.name << ": " << expected.back().toStdString();
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CMemcheckDecoder memcheck(dir, valgrind);
    ASSERT_TRUE(memcheck.set());
    for (size_t i = 0; i < cases.size(); ++i) {
        const SCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const QByteArray got = MemcheckRawPicture(c.bytes, RAW_DEFAULT);
        if (c.refused)
            EXPECT_TRUE(got.contains("der Decoder hat Teile des Bildes nicht geschrieben")) << got.toStdString();
        else
            EXPECT_TRUE(got == expected[i]) << got.left(200).toStdString();
        if (c.control) {
            MemcheckExpectCleanLogs(dir);
            continue;
        }
        // (the library's own reads of its unset stack are recorded; nothing
        // uninitialised is written, nothing read or written out of bounds)
        const QStringList logs = QDir(dir.path()).entryList({ QStringLiteral("memcheck.*.log") }, QDir::Files);
        EXPECT_FALSE(logs.isEmpty()) << "memcheck wrote no log";
        for (const QString& log : logs) {
            const QByteArray text = MemcheckRead(dir.filePath(log));
            EXPECT_FALSE(text.contains("Syscall param") || text.contains("Invalid read") ||
                         text.contains("Invalid write"))
                << text.toStdString();
            QFile::remove(dir.filePath(log));
        }
    }
}

TEST(DecoderMemcheck, TheProgramsXpmCheckReadsColourNamesWithoutAnInvalidAccessOrAnUninitialisedValue)
{
    // In the child this program is under memcheck: the file check of each
    // file of the list, its outcome ("readable" or the reason) a line each.
    const QString list = qEnvironmentVariable("TARVO_MEMCHECK_CHECK_LIST");
    const QString outPath = qEnvironmentVariable("TARVO_MEMCHECK_CHECK_OUT");
    if (!list.isEmpty() && !outPath.isEmpty()) {
        QByteArray outcomes;
        for (const QString& path : QString::fromUtf8(MemcheckRead(list)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            QString reason;
            outcomes += ImageFileCheck::CheckStructure(f.handle(), f.size(), FIF_XPM, false, &reason)
                            ? QByteArray("readable")
                            : reason.toUtf8();
            outcomes += '\n';
        }
        QFile out(outPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(outcomes), outcomes.size());
        return;
    }
    std::string skip;
    const QString valgrind = MemcheckValgrind(&skip);
    if (valgrind.isEmpty())
        GTEST_SKIP() << skip;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<SMemcheckXpm> files = MemcheckXpmNames();
    QByteArray paths;
    for (size_t i = 0; i < files.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("name%1.xpm").arg(i));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(files[i].bytes), files[i].bytes.size());
        paths += QFile::encodeName(path) + '\n';
    }
    {
        QFile f(dir.filePath(QStringLiteral("list")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(paths), paths.size());
    }
    TestSupport::SChildOptions options;
    options.env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    options.env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    options.env.insert(QStringLiteral("TARVO_MEMCHECK_CHECK_LIST"), dir.filePath(QStringLiteral("list")));
    options.env.insert(QStringLiteral("TARVO_MEMCHECK_CHECK_OUT"), dir.filePath(QStringLiteral("outcomes")));
    options.merged = true;
    options.timeoutMs = 600000;
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    const TestSupport::SChildRun run = TestSupport::RunChild(
        valgrind, { QStringLiteral("--quiet"), QStringLiteral("--error-limit=no"),
                    QStringLiteral("--log-file=") + dir.filePath(QStringLiteral("check.%p.log")),
                    QCoreApplication::applicationFilePath(),
                    QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(self->test_suite_name()),
                                                               QLatin1String(self->name())) },
        options);
    ASSERT_TRUE(run.Ok()) << run.error.toStdString() << run.out.right(3000).toStdString();
    ASSERT_TRUE(run.out.contains("[  PASSED  ] 1 test.")) << run.out.right(3000).toStdString();
    // what the check said of each: readable, or the name refused
    const QList<QByteArray> outcomes = MemcheckRead(dir.filePath(QStringLiteral("outcomes"))).split('\n');
    ASSERT_GE(outcomes.size(), qsizetype(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        if (files[i].readable)
            EXPECT_EQ(outcomes[qsizetype(i)].toStdString(), "readable");
        else
            EXPECT_TRUE(outcomes[qsizetype(i)].contains("der Farbname „light bluish“ der Farbe 2"))
                << outcomes[qsizetype(i)].toStdString();
    }
    const QStringList logs = QDir(dir.path()).entryList({ QStringLiteral("check.*.log") }, QDir::Files);
    ASSERT_FALSE(logs.isEmpty()) << "memcheck wrote no log";
    for (const QString& log : logs) {
        const QByteArray text = MemcheckRead(dir.filePath(log));
        EXPECT_FALSE(MemcheckFaults(text)) << text.toStdString();
    }
}
