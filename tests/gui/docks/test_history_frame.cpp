// The history viewer's frame: thumbnails and reflections scaled and mixed
// into the background where the strip places them, the same bytes on one and
// on many threads, and the entry data the filter needs read once per show.

#include "tests/gui/docks/history_fixture.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_history_view.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace TestSupport;

namespace {

// A view of its own (no main window needed) over n entries whose thumbnails
// are written into dir: a solid colour, or a pattern with a seed.
class HistoryFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(8, 1920, 1080);
        ASSERT_TRUE(m_Dir.isValid());
    }
    void TearDown() override { MP_InitThreadCount(8); }

    void AddEntries(int n, QRgb solid)
    {
        for (int i = 0; i < n; ++i) {
            QImage thumb(258, 194, QImage::Format_RGB32);
            for (int y = 0; y < thumb.height(); ++y)
                for (int x = 0; x < thumb.width(); ++x)
                    thumb.setPixel(x, y, solid ? solid : qRgb((x * 7 + i * 31) & 255, (y * 5) & 255, (x ^ y) & 255));
            const QString entry = m_Dir.filePath(QStringLiteral("hist_%1.ini").arg(i, 9, 10, QLatin1Char('0')));
            ASSERT_TRUE(thumb.save(HDRHistoryView::thumbnailPathOf(entry)));
            m_View.m_lstImageEntries.append(entry);
        }
        m_View.m_fImageMax = float(n - 1);
    }

    QImage Frame(float pos)
    {
        m_View.m_fImagePos = m_View.m_fImageTarget = pos;
        m_View.calcView();
        return m_View.m_pViewLabel->pixmap().toImage();
    }

    QTemporaryDir m_Dir;
    HDRHistoryView m_View;
};

// Each colour of a mixed a / 256 over b.
QRgb Mix(QRgb a, QRgb b, int alpha)
{
    const auto c = [&](int x, int y) { return (x * alpha + y * (256 - alpha)) >> 8; };
    return qRgb(c(qRed(a), qRed(b)), c(qGreen(a), qGreen(b)), c(qBlue(a), qBlue(b)));
}

} // namespace

TEST_F(HistoryFrame, ThumbnailAndReflectionAreMixedIntoTheBackground)
{
    const QImage empty = Frame(0.0f);   // background only (and the "no entries" text in the middle)
    const QRgb red = qRgb(250, 10, 20);
    AddEntries(1, red);
    const QImage frame = Frame(0.0f);
    const int W = m_View.m_iViewWidth, H = m_View.m_iViewHeight;
    ASSERT_EQ(frame.size(), QSize(W, H));
    // at rest on entry 0 its thumbnail stands in the middle on row 0.65 H at
    // opacity 0.75, its reflection 40 rows below at 0.09
    const int x = W / 2, base = int(float(H) * 0.15f + float(H) * 0.5f);
    const float scale = 2.59f * float(W) / 3000.0f;
    const int qh = int(194.0f * scale);
    for (int y : {base - 3, base - qh / 3})
        EXPECT_EQ(frame.pixel(x, y) & 0xffffffu, Mix(red, empty.pixel(x, y), 192) & 0xffffffu) << y;
    const int mirror = int(40.0f + float(base)) + 2;
    EXPECT_EQ(frame.pixel(x, mirror) & 0xffffffu, Mix(red, empty.pixel(x, mirror), 23) & 0xffffffu);
    // beside the thumbnail and below the reflection the background stays
    const int qw = int(258.0f * scale);
    EXPECT_EQ(frame.pixel(x - qw / 2 - 3, base - 3), empty.pixel(x - qw / 2 - 3, base - 3));
    EXPECT_EQ(frame.pixel(x, mirror + qh / 2 + 2), empty.pixel(x, mirror + qh / 2 + 2));
}

TEST_F(HistoryFrame, OneThreadAndManyDrawTheSameBytesAtOddSizes)
{
    AddEntries(14, 0);
    for (const QSize size : {QSize(1001, 499), QSize(1728, 864), QSize(333, 167)}) {
        m_View.m_iViewWidth = size.width();
        m_View.m_iViewHeight = size.height();
        for (float pos : {0.0f, 6.37f, 13.0f}) {
            MP_InitThreadCount(1);
            const QImage one = Frame(pos);
            MP_InitThreadCount(8);
            const QImage many = Frame(pos);
            MP_InitThreadCount(3);
            const QImage three = Frame(pos);
            ASSERT_EQ(one.size(), size);
            EXPECT_TRUE(one == many) << size.width() << " at " << pos;
            EXPECT_TRUE(one == three) << size.width() << " at " << pos;
        }
    }
}

namespace {
using HistoryEntryData = CHistoryWindowTest;
}

TEST_F(HistoryEntryData, TheFilterReadsEachEntryOncePerShow)
{
    const QString beach = RecordSeries({ "beach_1.tif" });
    const QString forest = RecordSeries({ "forest_1.tif" });
    ShowViewer();
    ASSERT_EQ(view()->m_lstImageEntries, QStringList({ beach, forest }));
    // searching works on what the show read: the file is not opened again
    ASSERT_TRUE(QFile::remove(beach));
    view()->m_pSearchLineEdit->setText(QStringLiteral("BEACH"));
    EXPECT_EQ(view()->m_lstImageEntries, QStringList{ beach });
    view()->m_pSearchLineEdit->clear();
    // the next show reads the store again
    view()->done(0);
    ShowViewer();
    EXPECT_EQ(view()->m_lstImageEntries, QStringList{ forest });
}

TEST_F(HistoryEntryData, AHoveredEntryIsReadOncePerShow)
{
    const QString lake = RecordSeries({ "lake_1.tif" });
    RecordSeries({ "hill_1.tif" });
    ShowViewer();
    // the caption's resolution line (rows 0.13 .. 0.18), fully faded in
    const auto resolutionShown = [&](int n) {
        HoverEntry(n);
        view()->m_pViewLabel->m_fRenderTime = 500.0f;
        view()->calcView();
        const QImage frame = view()->m_pViewLabel->pixmap().toImage();
        for (int y = int(frame.height() * 0.13f); y < int(frame.height() * 0.18f); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (qGray(frame.pixel(x, y)) > 225)
                    return true;
        return false;
    };
    ASSERT_TRUE(resolutionShown(0));
    ASSERT_TRUE(resolutionShown(1));
    ASSERT_TRUE(QFile::remove(lake));
    EXPECT_TRUE(resolutionShown(0));   // from what the first hover read
}
