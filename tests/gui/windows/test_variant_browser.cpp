#include "gui/windows/variant_browser.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/shortcuts.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <vector>

namespace {

// ---- formulas --------------------------------------------------------------------------

TEST(VariantBrowserFormulas, GridTable)
{
    struct SCase
    {
        int f;
        bool landscape;
        int columns, rows;
    };
    const SCase cases[] = {
        { 0, true, 1, 1 },    { 1, true, 1, 1 },     { 1, false, 1, 1 },   { 3, true, 2, 2 },
        { 3, false, 3, 1 },   { 10, false, 5, 2 },   { 10, true, 4, 3 },   { 18, true, 6, 3 },
        { 19, true, 5, 4 },   { 20, true, 5, 4 },    { 21, true, 6, 4 },   { 351, false, 40, 10 },
        { 171, true, 19, 9 },  { 172, true, 19, 10 },  { 181, true, 19, 10 },
        { 512, true, 32, 16 }, { 512, false, 42, 13 }, { 600, true, 32, 16 },
    };
    for (const SCase& c : cases)
        EXPECT_EQ(VariantBrowserGrid(c.f, c.landscape), QSize(c.columns, c.rows))
            << c.f << (c.landscape ? " landscape" : " portrait");
    // every grid holds its tiles
    for (int f = 1; f <= 512; ++f)
        for (bool landscape : { true, false }) {
            const QSize g = VariantBrowserGrid(f, landscape);
            EXPECT_GE(g.width() * g.height(), f) << f;
        }
}

TEST(VariantBrowserFormulas, RateAndViewSize)
{
    struct SRate
    {
        double ms;
        float rate;
    };
    const SRate rates[] = { { 0.0, 16.66f },  { 15.0, 16.66f }, { 16.0, 33.33f }, { 31.9, 33.33f },
                            { 32.0, 50.0f },  { 48.9, 50.0f },  { 49.0, 66.66f }, { 64.9, 66.66f },
                            { 65.0, 100.0f }, { 900.0, 100.0f } };
    for (const SRate& r : rates)
        EXPECT_EQ(VariantBrowserRate(r.ms), r.rate) << r.ms;
    EXPECT_EQ(VariantBrowserViewSize(QRect(0, 0, 1920, 1080)), QSize(1728, 864));
    // a wide, low screen: smaller in 0.05 steps until the picture is lower than the screen
    EXPECT_EQ(VariantBrowserViewSize(QRect(0, 0, 1000, 400)), QSize(750, 375));
}

TEST(VariantBrowserFormulas, TilesAreSampledBlendedAndClipped)
{
    // 2 x 2 preview: red, green / blue, white
    const unsigned char rgb[12] = { 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255 };
    QImage frame(8, 8, QImage::Format_RGB32);
    frame.fill(QColor(0, 0, 0));
    DrawVariantTile(&frame, QRect(2, 2, 4, 4), rgb, 2, 2, 1.0f);
    EXPECT_EQ(frame.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(frame.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(frame.pixel(4, 2), qRgb(0, 255, 0));
    EXPECT_EQ(frame.pixel(2, 5), qRgb(0, 0, 255));
    EXPECT_EQ(frame.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(frame.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(frame.pixel(6, 6), qRgb(0, 0, 0));
    // half opacity over black; a quarter over white
    frame.fill(QColor(0, 0, 0));
    DrawVariantTile(&frame, QRect(0, 0, 2, 2), rgb, 2, 2, 0.5f);
    EXPECT_EQ(frame.pixel(1, 1), qRgb(128, 128, 128));
    frame.fill(QColor(255, 255, 255));
    DrawVariantTile(&frame, QRect(0, 0, 2, 2), rgb, 2, 2, 0.25f);
    EXPECT_EQ(frame.pixel(0, 0), qRgb(255, 191, 191));
    // partly outside the frame: the visible part only, from the right source pixels
    frame.fill(QColor(0, 0, 0));
    DrawVariantTile(&frame, QRect(-4, 6, 8, 8), rgb, 2, 2, 1.0f);
    EXPECT_EQ(frame.pixel(0, 6), qRgb(0, 255, 0));
    EXPECT_EQ(frame.pixel(4, 6), qRgb(0, 0, 0));
    // nothing for empty sizes or a wrong format
    DrawVariantTile(&frame, QRect(0, 0, 0, 4), rgb, 2, 2, 1.0f);
    DrawVariantTile(&frame, QRect(0, 0, 4, 4), rgb, 0, 2, 1.0f);
    QImage other(4, 4, QImage::Format_RGB888);
    other.fill(Qt::black);
    DrawVariantTile(&other, QRect(0, 0, 4, 4), rgb, 2, 2, 1.0f);
    EXPECT_EQ(other.pixel(0, 0), qRgb(0, 0, 0));
}

// ---- browser ------------------------------------------------------------------------------

class VariantBrowser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(1, 1920, 1080);
        m_Browser.setClock([this] {
            const double t = m_dNow;
            m_dNow += m_dStep;
            return t;
        });
    }
    void TearDown() override { m_Browser.hide(); }
    // count landscape previews of 32 x 20 (each filled with its index).
    void Fill(int count, int width = 32, int height = 20)
    {
        m_Previews.assign(size_t(count), std::vector<unsigned char>());
        for (int i = 0; i < count; ++i) {
            m_Previews[size_t(i)].assign(size_t(width) * height * 3, (unsigned char)(i));
            m_Browser.setVariantImage(m_Previews[size_t(i)].data(), i, width, height);
        }
        m_Browser.setVariantCount(count);
    }
    // Renders n frames.
    void Frames(int n)
    {
        QImage frame(m_Browser.viewSize(), QImage::Format_RGB32);
        for (int k = 0; k < n; ++k)
            m_Browser.renderFrame(&frame);
    }
    // Puts the mouse over a tile (as a move over the picture area would) and renders.
    void HoverTile(int index)
    {
        for (int k = 0; k < 1000 && m_Browser.tileRect(index).width() < 3; ++k)
            Frames(1);
        const QPoint at = m_Browser.tileRect(index).center();
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Frames(1);
        ASSERT_EQ(m_Browser.tileUnderCursor(), index);
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* viewport = m_Browser.pictureArea()->viewport();
        QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    void Wheel(int delta, Qt::MouseButtons buttons)
    {
        QWidget* viewport = m_Browser.pictureArea()->viewport();
        QWheelEvent event(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                          buttons, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }
    double m_dNow = 0.0;
    double m_dStep = 0.0;
    std::vector<std::vector<unsigned char>> m_Previews;
    HDRAlgorithmBrowser m_Browser;
};

TEST_F(VariantBrowser, CountAndIndicesAreKeptInRange)
{
    std::vector<unsigned char> pixels(4 * 4 * 3, 7);
    m_Browser.setVariantCount(600);
    EXPECT_EQ(m_Browser.variantCount(), 512);
    EXPECT_EQ(m_Browser.visibleVariantCount(), 512);
    m_Browser.setVariantImage(pixels.data(), 512, 4, 4);
    EXPECT_EQ(m_Browser.variantImage(512), nullptr);
    // negative indices and empty sizes are refused, the slots stay as they were
    m_Browser.setVariantImage(pixels.data(), 0, 4, 4);
    std::vector<unsigned char> other(4 * 4 * 3, 9);
    m_Browser.setVariantImage(other.data(), -1, 4, 4);
    m_Browser.setVariantImage(other.data(), 0, 0, 4);
    m_Browser.setVariantImage(other.data(), 0, 4, 0);
    m_Browser.setVariantImage(other.data(), 0, -3, 4);
    m_Browser.setVariantImage(nullptr, 0, 4, 4);
    EXPECT_EQ(m_Browser.variantImage(0), pixels.data());
    Frames(2);   // a refused size would divide by zero in the fit
    m_Browser.setVariantCount(-5);
    EXPECT_EQ(m_Browser.variantCount(), 0);
    EXPECT_EQ(m_Browser.visibleVariantCount(), 0);
    // slots outside the run forget their previews
    EXPECT_EQ(m_Browser.variantImage(0), nullptr);
}

TEST_F(VariantBrowser, GridFollowsTheTilesAndTheirOrientation)
{
    struct SCase
    {
        int count, width, height;
        int columns, rows;
    };
    const SCase cases[] = { { 1, 32, 20, 1, 1 }, { 20, 32, 20, 5, 4 }, { 18, 32, 20, 6, 3 }, { 10, 20, 32, 5, 2 } };
    for (const SCase& c : cases) {
        Fill(c.count, c.width, c.height);
        Frames(1);
        EXPECT_EQ(m_Browser.grid(), QSize(c.columns, c.rows)) << c.count;
    }
    // without previews (a finished run forgets them) a grid is landscape and
    // its tiles are empty frames
    m_Browser.done(QDialog::Rejected);
    m_Browser.setVariantCount(3);
    Frames(1);
    EXPECT_EQ(m_Browser.grid(), QSize(2, 2));
    EXPECT_FALSE(m_Browser.tileRect(2).isEmpty());
}

TEST_F(VariantBrowser, DeleteCompressAndReset)
{
    Fill(3);
    Frames(1);
    m_Browser.setReference(0);
    // marking the reference and another tile; the last full one stays
    HoverTile(0);
    m_Browser.shortcutDelete();
    EXPECT_FLOAT_EQ(m_Browser.tileState(0), 99.999f);
    HoverTile(1);
    m_Browser.shortcutDelete();
    HoverTile(2);
    m_Browser.shortcutDelete();
    EXPECT_EQ(m_Browser.tileState(2), 100.0f);
    // a marked tile comes back when deleted again
    HoverTile(1);
    m_Browser.shortcutDelete();
    EXPECT_EQ(m_Browser.tileState(1), 100.0f);
    m_Browser.shortcutDelete();
    EXPECT_FLOAT_EQ(m_Browser.tileState(1), 99.999f);
    // marked tiles fade towards 25; compress is offered while they do
    Frames(1);
    EXPECT_LT(m_Browser.tileState(0), 99.0f);
    EXPECT_GT(m_Browser.tileState(0), 25.0f);
    EXPECT_TRUE(m_Browser.compressButton()->isEnabled());
    m_Browser.compressClicked();
    EXPECT_FLOAT_EQ(m_Browser.tileState(0), 24.999f);
    EXPECT_EQ(m_Browser.reference(), 2);   // the first full tile
    for (int k = 0; k < 100 && m_Browser.visibleVariantCount() > 1; ++k)
        Frames(1);
    EXPECT_EQ(m_Browser.visibleVariantCount(), 1);
    Frames(1);   // the next frame lays out the remaining tile
    EXPECT_FALSE(m_Browser.compressButton()->isEnabled());
    EXPECT_EQ(m_Browser.grid(), QSize(1, 1));
    // compress only while offered
    m_Browser.compressClicked();
    EXPECT_EQ(m_Browser.visibleVariantCount(), 1);
    m_Browser.resetClicked();
    EXPECT_EQ(m_Browser.visibleVariantCount(), 3);
    EXPECT_EQ(m_Browser.tileState(1), 100.0f);
    // nothing under the cursor: delete does nothing
    Send(QEvent::MouseMove, QPoint(-50, -50), Qt::NoButton, Qt::NoButton);
    Frames(1);
    m_Browser.shortcutDelete();
    EXPECT_EQ(m_Browser.visibleVariantCount(), 3);
    EXPECT_EQ(m_Browser.tileState(0), 100.0f);
}

TEST_F(VariantBrowser, ClickSetsTheReferenceDragPansWheelZooms)
{
    Fill(4, 1200, 800);   // larger than their cells: room to zoom
    Frames(1);
    m_Browser.setReference(0);
    HoverTile(3);
    const QPoint at = m_Browser.tileRect(3).center();
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at + QPoint(4, -4), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_Browser.reference(), 3);
    EXPECT_EQ(m_Browser.panXTarget(), 0.5f);

    // a drag moves the pan target with the mouse and sets no reference
    HoverTile(1);
    const QPoint from = m_Browser.tileRect(1).center();
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, from + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    // the wheel does nothing while the left button is held
    const float zoomBefore = m_Browser.zoomTarget();
    Wheel(120, Qt::LeftButton);
    EXPECT_EQ(m_Browser.zoomTarget(), zoomBefore);
    Send(QEvent::MouseButtonRelease, from + QPoint(30, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_Browser.reference(), 3);
    EXPECT_GT(m_Browser.panXTarget(), 0.5f);
    EXPECT_EQ(m_Browser.panYTarget(), 0.5f);
    // released: the wheel zooms, within 1 .. the zoom maximum
    Wheel(120, Qt::NoButton);
    EXPECT_GT(m_Browser.zoomTarget(), zoomBefore);
    for (int k = 0; k < 1000; ++k)
        Wheel(120, Qt::NoButton);
    EXPECT_FLOAT_EQ(m_Browser.zoomTarget(), m_Browser.zoomMaximum());
    for (int k = 0; k < 1000; ++k)
        Wheel(-120, Qt::NoButton);
    EXPECT_EQ(m_Browser.zoomTarget(), 1.0f);
    m_Browser.shortcutZoomIn();
    EXPECT_GT(m_Browser.zoomTarget(), 1.0f);
    m_Browser.shortcutToStart();
    EXPECT_EQ(m_Browser.zoomTarget(), 1.0f);
    EXPECT_EQ(m_Browser.panXTarget(), 0.5f);
}

TEST_F(VariantBrowser, FrameTimingSetsRateAndTimer)
{
    struct SCase
    {
        double frameMs;
        float rate;
        int interval;
    };
    const SCase cases[] = { { 10.0, 16.66f, 16 }, { 20.0, 33.33f, 33 }, { 30.0, 50.0f, 50 },
                            { 40.0, 66.66f, 66 }, { 80.0, 100.0f, 100 } };
    Fill(2);
    for (const SCase& c : cases) {
        m_dStep = c.frameMs;   // each frame reads the clock twice
        m_Browser.show();
        EXPECT_EQ(m_Browser.rate(), c.rate) << c.frameMs;
        ASSERT_NE(m_Browser.frameTimer(), nullptr);
        EXPECT_EQ(m_Browser.frameTimer()->interval(), c.interval) << c.frameMs;
        EXPECT_TRUE(m_Browser.frameTimer()->isActive());
        EXPECT_EQ(m_Browser.pictureLabel()->m_fFrameTime, float(c.frameMs));
        m_Browser.exitClicked();
        EXPECT_EQ(m_Browser.frameTimer(), nullptr);
        Fill(2);
    }
}

TEST_F(VariantBrowser, ResultsOfTheWaysOut)
{
    // close button: no choice (-1); abort: -2; a double click on a tile: its index
    Fill(5);
    m_Browser.show();
    m_Browser.exitClicked();
    EXPECT_EQ(m_Browser.variantResult(), -1);
    EXPECT_FALSE(m_Browser.hasChoice());
    // the previews of a finished run are forgotten
    EXPECT_EQ(m_Browser.variantImage(0), nullptr);

    Fill(5);
    m_Browser.show();
    m_Browser.abort();
    EXPECT_EQ(m_Browser.variantResult(), -2);
    EXPECT_FALSE(m_Browser.hasChoice());
    EXPECT_FALSE(m_Browser.isVisible());

    Fill(5);
    m_Browser.show();
    // nothing under the cursor: a double click chooses nothing and stays open
    Send(QEvent::MouseMove, QPoint(-50, -50), Qt::NoButton, Qt::NoButton);
    Frames(1);
    Send(QEvent::MouseButtonDblClick, QPoint(-50, -50), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(m_Browser.isVisible());
    EXPECT_EQ(m_Browser.variantResult(), -1);
    HoverTile(4);
    Send(QEvent::MouseButtonDblClick, m_Browser.tileRect(4).center(), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(m_Browser.variantResult(), 4);
    EXPECT_TRUE(m_Browser.hasChoice());
    EXPECT_FALSE(m_Browser.isVisible());
}

TEST_F(VariantBrowser, ComparingShowsTheReferenceOverTheTile)
{
    const int width = 32, height = 20;
    Fill(2, width, height);
    m_Browser.setReference(0);
    QImage frame(m_Browser.viewSize(), QImage::Format_RGB32);
    for (int k = 0; k < 600; ++k)   // grown to full size
        m_Browser.renderFrame(&frame);
    HoverTile(1);
    m_Browser.renderFrame(&frame);
    const QPoint centre = m_Browser.tileRect(1).center();
    EXPECT_EQ(qBlue(frame.pixel(centre)), 1);   // preview 1 is filled with 1
    Send(QEvent::MouseButtonPress, centre, Qt::RightButton, Qt::RightButton);
    m_Browser.renderFrame(&frame);
    EXPECT_EQ(qBlue(frame.pixel(centre)), 0);   // the reference's pixels
    Send(QEvent::MouseButtonRelease, centre, Qt::RightButton, Qt::NoButton);
    m_Browser.renderFrame(&frame);
    EXPECT_EQ(qBlue(frame.pixel(centre)), 1);
}

TEST_F(VariantBrowser, ShortcutsFromTheTableGroup)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shortcuts.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[HDRAlgorithmBrowser]\nzoomIn=+\nzoomOut=-\ndelete=Del\nreset=R\nselect=Return\n"
               "[Other]\ncompress=C\n");
    file.close();
    CShortcutManager manager(path);
    m_Browser.initShortcuts(&manager);
    EXPECT_EQ(manager.GetGroup(), QStringLiteral("HDRAlgorithmBrowser"));
    EXPECT_EQ(m_Browser.shortcutCount(), 5);   // no key, no shortcut
    EXPECT_EQ(m_Browser.shortcut(10), nullptr);   // compress is bound in another group only
    ASSERT_NE(m_Browser.shortcut(0), nullptr);
    EXPECT_EQ(m_Browser.shortcut(0)->key(), QKeySequence(QStringLiteral("+")));
    // each shortcut reaches its slot
    Fill(3, 1200, 800);
    Frames(1);
    emit m_Browser.shortcut(0)->activated();
    EXPECT_GT(m_Browser.zoomTarget(), 1.0f);
    HoverTile(2);
    ASSERT_NE(m_Browser.shortcut(9), nullptr);
    emit m_Browser.shortcut(9)->activated();
    EXPECT_FLOAT_EQ(m_Browser.tileState(2), 99.999f);
    emit m_Browser.shortcut(11)->activated();
    EXPECT_EQ(m_Browser.tileState(2), 100.0f);
    // reloading replaces them
    m_Browser.initShortcuts(&manager);
    EXPECT_EQ(m_Browser.shortcutCount(), 5);
    EXPECT_EQ(m_Browser.findChildren<QShortcut*>().size(), 5);
    m_Browser.initShortcuts(nullptr);
    EXPECT_EQ(m_Browser.shortcutCount(), 0);
}

} // namespace
