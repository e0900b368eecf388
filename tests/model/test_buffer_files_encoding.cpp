// A side file's encoding byte is checked against what the reader knows and
// against the data: encodings other than 0 (raw) and 8 (the storage
// transform) are neither written nor read, a raw buffer's reader takes no
// transformed one, a compressed chunk must inflate from exactly its stored
// bytes to exactly its length, transformed images must hold coefficients some
// image gives, and every refusal names the chunk file.

#include "model/buffer_files.h"

#include "engine/imaging/mp_storage.h"
#include "engine/runtime/mp_settings.h"

#include "../support/test_images.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <vector>

namespace {

QByteArray EncodingFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void EncodingWriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Sets byte 7 (the encoding) of the headers of chunks first .. last.
void EncodingMarkChunks(const QString& base, int first, int last, int encoding)
{
    for (int i = first; i <= last; ++i) {
        QByteArray file = EncodingFileBytes(BufferChunkPath(base, i));
        ASSERT_GE(file.size(), kBufferFileHeaderSize);
        file[7] = char(encoding);
        EncodingWriteFile(BufferChunkPath(base, i), file);
    }
}

// Whether a refusal names the file: "Die Datei <path> ..." with nothing
// glued to the name.
bool EncodingNamesFile(const QString& error, const QString& path)
{
    return error.contains(QStringLiteral("Datei ") + path + QLatin1Char(' '));
}

class BufferFileEncodings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        MP_UI_SetBufferCompression(1);
        MP_UI_SetMultithreadCompression(1);   // four chunks
        MP_UI_SetCompressionLevel(3);
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        MP_UI_SetBufferCompression(1);
        MP_UI_SetCompressionLevel(1);
    }
    QString PathOf(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
};

TEST_F(BufferFileEncodings, WritersRefuseEncodingsTheReaderDoesNotKnow)
{
    const std::vector<unsigned short> data = TestImages::SeededValues(3000, 4);
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    for (int parallel : {0, 1}) {
        MP_UI_SetMultithreadCompression(parallel);
        // 264 would land on 8 in the header's byte
        for (int encoding : {1, 7, 9, 255, 264, -1}) {
            SCOPED_TRACE(testing::Message() << "parallel " << parallel << ", encoding " << encoding);
            EXPECT_EQ(SaveBufferFiles(bytes, 6000, PathOf("w.dat"), encoding), 1);
            EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
            SBufferFileHeader header;
            header.encoding = encoding;
            EXPECT_EQ(WriteBufferFile(bytes, 0, 6000, PathOf("one.dat"), header), 1);
            EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
        }
        for (int encoding : {0, MP_STORAGE_MODE_DCT}) {
            ASSERT_EQ(SaveBufferFiles(bytes, 6000, PathOf("w.dat"), encoding), 0);
            EXPECT_EQ(EncodingFileBytes(PathOf("w.dat")).at(7), char(encoding));
            QFile::remove(PathOf("w.dat"));
            for (int i = 1; i < 4; ++i)
                QFile::remove(BufferChunkPath(PathOf("w.dat"), i));
        }
    }
}

// Variants of intact saves, made here: every chunk marked with an unknown
// encoding, one chunk marked otherwise than the rest, a transformed buffer
// read as raw bytes.
TEST_F(BufferFileEncodings, ReadersRefuseUnknownAndUnexpectedEncodingsNamingTheFile)
{
    const std::vector<unsigned short> data = TestImages::SeededValues(6000, 7);
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    const uint64_t size = 12000;
    const QString base = PathOf("CMap0000.dat");
    struct SCase
    {
        const char* name;
        bool compressed;
        int saved;                      // encoding written
        std::function<void()> mark;
        bool raw;                       // read without asking for the encoding
        int named;                      // chunk the message names
        bool headerCheck;               // CheckBufferFiles refuses it too
    };
    const SCase cases[] = {
        {"encoding 1", false, 0, [&] { EncodingMarkChunks(base, 0, 3, 1); }, false, 0, true},
        {"encoding 255", true, 0, [&] { EncodingMarkChunks(base, 0, 3, 255); }, false, 0, true},
        {"encoding 9 on a transformed buffer", true, 8, [&] { EncodingMarkChunks(base, 0, 3, 9); }, false, 0, true},
        {"encoding 255 on the last chunk only", false, 0, [&] { EncodingMarkChunks(base, 3, 3, 255); }, false, 3, true},
        {"one chunk marked transformed", false, 0, [&] { EncodingMarkChunks(base, 2, 2, 8); }, false, 2, true},
        {"transformed buffer read as raw bytes", true, 8, [] {}, true, 0, false},
        {"raw buffer marked transformed, read as raw bytes", false, 0,
         [&] { EncodingMarkChunks(base, 0, 3, 8); }, true, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        MP_UI_SetBufferCompression(c.compressed);
        ASSERT_EQ(SaveBufferFiles(bytes, size, base, c.saved), 0);
        c.mark();
        std::vector<uint8_t> back(size + 16, 0xA5);
        QString error;
        int encoding = -1;
        EXPECT_EQ(LoadBufferFiles(back.data(), size, base, c.raw ? nullptr : &encoding, &error), 1);
        EXPECT_TRUE(EncodingNamesFile(error, BufferChunkPath(base, c.named))) << error.toStdString();
        EXPECT_EQ(encoding, -1);
        for (size_t i = size; i < back.size(); ++i)
            ASSERT_EQ(back[i], 0xA5);
        QString checkError;
        EXPECT_EQ(CheckBufferFiles(size, base, &checkError), c.headerCheck ? 1 : 0);
        if (c.headerCheck)
            EXPECT_TRUE(EncodingNamesFile(checkError, BufferChunkPath(base, c.named))) << checkError.toStdString();
    }
    // the intact saves load
    for (int saved : {0, MP_STORAGE_MODE_DCT}) {
        ASSERT_EQ(SaveBufferFiles(bytes, size, base, saved), 0);
        std::vector<uint8_t> back(size);
        int encoding = -1;
        EXPECT_EQ(LoadBufferFiles(back.data(), size, base, &encoding), 0);
        EXPECT_EQ(encoding, saved);
        EXPECT_EQ(std::memcmp(back.data(), bytes, size), 0);
    }
}

// Chunk 1 of four compressed chunks rewritten: the stream must end at the
// file's end and give exactly the chunk's bytes; a payload byte flipped names
// the chunk (it was read through a descriptor, which keeps no name).
TEST_F(BufferFileEncodings, ACompressedChunkMustInflateFromExactlyItsBytesToExactlyItsLength)
{
    const std::vector<unsigned short> data = TestImages::SeededValues(20000, 3, 30000, 30100);
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    const uint64_t size = 40000;
    const QVector<uint64_t> plan = PlanBufferChunks(size, 4, true);
    ASSERT_EQ(plan.size(), 4);
    const QString base = PathOf("MWMap0002.dat");
    const QString chunk = BufferChunkPath(base, 1);
    const QByteArray own(reinterpret_cast<const char*>(bytes + plan[0]), qsizetype(plan[1]));

    // chunk 1 with this payload; the header's stored length follows it and
    // qCompress's length prefix says the chunk's length
    auto replace = [&](QByteArray payload) {
        QByteArray file = EncodingFileBytes(chunk).left(kBufferFileHeaderSize);
        qToBigEndian(uint32_t(plan[1]), payload.data());
        qToLittleEndian(uint64_t(payload.size()), file.data() + 40);
        EncodingWriteFile(chunk, file + payload);
    };
    struct SCase
    {
        const char* name;
        std::function<void()> damage;
    };
    const SCase cases[] = {
        {"bytes behind the stream", [&] { replace(qCompress(own) + QByteArray("\x01\x02\x03", 3)); }},
        {"a second stream behind the first", [&] { replace(qCompress(own) + qCompress(own).mid(4)); }},
        {"a stream of one byte less", [&] { replace(qCompress(own.left(own.size() - 1))); }},
        {"a stream of one byte more", [&] { replace(qCompress(own + 'x')); }},
        {"a stream cut short", [&] { QByteArray z = qCompress(own); replace(z.left(z.size() - 6)); }},
        {"length prefix one more", [&] {
             QByteArray file = EncodingFileBytes(chunk);
             qToBigEndian(uint32_t(plan[1] + 1), file.data() + kBufferFileHeaderSize);
             EncodingWriteFile(chunk, file);
         }},
        {"a payload byte xor 0x55", [&] {
             QByteArray file = EncodingFileBytes(chunk);
             file[file.size() / 2] = char(file.at(file.size() / 2) ^ 0x55);
             EncodingWriteFile(chunk, file);
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SaveBufferFiles(bytes, size, base), 0);
        // the replacement mechanics give an intact file from the own bytes
        replace(qCompress(own));
        std::vector<uint8_t> back(size);
        ASSERT_EQ(LoadBufferFiles(back.data(), size, base), 0);
        ASSERT_EQ(std::memcmp(back.data(), bytes, size), 0);
        c.damage();
        QString error;
        EXPECT_EQ(LoadBufferFiles(back.data(), size, base, nullptr, &error), 1);
        EXPECT_TRUE(EncodingNamesFile(error, chunk)) << error.toStdString();
    }
}

// Images through LoadImageBufferFiles: raw and transformed saves in every
// form load; values no transformed image holds are refused naming the chunk
// that holds the first of them.
TEST_F(BufferFileEncodings, TransformedImagesMustHoldCoefficientsSomeImageGives)
{
    const int w = 40, h = 24;
    const size_t values = size_t(w) * h * 3;
    const uint64_t size = values * 2;
    std::vector<unsigned short> image(values);
    for (size_t i = 0; i < values; ++i)
        image[i] = (unsigned short)(i * 97);   // as the project reproducers: a gradient from 0
    std::vector<unsigned short> encoded = image;
    ASSERT_EQ(MP_EncodeBufferForStorage(encoded.data(), w, h, MP_STORAGE_MODE_DCT), MP_SUCCESS);
    std::vector<unsigned short> decoded = encoded;
    ASSERT_EQ(MP_DecodeBufferFromStorage(decoded.data(), w, h, MP_STORAGE_MODE_DCT), MP_SUCCESS);
    const auto* raw = reinterpret_cast<const uint8_t*>(image.data());
    const auto* transformed = reinterpret_cast<const uint8_t*>(encoded.data());
    const QString base = PathOf("CMap0001.dat");
    const QVector<uint64_t> plan = PlanBufferChunks(size, 4, true);

    for (int level : {0, 3}) {
        for (bool compressed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "level " << level << (compressed ? ", compressed" : ", raw"));
            MP_UI_SetCompressionLevel(level);
            MP_UI_SetBufferCompression(compressed);
            std::vector<unsigned short> back(values, 1);
            ASSERT_EQ(SaveBufferFiles(raw, size, base, 0), 0);
            QString error;
            EXPECT_EQ(LoadImageBufferFiles(back.data(), w, h, base, &error), 0) << error.toStdString();
            EXPECT_EQ(back, image);
            ASSERT_EQ(SaveBufferFiles(transformed, size, base, MP_STORAGE_MODE_DCT), 0);
            EXPECT_EQ(LoadImageBufferFiles(back.data(), w, h, base, &error), 0) << error.toStdString();
            EXPECT_EQ(back, decoded);
        }
    }

    MP_UI_SetBufferCompression(0);
    // a raw image marked transformed: its first value, 0, is no DC value
    ASSERT_EQ(SaveBufferFiles(raw, size, base, 0), 0);
    EncodingMarkChunks(base, 0, 3, MP_STORAGE_MODE_DCT);
    std::vector<unsigned short> back(values + 8, 0xA5A5);
    const std::vector<unsigned short> untouched = back;
    QString error;
    EXPECT_EQ(LoadImageBufferFiles(back.data(), w, h, base, &error), 1);
    EXPECT_TRUE(EncodingNamesFile(error, base)) << error.toStdString();
    EXPECT_EQ(back, untouched);   // nothing of the damaged file reaches the image

    // one coefficient beyond its reach in the third chunk's bytes
    std::vector<unsigned short> beyond = encoded;
    const size_t nb = size_t(w / 8) * (h / 8), plane = size_t(w) * h;
    const size_t at = plane + 40 * nb + 2;   // green plane, zig-zag position 40
    ASSERT_GE(at * 2, plan[0] + plan[1]);
    ASSERT_LT(at * 2, plan[0] + plan[1] + plan[2]);
    unsigned short lowest = 0, highest = 0;
    MP_StoredCoefficientRange(40, &lowest, &highest);
    beyond[at] = (unsigned short)(highest + 1);
    ASSERT_EQ(SaveBufferFiles(reinterpret_cast<const uint8_t*>(beyond.data()), size, base, MP_STORAGE_MODE_DCT), 0);
    EXPECT_EQ(LoadImageBufferFiles(back.data(), w, h, base, &error), 1);
    EXPECT_TRUE(EncodingNamesFile(error, BufferChunkPath(base, 2))) << error.toStdString();
    EXPECT_EQ(back, untouched);
    beyond[at] = highest;
    ASSERT_EQ(SaveBufferFiles(reinterpret_cast<const uint8_t*>(beyond.data()), size, base, MP_STORAGE_MODE_DCT), 0);
    EXPECT_EQ(LoadImageBufferFiles(back.data(), w, h, base, &error), 0) << error.toStdString();
}

} // namespace
