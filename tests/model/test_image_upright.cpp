// The image reader of a program built on the model alone (no main window):
// pictures stored under an EXIF orientation arrive upright, and the tag of
// what was turned says so, so that nothing turns them a second time.

#include "model/image_files.h"
#include "tests/support/decoded_file.h"
#include "model/image_loader.h"
#include "tests/gui/shell/image_fixtures.h"

#include <FreeImage.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {

void ExpectUpright(FIBITMAP* bmp, int uw, int uh)
{
    ASSERT_NE(bmp, nullptr);
    ASSERT_EQ(int(FreeImage_GetWidth(bmp)), uw);
    ASSERT_EQ(int(FreeImage_GetHeight(bmp)), uh);
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            const auto got = PixelOf(bmp, qx * uw / 2 + uw / 4, qy * uh / 2 + uh / 4);
            const auto want = QuadrantColour(qx, qy);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], want[c], 40) << "quadrant " << qx << "," << qy;
        }
}

int OrientationTag(FIBITMAP* bmp)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bmp, "Orientation", &tag) || !tag)
        return 0;
    return *static_cast<const WORD*>(FreeImage_GetTagValue(tag));
}

}  // namespace

TEST(ImageUpright, ReaderAndTurnWorkWithoutTheMainWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int uw = 64, uh = 32;
    for (int o : {1, 3, 6, 8}) {
        SCOPED_TRACE(o);
        const QString path = dir.filePath(QStringLiteral("o%1.jpg").arg(o));
        ASSERT_TRUE(WriteOrientedPicture(path, o, uw, uh));
        // the series loader: upright, and the tag no longer asks for a turn
        CImageLoader loader;
        loader.Add(path, true);
        loader.Run();
        ASSERT_EQ(loader.m_vecBitmaps.size(), 1);
        ExpectUpright(loader.m_vecBitmaps[0], uw, uh);
        EXPECT_LE(OrientationTag(loader.m_vecBitmaps[0]), 1);
        FreeImage_Unload(loader.m_vecBitmaps[0]);
        // the stored pixels with their tag: the turn alone makes them upright
        FIBITMAP* stored = RotateByExifOrientation(TestSupport::LoadDecoded(FIF_JPEG, Local(path).c_str(), 0));
        ExpectUpright(stored, uw, uh);
        EXPECT_LE(OrientationTag(stored), 1);
        FreeImage_Unload(stored);
    }
}
