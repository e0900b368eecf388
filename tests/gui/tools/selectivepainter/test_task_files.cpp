/*
 * Checks how selective painter task files are named, written to disk and read back. Each round
 * trip takes the same path: AddFile pairs a file name with a buffer, PrepareMaskBuffers or
 * PrepareImageBuffers runs next, and Save or Load then moves the data and returns 0 on success.
 * Files go into a QTemporaryDir, which is removed when the test ends. The second half feeds Load
 * files of the wrong size or kind and expects an exception.
 */
#include "gui/tools/selectivepainter/sepa_task_param.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <string>

namespace {

// The step 257 is 0x0101, so both bytes of a pixel grow by one each time. Neighbouring pixels and
// the two bytes within a pixel therefore differ, which exposes swapped bytes or shifted data.
void RampTaskMask(Helper::CMono16Buffer& mask, const QSize& size, unsigned short start)
{
    mask.Create(size, Helper::eCP_ON_FIRST_USE);
    unsigned short* p = mask.HandleClearPolicy();
    for (int i = 0; i < size.width() * size.height(); ++i)
        p[i] = (unsigned short)(start + 257 * i);
}

TEST(SePaTaskFiles, DataFileNames)
{
    // The index is padded to at least two digits, but a longer one such as 123 is kept whole.
    EXPECT_EQ(SSePa_TaskParam::GetDataFileName(QStringLiteral("/p/SelectivePainter"), QStringLiteral("StandardMask"), 4),
              QStringLiteral("/p/SelectivePainter/StandardMask04.dat"));
    EXPECT_EQ(SSePa_TaskParam::GetDataFileName(QStringLiteral("/p"), QStringLiteral("3DMask"), 0),
              QStringLiteral("/p/3DMask00.dat"));
    EXPECT_EQ(SSePa_TaskParam::GetDataFileName(QStringLiteral("/p"), QStringLiteral("CompositeImage"), 11),
              QStringLiteral("/p/CompositeImage11.dat"));
    EXPECT_EQ(SSePa_TaskParam::GetDataFileName(QStringLiteral("/p"), QStringLiteral("StandardMask"), 123),
              QStringLiteral("/p/StandardMask123.dat"));
}

TEST(SePaTaskFiles, MasksAndPicturesGoToRawLittleEndianFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QSize size(5, 3);
    Helper::CMono16Buffer painted, untouched;
    RampTaskMask(painted, size, 0x0102);
    untouched.Create(size, Helper::eCP_ON_FIRST_USE); // never painted: written as zeros
    Helper::CRGB48Buffer picture;
    picture.Create(size, Helper::eCP_ON_CREATE);
    picture.HandleClearPolicy()[0] = 0xA0B0;
    const QString maskName = SSePa_TaskParam::GetDataFileName(dir.path(), QStringLiteral("StandardMask"), 4);
    const QString zeroName = SSePa_TaskParam::GetDataFileName(dir.path(), QStringLiteral("ColorizeMask"), 7);
    const QString imageName = SSePa_TaskParam::GetDataFileName(dir.path(), QStringLiteral("CompositeImage"), 0);

    SSePa_TaskParam tasks;
    tasks.AddFile(maskName, &painted);
    tasks.AddFile(zeroName, &untouched);
    testing::internal::CaptureStdout();
    // Preparing prints a table of the buffers to stdout, so the capture has to surround this call.
    tasks.PrepareMaskBuffers();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("StandardMask04.dat  0x"), std::string::npos) << log;
    EXPECT_NE(log.find("   5   3   2"), std::string::npos) << log;
    ASSERT_EQ(tasks.m_Names.size(), 2);
    EXPECT_EQ(tasks.Save(), 0);

    QFile mask(maskName);
    ASSERT_TRUE(mask.open(QIODevice::ReadOnly));
    const QByteArray bytes = mask.readAll();
    ASSERT_EQ(bytes.size(), 5 * 3 * 2);
    // Pixel 0 is 0x0102 and pixel 1 is 0x0203, so low byte first gives 02 01 03 02.
    EXPECT_EQ((unsigned char)bytes[0], 0x02); // little-endian
    EXPECT_EQ((unsigned char)bytes[1], 0x01);
    EXPECT_EQ((unsigned char)bytes[2], 0x03);
    EXPECT_EQ((unsigned char)bytes[3], 0x02);
    QFile zeros(zeroName);
    ASSERT_TRUE(zeros.open(QIODevice::ReadOnly));
    EXPECT_EQ(zeros.readAll(), QByteArray(30, '\0'));

    SSePa_TaskParam images;
    images.AddFile(imageName, &picture);
    images.PrepareImageBuffers();
    EXPECT_EQ(images.Save(), 0);
    // A picture pixel has three 16-bit channels, hence 6 bytes and 90 in all, with no header.
    EXPECT_EQ(QFileInfo(imageName).size(), 5 * 3 * 6);

    // and back
    Helper::CMono16Buffer back;
    // The clear is deferred here too, so the comparison also fails if it were applied after the
    // load and wiped the data.
    back.Create(size, Helper::eCP_ON_FIRST_USE);
    SSePa_TaskParam load;
    load.AddFile(maskName, &back);
    load.PrepareMaskBuffers();
    EXPECT_EQ(load.Load(), 0);
    EXPECT_EQ(std::memcmp(back.HandleClearPolicy(), painted.HandleClearPolicy(), 30), 0);
}

TEST(SePaTaskFiles, DamagedDataFilesFailTheLoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QSize size(4, 2);
    Helper::CMono16Buffer source;
    RampTaskMask(source, size, 7);
    const QString good = SSePa_TaskParam::GetDataFileName(dir.path(), QStringLiteral("StandardMask"), 0);
    {
        SSePa_TaskParam save;
        save.AddFile(good, &source);
        save.PrepareMaskBuffers();
        ASSERT_EQ(save.Save(), 0);
    }
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // Returns the full path for the case table. The local QFile closes on return, so the data is
    // on disk before any Load opens it.
    const auto write = [&](const char* name, const QByteArray& data) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
        return path;
    };
    struct SCase
    {
        const char* what;
        QString path;
    };
    QDir(dir.path()).mkpath(QStringLiteral("folder"));
    QFile::link(dir.filePath(QStringLiteral("folder")), dir.filePath(QStringLiteral("link.dat")));
    // The good file holds 4 * 2 * 2 = 16 bytes; 15 and 17 must both be refused, so the size has to
    // match exactly.
    const SCase cases[] = {
        {"one byte short", write("short.dat", content.left(content.size() - 1))},
        {"one byte long", write("long.dat", content + "x")},
        {"missing", dir.filePath(QStringLiteral("none.dat"))},
        {"a link to a folder", dir.filePath(QStringLiteral("link.dat"))},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SSePa_TaskParam load;
        Helper::CMono16Buffer target;
        target.Create(size, Helper::eCP_ON_CREATE);
        load.AddFile(c.path, &target);
        // Preparing stays outside EXPECT_THROW: a bad file must be noticed by Load, not earlier.
        load.PrepareMaskBuffers();
        EXPECT_THROW(load.Load(), Helper::CExceptionIOFailure);
    }
    // With no file added, preparing itself already throws.
    SSePa_TaskParam none;
    EXPECT_THROW(none.PrepareMaskBuffers(), Helper::CExceptionIOFailure);
    EXPECT_THROW(none.PrepareImageBuffers(), Helper::CExceptionIOFailure);
}

} // namespace
