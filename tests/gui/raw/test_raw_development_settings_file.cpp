/*
 * Checks how the development window stores its controls in rawdev.ini and reads them back. A test
 * writes the file by hand with WriteIni or lets saveSettings make it, then calls renew(), whose
 * new window loads the file while it is built, and compares the controls. Folders, links and a
 * FIFO in the place of the file are tried as well. The MTB size is also kept outside the window,
 * so the tests set and check it on its own.
 */
#include "raw_window_fixture.h"

#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_slider.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QSettings>

#include <sys/stat.h>

#include <functional>
#include <iostream>
#include <sstream>

namespace {

using RawWindowTest::CRawWindowTest;
using W = HDRRAWDevelopmentWindow;

class RawDevelopmentSettingsFile : public CRawWindowTest
{
protected:
    // Replaces the whole file, so only the keys in text are stored afterwards. A window that is
    // already open does not notice; call renew() to load it. A failed open ends only this helper,
    // as ASSERT_TRUE returns from the function it stands in.
    void WriteIni(const QByteArray& text)
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // Every stored control's state as text, in key order.
    static QStringList Snapshot(const W& w)
    {
        QStringList out;
        // The search follows the object tree, which two windows of one class build in the same
        // order, so two snapshots can be compared position by position.
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
            if (b->isCheckable())
                out << b->objectName() + QString::number(b->isChecked());
        for (QGroupBox* g : w.findChildren<QGroupBox*>())
            out << g->title() + QString::number(g->isChecked());
        for (QComboBox* c : w.findChildren<QComboBox*>())
            out << c->toolTip() + QString::number(c->currentIndex());
        for (HDRSlider* s : w.findChildren<HDRSlider*>())
            out << s->title() + QString::number(s->value());
        // These are named one by one because a spin box has a line edit of its own inside, which a
        // search for all line edits would find too.
        out << w.m_pFramesDarkLineEdit->text() << w.m_pFramesFlatLineEdit->text()
            << QString::number(w.m_pScaleSpinBox->value());
        return out;
    }
};

// Every stored control off its default, stored and read back by a new window.
TEST_F(RawDevelopmentSettingsFile, EveryControlRoundTrips)
{
    W& w = window();
    const QStringList defaults = Snapshot(w);
    for (int n = 1; n <= 9; ++n)
        w.imageTypeButton(n)->setChecked(n == 6);
    // Buttons 1, 3, 5 and 7 on, the others off, so a mix-up between neighbours would show.
    for (int n = 1; n <= 8; ++n)
        w.deGhostGradientButton(n)->setChecked(n % 2 == 1);
    // Flipped rather than set, so that a box leaves its default whichever that is. The group boxes
    // below are treated the same way.
    for (QCheckBox* b : w.findChildren<QCheckBox*>())
        b->setChecked(!b->isChecked());
    for (QGroupBox* g : {w.m_pFramesGroupBox, w.m_pColorspaceGroupBox, w.m_pWhiteBalanceGroupBox,
                         w.m_pDenoiseGroupBox, w.m_pOptimizeGroupBox, w.m_pAlignmentGroupBox, w.m_pDeGhostGroupBox})
        g->setChecked(!g->isChecked());
    for (int n = 1; n <= 3; ++n)
        w.denoiseQualityButton(n)->setChecked(n == 3);
    for (int n = 1; n <= 5; ++n)
        w.alignQualityButton(n)->setChecked(n == 2 || n == 5);   // two, as only a file can hold them
    // The blank and the umlaut check that a path survives the encoding of the INI file.
    w.m_pFramesDarkLineEdit->setText(QStringLiteral("/photos/dark ä.tif"));
    w.m_pFramesFlatLineEdit->setText(QStringLiteral("/photos/flat.tif"));
    w.m_pScaleSpinBox->setValue(330.0);
    w.m_pScaleComboBox->setCurrentIndex(5);
    w.m_pColorspaceComboBox->setCurrentIndex(23);
    w.m_pAlignmentMTBsizeComboBox->setCurrentIndex(0);
    w.m_pAlignmentReduceArtifactsComboBox->setCurrentIndex(0);
    w.m_pDeGhostLocalComboBox->setCurrentIndex(3);
    const struct
    {
        HDRSlider* slider;
        int value;
    } sliders[] = {{w.m_pDenoiseSlider, 77},      {w.m_pDeGhostBlendSlider, 150}, {w.m_pDeGhostSlider, 12},
                   {w.m_pDeGhostGradientSlider, 90}, {w.m_pDeGhostGradientMinimumSlider, 40}};
    for (const auto& c : sliders)
        c.slider->setValue(c.value);
    const QStringList changed = Snapshot(w);
    // Guards the comparison further down: if the changes had not taken, a window with plain
    // defaults would pass as a round trip.
    ASSERT_NE(changed, defaults);
    w.saveSettings(QStringLiteral("rawdev"));
    EXPECT_EQ(MP_GetAlignMTBSize(), 2);

    QSettings file(iniPath(), QSettings::IniFormat);
    // Counts the keys of the whole file, so storing one more control, or one fewer, changes this
    // number.
    EXPECT_EQ(file.allKeys().size(), 65);
    EXPECT_TRUE(file.contains(QStringLiteral("Typ9Button")));
    EXPECT_TRUE(file.contains(QStringLiteral("m_pShowAgainCheckBox")));
    EXPECT_FALSE(file.contains(QStringLiteral("m_pAlignmentAccuracySlider")));

    // Sets another size on purpose: the 2 expected below can then only come from loading, not from
    // what was left over.
    MP_UI_SetAlignMTBSize(6);
    W& again = renew();
    EXPECT_EQ(Snapshot(again), changed);
    // With buttons 2 and 5 both on, the later one wins: 4 is button 5 counted from 0. The image
    // type on the next line is counted from 1.
    EXPECT_EQ(again.getAlignQuality(), 4);
    EXPECT_EQ(again.getImageType(), 6);
    EXPECT_EQ(MP_GetAlignMTBSize(), 2);
    // not stored: the temperature, the two alignment sliders
    EXPECT_EQ(again.m_pWhiteBalanceListWidget->currentRow(), 0);
    EXPECT_EQ(again.m_pAlignmentAccuracySlider->value(), 50);
}

TEST_F(RawDevelopmentSettingsFile, MissingKeysKeepTheirControlsAndMtbSizeFollowsTheIndex)
{
    const struct
    {
        const char* text;
        // In these cases the size is 2 * (index + 1): index 0 gives 2, index 1 gives 4. Without
        // the key it is 6, as index 2 would give.
        int mtb;
    } cases[] = {{"[General]\nm_pScaleSpinBox=250\n", 6},
                 {"[General]\nm_pAlignmentMTBsizeComboBox=0\n", 2},
                 {"[General]\nm_pAlignmentMTBsizeComboBox=1\n", 4}};
    for (const auto& c : cases) {
        WriteIni(c.text);
        W& w = renew();
        EXPECT_EQ(MP_GetAlignMTBSize(), c.mtb) << c.text;
        EXPECT_EQ(w.m_pColorspaceComboBox->currentIndex(), 1);
        EXPECT_TRUE(w.m_pAlignmentGroupBox->isChecked());
        EXPECT_TRUE(w.m_pAlignmentQualityButton3->isChecked());
    }
    // window() still returns the window of the last case, whose file has no scale key, so it shows
    // 100 although the first case stored 250.
    EXPECT_EQ(window().m_pScaleSpinBox->value(), 100.0);
    WriteIni("[General]\nm_pScaleSpinBox=250\n");
    EXPECT_EQ(renew().m_pScaleSpinBox->value(), 250.0);
}

TEST_F(RawDevelopmentSettingsFile, SlidersReadAsNumberOrAsStoredFloat)
{
    W& w = window();
    w.m_pDenoiseSlider->setValue(60);
    w.saveSettings(QStringLiteral("rawdev"));
    EXPECT_EQ(renew().m_pDenoiseSlider->value(), 60);
    // Plain numbers are positions from 0 to 1 along the slider, not slider values: 1 gives the
    // upper end, 100.
    WriteIni("[General]\nm_pDenoiseSlider=0.5\nm_pDeGhostSlider=1\n");
    W& numbers = renew();
    // The expected value comes from the slider's own conversion, so the test does not depend on
    // how the middle of 1 to 100 is rounded.
    EXPECT_EQ(numbers.m_pDenoiseSlider->value(), HDRSlider::RelToValue(1, 100, 1, 0.5f));
    EXPECT_EQ(numbers.m_pDeGhostSlider->value(), 100);
}

// Damaged or hostile files: what is sound is read, the rest keeps its control
// (logged), and nothing hangs.
TEST_F(RawDevelopmentSettingsFile, HostileFilesLoadWhatIsSound)
{
    struct SCase
    {
        const char* name;
        // make puts something at the path of the settings file before the window is built; check
        // then looks at the loaded window.
        std::function<void()> make;
        std::function<void(const W&)> check;
        int logged;   // 1 a message, 0 none, -1 either
    };
    const QString ini = iniPath();
    // Returns a function that writes later, when the loop reaches its case. The text is captured
    // by copy because the argument is gone by then.
    const auto write = [this](const QByteArray& text) { return [this, text] { WriteIni(text); }; };
    QByteArray binary;
    // A fixed pattern, the same in each run. As 73 is odd, the bytes go through all 256 values, 16
    // times over, zeros and line ends included.
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 73 + 11) & 0xFF);
    const auto defaults = [](const W& w) {
        EXPECT_EQ(w.m_pColorspaceComboBox->currentIndex(), 1);
        EXPECT_EQ(w.m_pScaleSpinBox->value(), 100.0);
        EXPECT_EQ(w.m_pDenoiseSlider->value(), 25);
    };
    const SCase cases[] = {
        {"combo index out of range",
         write("[General]\nm_pColorspaceComboBox=99\nm_pScaleComboBox=-1\nm_pDeGhostLocalComboBox=4\n"
               "m_pAlignmentReduceArtifactsComboBox=7\nm_pRAWOptimizeCheckBox=true\n"),
         [](const W& w) {
             // An index outside the list leaves the control as it was: 99 keeps 1 here, and -1
             // keeps 4 below. For the ghost combo box 4 is refused, while the round trip above
             // stores 3.
             EXPECT_EQ(w.m_pColorspaceComboBox->currentIndex(), 1);
             EXPECT_EQ(w.m_pScaleComboBox->currentIndex(), 4);
             EXPECT_EQ(w.m_pDeGhostLocalComboBox->currentIndex(), 2);
             EXPECT_EQ(w.m_pAlignmentReduceArtifactsComboBox->currentIndex(), 6);
             EXPECT_TRUE(w.m_pRAWOptimizeCheckBox->isChecked());   // the sound key is read
             // The refused index must not reach the settings kept outside the window either.
             EXPECT_EQ(RawDevelopmentSettings::Current().getColorspace(), 1);
         },
         1},
        {"wrong types",
         write("[General]\nm_pOrientationCheckBox=perhaps\nm_pColorspaceComboBox=three\nm_pScaleSpinBox=big\n"
               "m_pDenoiseSlider=soft\nm_pAlignmentGroupBox=2\nm_pColorspaceGroupBox=1\n"),
         [](const W& w) {
             EXPECT_TRUE(w.m_pOrientationCheckBox->isChecked());
             EXPECT_EQ(w.m_pColorspaceComboBox->currentIndex(), 1);
             EXPECT_EQ(w.m_pScaleSpinBox->value(), 100.0);
             EXPECT_EQ(w.m_pDenoiseSlider->value(), 25);
             EXPECT_TRUE(w.m_pAlignmentGroupBox->isChecked());
             EXPECT_TRUE(w.m_pColorspaceGroupBox->isChecked());
         },
         1},
        {"NaN and out-of-range sliders",
         write("[General]\nm_pDenoiseSlider=nan\nm_pDeGhostSlider=7.5\nm_pDeGhostBlendSlider=-3\n"
               "m_pScaleSpinBox=inf\nm_pDeGhostGradientSlider=0.25\n"),
         [](const W& w) {
             // NaN and infinity are refused and the control stays. A finite number outside 0 to 1
             // goes to the nearer end instead: 7.5 gives 100, -3 gives 0.
             EXPECT_EQ(w.m_pDenoiseSlider->value(), 25);
             EXPECT_EQ(w.m_pDeGhostSlider->value(), 100);
             EXPECT_EQ(w.m_pDeGhostBlendSlider->value(), 0);
             EXPECT_EQ(w.m_pScaleSpinBox->value(), 100.0);
             EXPECT_EQ(w.m_pDeGhostGradientSlider->value(), HDRSlider::RelToValue(1, 100, 1, 0.25f));
         },
         1},
        {"scale beyond its range is clamped", write("[General]\nm_pScaleSpinBox=5000\n"),
         [](const W& w) { EXPECT_EQ(w.m_pScaleSpinBox->value(), 900.0); }, 0},
        {"binary", write(binary), defaults, -1},
        {"truncated", write("[General]\nm_pColorspaceComboBox=2\nm_pScaleSpin"),
         [](const W& w) {
             // The complete line counts; the last one breaks off inside its key and has no value,
             // so the scale stays at 100.
             EXPECT_EQ(w.m_pColorspaceComboBox->currentIndex(), 2);
             EXPECT_EQ(w.m_pScaleSpinBox->value(), 100.0);
         },
         -1},
        {"folder", [ini] { ASSERT_TRUE(QDir().mkpath(ini)); }, defaults, 1},
        {"link to a folder",
         [this, ini] {
             ASSERT_TRUE(QDir().mkpath(m_Home.path() + QStringLiteral("/elsewhere")));
             ASSERT_TRUE(QFile::link(m_Home.path() + QStringLiteral("/elsewhere"), ini));
         },
         defaults, 1},
        {"FIFO", [ini] { ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0); }, defaults, 1},
        {"link to a file",
         [this, ini] {
             // The target lies outside the user folder, so the settings can only be found through
             // the link.
             const QString target = m_Home.path() + QStringLiteral("/kept.ini");
             QFile f(target);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[General]\nm_pColorspaceComboBox=5\n");
             f.close();
             ASSERT_TRUE(QFile::link(target, ini));
         },
         [](const W& w) { EXPECT_EQ(w.m_pColorspaceComboBox->currentIndex(), 5); }, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_pWindow.reset();
        // Clears what the previous case left. remove takes away a file, a FIFO or a link itself,
        // but not a folder, which the next line handles. The order matters for the link to a
        // folder: with the link still there, the recursive removal would work on its target.
        QFile::remove(ini);
        QDir(ini).removeRecursively();
        c.make();
        std::ostringstream log;
        // Catches what the loading prints. The old buffer has to go back before log is destroyed,
        // or cout would write into a dead object.
        std::streambuf* const saved = std::cout.rdbuf(log.rdbuf());
        QElapsedTimer timer;
        timer.start();
        W& w = renew();
        std::cout.rdbuf(saved);
        // Opening a FIFO in the plain way waits until somebody opens its other end. The limit
        // catches a slow load; a real hang would never get this far.
        EXPECT_LT(timer.elapsed(), 10000);
        c.check(w);
        if (c.logged >= 0) {
            // Compares two truth values, so a missing message fails as well as an unwanted one.
            EXPECT_EQ(log.str().find("loadSettings()") != std::string::npos, c.logged == 1) << log.str();
        }
        // storing never replaces a folder or a FIFO, never hangs, and replaces a
        // link to a file by a file of its own (the target is left as it was)
        const QFileInfo before(ini);
        // isDir and isFile follow a link and describe its target, while isSymLink describes the
        // path itself. A link to a folder is therefore both a folder and a link.
        const bool wasDir = before.isDir(), wasFile = before.isFile(), wasLink = before.isSymLink();
        std::cout.rdbuf(log.rdbuf());
        timer.restart();
        w.saveSettings(QStringLiteral("rawdev"));
        std::cout.rdbuf(saved);
        EXPECT_LT(timer.elapsed(), 10000);
        const QFileInfo after(ini);
        EXPECT_EQ(after.isDir(), wasDir);
        // Only a link to a file is replaced: there wasLink and wasFile are both true and the
        // result is false. A link to a folder stays a link.
        EXPECT_EQ(after.isSymLink(), wasLink && !wasFile);
        // A FIFO exists but is no regular file, so false is expected for it, as for a folder.
        EXPECT_EQ(after.isFile(), wasFile || !before.exists());
    }
    QFile::remove(ini);
}

TEST_F(RawDevelopmentSettingsFile, SavingKeepsUnknownKeysAndReplacesALinkLeavingItsTarget)
{
    // One key without a control in the window and one in another group; saving has to carry both
    // over.
    WriteIni("[General]\nm_pFutureOption=42\nm_pColorspaceComboBox=3\n[Other]\nkept=yes\n");
    W& w = window();
    EXPECT_EQ(w.m_pColorspaceComboBox->currentIndex(), 3);
    w.m_pColorspaceComboBox->setCurrentIndex(4);
    w.saveSettings(QStringLiteral("rawdev"));
    {
        // The inner block ends this reader before the file is renamed and a link takes its place.
        QSettings file(iniPath(), QSettings::IniFormat);
        EXPECT_EQ(file.value(QStringLiteral("m_pFutureOption")).toInt(), 42);
        EXPECT_EQ(file.value(QStringLiteral("Other/kept")).toString(), QStringLiteral("yes"));
        EXPECT_EQ(file.value(QStringLiteral("m_pColorspaceComboBox")).toInt(), 4);
    }
    // a link is read, then replaced by a file with the settings; its target stays as it was
    const QString target = m_Home.path() + QStringLiteral("/target.ini");
    ASSERT_TRUE(QFile::rename(iniPath(), target));
    ASSERT_TRUE(QFile::link(target, iniPath()));
    QFile targetFile(target);
    ASSERT_TRUE(targetFile.open(QIODevice::ReadOnly));
    // Raw bytes rather than keys, so that even a rewrite with equal settings in another order
    // would be noticed.
    const QByteArray targetBytes = targetFile.readAll();
    targetFile.close();
    w.m_pColorspaceComboBox->setCurrentIndex(6);
    w.saveSettings(QStringLiteral("rawdev"));
    EXPECT_FALSE(QFileInfo(iniPath()).isSymLink());
    ASSERT_TRUE(targetFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(targetFile.readAll(), targetBytes);
    QSettings file(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("m_pColorspaceComboBox")).toInt(), 6);
    // No control holds this key, so it can only have come from the old target, read through the
    // link before the link was replaced.
    EXPECT_EQ(file.value(QStringLiteral("m_pFutureOption")).toInt(), 42);
}

} // namespace
