// FreeImage's decoders in a child process: the bitmap that comes back is the
// one FreeImage gives in this process (type, size, palette, transparency,
// pixels, ICC profile, resolution, metadata) for files of several formats
// written here; a decoder that faults or needs more memory than allowed ends
// only its child; several threads decode at once; the child, a program of
// its own, holds nothing of this process's memory.

#include "support/bmp_rle8.h"
#include "tests/support/dng_file.h"
#include "engine/runtime/mp_settings.h"
#include "model/image_decode.h"
#include "model/image_decode_isolated.h"
#include "model/image_decode_isolated_wire.h"
#include "model/image_file_check.h"
#include "model/image_files.h"
#include "support/exif_files.h"
#include "support/heap_fill_decode.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ImageDecode {
// Where the build put the decoder program (the model library's).
const char* DecoderBuildPath();
} // namespace ImageDecode

namespace {

using ImageDecode::EOutcome;

QByteArray IsolatedReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray IsolatedSave(FIBITMAP* dib, FREE_IMAGE_FORMAT fif, int flags)
{
    FIMEMORY* memory = FreeImage_OpenMemory();
    QByteArray out;
    if (FreeImage_SaveToMemory(fif, dib, memory, flags)) {
        BYTE* data = nullptr;
        DWORD size = 0;
        if (FreeImage_AcquireMemory(memory, &data, &size))
            out = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    FreeImage_CloseMemory(memory);
    return out;
}

// FreeImage's own decode of the bytes, in this process.
FIBITMAP* IsolatedReference(FREE_IMAGE_FORMAT fif, const QByteArray& bytes, int flags)
{
    FIMEMORY* memory =
        FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.constData())), DWORD(bytes.size()));
    FIBITMAP* dib = FreeImage_LoadFromMemory(fif, memory, flags);
    FreeImage_CloseMemory(memory);
    return dib;
}

EOutcome IsolatedDecode(FREE_IMAGE_FORMAT fif, const QByteArray& bytes, int flags, FIBITMAP** dib, QString* reason)
{
    const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size() };
    return ImageDecode::DecodeIsolated(fif, source, flags, dib, reason);
}

// A picture of every kind the table needs (bpp 7: 8-bit grey), with a
// resolution.
FIBITMAP* IsolatedPicture(FREE_IMAGE_TYPE type, int bpp, int w, int h)
{
    FIBITMAP* rgb = FreeImage_Allocate(w, h, 32);
    for (int y = 0; y < h; ++y) {
        BYTE* line = FreeImage_GetScanLine(rgb, y);
        for (int x = 0; x < w; ++x) {
            line[4 * x + FI_RGBA_RED] = BYTE(x * 255 / w);
            line[4 * x + FI_RGBA_GREEN] = BYTE(y * 255 / h);
            line[4 * x + FI_RGBA_BLUE] = BYTE((x * 7 + y * 13) & 0xff);
            line[4 * x + FI_RGBA_ALPHA] = BYTE(128 + (x & 0x7f));
        }
    }
    FIBITMAP* out = nullptr;
    if (type == FIT_RGB16)
        out = FreeImage_ConvertToRGB16(rgb);
    else if (type == FIT_RGBF)
        out = FreeImage_ConvertToRGBF(rgb);
    else if (bpp == 32)
        out = FreeImage_Clone(rgb);
    else if (bpp == 24)
        out = FreeImage_ConvertTo24Bits(rgb);
    else if (bpp == 8) {
        FIBITMAP* rgb24 = FreeImage_ConvertTo24Bits(rgb);
        out = FreeImage_ColorQuantizeEx(rgb24, FIQ_NNQUANT, 200);
        FreeImage_Unload(rgb24);
    } else if (bpp == 7) {
        out = FreeImage_ConvertToGreyscale(rgb);
    }
    FreeImage_Unload(rgb);
    if (!out)
        return nullptr;
    FreeImage_SetDotsPerMeterX(out, 2835);
    FreeImage_SetDotsPerMeterY(out, 5670);
    return out;
}

void IsolatedAddIcc(FIBITMAP* dib)
{
    std::vector<unsigned char> icc(560);
    for (size_t i = 0; i < icc.size(); ++i)
        icc[i] = static_cast<unsigned char>(i * 31 + 7);
    FreeImage_CreateICCProfile(dib, icc.data(), long(icc.size()));
}

void IsolatedAddComment(FIBITMAP* dib, const char* text)
{
    FITAG* tag = FreeImage_CreateTag();
    FreeImage_SetTagKey(tag, "Comment");
    FreeImage_SetTagType(tag, FIDT_ASCII);
    FreeImage_SetTagCount(tag, DWORD(std::strlen(text) + 1));
    FreeImage_SetTagLength(tag, DWORD(std::strlen(text) + 1));
    FreeImage_SetTagValue(tag, text);
    FreeImage_SetMetadata(FIMD_COMMENTS, dib, "Comment", tag);
    FreeImage_DeleteTag(tag);
}

// Everything callers can read from a bitmap, compared; texts of the tags
// only on one thread (FreeImage_TagToString has one buffer).
void IsolatedExpectSameBitmap(FIBITMAP* want, FIBITMAP* got, bool texts)
{
    ASSERT_NE(want, nullptr);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(FreeImage_GetImageType(got), FreeImage_GetImageType(want));
    ASSERT_EQ(FreeImage_GetWidth(got), FreeImage_GetWidth(want));
    ASSERT_EQ(FreeImage_GetHeight(got), FreeImage_GetHeight(want));
    ASSERT_EQ(FreeImage_GetBPP(got), FreeImage_GetBPP(want));
    EXPECT_EQ(FreeImage_GetRedMask(got), FreeImage_GetRedMask(want));
    EXPECT_EQ(FreeImage_GetGreenMask(got), FreeImage_GetGreenMask(want));
    EXPECT_EQ(FreeImage_GetBlueMask(got), FreeImage_GetBlueMask(want));
    EXPECT_EQ(FreeImage_GetColorType(got), FreeImage_GetColorType(want));
    ASSERT_EQ(FreeImage_HasPixels(got), FreeImage_HasPixels(want));
    ASSERT_EQ(FreeImage_GetColorsUsed(got), FreeImage_GetColorsUsed(want));
    if (FreeImage_GetPalette(want))
        EXPECT_EQ(std::memcmp(FreeImage_GetPalette(got), FreeImage_GetPalette(want),
                              FreeImage_GetColorsUsed(want) * sizeof(RGBQUAD)),
                  0);
    ASSERT_EQ(FreeImage_GetTransparencyCount(got), FreeImage_GetTransparencyCount(want));
    if (FreeImage_GetTransparencyCount(want))
        EXPECT_EQ(std::memcmp(FreeImage_GetTransparencyTable(got), FreeImage_GetTransparencyTable(want),
                              FreeImage_GetTransparencyCount(want)),
                  0);
    EXPECT_EQ(FreeImage_IsTransparent(got), FreeImage_IsTransparent(want));
    EXPECT_EQ(FreeImage_GetTransparentIndex(got), FreeImage_GetTransparentIndex(want));
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(got), FreeImage_GetDotsPerMeterX(want));
    EXPECT_EQ(FreeImage_GetDotsPerMeterY(got), FreeImage_GetDotsPerMeterY(want));
    ASSERT_EQ(FreeImage_HasBackgroundColor(got), FreeImage_HasBackgroundColor(want));
    if (FreeImage_HasBackgroundColor(want)) {
        RGBQUAD a{}, b{};
        FreeImage_GetBackgroundColor(want, &a);
        FreeImage_GetBackgroundColor(got, &b);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
    }
    const FIICCPROFILE* iccWant = FreeImage_GetICCProfile(want);
    const FIICCPROFILE* iccGot = FreeImage_GetICCProfile(got);
    EXPECT_EQ(iccGot->flags, iccWant->flags);
    ASSERT_EQ(iccGot->size, iccWant->size);
    if (iccWant->size)
        EXPECT_EQ(std::memcmp(iccGot->data, iccWant->data, iccWant->size), 0);
    for (int model = FIMD_COMMENTS; model <= FIMD_EXIF_RAW; ++model) {
        SCOPED_TRACE(model);
        const auto md = FREE_IMAGE_MDMODEL(model);
        EXPECT_EQ(FreeImage_GetMetadataCount(md, got), FreeImage_GetMetadataCount(md, want));
        FITAG* tag = nullptr;
        FIMETADATA* search = FreeImage_FindFirstMetadata(md, want, &tag);
        if (!search)
            continue;
        do {
            SCOPED_TRACE(FreeImage_GetTagKey(tag));
            FITAG* other = nullptr;
            ASSERT_TRUE(FreeImage_GetMetadata(md, got, FreeImage_GetTagKey(tag), &other) && other);
            EXPECT_EQ(FreeImage_GetTagID(other), FreeImage_GetTagID(tag));
            EXPECT_EQ(FreeImage_GetTagType(other), FreeImage_GetTagType(tag));
            EXPECT_EQ(FreeImage_GetTagCount(other), FreeImage_GetTagCount(tag));
            ASSERT_EQ(FreeImage_GetTagLength(other), FreeImage_GetTagLength(tag));
            const char* d1 = FreeImage_GetTagDescription(tag);
            const char* d2 = FreeImage_GetTagDescription(other);
            EXPECT_EQ(std::string(d1 ? d1 : ""), std::string(d2 ? d2 : ""));
            if (FreeImage_GetTagLength(tag))
                EXPECT_EQ(std::memcmp(FreeImage_GetTagValue(other), FreeImage_GetTagValue(tag),
                                      FreeImage_GetTagLength(tag)),
                          0);
            if (texts) {
                const std::string text = FreeImage_TagToString(md, tag);
                EXPECT_EQ(std::string(FreeImage_TagToString(md, other)), text);
            }
        } while (FreeImage_FindNextMetadata(search, &tag));
        FreeImage_FindCloseMetadata(search);
    }
    if (FreeImage_HasPixels(want)) {
        const unsigned line = FreeImage_GetLine(want);
        for (unsigned y = 0; y < FreeImage_GetHeight(want); ++y)
            ASSERT_EQ(std::memcmp(FreeImage_GetScanLine(got, int(y)), FreeImage_GetScanLine(want, int(y)), line), 0)
                << "row " << y;
    }
    ASSERT_EQ(FreeImage_GetThumbnail(got) != nullptr, FreeImage_GetThumbnail(want) != nullptr);
    if (FreeImage_GetThumbnail(want))
        IsolatedExpectSameBitmap(FreeImage_GetThumbnail(want), FreeImage_GetThumbnail(got), texts);
}

// An 8-bit BMP run-length coded as ImageMagick and others write it (FreeImage's
// own RLE writer ends the last row with an end of line its reader refuses).
QByteArray IsolatedRle8(FIBITMAP* dib)
{
    FIBITMAP* plain = FreeImage_Clone(dib);
    QByteArray raw = IsolatedSave(plain, FIF_BMP, 0);
    FreeImage_Unload(plain);
    return TestSupport::BmpToRle8(raw);
}

struct SIsolatedCase
{
    const char* name;
    FREE_IMAGE_FORMAT fif;
    QByteArray bytes;
    int flags;
};

// The files of the round-trip table, written at test time.
std::vector<SIsolatedCase> IsolatedCases(const QString& dir)
{
    std::vector<SIsolatedCase> cases;
    auto add = [&](const char* name, FREE_IMAGE_FORMAT fif, FIBITMAP* dib, int saveFlags, int loadFlags) {
        if (!dib)
            return;
        cases.push_back({ name, fif, IsolatedSave(dib, fif, saveFlags), loadFlags });
        FreeImage_Unload(dib);
    };
    add("bmp 24", FIF_BMP, IsolatedPicture(FIT_BITMAP, 24, 61, 37), 0, 0);
    add("bmp 24 header", FIF_BMP, IsolatedPicture(FIT_BITMAP, 24, 61, 37), 0, FIF_LOAD_NOPIXELS);
    add("bmp 32", FIF_BMP, IsolatedPicture(FIT_BITMAP, 32, 40, 30), 0, 0);
    if (FIBITMAP* rle = IsolatedPicture(FIT_BITMAP, 8, 64, 20)) {
        cases.push_back({ "bmp 8 rle", FIF_BMP, IsolatedRle8(rle), 0 });
        FreeImage_Unload(rle);
    }
    FIBITMAP* gif = IsolatedPicture(FIT_BITMAP, 8, 50, 33);
    if (gif) {
        FreeImage_SetTransparentIndex(gif, 3);
        IsolatedAddComment(gif, "GIF comment");
    }
    add("gif", FIF_GIF, gif, 0, 0);
    add("ppm 16", FIF_PPM, IsolatedPicture(FIT_RGB16, 48, 33, 21), PNM_SAVE_RAW, 0);
    add("pgm ascii", FIF_PGM, IsolatedPicture(FIT_BITMAP, 7, 17, 9), PNM_SAVE_ASCII, 0);
    add("tga 32", FIF_TARGA, IsolatedPicture(FIT_BITMAP, 32, 45, 28), 0, 0);
    add("tga 24 rle", FIF_TARGA, IsolatedPicture(FIT_BITMAP, 24, 45, 28), TARGA_SAVE_RLE, 0);
    FIBITMAP* psd = IsolatedPicture(FIT_BITMAP, 24, 36, 24);
    if (psd)
        IsolatedAddIcc(psd);
    add("psd", FIF_PSD, psd, 0, 0);
    add("hdr", FIF_HDR, IsolatedPicture(FIT_RGBF, 96, 31, 19), 0, 0);
    add("pfm", FIF_PFM, IsolatedPicture(FIT_RGBF, 96, 31, 19), 0, 0);
    FIBITMAP* jpeg = IsolatedPicture(FIT_BITMAP, 24, 64, 48);
    if (jpeg) {
        IsolatedAddIcc(jpeg);
        IsolatedAddComment(jpeg, "JPEG comment");
    }
    add("jpeg icc", FIF_JPEG, jpeg, JPEG_QUALITYGOOD, JPEG_ACCURATE | JPEG_EXIFROTATE);
    // (no ICC profile: FreeImage's TIFF reader damages its own heap on one)
    add("tiff 16", FIF_TIFF, IsolatedPicture(FIT_RGB16, 48, 40, 26), TIFF_LZW, 0);
    // Real EXIF (written by exiv2): orientation, camera, exposure.
    const TestExif::Tags exif = { { "Exif.Image.Make", "Tarvo" },
                                  { "Exif.Image.Model", "Isolated" },
                                  { "Exif.Image.Orientation", "6" },
                                  { "Exif.Photo.ExposureTime", "1/125" },
                                  { "Exif.Photo.ISOSpeedRatings", "200" },
                                  { "Exif.Image.DateTime", "2024:05:06 07:08:09" } };
    for (const char* name : { "exif.jpg", "exif.tif" }) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(name);
        if (TestExif::WritePicture(path, 48, 32, 3780, exif)) {
            const bool jpg = QLatin1String(name).endsWith(QLatin1String("jpg"));
            cases.push_back({ name, jpg ? FIF_JPEG : FIF_TIFF, IsolatedReadFile(path),
                              jpg ? JPEG_ACCURATE | JPEG_EXIFROTATE : 0 });
            if (jpg)
                cases.push_back({ "exif.jpg header", FIF_JPEG, IsolatedReadFile(path), FIF_LOAD_NOPIXELS });
        }
    }
    return cases;
}

QString IsolatedDataFile(const char* name)
{
    return QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile/") + QLatin1String(name);
}

// A w x h 8-bit BMP of one colour, run-length coded: a few bytes a row.
QByteArray IsolatedFlatRleBmp(int w, int h)
{
    FIBITMAP* dib = FreeImage_Allocate(w, h, 8);
    RGBQUAD* palette = FreeImage_GetPalette(dib);
    for (int i = 0; i < 256; ++i)
        palette[i] = RGBQUAD{ BYTE(i), BYTE(i), BYTE(i), 0 };
    const QByteArray bytes = IsolatedRle8(dib);
    FreeImage_Unload(dib);
    return bytes;
}

} // namespace

TEST(ImageDecodeIsolated, GivesWhatFreeImageGivesInProcess)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<SIsolatedCase> cases = IsolatedCases(dir.path());
    ASSERT_EQ(cases.size(), 17u);
    for (const SIsolatedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        FIBITMAP* want = IsolatedReference(c.fif, c.bytes, c.flags);
        ASSERT_NE(want, nullptr);
        FIBITMAP* got = nullptr;
        QString reason;
        ASSERT_EQ(IsolatedDecode(c.fif, c.bytes, c.flags, &got, &reason), EOutcome::Decoded) << reason.toStdString();
        IsolatedExpectSameBitmap(want, got, true);
        FreeImage_Unload(want);
        FreeImage_Unload(got);
    }
}

TEST(ImageDecodeIsolated, FaultingDecoderEndsOnlyItsChild)
{
    const QByteArray bytes = IsolatedSave(IsolatedPicture(FIT_BITMAP, 24, 20, 10), FIF_BMP, 0);
    ImageDecode::SetIsolatedChildrenFaultForTests(ImageDecode::EChildFaultForTests::Crash);
    FIBITMAP* dib = nullptr;
    QString reason;
    const EOutcome outcome = IsolatedDecode(FIF_BMP, bytes, 0, &dib, &reason);
    ImageDecode::SetIsolatedChildrenFaultForTests(ImageDecode::EChildFaultForTests::None);
    EXPECT_EQ(outcome, EOutcome::Damaged);
    EXPECT_EQ(dib, nullptr);
    EXPECT_EQ(reason, QStringLiteral("der Decoder ist abgestürzt (Signal %1)").arg(SIGSEGV));
    // the next child decodes
    ASSERT_EQ(IsolatedDecode(FIF_BMP, bytes, 0, &dib, &reason), EOutcome::Decoded);
    FreeImage_Unload(dib);
}

TEST(ImageDecodeIsolated, ChildOverItsCpuOrWallTimeIsEnded)
{
    const QByteArray bytes = IsolatedSave(IsolatedPicture(FIT_BITMAP, 24, 20, 10), FIF_BMP, 0);
    const ImageDecode::SIsolationLimits normal = ImageDecode::IsolationLimits();
    ImageDecode::SIsolationLimits tight = normal;
    tight.cpuSeconds = 1;
    tight.wallSeconds = 2;
    ImageDecode::SetIsolationLimits(tight);
    // spinning: ended by its CPU limit; blocked: by the wait's limit
    for (auto fault : { ImageDecode::EChildFaultForTests::Spin, ImageDecode::EChildFaultForTests::Block }) {
        ImageDecode::SetIsolatedChildrenFaultForTests(fault);
        FIBITMAP* dib = nullptr;
        QString reason;
        const EOutcome outcome = IsolatedDecode(FIF_BMP, bytes, 0, &dib, &reason);
        ImageDecode::SetIsolatedChildrenFaultForTests(ImageDecode::EChildFaultForTests::None);
        EXPECT_EQ(outcome, EOutcome::Damaged);
        EXPECT_EQ(dib, nullptr);
        EXPECT_EQ(reason, QStringLiteral("das Dekodieren dauert zu lange"));
    }
    ImageDecode::SetIsolationLimits(normal);
}

TEST(ImageDecodeIsolated, FilesThatMakeFreeImageFaultNeverEndThisProcess)
{
    // FreeImage's JPEG reader follows a wrong EXIF offset out of its buffer
    // (a segmentation fault in a small process); its PICT reader writes past
    // its row buffer on these two (found by AddressSanitizer, silent heap
    // damage without it). Whatever the child gives, this process goes on.
    struct SFault
    {
        const char* name;
        FREE_IMAGE_FORMAT fif;
        int flags;
    };
    for (const SFault& f : { SFault{ "jpeg_exif_segv_a.jpg", FIF_JPEG, JPEG_ACCURATE | JPEG_EXIFROTATE },
                             SFault{ "pict_packbits_zeroed.pict", FIF_PICT, 0 },
                             SFault{ "pict_rowbytes_1byte.pict", FIF_PICT, 0 } }) {
        SCOPED_TRACE(f.name);
        const QByteArray bytes = IsolatedReadFile(IsolatedDataFile(f.name));
        ASSERT_FALSE(bytes.isEmpty());
        for (int i = 0; i < 3; ++i) {
            FIBITMAP* dib = nullptr;
            QString reason;
            if (IsolatedDecode(f.fif, bytes, f.flags, &dib, &reason) == EOutcome::Decoded) {
                ASSERT_NE(dib, nullptr);
                EXPECT_LE(FreeImage_GetWidth(dib), 64u);
                FreeImage_Unload(dib);
            } else {
                EXPECT_EQ(dib, nullptr);
            }
        }
    }
}

TEST(ImageDecodeIsolated, ChildOverItsMemoryLimitGivesDamaged)
{
    // 64 MB of pixels from a file of half a megabyte.
    const QByteArray bytes = IsolatedFlatRleBmp(8192, 8192);
    ASSERT_LT(bytes.size(), 1 << 20);
    const ImageDecode::SIsolationLimits normal = ImageDecode::IsolationLimits();
    FIBITMAP* dib = nullptr;
    QString reason;
    ASSERT_EQ(IsolatedDecode(FIF_BMP, bytes, 0, &dib, &reason), EOutcome::Decoded) << reason.toStdString();
    FreeImage_Unload(dib);
    dib = nullptr;

    ImageDecode::SIsolationLimits tight = normal;
    tight.memoryBytes = 4 << 20;
    ImageDecode::SetIsolationLimits(tight);
    const EOutcome outcome = IsolatedDecode(FIF_BMP, bytes, 0, &dib, &reason);
    ImageDecode::SetIsolationLimits(normal);
    EXPECT_EQ(outcome, EOutcome::Damaged);
    EXPECT_EQ(dib, nullptr);
    EXPECT_TRUE(reason.contains(QStringLiteral("Speicher"))) << reason.toStdString();
}

TEST(ImageDecodeIsolated, SeveralThreadsDecodeAtOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<SIsolatedCase> cases = IsolatedCases(dir.path());
    std::vector<FIBITMAP*> want;
    for (const SIsolatedCase& c : cases)
        want.push_back(IsolatedReference(c.fif, c.bytes, c.flags));
    constexpr int c_iThreads = 6;
    std::vector<std::vector<FIBITMAP*>> got(c_iThreads, std::vector<FIBITMAP*>(cases.size(), nullptr));
    std::vector<int> crashes(c_iThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < c_iThreads; ++t)
        threads.emplace_back([&, t] {
            for (size_t i = 0; i < cases.size(); ++i) {
                const size_t k = (i + size_t(t) * 3) % cases.size();
                QString reason;
                IsolatedDecode(cases[k].fif, cases[k].bytes, cases[k].flags, &got[size_t(t)][k], &reason);
                // between them, a child that faults
                ImageDecode::SetIsolatedChildrenFaultForTests(ImageDecode::EChildFaultForTests::Crash);
                FIBITMAP* none = nullptr;
                if (IsolatedDecode(cases[k].fif, cases[k].bytes, cases[k].flags, &none, &reason) ==
                        EOutcome::Damaged &&
                    !none)
                    ++crashes[size_t(t)];
                ImageDecode::SetIsolatedChildrenFaultForTests(ImageDecode::EChildFaultForTests::None);
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < c_iThreads; ++t) {
        EXPECT_EQ(crashes[size_t(t)], int(cases.size()));
        for (size_t k = 0; k < cases.size(); ++k) {
            SCOPED_TRACE(cases[k].name);
            IsolatedExpectSameBitmap(want[k], got[size_t(t)][k], false);
            if (got[size_t(t)][k])
                FreeImage_Unload(got[size_t(t)][k]);
        }
    }
    for (FIBITMAP* w : want)
        FreeImage_Unload(w);
}

TEST(ImageDecodeIsolated, MissingDecoderProgramRefusesTheFileNamingIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FIBITMAP* picture = IsolatedPicture(FIT_BITMAP, 24, 20, 10);
    const QByteArray bytes = IsolatedSave(picture, FIF_BMP, 0);
    FreeImage_Unload(picture);
    const QString path = dir.filePath(QStringLiteral("rare.bmp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    // no program there; an executable file that is no program
    QFile junk(dir.filePath(QStringLiteral("junk-decoder")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("\x7f" "ELF not really");
    junk.close();
    ASSERT_TRUE(junk.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    struct SProgramCase
    {
        QString program;
        const char* reason;
    };
    for (const SProgramCase& c : { SProgramCase{ dir.filePath(QStringLiteral("tarvo-decoder")),
                                                 "das Dekodierprogramm tarvo-decoder fehlt" },
                                   SProgramCase{ junk.fileName(), "der Decoder ist an der Datei gescheitert" } }) {
        SCOPED_TRACE(c.program.toStdString());
        const QByteArray name = QFile::encodeName(c.program);
        ImageDecode::SetDecoderProgramForTests(name.constData());
        QString error;
        FIBITMAP* dib = LoadImageFileChecked(FIF_BMP, path, 0, &error);
        ImageDecode::SetDecoderProgramForTests(nullptr);
        EXPECT_EQ(dib, nullptr);
        if (dib)
            FreeImage_Unload(dib);
        EXPECT_TRUE(error.contains(QStringLiteral("rare.bmp"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
    // the program found again
    QString error;
    FIBITMAP* dib = LoadImageFileChecked(FIF_BMP, path, 0, &error);
    ASSERT_NE(dib, nullptr) << error.toStdString();
    FreeImage_Unload(dib);
}

// The decoder program started by hand: it runs only as the program starts
// it (its arguments, this process as its parent, the file and the result as
// regular files at their descriptors), else it ends before decoding.
TEST(ImageDecodeIsolated, DecoderProgramRefusesToRunWithoutItsDescriptors)
{
    FIBITMAP* picture = IsolatedPicture(FIT_BITMAP, 24, 20, 10);
    const QByteArray bytes = IsolatedSave(picture, FIF_BMP, 0);
    FreeImage_Unload(picture);
    const std::string program = ImageDecode::DecoderBuildPath();
    ASSERT_EQ(::access(program.c_str(), X_OK), 0) << program;
    enum EInput { eNone, eFile, ePipe };
    struct SDecoderRun
    {
        const char* name;
        bool ownArguments;
        pid_t parent;
        EInput input, result;
        int exitCode;
    };
    for (const SDecoderRun& c : {
             SDecoderRun{ "as the program starts it", true, ::getpid(), eFile, eFile, 0 },
             SDecoderRun{ "another argument count", false, ::getpid(), eFile, eFile, IsoWire::c_iExitUsage },
             SDecoderRun{ "another parent", true, 1, eFile, eFile, IsoWire::c_iExitSetup },
             SDecoderRun{ "no descriptors", true, ::getpid(), eNone, eNone, IsoWire::c_iExitSetup },
             SDecoderRun{ "no result", true, ::getpid(), eFile, eNone, IsoWire::c_iExitSetup },
             SDecoderRun{ "a pipe for the result", true, ::getpid(), eFile, ePipe, IsoWire::c_iExitSetup },
             SDecoderRun{ "a pipe for the file", true, ::getpid(), ePipe, eFile, IsoWire::c_iExitSetup } }) {
        SCOPED_TRACE(c.name);
        // every descriptor of the test above the decoder's
        std::vector<int> open;
        auto high = [&](int fd) {
            EXPECT_GE(fd, 0);
            const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
            ::close(fd);
            open.push_back(moved);
            return moved;
        };
        auto descriptor = [&](EInput kind, bool withFile) {
            if (kind == eNone)
                return -1;
            int fd = -1;
            if (kind == ePipe) {
                int fds[2] = { -1, -1 };
                EXPECT_EQ(::pipe(fds), 0);
                const int readEnd = high(fds[0]), writeEnd = high(fds[1]);
                fd = withFile ? readEnd : writeEnd;
                if (withFile)
                    EXPECT_EQ(::write(writeEnd, bytes.constData(), size_t(bytes.size())), bytes.size());
            } else {
                fd = high(::memfd_create("decoder-test", 0));
                if (withFile)
                    EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
            }
            return fd;
        };
        const int input = descriptor(c.input, true), result = descriptor(c.result, false);
        const int spare = high(::open("/dev/null", O_RDONLY));
        std::vector<std::string> args = { program, std::to_string(FIF_BMP), "0", "-1", "0", "10",
                                          std::to_string(c.parent), "0", "0" };
        if (!c.ownArguments)
            args.pop_back();
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ASSERT_EQ(::posix_spawn_file_actions_init(&actions), 0);
        // the decoder's descriptors (a slot left empty: taken, then closed),
        // none above them
        for (const auto& [source, slot] : { std::pair{ input, IsoWire::c_iInputFd },
                                            std::pair{ result, IsoWire::c_iResultFd } }) {
            ::posix_spawn_file_actions_adddup2(&actions, source >= 0 ? source : spare, slot);
            if (source < 0)
                ::posix_spawn_file_actions_addclose(&actions, slot);
        }
        ::posix_spawn_file_actions_addclosefrom_np(&actions, IsoWire::c_iResultFd + 1);
        pid_t pid = -1;
        const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(spawned, 0);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        if (c.exitCode == 0) {
            quint32 magic = 0;
            EXPECT_EQ(::pread(result, &magic, sizeof(magic), 0), ssize_t(sizeof(magic)));
            EXPECT_EQ(magic, IsoWire::c_uMagic);
        }
        for (const int fd : open)
            ::close(fd);
    }
}

// ---- The child's memory is its own ------------------------------------------------------

TEST(ImageDecodeIsolated, ChildHoldsNothingOfThisProcessesMemory)
{
    // A word of this run, written all over this process's heap: blocks of
    // many sizes, some freed, some kept while the children run. A child that
    // is a copy of this process holds it wherever a library reads past its
    // buffers; a child started afresh does not. The child is given only the
    // word's complement; PlantMarker shows that its look finds the word.
    std::random_device random;
    quint64 marker = 0;
    while (marker == 0 || marker == ~quint64(0))
        marker = (quint64(random()) << 32) ^ random();
    std::vector<std::vector<quint64>> kept;
    for (size_t words = 2; words < (size_t(1) << 18); words = words * 3 / 2 + 1) {
        for (int i = 0; i < 4; ++i) {
            std::vector<quint64> block(words, marker);
            if (i % 2)
                kept.push_back(std::move(block));
        }
    }
    ImageDecode::SetIsolatedChildrenMarkerForTests(marker);
    FIBITMAP* picture = IsolatedPicture(FIT_BITMAP, 24, 20, 10);
    const QByteArray bytes = IsolatedSave(picture, FIF_BMP, 0);
    FreeImage_Unload(picture);
    struct SMarkerCase
    {
        ImageDecode::EChildFaultForTests fault;
        EOutcome outcome;
        const char* reason;
    };
    for (const SMarkerCase& c :
         { SMarkerCase{ ImageDecode::EChildFaultForTests::FindMarker, EOutcome::Decoded, "" },
           SMarkerCase{ ImageDecode::EChildFaultForTests::PlantMarker, EOutcome::Damaged,
                        "the decoder's memory holds the marker" } }) {
        SCOPED_TRACE(int(c.fault));
        ImageDecode::SetIsolatedChildrenFaultForTests(c.fault);
        FIBITMAP* dib = nullptr;
        QString reason;
        const EOutcome outcome = IsolatedDecode(FIF_BMP, bytes, 0, &dib, &reason);
        ImageDecode::SetIsolatedChildrenFaultForTests(ImageDecode::EChildFaultForTests::None);
        EXPECT_EQ(outcome, c.outcome) << reason.toStdString();
        EXPECT_EQ(reason.toStdString(), c.reason);
        EXPECT_EQ(dib != nullptr, c.outcome == EOutcome::Decoded);
        if (dib) {
            EXPECT_EQ(FreeImage_GetWidth(dib), 20u);
            FreeImage_Unload(dib);
        }
    }
    ImageDecode::SetIsolatedChildrenMarkerForTests(0);
    EXPECT_EQ(kept.front().front(), marker);
}

// ---- Damaged files: one picture whatever the heap held ------------------------------------

namespace {

// Files whose decoders leave parts of their buffers unwritten: the collected
// ones (a DNG cut inside its raw data, a PCX and a run-length TGA whose data
// ends before their rows) and damaged files of other formats made here.
// The PSD's width was raised from 13 to 1,300: its run-length rows fill the
// first 13 bytes of FreeImage's row buffer.
struct SIsolatedDamaged
{
    const char* file;
    FREE_IMAGE_FORMAT fif;
    // "decoded <width>x<height>", "refused", or "short": refused as a file
    // that ends before its image data
    const char* outcome;
};

const SIsolatedDamaged c_IsolatedDamaged[] = {
    { "dng_cfa_truncated_uninit.dng", FIF_RAW, "short" },
    { "pcx_1bit_lastrow_uninit.pcx", FIF_PCX, "decoded 53x37" },
    // 560 bytes of runs for 592 rows
    { "tga_rle_pal_nondeterministic_b.tga", FIF_TARGA, "short" },
    // the rows' ends never written
    { "psd_rle_rows_short_of_width.psd", FIF_PSD,
      "refused: der Decoder hat Teile des Bildes nicht geschrieben (Zeilen 1 bis 9)" },
};

// What the child gives for the file, as a line: the refusal and its reason,
// or the bitmap's kind and size and a digest of its palette, transparency
// and pixels.
std::string IsolatedOutcome(const SIsolatedDamaged& c)
{
    const QByteArray bytes = IsolatedReadFile(IsolatedDataFile(c.file));
    if (bytes.isEmpty())
        return "missing";
    FIBITMAP* dib = nullptr;
    QString reason;
    if (IsolatedDecode(c.fif, bytes, 0, &dib, &reason) != EOutcome::Decoded || !dib)
        return "refused: " + reason.toStdString();
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const unsigned height = FreeImage_GetHeight(dib);
    for (unsigned y = 0; y < height; ++y)
        digest.addData(QByteArrayView(reinterpret_cast<const char*>(FreeImage_GetScanLine(dib, int(y))),
                                      qsizetype(FreeImage_GetLine(dib))));
    if (const RGBQUAD* palette = FreeImage_GetPalette(dib))
        digest.addData(QByteArrayView(reinterpret_cast<const char*>(palette),
                                      qsizetype(FreeImage_GetColorsUsed(dib) * sizeof(RGBQUAD))));
    digest.addData(QByteArrayView(reinterpret_cast<const char*>(FreeImage_GetTransparencyTable(dib)),
                                  qsizetype(FreeImage_GetTransparencyCount(dib))));
    const std::string line = "decoded " + std::to_string(FreeImage_GetWidth(dib)) + "x" + std::to_string(height) +
                             " type " + std::to_string(FreeImage_GetImageType(dib)) + " bpp " +
                             std::to_string(FreeImage_GetBPP(dib)) + " " + digest.result().toHex().toStdString();
    FreeImage_Unload(dib);
    return line;
}

void ExpectIsolatedOutcome(const SIsolatedDamaged& c, const std::string& got)
{
    if (std::strcmp(c.outcome, "short") == 0)
        EXPECT_EQ(got, "refused: " + ImageDecode::ReasonShortFile().toStdString());
    else
        EXPECT_EQ(got.substr(0, std::strlen(c.outcome)), std::string(c.outcome)) << got;
}

} // namespace

namespace {

// A w x h DNG in one strip, the samples last in the file.
QByteArray IsolatedDng(int width, int height)
{
    return TestSupport::CfaDngFile(width, height, height, [](int x, int y) {
        return uint16_t((x * 37 + y * 91 + (x * y) % 200) % 4000);
    });
}

} // namespace

TEST(ImageDecodeIsolated, WhatThisProcessesHeapHeldNeverReachesADamagedFilesPicture)
{
    // A child is a copy of this process: its decoders get their buffers from
    // the heap filled here, each time with another pattern.
    std::vector<std::string> first;
    for (unsigned char pattern : { 0x01, 0x5a, 0xff }) {
        SCOPED_TRACE(int(pattern));
        for (size_t i = 0; i < std::size(c_IsolatedDamaged); ++i) {
            const SIsolatedDamaged& c = c_IsolatedDamaged[i];
            SCOPED_TRACE(c.file);
            TestSupport::HeapFillDetail::FillFreedBlocks(pattern);
            const std::string got = IsolatedOutcome(c);
            ExpectIsolatedOutcome(c, got);
            if (first.size() <= i)
                first.push_back(got);
            else
                EXPECT_EQ(got, first[i]);
        }
    }
}

TEST(ImageDecodeIsolated, DamagedFilesDecodeAlikeInFreshProcessesWhateverTheirHeapFill)
{
    const auto decode = [](const QString& path, QString* error) -> FIBITMAP* {
        for (const SIsolatedDamaged& c : c_IsolatedDamaged) {
            if (QFileInfo(path).fileName() != QLatin1String(c.file))
                continue;
            FIBITMAP* dib = nullptr;
            if (IsolatedDecode(c.fif, IsolatedReadFile(path), 0, &dib, error) == EOutcome::Decoded)
                return dib;
            if (dib)
                FreeImage_Unload(dib);
            return nullptr;
        }
        *error = QStringLiteral("not in the table");
        return nullptr;
    };
    if (TestSupport::DecodeAsHeapFillChild(decode))
        return;
    QStringList paths;
    for (const SIsolatedDamaged& c : c_IsolatedDamaged)
        paths << IsolatedDataFile(c.file);
    QString failure;
    const auto results = TestSupport::DecodeUnderTwoHeapFills(paths, &failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    for (size_t i = 0; i < std::size(c_IsolatedDamaged); ++i) {
        const SIsolatedDamaged& c = c_IsolatedDamaged[i];
        SCOPED_TRACE(c.file);
        const TestSupport::SFillDecoded& first = results[i][0];
        ExpectIsolatedOutcome(c, first.loaded ? "decoded " + std::to_string(first.width) + "x" +
                                                    std::to_string(first.height)
                                              : "refused: " + first.error.toStdString());
        EXPECT_TRUE(results[i][1] == first) << "the outcome or the pixels differ with the heap's fill";
    }
}

TEST(ImageDecodeIsolated, RawWhoseDataIsCutShortIsRefusedAndTheWholeFileLoads)
{
    // LibRaw fills what it cannot read with what its buffer held; it only
    // reports that the data ran out.
    const QByteArray whole = IsolatedDng(64, 48);
    FIBITMAP* dib = nullptr;
    QString reason;
    ASSERT_EQ(IsolatedDecode(FIF_RAW, whole, RAW_DEFAULT, &dib, &reason), EOutcome::Decoded) << reason.toStdString();
    EXPECT_EQ(FreeImage_GetImageType(dib), FIT_RGB16);
    EXPECT_EQ(FreeImage_GetWidth(dib), 64u);
    EXPECT_EQ(FreeImage_GetHeight(dib), 48u);
    FreeImage_Unload(dib);
    for (int cut : { 1, 2, 3001 }) {
        SCOPED_TRACE(cut);
        dib = nullptr;
        EXPECT_EQ(IsolatedDecode(FIF_RAW, whole.left(whole.size() - cut), RAW_DEFAULT, &dib, &reason),
                  EOutcome::Damaged);
        EXPECT_EQ(dib, nullptr);
        EXPECT_EQ(reason.toStdString(), ImageDecode::ReasonShortFile().toStdString());
    }
}

// ---- DNG raw data in strips ------------------------------------------------------------

namespace {

// What the child gives for the file, as a line: the refusal and its reason,
// or the bitmap's kind and size and a digest of its pixels.
std::string IsolatedRawOutcome(const QByteArray& bytes, int flags)
{
    FIBITMAP* dib = nullptr;
    QString reason;
    if (IsolatedDecode(FIF_RAW, bytes, flags, &dib, &reason) != EOutcome::Decoded || !dib)
        return "refused: " + reason.toStdString();
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const unsigned height = FreeImage_GetHeight(dib);
    for (unsigned y = 0; y < height; ++y)
        digest.addData(QByteArrayView(reinterpret_cast<const char*>(FreeImage_GetScanLine(dib, int(y))),
                                      qsizetype(FreeImage_GetLine(dib))));
    const std::string line = "decoded " + std::to_string(FreeImage_GetWidth(dib)) + "x" + std::to_string(height) +
                             " type " + std::to_string(FreeImage_GetImageType(dib)) + " " +
                             digest.result().toHex().toStdString();
    FreeImage_Unload(dib);
    return line;
}

// The program's structure check of the bytes as a RAW file: empty when it
// passes, else its reason.
std::string IsolatedRawCheckRefusal(const QByteArray& bytes)
{
    const int fd = ::memfd_create("raw", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) {
        if (fd >= 0)
            ::close(fd);
        return "not written";
    }
    QString reason;
    qint64 maxPixels = -1;
    const bool passes = ImageFileCheck::CheckStructure(fd, bytes.size(), FIF_RAW, false, &reason, &maxPixels);
    ::close(fd);
    return passes ? std::string() : "refused: " + reason.toStdString();
}

// The decoder's own heap setting (cleared blocks) and two fills.
constexpr int c_IsolatedDecoderFills[] = { -1, 0x55, 0xaa };
// The decoder's own setting again at the end of a scope.
struct SIsolatedOwnFillAfter
{
    ~SIsolatedOwnFillAfter() { ImageDecode::SetDecoderHeapFillForTests(-1); }
};

// The 48 x 32 mosaic of the DNGs made here (12-bit samples), and the 8-bit
// RGB picture of the linear raw ones.
constexpr int c_iIsolatedDngW = 48, c_iIsolatedDngH = 32;

uint16_t IsolatedMosaic(int x, int y)
{
    return uint16_t((x * 37 + y * 91 + (x * y) % 200) % 4000);
}

uint8_t IsolatedLinear(int x, int y, int c)
{
    return uint8_t(c == 0 ? x * 5 + y : c == 1 ? 200 - y * 4 + x : (x * y) % 251);
}

// Rows y0 .. y0 + rows - 1 of the image as one unit of its coding:
// lossless JPEG of two components (each JPEG pixel two neighbours of a row),
// or FreeImage's baseline JPEG of the RGB rows.
QByteArray IsolatedDngUnit(uint16_t compression, int y0, int rows)
{
    if (compression == 7)
        return TestSupport::CfaLosslessJpegUnit(0, y0, c_iIsolatedDngW, rows, IsolatedMosaic);
    FIBITMAP* rgb = FreeImage_Allocate(c_iIsolatedDngW, rows, 24);
    for (int y = 0; y < rows; ++y) {
        BYTE* line = FreeImage_GetScanLine(rgb, rows - 1 - y);
        for (int x = 0; x < c_iIsolatedDngW; ++x) {
            line[3 * x + FI_RGBA_RED] = IsolatedLinear(x, y0 + y, 0);
            line[3 * x + FI_RGBA_GREEN] = IsolatedLinear(x, y0 + y, 1);
            line[3 * x + FI_RGBA_BLUE] = IsolatedLinear(x, y0 + y, 2);
        }
    }
    const QByteArray jpeg = IsolatedSave(rgb, FIF_JPEG, JPEG_QUALITYSUPERB);
    FreeImage_Unload(rgb);
    return jpeg;
}

// The DNG of the image coded in units of rowsPerStrip rows: as strips (with
// gap bytes of no strip between them), or as tiles as wide as the image
// holding the same streams (the last one as short as the last strip);
// compression 1: the mosaic uncompressed.
QByteArray IsolatedDngOf(uint16_t compression, int rowsPerStrip, bool tiled, int gap = 0, bool bigEndian = false)
{
    if (compression == 1 && gap == 0 && !bigEndian)
        return TestSupport::CfaDngFile(c_iIsolatedDngW, c_iIsolatedDngH, rowsPerStrip, IsolatedMosaic);
    TestSupport::SDngRaw raw =
        TestSupport::DngRawLayout(c_iIsolatedDngW, c_iIsolatedDngH, compression, tiled, c_iIsolatedDngW, rowsPerStrip);
    raw.gap = gap;
    raw.bigEndian = bigEndian;
    for (int y0 = 0; y0 < c_iIsolatedDngH; y0 += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, c_iIsolatedDngH - y0);
        if (compression != 1) {
            raw.units.push_back(IsolatedDngUnit(compression, y0, rows));
            continue;
        }
        raw.units.emplace_back();
        for (int y = y0; y < y0 + rows; ++y)
            for (int x = 0; x < c_iIsolatedDngW; ++x) {
                const char low = char(IsolatedMosaic(x, y) & 0xff), high = char(IsolatedMosaic(x, y) >> 8);
                raw.units.back() += bigEndian ? QByteArray(1, high) + low : QByteArray(1, low) + high;
            }
    }
    return TestSupport::DngFile(raw);
}

struct SIsolatedDngStrips
{
    const char* name;
    uint16_t compression; // 7 lossless JPEG, 34892 lossy JPEG (linear raw)
    int rowsPerStrip;
    bool bigEndian = false;
};

const SIsolatedDngStrips c_IsolatedDngStrips[] = {
    { "lossless JPEG, one strip", 7, 32 },
    { "lossless JPEG, two strips", 7, 16 },
    { "lossless JPEG, three strips, the last of 10 rows", 7, 11 },
    { "lossless JPEG, four strips", 7, 8 },
    { "lossless JPEG, three strips, big-endian", 7, 11, true },
    { "lossy JPEG, one strip", 34892, 32 },
    { "lossy JPEG, two strips", 34892, 16 },
    { "lossy JPEG, three strips, the last of 10 rows", 34892, 11 },
    { "lossy JPEG, two strips, big-endian", 34892, 16, true },
};

// The collected DNGs of one 48 x 32 mosaic: uncompressed, and lossless JPEG
// in tiles of 16 x 16 and in two strips.
const char* const c_IsolatedCollectedDngs[] = { "dng_cfa16_plain.dng", "dng_cfa_ljpeg_tiled.dng",
                                                "dng_cfa_ljpeg_strip.dng" };

} // namespace

TEST(ImageDecodeIsolated, DngRawDataInStripsDecodesAsInTilesOrOneStripWhateverTheDecodersHeapHolds)
{
    // LibRaw reads a JPEG stream for each tile but for strips only the
    // first, and uncompressed rows on from the first strip: the rows of the
    // others must be theirs, not what the decoder's heap or the file held
    // elsewhere.
    const SIsolatedOwnFillAfter ownFillAfter;
    std::vector<std::string> first;
    for (const int fill : c_IsolatedDecoderFills) {
        SCOPED_TRACE(fill);
        ImageDecode::SetDecoderHeapFillForTests(fill);
        for (const SIsolatedDngStrips& c : c_IsolatedDngStrips) {
            SCOPED_TRACE(c.name);
            const QByteArray dng = IsolatedDngOf(c.compression, c.rowsPerStrip, false, 0, c.bigEndian);
            const std::string strips = IsolatedRawOutcome(dng, 0);
            const std::string tiles =
                IsolatedRawOutcome(IsolatedDngOf(c.compression, c.rowsPerStrip, true, 0, c.bigEndian), 0);
            EXPECT_EQ(strips.substr(0, 18), "decoded 48x32 type");
            EXPECT_EQ(strips, tiles);
            if (fill == c_IsolatedDecoderFills[0]) {
                first.push_back(strips);
                // and the program's check lets each through
                EXPECT_EQ(IsolatedRawCheckRefusal(dng), "");
                EXPECT_EQ(IsolatedRawCheckRefusal(IsolatedDngOf(c.compression, c.rowsPerStrip, true, 0, c.bigEndian)),
                          "");
            } else
                EXPECT_EQ(strips, first[size_t(&c - c_IsolatedDngStrips)]) << "another picture under another fill";
            if (c.compression == 7) {
                // the mosaic itself, uncompressed; and undeveloped, as LibRaw read it
                EXPECT_EQ(strips, IsolatedRawOutcome(IsolatedDngOf(1, c.rowsPerStrip, false), 0));
                EXPECT_EQ(IsolatedRawOutcome(dng, RAW_UNPROCESSED),
                          IsolatedRawOutcome(IsolatedDngOf(1, c_iIsolatedDngH, false), RAW_UNPROCESSED));
            }
        }
        // uncompressed strips apart from each other: LibRaw reads on from
        // the first one
        for (const auto& [rowsPerStrip, bigEndian] :
             { std::pair(16, false), std::pair(11, false), std::pair(11, true) }) {
            SCOPED_TRACE(rowsPerStrip);
            SCOPED_TRACE(bigEndian);
            for (const int flags : { 0, int(RAW_UNPROCESSED) })
                EXPECT_EQ(IsolatedRawOutcome(IsolatedDngOf(1, rowsPerStrip, false, 64, bigEndian), flags),
                          IsolatedRawOutcome(IsolatedDngOf(1, c_iIsolatedDngH, false), flags));
            EXPECT_EQ(IsolatedRawCheckRefusal(IsolatedDngOf(1, rowsPerStrip, false, 64, bigEndian)), "");
        }
        std::vector<std::string> collected;
        for (const char* name : c_IsolatedCollectedDngs) {
            SCOPED_TRACE(name);
            const QByteArray bytes = IsolatedReadFile(IsolatedDataFile(name));
            ASSERT_FALSE(bytes.isEmpty());
            collected.push_back(IsolatedRawOutcome(bytes, 0));
            EXPECT_EQ(collected.back().substr(0, 18), "decoded 48x32 type");
            EXPECT_EQ(IsolatedRawCheckRefusal(bytes), "");
            EXPECT_EQ(collected.back(), collected.front());
        }
        if (fill == c_IsolatedDecoderFills[0])
            first.push_back(collected.front());
        else
            EXPECT_EQ(collected.front(), first.back()) << "another picture under another fill";
    }
}

// ---- DNG raw data in tiles, offsets of SHORTs ------------------------------------------

namespace {

// A layout of the DNGs' 48 x 32 image (or as wide as given), and the
// layout it must decode as.
struct SIsolatedDngLayout
{
    const char* name;
    uint16_t compression; // 1 uncompressed, 7 lossless JPEG, 34892 lossy JPEG (linear raw)
    bool tiled;
    int unitWidth, unitHeight; // of a tile; of a strip: its rows
    bool bigEndian = false;
    uint16_t offsetsType = 4; // of StripOffsets or TileOffsets: LONG, or SHORT (3)
    int bits = 16;            // uncompressed: 16, or 12 packed
    int width = c_iIsolatedDngW;
    bool twoRowsAJpegRow = false; // lossless: each JPEG row two rows of its unit
    int samples = 1;              // 3: linear raw (uncompressed)
    int gap = 0;                  // bytes between the units
    bool descending = false;      // the units in the file last first
    const char* refusal = "";     // the check's reason, or empty: loads as the reference
};

const SIsolatedDngLayout c_IsolatedDngLayouts[] = {
    { "uncompressed, tiles of 16 x 16", 1, true, 16, 16 },
    { "uncompressed, tiles of 32 x 16 (the last column of tiles past the image)", 1, true, 32, 16 },
    { "uncompressed, tiles of 16 x 24 (the last row of tiles past the image)", 1, true, 16, 24 },
    { "uncompressed, tiles of 16 x 16, big-endian", 1, true, 16, 16, true },
    { "uncompressed 12-bit, 45 wide, tiles of 16 x 16 (a row ends inside a byte)", 1, true, 16, 16, false, 4, 12, 45 },
    { "uncompressed 12-bit, 45 wide, tiles of 15 x 16 (a tile's row ends inside a byte)", 1, true, 15, 16, false, 4,
      12, 45 },
    { "uncompressed, tiles of 16 x 16, SHORT offsets", 1, true, 16, 16, false, 3 },
    { "lossless JPEG, tiles of 16 x 16, SHORT offsets", 7, true, 16, 16, false, 3 },
    { "lossless JPEG, tiles of 16 x 16, SHORT offsets, big-endian", 7, true, 16, 16, true, 3 },
    { "lossless JPEG, tiles of 16 x 16, a JPEG row two rows of its tile", 7, true, 16, 16, false, 4, 16,
      c_iIsolatedDngW, true },
    { "lossy JPEG, tiles of 48 x 16, SHORT offsets", 34892, true, 48, 16, false, 3 },
    { "lossy JPEG, one strip, SHORT offset, big-endian", 34892, false, 48, 32, true, 3 },
    { "lossless JPEG, one strip, SHORT offset, big-endian", 7, false, 48, 32, true, 3 },
    { "uncompressed, one strip, SHORT offset, big-endian", 1, false, 48, 32, true, 3 },
    { "uncompressed, two strips back to back, SHORT offsets", 1, false, 48, 16, false, 3 },
    { "uncompressed, three strips back to back, SHORT offsets, big-endian", 1, false, 48, 11, true, 3 },
    // colour filter array and three-sample linear raw of 8 to 16 bits, strips
    // of odd and even sizes, with gaps, last first; tiles past the image
    { .name = "12-bit, 46 wide, strips of 3 rows (207 bytes) back to back", .compression = 1, .tiled = false,
      .unitWidth = 46, .unitHeight = 3, .bits = 12, .width = 46 },
    { .name = "8-bit, 45 wide, strips of 5 rows 64 bytes apart, last first, big-endian", .compression = 1,
      .tiled = false, .unitWidth = 45, .unitHeight = 5, .bigEndian = true, .bits = 8, .width = 45, .gap = 64,
      .descending = true },
    { .name = "uncompressed, tiles of 64 x 48 (wider and longer than the image)", .compression = 1, .tiled = true,
      .unitWidth = 64, .unitHeight = 48 },
    { .name = "linear raw 16-bit, strips of 11 rows 64 bytes apart", .compression = 1, .tiled = false,
      .unitWidth = 48, .unitHeight = 11, .samples = 3, .gap = 64 },
    { .name = "linear raw 16-bit, strips of 11 rows 64 bytes apart, big-endian", .compression = 1, .tiled = false,
      .unitWidth = 48, .unitHeight = 11, .bigEndian = true, .samples = 3, .gap = 64 },
    { .name = "linear raw 12-bit, strips of 5 rows last first, SHORT offsets", .compression = 1, .tiled = false,
      .unitWidth = 48, .unitHeight = 5, .offsetsType = 3, .bits = 12, .samples = 3, .descending = true },
    { .name = "linear raw 8-bit, tiles of 16 x 16, big-endian", .compression = 1, .tiled = true, .unitWidth = 16,
      .unitHeight = 16, .bigEndian = true, .bits = 8, .samples = 3 },
    { .name = "lossless JPEG, strips of 11 rows last first, big-endian", .compression = 7, .tiled = false,
      .unitWidth = 48, .unitHeight = 11, .bigEndian = true, .descending = true },
    { .name = "lossless JPEG, tiles of 32 x 16 (two columns, the last past the image)", .compression = 7,
      .tiled = true, .unitWidth = 32, .unitHeight = 16 },
    { .name = "lossless JPEG, one column of tiles of 64 x 48", .compression = 7, .tiled = true, .unitWidth = 64,
      .unitHeight = 48,
      .refusal = "verlustfrei JPEG-komprimierte Rohdaten in Kacheln, die breiter sind als das Bild, werden nicht "
                 "unterstützt" },
};

// The DNG of the layout: the mosaic (uncompressed or lossless JPEG), or
// the linear raw image (lossy JPEG, its units as wide as the image).
QByteArray IsolatedDngLayoutFile(const SIsolatedDngLayout& c)
{
    TestSupport::SDngRaw raw = TestSupport::DngRawLayout(c.width, c_iIsolatedDngH, c.compression, c.tiled,
                                                         c.tiled ? c.unitWidth : c.width, c.unitHeight);
    raw.bigEndian = c.bigEndian;
    raw.offsetsType = c.offsetsType;
    raw.gap = c.gap;
    raw.descending = c.descending;
    if (c.compression != 34892)
        raw.bits = c.bits;
    if (c.samples == 3) {
        raw.photometric = 34892;
        raw.samples = 3;
    }
    // (samples of fewer bits: the mosaic's highest; a linear raw pixel's three samples side by side)
    auto sample = [&](int x, int y) {
        const int pixel = x / c.samples, shift = std::max(0, 12 - c.bits);
        return pixel < c.width && y < c_iIsolatedDngH ? uint16_t(IsolatedMosaic(pixel + 17 * (x % c.samples), y) >> shift)
                                                      : uint16_t(0);
    };
    for (int y0 = 0; y0 < raw.height; y0 += raw.unitHeight)
        for (int x0 = 0; x0 < raw.width; x0 += raw.unitWidth) {
            const int rows = c.tiled ? raw.unitHeight : std::min(raw.unitHeight, raw.height - y0);
            if (c.compression == 34892) {
                raw.units.push_back(IsolatedDngUnit(34892, y0, rows));
            } else if (c.compression == 7 && c.twoRowsAJpegRow) {
                std::vector<std::vector<uint16_t>> pairs(size_t(rows / 2));
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < raw.unitWidth; ++x)
                        pairs[size_t(y / 2)].push_back(sample(x0 + x, y0 + y));
                raw.units.push_back(TestSupport::LosslessJpeg(pairs, 2));
            } else if (c.compression == 7) {
                raw.units.push_back(TestSupport::CfaLosslessJpegUnit(x0, y0, raw.unitWidth, rows, sample));
            } else {
                // each row of the unit from a byte: 16-bit samples in the
                // file's byte order, or 12 bits packed from the highest
                QByteArray unit;
                for (int y = y0; y < y0 + rows; ++y) {
                    uint32_t buffer = 0;
                    int used = 0;
                    for (int x = x0 * c.samples; x < (x0 + raw.unitWidth) * c.samples; ++x) {
                        const uint16_t v = sample(x, y);
                        if (c.bits == 16) {
                            const char low = char(v & 0xff), high = char(v >> 8);
                            unit += c.bigEndian ? QByteArray(1, high) + low : QByteArray(1, low) + high;
                            continue;
                        }
                        buffer = buffer << c.bits | v;
                        for (used += c.bits; used >= 8; used -= 8)
                            unit += char((buffer >> (used - 8)) & 0xff);
                    }
                    if (used)
                        unit += char((buffer << (8 - used)) & 0xff);
                }
                raw.units.push_back(unit);
            }
        }
    return TestSupport::DngFile(raw);
}

// What the layout must decode as: the mosaic uncompressed in one strip
// (lossy JPEG: the same streams as strips, their offsets LONGs).
SIsolatedDngLayout IsolatedDngReferenceOf(const SIsolatedDngLayout& c)
{
    if (c.compression == 34892)
        return { "", 34892, false, c.width, c.unitHeight };
    return { .name = "", .compression = 1, .tiled = false, .unitWidth = c.width, .unitHeight = c_iIsolatedDngH,
             .bits = c.bits, .width = c.width, .samples = c.samples };
}

} // namespace

TEST(ImageDecodeIsolated, DngRawDataInTilesOrUnderShortOffsetsDecodesAsInOneStripWhateverTheDecodersHeapHolds)
{
    // LibRaw has no reader of uncompressed tiles (it reads rows on from the
    // table of tile offsets), and reads offsets of SHORTs as LONGs: each
    // must give the picture of the same raw data in one strip, never what
    // the decoder's heap or the file held elsewhere.
    const SIsolatedOwnFillAfter ownFillAfter;
    std::vector<std::string> first;
    for (const int fill : c_IsolatedDecoderFills) {
        SCOPED_TRACE(fill);
        ImageDecode::SetDecoderHeapFillForTests(fill);
        for (const SIsolatedDngLayout& c : c_IsolatedDngLayouts) {
            SCOPED_TRACE(c.name);
            const QByteArray dng = IsolatedDngLayoutFile(c);
            if (*c.refusal) {
                EXPECT_EQ(IsolatedRawCheckRefusal(dng), std::string("refused: ") + c.refusal);
                if (fill == c_IsolatedDecoderFills[0])
                    first.emplace_back();
                continue;
            }
            const QByteArray reference = IsolatedDngLayoutFile(IsolatedDngReferenceOf(c));
            const std::string got = IsolatedRawOutcome(dng, 0);
            const std::string size = "decoded " + std::to_string(c.width) + "x32 type";
            EXPECT_EQ(got.substr(0, size.size()), size);
            EXPECT_EQ(got, IsolatedRawOutcome(reference, 0));
            if (c.compression != 34892 && c.samples == 1) // and undeveloped, as LibRaw read it
                EXPECT_EQ(IsolatedRawOutcome(dng, RAW_UNPROCESSED), IsolatedRawOutcome(reference, RAW_UNPROCESSED));
            if (fill == c_IsolatedDecoderFills[0]) {
                first.push_back(got);
                EXPECT_EQ(IsolatedRawCheckRefusal(dng), "");
            } else {
                EXPECT_EQ(got, first[size_t(&c - c_IsolatedDngLayouts)]) << "another picture under another fill";
            }
        }
    }
}

namespace {

// The little-endian DNG with the count of the entry of its first directory
// changed.
QByteArray IsolatedWithCount(QByteArray dng, uint16_t tag, uint32_t count)
{
    const int entries = uchar(dng[8]) | uchar(dng[9]) << 8;
    for (int i = 0; i < entries; ++i) {
        char* e = dng.data() + 10 + 12 * i;
        if ((uchar(e[0]) | uchar(e[1]) << 8) == tag)
            for (int b = 0; b < 4; ++b)
                e[4 + b] = char(count >> (8 * b));
    }
    return dng;
}

// The DNG with its first directory moved to the end of the file, the
// directory's next field cut off.
QByteArray IsolatedDirectoryAtTheEndCut(QByteArray dng)
{
    const int entries = uchar(dng[8]) | uchar(dng[9]) << 8;
    const uint32_t at = uint32_t(dng.size());
    dng += dng.mid(8, 2 + 12 * entries);
    for (int b = 0; b < 4; ++b)
        dng[4 + b] = char(at >> (8 * b));
    return dng;
}

} // namespace

TEST(ImageDecodeIsolated, DamagedDngTablesGiveTheSamePictureUnderAnyHeapFillOrAreRefused)
{
    // LibRaw decodes a strip's stream and leaves the other rows as its heap
    // held where the copy it is given does not lay the raw image out whole:
    // spare table entries are ignored, a next field cut off by the file's end
    // reads as none, strip and tile fields at once and a colour filter pattern
    // LibRaw's interpolation cannot use are refused naming them.
    using TestSupport::SDngField;
    const SIsolatedOwnFillAfter ownFillAfter;
    const QByteArray strips = IsolatedDngOf(7, 11, false); // three lossless JPEG strips
    const QByteArray reference = IsolatedDngOf(1, c_iIsolatedDngH, false);
    const auto tileFields = [] {
        TestSupport::SDngRaw raw = TestSupport::DngRawLayout(c_iIsolatedDngW, c_iIsolatedDngH, 7, false,
                                                             c_iIsolatedDngW, 11);
        for (int y0 = 0; y0 < c_iIsolatedDngH; y0 += 11)
            raw.units.push_back(IsolatedDngUnit(7, y0, std::min(11, c_iIsolatedDngH - y0)));
        return TestSupport::DngFile(raw, "Test", "Cam",
                                    { { 322, 4, 1, TestSupport::DngDetail::U32({ 48 }) },
                                      { 323, 4, 1, TestSupport::DngDetail::U32({ 16 }) } });
    };
    struct
    {
        const char* name;
        QByteArray dng;
        bool likeReference; // else refused
    } const c_Cases[] = {
        { "a spare offset", IsolatedWithCount(strips, 273, 4), true },
        { "a spare byte count", IsolatedWithCount(strips, 279, 4), true },
        { "the directory at the end, its next field cut off", IsolatedDirectoryAtTheEndCut(strips), true },
        { "strip and tile fields", tileFields(), false },
        { "colour filter pattern 0,0,1,2",
          TestSupport::CfaDngFile(c_iIsolatedDngW, c_iIsolatedDngH, 11, IsolatedMosaic, "Test", "Cam",
                                  { { 33422, 1, 4, QByteArray("\0\0\1\2", 4) } }),
          false },
    };
    const std::string expected = IsolatedRawOutcome(reference, 0);
    for (const auto& c : c_Cases) {
        SCOPED_TRACE(c.name);
        const std::string refusal = IsolatedRawCheckRefusal(c.dng);
        if (!c.likeReference) {
            EXPECT_GT(refusal.size(), std::string("refused: ").size()) << refusal;
            continue;
        }
        EXPECT_EQ(refusal, "");
        for (const int fill : { 0x55, 0xaa }) {
            SCOPED_TRACE(fill);
            ImageDecode::SetDecoderHeapFillForTests(fill);
            EXPECT_EQ(IsolatedRawOutcome(c.dng, 0), expected);
            EXPECT_EQ(IsolatedRawOutcome(c.dng, RAW_UNPROCESSED), IsolatedRawOutcome(reference, RAW_UNPROCESSED));
        }
        ImageDecode::SetDecoderHeapFillForTests(-1);
    }
}

namespace {

// A run-length 8-bit PCX with a grey palette: each pixel a byte of its own
// (values below 192 code themselves), never 0.
int IsolatedPcxPixel(int x, int y)
{
    return 1 + (x + 3 * y) % 190;
}

QByteArray IsolatedPcx(int width, int height)
{
    QByteArray out(128, '\0');
    out[0] = 0x0a; // ZSoft
    out[1] = 5;
    out[2] = 1; // run-length
    out[3] = 8;
    auto put16 = [&](int at, int value) {
        out[at] = char(value & 0xff);
        out[at + 1] = char(value >> 8);
    };
    put16(8, width - 1);
    put16(10, height - 1);
    out[65] = 1; // planes
    put16(66, width);
    put16(68, 2); // grey
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out += char(IsolatedPcxPixel(x, y));
    return out;
}

} // namespace

TEST(ImageDecodeIsolated, WhatACutFileDoesNotHoldDecodesAsZeros)
{
    // FreeImage's PCX reader reads 2 KB blocks into one buffer and goes on
    // past the end of the file: the pixels it could not read are index 0,
    // not what the buffer held from the block before.
    constexpr int c_iWidth = 40, c_iHeight = 128, c_iCutRow = 100, c_iCutAt = 17;
    const QByteArray whole = IsolatedPcx(c_iWidth, c_iHeight);
    const QByteArray cut = whole.left(128 + c_iCutRow * c_iWidth + c_iCutAt);
    FIBITMAP* dib = nullptr;
    QString reason;
    ASSERT_EQ(IsolatedDecode(FIF_PCX, cut, 0, &dib, &reason), EOutcome::Decoded) << reason.toStdString();
    ASSERT_EQ(FreeImage_GetBPP(dib), 8u);
    ASSERT_EQ(FreeImage_GetHeight(dib), unsigned(c_iHeight));
    for (int y = 0; y < c_iHeight; ++y) {
        SCOPED_TRACE(y);
        const BYTE* row = FreeImage_GetScanLine(dib, c_iHeight - 1 - y);
        const int fromFile = y < c_iCutRow ? c_iWidth : y == c_iCutRow ? c_iCutAt : 0;
        for (int x = 0; x < c_iWidth; ++x)
            ASSERT_EQ(int(row[x]), x < fromFile ? IsolatedPcxPixel(x, y) : 0) << "x " << x;
    }
    FreeImage_Unload(dib);
}

TEST(ImageDecodeIsolated, RunLengthTgaWithLessThanAPixelARowIsRefused)
{
    // FreeImage reads a run-length TGA through a cache of its bytes after
    // the header divided by its rows: with fewer than a pixel's bytes a row
    // the cache is empty or shorter than a pixel, and it decodes the heap.
    struct STgaCase
    {
        const char* name;
        int height;
        bool rowPackets; // a packet a row, else runs of 128 pixels across rows
        int filler;      // bytes after the pixels
        bool loads;
    };
    const STgaCase cases[] = {
        { "a packet a row", 64, true, 0, true },
        { "fewer bytes than rows", 640, false, 0, false },
        { "fewer than four bytes a row", 64, false, 100, false },
    };
    for (const STgaCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray tga(18, '\0');
        tga[2] = 10; // run-length true colour
        tga[12] = 2; // width
        tga[14] = char(c.height & 0xff);
        tga[15] = char(c.height >> 8);
        tga[16] = 32;
        const QByteArray pixel("\x10\x20\x30\x40", 4);
        if (c.rowPackets) {
            for (int y = 0; y < c.height; ++y)
                tga += char(0x81) + pixel; // a run of 2
        } else {
            for (int y = 0; y < c.height; y += 64)
                tga += char(0xff) + pixel; // a run of 128
        }
        tga += QByteArray(c.filler, '\0');
        FIBITMAP* dib = nullptr;
        QString reason;
        const EOutcome outcome = IsolatedDecode(FIF_TARGA, tga, 0, &dib, &reason);
        if (c.loads) {
            ASSERT_EQ(outcome, EOutcome::Decoded) << reason.toStdString();
            EXPECT_EQ(FreeImage_GetHeight(dib), unsigned(c.height));
            EXPECT_EQ(FreeImage_GetScanLine(dib, c.height - 1)[FI_RGBA_ALPHA], 0x40);
            FreeImage_Unload(dib);
        } else {
            EXPECT_EQ(outcome, EOutcome::Damaged);
            EXPECT_EQ(dib, nullptr);
            EXPECT_EQ(reason.toStdString(), ImageDecode::ReasonShortFile().toStdString());
        }
    }
}

namespace {

// Whether this process has a child that has not been reaped.
bool IsolatedHasChild()
{
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task) + QStringLiteral("/children"));
        if (children.open(QIODevice::ReadOnly) && !children.readAll().trimmed().isEmpty())
            return true;
    }
    return false;
}

} // namespace

// A decoder program that would block for ever is ended as soon as the cancel
// request comes to a cancellable decode (a series load's); a decode of
// another kind waits for it up to its wall limit.
TEST(ImageDecodeIsolated, TheCancelRequestEndsARunningDecoderAtOnce)
{
    const QByteArray bytes = IsolatedSave(IsolatedPicture(FIT_BITMAP, 24, 20, 10), FIF_BMP, 0);
    const ImageDecode::SIsolationLimits normal = ImageDecode::IsolationLimits();
    struct SCancelCase
    {
        const char* name;
        bool scope;
        int wallSeconds;
    };
    const SCancelCase table[] = { { "cancellable", true, 120 }, { "not cancellable", false, 2 } };
    for (const SCancelCase& c : table) {
        SCOPED_TRACE(c.name);
        ImageDecode::SIsolationLimits limits = normal;
        limits.cpuSeconds = 120;
        limits.wallSeconds = c.wallSeconds;
        ImageDecode::SetIsolationLimits(limits);
        ASSERT_FALSE(IsolatedHasChild());
        // The request comes once the decoder runs.
        std::atomic<bool> stop{ false }, sawChild{ false };
        std::thread requester([&] {
            while (!stop.load() && !IsolatedHasChild())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            sawChild = !stop.load();
            MP_UI_SetCancelRequest(1);
        });
        ImageDecode::SetIsolatedChildrenFaultForTests(ImageDecode::EChildFaultForTests::Block);
        FIBITMAP* dib = nullptr;
        QString reason;
        QElapsedTimer clock;
        clock.start();
        EOutcome outcome;
        if (c.scope) {
            const ImageDecode::CCancellableDecodes cancellable;
            outcome = IsolatedDecode(FIF_BMP, bytes, 0, &dib, &reason);
        } else {
            outcome = IsolatedDecode(FIF_BMP, bytes, 0, &dib, &reason);
        }
        const qint64 ms = clock.elapsed();
        ImageDecode::SetIsolatedChildrenFaultForTests(ImageDecode::EChildFaultForTests::None);
        stop = true;
        requester.join();
        MP_UI_SetCancelRequest(0);
        EXPECT_TRUE(sawChild.load());
        EXPECT_EQ(outcome, EOutcome::Damaged);
        EXPECT_EQ(dib, nullptr);
        if (c.scope) {
            EXPECT_EQ(reason, ImageDecode::ReasonCancelled());
            // far below the wall limit: the wait looked at the request
            EXPECT_LT(ms, 20000);
        } else {
            EXPECT_EQ(reason, QStringLiteral("das Dekodieren dauert zu lange"));
            EXPECT_GE(ms, 1900);
        }
        // the child is ended and reaped
        EXPECT_FALSE(IsolatedHasChild());
    }
    ImageDecode::SetIsolationLimits(normal);
    // the next child decodes
    FIBITMAP* dib = nullptr;
    QString reason;
    ASSERT_EQ(IsolatedDecode(FIF_BMP, bytes, 0, &dib, &reason), EOutcome::Decoded) << reason.toStdString();
    FreeImage_Unload(dib);
}
