// The LUT panel's operations in the real main window: LUTs from image files
// (TIFFs written here), the panel's slots with their dialogs and questions
// answered by the test, Hald images against ImageMagick, and the guards of
// the LUT from the image difference.

#include "tests/gui/docks/presets_dock_modal.h"
#include "tests/support/decoded_file.h"
#include "tests/gui/shell/calc_fixture.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include "engine/editing/mp_lut3d.h"
#include "engine/editing/mp_lut_build.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/lut_cube.h"
#include "model/postprocessing.h"
#include "tests/support/hostile_files.h"

#include <FreeImage.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using OpsDock = HDRPostProcessingDockWidget;
using OpsPixels = std::vector<uint16_t>;

// Writes w x h RGB pixels (top row first) as a 16-bit TIFF or PNG, or with
// eightBit as an 8-bit file of the high bytes.
bool WriteOpsImage(const QString& path, int w, int h, const OpsPixels& px, FREE_IMAGE_FORMAT format,
                   bool eightBit = false)
{
    // FreeImage_Allocate gives a plain 24-bit bitmap and FreeImage_AllocateT one with 16 bits per
    // channel, so the pixel type is fixed here and both loops below must write the matching
    // layout.
    FIBITMAP* bmp = eightBit ? FreeImage_Allocate(w, h, 24) : FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp)
        return false;
    for (int y = 0; y < h; ++y) {
        BYTE* line = FreeImage_GetScanLine(bmp, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const uint16_t* p = &px[(size_t(y) * w + x) * 3];
            if (eightBit) {
                // Keeps the high byte, so 40000 becomes 156 and the low byte is dropped. The byte
                // order of a 24-bit pixel depends on the platform, hence the FI_RGBA_ offsets
                // instead of 0, 1, 2.
                line[3 * x + FI_RGBA_RED] = BYTE(p[0] >> 8);
                line[3 * x + FI_RGBA_GREEN] = BYTE(p[1] >> 8);
                line[3 * x + FI_RGBA_BLUE] = BYTE(p[2] >> 8);
            } else {
                auto* rgb = reinterpret_cast<FIRGB16*>(line) + x;
                rgb->red = p[0];
                rgb->green = p[1];
                rgb->blue = p[2];
            }
        }
    }
    // The result is held in a variable so that the bitmap is released whether or not the save
    // succeeds.
    const bool ok = FreeImage_Save(format, bmp, QFile::encodeName(path).constData(), 0);
    FreeImage_Unload(bmp);
    return ok;
}

// A 16-bit file as RGB48 pixels, top row first; empty when unreadable.
OpsPixels ReadOpsImage(const QString& path, int* w, int* h)
{
    const QByteArray name = QFile::encodeName(path);
    FIBITMAP* bmp = TestSupport::LoadDecoded(FreeImage_GetFileType(name.constData(), 0), name.constData(), 0);
    // The early returns leave *w and *h untouched. Callers start them at 0, so an unreadable file
    // shows up in their size checks before a pixel is compared.
    if (!bmp)
        return {};
    // The conversion returns a new bitmap, so the decoded one can go at once, also when the
    // conversion gives null. An 8-bit file comes out widened to 16 bits here.
    FIBITMAP* rgb = FreeImage_ConvertToRGB16(bmp);
    FreeImage_Unload(bmp);
    if (!rgb)
        return {};
    *w = int(FreeImage_GetWidth(rgb));
    *h = int(FreeImage_GetHeight(rgb));
    OpsPixels out(size_t(*w) * *h * 3);
    for (int y = 0; y < *h; ++y) {
        // The same flip as in WriteOpsImage, so an image written there and read here keeps its row
        // order.
        const auto* line = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(rgb, *h - 1 - y));
        for (int x = 0; x < *w; ++x) {
            uint16_t* p = &out[(size_t(y) * *w + x) * 3];
            p[0] = line[x].red;
            p[1] = line[x].green;
            p[2] = line[x].blue;
        }
    }
    FreeImage_Unload(rgb);
    return out;
}

bool LUTRunConvert(const QStringList& args, QString* log)
{
    QProcess p;
    p.start(QStringLiteral("convert"), args);
    // A program that cannot be started, runs over two minutes, crashes or returns a non-zero code
    // counts as failure. The exit status is tested besides the code because a crashed process has
    // no meaningful exit code.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *log = QStringLiteral("convert ") + args.join(QLatin1Char(' ')) + QStringLiteral(": ") +
               QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

// Answers a file dialog with path (empty: cancel).
TestSupport::PresetModalAction LUTChooseFile(const QString& path)
{
    // The path is captured by value because the action runs later, from inside the dialog's own
    // event loop, when the caller's argument may be gone.
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            // A different dialog than expected is rejected. Left open, it would block the slot
            // under test and the run would hang instead of failing.
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            return;
        }
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but is a slot, so it is reached by name through the
        // meta object.
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

// Clicks the message box button with that text (records the box's texts).
TestSupport::PresetModalAction LUTClickButton(const QString& text, QStringList* seen = nullptr)
{
    // The list behind seen is written when the box appears, so it must outlive the slot call. The
    // tests declare it before the block that holds the answers.
    return [text, seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            return;
        }
        // The title goes in first and the text second, which is why a test can read the message as
        // seen[1]. Both are recorded before the buttons are searched, so they are there even when
        // no button matches.
        if (seen)
            *seen << box->windowTitle() << box->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == text) {
                // The button text must match exactly. The function returns right after the click,
                // as the box is then closing and its button list should not be walked further.
                b->click();
                return;
            }
        // No button with that text: the box is dismissed so the slot can return, and the test's
        // later checks show the difference.
        box->reject();
    };
}

// The main window is shared between tests, so whatever a test changes in the dock outlives it.
// SetUp therefore records the panel state and TearDown puts it back; a test that changes something
// beyond that, such as a list entry or a slider, has to undo it itself.
class PostProcessingLUTOps : public TestSupport::CSharedMainWindowSuite
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        OpsDock& d = dock();
        d.clearLUT();
        m_SavedUser = d.userDataPath();
        d.setUserDataPath(m_Dir.path() + QLatin1Char('/'));
        // The order here is the order of the buttons array in TearDown, which restores by index. A
        // button added to one list must be added to the other at the same place.
        m_SavedSizes = {d.m_pLUTSize17Button->isChecked(), d.m_pLUTSize25Button->isChecked(),
                        d.m_pLUTSize32Button->isChecked(), d.m_pLUTSize64Button->isChecked(),
                        d.m_pLUTType1Button->isChecked(), d.m_pLUTType2Button->isChecked(),
                        d.m_pLUTType3Button->isChecked()};
        // The flag is static in the dock class, so it is shared state that would carry over to
        // later tests.
        m_SavedIntro = OpsDock::s_bLUTDifferenceIntro;
        // The sink captures this fixture, so TearDown must remove it before the fixture is
        // destroyed; otherwise a later slot call would append to a dead list.
        HDRMainWindow::setUsageEventSink([this](const QString& key) { m_Usage << key; });
        // Without an options window the saved value keeps its default, and TearDown skips the
        // restore under the same condition.
        if (w().m_pOptionsWindow && w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox)
            m_SavedSafety = w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->isChecked();
    }
    void TearDown() override
    {
        OpsDock& d = dock();
        HDRMainWindow::setUsageEventSink(nullptr);
        // The settings object a test attaches is a local of its body and is gone by now, so the
        // dock is detached before the calls below can make it look at its settings.
        d.setPostProcessing(nullptr);
        d.clearLUT();
        GUI::SetCurrentIndex(d.m_pLUTComboBox, 0, true);
        d.setUserDataPath(m_SavedUser);
        GUI::CPushButton* buttons[] = {d.m_pLUTSize17Button, d.m_pLUTSize25Button, d.m_pLUTSize32Button,
                                       d.m_pLUTSize64Button, d.m_pLUTType1Button,  d.m_pLUTType2Button,
                                       d.m_pLUTType3Button};
        for (size_t i = 0; i < m_SavedSizes.size(); ++i)
            buttons[i]->setChecked(m_SavedSizes[i]);
        OpsDock::s_bLUTDifferenceIntro = m_SavedIntro;
        if (w().m_pOptionsWindow && w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox)
            w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(m_SavedSafety);
    }
    OpsDock& dock() { return *w().m_pPostProcessingDockWidget; }
    QString path(const QString& name) const { return m_Dir.filePath(name); }
    // Size and types of LUTs made from images.
    void Choose(int size, bool t1, bool t2, bool t3)
    {
        // One size and a free mix of types: the size buttons are set by comparison, so exactly one
        // is asked to be checked for 17, 25, 32 or 64, and none for another number.
        OpsDock& d = dock();
        d.m_pLUTSize17Button->setChecked(size == 17);
        d.m_pLUTSize25Button->setChecked(size == 25);
        d.m_pLUTSize32Button->setChecked(size == 32);
        d.m_pLUTSize64Button->setChecked(size == 64);
        d.m_pLUTType1Button->setChecked(t1);
        d.m_pLUTType2Button->setChecked(t2);
        d.m_pLUTType3Button->setChecked(t3);
    }
    QString GreyTiff(const QString& name, int side, uint16_t level)
    {
        // All three channels get the same level, so the image is a uniform grey square. The check
        // is an EXPECT because the fatal ASSERT form cannot be used in a function that returns a
        // value.
        const QString file = path(name);
        EXPECT_TRUE(WriteOpsImage(file, side, side, OpsPixels(size_t(side) * side * 3, level), FIF_TIFF));
        return file;
    }
    void HoldLUT(int n, float fill)
    {
        // Writes the dock's fields directly, without a slot, so no question, dialog or usage event
        // comes from it. An n-point LUT takes n * n * n * 3 floats, 24 for n = 2. The constant
        // fill lets a test recognise by one value whether the LUT was replaced.
        OpsDock& d = dock();
        d.m_iLUTSize = n;
        d.m_sLUTTitle = QStringLiteral("held");
        std::fill(d.m_fLUT, d.m_fLUT + size_t(n) * n * n * 3, fill);
    }

    QTemporaryDir m_Dir;
    QString m_SavedUser;
    std::vector<bool> m_SavedSizes;
    bool m_SavedIntro = true;
    bool m_SavedSafety = true;
    QStringList m_Usage;
};

// ---- LUT from an image ----

TEST_F(PostProcessingLUTOps, AGreyTiffGivesThePureCurveAndItsFileName)
{
    OpsDock& d = dock();
    const QString flat = GreyTiff(QStringLiteral("flat.tif"), 1000, 20000);
    Choose(25, true, false, false);
    d.createLUTFromImage(flat, false);
    ASSERT_EQ(d.getLUTSize(), 25);
    EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("flat"));
    EXPECT_EQ(d.m_sLUTImagePath, flat);
    const double gamma = 1.21431;
    // With type 1 alone each output channel depends on its own index only. The input runs from
    // 0.12207 to 0.72207 over the 25 points, and the power is applied afterwards.
    auto f = [&](int i) { return std::pow(0.12207 + 0.6 * i / 24.0, gamma); };
    for (int i : {0, 5, 24})
        for (int j : {0, 24})
            for (int k : {0, 11}) {
                // MP_LUTIndex gives the offset of an entry's first float, so e[0], e[1] and e[2]
                // are its red, green and blue. Here i steps along red, j along green and k along
                // blue.
                const float* e = &d.m_fLUT[MP_LUTIndex(25, i, j, k)];
                EXPECT_NEAR(e[0], f(i), 1e-4);
                EXPECT_NEAR(e[1], f(j), 1e-4);
                EXPECT_NEAR(e[2], f(k), 1e-4);
            }
    // The end points as plain numbers, independent of the lambda: 0.12207^1.21431 = 0.07778 and
    // 0.72207^1.21431 = 0.67340.
    EXPECT_NEAR(d.m_fLUT[0], 0.07778, 1e-4);
    EXPECT_NEAR(d.m_fLUT[MP_LUTIndex(25, 24, 0, 0)], 0.67340, 1e-4);
    EXPECT_FALSE(d.m_pLUTImageLabel->pixmap().isNull());
    // The 1000 pixel high source is shown scaled down to a height of 160.
    EXPECT_EQ(d.m_pLUTImageLabel->pixmap().height(), 160);
    EXPECT_TRUE(d.m_pLUTImageLabel->toolTip().contains(flat));

    Choose(25, true, false, true);
    d.createLUTFromImage(flat, true);
    // Adding type 3 mixes the channels at the pure red corner. With type 1 alone red and green are
    // 0.67340 and 0.07778, a spread of 0.59562; here 0.46463 - 0.16682 = 0.29781, half of it.
    // Green and blue stay equal because the source is grey.
    const float* red = &d.m_fLUT[MP_LUTIndex(25, 24, 0, 0)];
    EXPECT_NEAR(red[0], 0.46463, 1e-4);
    EXPECT_NEAR(red[1], 0.16682, 1e-4);
    EXPECT_NEAR(red[2], 0.16682, 1e-4);

    // A name that is only an extension gives the default title.
    QDir().mkpath(path(QStringLiteral("only")));
    const QString bare = GreyTiff(QStringLiteral("only/.tif"), 64, 30000);
    d.createLUTFromImage(bare, true);
    EXPECT_EQ(d.getLUTSize(), 25);
    EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("My LUT Savename"));
}

TEST_F(PostProcessingLUTOps, ACancelledDialogClearsAndAnUnreadableNeighbourKeeps)
{
    OpsDock& d = dock();
    Choose(17, false, true, false);
    // Both files lie in the same folder and their names sort next to each other, which makes b.tif
    // the neighbour that the next-image button reaches from a.tif.
    const QString a = GreyTiff(QStringLiteral("a.tif"), 40, 12000);
    {
        QFile broken(path(QStringLiteral("b.tif")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    }
    d.createLUTFromImage(a, true);
    ASSERT_EQ(d.getLUTSize(), 17);
    // A copy of the whole table, 17 * 17 * 17 * 3 = 14739 floats, because m_fLUT is the dock's own
    // storage and would change along with a wrong load.
    const std::vector<float> before(d.m_fLUT, d.m_fLUT + 17 * 17 * 17 * 3);

    // The next file cannot be read: the LUT stays.
    d.m_pLUTNextImageButton->click();
    EXPECT_EQ(d.getLUTSize(), 17);
    EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("a"));
    // Title and path must stay as well as the table, otherwise the panel would name a picture that
    // the LUT does not come from.
    EXPECT_EQ(d.m_sLUTImagePath, a);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), d.m_fLUT));

    // The from-image button with a cancelled dialog: no LUT.
    const auto answers = TestSupport::AnswerPresetModals({LUTChooseFile(QString())});
    d.lutLoadFromImageButtonClicked();
    EXPECT_EQ(answers->iAnswered, 1);
    // Cancelling here drops the LUT, unlike the failed step to a neighbour above. The usage event
    // is still recorded.
    EXPECT_EQ(d.getLUTSize(), 0);
    EXPECT_TRUE(m_Usage.contains(QStringLiteral("1101_LUTfromImage")));
}

// ---- panel ----

TEST_F(PostProcessingLUTOps, CreateNewGivesThe32PointIdentityAndAsksOnlyWhenItMayDiscard)
{
    OpsDock& d = dock();
    QCheckBox* safety = w().m_pOptionsWindow ? w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox : nullptr;
    ASSERT_NE(safety, nullptr);
    // The question depends on two things, this checkbox and an existing LUT. The test goes through
    // no LUT, LUT with the box on, and LUT with the box off.
    safety->setChecked(true);
    {
        const auto none = TestSupport::AnswerPresetModals({});
        d.lutCreateNewButtonClicked();  // no LUT: no question
        // The short wait runs the event loop, so a box that opens after the slot has returned is
        // noticed before the counter is read.
        QTest::qWait(50);
        EXPECT_EQ(none->iRejectedLate, 0);
    }
    ASSERT_EQ(d.getLUTSize(), 32);
    EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("LUT Name create new"));
    // i counts entries of three floats, with red running fastest, then green, then blue. Entry 33
    // = 1 + 1 * 32 has red and green at step 1, entry 1024 = 32 * 32 is blue at step 1, and 32767
    // = 32 * 32 * 32 - 1 is white. The vectors are compared exactly, so a grid value must be the
    // float i / 31 itself.
    auto entry = [&](int i) { return std::vector<float>(d.m_fLUT + 3 * i, d.m_fLUT + 3 * i + 3); };
    EXPECT_EQ(entry(0), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(entry(1), (std::vector<float>{1.0f / 31, 0.0f, 0.0f}));
    EXPECT_EQ(entry(31), (std::vector<float>{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(entry(33), (std::vector<float>{1.0f / 31, 1.0f / 31, 0.0f}));
    EXPECT_EQ(entry(1024), (std::vector<float>{0.0f, 0.0f, 1.0f / 31}));
    EXPECT_EQ(entry(32767), (std::vector<float>{1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(m_Usage.contains(QStringLiteral("1103_LUTfromEmpty")));

    // With a LUT the question comes; "Nein" keeps it.
    HoldLUT(2, 0.5f);
    QStringList seen;
    {
        const auto no = TestSupport::AnswerPresetModals({LUTClickButton(QStringLiteral("Nein"), &seen)});
        d.lutCreateNewButtonClicked();
        EXPECT_EQ(no->iAnswered, 1);
    }
    EXPECT_EQ(d.getLUTSize(), 2);
    EXPECT_TRUE(seen.contains(QStringLiteral("LUT neu erstellen")));
    {
        const auto yes = TestSupport::AnswerPresetModals({LUTClickButton(QStringLiteral("Ja"))});
        d.lutCreateNewButtonClicked();
        EXPECT_EQ(yes->iAnswered, 1);
    }
    EXPECT_EQ(d.getLUTSize(), 32);
    // Safety questions off: none.
    safety->setChecked(false);
    HoldLUT(2, 0.5f);
    {
        const auto none = TestSupport::AnswerPresetModals({});
        d.lutCreateNewButtonClicked();
        QTest::qWait(50);
        EXPECT_EQ(none->iRejectedLate, 0);
    }
    EXPECT_EQ(d.getLUTSize(), 32);
}

TEST_F(PostProcessingLUTOps, ADialogLoadMovesTheListToItsStartOnlyOnSuccess)
{
    OpsDock& d = dock();
    // SaveLUTToFile is given the table but no size, so the dock's size and title are set first.
    d.m_iLUTSize = 2;
    d.m_sLUTTitle = QStringLiteral("x");
    MP_CreateIdentityLUT(2, d.m_fLUT);
    const QString good = path(QStringLiteral("good.cube"));
    ASSERT_TRUE(d.SaveLUTToFile(good, d.m_fLUT));
    const QString bad = path(QStringLiteral("bad.cube"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A grid of one point has no interval to interpolate in, so this file has to be refused
        // although its syntax is that of a cube file.
        f.write("LUT_3D_SIZE 1\n0 0 0\n");
    }
    d.clearLUT();
    // The list has two fixed entries at its start, so the added one gets index 2. It is selected
    // to make a move of the list to 0 visible.
    d.m_pLUTComboBox->addItem(QStringLiteral("style"));
    GUI::SetCurrentIndex(d.m_pLUTComboBox, 2, true);
    {
        // The refusal's message box is closed by the answering run.
        const auto answers = TestSupport::AnswerPresetModals({LUTChooseFile(bad), LUTClickButton(QStringLiteral("Ok"))});
        d.lutLoadFromFileButtonClicked();
        EXPECT_EQ(answers->iAnswered, 2);
    }
    EXPECT_EQ(d.getLUTSize(), 0);
    // The refused file changes neither the LUT nor the selection. The list moves to 0 further
    // down, where the load succeeds and the LUT no longer belongs to a listed entry.
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 2);
    {
        const auto answers = TestSupport::AnswerPresetModals({LUTChooseFile(good)});
        d.lutLoadFromFileButtonClicked();
        EXPECT_EQ(answers->iAnswered, 1);
    }
    EXPECT_EQ(d.getLUTSize(), 2);
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 0);
    EXPECT_TRUE(m_Usage.contains(QStringLiteral("1102_LUTfromFile")));
    // Takes out the entry added above, as the list belongs to the shared window and the fixture
    // does not restore its items.
    d.m_pLUTComboBox->removeItem(2);
}

TEST_F(PostProcessingLUTOps, ASaveThatFailsSaysSoAndLeavesNoFile)
{
    using namespace TestSupport;
    OpsDock& d = dock();
    d.m_iLUTSize = 2;
    d.m_sLUTTitle = QStringLiteral("x");
    MP_CreateIdentityLUT(2, d.m_fLUT);
    for (const EBlocked kind : {EBlocked::Full, EBlocked::ReadOnly}) {
        SCOPED_TRACE(BlockedName(kind));
        // A file system of 1 MiB (1 << 20 bytes) of its own lets the folder be filled up or made
        // read-only without touching the rest of the temporary directory.
        SmallMount mount(path(kind == EBlocked::Full ? QStringLiteral("full") : QStringLiteral("ro")), 1 << 20);
        if (!mount.mounted())
            GTEST_SKIP() << "mounting a tmpfs is refused here";
        const QString file = path(kind == EBlocked::Full ? QStringLiteral("full/style.cube") : QStringLiteral("ro/style.cube"));
        // The folder is blocked after mounting and before the slot runs, so the file dialog still
        // finds an existing folder and the failure comes from the write.
        ASSERT_TRUE(BlockFolder(mount, kind));
        QStringList seen;
        {
            const auto answers =
                AnswerPresetModals({LUTChooseFile(file), LUTClickButton(QStringLiteral("Ok"), &seen)});
            d.lutSaveButtonClicked();
            EXPECT_EQ(answers->iAnswered, 2);
        }
        // Title and text of one box. This is an ASSERT because seen[1] is read next and would be
        // out of range on an empty list.
        ASSERT_EQ(seen.size(), 2);
        EXPECT_TRUE(seen[1].contains(QStringLiteral("style.cube"))) << seen[1].toStdString();
        // Tested while the mount is still in scope; the file must not be left behind empty or cut
        // off.
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    // A folder that takes the file: no message.
    const QString good = path(QStringLiteral("good.cube"));
    {
        const auto answers = AnswerPresetModals({LUTChooseFile(good)});
        d.lutSaveButtonClicked();
        EXPECT_EQ(answers->iAnswered, 1);
    }
    // Reading the file back shows that the silent save produced a complete cube file.
    EXPECT_EQ(LutCube::Read(good).error, LutCube::EReadError::None);
}

TEST_F(PostProcessingLUTOps, ListStartEntriesGroupResetsAndShowButtons)
{
    OpsDock& d = dock();
    CPostProcessing setting;
    // The object lives on the stack of this test, hence the detaching call at the end.
    d.setPostProcessing(&setting);
    HoldLUT(2, 0.25f);
    int runs = d.runRequestCount();
    // Entries 0 and 1 stand for no LUT file, so choosing them leaves the held table alone and
    // requests no new computation.
    for (int index : {0, 1}) {
        d.lutComboBoxChanged(index);
        EXPECT_EQ(d.getLUTSize(), 2) << index;
        EXPECT_EQ(d.m_fLUT[0], 0.25f);
    }
    EXPECT_EQ(d.runRequestCount(), runs);

    // A group reset at its defaults still recomputes once each.
    const std::function<void()> resets[] = {
        [&] { d.lutResetParameterButtonClicked(); }, [&] { d.lutResetBalanceButtonClicked(); },
        [&] { d.lutResetColortoneButtonClicked(); }, [&] { d.lutResetProtectButtonClicked(); }};
    // The count must rise by exactly one per reset: not zero because the values were at their
    // defaults already, and not one for each slider in the group.
    for (const auto& reset : resets) {
        runs = d.runRequestCount();
        reset();
        EXPECT_EQ(d.runRequestCount(), runs + 1);
    }
    // A changed slider goes back with its group.
    d.m_pLUTColortoneBlueVSlider->setValueRel(0.9f);
    GUI::SetCurrentIndex(d.m_pLUTColortoneColorspaceComboBox, 1, true);
    d.lutResetColortoneButtonClicked();
    EXPECT_FLOAT_EQ(d.getLUTColortoneBlueV(), 0.5f);
    EXPECT_EQ(d.getLUTColortoneColorspace(), 0);

    // Show buttons only refresh the panel.
    runs = d.runRequestCount();
    // The clicks toggle, so the group has to be open at the start for the first click to hide it
    // and the second to show it again.
    ASSERT_TRUE(d.m_pLUTParameterButton->isChecked());
    d.m_pLUTParameterButton->click();
    // isVisibleTo asks about visibility relative to the dock, so the result does not depend on the
    // dock itself being on screen.
    EXPECT_FALSE(d.m_pLUTIntensitySlider->isVisibleTo(&d));
    d.m_pLUTParameterButton->click();
    for (GUI::CPushButton* b : {d.m_pLUTBalanceButton, d.m_pLUTColortoneButton, d.m_pLUTProtectButton,
                                d.m_pLUTColortoneSaturationButton, d.m_pLUTColortoneContrastButton}) {
        // Clicked twice, so the group ends as it began and the next test finds the panel
        // unchanged.
        b->click();
        b->click();
    }
    EXPECT_EQ(d.runRequestCount(), runs);
    EXPECT_TRUE(d.m_pLUTIntensitySlider->isVisibleTo(&d));

    // A value slot runs the whole sequence.
    d.m_pLUTIntensitySlider->setValueRel(0.3f);
    // The count is read after the slider has moved, so a run caused by setting the value is not
    // mistaken for the one the slot requests.
    runs = d.runRequestCount();
    d.lutIntensitySliderChanged();
    EXPECT_EQ(d.runRequestCount(), runs + 1);
    d.m_pLUTIntensitySlider->resetToDefault();
    d.setPostProcessing(nullptr);
}

// ---- Hald images ----

class PostProcessingLUTHald : public PostProcessingLUTOps
{
protected:
    // Writes the current LUT as a Hald image of n points through the slot.
    void SaveHald(int n, const QString& file)
    {
        // The order of the actions is the order of the dialogs: first the question for the number
        // of points, then the file dialog.
        const auto answers = TestSupport::AnswerPresetModals(
            {LUTClickButton(QStringLiteral("%1 Stuetzpunkte").arg(n)), LUTChooseFile(file)});
        dock().lutSaveHaldButtonClicked();
        EXPECT_EQ(answers->iAnswered, 2);
    }
    void LoadHald(const QString& file, int expectedModals = 1)
    {
        // A good file opens the file dialog and nothing else. The second action is added when a
        // refusal is expected, and its box's title and text are collected in m_Seen.
        std::deque<TestSupport::PresetModalAction> actions = {LUTChooseFile(file)};
        if (expectedModals > 1)
            actions.push_back(LUTClickButton(QStringLiteral("Ok"), &m_Seen));
        const auto answers = TestSupport::AnswerPresetModals(actions);
        dock().lutLoadFromHaldImageButtonClicked();
        EXPECT_EQ(answers->iAnswered, expectedModals);
    }
    QStringList m_Seen;
};

TEST_F(PostProcessingLUTHald, TheIdentityLevelsMatchImageMagicksHaldImages)
{
    for (int level : {5, 8}) {
        // ImageMagick's level L means L * L points per axis on a square of side L * L * L: level 5
        // gives 25 points and side 125, level 8 gives 64 points and side 512. The pixel count fits
        // the grid: 512 * 512 = 64 * 64 * 64.
        const int n = level * level, side = MP_HaldSide(n);
        OpsPixels ours(size_t(side) * side * 3);
        ASSERT_TRUE(MP_HaldIdentity(n, ours.data()));
        const QString file = path(QStringLiteral("im%1.png").arg(level));
        QString log;
        // The depth option and the PNG48 prefix make convert write 16 bits per channel in RGB, so
        // the comparison is not made against values cut to 8 bits.
        ASSERT_TRUE(LUTRunConvert({QStringLiteral("hald:%1").arg(level), QStringLiteral("-depth"), QStringLiteral("16"),
                                QStringLiteral("PNG48:") + file},
                               &log))
            << log.toStdString();
        int w = 0, h = 0;
        const OpsPixels peer = ReadOpsImage(file, &w, &h);
        ASSERT_EQ(w, side);
        ASSERT_EQ(h, side);
        int worst = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, std::abs(int(ours[i]) - int(peer[i])));
        // One 16-bit step is allowed, as the two sides may round a level differently.
        EXPECT_LE(worst, 1) << level;
    }
}

TEST_F(PostProcessingLUTHald, ANeutralHaldReadsBackAsTheIdentity)
{
    OpsDock& d = dock();
    // A 64-point identity with neutral adjustments, as PNG and as 8-bit TIFF.
    d.m_iLUTSize = 64;
    d.m_sLUTTitle = QStringLiteral("neutral");
    MP_CreateIdentityLUT(64, d.m_fLUT);
    const QString png = path(QStringLiteral("neutral_Hald-64.png"));
    const QString tif = path(QStringLiteral("neutral_Hald-64.tif"));
    SaveHald(64, png);
    SaveHald(64, tif);
    EXPECT_TRUE(m_Usage.contains(QStringLiteral("1107_LUTSaveToHald")));
    ASSERT_TRUE(QFileInfo::exists(png));
    ASSERT_TRUE(QFileInfo::exists(tif));
    const struct
    {
        QString file;
        // One step of the file's bit depth, 1/65535 for the PNG and 1/255 for the TIFF, plus a
        // little for float rounding.
        float tolerance;
    } cases[] = {{png, 1.0f / 65535 + 1e-7f}, {tif, 1.0f / 255 + 1e-7f}};
    for (const auto& c : cases) {
        // Cleared first, since the dock already holds a 64-point identity and the checks below
        // would pass without a load.
        d.clearLUT();
        LoadHald(c.file);
        ASSERT_EQ(d.getLUTSize(), 64) << c.file.toStdString();
        EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("LUT from Hald-64"));
        EXPECT_TRUE(d.m_sLUTImagePath.isEmpty());
        // Steps of 7 and 3 thin out the blue and green planes to keep the loop short, yet both
        // reach the last index: 63 = 9 * 7 = 21 * 3. Red is tested at every point.
        for (int b = 0; b < 64; b += 7)
            for (int g = 0; g < 64; g += 3)
                for (int r = 0; r < 64; ++r) {
                    const float* e = &d.m_fLUT[MP_LUTIndex(64, r, g, b)];
                    ASSERT_NEAR(e[0], r / 63.0f, c.tolerance) << c.file.toStdString();
                    ASSERT_NEAR(e[1], g / 63.0f, c.tolerance);
                    ASSERT_NEAR(e[2], b / 63.0f, c.tolerance);
                }
        // White must come out as exactly 1, without the tolerance, in both depths.
        EXPECT_EQ(d.m_fLUT[MP_LUTIndex(64, 63, 63, 63)], 1.0f) << c.file.toStdString();
    }
    EXPECT_TRUE(m_Usage.contains(QStringLiteral("1108_LUTfromHaldImage")));
}

TEST_F(PostProcessingLUTHald, AWrongSizeGivesTheMessageAndKeepsTheLut)
{
    OpsDock& d = dock();
    const QString wide = path(QStringLiteral("wide.png"));
    // The width of 512 is right for a 64-point Hald image but the height is not, so a check of the
    // width alone would let this file through.
    ASSERT_TRUE(WriteOpsImage(wide, 512, 256, OpsPixels(size_t(512) * 256 * 3, 1000), FIF_PNG));
    HoldLUT(3, 0.75f);
    LoadHald(wide, 2);
    // The held LUT has 3 points with the value 0.75, so a table touched before the size check
    // would show.
    EXPECT_EQ(d.getLUTSize(), 3);
    EXPECT_EQ(d.m_fLUT[0], 0.75f);
    EXPECT_TRUE(m_Seen.contains(QStringLiteral("Es wurde kein gueltiges Hald Bild gefunden."))) << m_Seen.join('|').toStdString();
}

TEST_F(PostProcessingLUTHald, TheLastPixelOfA256PointHaldIsTheTopEntry)
{
    OpsDock& d = dock();
    // A 256-point Hald image has 256 * 256 * 256 = 4096 * 4096 pixels, about 96 MiB at 16 bits per
    // channel.
    OpsPixels hald(size_t(4096) * 4096 * 3);
    ASSERT_TRUE(MP_HaldIdentity(256, hald.data()));
    const size_t last = hald.size() - 3;
    // The last pixel gets a colour that is not white, so the test can tell that this very pixel
    // was read and not a neighbour or a clamped value.
    hald[last] = 40000;
    hald[last + 1] = 20000;
    hald[last + 2] = 10000;
    const QString file = path(QStringLiteral("h256.png"));
    ASSERT_TRUE(WriteOpsImage(file, 4096, 4096, hald, FIF_PNG));
    LoadHald(file);
    // The 256 points are reduced to the 64 that the dock holds, while the title keeps the number
    // of the file.
    ASSERT_EQ(d.getLUTSize(), 64);
    EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("LUT from Hald-256"));
    const float* top = &d.m_fLUT[MP_LUTIndex(64, 63, 63, 63)];
    EXPECT_FLOAT_EQ(top[0], 40000.0f / 65535);
    EXPECT_FLOAT_EQ(top[1], 20000.0f / 65535);
    EXPECT_FLOAT_EQ(top[2], 10000.0f / 65535);
    // Index i of 64 reads point i * 255 / 63, rounded down: 21 gives 85, 1 gives 4 (from 4.05) and
    // 62 gives 250 (from 250.95). Index 63 gives 255, so the top entry is the last pixel; a plain
    // factor of 4 would stop at 252.
    const float* mid = &d.m_fLUT[MP_LUTIndex(64, 21, 1, 62)];
    EXPECT_FLOAT_EQ(mid[0], float(MP_HaldLevel(85, 256)) / 65535);
    EXPECT_FLOAT_EQ(mid[1], float(MP_HaldLevel(4, 256)) / 65535);
    EXPECT_FLOAT_EQ(mid[2], float(MP_HaldLevel(250, 256)) / 65535);

    // The same as an 8-bit file: the high bytes, widened to full scale.
    const QString tif = path(QStringLiteral("h256.tif"));
    ASSERT_TRUE(WriteOpsImage(tif, 4096, 4096, hald, FIF_TIFF, true));
    d.clearLUT();
    LoadHald(tif);
    ASSERT_EQ(d.getLUTSize(), 64);
    // top and mid point into the dock's table, so they show the new values after the second load.
    // 40000 >> 8 = 156 and 156 * 257 = 40092; the factor 257 maps 255 to 65535.
    EXPECT_FLOAT_EQ(top[0], float((40000 >> 8) * 257) / 65535);
    EXPECT_FLOAT_EQ(top[2], float((10000 >> 8) * 257) / 65535);
    EXPECT_FLOAT_EQ(mid[1], float((MP_HaldLevel(4, 256) >> 8) * 257) / 65535);
}

// A Hald image written here, applied by ImageMagick, gives what the chain gives.
TEST_F(PostProcessingLUTHald, ImageMagickAppliesOurHaldAsTheChainDoes)
{
    OpsDock& d = dock();
    // A 2-point LUT is multilinear, so any finer grid holds it exactly.
    d.m_iLUTSize = 2;
    d.m_sLUTTitle = QStringLiteral("mix");
    // Same order as the table, red fastest: row 1 is the output for pure red, row 2 for pure green
    // and row 4 for pure blue. The 8 rows of 3 floats fill a 2-point LUT exactly, so the memcpy
    // needs no reordering.
    const float corners[8][3] = {{0.1f, 0.0f, 0.2f}, {0.9f, 0.2f, 0.1f}, {0.0f, 0.8f, 0.3f}, {0.7f, 0.9f, 0.0f},
                                 {0.2f, 0.1f, 0.9f}, {1.0f, 0.3f, 0.8f}, {0.3f, 1.0f, 0.7f}, {0.8f, 0.7f, 1.0f}};
    std::memcpy(d.m_fLUT, corners, sizeof corners);
    const QString hald = path(QStringLiteral("mix_Hald-64.png"));
    SaveHald(64, hald);
    ASSERT_TRUE(QFileInfo::exists(hald));

    const int w = 64, h = 48;
    OpsPixels source(size_t(w) * h * 3);
    // Spreads the samples over the full range without a random generator, so each run uses the
    // same picture. The cast keeps bits 16 to 31 of the product: sample 0 is 0 and sample 1 is
    // 40503.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint16_t((i * 2654435761u) >> 16);
    const QString src = path(QStringLiteral("src.png"));
    ASSERT_TRUE(WriteOpsImage(src, w, h, source, FIF_PNG));
    const QString out = path(QStringLiteral("out.png"));
    QString log;
    ASSERT_TRUE(LUTRunConvert({src, hald, QStringLiteral("-hald-clut"), QStringLiteral("-depth"), QStringLiteral("16"),
                            QStringLiteral("PNG48:") + out},
                           &log))
        << log.toStdString();
    int pw = 0, ph = 0;
    const OpsPixels peer = ReadOpsImage(out, &pw, &ph);
    ASSERT_EQ(pw, w);
    ASSERT_EQ(ph, h);

    // ProcessLUT works in place, so it gets a copy of the pixels that were written for
    // ImageMagick.
    OpsPixels ours = source;
    CPostProcessing chain;
    chain.ProcessLUT(false, false, w, h, ours.data());
    int worst = 0;
    for (size_t i = 0; i < ours.size(); ++i)
        worst = std::max(worst, std::abs(int(ours[i]) - int(peer[i])));
    // Two steps of 65535 are allowed: the Hald file holds the LUT rounded to 16 bits, and both
    // sides round their results again.
    EXPECT_LE(worst, 2);
}

// ---- LUT from the image difference ----

TEST_F(PostProcessingLUTOps, TheDifferenceIntroShowsOncePerRunAndNoImageChangesNothing)
{
    OpsDock& d = dock();
    // Set explicitly, because the flag is static and an earlier click in the same process may have
    // cleared it.
    OpsDock::s_bLUTDifferenceIntro = true;
    HoldLUT(4, 0.5f);
    QStringList seen;
    {
        const auto answers = TestSupport::AnswerPresetModals({LUTClickButton(QStringLiteral("Weiter"), &seen)});
        d.lutCreateFromImageDifferenceButtonClicked();
        EXPECT_EQ(answers->iAnswered, 1);
    }
    EXPECT_TRUE(seen.contains(QStringLiteral("LUT from Image Difference Infobox Überschrift")));
    EXPECT_FALSE(OpsDock::s_bLUTDifferenceIntro);
    // No series: nothing is built and the LUT stays.
    EXPECT_EQ(d.getLUTSize(), 4);
    EXPECT_EQ(d.m_fLUT[0], 0.5f);
    {
        // The second click must go through without a box: the empty answer list and the wait would
        // reveal one.
        const auto none = TestSupport::AnswerPresetModals({});
        d.lutCreateFromImageDifferenceButtonClicked();
        QTest::qWait(50);
        EXPECT_EQ(none->iAnswered, 0);
        EXPECT_EQ(none->iRejectedLate, 0);
    }
    EXPECT_EQ(d.getLUTSize(), 4);
}

TEST_F(PostProcessingLUTOps, TheScreenImageWithoutAnImageEndsQuietly)
{
    OpsDock& d = dock();
    HoldLUT(2, 0.5f);
    const QString stale = path(QStringLiteral("tempResultImage.jpg"));
    // The usage event is recorded even though there is no image; the held LUT stays and no
    // temporary file is left in the user folder.
    d.lutLoadFromActualImageButtonClicked();
    EXPECT_TRUE(m_Usage.contains(QStringLiteral("1106_LUTfromActualImage")));
    EXPECT_EQ(d.getLUTSize(), 2);
    EXPECT_FALSE(QFileInfo::exists(stale));
}

// ---- with a fused series ----

class PostProcessingLUTSeries : public TestSupport::CCalcWindowTest
{
protected:
    void SetUp() override
    {
        // The base class comes first here and last in TearDown, so its window setup is in place
        // while this fixture works on the dock.
        CCalcWindowTest::SetUp();
        m_SavedIntro = OpsDock::s_bLUTDifferenceIntro;
        // The intro box would block the slot, and the tests of this fixture set up no answers for
        // it.
        OpsDock::s_bLUTDifferenceIntro = false;
        ASSERT_TRUE(m_Dir.isValid());
        m_SavedUser = dock().userDataPath();
        dock().setUserDataPath(m_Dir.path() + QLatin1Char('/'));
    }
    void TearDown() override
    {
        OpsDock& d = dock();
        d.setPostProcessing(nullptr);
        d.clearLUT();
        d.setUserDataPath(m_SavedUser);
        OpsDock::s_bLUTDifferenceIntro = m_SavedIntro;
        // Stopped so that a pending preview cannot fire after the test has ended.
        window().m_pPresetsDockWidget->previewTimer()->stop();
        CCalcWindowTest::TearDown();
    }
    static OpsDock& dock() { return *window().m_pPostProcessingDockWidget; }
    QTemporaryDir m_Dir;
    QString m_SavedUser;
    bool m_SavedIntro = false;
};

TEST_F(PostProcessingLUTSeries, TheDifferenceLutCarriesTheLookAndKeepsThePreviewMode)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    CPostProcessing setting;
    EnterPostProcessingView(setting);
    OpsDock& d = dock();
    d.setPostProcessing(&setting);
    // Preview mode is switched off so that the displayed image and the fusion result have the same
    // size, which the pixel-by-pixel comparison below needs.
    w.previewModeToggled(false);
    int pw = 0, ph = 0, fw = 0, fh = 0;
    const unsigned short* shown = w.getDisplayedImage(&pw, &ph);
    const unsigned short* fused = w.getFusionResult(&fw, &fh);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(fused, nullptr);
    ASSERT_EQ(pw, fw);
    ASSERT_EQ(ph, fh);
    // Copies, because the pointers refer to the window's own buffers, which the mode switch and
    // the slot below may rewrite.
    const OpsPixels look(shown, shown + size_t(pw) * ph * 3);
    OpsPixels source(fused, fused + size_t(fw) * fh * 3);
    // If the two were equal, the sum before would be 0 and the final comparison could not hold.
    ASSERT_NE(look, source);

    // The mode is turned on before the click, to show that the slot leaves it as it was.
    w.previewModeToggled(true);
    ASSERT_TRUE(g_Options.m_bPreviewMode);
    d.lutCreateFromImageDifferenceButtonClicked();
    EXPECT_TRUE(g_Options.m_bPreviewMode);
    ASSERT_EQ(d.getLUTSize(), 64);
    EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("Dateiname LUT from Difference"));
    EXPECT_TRUE(d.m_sLUTImagePath.isEmpty());
    // The LUT turns the fusion result into the look it was made from.
    double before = 0.0, after = 0.0;
    for (size_t i = 0; i < source.size(); ++i)
        before += std::abs(double(source[i]) - double(look[i]));
    // The LUT is applied to source in place, so the sum before has to be taken earlier.
    MP_calcLUTtoImage(fw, fh, 64, d.m_fLUT, 0, source.data());
    for (size_t i = 0; i < source.size(); ++i)
        after += std::abs(double(source[i]) - double(look[i]));
    std::printf("mean difference to the look: %.1f without, %.1f with the LUT\n", before / double(source.size()),
                after / double(source.size()));
    // Halving the difference is enough: a 64-point table can follow an overall change of colour
    // but not effects that depend on a pixel's position.
    EXPECT_LT(after, 0.5 * before);
}

TEST_F(PostProcessingLUTSeries, TheScreenImageBecomesTheLutOnlyThroughAFreshFile)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    CPostProcessing setting;
    EnterPostProcessingView(setting);
    OpsDock& d = dock();
    d.setPostProcessing(&setting);
    d.m_pLUTSize17Button->setChecked(true);
    w.previewModeToggled(false);
    int dw = 0, dh = 0;
    // Makes sure there is an image on screen. Without one the slot would also keep the LUT, and
    // the blocked file would not be what is tested.
    ASSERT_NE(w.getDisplayedImage(&dw, &dh), nullptr);
    // A folder in the temporary file's place cannot be replaced: no LUT from it.
    const QString temp = m_Dir.filePath(QStringLiteral("tempResultImage.jpg"));
    ASSERT_TRUE(QDir().mkpath(temp));
    // Size and title serve as markers; the table's contents do not matter for this step.
    d.m_iLUTSize = 2;
    d.m_sLUTTitle = QStringLiteral("kept");
    d.lutLoadFromActualImageButtonClicked();
    EXPECT_EQ(d.getLUTSize(), 2);
    EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("kept"));
    // The folder must be gone before the next part, since the copy below needs the name and
    // QFile::copy does not overwrite.
    ASSERT_TRUE(QDir(temp).removeRecursively());

    // A stale file is replaced by the image on screen.
    const QString stale = m_Dir.filePath(QStringLiteral("stale.tif"));
    // An 8 x 8 picture is readable, so using it by mistake would also give a LUT; its size is what
    // gives it away in the last checks.
    ASSERT_TRUE(WriteOpsImage(stale, 8, 8, OpsPixels(8 * 8 * 3, 1000), FIF_TIFF));
    ASSERT_TRUE(QFile::copy(stale, temp));
    d.lutLoadFromActualImageButtonClicked();
    // Compared with the panel's own setting, so the test does not depend on how the size buttons
    // combine.
    ASSERT_EQ(d.getLUTSize(), d.getLUTSizeSetting());
    EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("tempResultImage"));
    int tw = 0, th = 0, sw = 0, sh = 0;
    ReadOpsImage(temp, &tw, &th);
    w.getDisplayedImage(&sw, &sh);
    // The file now has the size of the image on screen. Had the old one stayed in place, both
    // sides would read 8.
    EXPECT_EQ(tw, sw);
    EXPECT_EQ(th, sh);
}

} // namespace
