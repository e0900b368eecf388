// The hue-range and light operators in the post-processing dock, tried as a
// new user would: offered (not greyed), and the vignette on the stack
// darkens the corners of the post-processed picture.

#include "tests/gui/shell/calc_fixture.h"

#include "model/postprocessing.h"

#include <QListWidgetItem>

namespace {

using TestSupport::CCalcWindowTest;

class PostProcessingLightEntries : public CCalcWindowTest
{
protected:
    void TearDown() override
    {
        // The dock lets go of the test's setting before the base fixture tears down its own part.
        dock().setPostProcessing(nullptr);
        CCalcWindowTest::TearDown();
    }
    static HDRPostProcessingDockWidget& dock() { return *window().m_pPostProcessingDockWidget; }
    // Exact, case-sensitive search; -1 if no entry has the kernel. The index also fits
    // m_vecCatalogueItems, which runs parallel to the catalogue.
    static int IndexOf(const char* kernel)
    {
        for (int i = 0; i < dock().m_vecCatalogue.size(); ++i)
            if (dock().m_vecCatalogue[i].strKernel == QLatin1String(kernel))
                return i;
        return -1;
    }
};

// Sum of the three channels at the four corners, and at the centre.
struct SProbe
{
    long corners = 0;
    long centre = 0;
};
// Reads interleaved 16-bit pixels, three values each, row by row. With w = 4, the second channel
// at x = 2, y = 1 is value (1 * 4 + 2) * 3 + 1 = 19. The corners add up 12 values, the centre 3.
SProbe Probe(const uint16_t* img, int w, int h)
{
    SProbe p;
    for (int x : {0, w - 1})
        for (int y : {0, h - 1})
            for (int c = 0; c < 3; ++c)
                p.corners += img[(size_t(y) * w + x) * 3 + c];
    for (int c = 0; c < 3; ++c)
        p.centre += img[(size_t(h / 2) * w + w / 2) * 3 + c];
    return p;
}

TEST_F(PostProcessingLightEntries, TheFourEntriesAreOfferedAndTheVignetteDarkensTheCorners)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3);
    ASSERT_NE(series, nullptr);
    CPostProcessing setting;
    // The setting is made current in the window as well as bound to the dock.
    w.m_pCurrentPostProcessing = &setting;
    w.updateDockWidgets(3);
    HDRPostProcessingDockWidget& d = dock();
    d.setPostProcessing(&setting);
    for (const char* kernel :
         {"MP_calcPixelHueShift", "MP_calcPixelHueExpose", "MP_calcPixelVignette", "MP_calcPixelCenterLight"}) {
        SCOPED_TRACE(kernel);
        const int i = IndexOf(kernel);
        ASSERT_GE(i, 0);
        QListWidgetItem* item = d.m_vecCatalogueItems[i];
        EXPECT_TRUE(item->flags() & Qt::ItemIsEnabled);
        EXPECT_TRUE(item->toolTip().isEmpty());
    }

    const int vignette = IndexOf("MP_calcPixelVignette");
    EXPECT_EQ(d.m_vecCatalogue[vignette].strName, QStringLiteral("Vignettierung"));
    const SProbe before = Probe(series->m_pImage, kW, kH);
    // A black corner could not get any darker, and the last check would fail for the wrong reason.
    ASSERT_GT(before.corners, 0);
    d.addNewOperator(d.m_vecCatalogueItems[vignette]);
    ASSERT_EQ(setting.m_vecOperators.size(), 1u);
    EXPECT_EQ(setting.m_vecOperators[0].strKernel, QStringLiteral("MP_calcPixelVignette"));
    EXPECT_EQ(Calls("MP_calcPixelVignette"), 1);
    // Pointer and size are asserted first, because Probe() reads the buffer with kW and kH
    // unchecked.
    ASSERT_NE(g_pPostProcessingImage.pPixels, nullptr);
    ASSERT_EQ(g_pPostProcessingImage.iWidth, kW);
    ASSERT_EQ(g_pPostProcessingImage.iHeight, kH);
    const SProbe after = Probe(g_pPostProcessingImage.pPixels, kW, kH);
    // The tolerance covers the sum of three channels, about one step each.
    EXPECT_NEAR(double(after.centre), double(before.centre), 3.0);
    // At least 15 percent darker: a sum of 1000 must fall below 850.
    EXPECT_LT(double(after.corners), 0.85 * double(before.corners));
}

}  // namespace
