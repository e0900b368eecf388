// The LUT record of the post-processing dock in the real main window: the
// panel's start state, its ".cube" files (German numbers, refusals that keep
// the record, the message box), the chain's LUT step against ffmpeg's lut3d,
// the values the step hands the engine, the panel refresh and reset, the LUT
// database folder and the area's style sheets.

#include "tests/gui/docks/postprocessing_dock_fixture.h"
#include "tests/gui/docks/presets_dock_modal.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include "engine/editing/mp_lut3d.h"
#include "engine/runtime/mp_settings.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"
#include "model/lut_calc_hook.h"
#include "model/postprocessing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

using Dock = HDRPostProcessingDockWidget;

// The tests of this suite share one main window, and so one dock: whatever a test leaves in a
// control, a combo box or the LUT record is what the next one starts with. SetUp and TearDown undo
// the LUT record, the user data path and the calculation hook. Everything else that clearLUT()
// keeps, such as extra combo entries or the size buttons, a test has to put back itself.
class PostProcessingLUT : public TestSupport::CSharedMainWindowSuite
{
protected:
    void SetUp() override
    {
        // Starts from size 0 even when something outside this suite used the shared dock before.
        dock().clearLUT();
        m_Saved = dock().userDataPath();
        // A fatal failure here skips the test body but not TearDown, so the path is saved before
        // this check; otherwise TearDown would restore an empty m_Saved.
        ASSERT_TRUE(m_Dir.isValid());
    }
    void TearDown() override
    {
        // The hook is a plain function pointer held outside the fixture. Without this line a
        // recorder set by one test would still be called by the chain in later ones.
        PostProcessingServices::SetLUTCalcHook(nullptr);
        // The temporary folder is deleted together with the fixture, so the dock must not keep
        // pointing into it.
        dock().setUserDataPath(m_Saved);
        dock().clearLUT();
    }
    Dock& dock() { return *w().m_pPostProcessingDockWidget; }
    QString path(const QString& name) const { return m_Dir.filePath(name); }
    // Opens without QIODevice::Text, so the line ends in the bytes reach the disk as given, which
    // the CRLF cases need. A failed ASSERT leaves this helper but not the calling test.
    static void WriteFile(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // A file that cannot be opened gives the same empty array as an empty file, so callers compare
    // the content or check it before relying on it.
    static QByteArray ReadFile(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A small LUT record: size 2, a title, an inverting table.
    void HoldInvertingLUT(Dock& d)
    {
        d.m_iLUTSize = 2;
        d.m_sLUTTitle = QStringLiteral("invert");
        // Entry e holds the input corner with red in bit 0, green in bit 1 and blue in bit 2, so
        // red runs fastest. Entry 1 (red 1, green 0, blue 0) becomes 0, 1, 1. Just the first 24
        // floats are written; the rest of the table keeps what it had, which is zero after
        // clearLUT().
        for (int e = 0; e < 8; ++e)
            for (int c = 0; c < 3; ++c)
                d.m_fLUT[3 * e + c] = (e >> c) & 1 ? 0.0f : 1.0f;
    }

    // gtest builds a new fixture object for each test, so each gets an empty folder and file names
    // can repeat between tests.
    QTemporaryDir m_Dir;
    QString m_Saved;
};

// ---- start state ----

class PostProcessingLUTBuild : public TestSupport::CDockAtScreenSizeTest
{
};

// Range and start value (also the default) of a slider by its name.
struct SLUTSliderExpect
{
    // The order matters: ExpectedLUTSlider fills these by position.
    int minimum, maximum, value;
};

// Names the whole-word cases first, then prefixes and suffixes, and ends in the two symmetric
// ranges. A slider added to the list with another range needs its own case above the last line, or
// it is expected to be -100 to 100.
SLUTSliderExpect ExpectedLUTSlider(std::string_view name)
{
    if (name == "Intensity")
        return {0, 100, 100};
    if (name == "Compression")
        return {0, 100, 0};
    if (name == "Whitepoint")
        return {50, 100, 100};
    if (name == "Blackpoint")
        return {0, 50, 0};
    if (name.substr(0, 7) == "Protect")
        return {0, 100, 0};
    // The length test comes first because size() - 9 would wrap for a shorter name and substr
    // would then throw.
    if (name.size() >= 9 && name.substr(name.size() - 9) == "Colortemp")
        return {1000, 14500, 5777};
    // A hue is a name ending in "Hue", or a "Colortone" name without a trailing capital S, V or C.
    // "ColortoneRed" is a hue with -180 to 180, while "ColortoneCyanV" and "ColortonePurpleC" get
    // -100 to 100. The test is case-sensitive, so a colour name that ends in a small letter is not
    // taken for a channel.
    const bool hue = (name.size() >= 3 && name.substr(name.size() - 3) == "Hue") ||
                     (name.substr(0, 9) == "Colortone" && name.back() != 'S' && name.back() != 'V' &&
                      name.back() != 'C');
    return hue ? SLUTSliderExpect{-180, 180, 0} : SLUTSliderExpect{-100, 100, 0};
}

// Uses a freshly built dock instead of the shared one, since the start state can be read just
// once, before anything has touched the panel.
TEST_F(PostProcessingLUTBuild, ThePanelStartsWithoutALutAtItsDefaults)
{
    Dock& d = build(1920, 1080);
    EXPECT_EQ(d.getLUTSize(), 0);
    EXPECT_TRUE(d.isLUTActive());
    EXPECT_EQ(d.runRequestCount(), 0);
    // Pairs each checkable button with its expected start state: size 17, type 2, the LUT active
    // and the parameter area open.
    const std::vector<std::pair<GUI::CPushButton*, bool>> checks = {
        {d.m_pLUTSize17Button, true}, {d.m_pLUTSize25Button, false}, {d.m_pLUTSize32Button, false},
        {d.m_pLUTSize64Button, false}, {d.m_pLUTType1Button, false}, {d.m_pLUTType2Button, true},
        {d.m_pLUTType3Button, false}, {d.m_pLUTActiveButton, true}, {d.m_pLUTParameterButton, true},
        {d.m_pLUTBalanceButton, false}, {d.m_pLUTColortoneButton, false}, {d.m_pLUTProtectButton, false}};
    for (const auto& [button, on] : checks) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isCheckable());
        EXPECT_EQ(button->isChecked(), on);
    }
    EXPECT_EQ(d.getLUTSizeSetting(), 17);
    // Two fixed entries come before any database entry. The tests below rely on this: the first
    // item they add has index 2.
    EXPECT_EQ(d.m_pLUTComboBox->count(), 2);
    EXPECT_EQ(d.m_pLUTComboBox->itemText(0), QStringLiteral("LUT nichts ausgewählt"));
    EXPECT_EQ(d.m_pLUTColortoneColorspaceComboBox->count(), 2);
    EXPECT_EQ(d.getLUTColortoneColorspace(), 0);
    EXPECT_EQ(d.m_pLUTLayerComboBox->currentIndex(), 0);
    EXPECT_EQ(d.getLUTLayerMethod(), 0);
    EXPECT_EQ(d.m_pLUTLayerComboBox->maxVisibleItems(), d.m_pLUTLayerComboBox->count());

    int sliders = 0;
// The slider's name is both pasted into the member and getter names and passed as text to the two
// lookups, so one list entry checks range, start value, default and neutral value together. The
// ASSERT inside ends the whole test at the first missing slider.
#define TARVO_LUT_CHECK(name)                                                                                 \
    {                                                                                                         \
        SCOPED_TRACE(#name);                                                                                  \
        const HDRSlider* s = d.m_pLUT##name##Slider;                                                          \
        ASSERT_NE(s, nullptr);                                                                                \
        const SLUTSliderExpect e = ExpectedLUTSlider(#name);                                                  \
        EXPECT_EQ(s->minimum(), e.minimum);                                                                   \
        EXPECT_EQ(s->maximum(), e.maximum);                                                                   \
        EXPECT_EQ(s->value(), e.value);                                                                       \
        EXPECT_EQ(s->defaultValue(), e.value);                                                                \
        EXPECT_NEAR(d.getLUT##name(), IPostProcessingDock::LUTSliderNeutral(#name), 1e-6);                    \
        ++sliders;                                                                                            \
    }
    // Expands the check once per slider in the list. The count afterwards catches an entry dropped
    // from the list, which would otherwise just be one check less.
    TARVO_LUT_SLIDERS(TARVO_LUT_CHECK)
#undef TARVO_LUT_CHECK
    EXPECT_EQ(sliders, 58);
}

// ---- files ----

// A numeric locale with ',' as decimal point (built once into the temporary
// folder when the system has none).
bool UseGermanNumbers()
{
    // A successful setlocale has already switched the process, so returning true means the German
    // numbers are in force and the caller has to restore the earlier locale.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_NUMERIC, name))
            return true;
    // This folder lies outside the test's own temporary folder and is not deleted, so the locale
    // is built once and found again by later runs.
    const QString folder = QDir::tempPath() + QStringLiteral("/tarvo-test-locales");
    const QString target = folder + QStringLiteral("/de_DE.UTF-8");
    if (!QFileInfo::exists(target + QStringLiteral("/LC_NUMERIC"))) {
        QDir().mkpath(folder);
        // The exit code is not looked at: if localedef is missing or fails, setlocale below
        // returns null and the function reports false.
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                           target});
    }
    // glibc searches the LOCPATH folder for locales when setlocale runs. The variable is needed
    // for that one call and is removed right after it, so that later locale lookups and child
    // processes do not search there.
    qputenv("LOCPATH", QFile::encodeName(QDir(folder).absolutePath()));
    const bool ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    qunsetenv("LOCPATH");
    return ok;
}

TEST_F(PostProcessingLUT, WritesTheReferenceFileUnderAGermanLocaleAndReadsItBack)
{
    Dock& d = dock();
    d.m_iLUTSize = 3;
    d.m_sLUTTitle = QString::fromUtf8("Abend \xc3\x9c");
    // Fills an identity table with red running fastest. For i = 14 the grid position is red 2,
    // green 1, blue 1, so the entry is 1.0, 0.5, 0.5.
    for (int i = 0; i < 27; ++i) {
        d.m_fLUT[3 * i] = float(i % 3) * 0.5f;
        d.m_fLUT[3 * i + 1] = float((i / 3) % 3) * 0.5f;
        d.m_fLUT[3 * i + 2] = float(i / 9) * 0.5f;
    }
    // Float 4 is the green value of entry 1, which the reference loop below replaces at i == 1.
    // The value lies below 0, so it also shows that nothing is clamped on the way out or back, and
    // it is exact both in binary and in six decimals, so the read-back can be compared for
    // equality.
    d.m_fLUT[4] = -0.0625f;
    // The creator line names the program as its translations give it.
    QByteArray reference = "#Created by " +
                           QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL TARVO").toUtf8() + ' ' +
                           QCoreApplication::translate("Program", "TARVO VERSION_PRO").toUtf8() +
                           "\nTITLE \"Abend \xc3\x9c\"\n\n#LUT size\nLUT_3D_SIZE 3\n\n"
                           "#LUT data domain\nDOMAIN_MIN 0.0 0.0 0.0\nDOMAIN_MAX 1.0 1.0 1.0\n\n#LUT data points\n";
    const char* const steps[3] = {"0.000000", "0.500000", "1.000000"};
    for (int i = 0; i < 27; ++i)
        reference += QByteArray(steps[i % 3]) + ' ' + (i == 1 ? "-0.062500" : steps[(i / 3) % 3]) + ' ' +
                     steps[i / 9] + '\n';

    // Copied into a string because the buffer setlocale returns may be overwritten by the next
    // call.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_TRUE(UseGermanNumbers()) << "no German numeric locale";
    // Proves that the C library really prints a comma now; without this the comparison of the file
    // could pass without testing anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5");
    // The result is kept and checked after the locale is back, because a failing ASSERT would
    // return at once and leave the process with German numbers.
    const bool saved = d.SaveLUTToFile(path(QStringLiteral("abend.cube")), d.m_fLUT);
    std::setlocale(LC_NUMERIC, before.c_str());
    ASSERT_TRUE(saved);
    const QByteArray written = ReadFile(path(QStringLiteral("abend.cube")));
    EXPECT_EQ(written, reference);

    // 27 entries of three floats make 81.
    std::vector<float> expected(d.m_fLUT, d.m_fLUT + 81);
    QByteArray crlf = written;
    // The file has just been shown to equal the reference, whose line ends are bare "\n", so this
    // gives clean CRLF pairs and no doubled "\r".
    crlf.replace("\n", "\r\n");
    WriteFile(path(QStringLiteral("crlf.cube")), crlf);
    for (const char* name : {"abend.cube", "crlf.cube"}) {
        SCOPED_TRACE(name);
        // Empties the table, size and title, so the values checked below must come from the file
        // and not from the previous pass.
        d.clearLUT();
        ASSERT_TRUE(d.LoadLUTFromFile(path(QLatin1String(name)), d.m_fLUT, false));
        EXPECT_EQ(d.getLUTSize(), 3);
        EXPECT_EQ(d.m_sLUTTitle, QString::fromUtf8("Abend \xc3\x9c"));
        EXPECT_EQ(std::vector<float>(d.m_fLUT, d.m_fLUT + 81), expected);
        // The first float behind the 81 loaded ones is still zero: the load does not write past
        // its entries.
        EXPECT_EQ(d.m_fLUT[81], 0.0f);
    }
    // A write that cannot happen is reported and leaves nothing behind.
    EXPECT_FALSE(d.SaveLUTToFile(path(QStringLiteral("missing/x.cube")), d.m_fLUT));
    // The missing parent folder is not created on the way to the failure.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
}

TEST_F(PostProcessingLUT, ARefusedFileLeavesTheRecordAsItWas)
{
    Dock& d = dock();
    HoldInvertingLUT(d);
    ASSERT_TRUE(d.SaveLUTToFile(path(QStringLiteral("good.cube")), d.m_fLUT));
    d.clearLUT();
    d.m_sLUTTitle = QStringLiteral("kept");
    // A file without a TITLE line keeps the title.
    QByteArray untitled = ReadFile(path(QStringLiteral("good.cube")));
    // Removes the line itself, not just its text, so the loader meets no TITLE at all.
    untitled.replace("TITLE \"invert\"\n", "");
    WriteFile(path(QStringLiteral("untitled.cube")), untitled);
    ASSERT_TRUE(d.LoadLUTFromFile(path(QStringLiteral("untitled.cube")), d.m_fLUT, false));
    EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("kept"));
    ASSERT_TRUE(d.LoadLUTFromFile(path(QStringLiteral("good.cube")), d.m_fLUT, false));
    EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("invert"));
    // Copies the full table, not just the 24 floats in use, so that a refused load writing
    // anywhere in it is noticed.
    const std::vector<float> table(d.m_fLUT, d.m_fLUT + Dock::c_iLUTTableFloats);

    QByteArray shortFile = ReadFile(path(QStringLiteral("good.cube")));
    // sizeof counts the closing NUL, so 28 - 1 = 27 bytes are cut. That is exactly one data line,
    // because every value in this table prints eight characters wide; 7 of the 8 lines remain.
    shortFile.chop(int(sizeof("0.000000 0.000000 0.000000\n")) - 1);
    WriteFile(path(QStringLiteral("short.cube")), "TITLE \"short\"\n" + shortFile);
    // 66 is above the largest allowed size of 64. The title in this file must not reach the record
    // either.
    WriteFile(path(QStringLiteral("size66.cube")), "TITLE \"big\"\nLUT_3D_SIZE 66\n0 0 0\n");
    WriteFile(path(QStringLiteral("sizeabc.cube")), "LUT_3D_SIZE abc\n0 0 0\n");
    WriteFile(path(QStringLiteral("nosize.cube")), "TITLE \"none\"\n0 0 0\n");
    // The length is given because the constructor would otherwise stop at the first NUL: 14
    // characters of text and three NUL bytes make 17. The size line is readable, yet the report
    // expects size 0: the content is refused before its size counts.
    WriteFile(path(QStringLiteral("binary.cube")), QByteArray("LUT_3D_SIZE 2\n\0\0\0", 17));
    // A directory with the name of a cube file, which exists but has no content to read.
    ASSERT_TRUE(QDir(m_Dir.path()).mkdir(QStringLiteral("x.cube")));
    // A link to a device that delivers bytes without end. A loader that reads until the end of the
    // file would hang here, so it has to refuse the path or limit what it reads.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("device.cube"))));
    // The written file with one line changed: size on line 5, domain on 8 and 9.
    const auto edited = [&](const char* name, const QByteArray& from, const QByteArray& to) {
        // QByteArray::replace changes nothing when the text is not found, and the unchanged file
        // would load. The check makes a changed writer format show up here instead of as a
        // puzzling accepted load.
        QByteArray text = ReadFile(path(QStringLiteral("good.cube")));
        ASSERT_TRUE(text.contains(from));
        WriteFile(path(QLatin1String(name)), text.replace(from, to));
    };
    edited("twosizes.cube", "LUT_3D_SIZE 2\n", "LUT_3D_SIZE 2\nLUT_3D_SIZE 3\n");
    edited("oned.cube", "LUT_3D_SIZE 2\n", "LUT_1D_SIZE 4\nLUT_3D_SIZE 2\n");
    // On green the maximum equals the minimum of 0, a domain with no width that no input could be
    // scaled by.
    edited("flat.cube", "DOMAIN_MAX 1.0 1.0 1.0", "DOMAIN_MAX 1.0 0.0 1.0");
    edited("nan.cube", "DOMAIN_MIN 0.0 0.0 0.0", "DOMAIN_MIN 0.0 nan 0.0");
    // Each case gives the file, the size the report must name and a further piece of its text. For
    // faults found after the size line the size is still reported.
    const struct
    {
        const char* name;
        const char* found;
        const char* detail;
    } cases[] = {{"short.cube", "LUT message size found: 2", "Datenzeilen gefunden: 7"},
                 {"size66.cube", "LUT message size found: 66", ""},
                 {"sizeabc.cube", "LUT message size found: 0", ""},
                 {"nosize.cube", "LUT message size found: 0", ""},
                 {"binary.cube", "LUT message size found: 0", "keine lesbare .cube-Textdatei"},
                 {"x.cube", "LUT message size found: 0", "keine lesbare .cube-Textdatei"},
                 {"device.cube", "LUT message size found: 0", "keine lesbare .cube-Textdatei"},
                 {"twosizes.cube", "LUT message size found: 2", "Zeile 6 nennt eine zweite, andere Größe"},
                 {"oned.cube", "LUT message size found: 2", "Zeile 5 beginnt einen 1D-Teil"},
                 {"flat.cube", "LUT message size found: 2", "Zeile 9: der Wertebereich"},
                 {"nan.cube", "LUT message size found: 2", "Zeile 8: der Wertebereich"},
                 {"absent.cube", "LUT message size found: 0", "keine lesbare .cube-Textdatei"}};
    {
        // No box may open while showMessage is false.
        const auto modals = TestSupport::AnswerPresetModals({});
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_FALSE(d.LoadLUTFromFile(path(QLatin1String(c.name)), d.m_fLUT, false));
            EXPECT_TRUE(d.lutLoadError().contains(QLatin1String(c.found))) << d.lutLoadError().toStdString();
            EXPECT_TRUE(d.lutLoadError().contains(QString::fromUtf8(c.detail))) << d.lutLoadError().toStdString();
            // The record is the same after each case, so the cases do not depend on their order
            // and each one starts from the loaded inverting LUT.
            EXPECT_EQ(d.getLUTSize(), 2);
            EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("invert"));
            EXPECT_EQ(std::memcmp(d.m_fLUT, table.data(), sizeof d.m_fLUT), 0);
        }
        EXPECT_EQ(modals->iRejectedLate, 0);
    }
    // The error text stays readable after the call; this is the one from the last case in the
    // list.
    EXPECT_TRUE(d.lutLoadError().contains(QStringLiteral("absent.cube")));

    // With showMessage the box names the file, the size and the line count.
    QString title, text;
    const auto answer = TestSupport::AnswerPresetModals({[&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Any other kind of window is closed without being recorded, which leaves both strings
        // empty and fails the checks below.
        if (box) {
            title = box->windowTitle();
            text = box->text();
        }
        // Ends the modal box. The load call waits for it, so without this the test would not go
        // on.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    }});
    EXPECT_FALSE(d.LoadLUTFromFile(path(QStringLiteral("short.cube")), d.m_fLUT, true));
    EXPECT_EQ(answer->iAnswered, 1);
    EXPECT_EQ(title, QStringLiteral("LUT not loadable headline"));
    EXPECT_TRUE(text.contains(QStringLiteral("LUT message size found: 2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("LUT message allowed from 2 to 64"))) << text.toStdString();
    // Seven data lines were found where size 2 needs 2 * 2 * 2 = 8; both numbers must be in the
    // text.
    EXPECT_TRUE(text.contains(QStringLiteral(": 7,"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(": 8"))) << text.toStdString();
    EXPECT_EQ(d.getLUTSize(), 2);
}

// ---- the chain's LUT step ----

// A 33-point LUT with cross-talk and curves, written as another program
// would: comments, DOMAIN lines (the input's maximum: domainMax), CRLF line
// ends, no title.
QByteArray PeerCubeFixture(int n, const char* domainMax = "1")
{
    const QByteArray m(domainMax);
    QByteArray text = "# LUT made for the peer test\r\nLUT_3D_SIZE " + QByteArray::number(n) +
                      "\r\nDOMAIN_MIN 0 0 0\r\nDOMAIN_MAX " + m + ' ' + m + ' ' + m + "\r\n\r\n";
    // Blue is the outer and red the inner loop, the order in which a .cube file lists its entries.
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                // The grid runs from 0 to 1 including both ends, so n must be at least 2; n = 1
                // would divide 0 by 0.
                const double R = double(r) / (n - 1), G = double(g) / (n - 1), B = double(b) / (n - 1);
                // Each output follows a different formula and mixes in other inputs, so swapped
                // channels or axes change the result visibly. The results already lie in 0..1 (the
                // largest is 0.9 + 0.1 = 1.0 at blue 0, red and green 1); the clamp below just
                // catches rounding.
                const double out[3] = {std::pow(R, 0.8) * 0.85 + 0.1 * G + 0.02,
                                       std::sqrt(G) * 0.7 + 0.2 * B * R + 0.05, 0.9 - 0.8 * B + 0.1 * R * G};
                for (int c = 0; c < 3; ++c)
                    text += QByteArray::number(std::clamp(out[c], 0.0, 1.0), 'f', 6) + (c < 2 ? " " : "\r\n");
                // Comes after the sixth data line, so the loader must skip comments inside the
                // table too and not count them as data.
                if (r == 5 && g == 0 && b == 0)
                    text += "# a comment between data lines\r\n";
            }
    return text;
}

std::vector<uint16_t> SeededImage(int w, int h)
{
    // The fixed seed gives the same image on every call, so a failure can be repeated and two
    // calls with the same size are comparable.
    std::mt19937 random(20260);
    std::uniform_int_distribution<int> value(0, 65535);
    std::vector<uint16_t> image(size_t(w) * h * 3);
    for (uint16_t& v : image)
        v = uint16_t(value(random));
    // The corners of the cube too.
    for (int c = 0; c < 3; ++c) {
        image[c] = 0;
        image[3 + c] = 65535;
    }
    return image;
}

// ffmpeg's lut3d (trilinear) on a w x h rgb48le image.
bool FfmpegLut3d(const QString& folder, const QString& cube, const std::vector<uint16_t>& in, int w, int h,
                 std::vector<uint16_t>* out, QString* log)
{
    // The names are the same for each call, so a later call in one folder overwrites the earlier
    // files; "-y" lets ffmpeg do so without asking.
    const QString input = folder + QStringLiteral("/in.rgb48"), output = folder + QStringLiteral("/out.rgb48");
    QFile f(input);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Writes the samples as they lie in memory, which matches rgb48le on a little-endian machine.
    f.write(reinterpret_cast<const char*>(in.data()), qint64(in.size() * 2));
    // Closing flushes Qt's buffer, so ffmpeg finds the complete image.
    f.close();
    QProcess ffmpeg;
    // The arguments go to the program directly, without a shell. The cube path does become part of
    // a filter string, where ffmpeg gives ':' a meaning of its own, so it has to be a plain path.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                  QStringLiteral("-pix_fmt"), QStringLiteral("rgb48le"), QStringLiteral("-s"),
                  QStringLiteral("%1x%2").arg(w).arg(h), QStringLiteral("-i"), input, QStringLiteral("-vf"),
                  QStringLiteral("lut3d=file=%1:interp=trilinear").arg(cube), QStringLiteral("-f"),
                  QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb48le"),
                  QStringLiteral("-y"), output});
    // Also false when ffmpeg could not be started or runs longer than 60 seconds; errorString()
    // then tells which. The log is filled in this branch alone, the other failures leave it as it
    // was.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        *log = QString::fromLocal8Bit(ffmpeg.readAllStandardError()) + ffmpeg.errorString();
        return false;
    }
    QFile o(output);
    if (!o.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = o.readAll();
    out->assign(size_t(bytes.size()) / 2, 0);
    // Rounds the byte count down to whole samples, matching the vector made above, so an odd
    // length cannot write past its end.
    std::memcpy(out->data(), bytes.constData(), size_t(bytes.size()) & ~size_t(1));
    // A shorter or longer output counts as a failure, so callers can compare sample by sample.
    return out->size() == in.size();
}

int MaxDifference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    // Two 16-bit samples differ by 65535 at most, so 65536 for unequal lengths fails any
    // tolerance.
    return a.size() == b.size() ? worst : 65536;
}

TEST_F(PostProcessingLUT, TheChainAppliesACubeFileAsFfmpegDoes)
{
    Dock& d = dock();
    // The chain gets its LUT from the registered dock. If that were another one, the test would
    // fill a table the chain does not read.
    ASSERT_EQ(PostProcessingServices::Dock(), &d);
    const int w = 96, h = 64;
    const std::vector<uint16_t> source = SeededImage(w, h);
    // ffmpeg maps the input from the domain 0..max as well: the image's 0..1
    // reads the first 1/max of the table.
    for (const char* domainMax : {"1", "255", "4"}) {
        // With a maximum of 4 a full white input lands on 32 / 4 = grid point 8 of 0 to 32. With
        // 255 it reaches only about 0.13 of the first step, so the whole image is interpolated
        // within one cell.
        SCOPED_TRACE(domainMax);
        const QString fixture = path(QStringLiteral("peer33.cube"));
        WriteFile(fixture, PeerCubeFixture(33, domainMax));
        d.clearLUT();
        ASSERT_TRUE(d.LoadLUTFromFile(fixture, d.m_fLUT, false)) << d.lutLoadError().toStdString();
        ASSERT_EQ(d.getLUTSize(), 33);
        // The fixture has no TITLE line and clearLUT() emptied the title before.
        EXPECT_TRUE(d.m_sLUTTitle.isEmpty());

        std::vector<uint16_t> ours = source;
        CPostProcessing chain;
        // Works in place, hence the copy: ffmpeg needs the untouched source afterwards.
        chain.ProcessLUT(false, false, w, h, ours.data());
        // A chain that skips the LUT would leave the image alone; this reports that directly
        // instead of as a large difference.
        ASSERT_NE(ours, source);
        std::vector<uint16_t> peer;
        QString log;
        ASSERT_TRUE(FfmpegLut3d(m_Dir.path(), fixture, source, w, h, &peer, &log)) << log.toStdString();
        // Allows two steps out of 65535, room for the rounding of two separate implementations.
        EXPECT_LE(MaxDifference(ours, peer), 2);

        // The LUT written here (its domain 0..1) reads the same in ffmpeg.
        const QString written = path(QStringLiteral("written.cube"));
        // The saved file states the domain 0..1 whatever the fixture said, so this can match only
        // if loading has worked the fixture's domain into the table itself.
        ASSERT_TRUE(d.SaveLUTToFile(written, d.m_fLUT));
        std::vector<uint16_t> peerWritten;
        ASSERT_TRUE(FfmpegLut3d(m_Dir.path(), written, source, w, h, &peerWritten, &log)) << log.toStdString();
        EXPECT_LE(MaxDifference(ours, peerWritten), 2);
    }
}

// The values the chain hands MP_calcLUTtoLUTCalc.
struct SLUTCalcCall
{
    // Kept in a global because the hook is a bare function pointer and cannot carry an object. The
    // two pointers are stored for comparing addresses, and isInt runs parallel to values.
    int calls = 0;
    int n = 0;
    const float* source = nullptr;
    float* target = nullptr;
    std::vector<double> values;
    std::vector<bool> isInt;
} g_LUTCalcCall;

// Declared without a body, so a hook type that does not start with the size and the two tables
// fails to compile instead of being recorded wrongly.
template <typename F>
struct LUTCalcRecorder;
template <typename... Values>
struct LUTCalcRecorder<void (*)(int, const float*, float*, Values...)>
{
    // The parameter pack is taken from the hook's own type, so this function fits it exactly and
    // follows when a value is added to the signature.
    static void Call(int n, const float* source, float* target, Values... values)
    {
        ++g_LUTCalcCall.calls;
        g_LUTCalcCall.n = n;
        g_LUTCalcCall.source = source;
        g_LUTCalcCall.target = target;
        // Float and int both fit into double without loss, so one vector can hold all the values;
        // the line below keeps which of them were int.
        g_LUTCalcCall.values = {double(values)...};
        g_LUTCalcCall.isInt = {std::is_same_v<Values, int>...};
        // Passes the call on, so the target table is computed and the chain goes on as it does
        // without the recorder.
        MP_calcLUTtoLUTCalc(n, source, target, values...);
    }
};

TEST_F(PostProcessingLUT, TheChainPassesEverySliderInItsPlace)
{
    Dock& d = dock();
    ASSERT_EQ(PostProcessingServices::Dock(), &d);
    // Clears what an earlier run of the test in the same process may have counted.
    g_LUTCalcCall = SLUTCalcCall();
    PostProcessingServices::SetLUTCalcHook(&LUTCalcRecorder<PostProcessingServices::LUTCalcFunc>::Call);
    HoldInvertingLUT(d);
    // Each slider at a position of its own.
    std::vector<double> expected;
    int k = 0;
// Slider k is set to (k + 3) / 64, from 3/64 for the first to 60/64 for the 58th, clear of both
// ends. The expected value is read back from the slider because whole positions round it: with a
// range of 50 a step is 0.02, so the error stays near 0.01, inside the 0.025 allowed.
#define TARVO_LUT_PLACE(name)                                                                                  \
    d.m_pLUT##name##Slider->setValueRel(float(k + 3) / 64.0f);                                                \
    expected.push_back(d.m_pLUT##name##Slider->valueRel());                                                    \
    EXPECT_NEAR(d.getLUT##name(), float(k + 3) / 64.0f, 0.025) << #name;                                      \
    ++k;
    // The order of these pushes is the order of the engine's parameters. The colour space, set to
    // index 1 further down, stands between the two slider groups as 1.0.
    TARVO_LUT_SLIDERS_A(TARVO_LUT_PLACE)
    expected.push_back(1.0);
    TARVO_LUT_SLIDERS_B(TARVO_LUT_PLACE)
#undef TARVO_LUT_PLACE
    GUI::SetCurrentIndex(d.m_pLUTColortoneColorspaceComboBox, 1, true);
    // The positions are just 1/64 apart, finer than the 0.02 step of a slider with a range of 50,
    // so neighbours could round to the same value. Two equal neighbours could be swapped in the
    // call unnoticed.
    for (size_t i = 1; i < expected.size(); ++i)
        ASSERT_NE(expected[i], expected[i - 1]) << i;

    std::vector<uint16_t> image = SeededImage(8, 4);
    CPostProcessing chain;
    chain.ProcessLUT(false, false, 8, 4, image.data());
    ASSERT_EQ(g_LUTCalcCall.calls, 1);
    EXPECT_EQ(g_LUTCalcCall.n, 2);
    // The engine works directly on the dock's two tables; comparing addresses rules out a copy in
    // between.
    EXPECT_EQ(g_LUTCalcCall.source, d.m_fLUT);
    EXPECT_EQ(g_LUTCalcCall.target, d.m_fLUTCalc);
    ASSERT_EQ(g_LUTCalcCall.values.size(), 59u);
    // 58 sliders and the colour space make 59 values. The colour space is the single int and
    // stands at index 27, behind the first 27 sliders; the message counts from 1.
    for (size_t i = 0; i < 59; ++i) {
        EXPECT_EQ(g_LUTCalcCall.isInt[i], i == 27) << i;
        EXPECT_FLOAT_EQ(float(g_LUTCalcCall.values[i]), float(expected[i])) << "value " << i + 1;
    }

    // Nothing runs without a LUT, switched off or with an editor open.
    const std::vector<uint16_t> before = image;
    const struct
    {
        const char* name;
        // Each case brings its own way back, so the next one starts again from a state in which
        // the LUT would run.
        std::function<void()> set, undo;
    } cases[] = {
        {"size 0", [&] { d.m_iLUTSize = 0; }, [&] { d.m_iLUTSize = 2; }},
        {"inactive", [&] { d.m_pLUTActiveButton->setChecked(false); }, [&] { d.m_pLUTActiveButton->setChecked(true); }},
        {"editor open", [] { MP_UI_SetEditorWindowOpen(1); }, [] { MP_UI_SetEditorWindowOpen(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        // The recorder is still set, so a count that stays at 1 shows the engine was not called at
        // all, and the comparison shows the image was not touched by other means.
        chain.ProcessLUT(false, false, 8, 4, image.data());
        c.undo();
        EXPECT_EQ(g_LUTCalcCall.calls, 1);
        EXPECT_EQ(image, before);
    }
}

// ---- refresh and reset ----

TEST_F(PostProcessingLUT, ClearLUTEmptiesTheRecordAndResetsTheControlsQuietly)
{
    Dock& d = dock();
    HoldInvertingLUT(d);
    d.m_sLUTImagePath = QStringLiteral("/x/y.jpg");
    std::fill(d.m_fLUTCalc, d.m_fLUTCalc + Dock::c_iLUTTableFloats, 0.25f);
    // Marks the very last float, so the check below fails if the reset clears just the part a
    // small LUT uses.
    d.m_fLUT[Dock::c_iLUTTableFloats - 1] = 0.5f;
    d.m_pLUTActiveButton->setChecked(false);
    d.m_pLUTImageLabel->setPixmap(QPixmap(4, 4));
    GUI::SetCurrentIndex(d.m_pLUTLayerComboBox, 3, true);
    GUI::SetCurrentIndex(d.m_pLUTColortoneColorspaceComboBox, 1, true);
    d.m_pLUTIntensitySlider->setValueRel(0.2f);
    d.m_pLUTBalanceShadowColortempSlider->setValueRel(0.9f);
    d.m_pLUTColortonePurpleCSlider->setValueRel(0.1f);
    d.m_pLUTProtectOrganicSlider->setValueRel(0.7f);
    d.m_pLUTSize32Button->setChecked(true);
    // The spies are created after the controls have been changed, so they count just the signals
    // that clearLUT() causes.
    QSignalSpy layer(d.m_pLUTLayerComboBox, &QComboBox::currentIndexChanged);
    QSignalSpy space(d.m_pLUTColortoneColorspaceComboBox, &QComboBox::currentIndexChanged);
    QSignalSpy intensity(d.m_pLUTIntensitySlider, &HDRSlider::valueUpdated);

    d.clearLUT();
    EXPECT_EQ(d.getLUTSize(), 0);
    EXPECT_TRUE(d.m_sLUTTitle.isEmpty());
    EXPECT_TRUE(d.m_sLUTImagePath.isEmpty());
    EXPECT_TRUE(std::all_of(d.m_fLUT, d.m_fLUT + Dock::c_iLUTTableFloats, [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(std::all_of(d.m_fLUTCalc, d.m_fLUTCalc + Dock::c_iLUTTableFloats, [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(d.isLUTActive());
    EXPECT_TRUE(d.m_pLUTImageLabel->pixmap().isNull());
    EXPECT_EQ(d.m_pLUTLayerComboBox->currentIndex(), 0);
    EXPECT_EQ(d.getLUTColortoneColorspace(), 0);
    EXPECT_FLOAT_EQ(d.getLUTIntensity(), 1.0f);
    // The default 5777 within 1000 to 14500: (5777 - 1000) / 13500 = 0.35385185. The purple slider
    // below rests at 0 within -100 to 100, which is 0.5.
    EXPECT_FLOAT_EQ(d.getLUTBalanceShadowColortemp(), 0.35385185f);
    EXPECT_FLOAT_EQ(d.getLUTColortonePurpleC(), 0.5f);
    EXPECT_FLOAT_EQ(d.getLUTProtectOrganic(), 0.0f);
    EXPECT_TRUE(d.m_pLUTSize32Button->isChecked());  // kept
    // Counts cannot be negative, so a sum of 0 means that none of the three controls sent a
    // signal.
    EXPECT_EQ(layer.count() + space.count() + intensity.count(), 0);

    // The chain leaves the image as it is.
    std::vector<uint16_t> image = SeededImage(8, 4);
    const std::vector<uint16_t> before = image;
    CPostProcessing chain;
    chain.ProcessLUT(false, false, 8, 4, image.data());
    EXPECT_EQ(image, before);
    // clearLUT() does not touch the size buttons, so this has to be undone by hand for the tests
    // that follow.
    d.m_pLUTSize32Button->setChecked(false);
}

TEST_F(PostProcessingLUT, TheRefreshShowsWhatTheLutStateAllows)
{
    Dock& d = dock();
    const struct
    {
        const char* name;
        int size;
        const char* image;
    } states[] = {{"no LUT", 0, ""}, {"LUT from a file", 2, ""}, {"LUT from an image", 17, "/photos/a.jpg"}};
    for (const auto& s : states) {
        SCOPED_TRACE(s.name);
        // Writes the record directly and then refreshes, so each state is reached without loading
        // a file or creating a LUT.
        d.m_iLUTSize = s.size;
        d.m_sLUTImagePath = QString::fromUtf8(s.image);
        d.updateLUTArea();
        // The image row needs both a LUT and an image path, so it shows in the third state alone.
        const bool lut = s.size != 0, image = lut && *s.image;
        // isEnabled() and isHidden() are checked separately because some buttons disappear without
        // a LUT while others stay and are greyed out. isHidden() tells the widget's own flag and
        // does not depend on its parents being on screen.
        EXPECT_EQ(d.m_pLUTResetButton->isEnabled(), lut);
        EXPECT_EQ(d.m_pLUTActiveButton->isEnabled(), lut);
        EXPECT_EQ(d.m_pLUTSaveHaldButton->isHidden(), !lut);
        EXPECT_EQ(d.m_pLUTAddDatabaseButton->isHidden(), !lut);
        EXPECT_EQ(d.m_pLUTAddDatabaseButton->isEnabled(), lut);
        EXPECT_EQ(d.m_pLUTDelDatabaseButton->isHidden(), !lut);
        // The reverse of the buttons above: the folder can be chosen while no LUT is held.
        EXPECT_EQ(d.m_pLUTSetDatabaseFolderButton->isHidden(), lut);
        EXPECT_TRUE(d.m_pLUTSetDatabaseFolderButton->toolTip().contains(d.getLUTDatabasePath()));
        for (QWidget* wgt : {static_cast<QWidget*>(d.m_pLUTPrevImageButton), static_cast<QWidget*>(d.m_pLUTImageLabel),
                             static_cast<QWidget*>(d.m_pLUTNextImageButton)})
            EXPECT_EQ(wgt->isHidden(), !image);
        EXPECT_EQ(d.m_pLUTAreasSpacerLabel->isHidden(), !lut);
        EXPECT_EQ(d.m_pLUTIntensitySlider->isHidden(), !lut);
        // These stay hidden in all three states, even with a LUT and with their area button
        // checked.
        for (QWidget* hidden : std::initializer_list<QWidget*>{
                 d.m_pLUTCreateNewButton, d.m_pLUTSaveButton, d.m_pLUTSize17Button, d.m_pLUTSize64Button,
                 d.m_pLUTSizeSpacerLabel, d.m_pLUTType2Button, d.m_pLUTExportSpacerLabel, d.m_pLUTLayermethodLabel,
                 d.m_pLUTLayerBrowserButton, d.m_pLUTLayerComboBox, d.m_pLUTParameterButton,
                 d.m_pLUTResetParameterButton, d.m_pLUTBrightnessSlider, d.m_pLUTBalanceButton,
                 d.m_pLUTBalanceRedSlider, d.m_pLUTBalanceLightsLabel, d.m_pLUTColortoneButton,
                 d.m_pLUTColortoneColorspaceComboBox, d.m_pLUTColortoneRedSlider, d.m_pLUTProtectButton,
                 d.m_pLUTProtectSkySlider})
            EXPECT_TRUE(hidden->isHidden()) << hidden->metaObject()->className();
        EXPECT_FALSE(d.m_pLUTCreateFromImageButton->isHidden());
        EXPECT_FALSE(d.m_pLUTLoadFromFileButton->isHidden());
        EXPECT_FALSE(d.m_pLUTComboBox->isHidden());
    }
    // The intensity slider follows its area button.
    d.m_pLUTParameterButton->setChecked(false);
    d.updateLUTArea();
    EXPECT_TRUE(d.m_pLUTIntensitySlider->isHidden());
    // Checked again for the rest of the suite, since the area buttons belong to the shared dock.
    d.m_pLUTParameterButton->setChecked(true);

    // Delete only for a real entry of the list.
    d.m_pLUTComboBox->addItem(QStringLiteral("a"));
    d.m_pLUTComboBox->addItem(QStringLiteral("b"));
    // Indexes 0 and 1 are the fixed entries; "a" and "b" follow as 2 and 3 and are the ones that
    // can be deleted.
    for (const auto& [index, enabled] :
         {std::pair{0, false}, std::pair{1, false}, std::pair{2, true}, std::pair{3, true}}) {
        GUI::SetCurrentIndex(d.m_pLUTComboBox, index, true);
        d.updateLUTArea();
        EXPECT_EQ(d.m_pLUTDelDatabaseButton->isEnabled(), enabled) << index;
    }
    GUI::SetCurrentIndex(d.m_pLUTComboBox, 0, true);
    // Removed from the back, so the index of the other added entry does not shift.
    d.m_pLUTComboBox->removeItem(3);
    d.m_pLUTComboBox->removeItem(2);

    // The area resets follow their sliders (0.001 of the range) and the colour space.
    d.updateLUTArea();
    for (GUI::CPushButton* reset : {d.m_pLUTResetParameterButton, d.m_pLUTResetBalanceButton,
                                    d.m_pLUTResetColortoneButton, d.m_pLUTResetProtectButton})
        EXPECT_FALSE(reset->isEnabled());
    GUI::SetCurrentIndex(d.m_pLUTColortoneColorspaceComboBox, 1, true);
    d.updateLUTArea();
    // The colour space alone enables the reset of its own area, while the parameter area stays
    // unaffected.
    EXPECT_TRUE(d.m_pLUTResetColortoneButton->isEnabled());
    EXPECT_FALSE(d.m_pLUTResetParameterButton->isEnabled());
    GUI::SetCurrentIndex(d.m_pLUTColortoneColorspaceComboBox, 0, true);
    const struct
    {
        HDRSlider* slider;
        GUI::CPushButton* reset;
    } areas[] = {{d.m_pLUTBlackpointSlider, d.m_pLUTResetParameterButton},
                 {d.m_pLUTBalanceLightRybHueSlider, d.m_pLUTResetBalanceButton},
                 {d.m_pLUTColortoneCyanVSlider, d.m_pLUTResetColortoneButton},
                 {d.m_pLUTProtectMidtonesSlider, d.m_pLUTResetProtectButton}};
    for (const auto& a : areas) {
        // One step is enough on these four sliders: the widest has a range of 360, and 1 / 360 =
        // 0.0028 is above 0.001. On a colour temperature slider one step is 1 / 13500 = 0.00007
        // and would count as unchanged. The defaults used here also lie below the maximum, so
        // adding 1 stays in range.
        a.slider->setValueSilently(a.slider->defaultValue() + 1);
        d.updateLUTArea();
        EXPECT_TRUE(a.reset->isEnabled());
        a.slider->resetToDefault();
        d.updateLUTArea();
        EXPECT_FALSE(a.reset->isEnabled());
    }
}

TEST_F(PostProcessingLUT, TheSizeSettingFollowsTheLargestCheckedButton)
{
    Dock& d = dock();
    const struct
    {
        // With no button checked the size falls back to 17; with several checked the largest wins,
        // so 25 and 64 give 64.
        bool b17, b25, b32, b64;
        int size;
    } cases[] = {{false, false, false, false, 17}, {true, false, false, false, 17}, {false, true, false, false, 25},
                 {false, false, true, false, 32},  {false, true, false, true, 64},  {true, true, true, true, 64}};
    for (const auto& c : cases) {
        d.m_pLUTSize17Button->setChecked(c.b17);
        d.m_pLUTSize25Button->setChecked(c.b25);
        d.m_pLUTSize32Button->setChecked(c.b32);
        d.m_pLUTSize64Button->setChecked(c.b64);
        EXPECT_EQ(d.getLUTSizeSetting(), c.size);
    }
    // Back to the start state with 17 checked, which clearLUT() would not restore.
    d.m_pLUTSize17Button->setChecked(true);
    for (GUI::CPushButton* b : {d.m_pLUTSize25Button, d.m_pLUTSize32Button, d.m_pLUTSize64Button})
        b->setChecked(false);
}

TEST_F(PostProcessingLUT, TheResetButtonClearsTheLutAndRecomputes)
{
    Dock& d = dock();
    HoldInvertingLUT(d);
    d.m_pLUTComboBox->addItem(QStringLiteral("style"));
    // Selects the entry just added, so the reset has a selection to take back.
    GUI::SetCurrentIndex(d.m_pLUTComboBox, 2, true);
    d.updateLUTArea();
    QSignalSpy combo(d.m_pLUTComboBox, &QComboBox::currentIndexChanged);
    CPostProcessing setting;
    d.setPostProcessing(&setting);
    // The counter belongs to the shared dock and may already be above 0, so the test compares with
    // its value before the click.
    const int runs = d.runRequestCount();
    d.m_pLUTResetButton->click();
    // The dock holds the address of a local object. It is detached before anything can end the
    // test and leave that address behind.
    d.setPostProcessing(nullptr);
    EXPECT_EQ(d.getLUTSize(), 0);
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 0);
    // The selection moved from 2 to 0 without a signal; the recomputation counted below therefore
    // comes from the button's own click and not from the combo box.
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(d.runRequestCount(), runs + 1);
    EXPECT_TRUE(setting.m_bChanged);
    EXPECT_TRUE(setting.m_bChangedForAllPresets);
    EXPECT_FALSE(d.m_pLUTResetButton->isEnabled());
    d.m_pLUTComboBox->removeItem(2);
}

// ---- database folder ----

TEST_F(PostProcessingLUT, TheDatabaseFolderIsKeptInItsSettingsFile)
{
    Dock& d = dock();
    // The trailing slash is part of the value: the settings file is expected directly inside this
    // folder.
    d.setUserDataPath(m_Dir.path() + QLatin1Char('/'));
    const QString ini = path(QStringLiteral("lutdatabasepath.ini"));
    const QString fallback = QDir::homePath() + QStringLiteral("/ProjectData/Lut/");
    EXPECT_EQ(d.getDefaultLUTDatabasePath(), fallback);
    EXPECT_EQ(d.getLUTDatabasePath(), fallback);
    // A relative folder (a drive letter is one on Linux) reads as the default.
    const struct
    {
        const char* stored;
        const char* written;
        bool used;
    } paths[] = {{"C:\\x\\y", "C:/x/y/", false}, {"/data/luts", "/data/luts/", true}, {"rel\\dir/", "rel/dir/", false}};
    for (const auto& p : paths) {
        // The path is stored with forward slashes and exactly one at the end: "C:\x\y" becomes
        // "C:/x/y/" and "rel\dir/" becomes "rel/dir/". A relative path is still written as given,
        // and the default takes its place when the path is read.
        d.setLUTDatabasePath(QString::fromUtf8(p.stored));
        EXPECT_EQ(d.getLUTDatabasePath(), p.used ? QString::fromUtf8(p.written) : fallback) << p.stored;
        EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("LUTDatabasePath")).toString(),
                  QString::fromUtf8(p.written));
    }
    {
        // The block ends the QSettings object, whose destructor writes the value, before the dock
        // reads it.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("LUTDatabasePath"), QString());
    }
    EXPECT_EQ(d.getLUTDatabasePath(), fallback);
    {
        QSettings s(ini, QSettings::IniFormat);
        // A list of two strings has no single text form as a QVariant, so it must read like a
        // missing path.
        s.setValue(QStringLiteral("LUTDatabasePath"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    }
    EXPECT_EQ(d.getLUTDatabasePath(), fallback);
    ASSERT_TRUE(QFile::remove(ini));
    // A directory in place of the settings file cannot be read as one. It is removed again below
    // so that the next path can be saved there.
    ASSERT_TRUE(QDir().mkpath(ini));
    EXPECT_EQ(d.getLUTDatabasePath(), fallback);
    ASSERT_TRUE(QDir().rmdir(ini));

    // Entries become file paths; the last entry of a name is selected quietly.
    d.setLUTDatabasePath(QStringLiteral("/styles"));
    // The entries get the indexes 2 to 5, so "Abend" stands at 2 and at 4.
    for (const char* name : {"Abend", "Nacht", "Abend", "Morgen"})
        d.m_pLUTComboBox->addItem(QLatin1String(name));
    EXPECT_EQ(d.getLUTDatabaseFilePath(3), QStringLiteral("/styles/Nacht.cube"));
    // An index outside the list has no text, which leaves just the folder and the extension;
    // callers have to pass the index of a real entry.
    EXPECT_EQ(d.getLUTDatabaseFilePath(99), QStringLiteral("/styles/.cube"));
    QSignalSpy changed(d.m_pLUTComboBox, &QComboBox::currentIndexChanged);
    d.selectLUTDatabaseEntry(QStringLiteral("Abend"));
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 4);
    // The comparison is case-sensitive, and a name that is not found leaves the selection where it
    // was.
    d.selectLUTDatabaseEntry(QStringLiteral("abend"));
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 4);
    d.selectLUTDatabaseEntry(QStringLiteral("Morgen"));
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 5);
    EXPECT_EQ(changed.count(), 0);
    GUI::SetCurrentIndex(d.m_pLUTComboBox, 0, true);
    // Leaves the two fixed entries that the other tests count on.
    while (d.m_pLUTComboBox->count() > 2)
        d.m_pLUTComboBox->removeItem(2);
}

// ---- style ----

// The background of one selector's rule in a button sheet.
QString LUTRuleBackground(const QString& sheet, const QString& selector)
{
    // The selector must be followed directly by " {", so asking for "QPushButton" does not find
    // the rule of "QPushButton:hover". The rule has to stand on one line and begin with its
    // background colour; otherwise the result is a null string and the comparison fails.
    const QString start = selector + QStringLiteral(" { background-color: ");
    for (const QString& line : sheet.split(QLatin1Char('\n')))
        if (line.startsWith(start))
            return line.mid(start.size()).section(QLatin1Char(';'), 0, 0);
    return QString();
}

TEST_F(PostProcessingLUT, TheAreaStylesMixTheBackgroundWithGreen)
{
    Dock& d = dock();
    // The background is a setting of the whole program, so it is put back at the end.
    const unsigned saved = MP_GetBackgroundColor();
    const struct
    {
        // m65 is 65% background with 35% green, m20 is 20% with 80%, both cut to whole numbers.
        // For 0x2E = 46 and the green's red part 111: 46 * 0.65 + 111 * 0.35 = 68.75 gives 68, and
        // 46 * 0.2 + 111 * 0.8 = 98.0 gives 98.
        unsigned background;
        const char* m65;
        const char* m20;
    } cases[] = {{0x2E2E2E, "rgb(68, 79, 68)", "rgb(98, 123, 98)"},
                 {0x000000, "rgb(38, 50, 38)", "rgb(88, 114, 88)"},
                 {0xFFFFFF, "rgb(204, 215, 204)", "rgb(139, 165, 139)"}};
    const QString green = QStringLiteral("rgb(111, 143, 111)"), light = QStringLiteral("rgb(122, 157, 122)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m65);
        MP_UI_SetBackgroundColor(c.background);
        d.setLUTAreaStyleSheets();
        // The type buttons are muted at rest and turn green when checked.
        for (QPushButton* choice : {d.m_pLUTType1Button, d.m_pLUTType2Button, d.m_pLUTType3Button}) {
            const QString sheet = choice->styleSheet();
            EXPECT_EQ(LUTRuleBackground(sheet, QStringLiteral("QPushButton")), QLatin1String(c.m65));
            EXPECT_EQ(LUTRuleBackground(sheet, QStringLiteral("QPushButton:hover")), QLatin1String(c.m20));
            EXPECT_EQ(LUTRuleBackground(sheet, QStringLiteral("QPushButton:hover:checked")), light);
            EXPECT_EQ(LUTRuleBackground(sheet, QStringLiteral("QPushButton:checked")), green);
        }
        // These use the same four colours the other way round: green at rest and the muted mix
        // when checked.
        for (QPushButton* action : {d.m_pLUTParameterButton, d.m_pLUTBalanceButton, d.m_pLUTColortoneButton,
                                    d.m_pLUTProtectButton, d.m_pLUTCreateFromImageButton}) {
            const QString sheet = action->styleSheet();
            EXPECT_EQ(LUTRuleBackground(sheet, QStringLiteral("QPushButton")), green);
            EXPECT_EQ(LUTRuleBackground(sheet, QStringLiteral("QPushButton:hover")), light);
            EXPECT_EQ(LUTRuleBackground(sheet, QStringLiteral("QPushButton:hover:checked")), QLatin1String(c.m20));
            EXPECT_EQ(LUTRuleBackground(sheet, QStringLiteral("QPushButton:checked")), QLatin1String(c.m65));
        }
        EXPECT_EQ(d.m_pLUTImageLabel->styleSheet(), QStringLiteral("border: 2px solid rgb(111, 143, 111);"));
    }
    // Without a main window nothing is restyled.
    HDRMainWindow* window = g_pMainWindow;
    // Taken while the sheets still belong to the white background. The colour set next is a
    // different one, so restyling would change the text.
    const QString before = d.m_pLUTType1Button->styleSheet();
    MP_UI_SetBackgroundColor(0x2E2E2E);
    g_pMainWindow = nullptr;
    d.setLUTAreaStyleSheets();
    // Put back before the check and before the final restyling, which needs the window.
    g_pMainWindow = window;
    EXPECT_EQ(d.m_pLUTType1Button->styleSheet(), before);
    MP_UI_SetBackgroundColor(saved);
    d.setLUTAreaStyleSheets();
}

} // namespace
