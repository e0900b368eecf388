/*
 * Saves and loads a batch of raw buffers in temporary files, and checks the bytes, the return
 * codes and the log lines on standard output. The batch is never handed a window: while an
 * HDRMainWindow exists, its calls show up in the log as MT_SaveDataBuffer and MT_LoadDataBuffer,
 * and after the window is destroyed saving goes on without that line. Each output capture is ended
 * by reading it before the next one starts.
 */
#include "foundation/data_buffer_batch.h"
#include "foundation/helper_exceptions.h"
#include "gui/shell/hdr_mainwindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct BatchThroughWindow : testing::Test
{
    QTemporaryDir tmp;
    std::vector<unsigned char> mask = std::vector<unsigned char>(3 * 2 * 2);
    std::vector<unsigned char> image = std::vector<unsigned char>(4 * 3 * 6);

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The mask holds 1 to 12 and the image 200 down to 129, so no byte is zero and a cleared
        // buffer cannot be mistaken for a loaded one.
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = static_cast<unsigned char>(i + 1);
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<unsigned char>(200 - i);
    }

    // The batch works on the fixture's own arrays, and Load writes back into them, so they must
    // outlive the batch and not be resized. The entry with null data is expected to produce no
    // file.
    void Fill(SDataBufferBatch& batch)
    {
        batch.Append(tmp.filePath("Mask_0.raw"), mask.data(), 3, 2, 2);
        batch.Append(tmp.filePath("Skipped.raw"), nullptr, 3, 2, 2);
        batch.Append(tmp.filePath("Image_0.raw"), image.data(), 4, 3, 6);
    }
};

} // namespace

TEST_F(BatchThroughWindow, SaveAndLoadRunThroughTheMainWindowAndAreLogged)
{
    auto window = std::make_unique<HDRMainWindow>(0, QString(), QString());
    SDataBufferBatch batch;
    Fill(batch);

    testing::internal::CaptureStdout();
    EXPECT_EQ(batch.Save(), 0);
    const std::string saved = testing::internal::GetCapturedStdout();
    EXPECT_NE(saved.find("MT_SaveDataBuffer - Error:0 - Time: "), std::string::npos) << saved;
    EXPECT_NE(saved.find(" ms"), std::string::npos);
    EXPECT_TRUE(QFile::exists(tmp.filePath("Mask_0.raw")));
    EXPECT_TRUE(QFile::exists(tmp.filePath("Image_0.raw")));
    EXPECT_FALSE(QFile::exists(tmp.filePath("Skipped.raw")));

    const std::vector<unsigned char> wantMask = mask, wantImage = image;
    // Clearing in place keeps the addresses the batch was given, and makes the later comparison
    // prove that Load restored the bytes.
    std::fill(mask.begin(), mask.end(), 0);
    std::fill(image.begin(), image.end(), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(batch.Load(), 0);
    const std::string loaded = testing::internal::GetCapturedStdout();
    EXPECT_NE(loaded.find("MT_LoadDataBuffer - Error:0 - Time: "), std::string::npos) << loaded;
    EXPECT_EQ(mask, wantMask);
    EXPECT_EQ(image, wantImage);

    // A missing file surfaces as a failed load.
    ASSERT_TRUE(QFile::remove(tmp.filePath("Image_0.raw")));
    testing::internal::CaptureStdout();
    // The failure is reported twice: the log line with a non-zero code is written even though the
    // call ends in an exception.
    EXPECT_THROW(batch.Load(), Helper::CExceptionIOFailure);
    const std::string failed = testing::internal::GetCapturedStdout();
    EXPECT_NE(failed.find("MT_LoadDataBuffer - Error:"), std::string::npos);
    EXPECT_EQ(failed.find("MT_LoadDataBuffer - Error:0 "), std::string::npos) << failed;
}

TEST_F(BatchThroughWindow, NullArraysGiveMinusTwo)
{
    HDRMainWindow window{ 0, QString(), QString() };
    QString name = tmp.filePath("x.raw");
    int size = 1;
    testing::internal::CaptureStdout();
    // Save gets names but no data array, Load gets neither; both return -2 and still log it.
    EXPECT_EQ(window.MT_SaveDataBuffer(1, &name, nullptr, &size, &size, &size), -2);
    EXPECT_EQ(window.MT_LoadDataBuffer(1, nullptr, nullptr, &size, &size, &size), -2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("MT_SaveDataBuffer - Error:-2"), std::string::npos) << out;
    EXPECT_NE(out.find("MT_LoadDataBuffer - Error:-2"), std::string::npos) << out;
}

TEST_F(BatchThroughWindow, WithoutTheWindowTheBatchStillWorksSilently)
{
    {
        // The inner scope builds and destroys a window first, so the batch is tested after one has
        // existed, not merely without one.
        HDRMainWindow window{ 0, QString(), QString() };
    }
    SDataBufferBatch batch;
    Fill(batch);
    testing::internal::CaptureStdout();
    EXPECT_EQ(batch.Save(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("MT_SaveDataBuffer"), std::string::npos);
    // 4 * 3 * 6 = 72 bytes: the file holds the bare elements with no header.
    EXPECT_EQ(QFile(tmp.filePath("Image_0.raw")).size(), 72);
}
