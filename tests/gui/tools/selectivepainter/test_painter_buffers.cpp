/*
 * Checks the pixel operations of the painter buffers, the stored records of mask buffers and the
 * mask colour table. FillPainterBuffer and PainterBufferPixels move plain vectors in and out of a
 * buffer, so each test can state its pixels as a list of numbers. Transforms and crops write into
 * a destination the caller has created at the right size, and otherwise return false and leave it
 * alone. The record tests write INI files into a temporary directory and read them back through
 * LoadData with a version pair.
 */
#include "gui/tools/selectivepainter/sepa_buffers.h"
#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace {

using Pixels = std::vector<unsigned short>;

// A buffer of w x h pixels holding values (N per pixel).
template <class TBuf>
void FillPainterBuffer(TBuf& buffer, int w, int h, const Pixels& values,
                       Helper::EClearPolicy policy = Helper::eCP_ON_CREATE)
{
    buffer.Create(QSize(w, h), policy);
    // The pointer is taken through HandleClearPolicy so that a pending first-use clear happens
    // before the values are written, not after. The values must fit into w * h * channels, as the
    // loop has no bound of its own.
    unsigned short* p = buffer.HandleClearPolicy();
    for (size_t i = 0; i < values.size(); ++i)
        p[i] = values[i];
}

template <class TBuf>
Pixels PainterBufferPixels(TBuf& buffer)
{
    const unsigned short* p = buffer.HandleClearPolicy();
    // Counts single values, not pixels: a 2 x 1 picture with three channels has 6. A buffer
    // without a block yields an empty vector.
    const size_t n = size_t(buffer.GetWidth()) * size_t(buffer.GetHeight()) * size_t(TBuf::ChannelCount());
    return p ? Pixels(p, p + n) : Pixels();
}

// Lets a table row name a transform and the one that undoes it; RunPainterTransform turns the
// value into the member call.
enum EPainterTransform
{
    eMirror,
    eFlip,
    eLeft,
    eRight
};

template <class TBuf, class TDst>
bool RunPainterTransform(TBuf& src, EPainterTransform t, TDst& dst)
{
    switch (t) {
    case eMirror:
        return src.tMirror(dst);
    case eFlip:
        return src.tFlip(dst);
    case eLeft:
        return src.tRotateLeft(dst);
    case eRight:
        return src.tRotateRight(dst);
    }
    return false;
}

TEST(SePaPainterBuffer, TransformsMapPixelsOfAThreeByTwoMask)
{
    // rows: 1 2 3 / 4 5 6
    const Pixels source = {1, 2, 3, 4, 5, 6};
    struct SCase
    {
        const char* what;
        EPainterTransform t;
        int w, h;
        Pixels expected;
        EPainterTransform undo;
    };
    // Rotating swaps width and height. To the left, the last column becomes the first row: 3 above
    // 6 turns into 3 6, then 2 5, then 1 4. To the right, the first column read upwards comes
    // first: 4 1, 5 2, 6 3. Mirror and flip undo themselves, while each rotation is undone by the
    // other.
    const SCase cases[] = {
        {"mirror", eMirror, 3, 2, {3, 2, 1, 6, 5, 4}, eMirror},
        {"flip", eFlip, 3, 2, {4, 5, 6, 1, 2, 3}, eFlip},
        {"left", eLeft, 2, 3, {3, 6, 2, 5, 1, 4}, eRight},
        {"right", eRight, 2, 3, {4, 1, 5, 2, 6, 3}, eLeft},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CSePa_MaskBuffer mask;
        FillPainterBuffer(mask, 3, 2, source);
        CSePa_MaskBuffer turned;
        // The transform does not size its destination, so it has to be created first. This one and
        // the one for the way back use different clear policies, and neither may show in the
        // result.
        turned.Create(QSize(c.w, c.h), Helper::eCP_ON_FIRST_USE);
        ASSERT_TRUE(RunPainterTransform(mask, c.t, turned));
        EXPECT_EQ(PainterBufferPixels(turned), c.expected);
        CSePa_MaskBuffer back;
        back.Create(QSize(3, 2), Helper::eCP_NO_CLEAR);
        ASSERT_TRUE(RunPainterTransform(turned, c.undo, back));
        EXPECT_EQ(PainterBufferPixels(back), source);
        // a destination of the wrong size is left alone
        CSePa_MaskBuffer wrong;
        // The size is h + 1 by w, which fits no row: mirror needs 3 x 2 and gets 3 x 3, left needs
        // 2 x 3 and gets 4 x 2. The value 99 does not occur in the source, so a stray write would
        // be seen.
        FillPainterBuffer(wrong, c.h + 1, c.w, Pixels(size_t((c.h + 1) * c.w), 99));
        EXPECT_FALSE(RunPainterTransform(mask, c.t, wrong));
        EXPECT_EQ(PainterBufferPixels(wrong), Pixels(size_t((c.h + 1) * c.w), 99));
    }
}

TEST(SePaPainterBuffer, TransformsKeepTheChannelsOfAPicture)
{
    CSePa_ImageBuffer image;
    // 2 x 1 pixels: (1,2,3) (4,5,6)
    FillPainterBuffer(image, 2, 1, {1, 2, 3, 4, 5, 6});
    Helper::CRGB48Buffer out;
    out.Create(QSize(1, 2), Helper::eCP_ON_CREATE);
    ASSERT_TRUE(image.tRotateLeft(out));
    // The three channels move together: the right pixel (4,5,6) becomes the top one with its order
    // kept.
    EXPECT_EQ(PainterBufferPixels(out), (Pixels{4, 5, 6, 1, 2, 3}));
    ASSERT_TRUE(image.tRotateRight(out));
    EXPECT_EQ(PainterBufferPixels(out), (Pixels{1, 2, 3, 4, 5, 6}));
    Helper::CRGB48Buffer same;
    same.Create(QSize(2, 1), Helper::eCP_ON_CREATE);
    ASSERT_TRUE(image.tMirror(same));
    EXPECT_EQ(PainterBufferPixels(same), (Pixels{4, 5, 6, 1, 2, 3}));
}

TEST(SePaPainterBuffer, CropWritesOnlyInsideTheSource)
{
    const Pixels source = {1, 2, 3, 4, 5, 6};
    struct SCase
    {
        const char* what;
        QRect rect;
        QSize dst;
        bool ok;
        Pixels expected;
    };
    // QRect built from two points includes both corners, so (1,0) to (2,1) is 2 x 2 and x = 3 is
    // already outside a source 3 wide. With right before left the width is 2 to 1 inclusive, which
    // is 0.
    const SCase cases[] = {
        {"right part", QRect(QPoint(1, 0), QPoint(2, 1)), {2, 2}, true, {2, 3, 5, 6}},
        {"one pixel", QRect(QPoint(0, 1), QPoint(0, 1)), {1, 1}, true, {4}},
        {"whole", QRect(QPoint(0, 0), QPoint(2, 1)), {3, 2}, true, {1, 2, 3, 4, 5, 6}},
        {"past the right edge", QRect(QPoint(1, 0), QPoint(3, 1)), {3, 2}, false, {}},
        {"past the bottom edge", QRect(QPoint(0, 1), QPoint(1, 2)), {2, 2}, false, {}},
        {"negative left", QRect(QPoint(-1, 0), QPoint(1, 1)), {3, 2}, false, {}},
        {"destination of another size", QRect(QPoint(1, 0), QPoint(2, 1)), {2, 1}, false, {}},
        {"right before left", QRect(QPoint(2, 0), QPoint(1, 1)), {1, 2}, false, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CSePa_MaskBuffer mask;
        FillPainterBuffer(mask, 3, 2, source);
        Helper::CMono16Buffer dst;
        const Pixels untouched(size_t(c.dst.width() * c.dst.height()), 77);
        FillPainterBuffer(dst, c.dst.width(), c.dst.height(), untouched);
        EXPECT_EQ(mask.tCrop(c.rect, dst), c.ok);
        // A refused crop must leave all the 77s, so the checks have to come before the first
        // write.
        EXPECT_EQ(PainterBufferPixels(dst), c.ok ? c.expected : untouched);
    }
    // a source without a block writes nothing
    CSePa_MaskBuffer empty;
    Helper::CMono16Buffer dst;
    FillPainterBuffer(dst, 1, 1, {5});
    EXPECT_FALSE(empty.tCrop(QRect(0, 0, 1, 1), dst));
    EXPECT_FALSE(empty.tMirror(dst));
    EXPECT_EQ(PainterBufferPixels(dst), Pixels{5});
}

TEST(SePaPainterBuffer, ResizeClearsAndFailsWithoutLosingPixels)
{
    for (const Helper::EClearPolicy policy : {Helper::eCP_ON_CREATE, Helper::eCP_ON_FIRST_USE}) {
        SCOPED_TRACE(int(policy));
        CSePa_MaskBuffer mask;
        FillPainterBuffer(mask, 3, 2, {1, 2, 3, 4, 5, 6}, policy);
        // Resizing to the present size still clears the pixels, and the clear policy carries over.
        EXPECT_TRUE(mask.tResize(QSize(3, 2)));
        EXPECT_EQ(mask.GetSize(), QSize(3, 2));
        EXPECT_EQ(mask.GetClearPolicy(), policy);
        EXPECT_EQ(PainterBufferPixels(mask), Pixels(6, 0));
        // a bad size throws and keeps the pixels
        FillPainterBuffer(mask, 3, 2, {1, 2, 3, 4, 5, 6}, policy);
        EXPECT_THROW(mask.tResize(QSize(0, 5)), Helper::CExceptionInvalidParameter);
        // 70000 * 70000 is 4.9 billion pixels, more than 32 bits can count, so the size must be
        // computed in a wider type to reach the failed allocation.
        EXPECT_THROW(mask.tResize(QSize(70000, 70000)), std::bad_alloc);
        EXPECT_EQ(mask.GetSize(), QSize(3, 2));
        // Size and pixels are intact after both exceptions, so the old block may be given up only
        // once the new one is there.
        EXPECT_EQ(PainterBufferPixels(mask), (Pixels{1, 2, 3, 4, 5, 6}));
        EXPECT_TRUE(mask.tResize(QSize(2, 4)));
        EXPECT_EQ(mask.GetSize(), QSize(2, 4));
        EXPECT_EQ(PainterBufferPixels(mask), Pixels(8, 0));
    }
}

TEST(SePaPainterBuffer, InvertComplementsEveryValue)
{
    CSePa_MaskBuffer mask;
    FillPainterBuffer(mask, 2, 2, {32768, 0, 65535, 1234});
    mask.Invert();
    EXPECT_TRUE(mask.GetParam()->bOccupied);
    // Each value v becomes 65535 - v, as 1234 becomes 64301, and a second pass restores the
    // original.
    EXPECT_EQ(PainterBufferPixels(mask), (Pixels{32767, 65535, 0, 64301}));
    mask.Invert();
    EXPECT_EQ(PainterBufferPixels(mask), (Pixels{32768, 0, 65535, 1234}));
    // a first-use block is zero before it is inverted
    CSePa_MaskBuffer fresh;
    fresh.Create(QSize(2, 1), Helper::eCP_ON_FIRST_USE);
    fresh.Invert();
    EXPECT_EQ(PainterBufferPixels(fresh), (Pixels{65535, 65535}));
    // no block: only the occupied flag
    CSePa_MaskBuffer empty;
    empty.Invert();
    // Invert marks the mask occupied even when there is no block to change.
    EXPECT_TRUE(empty.GetParam()->bOccupied);
    EXPECT_EQ(empty.GetRawData(), nullptr);
    EXPECT_TRUE(CSePa_MaskBuffer().bDisplayAsOverlay);
    EXPECT_EQ(CSePa_MaskBuffer().GetParam()->m_iKind, 0);
    EXPECT_EQ(CSePa_MaskBuffer().GetParam()->m_iIndex, -1);
}

// Gives each test its own temporary directory, since the fixture is built anew for every test, and
// the files vanish with it.
class SePaBufferRecords : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(m_Dir.isValid()); }
    QString WriteBufferIni(const char* name, const QByteArray& text)
    {
        const QString path = m_Dir.filePath(QLatin1String(name));
        QFile file(path);
        // EXPECT is needed because ASSERT returns without a value and so cannot be used in a
        // function returning QString. The file is closed when the function returns, so the text is
        // on disk before the settings open it.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    QTemporaryDir m_Dir;
};

TEST_F(SePaBufferRecords, RoundTripAndDefaults)
{
    const QString path = m_Dir.filePath(QStringLiteral("masks.ini"));
    SSePa_MaskBufferParam saved;
    saved.m_iKind = 18;
    saved.m_iIndex = 2;
    saved.bOccupied = true;
    saved.bActive = true;
    saved.fIntensityRel = 0.25f;
    saved.iLayerFX = 91;
    {
        // The inner scope destroys this object, which writes its changes to the file before the
        // second one reads them.
        QSettings settings(path, QSettings::IniFormat);
        ASSERT_TRUE(saved.BeginGroup(settings));
        saved.SaveData(&settings);
        settings.endGroup();
    }
    QSettings settings(path, QSettings::IniFormat);
    SSePa_MaskBufferParam loaded;
    loaded.m_iKind = 18;
    loaded.m_iIndex = 2;
    const int version[2] = {2, 1};
    ASSERT_TRUE(loaded.BeginGroup(settings));
    // LoadData reads from the group that is open, so the caller opens it first; kind 18 and index
    // 2 lead back to Mask_Colorize_02.
    loaded.LoadData(&settings, version);
    settings.endGroup();
    EXPECT_TRUE(loaded.bOccupied);
    EXPECT_TRUE(loaded.bActive);
    EXPECT_FLOAT_EQ(loaded.fIntensityRel, 0.25f);
    EXPECT_EQ(loaded.iLayerFX, 91);
    // a group without keys keeps the reset values
    SSePa_MaskBufferParam other;
    other.m_iKind = 13;
    other.m_iIndex = 0;
    other.fIntensityRel = 0.1f;
    // Reset brings the intensity back to 1 but keeps the kind, as BeginGroup would fail with kind
    // 0.
    other.Reset();
    ASSERT_TRUE(other.BeginGroup(settings));
    other.LoadData(&settings, version);
    settings.endGroup();
    EXPECT_FALSE(other.bOccupied);
    EXPECT_FLOAT_EQ(other.fIntensityRel, 1.0f);
}

TEST_F(SePaBufferRecords, VersionOneReadsTheTypeGroupOfThreeTypes)
{
    const QString path = WriteBufferIni("v1.ini", "[Mask_Standard_04]\nbOccupied=true\nbActive=false\n"
                                                  "fIntensityRel=0.1\niLayerFX=1\n"
                                                  "[Type_Standard_04]\nbActive=true\nfIntensityRel=0.75\n"
                                                  "iLayerFX=5\n"
                                                  "[Mask_Colorize_03]\nbOccupied=true\nbActive=true\n"
                                                  "fIntensityRel=0.5\niLayerFX=7\n"
                                                  "[Type_Colorize_03]\nbActive=false\nfIntensityRel=0.9\n"
                                                  "iLayerFX=9\n");
    const int version1[2] = {1, 0};
    struct SCase
    {
        int kind, index;
        bool occupied, active;
        float intensity;
        int fx;
        const char* group;
    };
    // With version 1, Standard takes bOccupied from its Mask group but the other three values from
    // Type_Standard_04: active, 0.75 and 5 instead of inactive, 0.1 and 1. Colorize ignores its
    // Type group and keeps 0.5 and 7.
    const SCase cases[] = {
        {13, 4, true, true, 0.75f, 5, "Mask_Standard_04"},
        {18, 3, true, true, 0.5f, 7, "Mask_Colorize_03"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.group);
        QSettings settings(path, QSettings::IniFormat);
        SSePa_MaskBufferParam record;
        record.m_iKind = c.kind;
        record.m_iIndex = c.index;
        ASSERT_TRUE(record.BeginGroup(settings));
        record.LoadData(&settings, version1);
        EXPECT_EQ(settings.group(), QLatin1String(c.group)); // the caller's group is open again
        settings.endGroup();
        EXPECT_EQ(record.bOccupied, c.occupied);
        EXPECT_EQ(record.bActive, c.active);
        EXPECT_FLOAT_EQ(record.fIntensityRel, c.intensity);
        EXPECT_EQ(record.iLayerFX, c.fx);
    }
}

TEST_F(SePaBufferRecords, StoredValuesOutsideTheirRangeAreBounded)
{
    const QString path = WriteBufferIni("bad.ini", "[Mask_Standard_00]\niLayerFX=92\nfIntensityRel=nan\n"
                                                   "[Mask_Standard_01]\niLayerFX=-1\nfIntensityRel=3\n"
                                                   "[Mask_Standard_02]\niLayerFX=abc\nfIntensityRel=-2\n");
    const int version[2] = {2, 1};
    const struct
    {
        int index;
        int fx;
        // An effect number outside its range becomes 0 instead of the nearest bound: 92 fails
        // where 91 was accepted in the round trip, and text that is no number gives 0 as well. The
        // intensity is clamped to 0 to 1, so 3 gives 1 and -2 gives 0, while NaN gives 1.
        float intensity;
    } cases[] = {{0, 0, 1.0f}, {1, 0, 1.0f}, {2, 0, 0.0f}};
    for (const auto& c : cases) {
        QSettings settings(path, QSettings::IniFormat);
        SSePa_MaskBufferParam record;
        record.m_iKind = 13;
        record.m_iIndex = c.index;
        ASSERT_TRUE(record.BeginGroup(settings));
        record.LoadData(&settings, version);
        settings.endGroup();
        EXPECT_EQ(record.iLayerFX, c.fx) << c.index;
        EXPECT_FLOAT_EQ(record.fIntensityRel, c.intensity) << c.index;
    }
}

TEST(SePaMaskColors, TableAndFallback)
{
    const struct
    {
        int index;
        QColor colour;
    } cases[] = {
        {0, QColor(255, 255, 255, 255)}, {1, QColor(255, 32, 32, 255)}, {2, QColor(255, 165, 32, 255)},
        {3, QColor(224, 224, 32, 255)},  {4, QColor(32, 192, 32, 255)}, {5, QColor(48, 224, 224, 255)},
        {6, QColor(64, 64, 255, 255)},   {7, QColor(192, 32, 192, 255)}, {8, QColor(255, 255, 255, 255)},
        {-1, QColor(255, 255, 255, 255)},
    };
    CSePa_MaskDisplayControls controls;
    EXPECT_EQ(controls.m_iMaskColor, 3);
    EXPECT_EQ(controls.GetMaskColor(), QColor(224, 224, 32, 255));
    for (const auto& c : cases) {
        // The colour is looked up from the member at each call, so setting the index is enough.
        controls.m_iMaskColor = c.index;
        EXPECT_EQ(controls.GetMaskColor(), c.colour) << c.index;
    }
}

} // namespace
