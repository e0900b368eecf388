// File services of the main window: image and mask loading from real files,
// gradients of the icon theme, texture databases, the shared file dialogs
// (answered as a user would) and the depth-map copy.

#include "tests/gui/shell/calc_fixture.h"
#include "tests/support/decoded_file.h"

#include "engine/runtime/mp_memory.h"
#include "gui/windows/hdr_options_window.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

namespace {

using TestSupport::CCalcWindowTest;

// Runs the main window's file functions against real files in a temporary folder and compares the
// results with values worked out separately, through FreeImage or by simple arithmetic. Tests
// write their own 16-bit TIFFs, call the window and inspect the buffers, return codes or files it
// leaves. Dialog tests must register an answer before the call that opens the dialog, because that
// call blocks until the dialog closes. The option folders and the hand-off folder steer where
// dialogs start, so they are emptied before and after each test.
class FileServices : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below already use the window.
        CCalcWindowTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        SetOptionFolder(HDROptionsWindow::PATH_SINGLE, {});
        SetOptionFolder(HDROptionsWindow::PATH_PRESETS, {});
        window().m_strPluginSourcePath.clear();
    }
    void TearDown() override
    {
        // The fields are cleared before the base tear-down, while the window can still be reached.
        SetOptionFolder(HDROptionsWindow::PATH_SINGLE, {});
        SetOptionFolder(HDROptionsWindow::PATH_PRESETS, {});
        window().m_strPluginSourcePath.clear();
        CCalcWindowTest::TearDown();
    }

    // Writes straight into the options window's line edit, so the folder counts without the
    // options being confirmed; an empty string means no folder is set.
    void SetOptionFolder(int field, const QString& folder)
    {
        window().m_pOptionsWindow->m_pDefaultPathLineEdit[field]->setText(folder);
    }

    // A 16-bit TIFF of w x h with the given pixel function (R, G, B).
    template <typename F>
    QString WriteTiff(const QString& name, int w, int h, F pixel)
    {
        FIBITMAP* b = FreeImage_AllocateT(FIT_RGB16, w, h);
        for (int y = 0; y < h; ++y) {
            // scan lines are bottom-up
            FIRGB16* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(b, h - 1 - y));
            for (int x = 0; x < w; ++x) {
                const auto [r, g, bl] = pixel(x, y);
                row[x].red = r;
                row[x].green = g;
                row[x].blue = bl;
            }
        }
        const QString path = m_Dir.filePath(name);
        // EXPECT is used because ASSERT cannot leave a function that returns a value; it also lets
        // the bitmap be unloaded after a failed save.
        EXPECT_TRUE(FreeImage_Save(FIF_TIFF, b, QFile::encodeName(path).constData(), TIFF_NONE));
        FreeImage_Unload(b);
        return path;
    }

    // Answers the next file dialog: records its start folder, chooses path.
    void ChooseInNextDialog(const QString& path, QString* startFolder)
    {
        // The handler runs later, while the dialog is open, so startFolder must point to a
        // variable that still exists then. An empty path stands for a user who cancels.
        TestSupport::AnswerNextModal([path, startFolder](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return;
            *startFolder = dialog->directory().absolutePath();
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(path);
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
    }

    QString LastDialogPath() { return window().readLastSetting(QStringLiteral("lastDialogPath")); }

    QString MakeFolder(const QString& name)
    {
        const QString path = m_Dir.filePath(name);
        QDir().mkpath(path);
        // Returned as an absolute path because the tests compare it as text with the absolute
        // folder the dialog reports.
        return QFileInfo(path).absoluteFilePath();
    }

    QTemporaryDir m_Dir;
};

} // namespace

TEST_F(FileServices, LoadCodesAreCheckedInOrderBeforeTheFileIsRead)
{
    HDRMainWindow& w = window();
    // 48 values are enough for a 4 x 4 RGB image; the mask call below uses only the first 16.
    std::vector<unsigned short> buffer(3 * 4 * 4, 7);
    const QString image = WriteTiff("small.tif", 4, 4, [](int, int) { return std::tuple<uint16_t, uint16_t, uint16_t>{1, 2, 3}; });
    struct SCase
    {
        unsigned short* buffer;
        int width, height;
        QString path;
        int code;
    };
    // The first rows break several rules at once, so the code shows which check comes first: the
    // null buffer gives -2 although the width is 0 too, and the zero width gives -7 although the
    // path is empty too. A bad path is reported only once buffer and size are fine.
    const SCase cases[] = {
        {nullptr, 0, 4, QString(), -2},
        {buffer.data(), 0, 4, QString(), -7},
        {buffer.data(), 4, -1, image, -7},
        {buffer.data(), 4, 4, QString(), -8},
        {buffer.data(), 4, 4, m_Dir.filePath("missing.tif"), -1},
        {buffer.data(), 4, 4, image, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " " << c.path.toStdString());
        // Both loaders must agree on each code, and null is accepted for the two size results.
        EXPECT_EQ(w.loadImageIntoBuffer(c.path, c.width, c.height, c.buffer, nullptr, nullptr, false), c.code);
        EXPECT_EQ(w.loadImageIntoMask(c.path, c.width, c.height, c.buffer), c.code);
    }
    // -5 is no possible size, so finding it afterwards shows the value was not touched. An empty
    // name and a missing file both leave it, and a null height pointer is skipped while the width
    // is still filled in.
    int fw = -5, fh = -5;
    w.getImageSize(QString(), &fw, &fh);
    w.getImageSize(m_Dir.filePath("missing.tif"), &fw, &fh);
    EXPECT_EQ(fw, -5);
    w.getImageSize(image, &fw, nullptr);
    EXPECT_EQ(fw, 4);
    EXPECT_EQ(fh, -5);
}

TEST_F(FileServices, OwnSizeCopiesExactlyAndAnyOtherSizeResamplesWithCatmullRom)
{
    // The formulas vary with position and by channel, so swapped channels, flipped rows or a wrong
    // stride would show. Red reaches at most 36 * 1700 + 22 * 13 = 61486 and does not wrap; green
    // wraps on purpose through the mask.
    const int W = 37, H = 23;
    const QString path = WriteTiff("photo.tif", W, H, [](int x, int y) {
        return std::tuple<uint16_t, uint16_t, uint16_t>{uint16_t(x * 1700 + y * 13), uint16_t((x * y * 977) & 0xFFFF),
                                                        uint16_t(65535 - y * 2000)};
    });
    // The file is decoded a second time as the reference, so the window's result is measured
    // against the stored pixels and not against the formula.
    FIBITMAP* source = TestSupport::LoadDecoded(FIF_TIFF, QFile::encodeName(path).constData(), 0);
    ASSERT_NE(source, nullptr);

    std::vector<unsigned short> own(size_t(W) * H * 3, 0);
    int fw = 0, fh = 0;
    ASSERT_EQ(window().loadImageIntoBuffer(path, W, H, own.data(), &fw, &fh, true), 0);
    EXPECT_EQ(fw, W);
    EXPECT_EQ(fh, H);
    for (int y = 0; y < H; ++y) {
        const FIRGB16* row = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(source, H - 1 - y));
        for (int x = 0; x < W; ++x) {
            // The window's buffer runs from the top row down with three values per pixel, while
            // the reference is read from its last scan line upwards.
            const unsigned short* p = &own[(size_t(y) * W + x) * 3];
            ASSERT_EQ(p[0], row[x].red) << x << "," << y;
            ASSERT_EQ(p[1], row[x].green) << x << "," << y;
            ASSERT_EQ(p[2], row[x].blue) << x << "," << y;
        }
    }

    // Only one side differs by one pixel in each case, so either dimension alone must be enough to
    // cause resampling.
    for (const auto& [tw, th] : {std::pair{W + 1, H}, std::pair{W, H + 1}}) {
        SCOPED_TRACE(testing::Message() << tw << " x " << th);
        FIBITMAP* scaled = FreeImage_Rescale(source, tw, th, FILTER_CATMULLROM);
        // Two extra pixels of 0xBEEF follow the image; the first of them is checked to catch a
        // write past the end.
        std::vector<unsigned short> got(size_t(tw) * th * 3 + 6, 0xBEEF);
        ASSERT_EQ(window().loadImageIntoBuffer(path, tw, th, got.data(), &fw, &fh, false), 0);
        // The reported width is that of the file, 37, even when the target is 38 wide.
        EXPECT_EQ(fw, W);
        EXPECT_EQ(got[size_t(tw) * th * 3], 0xBEEF) << "written past the buffer";
        // Counts differing green values and reports one total instead of one failure per pixel.
        int differ = 0;
        for (int y = 0; y < th; ++y) {
            const FIRGB16* row = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(scaled, th - 1 - y));
            for (int x = 0; x < tw; ++x)
                differ += got[(size_t(y) * tw + x) * 3 + 1] != row[x].green;
        }
        EXPECT_EQ(differ, 0);
        FreeImage_Unload(scaled);
    }
    FreeImage_Unload(source);
}

TEST_F(FileServices, MaskValuesAreTheIntegerMeanOfTheChannels)
{
    // A single-coloured image keeps its colour when scaled from 9 x 6 to 5 x 4, so the expected
    // mean (100 + 200 + 300) / 3 = 200 does not depend on the filter.
    const QString flat = WriteTiff("flat.tif", 9, 6, [](int, int) { return std::tuple<uint16_t, uint16_t, uint16_t>{100, 200, 300}; });
    std::vector<unsigned short> mask(5 * 4, 1);
    ASSERT_EQ(window().loadImageIntoMask(flat, 5, 4, mask.data()), 0);
    for (unsigned short v : mask)
        EXPECT_EQ(v, 200);
    // (65535 + 65535 + 1) / 3 rounds down
    const QString bright = WriteTiff("bright.tif", 3, 3, [](int, int) { return std::tuple<uint16_t, uint16_t, uint16_t>{65535, 65535, 1}; });
    std::vector<unsigned short> own(9, 0);
    ASSERT_EQ(window().loadImageIntoMask(bright, 3, 3, own.data()), 0);
    // The sum 131071 does not fit in 16 bits. Divided by 3 it gives 43690, whereas a sum cut to 16
    // bits would give 65535 / 3 = 21845.
    EXPECT_EQ(own[4], 43690);
    // an unreadable file leaves the mask alone
    ASSERT_EQ(window().loadImageIntoMask(m_Dir.filePath("none.tif"), 3, 3, own.data()), -1);
    EXPECT_EQ(own[4], 43690);
}

TEST_F(FileServices, GradientsMixIntoTheMaskByMode)
{
    const int W = 120, H = 90;
    std::vector<unsigned short> base(size_t(W) * H);
    // 7919 is odd, so the 10800 entries are all different modulo 65536. The values spread over the
    // whole range, which gives both the brighter and the darker mode pixels to change.
    for (size_t i = 0; i < base.size(); ++i)
        base[i] = static_cast<unsigned short>((i * 7919) % 65536);

    // 0 and 89 lie just outside the valid gradients 1 to 88 and must leave the mask as it was.
    for (int outside : {0, 89}) {
        std::vector<unsigned short> mask = base;
        window().addGradientToMask(outside, mask.data(), W, H, 0);
        EXPECT_EQ(mask, base) << outside;
    }
    // There is nothing to compare here; the call only has to return with a null mask.
    window().addGradientToMask(5, nullptr, W, H, 0);

    for (int gradient : {1, 44, 88}) {
        SCOPED_TRACE(gradient);
        // Each mode starts from its own copy of the base, because the call changes the mask in
        // place. Mode 0 replaces and so yields the plain gradient, from which the results of modes
        // 1 and 2 are predicted; mode 3 must change nothing.
        std::vector<unsigned short> replaced = base, brighter = base, darker = base, other = base;
        window().addGradientToMask(gradient, replaced.data(), W, H, 0);
        window().addGradientToMask(gradient, brighter.data(), W, H, 1);
        window().addGradientToMask(gradient, darker.data(), W, H, 2);
        window().addGradientToMask(gradient, other.data(), W, H, 3);
        EXPECT_EQ(other, base);
        const auto [lo, hi] = std::minmax_element(replaced.begin(), replaced.end());
        EXPECT_LT(*lo + 10000, int(*hi)) << "the gradient spans a range";
        // The maximum and minimum checks would also pass for a gradient equal to the base, so the
        // counters make sure that both modes really changed something.
        int raised = 0, lowered = 0;
        for (size_t i = 0; i < base.size(); ++i) {
            ASSERT_GE(brighter[i], base[i]);
            ASSERT_LE(darker[i], base[i]);
            ASSERT_EQ(brighter[i], std::max(base[i], replaced[i]));
            ASSERT_EQ(darker[i], std::min(base[i], replaced[i]));
            raised += brighter[i] > base[i];
            lowered += darker[i] < base[i];
        }
        EXPECT_GT(raised, 0);
        EXPECT_GT(lowered, 0);
    }
}

TEST_F(FileServices, TextureDatabaseHoldsTheCountPresenceBytesAndTextures)
{
    HDRMainWindow& w = window();
    EXPECT_EQ(w.saveTextureDatabase(QString()), -8);
    const QString none = m_Dir.filePath("none.tdb");
    ASSERT_EQ(w.saveTextureDatabase(none), 0);
    QFile file(none);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray empty = file.readAll();
    file.close();
    // 68 bytes are a 4-byte count followed by 64 presence bytes; without any texture no pixel data
    // follows.
    ASSERT_EQ(empty.size(), 68);
    // The count is 64, stored with its lowest byte first. The explicit length is needed because
    // the literal contains zero bytes.
    EXPECT_EQ(empty.left(4), QByteArray("\x40\0\0\0", 4));
    EXPECT_EQ(empty.mid(4), QByteArray(64, '\0'));

    // slot 803: its user file and its pixels; slot 805 has pixels but no file
    QDir().mkpath(w.getUserDataPath() + "textures");
    // Slot 803 belongs to the file ending in 003 and to presence byte 3. The file stays empty,
    // since its existence marks the texture as present while the pixels come from the slot.
    QFile slotFile(w.getUserDataPath() + "textures/sp_003.dat");
    ASSERT_TRUE(slotFile.open(QIODevice::WriteOnly));
    slotFile.close();
    MP_UI_AllocImageSlot(803, 1024, 1024, 3, 1);
    // Slot 805 is filled but has no user file, so it must add neither a presence byte nor pixels.
    MP_UI_AllocImageSlot(805, 1024, 1024, 3, 2);
    auto* pixels = static_cast<unsigned char*>(MP_GetImageSlotData(803));
    ASSERT_NE(pixels, nullptr);
    // 1024 * 1024 * 3 = 3145728 bytes, the size of one texture. The largest product, about 41
    // million, still fits in an int.
    for (int i = 0; i < 3145728; ++i)
        pixels[i] = static_cast<unsigned char>(i * 13 >> 3);
    const QString one = m_Dir.filePath("one.tdb");
    ASSERT_EQ(w.saveTextureDatabase(one), 0);
    QFile written(one);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // Exactly one texture follows the header; if slot 805 were written too, the file would be
    // 3145728 bytes longer.
    ASSERT_EQ(bytes.size(), 68 + 3145728);
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(bytes[4 + k], k == 3 ? 1 : 0) << k;
    EXPECT_EQ(std::memcmp(bytes.constData() + 68, pixels, 3145728), 0);

    // a path that cannot be written: an error and no file
    const QString blocked = m_Dir.filePath("missing/folder/x.tdb");
    EXPECT_LT(w.saveTextureDatabase(blocked), 0);
    EXPECT_FALSE(QFile::exists(blocked));
    // The pattern also matches names with something after .tdb, so a leftover temporary file would
    // be noticed.
    EXPECT_EQ(QDir(m_Dir.path()).entryList({"*.tdb*"}, QDir::Files), (QStringList{"none.tdb", "one.tdb"}));
    // Slots and the user file live outside the temporary folder and must be removed by hand, or a
    // later database would contain this texture. The pixels pointer is no longer used by now.
    MP_FreeImageSlot(803);
    MP_FreeImageSlot(805);
    QFile::remove(w.getUserDataPath() + "textures/sp_003.dat");
}

TEST_F(FileServices, ImageDialogsStartWhereTheOptionsAndTheHandOffSay)
{
    HDRMainWindow& w = window();
    const QString last = MakeFolder("last");
    const QString single = MakeFolder("single");
    const QString handOff = MakeFolder("handoff");
    // The folder "single" has to exist before the TIFF is written into it, so this comes after
    // MakeFolder.
    const QString chosen = WriteTiff("single/pick.tif", 2, 2, [](int, int) { return std::tuple<uint16_t, uint16_t, uint16_t>{1, 1, 1}; });
    w.writeLastSetting(last + "/x.tif", QStringLiteral("lastDialogPath"), true);
    // A file path was written, but its folder is what reads back.
    ASSERT_EQ(LastDialogPath(), last);

    QString start;
    // without options: the remembered folder, which the choice then replaces
    ChooseInNextDialog(chosen, &start);
    EXPECT_EQ(w.askImageFileName(), chosen);
    EXPECT_EQ(start, last);
    EXPECT_EQ(LastDialogPath(), single);

    // with the single-images folder set: it is the start and nothing is remembered
    w.writeLastSetting(last + "/x.tif", QStringLiteral("lastDialogPath"), true);
    SetOptionFolder(HDROptionsWindow::PATH_SINGLE, single);
    ChooseInNextDialog(chosen, &start);
    EXPECT_EQ(w.askImageFileNameWithTitle("Maske einladen"), chosen);
    EXPECT_EQ(start, single);
    EXPECT_EQ(LastDialogPath(), last);

    // a hand-off folder wins over both, in every open-image dialog
    w.m_strPluginSourcePath = handOff;
    ChooseInNextDialog(chosen, &start);
    w.askImageFileName();
    EXPECT_EQ(start, handOff);
    ChooseInNextDialog(QString(), &start);
    // An empty folder argument falls back to the hand-off folder, and cancelling the dialog
    // returns an empty name.
    EXPECT_TRUE(w.askImageFileNameInFolder(QString(), true).isEmpty());
    EXPECT_EQ(start, handOff);

    // a given folder is used as it stands
    ChooseInNextDialog(QString(), &start);
    // The hand-off folder is still set here, so this also shows that an explicit folder takes
    // precedence over it.
    w.askImageFileNameInFolder(last, true);
    EXPECT_EQ(start, last);
}

TEST_F(FileServices, CurveAndTextureDialogsFollowThePresetsFolder)
{
    HDRMainWindow& w = window();
    const QString last = MakeFolder("last2");
    const QString presets = MakeFolder("presets");
    const QString single = MakeFolder("single2");
    w.writeLastSetting(last + "/x.ini", QStringLiteral("lastDialogPath"), true);
    QString start;

    ChooseInNextDialog(QString(), &start);
    // No presets folder is set yet, so the dialog opens in the remembered one.
    w.askCurveOpenName();
    EXPECT_EQ(start, last);
    SetOptionFolder(HDROptionsWindow::PATH_PRESETS, presets);
    ChooseInNextDialog(presets + "/curve.ini", &start);
    // The chosen file does not exist, which a save dialog has to accept.
    EXPECT_EQ(w.askCurveSaveName(), presets + "/curve.ini");
    EXPECT_EQ(start, presets);
    EXPECT_EQ(LastDialogPath(), last) << "the presets folder is set";

    // texture databases test the single-images folder but start in the presets folder
    ChooseInNextDialog(QString(), &start);
    // The presets folder is already set at this point, yet the dialog opens in the remembered
    // folder because the single-images field is still empty. Once that field is filled, the next
    // dialog opens in presets and not in single2.
    w.askTextureDatabaseOpenName();
    EXPECT_EQ(start, last);
    SetOptionFolder(HDROptionsWindow::PATH_SINGLE, single);
    ChooseInNextDialog(presets + "/my.tdb", &start);
    EXPECT_EQ(w.askTextureDatabaseSaveName(), presets + "/my.tdb");
    EXPECT_EQ(start, presets);
    EXPECT_EQ(LastDialogPath(), last);
}

TEST_F(FileServices, TheDepthMapCopyAsksOnceAndCopiesTheGreenChannel)
{
    HDRMainWindow& w = window();
    MakeSeries(2);
    CExposureSeries* series = w.m_pExposureSeries;
    const int W = 6, H = 4;
    // The old map is released with free and the new one comes from malloc, so the buffer's owner
    // can go on handling it with the same pair of functions.
    std::free(series->m_pDepthMap);
    series->m_pDepthMap = static_cast<uint16_t*>(std::malloc(size_t(W) * H * 3 * sizeof(uint16_t)));
    // The capacity counts pixels, 24 here, and neither the 72 values nor the 144 bytes.
    series->m_iDepthCapacity = W * H;
    series->m_iDepthWidth = W;
    series->m_iDepthHeight = H;
    for (int i = 0; i < W * H * 3; ++i)
        series->m_pDepthMap[i] = uint16_t(i * 100);
    // Filled with 1, a value no multiple of 100 can equal, so an untouched entry is easy to
    // recognise.
    std::vector<unsigned short> out(size_t(W) * H, 1);

    // the first call asks; declining gives -11 and copies nothing
    w.m_bAskDepthMapCopy = true;
    QString informative;
    TestSupport::AnswerNextModal([&informative](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        informative = box->informativeText();
        // The button is found by its visible German label, so a changed caption would leave the
        // box open.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("Abbrechen"))
                b->click();
    });
    EXPECT_EQ(w.copyFusionDepthMap(W, H, out.data()), -11);
    EXPECT_EQ(informative, QStringLiteral("Soll die Tiefenkarte aus der Focus-Fusion kopiert werden?"));
    EXPECT_EQ(out[5], 1);

    // later calls never ask
    TestSupport::CModalWatchdog watchdog(3000);
    EXPECT_EQ(w.copyFusionDepthMap(W, H, out.data()), 0);
    // The map holds i * 100 at value i, and the green value of pixel i is at i * 3 + 1. Pixel 5
    // therefore gets 1600.
    for (int i = 0; i < W * H; ++i)
        EXPECT_EQ(out[i], uint16_t((i * 3 + 1) * 100)) << i;
    // The size must match the map exactly. The output has room for only 6 x 4 values, so a copy at
    // width 7 would write past it; a mismatch and a null output both give -2.
    EXPECT_EQ(w.copyFusionDepthMap(W + 1, H, out.data()), -2);
    EXPECT_EQ(w.copyFusionDepthMap(W, H, nullptr), -2);
    EXPECT_FALSE(watchdog.Fired());
}
