// The sequence player on small generated series: frame pairs, speed range,
// the tick under an injected clock, the picture and the strip from the
// engine renderers, the controls and the project keys.

#include "gui/tools/sequence/sequence_player.h"

#include "engine/display/mp_views.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// n images of w x h: image i a flat grey ramp by i, luminance maps at half
// scale, weight maps zero (neutral).
class CGeneratedSequence : public ISequenceSource
{
public:
    // Builds all images up front and adds none later, so the pointers handed out below stay valid
    // for the life of the source.
    CGeneratedSequence(int n, int w, int h)
        : m_iW(w)
        , m_iH(h)
    {
        const size_t pixels = size_t(w) * size_t(h);
        for (int i = 0; i < n; ++i) {
            std::vector<uint16_t> image(pixels * 3);
            for (size_t p = 0; p < pixels; ++p) {
                // Red depends on the column only, so all rows are alike. The mask wraps large
                // values: image 9 starts at 81000 - 65536 = 15464.
                image[3 * p + 0] = uint16_t((i * 9000 + int(p % size_t(w)) * 300) & 0xFFFF);
                image[3 * p + 1] = uint16_t(i * 4000);
                // Blue falls from image to image and reaches 0 at image 20; beyond that the cast
                // would wrap.
                image[3 * p + 2] = uint16_t(60000 - i * 3000);
            }
            m_Images.push_back(std::move(image));
            m_Lum.emplace_back(pixels, uint16_t(32768));
            m_Weights.emplace_back(pixels, int16_t(0));
        }
    }
    int Count() const override { return int(m_Images.size()); }
    QSize ImageSize() const override { return QSize(m_iW, m_iH); }
    // The index is not checked, here or in the map getters: callers must stay within 0 to Count()
    // - 1. The pixels remain owned by the source.
    const uint16_t* Image(int i) const override { return m_Images[size_t(i)].data(); }
    const uint16_t* LuminanceMap(int i) const override { return m_Lum[size_t(i)].data(); }
    const int16_t* WeightMap(int i) const override
    {
        // Returns null for one chosen image, to imitate a map that is not there.
        return i == m_iMissingWeights ? nullptr : m_Weights[size_t(i)].data();
    }
    QString FileName(int i) const override { return QStringLiteral("frame_%1.tif").arg(i); }

    // The default of -1 matches no index, so all weight maps are present until a test picks one.
    int m_iMissingWeights = -1;

private:
    int m_iW;
    int m_iH;
    std::vector<std::vector<uint16_t>> m_Images;
    std::vector<std::vector<uint16_t>> m_Lum;
    std::vector<std::vector<int16_t>> m_Weights;
};

// Holds a player whose time comes from m_dNow, so positions depend on the ticks a test makes and
// not on how fast it runs.
class SequencePlayer : public ::testing::Test
{
protected:
    void Open(int n, int w = 48, int h = 32)
    {
        auto source = std::make_unique<CGeneratedSequence>(n, w, h);
        // Taken before the move, which leaves the local pointer empty. The player owns the source
        // from then on, so m_pSource is valid only until the next SetSource.
        m_pSource = source.get();
        m_Player.SetSource(std::move(source));
        // Set before show, so the player already uses the test's time when it becomes visible.
        m_Player.SetClock([this] { return m_dNow; });
        m_Player.show();
        // Lets pending layout and show events run; tests read the label rectangles right after
        // Open.
        QCoreApplication::processEvents();
    }
    void TearDown() override { m_Player.hide(); }
    // One tick dt milliseconds later.
    void Tick(double dt)
    {
        // The clock has to move first: OnTimer works from the time passed since the last reading
        // and would otherwise see no progress.
        m_dNow += dt;
        m_Player.OnTimer();
    }

    CSequencePlayer m_Player;
    CGeneratedSequence* m_pSource = nullptr;
    double m_dNow = 1000.0;
};

TEST_F(SequencePlayer, FramePairsFollowThePosition)
{
    // Expected frame pair and blend for a relative position in a series of n images.
    struct Case
    {
        int n;
        float pos;
        unsigned a, b;
        float blend;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The values agree with cutting position x steps down to a whole step. Three images have 2 x
    // 255 + 1 = 511 steps: 0.25 gives step 127, so 127/256 between images 0 and 1, and 0.5 gives
    // step 255, the start of the second pair with blend 0. Position 1 stays on the last pair with
    // blend 1, so frame B never runs past the end. Negative and NaN positions count as 0, and 7 as
    // 1.
    const Case cases[] = {
        {2, 0.0f, 0, 1, 0.0f},       {2, 0.5f, 0, 1, 128.0f / 256.0f}, {2, 1.0f, 0, 1, 1.0f},
        {3, 1.0f, 1, 2, 1.0f},       {3, 0.5f, 1, 2, 0.0f},            {3, 0.25f, 0, 1, 127.0f / 256.0f},
        {2, -0.5f, 0, 1, 0.0f},      {2, nan, 0, 1, 0.0f},             {2, 7.0f, 0, 1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " images at " << c.pos);
        Open(c.n);
        EXPECT_EQ(m_Player.m_Frames.uiSteps, unsigned(c.n - 1) * 255u + 1u);
        m_Player.CalcFrames(c.pos);
        EXPECT_EQ(m_Player.m_Frames.uiFrameA, c.a);
        EXPECT_EQ(m_Player.m_Frames.uiFrameB, c.b);
        EXPECT_FLOAT_EQ(m_Player.m_Frames.fFrameBlend, c.blend);
        // Hidden again so that the Open of the next case goes through a real show.
        m_Player.hide();
    }
}

TEST(SequencePlayerSpeed, RangeAndDefaultFollowTheImageCount)
{
    struct Case
    {
        int n;
        float min, max, def;
    };
    // In these rows the default is 0.4 x the image count: 0.8, 4 and 120. The limits do not grow
    // in step with it: 300 images get a maximum of 500, less than twice their number.
    const Case cases[] = {{2, 0.2f, 5.0f, 0.8f}, {10, 0.8f, 20.0f, 4.0f}, {300, 1.0f, 500.0f, 120.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // A new player for each row, because a speed left from the row before would count as
        // chosen and hide the default.
        CSequencePlayer player;
        player.CalcSpeedRange(c.n);
        EXPECT_FLOAT_EQ(player.m_State.fSpeedMin, c.min);
        EXPECT_FLOAT_EQ(player.m_State.fSpeedMax, c.max);
        EXPECT_FLOAT_EQ(player.m_State.fSpeedDefault, c.def);
        // no speed chosen yet: the default
        EXPECT_FLOAT_EQ(player.m_State.fSpeed, c.def);
        // The relative speed is linear in the range; for 10 images it is (4 - 0.8) / (20 - 0.8),
        // about 0.167.
        EXPECT_FLOAT_EQ(player.SpeedToRel(c.def), (c.def - c.min) / (c.max - c.min));
        // a chosen speed is kept inside the range
        player.m_State.fSpeed = 1000.0f;
        // 1000 lies above the maximum of all three rows, so each one has to clamp it.
        player.CalcSpeedRange(c.n);
        EXPECT_FLOAT_EQ(player.m_State.fSpeed, c.max);
    }
}

TEST_F(SequencePlayer, TickTurnsWrapsAndHoldsWhileDragging)
{
    // One play mode with its start, and the position and direction expected once an end has been
    // passed.
    struct Case
    {
        int mode;
        float start, dir;
        float endPos, endDir;
    };
    // Ping-pong stops at the end and flips the direction. Forward jumps to 0 and backward to 1,
    // both keeping their direction, and the mode without a button behaves like forward.
    const Case cases[] = {
        {CSequencePlayer::ePM_PINGPONG, 0.9f, 1.0f, 1.0f, -1.0f},
        {CSequencePlayer::ePM_PINGPONG, 0.1f, -1.0f, 0.0f, 1.0f},
        {CSequencePlayer::ePM_FORWARD, 0.9f, 1.0f, 0.0f, 1.0f},
        {CSequencePlayer::ePM_BACKWARD, 0.1f, -1.0f, 1.0f, -1.0f},
        {CSequencePlayer::ePM_NONE, 0.9f, 1.0f, 0.0f, 1.0f},
    };
    Open(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " from " << c.start);
        m_Player.m_State.ePlayMode = c.mode;
        m_Player.m_State.fSequencePosRel = c.start;
        m_Player.m_State.fDir = c.dir;
        m_Player.m_State.fSpeed = 2.0f;
        // OnPlay toggles, so calling it while the player runs would pause it from the second row
        // on.
        if (!m_Player.m_bPlaying)
            m_Player.OnPlay();
        // 2 images: 0.0005 per ms at speed 1, 0.001 at speed 2
        Tick(50.0);
        // 50 ms at 0.001 per ms is a step of 0.05, for example from 0.9 to 0.95.
        EXPECT_NEAR(m_Player.m_State.fSequencePosRel, c.start + 0.05f * c.dir, 1e-5f);
        // Another 0.2 would lead to 1.15 or -0.15. The excess is dropped, not carried over, so the
        // position is exactly 0 or 1.
        Tick(200.0);
        EXPECT_EQ(m_Player.m_State.fSequencePosRel, c.endPos);
        EXPECT_EQ(m_Player.m_State.fDir, c.endDir);
    }

    // paused: the position stays
    m_Player.m_State.fSequencePosRel = 0.5f;
    m_Player.OnPlay();
    ASSERT_FALSE(m_Player.m_bPlaying);
    Tick(100.0);
    EXPECT_EQ(m_Player.m_State.fSequencePosRel, 0.5f);

    // a drag on the timeline holds the position while playing
    m_Player.OnPlay();
    CSequenceTimelineLabel* timeline = m_Player.m_pTimelineLabel;
    const QRectF strip = timeline->m_StripRect;
    ASSERT_FALSE(strip.isEmpty());
    // Cutting to whole pixels can lose almost a pixel, hence the tolerance of two pixels,
    // expressed as a share of the strip width.
    const QPoint at(int(strip.x() + 0.25 * strip.width()), int(strip.center().y()));
    QTest::mousePress(timeline, Qt::LeftButton, Qt::NoModifier, at);
    const float held = m_Player.m_State.fSequencePosRel;
    EXPECT_NEAR(held, 0.25f, 2.0f / float(strip.width()));
    // Without the hold these two ticks would move the position by 0.2.
    Tick(100.0);
    Tick(100.0);
    EXPECT_EQ(m_Player.m_State.fSequencePosRel, held);
    QTest::mouseRelease(timeline, Qt::LeftButton, Qt::NoModifier, at);
    // The last row of the table left the direction at +1, so the released position has to grow.
    Tick(10.0);
    EXPECT_GT(m_Player.m_State.fSequencePosRel, held);
    // the position line follows
    EXPECT_NEAR(timeline->GetPositionX(), strip.x() + m_Player.m_State.fSequencePosRel * strip.width(), 1e-3);
}

TEST_F(SequencePlayer, DefaultsKeepTheDirectionAndThePosition)
{
    Open(10);
    m_Player.OnModeChanged(CSequencePlayer::ePM_BACKWARD);
    EXPECT_EQ(m_Player.m_State.fDir, -1.0f);
    m_Player.m_State.fSpeed = 15.0f;
    m_Player.m_State.fSequencePosRel = 0.3f;
    m_Player.m_State.bImageBlend = false;
    // The state was written directly, past the handlers, so the controls must be refreshed before
    // the default button can be checked.
    m_Player.UpdateControls();
    EXPECT_TRUE(m_Player.m_pBottomControls->m_pDefaultButton->isEnabled());
    m_Player.OnDefault();
    EXPECT_EQ(m_Player.m_State.ePlayMode, CSequencePlayer::ePM_PINGPONG);
    EXPECT_EQ(m_Player.m_State.fDir, -1.0f);
    EXPECT_FLOAT_EQ(m_Player.m_State.fSpeed, 4.0f);
    EXPECT_EQ(m_Player.m_State.fSequencePosRel, 0.3f);
    EXPECT_TRUE(m_Player.m_State.bImageBlend);
    // Direction is still -1 and the position 0.3, so neither of them counts when the state is
    // compared with the defaults.
    EXPECT_TRUE(m_Player.IsDefault());
    EXPECT_FALSE(m_Player.m_pBottomControls->m_pDefaultButton->isEnabled());
    EXPECT_TRUE(m_Player.m_apModeButtons[0]->isChecked());
    EXPECT_TRUE(m_Player.m_pTopControls->m_pImageBlendButton->isChecked());
    // ping-pong keeps the sign of the direction, forward turns it
    m_Player.OnModeChanged(CSequencePlayer::ePM_PINGPONG);
    EXPECT_EQ(m_Player.m_State.fDir, -1.0f);
    m_Player.OnModeChanged(CSequencePlayer::ePM_FORWARD);
    EXPECT_EQ(m_Player.m_State.fDir, 1.0f);
    // a mode only a project gives: no button checked
    m_Player.m_State.ePlayMode = CSequencePlayer::ePM_NONE;
    m_Player.UpdateControls();
    // Buttons checked for the earlier mode must be cleared too, or the panel would show a mode
    // that is not active.
    for (GUI::CPushButton* b : m_Player.m_apModeButtons)
        EXPECT_FALSE(b->isChecked());
}

TEST_F(SequencePlayer, PictureIsTheEngineBlendOfThePairAndStaysWithoutAMap)
{
    Open(3);
    m_Player.m_State.fSequencePosRel = 0.3f;
    m_Player.m_State.fWeightBlendRel = 0.5f;
    m_Player.OnUpdate(false);
    CSequenceImageLabel* label = m_Player.m_pImageLabel;
    ASSERT_FALSE(label->m_DrawRect.isEmpty());
    // Both pictures are brought to one pixel format, as QImage comparison also takes the format
    // into account.
    const QImage shown = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const int w = shown.width();
    const int h = shown.height();
    // aspect 48 x 32, fitted into the label
    EXPECT_NEAR(double(w) / h, 1.5, 0.05);
    const SSequenceFrames& f = m_Player.m_Frames;
    EXPECT_EQ(f.uiFrameA, 0u);
    EXPECT_EQ(f.uiFrameB, 1u);
    std::vector<unsigned int> expected(size_t(w) * size_t(h));
    // The reference is drawn by the engine at the size on screen, with the pair and blend the
    // player worked out. The test thus checks what the player passes on, not the blending itself.
    ASSERT_EQ(MP_UI_RenderSequenceBlend(48, 32, m_pSource->Image(0), m_pSource->LuminanceMap(0),
                                        m_pSource->WeightMap(0), m_pSource->Image(1), m_pSource->LuminanceMap(1),
                                        m_pSource->WeightMap(1), w, h, expected.data(), f.fFrameBlend, 0.5f, 1, 1),
              0);
    // This QImage only wraps the buffer, which must outlive the comparison; rows are 4 x w bytes
    // without padding.
    EXPECT_EQ(shown, QImage(reinterpret_cast<const uchar*>(expected.data()), w, h, 4 * w, QImage::Format_ARGB32));

    // the file name of the nearer image is drawn while the pointer is over the timeline
    emit m_Player.m_pTimelineLabel->SigShowFileName(true);
    EXPECT_TRUE(label->m_bShowFileName);
    // The name is painted by the widget and is not part of its pixmap, so the whole label has to
    // be grabbed.
    const QImage withName = label->grab().toImage();
    emit m_Player.m_pTimelineLabel->SigShowFileName(false);
    EXPECT_NE(withName, label->grab().toImage());

    // a missing weight map of the pair: the picture is not changed
    m_pSource->m_iMissingWeights = 1;
    // Position 0.1 still uses images 0 and 1 but with a smaller blend, so a redraw would show.
    // With the map of image 1 gone, the old picture has to stay.
    m_Player.m_State.fSequencePosRel = 0.1f;
    m_Player.OnUpdate(false);
    EXPECT_EQ(label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), shown);
}

TEST_F(SequencePlayer, StripIsRebuiltOnShowAndOnTheBlendToggleOnly)
{
    Open(4);
    CSequenceTimelineLabel* timeline = m_Player.m_pTimelineLabel;
    ASSERT_FALSE(timeline->pixmap().isNull());
    EXPECT_FALSE(timeline->m_bRebuild);
    const QSize size = timeline->pixmap().size();
    EXPECT_EQ(size, timeline->m_StripRect.size().toSize());
    const QImage blended = timeline->pixmap().toImage();
    // Pointers into the source's own images, in series order; nothing is copied.
    std::vector<const unsigned short*> images;
    for (int i = 0; i < 4; ++i)
        images.push_back(m_pSource->Image(i));
    std::vector<unsigned int> expected(size_t(size.width()) * size_t(size.height()));
    ASSERT_EQ(MP_CreateFilmStripARGB32(48, 32, size.width(), size.height(), 4, images.data(), expected.data(), 1), 0);
    EXPECT_EQ(blended.convertToFormat(QImage::Format_ARGB32),
              QImage(reinterpret_cast<const uchar*>(expected.data()), size.width(), size.height(), 4 * size.width(),
                     QImage::Format_ARGB32));
    // ticks do not rebuild it
    Tick(60.0);
    EXPECT_EQ(timeline->pixmap().toImage(), blended);
    // the blend toggle does
    m_Player.m_pTopControls->m_pImageBlendButton->click();
    // The toggle starts switched on, so one click turns blending off and the strip must come out
    // different.
    EXPECT_FALSE(m_Player.m_State.bImageBlend);
    EXPECT_NE(timeline->pixmap().toImage(), blended);
}

TEST(SequencePlayerProject, KeysRoundTripAsFloatsAndForeignValuesAreClamped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("p.tarvoProject");
    SSequencePlayerState state;
    state.ePlayMode = CSequencePlayer::ePM_BACKWARD;
    state.bImageBlend = false;
    state.fSpeed = 2.7f;
    state.fDir = -1.0f;
    state.fSequencePosRel = 0.123456f;
    state.fWeightBlendRel = 0.3f;
    {
        // The braces end this object, whose destructor writes pending changes, before a second one
        // reads the same path.
        QSettings ini(path, QSettings::IniFormat);
        WriteSequencePlayerState(&ini, state);
    }
    {
        const QSettings ini(path, QSettings::IniFormat);
        EXPECT_EQ(ini.value("SequencePlayer/ePlayMode").toString(), "ePM_BACKWARD");
        // Checks the stored type as well: a value kept as a double or as text would fail here even
        // if it read back equal.
        for (const char* key : {"SequencePlayer/fSpeed", "SequencePlayer/fDir", "SequencePlayer/fSequencePosRel",
                                "SequencePlayer/fWeightBlendRel"})
            EXPECT_EQ(ini.value(key).typeId(), QMetaType::Float) << key;
        const SSequencePlayerState back = ReadSequencePlayerState(&ini);
        EXPECT_EQ(back.ePlayMode, state.ePlayMode);
        EXPECT_EQ(back.bImageBlend, false);
        EXPECT_EQ(back.fSpeed, state.fSpeed);
        EXPECT_EQ(back.fDir, -1.0f);
        EXPECT_EQ(back.fSequencePosRel, state.fSequencePosRel);
        EXPECT_EQ(back.fWeightBlendRel, state.fWeightBlendRel);
        // A state that was just read has the widest speed limits; CalcSpeedRange narrows them once
        // the image count is known.
        EXPECT_EQ(back.fSpeedMin, 0.2f);
        EXPECT_EQ(back.fSpeedMax, 500.0f);
    }

    struct Case
    {
        const char* key;
        QVariant value;
        // Pointer to the member a row checks, so one loop can test different fields.
        float SSequencePlayerState::*field;
        float expected;
    };
    // Positions are clamped to 0 to 1, with NaN and text read as 0. A direction keeps only its
    // sign, and 0 or text becomes +1. An unusable speed becomes 0, which stands for no speed
    // chosen and is replaced by the default on show.
    const Case cases[] = {
        {"fSequencePosRel", QVariant(std::numeric_limits<float>::quiet_NaN()), &SSequencePlayerState::fSequencePosRel,
         0.0f},
        {"fSequencePosRel", QVariant(-5.0f), &SSequencePlayerState::fSequencePosRel, 0.0f},
        {"fSequencePosRel", QVariant(5.0f), &SSequencePlayerState::fSequencePosRel, 1.0f},
        {"fSequencePosRel", QVariant(QStringLiteral("abc")), &SSequencePlayerState::fSequencePosRel, 0.0f},
        {"fDir", QVariant(0.0f), &SSequencePlayerState::fDir, 1.0f},
        {"fDir", QVariant(-5.0f), &SSequencePlayerState::fDir, -1.0f},
        {"fDir", QVariant(QStringLiteral("abc")), &SSequencePlayerState::fDir, 1.0f},
        {"fWeightBlendRel", QVariant(-5.0f), &SSequencePlayerState::fWeightBlendRel, 0.0f},
        {"fWeightBlendRel", QVariant(std::numeric_limits<float>::infinity()), &SSequencePlayerState::fWeightBlendRel,
         0.75f},
        {"fSpeed", QVariant(std::numeric_limits<float>::quiet_NaN()), &SSequencePlayerState::fSpeed, 0.0f},
        {"fSpeed", QVariant(-5.0f), &SSequencePlayerState::fSpeed, 0.0f},
        {"fSpeed", QVariant(QStringLiteral("abc")), &SSequencePlayerState::fSpeed, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.value.toString().toStdString());
        const QString file = dir.filePath(QStringLiteral("bad.ini"));
        // Removes the file of the row before, so each read sees a single key.
        QFile::remove(file);
        {
            QSettings ini(file, QSettings::IniFormat);
            ini.setValue(QStringLiteral("SequencePlayer/") + c.key, c.value);
        }
        const QSettings ini(file, QSettings::IniFormat);
        const SSequencePlayerState back = ReadSequencePlayerState(&ini);
        EXPECT_EQ(back.*(c.field), c.expected);
    }
}

TEST_F(SequencePlayer, ProjectWithoutKeysTakesTheDefaultSpeedOnTheNextShow)
{
    QTemporaryDir dir;
    // The file is never created, so each key is absent and the reader has to fall back on its
    // defaults.
    const QSettings ini(dir.filePath("empty.ini"), QSettings::IniFormat);
    m_Player.m_State.fSpeed = 3.0f;
    m_Player.SetState(ReadSequencePlayerState(&ini));
    EXPECT_EQ(m_Player.GetState().fSpeed, 0.0f);
    EXPECT_EQ(m_Player.GetState().ePlayMode, CSequencePlayer::ePM_PINGPONG);
    Open(10);
    // The speed of 0 is replaced during show, when ten images give 0.4 x 10 = 4. The earlier 3.0
    // is gone because SetState replaced it.
    EXPECT_FLOAT_EQ(m_Player.GetState().fSpeed, 4.0f);
    EXPECT_FALSE(m_Player.m_bPlaying);
    // a position from outside cannot reach CalcFrames unclamped
    SSequencePlayerState bad = m_Player.GetState();
    bad.fSequencePosRel = -3.0f;
    bad.fDir = 0.0f;
    // SetState corrects the values itself, so states that did not come from the settings reader
    // are covered too.
    m_Player.SetState(bad);
    EXPECT_EQ(m_Player.GetState().fSequencePosRel, 0.0f);
    EXPECT_EQ(m_Player.GetState().fDir, 1.0f);
    // Reset: defaults, paused, no pair
    m_Player.Reset();
    // Reset goes back to the widest limit of 500, not the 20 that belongs to ten images, and zero
    // steps mark that no frame pair has been worked out.
    EXPECT_EQ(m_Player.GetState().fSpeedMax, 500.0f);
    EXPECT_EQ(m_Player.m_Frames.uiSteps, 0u);
}

TEST(SequencePlayerModes, NamesRoundTripAndUnknownTextIsNone)
{
    // Depends on the four modes being numbered 0 to 3 without a gap.
    for (int mode = 0; mode < 4; ++mode)
        EXPECT_EQ(PlayModeFromString(PlayModeToString(mode)), mode);
    EXPECT_EQ(PlayModeToString(7), "ePM_NONE");
    // Names are compared with their case, so a lower-case spelling counts as unknown.
    EXPECT_EQ(PlayModeFromString("epm_forward"), CSequencePlayer::ePM_NONE);
    EXPECT_EQ(PlayModeFromString("ePM_SIDEWAYS"), CSequencePlayer::ePM_NONE);
}

TEST(SequencePlayerSource, OneImageIsNoSequence)
{
    CSequencePlayer player;
    // A frame pair needs two images, so a single one is accepted as a source but does not count as
    // a sequence.
    player.SetSource(std::make_unique<CGeneratedSequence>(1, 8, 8));
    EXPECT_FALSE(player.HasSequence());
    player.SetSource(std::make_unique<CGeneratedSequence>(2, 8, 8));
    EXPECT_TRUE(player.HasSequence());
    // without a main window the default source has no images
    player.SetSource(nullptr);
    EXPECT_FALSE(player.HasSequence());
}

} // namespace
