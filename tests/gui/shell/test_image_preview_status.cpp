// The preview's status row over a series loaded from image files: the file
// label's shortened name, count, size and megapixels, the camera label, the
// position in the unreduced full-size image and the colour, and leaving.

#include "tests/gui/shell/preview_fixture.h"
#include "tests/support/decoded_file.h"

#include "gui/docks/hdr_postprocessing_dock.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "tests/model/support/test_bitmaps.h"

#include <FreeImage.h>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>

using namespace TestSupport;

namespace {

class PreviewStatus : public CPreviewTest
{
protected:
    static void SetUpTestSuite()
    {
        CPreviewTest::SetUpTestSuite();
        FreeImage_Initialise(FALSE);
    }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }

    void TearDown() override
    {
        m_pSeries.reset();
        SetReductionFactor(1);
        CPreviewTest::TearDown();
    }

    // n images written as TIFF files into a folder whose path makes the
    // master's path pathLength characters long, loaded into a series.
    void Load(int n, int pathLength)
    {
        ASSERT_TRUE(m_Dir.isValid());
        const QString base = m_Dir.path() + QStringLiteral("/");
        const int folderLength = pathLength - base.length() - QStringLiteral("/img0.tif").length();
        ASSERT_GT(folderLength, 0);
        const QString folder = base + QString(folderLength, QLatin1Char('d'));
        ASSERT_TRUE(QDir().mkpath(folder));
        m_pSeries.reset();   // the old series clears the global pointer as it goes
        m_pSeries = std::make_unique<CExposureSeries>();
        for (int i = 0; i < n; ++i) {
            const QString path = folder + QStringLiteral("/img%1.tif").arg(i);
            FIBITMAP* b = TestBitmaps::Gradient(600, 500, i * 1000);
            ASSERT_TRUE(FreeImage_Save(FIF_TIFF, b, path.toLocal8Bit().constData(), 0));
            FreeImage_Unload(b);
            SExp e;
            e.strFilePath = path;
            e.pBitmap = TestSupport::LoadDecoded(FIF_TIFF, path.toLocal8Bit().constData(), 0);
            m_pSeries->AddExposure(e);
            ASSERT_EQ(m_pSeries->m_vExposures.size(), i + 1);
        }
        m_pSeries->m_pMaster = m_pSeries->m_vExposures.first();
        m_Path = m_pSeries->m_pMaster->GetFilePath();
        ASSERT_EQ(m_Path.length(), pathLength);
    }
    // The sizes of the case (the files are small; the row shows the series').
    void Sizes(int w, int h, int pw, int ph)
    {
        m_pSeries->m_iWidth = w;
        m_pSeries->m_iHeight = h;
        m_pSeries->m_iPreviewWidth = pw;
        m_pSeries->m_iPreviewHeight = ph;
    }
    // The engine's factor as image loading leaves it (1 or 2 here).
    static void SetReductionFactor(int f)
    {
        if (f == 2)
            MP_UI_LimitImageSize(40000, 20000, nullptr, nullptr);
        else
            MP_UI_LimitImageSize(1000, 1000, nullptr, nullptr);
    }
    QString text(int i) { return preview().statusLabel(i)->text(); }

    QTemporaryDir m_Dir{QStringLiteral("/tmp/pv-XXXXXX")};
    std::unique_ptr<CExposureSeries> m_pSeries;
    QString m_Path;
};

} // namespace

TEST_F(PreviewStatus, FileAndCameraLabels)
{
    struct SCase
    {
        int images, pathLength, iso;
        const char* model;
        bool shortened;
    };
    for (const SCase& c : {SCase{5, 60, 200, "Nikon D850", true}, SCase{1, 50, -1, "Canon", false},
                           SCase{1, 60, 100, "", true}}) {
        Load(c.images, c.pathLength);
        Sizes(6000, 4000, 1500, 1000);
        m_pSeries->m_pMaster->m_iISO = c.iso;
        m_pSeries->m_pMaster->m_strModel = QString::fromUtf8(c.model);
        preview().updateStatusBar(QPoint(1, 1), qRgb(1, 2, 3));
        const QString name = c.shortened ? m_Path.left(24) + QStringLiteral(" ... ") + m_Path.right(24) : m_Path;
        const QString count = c.images > 1 ? QStringLiteral(" (+%1)").arg(c.images - 1) : QString();
        EXPECT_EQ(text(0), name + count + QStringLiteral(" - 6000x4000 Pixel (24.00 Abkürzung Megapixel)"));
        QString camera;
        if (c.iso >= 0)
            camera += QStringLiteral(" - ISO %1").arg(c.iso);
        if (*c.model)
            camera += QStringLiteral(" - ") + QString::fromUtf8(c.model);
        EXPECT_EQ(text(1), camera);
    }
    // without camera data only the size
    Load(1, 60);
    Sizes(6000, 4000, 1500, 1000);
    m_pSeries->m_pMaster->m_iISO = -1;
    m_pSeries->m_pMaster->m_strModel.clear();
    preview().updateStatusBar(QPoint(1, 1), qRgb(1, 2, 3));
    EXPECT_EQ(text(0), QStringLiteral("6000x4000 Pixel (24.00 Abkürzung Megapixel)"));
    EXPECT_TRUE(text(1).isEmpty());
}

TEST_F(PreviewStatus, PositionInTheUnreducedFullImageColourRadarAndLeaving)
{
    // The dock holds its LUT tables inline: too large for the stack.
    auto owned = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("post"));
    HDRPostProcessingDockWidget& dock = *owned;
    Load(1, 60);
    Sizes(6000, 4000, 1500, 1000);
    struct SCase
    {
        bool previewMode;
        int factor;
        QPoint pos;
        const char* shown;
    };
    for (const SCase& c : {SCase{true, 1, QPoint(749, 499), "(2998,1998) -"},
                           SCase{true, 2, QPoint(749, 499), "(5996,3996) -"},
                           SCase{false, 1, QPoint(749, 499), "(749,499) -"}}) {
        g_Options.m_bPreviewMode = c.previewMode;
        SetReductionFactor(c.factor);
        ASSERT_EQ(MP_GetImageReductionFactor(), c.factor);
        const int radar = dock.radarUpdateCount();
        preview().updateStatusBar(c.pos, qRgb(10, 200, 30));
        EXPECT_EQ(text(3), QString::fromLatin1(c.shown));
        EXPECT_EQ(text(2), QStringLiteral("Position"));
        EXPECT_EQ(dock.radarUpdateCount(), radar + 1);
    }
    // the wheel moves the radar to the pointer as well
    const int radar = dock.radarUpdateCount();
    preview().setImage(CodedPicture(300, 200));
    SendWheel(label(), QPoint(20, 10), 120);
    EXPECT_EQ(dock.radarUpdateCount(), radar + 1);
    EXPECT_EQ(text(4), QStringLiteral("10"));
    EXPECT_EQ(text(5), QStringLiteral("200"));
    EXPECT_EQ(text(6), QStringLiteral("30"));
    EXPECT_TRUE(preview().statusLabel(7)->styleSheet().contains(QStringLiteral("rgb(10, 200, 30)")));

    // the pointer over the label fills the row; leaving it empties the row
    preview().setImage(CodedPicture(300, 200));
    SendMouse(label(), QEvent::MouseMove, QPoint(20, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(text(0).isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label(), &leave);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(text(i).isEmpty()) << i;
    EXPECT_TRUE(preview().statusLabel(7)->styleSheet().isEmpty());

    // without a series nothing is shown
    m_pSeries.reset();
    preview().updateStatusBar(QPoint(1, 1), qRgb(1, 2, 3));
    EXPECT_TRUE(text(0).isEmpty());
}
