// The texture slots with a real main window: the loader's folders and file
// types, the system texture set and its add-on groups, the user textures and
// their database files (hostile ones included), texture creation with its
// questions and edge matching, the build's system texture files, and the
// snow and the structure sprites drawn from them.

#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/support/decoded_file.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "gui/shell/hdr_system_textures.h"
#include "gui/shell/hdr_texture_edges.h"
#include "model/exposure.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtEndian>

#include "engine/operators/mp_params.h"
#include "engine/operators/structure/mp_scene.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <set>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Slot numbers run from 0 to 1279, so one guard array entry per number covers the whole range.
constexpr int kTexSlots = 1280;
// Size in bytes of one user texture on disk: 1024 x 1024 pixels, three channels, two bytes each,
// which is 6291456. Halve it to get the number of 16-bit values.
constexpr qint64 kUser16 = 1024LL * 1024 * 6;
// The same texture with one byte per channel, 3145728 bytes, as the user slots and the database
// blocks hold it.
constexpr qint64 kUser8 = 1024LL * 1024 * 3;

// Puts marks, slot blocks and the current directory back as they were: the
// slots a case filled are freed again.
class CTextureStateGuard
{
public:
    // Records which slots have a block before a case runs, not what the blocks contain. It also
    // takes the current directory, so it has to be built before the case changes that.
    CTextureStateGuard()
        : m_Folder(QDir::currentPath())
    {
        for (int i = 0; i < kTexSlots; ++i) {
            m_Marks[i] = MP_GetTextureSlotMark(i);
            m_Held[i] = MP_GetImageSlotData(i) != nullptr;
        }
    }
    ~CTextureStateGuard()
    {
        // Only slots that were empty at construction are freed. A slot that already had a block
        // keeps whatever the case last loaded into it, so a case should not count on the earlier
        // pixels of such a slot.
        for (int i = 0; i < kTexSlots; ++i) {
            MP_UI_MarkTextureSlot(i, m_Marks[i]);
            if (!m_Held[i])
                MP_FreeImageSlot(i);
        }
        QDir::setCurrent(m_Folder);
    }
    // Takes away every request for a slot, so that a following load shows only the marks a case
    // sets itself and those the set adds. The guard built in SetUp brings the old marks back.
    static void ClearMarks()
    {
        for (int i = 0; i < kTexSlots; ++i)
            MP_UI_MarkTextureSlot(i, 0);
    }

private:
    QString m_Folder;
    int m_Marks[kTexSlots];
    bool m_Held[kTexSlots];
};

// 16-bit RGB TIFF, every value value(x, y) (rows from the top).
bool WriteTexTif16(const QString& path, int w, int h, const std::function<quint16(int x, int y)>& value)
{
    // The cases delete the textures folder between runs, so the writer creates it again each time.
    QDir().mkpath(QFileInfo(path).path());
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp)
        return false;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, h - 1 - y));
        for (int x = 0; x < w; ++x)
            line[x].red = line[x].green = line[x].blue = value(x, y);
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), 0);
    FreeImage_Unload(bmp);
    return ok;
}

// 8-bit grey JPEG of level(x, y) (rows from the top), best quality.
bool WriteTexJpg(const QString& path, int w, int h, const std::function<int(int x, int y)>& level)
{
    // The helper is handed h - 1 - y so that level() sees rows counted from the top, matching the
    // TIFF writer. The file check comes on top of the helper's own result.
    return TestSupport::WriteGreyPhoto(path, w, h, [&](int x, int y) { return level(x, h - 1 - y); }, FIF_JPEG)
           && QFileInfo::exists(path);
}

// A raw texture file: n 16-bit values `value`.
bool WriteTexDat(const QString& path, qint64 values, quint16 value)
{
    QDir().mkpath(QFileInfo(path).path());
    // The buffer size is an int, so the number of values times two has to stay below 2 GB. A full
    // user texture needs about 6 MB.
    QByteArray data(int(values * 2), '\0');
    for (qint64 i = 0; i < values; ++i)
        qToLittleEndian<quint16>(value, data.data() + 2 * i);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint16 Value16(const QByteArray& data, qint64 index)
{
    // The index counts 16-bit values, not bytes: index 5 reads bytes 10 and 11.
    return qFromLittleEndian<quint16>(data.constData() + 2 * index);
}

// Clicks the buttons of the next message boxes in turn, by their texts.
void AnswerBoxes(QStringList texts)
{
    // An empty list ends the chain, since the function arms itself again with one text fewer for
    // each box it answers.
    if (texts.isEmpty())
        return;
    TestSupport::AnswerNextModal([texts](QWidget* modal) {
        const QString text = texts.first();
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
            if (b->text() == text) {
                // The next answer is armed before the click, because the click can let the code
                // under test open its next box before control returns here. If no button carries
                // the text, nothing is clicked and no further answer is armed.
                AnswerBoxes(texts.mid(1));
                b->click();
                return;
            }
    });
}

// The main window is shared by all cases of the suite, so whatever a case changes in it has to be
// undone in TearDown. Each case gets its own program folder, made the current directory, while the
// user data folder belongs to the window.
class TextureSlots : public TestSupport::CSharedMainWindowSuite
{
protected:
    static void SetUpTestSuite()
    {
        MP_UI_Init(nullptr, 2, 1920, 1080);
        CSharedMainWindowSuite::SetUpTestSuite();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_Program.isValid());
        // Built before the change of directory below, since the guard remembers the directory it
        // finds and returns to it.
        m_pGuard = std::make_unique<CTextureStateGuard>();
        QDir::setCurrent(m_Program.path());
        m_User = w().getUserDataPath();
        // A copy of each add-on record, in order, because the cases overwrite records in place
        // through SwitchOn.
        for (SAddonInfo& addon : w().m_aAddons)
            m_SavedAddons.push_back(addon);
    }
    void TearDown() override
    {
        // The records go back by index, which relies on SetUp having stored them in the order of
        // the array.
        for (int i = 0; i < HDRMainWindow::c_iAddonCount; ++i)
            w().m_aAddons[i] = m_SavedAddons[size_t(i)];
        QDir(m_User + QStringLiteral("textures")).removeRecursively();
        QDir(m_User + QStringLiteral("Addons/textures")).removeRecursively();
        // Without this the next case would find the set already loaded and ensureSystemTextures
        // would read nothing.
        w().m_bSystemTexturesLoaded = false;
        // Resetting the guard leaves the temporary program folder as current directory before that
        // folder is removed together with the fixture object.
        m_pGuard.reset();
    }
    // The loader looks in a textures folder below the current directory, which SetUp points at
    // m_Program.
    QString Program(const QString& name) const { return m_Program.path() + QStringLiteral("/textures/") + name; }
    QString Addon(const QString& name) const { return m_User + QStringLiteral("Addons/textures/") + name; }
    // File n belongs to user slot 800 + n, so slot 805 is stored in sp_005.dat. The number is
    // padded to three digits.
    QString UserFile(int n) const
    {
        return m_User + QStringLiteral("textures/sp_%1.dat").arg(n, 3, 10, QLatin1Char('0'));
    }
    // Valid only for slots with 6 bytes per pixel and a block. The offset uses the slot's own
    // width: pixel (15, 15) of a 16 wide slot has its green at value (15 * 16 + 15) * 3 + 1 = 766.
    static quint16 Green16(int slot, int x, int y)
    {
        const auto* p = static_cast<const quint16*>(MP_GetImageSlotData(slot));
        return p[(size_t(y) * size_t(MP_GetImageSlotWidth(slot)) + size_t(x)) * 3 + 1];
    }
    // The index counts bytes from the start of the block. In an 8-bit RGB slot, index 1 is the
    // green of the first pixel.
    static int Byte8(int slot, qint64 index) { return static_cast<const unsigned char*>(MP_GetImageSlotData(slot))[index]; }
    // Replaces the whole record first, so that no texture group from the window's real add-ons
    // remains switched on. One add-on may declare two groups by passing the second flag as well.
    void SwitchOn(int index, bool active, bool SAddonInfo::*group, bool SAddonInfo::*other = nullptr)
    {
        SAddonInfo& addon = w().m_aAddons[index];
        addon = SAddonInfo();
        addon.bActive = active;
        addon.*group = true;
        if (other)
            addon.*other = true;
    }
    // Loads the set with standard output captured, which keeps the loader's messages out of the
    // test log. The captured text is thrown away.
    void LoadQuietly()
    {
        testing::internal::CaptureStdout();
        w().LoadAllTextures();
        testing::internal::GetCapturedStdout();
    }

    QTemporaryDir m_Program;
    // Ends with a path separator, as the file helpers append folder names to it directly.
    QString m_User;
    std::vector<SAddonInfo> m_SavedAddons;
    // Held by pointer so that TearDown can end it at a chosen moment, after the folders are
    // cleaned and before the fixture's members are destroyed.
    std::unique_ptr<CTextureStateGuard> m_pGuard;
};

// ---- loader -------------------------------------------------------------------------------

struct SLoaderCase
{
    const char* label;
    bool tif, jpg, dat;          // in the program folder
    bool addonDat;               // in the add-on folder
    quint16 expected;            // green of pixel (0, 0); 0 for none
};

TEST_F(TextureSlots, TheLoaderTakesTheFirstCandidateOfTheFolders)
{
    // tif 0x1000, jpg grey 0x80 (about 0x8000), dat 0x3000, add-on dat 0x5000
    const SLoaderCase cases[] = {
        {"tif before jpg and dat", true, true, true, false, 0x1000},
        {"jpg before dat", false, true, true, false, 0x8000},
        {"dat alone", false, false, true, false, 0x3000},
        {"add-on dat before program tif", true, true, true, true, 0x5000},
        {"nothing: zeros", false, false, false, false, 0},
    };
    constexpr int kSlot = 1100;
    MP_UI_MarkTextureSlot(kSlot, 1);
    for (const SLoaderCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Both folders are emptied for each row of the table. Otherwise a TIFF from an earlier row
        // would still win over the candidate the row is about.
        QDir(m_Program.path() + QStringLiteral("/textures")).removeRecursively();
        QDir(m_User + QStringLiteral("Addons/textures")).removeRecursively();
        if (c.tif)
            ASSERT_TRUE(WriteTexTif16(Program("tx_a.tif"), 16, 16, [](int, int) { return quint16(0x1000); }));
        if (c.jpg)
            ASSERT_TRUE(WriteTexJpg(Program("tx_a.jpg"), 16, 16, [](int, int) { return 0x80; }));
        if (c.dat)
            ASSERT_TRUE(WriteTexDat(Program("tx_a.dat"), 16 * 16 * 3, 0x3000));
        if (c.addonDat)
            ASSERT_TRUE(WriteTexDat(Addon("tx_a.dat"), 16 * 16 * 3, 0x5000));
        // a block full of ones first: the loader must not leave old bytes
        MP_UI_AllocImageSlot(kSlot, 16, 16, 6, 0);
        std::memset(MP_GetImageSlotData(kSlot), 0xFF, 16 * 16 * 6);
        // The name always asks for the .dat file; the loader itself tries the other file types
        // under the same base name. The last arguments are the width, height, bytes per pixel,
        // slot id and the switch for 8-bit storage.
        w().loadTextureSlot(QStringLiteral("tx_a.dat"), kSlot, 16, 16, 6, 2, false);
        ASSERT_NE(MP_GetImageSlotData(kSlot), nullptr);
        EXPECT_EQ(MP_GetImageSlotWidth(kSlot), 16);
        EXPECT_EQ(MP_GetImageSlotBytesPerPixel(kSlot), 6);
        EXPECT_EQ(MP_GetImageSlotId(kSlot), 2);
        // The tolerance covers the JPEG row: grey 0x80 may be widened to 0x8000 or, by 257, to
        // 0x8080, and compression can shift it a little. The other rows are more than 0x200 apart,
        // so they cannot be mistaken for each other.
        EXPECT_NEAR(Green16(kSlot, 0, 0), c.expected, 0x200);
        EXPECT_NEAR(Green16(kSlot, 15, 15), c.expected, 0x200);
    }
}

TEST_F(TextureSlots, ALargeJpegFillsTheSlotWithoutKeepingItsAspect)
{
    constexpr int kSlot = 1101;
    MP_UI_MarkTextureSlot(kSlot, 1);
    // quadrants 40, 90, 160, 230 of a 2000 x 1500 photograph
    ASSERT_TRUE(WriteTexJpg(Program("tx_big.jpg"), 2000, 1500,
                            [](int x, int y) { return (x < 1000 ? 40 : 90) + (y < 750 ? 0 : 120); }));
    w().loadTextureSlot(QStringLiteral("tx_big.dat"), kSlot, 512, 512, 6, 0, false);
    ASSERT_NE(MP_GetImageSlotData(kSlot), nullptr);
    EXPECT_EQ(MP_GetImageSlotWidth(kSlot), 512);
    EXPECT_EQ(MP_GetImageSlotHeight(kSlot), 512);
    // the corners hold the photograph's corners: nothing cropped or padded
    EXPECT_NEAR(Green16(kSlot, 2, 2) >> 8, 40, 3);
    // Shifting by 8 brings the 16-bit value back to the photograph's 8-bit level; 3 levels are
    // allowed for JPEG loss and scaling.
    EXPECT_NEAR(Green16(kSlot, 509, 2) >> 8, 90, 3);
    EXPECT_NEAR(Green16(kSlot, 2, 509) >> 8, 160, 3);
    // The bottom right quadrant adds both steps, 90 + 120 = 210.
    EXPECT_NEAR(Green16(kSlot, 509, 509) >> 8, 210, 3);
    // The quadrant borders at column 1000 and row 750 both map to 256 when each axis is scaled on
    // its own (1000 * 512 / 2000 and 750 * 512 / 1500). Points 16 pixels to either side of 256
    // must therefore show clean quadrant levels.
    EXPECT_NEAR(Green16(kSlot, 240, 240) >> 8, 40, 3);
    EXPECT_NEAR(Green16(kSlot, 272, 272) >> 8, 210, 3);
}

TEST_F(TextureSlots, To8BitKeepsTheHighBytesAndShortFilesLeaveZeros)
{
    constexpr int kSlot = 1102;
    MP_UI_MarkTextureSlot(kSlot, 1);
    // half a texture's values: the rest of the block is zero
    ASSERT_TRUE(WriteTexDat(Program("tx_short.dat"), 32 * 32 * 3 / 2, 0x12AB));
    // The block is filled with 0xEE beforehand, so any byte the loader fails to write or clear
    // shows up as neither 0x12 nor 0.
    MP_UI_AllocImageSlot(kSlot, 32, 32, 6, 0);
    std::memset(MP_GetImageSlotData(kSlot), 0xEE, 32 * 32 * 6);
    // The request names 6 bytes per pixel, the layout of the file, while the final true asks for
    // 8-bit storage. The slot therefore ends up with 3 bytes per pixel.
    w().loadTextureSlot(QStringLiteral("tx_short.dat"), kSlot, 32, 32, 6, 1, true);
    ASSERT_NE(MP_GetImageSlotData(kSlot), nullptr);
    EXPECT_EQ(MP_GetImageSlotBytesPerPixel(kSlot), 3);
    EXPECT_EQ(MP_GetImageSlotId(kSlot), 1);
    int high = 0, zero = 0;
    for (qint64 i = 0; i < 32 * 32 * 3; ++i) {
        // The file holds 1536 of the 3072 values. The first 1536 bytes must be 0x12, the high byte
        // of 0x12AB, and the rest 0; the position is part of each condition so that a match in the
        // wrong half does not count.
        high += Byte8(kSlot, i) == 0x12 && i < 32 * 32 * 3 / 2;
        zero += Byte8(kSlot, i) == 0 && i >= 32 * 32 * 3 / 2;
    }
    EXPECT_EQ(high, 32 * 32 * 3 / 2);
    EXPECT_EQ(zero, 32 * 32 * 3 / 2);
}

TEST_F(TextureSlots, AnUnmarkedSlotIsNotRead)
{
    constexpr int kSlot = 1103;
    MP_UI_MarkTextureSlot(kSlot, 0);
    MP_FreeImageSlot(kSlot);
    ASSERT_TRUE(WriteTexDat(Program("tx_none.dat"), 8 * 8 * 3, 0x4000));
    w().loadTextureSlot(QStringLiteral("tx_none.dat"), kSlot, 8, 8, 6, 0, false);
    // The two numbers just outside the valid range 0 to 1279 must be ignored without touching
    // memory.
    w().loadTextureSlot(QStringLiteral("tx_none.dat"), -1, 8, 8, 6, 0, false);
    w().loadTextureSlot(QStringLiteral("tx_none.dat"), 1280, 8, 8, 6, 0, false);
    EXPECT_EQ(MP_GetImageSlotData(kSlot), nullptr);
    // A slot without a block reports a width of -1, not 0.
    EXPECT_EQ(MP_GetImageSlotWidth(kSlot), -1);
}

// ---- system set ---------------------------------------------------------------------------

TEST_F(TextureSlots, TheTableHas774EntriesWithTheirSpellings)
{
    EXPECT_EQ(SystemTextureEntryCount(), 774);
    QStringList names;
    // A table row stands for a run of numbered files, and k picks one of them. Rows without a name
    // add nothing to the list.
    for (size_t r = 0; r < g_nSystemTextureRows; ++r)
        for (int k = 0; g_aSystemTextureRows[r].name && k < g_aSystemTextureRows[r].count; ++k)
            names << SystemTextureFileName(g_aSystemTextureRows[r], k);
    for (const char* name : {"2d_structure.dat", "2d_Fabric07.dat", "2d_puzzle4.dat", "cd0_motiv_10.dat",
                             "li_lightbokeh 01.dat", "li_neonlight 24.dat", "st_port00.dat", "nn_mat07.dat",
                             "3d_brush_15.dat", "3d_Bokeh32.dat", "nat_moon.dat"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
}

TEST_F(TextureSlots, WithoutAddOnsOnlyTheAlwaysPartLoads)
{
    CTextureStateGuard::ClearMarks();
    // Slot 18 is marked and its file is written below, so when it stays empty the reason is the
    // switched-off group and not a missing mark or file.
    MP_UI_MarkTextureSlot(18, 1);
    ASSERT_TRUE(WriteTexTif16(Program("gr_grain03.tif"), 8, 8, [](int, int) { return quint16(0x2200); }));
    ASSERT_TRUE(WriteTexTif16(Program("2d_paper01.tif"), 8, 8, [](int, int) { return quint16(0x1100); }));
    // a refused add-on declaring the 2D set switches nothing on
    SwitchOn(3, false, &SAddonInfo::bTextures2D);
    LoadQuietly();
    EXPECT_TRUE(w().m_bSystemTexturesLoaded);
    EXPECT_EQ(MP_GetImageSlotData(18), nullptr);
    EXPECT_EQ(MP_GetImageSlotData(2), nullptr);
    // With the 2D group off, the load must not set the marks of that group's slots either.
    EXPECT_EQ(MP_GetTextureSlotMark(440), 0);
    // the grain and micro-structure slots are marked and loaded by the set itself
    ASSERT_NE(MP_GetImageSlotData(902), nullptr);
    // The file is 8 x 8, yet the slot gets the 64 pixels of its table entry: the loader scales the
    // picture to the slot.
    EXPECT_EQ(MP_GetImageSlotWidth(902), 64);
    EXPECT_EQ(MP_GetImageSlotBytesPerPixel(902), 6);
    EXPECT_NEAR(Green16(902, 10, 10), 0x2200, 0x10);
    EXPECT_EQ(MP_GetImageSlotBytesPerPixel(1000), 3);
    EXPECT_EQ(MP_GetImageSlotWidth(877), 2048);
    EXPECT_EQ(MP_GetImageSlotData(180), nullptr);   // 3D brushes only when a slider marks them
}

TEST_F(TextureSlots, LaterGroupsReplaceEarlierOnesInSharedSlots)
{
    CTextureStateGuard::ClearMarks();
    for (int s : {18, 24, 680, 689})
        MP_UI_MarkTextureSlot(s, 1);
    for (const char* name : {"2d_paper01.tif", "an_paper01.tif", "an_lierr01.tif", "li_lierr10.tif"})
        ASSERT_TRUE(WriteTexTif16(Program(QString::fromLatin1(name)), 8, 8, [name](int, int) {
            // Each group gets its own value by the file name's letters: "2d_" 0x1100, "an_" 0x3300
            // and "li_" 0x5500. The high byte found in a slot then tells which group wrote it
            // last.
            return quint16(name[0] == '2' ? 0x1100 : (name[1] == 'n' ? 0x3300 : 0x5500));
        }));
    // The groups come from two different add-ons, which shows that the flags of all active add-ons
    // are combined.
    SwitchOn(0, true, &SAddonInfo::bTextures2D);
    SwitchOn(1, true, &SAddonInfo::bTexturesAN, &SAddonInfo::bTexturesLI);
    LoadQuietly();
    ASSERT_NE(MP_GetImageSlotData(18), nullptr);
    EXPECT_EQ(Byte8(18, 1), 0x33);        // an_paper01 over 2d_paper01
    EXPECT_EQ(Byte8(24, 1), 0);           // an_paper07 has no file: zeros
    EXPECT_EQ(Byte8(680, 1), 0);          // li_lierr01 (no file) over an_lierr01
    // The high byte of 0x5500. Only li_lierr10 has a file in that group, whereas slot 680 above is
    // cleared by a later entry without a file, even though an_lierr01 had filled it.
    EXPECT_EQ(Byte8(689, 1), 0x55);
    EXPECT_EQ(MP_GetImageSlotId(680), 1);
    // the 2D group's own marks
    EXPECT_EQ(MP_GetImageSlotWidth(2), 993);
    // After ClearMarks nobody in this case asked for slots 2 and 471, so their blocks show that
    // the group sets these marks itself.
    EXPECT_EQ(MP_GetImageSlotWidth(471), 64);
}

TEST_F(TextureSlots, TheFourthThemeSlotLoadsOnlyWhenASliderMarksIt)
{
    // as the embedded catalogue's theme-mosaic slider does: 540..542
    CTextureStateGuard::ClearMarks();
    for (int s = 540; s <= 542; ++s)
        MP_UI_MarkTextureSlot(s, 1);
    SwitchOn(0, true, &SAddonInfo::bTextures2D);
    LoadQuietly();
    EXPECT_EQ(MP_GetImageSlotWidth(542), 384);
    EXPECT_EQ(MP_GetImageSlotId(542), 1);
    // The slot is left empty although its group is switched on, because neither this case nor the
    // set marks it.
    EXPECT_EQ(MP_GetImageSlotData(543), nullptr);
    // a slider of another catalogue that covers 543
    MP_UI_MarkTextureSlot(543, 1);
    // Puts the window back to the state before loading, so that the second pass can pick up the
    // new mark.
    w().m_bSystemTexturesLoaded = false;
    LoadQuietly();
    EXPECT_EQ(MP_GetImageSlotWidth(543), 384);
}

TEST_F(TextureSlots, TheSetLoadsOnceAndNotFromItsOwnEventHandlers)
{
    CTextureStateGuard::ClearMarks();
    // Starts as true so that the later check for false also proves that the nested call ran and
    // found the set not yet loaded.
    bool nestedLoaded = true;
    int nested = 0;
    // Destroyed before the variables the timer's function refers to, as it is declared after them.
    // Qt drops the timer with its context, so the function cannot run on dead variables.
    QObject context;
    // runs from the loader's event processing, while it is loading
    QTimer::singleShot(0, &context, [&]() {
        ++nested;
        w().ensureSystemTextures();
        w().LoadAllTextures();
        nestedLoaded = w().m_bSystemTexturesLoaded;
    });
    LoadQuietly();
    // Exactly one run shows that the loader does process events while loading. With none, the
    // checks on the nested calls would say nothing.
    EXPECT_EQ(nested, 1);
    EXPECT_FALSE(nestedLoaded);
    EXPECT_TRUE(w().m_bSystemTexturesLoaded);
    // loaded: a second call reads nothing
    MP_FreeImageSlot(905);
    // Slot 905 was freed by hand just before. If the call loaded the set again, the slot would be
    // filled.
    w().ensureSystemTextures();
    EXPECT_EQ(MP_GetImageSlotData(905), nullptr);
}

#ifdef TARVO_TEXTURES_DIR
TEST_F(TextureSlots, TheBuildDrawsAFileForEveryTableName)
{
    const QDir folder(QStringLiteral(TARVO_TEXTURES_DIR));
    const QStringList present = folder.entryList(QDir::Files);
    int missing = 0;
    for (size_t r = 0; r < g_nSystemTextureRows; ++r)
        for (int k = 0; g_aSystemTextureRows[r].name && k < g_aSystemTextureRows[r].count; ++k) {
            QString base = SystemTextureFileName(g_aSystemTextureRows[r], k);
            // Cuts off ".dat", so that "2d_cubes.dat" becomes "2d_cubes" and can be looked for
            // with either picture suffix.
            base.chop(4);
            // exact, case-sensitive names
            const bool found = present.contains(base + QStringLiteral(".tif")) || present.contains(base + ".jpg");
            missing += !found;
            EXPECT_TRUE(found) << base.toStdString();
        }
    EXPECT_EQ(missing, 0);
    EXPECT_TRUE(present.contains(QStringLiteral("li_lightbokeh 01.tif")));
    // and the loader reads them from the program folder
    QDir::setCurrent(QFileInfo(folder.absolutePath()).path());
    MP_UI_MarkTextureSlot(1100, 1);
    w().loadTextureSlot(QStringLiteral("li_lightbokeh 01.dat"), 1100, 64, 64, 6, 4, false);
    const auto* p = static_cast<const quint16*>(MP_GetImageSlotData(1100));
    ASSERT_NE(p, nullptr);
    quint16 brightest = 0;
    // A missing file leaves zeros in the slot, so a bright value proves that the picture was found
    // and decoded. This also covers a file name with a space in it.
    for (int i = 0; i < 64 * 64 * 3; ++i)
        brightest = std::max(brightest, p[i]);
    EXPECT_GT(brightest, 0x4000);
}

// The slots whose operators read a layout: loaded at the table's size from
// the build's files, their blocks where the operators look for them.
struct SLayoutCase
{
    const char* name;
    int slot, width, height, id;
    int layout;  // 0 cubes, 1 snow sheet, 2 sprite atlas
};

// Checks each slot in two steps: the table must give the name, size and slot number that the
// operators expect, and the loaded pixels must have their blocks at the fixed positions. Changing
// a size in the table or a block's place in a drawn file breaks one of the two.
TEST_F(TextureSlots, LayoutTexturesLoadAtTheirSlotSizesWithTheirBlocks)
{
    const SLayoutCase cases[] = {
        {"2d_cubes.dat", 3, 512, 512, 0, 0},       {"nat_snow.dat", 32, 576, 640, 1, 1},
        {"3d_brush_01.dat", 180, 512, 512, 1, 2},  {"3d_brush_02.dat", 181, 512, 512, 1, 2},
        {"3d_brush_03.dat", 182, 512, 512, 1, 2},  {"3d_brush_07.dat", 186, 512, 512, 1, 2},
        {"3d_brush_13.dat", 192, 512, 512, 1, 2},  {"3d_brush_14.dat", 193, 512, 512, 1, 2},
        {"3d_brush_15.dat", 194, 512, 512, 1, 2},
    };
    const QDir folder(QStringLiteral(TARVO_TEXTURES_DIR));
    // The parent of the build's texture folder becomes the current directory, since the loader
    // appends the textures folder itself.
    QDir::setCurrent(QFileInfo(folder.absolutePath()).path());
    for (const SLayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = false;
        for (size_t r = 0; r < g_nSystemTextureRows; ++r)
            for (int k = 0; g_aSystemTextureRows[r].name && k < g_aSystemTextureRows[r].count; ++k)
                if (SystemTextureFileName(g_aSystemTextureRows[r], k) == QLatin1String(c.name)) {
                    found = true;
                    EXPECT_EQ(g_aSystemTextureRows[r].width, c.width);
                    EXPECT_EQ(g_aSystemTextureRows[r].height, c.height);
                    // The row gives the slot of its first file and entry k follows k slots later,
                    // so the slot of a single name is the sum.
                    EXPECT_EQ(g_aSystemTextureRows[r].slot + k, c.slot);
                }
        ASSERT_TRUE(found);
        MP_UI_MarkTextureSlot(c.slot, 1);
        w().loadTextureSlot(QString::fromLatin1(c.name), c.slot, c.width, c.height, 6, c.id, false);
        const auto* p = static_cast<const quint16*>(MP_GetImageSlotData(c.slot));
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(MP_GetImageSlotWidth(c.slot), c.width);
        // Reads channel ch of pixel (x, y) from the loaded 16-bit block; 0 is red, 1 green and 2
        // blue.
        const auto at = [&](int x, int y, int ch) { return p[(size_t(y) * size_t(c.width) + size_t(x)) * 3 + ch]; };
        if (c.layout == 0) {
            // cube size f: a cube of 2g x 2g (g = 2f + 2) from row (f - 1) 64, red 0 around it
            for (int f = 1; f <= 8; ++f) {
                // For f = 3 the block starts at row 128 and g is 8, so the cube covers 16 columns
                // and rows. The probes are (8, 136) inside, (17, 136) to its right and (8, 145)
                // below it.
                const int top = (f - 1) * 64, g = 2 * f + 2;
                EXPECT_GT(at(g, top + g, 0), 0) << f;
                EXPECT_EQ(at(2 * g + 1, top + g, 0), 0) << f;
                EXPECT_EQ(at(g, top + 2 * g + 1, 0), 0) << f;
            }
            // The cubes on a flat grey picture: cube size 1 with border 1 (g = 4)
            // repeats every 2g columns and shades the faces apart.
            const int w = 64, h = 48;
            // The output starts as all 7. If the operator wrote nothing, the picture would still
            // repeat perfectly, but it would fail the later check for at least three levels.
            std::vector<unsigned short> in(size_t(w) * h * 3, 0x8000), out(in.size(), 7);
            MP_Params prm;
            MP_InitParams(&prm, w, h, w, h);
            prm.p[2][0] = 0.125f;
            for (int i = 0; i < 6; ++i) {
                // Six pairs in one row: first values 0, 0.2 up to 1.0, each with 1.0 as its
                // partner.
                prm.p[3][2 * i] = 0.2f * float(i);
                prm.p[3][2 * i + 1] = 1.0f;
            }
            prm.p[4][1] = 100.0f;
            ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelCubify", w, h, in.data(), out.data(), 6, 6, &prm, -1, 0.0f, 0.0f),
                      0);
            std::set<unsigned short> levels;
            int periodic = 0, compared = 0;
            for (int y = 8; y < h - 8; ++y)
                for (int x = 0; x + 8 < w; ++x) {
                    // Rows near the top and bottom edge are left out. Each remaining pixel is
                    // compared in green with the one 8 columns on, which is 2g for g = 4, and the
                    // loop stops at x + 8 < w to stay inside the row.
                    levels.insert(out[(size_t(y) * w + size_t(x)) * 3 + 1]);
                    periodic += out[(size_t(y) * w + size_t(x)) * 3 + 1] == out[(size_t(y) * w + size_t(x + 8)) * 3 + 1];
                    ++compared;
                }
            EXPECT_EQ(periodic, compared);
            // The input is one flat grey, so different levels can come only from the shading of
            // the cube faces.
            EXPECT_GE(levels.size(), 3u);
        } else if (c.layout == 1) {
            // 9 x 10 tiles of 64: flakes in columns 0..7 and round masks in column 8,
            // each bright at its centre and dark at its corner
            for (int ty = 0; ty < 10; ++ty)
                for (int tx = 0; tx < 9; ++tx) {
                    // The last tile, column 8 and row 9, has its centre at (544, 608), inside the
                    // 576 x 640 sheet. The corner has to be exactly 0, since any light there would
                    // draw a faint square around the flake.
                    EXPECT_GT(at(tx * 64 + 32, ty * 64 + 32, 1), 0x2000) << tx << "," << ty;
                    EXPECT_EQ(at(tx * 64, ty * 64, 1), 0) << tx << "," << ty;
                }
        } else {
            // 4 x 4 sprites of 128: each with a magenta (transparent) corner and drawn pixels
            for (int s = 0; s < 16; ++s) {
                // Sprites are numbered row by row, so sprite 5 starts at (128, 128).
                const int x0 = (s % 4) * 128, y0 = (s / 4) * 128;
                EXPECT_TRUE(at(x0, y0, 0) == 65535 && at(x0, y0, 1) == 0 && at(x0, y0, 2) == 65535) << s;
                int drawn = 0;
                for (int y = y0; y < y0 + 128; ++y)
                    for (int x = x0; x < x0 + 128; ++x)
                        drawn += !(at(x, y, 0) == 65535 && at(x, y, 1) == 0 && at(x, y, 2) == 65535);
                // A lower and an upper bound: an empty sprite fails the first, and one that fills
                // its square fails the second. The upper bound asks for more than 1000 transparent
                // pixels out of 16384.
                EXPECT_GT(drawn, 100) << s;
                EXPECT_LT(drawn, 128 * 128 - 1000) << s;
            }
        }
    }
}

// ---- the snow and the sprites drawn from the build's textures ---------------------------

// A picture with a gentle gradient, low enough that added snow rarely clips.
std::vector<unsigned short> GradientPicture(int w, int h, bool grey)
{
    // With grey set, every value is 30000. Otherwise the largest value at 1200 x 900 is 9000 +
    // 15986 + 8990 + 5000 = 38976, well below 65535, so brightening can be seen as a rise and not
    // lost to clipping.
    std::vector<unsigned short> px(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                px[(size_t(y) * w + x) * 3 + c] =
                    grey ? 30000 : (unsigned short)(9000 + 40 * x / 3 + 30 * y / 3 + 2500 * c);
    return px;
}

TEST_F(TextureSlots, SnowDrawsRoundFlakesFromItsSheetAndNoSquares)
{
    QDir::setCurrent(QFileInfo(QDir(QStringLiteral(TARVO_TEXTURES_DIR)).absolutePath()).path());
    MP_UI_MarkTextureSlot(32, 1);
    w().loadTextureSlot(QStringLiteral("nat_snow.dat"), 32, 576, 640, 6, 1, false);
    ASSERT_EQ(MP_GetImageSlotWidth(32), 576);
    // The fewest flakes (density 0), flakes of every tile row, half intensity
    // (the catalogue gives the snow no defaults: at intensity 0 it draws nothing).
    const int W = 1200, H = 900;
    const std::vector<unsigned short> in = GradientPicture(W, H, false);
    // Starts as all 7, far below the picture, so that a pixel the operator leaves out is counted
    // as darker.
    std::vector<unsigned short> out(in.size(), 7);
    MP_Params p;
    MP_InitParams(&p, W, H, W, H);
    p.p[1][0] = 1.0f;
    p.p[2][0] = 0.5f;
    p.p[3][1] = 100.0f;
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelSnow", W, H, const_cast<unsigned short*>(in.data()), out.data(), 6, 6,
                                  &p, -1, 0.0f, 0.0f),
              0);
    // Where the flakes are: each one a 64 x 64 tile at (x, y) of its record,
    // cut by 3 o on each side for tile row o, a flake of radius 30 - 3 o at its centre.
    const long long perLayer = MP_SceneSnowFlakesPerLayer(&p);
    // One record of MP_SNOW_RECORD ints for each flake of every layer. The case recomputes the
    // flakes with the same scene function and then checks the picture against them.
    std::vector<int> records(size_t(perLayer) * MP_SNOW_LAYERS * MP_SNOW_RECORD);
    MP_SceneSnowMakeFlakes(W, H, &p, perLayer, records.data());
    std::vector<unsigned char> box(size_t(W) * H, 0), disc(size_t(W) * H, 0);
    int lit = 0, weighted = 0;
    for (size_t f = 0; f < records.size() / MP_SNOW_RECORD; ++f) {
        const int* r = records.data() + f * MP_SNOW_RECORD;
        // Row 2 gives tm = 6, so the tile is drawn from 6 to 57. Its radius is 30 - 6 + 1.5 =
        // 25.5, where 1.5 allows for the soft edge, and that reaches exactly from 6 to 57 around
        // the centre 31.5.
        const int tm = std::min(31, 3 * r[0]);
        const double radius = 30.0 - 3.0 * r[0] + 1.5;
        for (int j = tm; j <= 63 - tm; ++j)
            for (int i = tm; i <= 63 - tm; ++i) {
                // Flakes that cross the right or bottom edge come back in on the other side, so
                // both coordinates are taken modulo the picture size.
                const size_t at = size_t((r[11] + j) % H) * W + size_t((r[10] + i) % W);
                box[at] = 1;
                if (std::hypot(i - 31.5, j - 31.5) <= radius)
                    disc[at] = 1;
            }
        // Flakes whose fields 7 to 9 add up to less than 256 are left out of the check at the
        // centre, as they may be too faint to change a value.
        if (r[7] + r[8] + r[9] >= 256) {
            ++weighted;
            const size_t c = (size_t((r[11] + 32) % H) * W + size_t((r[10] + 32) % W)) * 3 + 1;
            lit += out[c] > in[c];
        }
    }
    long long changed = 0, inBoxes = 0, squareCorners = 0, darker = 0;
    for (size_t i = 0; i < box.size(); ++i) {
        bool moved = false;
        for (int c = 0; c < 3; ++c) {
            // Counts single channel values, not pixels, so one pixel can add up to 3. Snow may
            // only add light, and the count must stay 0.
            darker += out[3 * i + c] < in[3 * i + c];
            moved = moved || out[3 * i + c] != in[3 * i + c];
        }
        changed += moved;
        inBoxes += box[i];
        // A changed pixel outside every disc. Since disc is the union over all flakes, a tile
        // corner covered by a neighbouring flake is not held against the operator.
        squareCorners += moved && !disc[i];
    }
    std::printf("snow: %lld of %lld pixels brighter, %lld inside flake tiles; %d of %d weighted flakes lit at the "
                "centre\n", changed, (long long)box.size(), inBoxes, lit, weighted);
    EXPECT_EQ(darker, 0);
    EXPECT_GT(changed, (long long)box.size() / 50);
    // Only the round flakes change the picture, never the corners of their tiles.
    EXPECT_EQ(squareCorners, 0);
    // A circle fills about 78.5 percent of its square (pi / 4), so round flakes stay below 90
    // percent of the tile area while fully drawn tiles would not.
    EXPECT_LT(double(changed), 0.9 * double(inBoxes));
    EXPECT_GT(weighted, 100);
    // Five in a hundred may fail: with 200 weighted flakes, at least 190 have to be brighter at
    // the centre.
    EXPECT_GE(lit, weighted * 95 / 100);
}

// Connected parts (8 neighbours) of a mask: their pixel counts and boxes.
struct SPart
{
    // The box starts inside out, so the first pixel sets all four edges through min and max.
    int pixels = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

// Flood fill with an explicit stack, so a large part cannot exhaust the call stack. Parts come out
// in the order of their first pixel, row by row, and a pixel belongs to exactly one part.
std::vector<SPart> Parts(const std::vector<unsigned char>& mask, int w, int h)
{
    std::vector<SPart> parts;
    std::vector<unsigned char> seen(mask.size(), 0);
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!mask[size_t(start)] || seen[size_t(start)])
            continue;
        SPart part;
        stack.assign(1, start);
        seen[size_t(start)] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            ++part.pixels;
            part.x0 = std::min(part.x0, x);
            part.x1 = std::max(part.x1, x);
            part.y0 = std::min(part.y0, y);
            part.y1 = std::max(part.y1, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    const size_t n = size_t(ny) * w + nx;
                    if (mask[n] && !seen[n]) {
                        // Marked when pushed, not when taken off, so that a pixel reached from
                        // several neighbours enters the stack once and is counted once. The centre
                        // of the 3 x 3 loop is already marked and drops out the same way.
                        seen[n] = 1;
                        stack.push_back(int(n));
                    }
                }
        }
        parts.push_back(part);
    }
    return parts;
}

TEST_F(TextureSlots, SpritesLeaveTheirMagentaOutAndDrawTheirShapes)
{
    QDir::setCurrent(QFileInfo(QDir(QStringLiteral(TARVO_TEXTURES_DIR)).absolutePath()).path());
    MP_UI_MarkTextureSlot(180, 1);
    w().loadTextureSlot(QStringLiteral("3d_brush_01.dat"), 180, 512, 512, 6, 1, false);
    ASSERT_EQ(MP_GetImageSlotWidth(180), 512);
    // A grey picture whose upper half lies in the band of the default depth
    // and whose lower half is far outside it.
    const int W = 640, H = 300;
    const std::vector<unsigned short> in = GradientPicture(W, H, true);
    // Three equal channels per pixel, like the picture. The values 60000 and 0 put a sharp depth
    // border at row 150.
    std::vector<unsigned short> depth(size_t(W) * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c)
                depth[(size_t(y) * W + x) * 3 + c] = y < H / 2 ? 60000 : 0;
    // Draws the sprites at the given density and returns the result. The check inside is EXPECT
    // because ASSERT returns without a value, which a function returning a picture cannot do.
    const auto run = [&](float density) {
        MP_Params p;
        MP_InitParams(&p, W, H, W, H);
        // the catalogue's defaults: type 0, depth 0, radius 0.5, density 0.5, size 0.5, intensity 0.9
        const float rows[6] = {0.0f, 0.0f, 0.5f, density, 0.5f, 0.9f};
        for (int r = 0; r < 6; ++r)
            p.p[r][0] = rows[r];
        p.p[6][1] = 100.0f;
        // Only the pointer is set, so the depth vector has to outlive the operator's run; it
        // belongs to the test body for that reason.
        p.depthmap = depth.data();
        p.depthmapwidth = W;
        p.depthmapheight = H;
        std::vector<unsigned short> out(in.size(), 7);
        EXPECT_EQ(MP_ExecuteKernelCPU("MP_calcPixel3dstructure", W, H, const_cast<unsigned short*>(in.data()),
                                      out.data(), 6, 6, &p, -1, 0.0f, 0.0f),
                  0);
        return out;
    };
    const auto changedMask = [&](const std::vector<unsigned short>& out) {
        std::vector<unsigned char> m(size_t(W) * H);
        // A pixel counts as changed if any of its three channels differs, whether brighter or
        // darker.
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = out[3 * i] != in[3 * i] || out[3 * i + 1] != in[3 * i + 1] || out[3 * i + 2] != in[3 * i + 2];
        return m;
    };
    // At the defaults: many leaves, none of them carrying their magenta in.
    {
        const std::vector<unsigned short> out = run(0.5f);
        const std::vector<unsigned char> m = changedMask(out);
        int changed = 0, magenta = 0, purple = 0;
        for (size_t i = 0; i < m.size(); ++i) {
            changed += m[i];
            const int r = out[3 * i], g = out[3 * i + 1], b = out[3 * i + 2];
            magenta += r == 65535 && g == 0 && b == 65535;
            // Finds magenta that is only partly blended in. Half magenta over grey 30000 would
            // give red and blue 47767 and green 15000, far beyond the 0x1000 margin, though no
            // pixel would be pure magenta.
            purple += b - g > 0x1000 && r - g > 0x1000;
        }
        std::printf("sprites at the defaults: %d of %d pixels changed, %d magenta, %d purple\n", changed,
                    int(m.size()), magenta, purple);
        EXPECT_GT(changed, int(m.size()) / 20);
        EXPECT_EQ(magenta, 0);
        EXPECT_EQ(purple, 0);
    }
    // Few leaves: each one alone is a shape, not its square; the picture
    // around it keeps its value.
    const std::vector<unsigned short> out = run(0.008f);
    const std::vector<unsigned char> m = changedMask(out);
    int single = 0, squares = 0, cornersKept = 0;
    for (const SPart& part : Parts(m, W, H)) {
        // Both edges belong to the box, hence the + 1: a part from column 10 to 17 is 8 wide and
        // still passes the size filter.
        const int bw = part.x1 - part.x0 + 1, bh = part.y1 - part.y0 + 1;
        if (bw < 8 || bh < 8 || bw > 64 || bh > 64)
            continue;  // specks and overlapping leaves
        ++single;
        // A part that fills more than 9 tenths of its box counts as a square. For a box of 40 x 30
        // that is more than 1080 of 1200 pixels.
        squares += part.pixels > bw * bh * 9 / 10;
        // Counts how many of the four box corners kept the picture's value. Three are enough,
        // since a leaf's tip may touch one corner.
        const int corners = !m[size_t(part.y0) * W + part.x0] + !m[size_t(part.y0) * W + part.x1] +
                            !m[size_t(part.y1) * W + part.x0] + !m[size_t(part.y1) * W + part.x1];
        cornersKept += corners >= 3;
    }
    std::printf("sprites, few: %d single leaves, %d square, %d with their box corners unchanged\n", single, squares,
                cornersKept);
    // Makes sure that there are leaves to judge. With none, the two checks below would pass
    // without testing anything.
    EXPECT_GE(single, 5);
    EXPECT_EQ(squares, 0);
    EXPECT_GE(cornersKept, single * 9 / 10);
    // The depth border is at row 150, and sprites placed above it may hang over. From row 220 on,
    // nothing may have changed.
    for (int y = H / 2 + 70; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(m[size_t(y) * W + x], 0) << x << "," << y;
}

// The snow cover's flakes at its defaults: settled white flakes that only
// brighten the picture, never their magenta.
TEST_F(TextureSlots, SnowCoverFlakesLeaveTheirMagentaOut)
{
    QDir::setCurrent(QFileInfo(QDir(QStringLiteral(TARVO_TEXTURES_DIR)).absolutePath()).path());
    MP_UI_MarkTextureSlot(194, 1);
    w().loadTextureSlot(QStringLiteral("3d_brush_15.dat"), 194, 512, 512, 6, 1, false);
    ASSERT_EQ(MP_GetImageSlotWidth(194), 512);
    const int W = 320, H = 240;
    const std::vector<unsigned short> in = GradientPicture(W, H, true);
    // Depth rises evenly from 0 in the top row to 65535 * 239 / 240 = 65261 in the last, so the
    // cover is tried over nearly the whole depth range.
    std::vector<unsigned short> depth(size_t(W) * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c)
                depth[(size_t(y) * W + x) * 3 + c] = (unsigned short)(65535 * y / H);
    MP_Params p;
    MP_InitParams(&p, W, H, W, H);
    // the catalogue's defaults: type 1, density 0.5, size 0.25, intensity 0.5, exposure 0.25
    const float rows[5] = {1.0f, 0.5f, 0.25f, 0.5f, 0.25f};
    for (int r = 0; r < 5; ++r)
        p.p[r][0] = rows[r];
    p.p[5][1] = 100.0f;
    p.depthmap = depth.data();
    p.depthmapwidth = W;
    p.depthmapheight = H;
    // As the grey picture is 30000 throughout, any pixel still at 7 would count as darker and fail
    // the case.
    std::vector<unsigned short> out(in.size(), 7);
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixel3dsnowcover", W, H, const_cast<unsigned short*>(in.data()), out.data(),
                                  6, 6, &p, -1, 0.0f, 0.0f),
              0);
    int changed = 0, darker = 0, purple = 0;
    for (size_t i = 0; i < out.size() / 3; ++i) {
        bool moved = false;
        for (int c = 0; c < 3; ++c) {
            darker += out[3 * i + c] < in[3 * i + c];
            moved = moved || out[3 * i + c] != in[3 * i + c];
        }
        changed += moved;
        const int r = out[3 * i], g = out[3 * i + 1], b = out[3 * i + 2];
        purple += b - g > 0x1000 && r - g > 0x1000;
    }
    std::printf("snow cover: %d of %d pixels changed, %d darker values, %d purple\n", changed, W * H, darker, purple);
    // At least some snow has to be drawn, more than 1536 of 76800 pixels; otherwise the two zero
    // counts below would hold for an untouched picture.
    EXPECT_GT(changed, W * H / 50);
    EXPECT_EQ(darker, 0);
    EXPECT_EQ(purple, 0);
}
#endif

// ---- user textures and databases --------------------------------------------------------

TEST_F(TextureSlots, UserSlotsOutsideTheirRangeAreRefused)
{
    // User slots are 800 to 863. The list takes the numbers just outside both ends and two that
    // are farther away.
    for (int slot : {0, 799, 864, 900}) {
        SCOPED_TRACE(slot);
        // The photograph does not exist either, so -10 and not the code for an unreadable image
        // shows that the slot is checked first.
        EXPECT_EQ(w().createUserTexture(QStringLiteral("/none.jpg"), slot), -10);
        EXPECT_EQ(w().removeUserTexture(slot), -10);
        EXPECT_FALSE(w().userTextureExists(slot));
        const void* held = MP_GetImageSlotData(slot);
        w().loadUserTextureSlot(slot);
        // Comparing the pointer shows that the refused load neither allocated nor freed a block in
        // a slot that belongs to something else.
        EXPECT_EQ(MP_GetImageSlotData(slot), held);
    }
}

// A database of 64 entries with the given present ones, each filled with
// its entry's number.
QByteArray MakeDatabase(const QList<int>& present, qint32 count = 64)
{
    // Layout: a 32-bit little-endian count, one presence byte per entry, then one block of kUser8
    // bytes for each present entry. The blocks follow the order of the list, so it should be
    // ascending to match the presence bytes. A count of -1 writes no presence bytes.
    QByteArray data(4, '\0');
    qToLittleEndian<qint32>(count, data.data());
    for (int i = 0; i < count; ++i)
        data += char(present.contains(i) ? 1 : 0);
    for (int i : present)
        data += QByteArray(int(kUser8), char(i));
    return data;
}

bool WriteTexBytes(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

TEST_F(TextureSlots, ADatabaseRoundTripKeepsTheHighBytes)
{
    ASSERT_TRUE(WriteTexDat(UserFile(1), kUser16 / 2, 0x1234));
    ASSERT_TRUE(WriteTexDat(UserFile(7), kUser16 / 2, 0xFFFF));
    ASSERT_TRUE(WriteTexDat(UserFile(9), kUser16 / 2, 0x0800));
    // Brings the files into slots 800 to 863; the files were written behind the window's back.
    w().reloadUserTextureSlots();
    // a texture deleted while the program runs is not saved, though its slot holds it
    ASSERT_EQ(w().removeUserTexture(809), 0);
    // Deleting removes the file but leaves the slot's block. The export below must go by the
    // files, or entry 9 would be saved again.
    ASSERT_NE(MP_GetImageSlotData(809), nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(w().exportTextureDatabase(dir.filePath(QStringLiteral("set"))), 0);
    const QByteArray saved = ReadAll(dir.filePath(QStringLiteral("set.tdb")));
    // Two textures are left: 4 + 64 + 2 * 3145728 = 6291524 bytes. The name was given without a
    // suffix and the file has .tdb.
    ASSERT_EQ(saved.size(), 4 + 64 + 2 * kUser8);
    EXPECT_EQ(saved[4 + 1], 1);
    EXPECT_EQ(saved[4 + 7], 1);
    EXPECT_EQ(saved[4 + 9], 0);

    w().removeAllUserTextures();
    // A texture that is not in the database, so the import has something to delete.
    ASSERT_TRUE(WriteTexDat(UserFile(20), 16, 0x0101));
    ASSERT_EQ(w().importTextureDatabase(dir.filePath(QStringLiteral("set"))), 0);
    const QByteArray one = ReadAll(UserFile(1));
    ASSERT_EQ(one.size(), kUser16);
    EXPECT_EQ(Value16(one, 0), 4626);     // (0x1234 >> 8) * 257
    // The last value as well as the first, so a block that is cut short or shifted is noticed.
    EXPECT_EQ(Value16(one, kUser16 / 2 - 1), 4626);
    // 0xFF * 257 is 0xFFFF again, so white stays full white after the way through 8 bits.
    EXPECT_EQ(Value16(ReadAll(UserFile(7)), 5), 0xFFFF);
    EXPECT_FALSE(QFile::exists(UserFile(20)));   // the whole set is replaced
    EXPECT_FALSE(QFile::exists(UserFile(9)));
    // The import also refreshes the slots: 801 holds the high byte of 0x1234 without a separate
    // reload.
    EXPECT_EQ(Byte8(801, 0), 0x12);
    EXPECT_EQ(Byte8(801, kUser8 - 1), 0x12);
    // no staging folder is left behind
    EXPECT_EQ(QDir(m_User + QStringLiteral("textures")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(TextureSlots, DatabaseNamesKeepAnyLetterCaseOfTheirSuffix)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(w().exportTextureDatabase(dir.filePath(QStringLiteral("a.TDB"))), 0);
    ASSERT_EQ(w().exportTextureDatabase(dir.filePath(QStringLiteral("b"))), 0);
    // An upper-case suffix is accepted as it stands and does not become a.TDB.tdb, while a name
    // without one gets the lower-case form.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"a.TDB", "b.tdb"}));
    EXPECT_EQ(w().importTextureDatabase(dir.filePath(QStringLiteral("a.TDB"))), 0);
    EXPECT_EQ(w().importTextureDatabase(dir.filePath(QStringLiteral("b"))), 0);
}

TEST_F(TextureSlots, AnEmptyDatabaseDeletesEveryUserTexture)
{
    // The first and the last entry of the set, to catch a loop that misses either end. A short
    // file is enough, since only its existence is checked.
    ASSERT_TRUE(WriteTexDat(UserFile(0), 16, 0x1000));
    ASSERT_TRUE(WriteTexDat(UserFile(63), 16, 0x1000));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("empty.tdb"));
    ASSERT_TRUE(WriteTexBytes(path, MakeDatabase({})));
    ASSERT_EQ(w().readTextureDatabase(path), 0);
    EXPECT_FALSE(QFile::exists(UserFile(0)));
    EXPECT_FALSE(QFile::exists(UserFile(63)));
    // every user slot holds a block afterwards, none is in use
    for (int slot : {800, 831, 863}) {
        ASSERT_NE(MP_GetImageSlotData(slot), nullptr) << slot;
        EXPECT_EQ(MP_GetImageSlotBytesPerPixel(slot), 3);
        EXPECT_FALSE(w().userTextureExists(slot));
    }
    EXPECT_EQ(w().readTextureDatabase(QString()), -8);
}

TEST_F(TextureSlots, HostileDatabasesAreRefusedAndKeepTheSet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray whole = MakeDatabase({2});
    QByteArray huge = whole;
    // Only the count changes; the rest is a valid file. The reader has to refuse the number before
    // using it to size or walk anything.
    qToLittleEndian<qint32>(0x7FFFFFFF, huge.data());
    QByteArray nonZero = MakeDatabase({2});
    // Entry 5 is declared present, but the file contains only the block of entry 2. The value 0x80
    // is negative where char is signed, so a test for greater than 0 or equal to 1 would miss it.
    nonZero[4 + 5] = char(0x80);           // any non-zero byte is present: a block is missing
    const struct
    {
        const char* label;
        QByteArray data;
    } cases[] = {
        {"truncated", whole.left(whole.size() - 100)},
        {"one byte too many", whole + QByteArray(1, '\0')},
        {"count -1", MakeDatabase({}, -1)},
        {"count 65", MakeDatabase({2, 64}, 65)},
        {"count huge", huge},
        {"presence bytes missing", whole.left(4 + 10)},
        {"no count", QByteArray(3, '\0')},
        {"presence above 1 without its block", nonZero},
    };
    // An existing texture that each refused import must leave byte for byte as it was.
    ASSERT_TRUE(WriteTexDat(UserFile(4), kUser16 / 2, 0x4444));
    const QByteArray before = ReadAll(UserFile(4));
    TestSupport::CModalWatchdog watchdog;
    // Expects a negative result, a message box shown to the user, and an unchanged set. File 2 is
    // checked because several bad databases contain that entry, and file 64 because the count of
    // 65 would reach past the last slot.
    auto refused = [&](const QString& path) {
        bool shown = false;
        // Clicks every button it finds, as the box only reports the error and its button text does
        // not matter here.
        TestSupport::AnswerNextModal([&shown](QWidget* modal) {
            shown = qobject_cast<QMessageBox*>(modal) != nullptr;
            for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
                b->click();
        });
        EXPECT_LT(w().importTextureDatabase(path), 0);
        EXPECT_TRUE(shown);
        EXPECT_EQ(ReadAll(UserFile(4)), before);
        EXPECT_FALSE(QFile::exists(UserFile(2)));
        EXPECT_FALSE(QFile::exists(UserFile(64)));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = dir.filePath(QStringLiteral("bad.tdb"));
        ASSERT_TRUE(WriteTexBytes(path, c.data));
        refused(path);
    }
    {
        SCOPED_TRACE("a link to a device");
        const QString link = dir.filePath(QStringLiteral("device.tdb"));
        // The device never reports an end, so a reader that simply reads to the end of the file
        // would not return. The watchdog checked at the end would notice a call that hangs.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
        refused(link);
    }
    EXPECT_FALSE(watchdog.Fired());
}

// ---- creation -----------------------------------------------------------------------------

TEST_F(TextureSlots, SeamCircleCountsFollowTheStructureSize)
{
    const struct
    {
        double r;
        int circles;
    } cases[] = {{0.03, 25}, {0.05, 15}, {0.06, 12}, {0.1, 7}, {0.001, 100}};
    // The expected numbers agree with 0.75 / r rounded down and limited to 100: 0.06 gives 12.5
    // and so 12, and 0.001 would give 750 and is held at 100.
    for (const auto& c : cases)
        EXPECT_EQ(TextureSeamCircleCount(c.r), c.circles) << c.r;
}

class TextureCreation : public TextureSlots
{
protected:
    // Runs the creation with the answers; returns its result.
    int Create(const QString& photo, int slot, const QStringList& answers)
    {
        // Guards against a box that no answer fits, which would otherwise block the test. The
        // answers go in the order of the questions: edge method, structure size where the method
        // asks for it, then brightness.
        TestSupport::CModalWatchdog watchdog;
        AnswerBoxes(answers);
        testing::internal::CaptureStdout();
        const int result = w().createUserTexture(photo, slot);
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(watchdog.Fired());
        return result;
    }
    // Reads the user file n back as 16-bit values. Without a file the vector is empty, so check
    // the size before using At.
    std::vector<quint16> Stored(int n)
    {
        const QByteArray data = ReadAll(UserFile(n));
        std::vector<quint16> v(size_t(data.size() / 2));
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = Value16(data, qint64(i));
        return v;
    }
    // Works for full textures of 1024 x 1024 only; the width is fixed in the offset. Green is read
    // unless another channel is given.
    static quint16 At(const std::vector<quint16>& t, int x, int y, int c = 1)
    {
        return t[(size_t(y) * 1024 + size_t(x)) * 3 + size_t(c)];
    }
};

TEST_F(TextureCreation, WithoutMatchingTheScaledPhotographIsStored)
{
    // 2000 x 1000: becomes 1024 x 1024, distorted, not cropped
    const QString photo = Program("photo.tif");
    // The largest value is 1999 * 30 + 999 * 5 = 64965, so the ramp fits into 16 bits without
    // wrapping.
    ASSERT_TRUE(WriteTexTif16(photo, 2000, 1000, [](int x, int y) { return quint16(x * 30 + y * 5); }));
    ASSERT_EQ(Create(photo, 805, {"Kein Kantenangleich", "nicht angleichen"}), 0);
    const std::vector<quint16> t = Stored(5);
    ASSERT_EQ(t.size(), size_t(kUser16 / 2));
    FIBITMAP* bitmap = TestSupport::LoadDecoded(FIF_TIFF, QFile::encodeName(photo).constData(), 0);
    ASSERT_NE(bitmap, nullptr);
    // The expected texture is made with the same filter and conversion as the creation uses, so
    // the comparison below can ask for exact equality. Another filter on either side makes it
    // fail.
    FIBITMAP* scaled = FreeImage_Rescale(bitmap, 1024, 1024, FILTER_CATMULLROM);
    std::vector<uint16_t> expected(size_t(kUser16 / 2));
    ASSERT_TRUE(ConvertFIBitmapToRGB48(scaled, expected.data(), true));
    FreeImage_Unload(scaled);
    FreeImage_Unload(bitmap);
    EXPECT_TRUE(std::equal(t.begin(), t.end(), expected.begin()));
    EXPECT_NEAR(At(t, 1023, 1023), 1999 * 30 + 999 * 5, 200);
    // and loaded into its slot as 8-bit RGB
    EXPECT_EQ(MP_GetImageSlotBytesPerPixel(805), 3);
    // The slot keeps the high byte of each stored value; byte 1 is the green of the first pixel.
    EXPECT_EQ(Byte8(805, 1), At(t, 0, 0) >> 8);
}

TEST_F(TextureCreation, SymmetricAndRadialMatchingBlendAsDescribed)
{
    // equal rows: the column pass leaves every value as the row pass made it
    const QString photo = Program("rows.tif");
    ASSERT_TRUE(WriteTexTif16(photo, 1024, 1024, [](int x, int y) { return quint16((x * 37 + y * 0) % 60000 + 100); }));
    // Creates the reference without matching. The other two textures are compared with this one
    // and not with the formula, which takes decoding and scaling out of the comparison.
    ASSERT_EQ(Create(photo, 800, {"Kein Kantenangleich", "nicht angleichen"}), 0);
    const std::vector<quint16> plain = Stored(0);
    ASSERT_EQ(Create(photo, 801, {"Symmetrie", "nicht angleichen"}), 0);
    const std::vector<quint16> sym = Stored(1);
    ASSERT_EQ(sym.size(), plain.size());
    for (int y : {0, 300, 1023}) {
        // At the left edge the pixel becomes the mean of both border columns, so the two sides
        // meet at the same value. For the ramp that is (100 + 37951) / 2 = 19025. The middle
        // column keeps its own value.
        EXPECT_EQ(At(sym, 0, y), (At(plain, 0, y) + At(plain, 1023, y)) / 2) << y;
        EXPECT_EQ(At(sym, 512, y), At(plain, 512, y)) << y;
    }
    ASSERT_EQ(Create(photo, 802, {"Radial", "nicht angleichen"}), 0);
    const std::vector<quint16> radial = Stored(2);
    EXPECT_EQ(At(radial, 512, 512), At(plain, 512, 512));
    // Towards the border the picture is replaced by itself shifted by half a side. Column 1023
    // takes column 511 and column 0 takes column 512, which are neighbours in the photograph, so
    // the repeated texture continues there without a step.
    EXPECT_EQ(At(radial, 0, 0), At(plain, 512, 512));
    EXPECT_EQ(At(radial, 1023, 1023), At(plain, 511, 511));
    EXPECT_EQ(At(radial, 1023, 0), At(plain, 511, 512));
}

TEST_F(TextureCreation, PatchCopyClosesTheSeams)
{
    // a ramp with grain that does not tile: a hard step at each wrap seam;
    // the method at a quarter of the texture side keeps the search short
    constexpr int kSide = 256;
    // The method needs a second buffer of the same size to work in; the result is read from t.
    std::vector<uint16_t> t(size_t(kSide) * kSide * 3), s(t.size());
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            for (int c = 0; c < 3; ++c)
                t[(size_t(y) * kSide + size_t(x)) * 3 + size_t(c)] =
                    uint16_t(8000 + x * 150 + y * 60 + ((x * 7 + y * 13 + c) % 11) * 300);
    // Measured before the call, because the method changes t in place.
    const double plain = TextureSeamScore(t.data(), kSide, kSide);
    std::vector<float> fractions;
    TextureMatchPatchCopy(t.data(), s.data(), 0.1, [&](float f) { fractions.push_back(f); }, kSide);
    const double patched = TextureSeamScore(t.data(), kSide, kSide);
    // Confirms that the input really has a visible seam, so the required halving of the score
    // means something.
    EXPECT_GT(plain, 5.0);
    EXPECT_LT(patched, plain * 0.5);
    // 14 seam circles, then the two end circles
    ASSERT_EQ(fractions.size(), size_t(1 + 14 + 2));
    // Progress covers 0.5 to 0.8 of the whole creation. After 14 seam circles it stands at 0.78,
    // an average of 0.02 per circle. A radius of 0.1 gives 7 circles, and there are two seams.
    EXPECT_FLOAT_EQ(fractions.front(), 0.5f);
    EXPECT_FLOAT_EQ(fractions[14], 0.78f);
    EXPECT_FLOAT_EQ(fractions.back(), 0.8f);
}

TEST_F(TextureCreation, BrightnessMatchingRunsWithPanoramaModeAndRestoresIt)
{
    const QString photo = Program("vignette.tif");
    // bright centre, dark corners
    ASSERT_TRUE(WriteTexTif16(photo, 128, 128, [](int x, int y) {
        const int d = (x - 64) * (x - 64) + (y - 64) * (y - 64);
        // The centre is 50000 and corner (0, 0) is 50000 - 8192 * 5 = 9040, so there is a strong
        // falloff for the matching to even out.
        return quint16(std::max(4000, 50000 - d * 5));
    }));
    ASSERT_EQ(Create(photo, 812, {"Kein Kantenangleich", "nicht angleichen"}), 0);
    const std::vector<quint16> plain = Stored(12);
    // Sets a known mode first, so that the check after the creation can tell whether the mode was
    // put back.
    MP_UI_SetPanoramaMode(0);
    ASSERT_EQ(Create(photo, 813, {"Kein Kantenangleich", "Helligkeit angleichen"}), 0);
    EXPECT_EQ(MP_GetPanoramaMode(), 0);
    const std::vector<quint16> even = Stored(13);
    ASSERT_EQ(even.size(), plain.size());
    // Only a difference is asked for: it proves that the brightness step ran, without fixing its
    // exact result.
    EXPECT_NE(even, plain);
}

TEST_F(TextureCreation, CancelAndFailuresChangeNoFile)
{
    const QString photo = Program("small.tif");
    ASSERT_TRUE(WriteTexTif16(photo, 64, 64, [](int x, int) { return quint16(x * 900); }));
    ASSERT_TRUE(WriteTexDat(UserFile(3), 64, 0x0303));
    const QByteArray before = ReadAll(UserFile(3));
    // One list for each question that can be cancelled, both on the long way with the structure
    // size and on the short one without it.
    const QStringList cancels[] = {
        {"Abbrechen"},
        {"StencilCopy", "Abbrechen"},
        {"StencilCopy", "grobe Strukturen", "Abbrechen"},
        {"Radial", "Abbrechen"},
    };
    for (const QStringList& answers : cancels) {
        SCOPED_TRACE(answers.join(' ').toStdString());
        // Cancelling has its own code, -11, which keeps it apart from the errors checked below.
        // The old file must still be there with the same bytes.
        EXPECT_EQ(Create(photo, 803, answers), -11);
        EXPECT_EQ(ReadAll(UserFile(3)), before);
    }
    // unreadable image
    const QString text = Program("text.jpg");
    ASSERT_TRUE(WriteTexBytes(text, "not an image"));
    EXPECT_EQ(Create(text, 803, {"Kein Kantenangleich", "nicht angleichen"}), -1);
    EXPECT_EQ(ReadAll(UserFile(3)), before);
    // a target that cannot be written: an error, nothing replaced
    QDir().mkpath(UserFile(6));
    // A folder stands where sp_006.dat should go, so the file cannot be put in place whatever
    // rights the test runs with.
    EXPECT_EQ(Create(photo, 806, {"Kein Kantenangleich", "nicht angleichen"}), -3);
    // The folder must survive as well: a failed save may not clear away what is in its place.
    EXPECT_TRUE(QFileInfo(UserFile(6)).isDir());
}

} // namespace
