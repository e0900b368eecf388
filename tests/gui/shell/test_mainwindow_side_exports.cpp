// Side image exports of the main window on a shown window with a real fused
// series: real files in a temporary folder, read back with FreeImage.

#include "tests/gui/shell/calc_fixture.h"
#include "tests/gui/shell/export_fixture.h"
#include "tests/gui/shell/image_fixtures.h"

#include "engine/runtime/mp_memory.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

using namespace TestSupport;

// Writes real files into a temporary folder and compares their decoded pixels with the source. The
// folder a save dialog starts in depends on the result folder option, the hand-off folder and the
// last used folder, so SetUp() gives all three a known value.
class SideExportTest : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        // The base class has to run first, because the lines below already use the window and its
        // options.
        CCalcWindowTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        options().m_pDefaultPathLineEdit[HDROptionsWindow::PATH_RESULTVIDEOS]->clear();
        window().m_strPluginSourcePath.clear();
        QDir().mkpath(m_Dir.path() + QStringLiteral("/start"));
        // Only the folder of the given file matters, the file "x" itself need not exist. Without
        // the other two folders, proposals are expected to begin with ".../start/".
        window().writeLastSetting(m_Dir.path() + QStringLiteral("/start/x"), QStringLiteral("lastDialogPath"), true);
    }
    void TearDown() override
    {
        // A test that stops early must not leave the allocation failure armed for the tests after
        // it, so it is switched off before anything else is cleaned up.
        MP_SetAllocFailAt(0);
        options().m_pDefaultPathLineEdit[HDROptionsWindow::PATH_RESULTVIDEOS]->clear();
        window().m_strPluginSourcePath.clear();
        CCalcWindowTest::TearDown();
    }
    static HDROptionsWindow& options() { return *window().m_pOptionsWindow; }
    QString file(const QString& name) const { return m_Dir.filePath(name); }

    QTemporaryDir m_Dir;
};

// 8-bit ".tif" and 16-bit ".tiff" layers, alpha off and on: samples, alpha
// from weight plus painted weight, rows top to bottom, no compression, the
// master's metadata.
TEST_F(SideExportTest, ExposureLayerCarriesItsWeightAsAlpha)
{
    using namespace ImageFixtures;
    // The master lends only its metadata and colour profile. Its size of 40 x 30 differs from the
    // layer's 64 x 48, so its pixels cannot be taken by mistake.
    const QString master = file(QStringLiteral("master.jpg"));
    ASSERT_TRUE(WriteMasterJpeg(master, 40, 30, [](int x, int y) { return std::array<int, 3>{x * 6, y * 8, 90}; }));
    const int w = 64, h = 48, n = w * h;
    std::vector<unsigned short> image(size_t(n) * 3);
    std::vector<unsigned short> weight(n);
    std::vector<short> painted(n);
    // With 3072 pixels the factors stay within 16 bits: the largest red value is 3071 * 21 = 64491
    // and the largest weight 3071 * 20 = 61420. The painted part runs from -3000 to 3000 and
    // changes from pixel to pixel.
    for (int i = 0; i < n; ++i) {
        image[3 * i] = (unsigned short)(i * 21);
        image[3 * i + 1] = (unsigned short)(65535 - i * 13);
        image[3 * i + 2] = (unsigned short)((i / w) * 1000 + 7);
        weight[i] = (unsigned short)(i * 20);
        painted[i] = short((i % 7) * 1000 - 3000);
    }
    // Negative sum, sum above 65535, a plain sum.
    weight[0] = 100, painted[0] = -200;
    weight[1] = 65000, painted[1] = 1000;
    weight[2] = 30000, painted[2] = 500;

    struct SCase
    {
        const char* ext;
        bool alpha;
    };
    for (const SCase c : {SCase{".tif", false}, SCase{".tif", true}, SCase{".tiff", false}, SCase{".tiff", true}}) {
        SCOPED_TRACE(std::string(c.ext) + (c.alpha ? " alpha" : " opaque"));
        const bool eight = std::string(c.ext) == ".tif";
        const QString path = file(QStringLiteral("layer%1%2").arg(c.alpha).arg(QLatin1String(c.ext)));
        ASSERT_TRUE(window().writeExposureLayerFile(path, image.data(), weight.data(), painted.data(), w, h, c.alpha,
                                                    master));
        const UBitmap b = LoadFile(path);
        ASSERT_TRUE(b);
        // The ending alone selects the depth: ".tif" gives 8 bits and ".tiff" 16 bits per channel.
        // There are four channels even when alpha is off.
        ASSERT_EQ(FreeImage_GetImageType(b.get()), eight ? FIT_BITMAP : FIT_RGBA16);
        ASSERT_EQ(FreeImage_GetBPP(b.get()), eight ? 32u : 64u);
        const SFileMetadata meta = ReadFileMetadata(path);
        EXPECT_EQ(meta.get("Exif.Image.Compression"), "1");
        EXPECT_EQ(meta.icc, MasterIccProfile());
        EXPECT_EQ(meta.get("Exif.Image.Make"), c_szMake);
        EXPECT_EQ(meta.get("Exif.Image.Model"), c_szModel);
        EXPECT_NE(meta.get("Xmp.dc.title").find(c_szXmpTitle), std::string::npos);
        EXPECT_EQ(meta.get("Iptc.Application2.Program"), "VERSION_NAME_NEUTRAL TARVO");
        // Eight-bit samples are the high byte, without rounding: 30500 >> 8 = 119 and 65535 >> 8 =
        // 255.
        const int shift = eight ? 8 : 0;
        for (int i = 0; i < n; ++i) {
            const int x = i % w, y = i / w;
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_EQ(Sample(b.get(), x, y, ch), image[3 * i + ch] >> shift) << x << "," << y;
            const int sum = std::clamp(int(weight[i]) + int(painted[i]), 0, 65535);
            // With alpha off the channel is still written, filled with the full value.
            ASSERT_EQ(Sample(b.get(), x, y, 3), (c.alpha ? sum : 65535) >> shift) << x << "," << y;
        }
        if (c.alpha) {
            EXPECT_EQ(Sample(b.get(), 0, 0, 3), 0);
            EXPECT_EQ(Sample(b.get(), 1, 0, 3), 65535 >> shift);
        }
    }
}

TEST_F(SideExportTest, ExposureLayerWithAnotherExtensionIsReportedNotWritten)
{
    const unsigned short px[3 * 4] = {};
    for (const char* name : {"layer.png", "layer.jpg", "layer"}) {
        const QString path = file(QLatin1String(name));
        QStringList errors;
        {
            // The collector lives only inside this block, and its list is copied out so that the
            // checks can run afterwards.
            CProgressTexts progress({4});
            EXPECT_FALSE(window().writeExposureLayerFile(path, px, nullptr, nullptr, 2, 2, true, QString()));
            errors = progress.errors();
        }
        EXPECT_FALSE(QFileInfo::exists(path)) << name;
        // Exactly one message per refused file is expected, and it has to name the full path.
        ASSERT_EQ(errors.size(), 1) << name;
        EXPECT_TRUE(errors[0].contains(path)) << errors[0].toStdString();
    }
}

// The depth map's second channel as a grey image, the proposal built from
// the series' result name, a typed name without extension given the
// preselected filter's.
TEST_F(SideExportTest, DepthMapIsItsSecondChannelInGrey)
{
    CExposureSeries* series = MakeSeries(3);
    ASSERT_NE(series->m_pDepthMap, nullptr);
    const int dw = series->m_iDepthWidth, dh = series->m_iDepthHeight;
    // The first and third channel hold constants, so an export that took the wrong one would give
    // an even image. The second wraps at 16 bits: i = 1772 gives 65564, stored as 28. The
    // comparison below uses the same cast.
    for (int i = 0; i < dw * dh; ++i) {
        series->m_pDepthMap[3 * i] = 11;
        series->m_pDepthMap[3 * i + 1] = (unsigned short)(i * 37);
        series->m_pDepthMap[3 * i + 2] = 65000;
    }
    SDialogSeen seen;
    // The answer must be arranged before the call, because the dialog is modal and the call
    // returns only after it has closed.
    AnswerSaveDialog(file(QStringLiteral("depth")), &seen);
    window().saveDepthMapImage();
    EXPECT_EQ(seen.strTitle, QStringLiteral("Tiefenkarte speichern"));
    EXPECT_EQ(seen.strFilter, QStringLiteral("TIFF 16-Bit (*.tiff)"));
    EXPECT_EQ(seen.lstFilters,
              QStringList({"TIF 8-Bit (*.tif)", "Jpeg 8-Bit (*.jpg)", "Webp 8-Bit (*.webp)", "TIFF 16-Bit (*.tiff)",
                           "PNG 16-Bit (*.png)"}));
    EXPECT_EQ(seen.strProposed, m_Dir.path() + QStringLiteral("/start/") + series->GetResultFileName(30, false) +
                                    QStringLiteral("_depthmap"));
    // The name was given as "depth". The ending ".tiff" comes from the preselected 16-bit filter.
    const UBitmap b = LoadFile(file(QStringLiteral("depth.tiff")));
    ASSERT_TRUE(b);
    ASSERT_EQ(FreeImage_GetImageType(b.get()), FIT_RGB16);
    // Checking every 97th pixel is enough here, and the step moves through different columns and
    // rows.
    for (int i = 0; i < dw * dh; i += 97)
        for (int ch = 0; ch < 3; ++ch)
            ASSERT_EQ(Sample(b.get(), i % dw, i / dw, ch), (unsigned short)(i * 37)) << i;
    // After saving, the folder of the written file replaces the "start" folder as the remembered
    // one.
    EXPECT_EQ(window().readLastSetting(QStringLiteral("lastDialogPath")), m_Dir.path());
}

TEST_F(SideExportTest, WithoutResultNameTheProposalsAreMyImage)
{
    CExposureSeries* series = MakeSeries(3);
    // When all exposures are marked synthetic the series has no result name, and the proposals
    // fall back to "MyImage". The marks are taken back before the checks, so the series is left as
    // it was made.
    for (CExposure* e : series->m_vExposures)
        e->m_bSynthetic = true;
    ASSERT_TRUE(series->GetResultFileName(30, false).isEmpty());
    const short mask[4] = {};
    SDialogSeen depth, masks;
    AnswerSaveDialog(QString(), &depth);
    window().saveDepthMapImage();
    AnswerSaveDialog(QString(), &masks);
    window().saveMaskImage(2, 2, mask);
    for (CExposure* e : series->m_vExposures)
        e->m_bSynthetic = false;
    EXPECT_TRUE(depth.strProposed.endsWith(QStringLiteral("/MyImage_depthmap"))) << depth.strProposed.toStdString();
    EXPECT_TRUE(masks.strProposed.endsWith(QStringLiteral("/MyImage_mask"))) << masks.strProposed.toStdString();
}

// Covers three kinds of missing input: no series, a width of 0 with a null pointer, and a valid
// size with a null pointer. Each call has to return before a dialog opens, which the watchdog
// would report.
TEST_F(SideExportTest, NothingToSaveAsksNothing)
{
    const CModalWatchdog watchdog(1000);
    window().saveDepthMapImage();   // no series
    window().saveMaskImage(0, 4, nullptr);
    window().saveFocusPeakingMask(4, 4, nullptr);
    EXPECT_FALSE(watchdog.Fired());
}

// A mask chosen as 8-bit TIFF holds each value (read unsigned) shifted
// right by 8; the hand-off folder wins over the result folder.
TEST_F(SideExportTest, MaskAsEightBitTiffHoldsTheHighBytes)
{
    const int w = 40, h = 30;
    std::vector<short> mask(size_t(w) * h);
    // The product wraps in 16 bits, so part of the values are negative. For i = 27 the bits are
    // those of 33399, stored as -32137, and the file must hold 33399 >> 8 = 130.
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = short(i * 1237);
    QDir().mkpath(file(QStringLiteral("result")));
    QDir().mkpath(file(QStringLiteral("host")));
    // Both folders are set, so the proposal shows which of them has priority.
    options().m_pDefaultPathLineEdit[HDROptionsWindow::PATH_RESULTVIDEOS]->setText(file(QStringLiteral("result")));
    window().m_strPluginSourcePath = file(QStringLiteral("host"));
    SDialogSeen seen;
    AnswerSaveDialog(file(QStringLiteral("mask.tif")), &seen);
    window().saveMaskImage(w, h, mask.data());
    EXPECT_EQ(seen.strTitle, QStringLiteral("Maske speichern"));
    EXPECT_EQ(seen.strFilter, QStringLiteral("TIFF 16-Bit (*.tiff)"));
    EXPECT_EQ(QFileInfo(seen.strProposed).path(), file(QStringLiteral("host")));
    const UBitmap b = LoadFile(file(QStringLiteral("mask.tif")));
    ASSERT_TRUE(b);
    // The single mask channel is written three times, as equal red, green and blue.
    ASSERT_EQ(FreeImage_GetBPP(b.get()), 24u);
    for (int i = 0; i < w * h; ++i)
        for (int ch = 0; ch < 3; ++ch)
            ASSERT_EQ(Sample(b.get(), i % w, i / w, ch), (unsigned short)(mask[i]) >> 8) << i;
}

TEST_F(SideExportTest, MaskWithoutWorkingImageWritesNothing)
{
    const short mask[4] = {1, 2, 3, 4};
    QStringList texts;
    {
        CProgressTexts progress({4});
        AnswerSaveDialog(file(QStringLiteral("mask.tiff")));
        // Armed immediately before the call, so that preparing the dialog answer cannot use up the
        // failure. The dialog is still answered, and the lack of memory must end in a message and
        // no file.
        MP_SetAllocFailAt(1);
        window().saveMaskImage(2, 2, mask);
        texts = progress.texts();
    }
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("mask.tiff"))));
    EXPECT_TRUE(texts.contains(QStringLiteral("Nicht genug RAM zum Speichern verfügbar.")));
}

// Slot 803 proposes Texture_003 and is written as bytes times 256.
TEST_F(SideExportTest, TextureSlotIsWrittenWidenedToSixteenBits)
{
    const int w = 16, h = 8;
    // The slot has three channels of one byte each, the layout the pointer below relies on.
    MP_UI_AllocImageSlot(803, w, h, 3, 1);
    auto* bytes = static_cast<unsigned char*>(MP_GetImageSlotData(803));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < w * h * 3; ++i)
        bytes[i] = (unsigned char)(i * 5 + 1);
    SDialogSeen seen;
    AnswerSaveDialog(file(QStringLiteral("tex.tiff")), &seen);
    EXPECT_EQ(window().saveTextureImage(QString(), 803), 0);
    EXPECT_EQ(seen.strTitle, QStringLiteral("Textur als Bilddatei speichern"));
    EXPECT_EQ(QFileInfo(seen.strProposed).fileName(), QStringLiteral("Texture_003"));
    EXPECT_EQ(seen.strFilter, QStringLiteral("Jpeg 8-Bit (*.jpg)"));
    const UBitmap b = LoadFile(file(QStringLiteral("tex.tiff")));
    ASSERT_TRUE(b);
    // Widening multiplies by 256, so the largest byte 255 becomes 65280 and not 65535.
    for (int i = 0; i < w * h; ++i)
        for (int ch = 0; ch < 3; ++ch)
            ASSERT_EQ(Sample(b.get(), i % w, i / w, ch), bytes[3 * i + ch] * 256) << i;

    AnswerSaveDialog(QString());
    // Without a path the method asks by dialog, and -8 tells the caller that no file was chosen.
    EXPECT_EQ(window().saveTextureImage(QString(), 803), -8);
    MP_FreeImageSlot(803);
    // A path is given, so no dialog is needed. The slot is empty now, and the call returns 0
    // although it writes nothing, so 0 alone does not prove that a file exists.
    EXPECT_EQ(window().saveTextureImage(file(QStringLiteral("empty.tiff")), 803), 0);
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("empty.tiff"))));
}

// With a result folder every dialog opens there and the remembered folder
// stays as it was.
TEST_F(SideExportTest, ResultFolderStartsEveryDialogAndIsNotRemembered)
{
    CExposureSeries* series = MakeSeries(3);
    ASSERT_NE(series->m_pDepthMap, nullptr);
    const QString result = file(QStringLiteral("result"));
    QDir().mkpath(result);
    options().m_pDefaultPathLineEdit[HDROptionsWindow::PATH_RESULTVIDEOS]->setText(result);
    const QString remembered = window().readLastSetting(QStringLiteral("lastDialogPath"));
    const unsigned short px[3 * 4] = {};
    const short mask[4] = {};
    MP_UI_AllocImageSlot(810, 2, 2, 3, 1);
    // The composing export would otherwise ask its warning first, and no answer for that box is
    // arranged here.
    HDRMainWindow::s_bComposingWarning = false;
    // Each entry pairs the expected dialog title with the call that opens it, so one loop can
    // check all five exports by the same rule.
    const std::vector<std::pair<QString, std::function<void()>>> dialogs = {
        {QStringLiteral("Tiefenkarte speichern"), [] { window().saveDepthMapImage(); }},
        {QStringLiteral("Focus-Peaking Maske speichern"), [&] { window().saveFocusPeakingMask(2, 2, px); }},
        {QStringLiteral("Maske speichern"), [&] { window().saveMaskImage(2, 2, mask); }},
        {QStringLiteral("Textur als Bilddatei speichern"), [] { window().saveTextureImage(QString(), 810); }},
        {QStringLiteral("Composingbild speichern"), [&] { window().saveComposingImage(QString(), px, 2, 2); }},
    };
    int k = 0;
    for (const auto& [title, run] : dialogs) {
        SDialogSeen seen;
        // The counter gives each export its own file name. A shared name would be overwritten and
        // the count of five files below would fail.
        AnswerSaveDialog(result + QStringLiteral("/out%1.tiff").arg(k++), &seen);
        run();
        EXPECT_EQ(seen.strTitle, title);
        EXPECT_EQ(QFileInfo(seen.strProposed).path(), result) << title.toStdString();
    }
    MP_FreeImageSlot(810);
    EXPECT_EQ(QDir(result).entryList(QDir::Files).size(), 5);
    EXPECT_EQ(window().readLastSetting(QStringLiteral("lastDialogPath")), remembered);
}

// Accepted once, the warning stays away; cancelled, it returns -99 and
// comes again.
TEST_F(SideExportTest, ComposingWarningIsAcceptedOnce)
{
    // The flag is static and may have been cleared by another test, so it is set here explicitly.
    HDRMainWindow::s_bComposingWarning = true;
    const int w = 4, h = 3;
    std::vector<unsigned short> px(size_t(w) * h * 3, 40000);
    QStringList seen;
    // The list collects the titles of both rounds. Two equal entries at the end show that the
    // warning came back after it was cancelled.
    ClickButtons({QStringLiteral("Abbrechen")}, &seen);
    EXPECT_EQ(window().saveComposingImage(file(QStringLiteral("c1.tiff")), px.data(), w, h), -99);
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("c1.tiff"))));

    ClickButtons({QStringLiteral("Akzeptieren")}, &seen);
    EXPECT_EQ(window().saveComposingImage(file(QStringLiteral("c2.tiff")), px.data(), w, h), 0);
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("c2.tiff"))));
    EXPECT_EQ(seen, QStringList({QStringLiteral("Composingbild speichern Warnung"),
                                 QStringLiteral("Composingbild speichern Warnung")}));

    // This call arranges no answer: the accepted warning must not appear again, and the given path
    // makes the dialog unnecessary.
    const CModalWatchdog watchdog(1000);
    EXPECT_EQ(window().saveComposingImage(file(QStringLiteral("c3.tiff")), px.data(), w, h), 0);
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("c3.tiff"))));

    SDialogSeen dialog;
    AnswerSaveDialog(QString(), &dialog);
    // The result differs by the step that was left: -99 for the warning, -8 for the file dialog.
    EXPECT_EQ(window().saveComposingImage(QString(), px.data(), w, h), -8);
    EXPECT_TRUE(dialog.strProposed.endsWith(QStringLiteral("/Mein Composingbild")));
    EXPECT_EQ(dialog.strFilter, QStringLiteral("Jpeg 8-Bit (*.jpg)"));
}

} // namespace
