// The format of a file name is found correctly from several threads at once
// (the loader threads ask together).

#include "model/image_files.h"

#include <FreeImage.h>
#include <QString>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Looks the table up on one thread first, so a plainly wrong mapping ends the test before any
// thread starts; the same lookups then run on eight threads, which only count mismatches.
TEST(ImageFilesThreads, FormatFromFileNameOnManyThreadsAtOnce)
{
    const struct
    {
        const char* name;
        FREE_IMAGE_FORMAT fif;
    } cases[] = { { "/a/b/frame_00001.png", FIF_PNG }, { "x.jpeg", FIF_JPEG }, { "y.JPG", FIF_JPEG },
                  { "z.tif", FIF_TIFF },               { "w.tiff", FIF_TIFF }, { "v.bmp", FIF_BMP },
                  { "u.wbmp", FIF_WBMP },              { "t.exr", FIF_EXR },   { "s.unknownext", FIF_UNKNOWN } };
    for (const auto& c : cases)
        ASSERT_EQ(FreeImageGetFIFFromFilename(QString::fromLatin1(c.name)), c.fif == FIF_UNKNOWN ? -1 : int(c.fif))
            << c.name;

    std::atomic<int> wrong{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 3000; ++i) {
                // The offset t keeps threads at the same i on different names: with nine cases, at
                // i = 8 thread 0 asks for "s.unknownext" and thread 1 wraps round to the first.
                const auto& c = cases[(i + t) % std::size(cases)];
                const int expected = c.fif == FIF_UNKNOWN ? -1 : int(c.fif);
                if (FreeImageGetFIFFromFilename(QString::fromLatin1(c.name)) != expected)
                    ++wrong;
            }
        });
    // The threads hold references to cases and wrong, so all must end before the count is read and
    // these locals go.
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
}
