// The decoder program under valgrind's memcheck on files its libraries read
// or wrote past their blocks (the collected files of
// tests/model/fixtures/hostile-9 and hostile-10-layout, and some written
// here): a preview whose Compression passes the file's end, or is 0 of type
// 14 (LibRaw's preview reader wrote past its block, in DNG and another
// TIFF-based RAW), 24-bit PCXs one pixel wide of a
// byte a line (FreeImage read past its row block) and XPM colour names
// followed by blanks or tabs (FreeImage read past the string). Each is
// decoded, and memcheck records no invalid read or write, neither in the
// program nor in a library. (The sanitizer builds' decoder cannot run under
// valgrind; there the other tests run it under the sanitizer.)

#include "model/image_decode.h"
#include "model/image_decode_isolated.h"

#include <FreeImage.h>
#include <QByteArray>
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

QByteArray MemcheckFixture(const char* name)
{
    return MemcheckRead(QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile-9/") + QLatin1String(name));
}

QByteArray MemcheckLayoutFixture(const char* name)
{
    return MemcheckRead(QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile-10-layout/") +
                        QLatin1String(name));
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
#ifdef TARVO_MEMCHECK_SANITIZER
    GTEST_SKIP() << "the sanitizer build's decoder program does not run under valgrind";
#endif
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        GTEST_SKIP() << "valgrind (scripts/deps) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // the decoder program started through memcheck, a log for each process
    const QString wrapper = dir.filePath(QStringLiteral("tarvo-decoder"));
    {
        QFile f(wrapper);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexec '" + QFile::encodeName(valgrind) + "' --quiet --error-limit=no --log-file='" +
                QFile::encodeName(dir.filePath(QStringLiteral("memcheck.%p.log"))) + "' '" +
                QByteArray(ImageDecode::DecoderBuildPath()) + "' \"$@\"\n");
        f.close();
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    struct SCase
    {
        const char* name;
        FREE_IMAGE_FORMAT format;
        QByteArray bytes;
    };
    const std::vector<SCase> cases = {
        { "pv_count6020.dng", FIF_RAW, MemcheckFixture("pv_count6020.dng") },
        { "pv_count65536.arw", FIF_RAW, MemcheckFixture("pv_count65536.arw") },
        { "pv_comp_t14_c2_0.dng", FIF_RAW, MemcheckLayoutFixture("pv_comp_t14_c2_0.dng") },
        { "pcx_im_rgb_1x1.pcx", FIF_PCX, MemcheckFixture("pcx_im_rgb_1x1.pcx") },
        { "pcx_nb_24bit_1x7.pcx", FIF_PCX, MemcheckFixture("pcx_nb_24bit_1x7.pcx") },
        { "verbatim 24-bit PCX of 1 x 3", FIF_PCX, MemcheckPcx24(3) },
        { "trail1.xpm", FIF_XPM, MemcheckFixture("trail1.xpm") },
        { "XPM of two characters a pixel, a tab after a name", FIF_XPM,
          "/* XPM */\nstatic char *x[] = {\n\"2 1 2 2\",\n\"ab c navy\t\",\n\"cd c #102030 \",\n\"abcd\"\n};\n" },
    };
    const QByteArray program = QFile::encodeName(wrapper);
    ImageDecode::SetDecoderProgramForTests(program.constData());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(c.bytes.constData()),
                                           c.bytes.size() };
        FIBITMAP* dib = nullptr;
        QString reason;
        EXPECT_EQ(ImageDecode::DecodeIsolated(c.format, source, 0, &dib, &reason), ImageDecode::EOutcome::Decoded)
            << reason.toStdString();
        EXPECT_NE(dib, nullptr);
        if (dib)
            FreeImage_Unload(dib);
        // every decoder process's log: there, and without a record of an invalid access
        const QStringList logs = QDir(dir.path()).entryList({ QStringLiteral("memcheck.*.log") }, QDir::Files);
        EXPECT_FALSE(logs.isEmpty()) << "memcheck wrote no log";
        for (const QString& log : logs) {
            const QByteArray text = MemcheckRead(dir.filePath(log));
            EXPECT_FALSE(text.contains("Invalid read") || text.contains("Invalid write") ||
                         text.contains("Invalid free"))
                << text.toStdString();
            // (nor, of the RAW files, a use of memory never written)
            if (c.format == FIF_RAW)
                EXPECT_FALSE(text.contains("uninitialised")) << text.toStdString();
            QFile::remove(dir.filePath(log));
        }
    }
    ImageDecode::SetDecoderProgramForTests(nullptr);
}
