// The RAW adjust window's exposure strip: which images get a box, which box
// is selected, and the thumbnails of images that cannot be computed.

#include "raw_module_fixture.h"

#include <QSignalSpy>

namespace {

using RawModuleTest::CRawModuleTest;

// Gives the image index behind each box in strip order. Box position and image index part ways
// once an image is left out: with images 1 and 2 skipped, box 1 stands for image 3.
QList<int> StripIndices(const CRawModule& d)
{
    QList<int> indices;
    for (const CRawModuleExposure* box : d.m_pExposureStrip->m_Exposures)
        indices << box->m_iIndex;
    return indices;
}

TEST_F(CRawModuleTest, StripListsOnlyOrdinaryImages)
{
    struct SStripCase
    {
        const char* name;
        int count;
        QList<int> dark, flat, synthetic;
        QList<int> boxes;
        bool visible;
    };
    // The strip shows from two boxes on. In the first case images 1 and 2 drop out, one box
    // remains and the strip is hidden; in the second, images 0 and 3 remain and it is visible.
    const SStripCase cases[] = {
        {"normal, dark and flat", 3, {1}, {2}, {}, {0}, false},
        {"synthetic skipped", 4, {}, {}, {1, 2}, {0, 3}, true},
        {"all listed", 3, {}, {}, {}, {0, 1, 2}, true},
    };
    for (const SStripCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new series, and its flags are set before OpenDialog(), because the
        // strip is checked right after opening.
        MakeSeries(c.count, 0);
        for (int i : c.dark)
            m_pSeries->m_vExposures[i]->m_bDark = true;
        for (int i : c.flat)
            m_pSeries->m_vExposures[i]->m_bFlat = true;
        for (int i : c.synthetic)
            m_pSeries->m_vExposures[i]->m_bSynthetic = true;
        CRawModule& d = OpenDialog();
        EXPECT_EQ(StripIndices(d), c.boxes);
        EXPECT_EQ(d.m_pExposureStrip->isVisible(), c.visible);
        // a hidden strip computes nothing
        d.OnUpdate(2);
        // Has to be read before Drain(), which lets the pending calculations finish.
        for (CRawModuleExposure* box : d.m_pExposureStrip->m_Exposures)
            EXPECT_EQ(box->m_pLabel->m_bCalcPending, c.visible);
        ASSERT_TRUE(Drain(d));
        d.hide();
    }
}

TEST_F(CRawModuleTest, StripSelectsTheMasterElseTheFirstBox)
{
    const struct
    {
        int master;
        int selected;
    } cases[] = {{2, 2}, {0, 0}, {-1, 0}};
    // A master of -1 means that no image is the master. Box 0 is then selected, but no master
    // label shows, since no k equals -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.master);
        MakeSeries(3, c.master);
        CRawModule& d = OpenDialog();
        EXPECT_EQ(d.m_pExposureStrip->GetSelected(), c.selected);
        // the preview is computed for the selected box's image
        ASSERT_TRUE(Drain(d));
        // No image is left out of this series, so box position and image index are the same
        // number.
        EXPECT_EQ(d.m_pImage->m_iExposureIndex, c.selected);
        EXPECT_FALSE(d.m_pImage->pixmap().isNull());
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(d.m_pExposureStrip->m_Exposures[k]->m_pMasterLabel->isVisible(), k == c.master);
        d.hide();
    }
}

TEST_F(CRawModuleTest, ClickSelectsExactlyOneBox)
{
    MakeSeries(3, 0);
    CRawModule& d = OpenDialog();
    ASSERT_TRUE(Drain(d));
    CRawModuleExposureSeries* strip = d.m_pExposureStrip;
    QSignalSpy asked(strip, &CRawModuleExposureSeries::SigUpdate);
    QTest::mouseClick(strip->m_Exposures[2], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.front().front().toUInt(), 5u);
    EXPECT_EQ(strip->GetSelected(), 2);
    EXPECT_FALSE(strip->m_Exposures[0]->m_bSelected);
    ASSERT_TRUE(Drain(d));
    EXPECT_EQ(d.m_pImage->m_iExposureIndex, 2);
    // an invalid position changes nothing but still asks for the update
    strip->OnExposureClicked(7);
    // The spy counts on from the mouse click: one request from there, one from the invalid
    // position.
    EXPECT_EQ(asked.count(), 2);
    EXPECT_EQ(strip->GetSelected(), 2);
    ASSERT_TRUE(Drain(d));
}

TEST_F(CRawModuleTest, ImageWithoutPreviewIsSkipped)
{
    MakeSeries(2, 0);
    auto* empty = new CExposure();
    m_pSeries->AppendExposure(empty);
    CRawModule& d = Dialog();
    d.setFixedSize(d.m_iWidth, 1200);
    OpenDialog();
    // An image without a preview still gets its box; just the calculation is skipped.
    ASSERT_EQ(d.m_pExposureStrip->m_Exposures.size(), 3);
    d.OnUpdate(7);
    ASSERT_TRUE(Drain(d));
    CRawModuleExposureLabel* thumbnail = d.m_pExposureStrip->m_Exposures[2]->m_pLabel;
    EXPECT_FALSE(thumbnail->m_bCalcPending);
    EXPECT_FALSE(thumbnail->m_bShowIndicator);
    EXPECT_TRUE(thumbnail->pixmap().isNull());
    // The neighbour's thumbnail proves that the strip was computed at all.
    EXPECT_FALSE(d.m_pExposureStrip->m_Exposures[1]->m_pLabel->pixmap().isNull());
    // chosen for the preview it is skipped there too
    d.m_pExposureStrip->OnExposureClicked(2);
    EXPECT_FALSE(d.m_pImage->m_bCalcPending);
    // No job was started, so there is nothing to drain at the end.
    EXPECT_EQ(g_pRawModuleCalcThread, nullptr);
    EXPECT_FALSE(d.m_bInputCaptured);
}

TEST_F(CRawModuleTest, ThumbnailsAndStripFollowTheScreenClass)
{
    // Width or height alone is enough to reach a larger class: 3264x1000 and 1920x1836 both give a
    // 460 strip. Thumbnails are 4:3 with the height truncated, so 410 wide gives 307.5 and thus
    // 307.
    const struct
    {
        int w, h;
        int stripWidth;
        QSize thumbnail;
    } cases[] = {{1920, 1080, 290, {240, 180}},
                 {2176, 1000, 360, {310, 232}},
                 {1600, 1224, 360, {310, 232}},
                 {3264, 1000, 460, {410, 307}},
                 {1920, 1836, 460, {410, 307}}};
    MakeSeries(2, 0);
    for (const auto& c : cases) {
        MP_InitSettings(4, c.w, c.h);
        // The old dialog has to go after the settings change, so that Dialog() builds a new one
        // with the new screen size.
        m_pDialog.reset();
        CRawModule& d = Dialog();
        // The window is never opened here, so the strip is filled by hand before front() is read.
        d.m_pExposureStrip->Fill();
        EXPECT_EQ(d.m_pExposureStrip->width(), c.stripWidth) << c.w << "x" << c.h;
        EXPECT_EQ(d.m_pExposureStrip->m_Exposures.front()->m_pLabel->size(), c.thumbnail) << c.w << "x" << c.h;
    }
}

} // namespace
