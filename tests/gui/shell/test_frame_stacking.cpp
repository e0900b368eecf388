// Frame stacking through the main window: 16-bit TIFF frames written here,
// chosen in the real file dialogs, loaded on the job pool, averaged and
// saved; the question boxes answered as a user would.

#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/shell/modal_script.h"
#include "tests/gui/shell/xvfb_run.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "gui/shell/frame_stacking_run.h"
#include "model/raw_development_settings.h"
#include "pipeline/frame_stacking.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <QMap>
#include <QMessageBox>
#include <QTimer>
#include <QApplication>
#include <QAbstractButton>
#include <vector>

namespace {

using TestSupport::CModalScript;

// The script finds its answers by these exact box texts, and m_lstSeen lists them in the order the
// boxes came up. A reworded box therefore breaks the comparison. A file dialog has no question
// text, so c_File marks it in that list.
const QString c_Reuse = QStringLiteral("Letzte Einstellungen verwenden");
const QString c_Type = QStringLiteral("Bildsequenz stapeln");
const QString c_Check = QStringLiteral("Schärfe-Prüfung berechnen?");
const QString c_Limit = QStringLiteral("Schärfegrenze festlegen");
const QString c_Again = QStringLiteral("Möchten Sie das Stacking Ergebnis in einem weiteren Format speichern?");
const QString c_Load = QStringLiteral("Wollen Sie das gestapelte Ergebnisbild einladen?");
const QString c_File = QStringLiteral("<file dialog>");

using FPixel = std::function<void(int x, int y, WORD* rgb)>;

// Gives each test an empty temporary folder for its frames and a window without stored stacking
// options, save format or master frames. The three ini files lie in the window's user data folder
// and outlive a test, so they are removed by hand; otherwise the reuse box or another preselected
// format would turn up in the next test.
class StackingRun : public TestSupport::CSharedMainWindowSuite
{
protected:
    static constexpr int kW = 48, kH = 36;

    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        QFile::remove(OptionsPath());
        QFile::remove(FormatPath());
        QFile::remove(MastersPath());
        // The stored path names a file x in the temporary folder, which need not exist; the
        // dialogs start in that folder, so bare file names typed there are found.
        w().writeLastSetting(m_Dir.filePath(QStringLiteral("x")), QStringLiteral("lastDialogPath"), true);
        HDRMainWindow::s_pStackingAvailableMemoryMB = nullptr;
        // One test raises the thread count for the whole process, so the value found here is put
        // back in TearDown.
        m_iThreads = MP_GetThreadCount();
    }
    void TearDown() override
    {
        HDRMainWindow::s_pStackingAvailableMemoryMB = nullptr;
        MP_InitThreadCount(m_iThreads);
        QFile::remove(OptionsPath());
    }
    QString OptionsPath() { return w().getUserDataPath() + QStringLiteral("laststackingoptions.ini"); }
    QString FormatPath() { return w().getUserDataPath() + QStringLiteral("lastsaveformat.ini"); }
    QString MastersPath() { return w().getUserDataPath() + QStringLiteral("lastmasterframes.ini"); }

    // A 16-bit RGB TIFF frame, pixel(x, y) with y counted from the top.
    QString WriteFrame(const QString& name, const FPixel& pixel, int width = kW, int height = kH)
    {
        const QString path = m_Dir.filePath(name);
        FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, width, height);
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, height - 1 - y));
            for (int x = 0; x < width; ++x) {
                WORD rgb[3] = { 0, 0, 0 };
                pixel(x, y, rgb);
                line[x].red = rgb[0];
                line[x].green = rgb[1];
                line[x].blue = rgb[2];
            }
        }
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns the path.
        EXPECT_TRUE(FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), 0));
        FreeImage_Unload(bmp);
        return path;
    }
    QString WriteFlat(const QString& name, WORD r, WORD g, WORD b)
    {
        return WriteFrame(name, [=](int, int, WORD* p) { p[0] = r; p[1] = g; p[2] = b; });
    }
    // A scene with structure that is not the same turned by 180 degrees.
    static void Scene(int x, int y, WORD* p)
    {
        const bool block = x > 8 && x < 22 && y > 5 && y < 16;
        // The block covers x 9 to 21 and y 6 to 15; turned by 180 degrees it lands on x 26 to 38
        // and y 20 to 29, so the two places do not overlap. The ramps to the right and down differ
        // after a turn as well. Inside the frame the brightest value is 50600, at x = 21, y = 14
        // (6000 + 10500 + 2100 + 30000 + 2000), so the clamp leaves the scene alone.
        const int base = 6000 + x * 500 + y * 150 + (block ? 30000 : 0) + ((x / 3 + y / 3) % 2) * 2000;
        p[0] = p[1] = p[2] = WORD(std::min(base, 65535));
    }
    // The file dialog's text for names in the frame folder.
    static QString Names(const QStringList& names)
    {
        // Gives the form a QFileDialog name field takes for several files: "a.tif" "b.tif".
        QStringList quoted;
        for (const QString& n : names)
            quoted << QLatin1Char('"') + n + QLatin1Char('"');
        return quoted.join(QLatin1Char(' '));
    }
    // Runs the module; the console output into *console.
    QString Run(std::string* console = nullptr)
    {
        // stackImageSequence returns after the last dialog, so the script with the answers has to
        // exist before this call. The capture starts and ends in this method; a test must not have
        // its own capture open meanwhile, as googletest allows one at a time. The short wait at
        // the end lets events queued by the run be handled before the test looks at the results.
        testing::internal::CaptureStdout();
        const QString result = w().stackImageSequence();
        const std::string out = testing::internal::GetCapturedStdout();
        if (console)
            *console = out;
        QTest::qWait(10);
        return result;
    }
    // All values of a 16-bit or float RGB file, rows from the top.
    template <typename T>
    static std::vector<T> Pixels(const QString& path, int* width = nullptr, int* height = nullptr)
    {
        // T has to match the file, WORD for 16-bit and float for float images, since the rows are
        // reinterpreted without a check. Pixel (x, y) starts at index 3 * (y * width + x). A file
        // that cannot be loaded gives an empty vector and leaves width and height untouched, so
        // callers check the size first.
        std::vector<T> values;
        const QByteArray name = QFile::encodeName(path);
        FIBITMAP* bmp = FreeImage_Load(FreeImage_GetFileType(name.constData()), name.constData());
        if (!bmp)
            return values;
        const int wd = int(FreeImage_GetWidth(bmp)), ht = int(FreeImage_GetHeight(bmp));
        for (int y = ht - 1; y >= 0; --y) {
            const T* line = reinterpret_cast<const T*>(FreeImage_GetScanLine(bmp, y));
            values.insert(values.end(), line, line + 3 * wd);
        }
        if (width)
            *width = wd;
        if (height)
            *height = ht;
        FreeImage_Unload(bmp);
        return values;
    }
    // The save answer: "Ja" count times, then "Nein".
    static void SaveTimes(CModalScript& script, int count)
    {
        // The counter is shared because the callback is still called after this function has
        // returned. The box comes after a file has been saved, so count equals the number of save
        // dialogs: with 2 the first box gets Ja (1 < 2) and the second Nein, with 1 the first box
        // gets Nein at once.
        auto asked = std::make_shared<int>(0);
        script.OnBox([&script, asked, count](QMessageBox* box) {
            if (box->text() == c_Again)
                script.Answer(c_Again, ++*asked < count ? QStringLiteral("Ja") : QStringLiteral("Nein"));
        });
    }
    // QSettings cannot be copied; returning it works because the temporary is built directly in
    // the caller's object.
    QSettings Options() { return QSettings(OptionsPath(), QSettings::IniFormat); }

    QTemporaryDir m_Dir;
    int m_iThreads = 1;
};

TEST_F(StackingRun, CalibrationMastersAreExactAverages)
{
    struct SCase
    {
        const char* type;
        std::vector<WORD> green;
        WORD mean16;
        float meanFloat;
    };
    // The 16-bit master drops the fraction: 61 / 3 = 20.33 becomes 20, and 3 / 4 becomes 0. The
    // float master keeps it, scaled to 65535: 20.33 / 65535 = 3.1027e-4 and 0.75 / 65535 =
    // 1.1444e-5.
    const SCase cases[] = {
        { "Darkframes", { 10, 20, 31 }, 20, 3.1027e-4f },
        { "Biasframes", { 0, 0, 1, 2 }, 0, 1.1444e-5f },
    };
    int run = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        QFile::remove(OptionsPath());
        ++run;
        QStringList names;
        for (size_t k = 0; k < c.green.size(); ++k) {
            names << QStringLiteral("r%1_%2.tif").arg(run).arg(k);
            WriteFlat(names.back(), WORD(1000 * (k + 1)), c.green[k], 60000);
        }
        const QString master16 = m_Dir.filePath(QStringLiteral("master%1.tiff").arg(run));
        const QString master32 = m_Dir.filePath(QStringLiteral("master%1.tif32").arg(run));
        CModalScript script;
        script.Answer(c_Type, QString::fromLatin1(c.type));
        script.FileDialogs({ Names(names), master16, master32 });
        SaveTimes(script, 2);
        const QString result = Run();
        // Two saves: the first question is answered with Ja and brings up a second save dialog,
        // the second with Nein. The tif32 suffix selects the float TIFF and is written as .tif, so
        // the result differs from the name typed and from the 16-bit .tiff.
        EXPECT_EQ(script.m_lstSeen, (QStringList{ c_Type, c_File, c_File, c_Again, c_File, c_Again }));
        EXPECT_EQ(result, m_Dir.filePath(QStringLiteral("master%1.tif").arg(run)));

        const std::vector<WORD> v16 = Pixels<WORD>(master16);
        ASSERT_EQ(v16.size(), size_t(kW * kH * 3));
        // Red is 1000, 2000 and so on: 6000 / 3 = 2000 for the darks, 10000 / 4 = 2500 for the
        // bias frames. Blue is 60000 in each frame, so its sum of 180000 or 240000 would overflow
        // a 16-bit accumulator.
        unsigned redSum = 0;
        for (size_t k = 0; k < c.green.size(); ++k)
            redSum += unsigned(1000 * (k + 1));
        for (size_t i = 0; i < v16.size(); i += 3) {
            ASSERT_EQ(v16[i], redSum / c.green.size()) << i;
            ASSERT_EQ(v16[i + 1], c.mean16) << i;
            ASSERT_EQ(v16[i + 2], 60000) << i;
        }
        const std::vector<float> v32 = Pixels<float>(result);
        ASSERT_EQ(v32.size(), size_t(kW * kH * 3));
        // the float master is linear: the exact average, no display gamma
        ASSERT_NE(MP_GetGamma(), 1.0f);
        for (size_t i = 0; i < v32.size(); i += 3)
            ASSERT_NEAR(v32[i + 1], c.meanFloat, c.meanFloat * 1e-4f + 1e-12f) << i;
        // calibration runs leave only the type
        EXPECT_EQ(Options().allKeys(), QStringList{ "darkflatlightmode" });
    }
}

// A master dark saved in any of the linear formats calibrates the light
// frames alike: the light minus the dark, the hot pixel gone. A float master
// is read as the linear average it holds, never stretched or gamma-encoded.
TEST_F(StackingRun, AMasterDarkCalibratesTheLightInEveryLinearFormat)
{
    // One hot pixel, 9000 above its neighbours in both darks. The light is the dark plus a sky
    // ramp, so subtracting the dark has to leave the sky: 24200 at the hot pixel, where the
    // uncorrected green is 33800. The different offsets per channel would show swapped channels.
    constexpr int kHotX = 20, kHotY = 12;
    const auto dark = [](int x, int y, WORD* p) {
        const bool hot = x == kHotX && y == kHotY;
        p[0] = WORD(hot ? 9500 : 500);
        p[1] = WORD(hot ? 9600 : 600);
        p[2] = WORD(hot ? 9700 : 700);
    };
    const auto sky = [](int x, int y) { return 20000 + 150 * x + 100 * y; };
    WriteFrame(QStringLiteral("dark_1.tif"), dark);
    WriteFrame(QStringLiteral("dark_2.tif"), dark);
    WriteFrame(QStringLiteral("light_1.tif"), [&](int x, int y, WORD* p) {
        dark(x, y, p);
        for (int c = 0; c < 3; ++c)
            p[c] = WORD(p[c] + sky(x, y));
    });
    const char* const formats[] = { "tiff", "tif32", "exr", "pfm" };
    for (const char* format : formats) {
        SCOPED_TRACE(format);
        QFile::remove(OptionsPath());
        // Removed so that a master listed by the previous format's run is not applied in this one.
        QFile::remove(MastersPath());
        {
            CModalScript script;
            script.Answer(c_Type, QStringLiteral("Darkframes"));
            script.FileDialogs({ Names({ "dark_1.tif", "dark_2.tif" }),
                                 m_Dir.filePath(QStringLiteral("dark.%1").arg(QLatin1String(format))) });
            ASSERT_FALSE(Run().isEmpty());
        }
        // The dark run has stored its type; left in place it would bring up the reuse box, for
        // which the next script has no answer. The master list stays, as the light run is asked
        // about applying it.
        QFile::remove(OptionsPath());
        const QString master = m_Dir.filePath(QStringLiteral("light_%1.tiff").arg(QLatin1String(format)));
        CModalScript script;
        script.Answer(c_Type, QStringLiteral("Lightframes"));
        script.Answer(c_Check, QStringLiteral("keine Prüfung"));
        script.Answer(QStringLiteral("Master-Bilder auf die Lightframes anwenden?"), QStringLiteral("Ja"));
        script.FileDialogs({ Names({ "light_1.tif" }), master });
        ASSERT_EQ(Run(), master);
        EXPECT_TRUE(script.m_lstSeen.contains(QStringLiteral("Master-Bilder auf die Lightframes anwenden?")));
        const std::vector<WORD> got = Pixels<WORD>(master);
        ASSERT_EQ(got.size(), size_t(kW * kH * 3));
        double largest = 0.0;
        // A dark left unsubtracted would differ by 500 to 700 everywhere and by more than 9000 at
        // the hot pixel, far over the limit of 80.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c)
                    largest = std::max(largest, std::abs(double(got[size_t(3 * (y * kW + x) + c)]) - sky(x, y)));
        // the light's own round trip through the brightness steps moves it a little
        EXPECT_LT(largest, 80.0);
        const size_t hot = size_t(3 * (kHotY * kW + kHotX));
        EXPECT_NEAR(double(got[hot + 1]), double(sky(kHotX, kHotY)), 80.0);
    }
}

TEST_F(StackingRun, FlatsAreAddedUnchangedNeverTurned)
{
    // the second flat is the first turned by 180 degrees: a light frame
    // would be turned back, a flat is averaged as it is
    const QString a = WriteFrame(QStringLiteral("flat_a.tif"), Scene);
    const QString b = WriteFrame(QStringLiteral("flat_b.tif"),
                                 [](int x, int y, WORD* p) { Scene(kW - 1 - x, kH - 1 - y, p); });
    const QString master = m_Dir.filePath(QStringLiteral("flats.tiff"));
    CModalScript script;
    script.Answer(c_Type, QStringLiteral("Flatframes"));
    script.FileDialogs({ Names({ "flat_a.tif", "flat_b.tif" }), master });
    std::string console;
    EXPECT_EQ(Run(&console), master);
    // The search would also hit "not flipped", so it proves that the rotation check printed no
    // verdict at all for flats.
    EXPECT_EQ(console.find("flipped"), std::string::npos);
    const std::vector<WORD> va = Pixels<WORD>(a), vb = Pixels<WORD>(b), vm = Pixels<WORD>(master);
    ASSERT_EQ(vm.size(), va.size());
    // If the second flat had been turned back, the master would equal the first flat instead of
    // the rounded-down mean of both.
    for (size_t i = 0; i < vm.size(); ++i)
        ASSERT_EQ(vm[i], (unsigned(va[i]) + vb[i]) / 2) << i;
}

TEST_F(StackingRun, FramesInNameOrderOthersLeftOut)
{
    // chosen z, notes, x, y and a frame of another size
    WriteFlat(QStringLiteral("z.tif"), 300, 300, 300);
    WriteFlat(QStringLiteral("x.tif"), 100, 100, 100);
    WriteFlat(QStringLiteral("y.tif"), 200, 200, 200);
    WriteFrame(QStringLiteral("zz_big.tif"), [](int, int, WORD* p) { p[0] = p[1] = p[2] = 60000; }, kW + 2, kH);
    QFile notes(m_Dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("exposure 30s\n");
    notes.close();
    QString proposed;
    CModalScript script;
    script.Answer(c_Type, QStringLiteral("Biasframes"));
    // The names are given out of order. Sorted, x comes first and names the proposal; plus_2
    // counts y and z, so the text file and the larger frame are gone before the name is built.
    script.FileDialogs({ Names({ "z.tif", "notes.txt", "x.tif", "y.tif", "zz_big.tif" }),
                         m_Dir.filePath(QStringLiteral("bias.tiff")) });
    script.OnFileDialog([&proposed](QFileDialog* dialog) {
        if (dialog->acceptMode() == QFileDialog::AcceptSave)
            proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    });
    std::string console;
    const QString result = Run(&console);
    EXPECT_EQ(proposed, QStringLiteral("x_plus_2_Masterbias"));
    ASSERT_EQ(result, m_Dir.filePath(QStringLiteral("bias.tiff")));
    int width = 0;
    const std::vector<WORD> v = Pixels<WORD>(result, &width);
    EXPECT_EQ(width, kW);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0], 200);   // (100 + 200 + 300) / 3, the larger frame left out
    EXPECT_NE(console.find("skipped"), std::string::npos);
}

TEST_F(StackingRun, ASingleTextFileStacksNothing)
{
    QFile notes(m_Dir.filePath(QStringLiteral("only.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("no image\n");
    notes.close();
    CModalScript script;
    script.Answer(c_Type, QStringLiteral("Darkframes"));
    script.FileDialogs({ Names({ "only.txt" }) });
    EXPECT_EQ(Run(), QString());
    EXPECT_EQ(script.m_lstSeen, (QStringList{ c_Type, c_File }));
}

TEST_F(StackingRun, OptionsDecideWhichBoxesAsk)
{
    WriteFlat(QStringLiteral("o1.tif"), 500, 500, 500);
    struct SCase
    {
        const char* name;
        QString content;      // options file text
        const char* reuse;    // answer to the reuse box
        bool reuseAsked;
        bool typeAsked;
        QStringList keysAfter;   // when the type box is cancelled
    };
    // A missing type, a text and the number 99 each count as no stored type, so the type box still
    // comes after the last settings were chosen. Choosing new settings empties the file. The null
    // QString in the last row means no file at all, which is why the reuse box stays away there.
    const SCase cases[] = {
        { "only scalefactor", "[General]\nscalefactor=1.5\n", "Letzte Einstellungen", true, true, { "scalefactor" } },
        { "new settings", "[General]\ndarkflatlightmode=2\nsharpnesscheckMode=1\n", "Neue Einstellungen", true,
          true, {} },
        { "type as text", "[General]\ndarkflatlightmode=dark\n", "Letzte Einstellungen", true, true,
          { "darkflatlightmode" } },
        { "type 99", "[General]\ndarkflatlightmode=99\n", "Letzte Einstellungen", true, true,
          { "darkflatlightmode" } },
        { "no file", QString(), "Letzte Einstellungen", false, true, {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(OptionsPath());
        if (!c.content.isNull()) {
            QFile file(OptionsPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content.toUtf8());
        }
        CModalScript script;
        script.Answer(c_Reuse, QString::fromLatin1(c.reuse));
        // Cancelling here ends the run before it writes options, so the keys compared below are
        // those left by the reuse answer alone.
        script.Answer(c_Type, QStringLiteral("Abbrechen"));
        EXPECT_EQ(Run(), QString());
        QStringList expected;
        if (c.reuseAsked)
            expected << c_Reuse;
        if (c.typeAsked)
            expected << c_Type;
        EXPECT_EQ(script.m_lstSeen, expected);
        QStringList keys = Options().allKeys();
        // a stored value read as open is left as it was
        EXPECT_EQ(keys, c.keysAfter);
    }
}

// The reuse box's "Letzte Einstellungen" does not sit where the frame-type
// box shows "Biasframes": a user clicking there out of habit is asked for the
// type instead of stacking with the last run's type.
TEST_F(StackingRun, ReusingTheLastSettingsIsNotWhereBiasFramesAre)
{
    WriteFlat(QStringLiteral("p1.tif"), 500, 500, 500);
    {
        QSettings options(OptionsPath(), QSettings::IniFormat);
        options.setValue(QStringLiteral("darkflatlightmode"), 2);
    }
    QMap<QString, QRect> at;   // box text + button text -> place in the box
    QStringList seen;
    QTimer timer;
    // The timer fires in the event loop of each open box, notes where its buttons are and clicks
    // one. Places are relative to the box, so buttons of the two boxes can be compared as if both
    // boxes opened at the same spot.
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        // A 5 ms tick can find the same box again before the click has gone through; the property
        // keeps it from being recorded and clicked twice.
        box->setProperty("answered", true);
        seen << box->text();
        const QString click = box->text() == c_Reuse ? QStringLiteral("Neue Einstellungen") : QStringLiteral("Abbrechen");
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            at[box->text() + QLatin1Char('/') + b->text()] = QRect(b->mapTo(box, QPoint(0, 0)), b->size());
            if (b->text() == click)
                chosen = b;
        }
        // The click is queued, so the box closes after this handler has returned. A box without
        // the expected button is dismissed, otherwise the modal loop would go on waiting and the
        // test would hang.
        if (chosen)
            QTimer::singleShot(0, chosen, &QAbstractButton::click);
        else
            box->done(0);
    });
    timer.start(5);
    EXPECT_EQ(Run(), QString());
    timer.stop();
    ASSERT_EQ(seen, (QStringList{c_Reuse, c_Type}));
    const QRect last = at.value(c_Reuse + QStringLiteral("/Letzte Einstellungen"));
    const QRect bias = at.value(c_Type + QStringLiteral("/Biasframes"));
    // at.value gives an empty rectangle for a text not found, which would make the overlap check
    // pass without testing anything.
    ASSERT_FALSE(last.isEmpty());
    ASSERT_FALSE(bias.isEmpty());
    EXPECT_FALSE(last.contains(bias.center())) << "Letzte Einstellungen at x " << last.x() << ", Biasframes at x "
                                               << bias.x();
}

TEST_F(StackingRun, StoredTypeAsksNothingMore)
{
    WriteFlat(QStringLiteral("d1.tif"), 500, 500, 500);
    WriteFlat(QStringLiteral("d2.tif"), 700, 700, 700);
    {
        QSettings options(OptionsPath(), QSettings::IniFormat);
        // The stored 2 is taken as dark frames, as the proposed name d1_plus_1_Masterdark shows,
        // so no type box comes up. The block ends the QSettings object and so writes the file
        // before the run.
        options.setValue(QStringLiteral("darkflatlightmode"), 2);
        options.setValue(QStringLiteral("sigmaclip"), 1);
    }
    CModalScript script;
    script.Answer(c_Reuse, QStringLiteral("Letzte Einstellungen"));
    script.FileDialogs({ Names({ "d1.tif", "d2.tif" }), m_Dir.filePath(QStringLiteral("dark.tiff")) });
    QString proposed;
    script.OnFileDialog([&proposed](QFileDialog* dialog) {
        if (dialog->acceptMode() == QFileDialog::AcceptSave)
            proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    });
    EXPECT_EQ(Run(), m_Dir.filePath(QStringLiteral("dark.tiff")));
    EXPECT_EQ(script.m_lstSeen, (QStringList{ c_Reuse, c_File, c_File, c_Again }));
    EXPECT_EQ(proposed, QStringLiteral("d1_plus_1_Masterdark"));
    const std::vector<WORD> dark = Pixels<WORD>(m_Dir.filePath(QStringLiteral("dark.tiff")));
    ASSERT_FALSE(dark.empty());
    EXPECT_EQ(dark[0], 600);
    // the keys not written this run keep their values
    EXPECT_EQ(Options().value(QStringLiteral("sigmaclip")).toInt(), 1);
}

TEST_F(StackingRun, ALinkOrAHugeFileInPlaceOfTheOptionsIsEmptied)
{
    const QString elsewhere = m_Dir.filePath(QStringLiteral("elsewhere.ini"));
    {
        QSettings other(elsewhere, QSettings::IniFormat);
        other.setValue(QStringLiteral("darkflatlightmode"), 2);
    }
    // QSettings would read and write through a link to the file behind it. That file holds a valid
    // type, so a reuse box here would show that the link had been followed.
    ASSERT_TRUE(QFile::link(elsewhere, OptionsPath()));
    std::string console;
    {
        CModalScript script;
        script.Answer(c_Type, QStringLiteral("Abbrechen"));
        EXPECT_EQ(Run(&console), QString());
        // no reuse box: the link was not read and is gone, its target untouched
        EXPECT_EQ(script.m_lstSeen, QStringList{ c_Type });
    }
    EXPECT_FALSE(QFileInfo(OptionsPath()).isSymLink());
    EXPECT_EQ(QSettings(elsewhere, QSettings::IniFormat).value(QStringLiteral("darkflatlightmode")).toInt(), 2);
    EXPECT_NE(console.find("Stacking options emptied"), std::string::npos);

    QFile huge(OptionsPath());
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(17LL << 20));
    huge.close();
    CModalScript again;
    again.Answer(c_Type, QStringLiteral("Abbrechen"));
    EXPECT_EQ(Run(&console), QString());
    EXPECT_EQ(again.m_lstSeen, QStringList{ c_Type });
    EXPECT_LT(QFileInfo(OptionsPath()).size(), 1024);
}

TEST_F(StackingRun, MemoryForFewerFramesGivesTheSameMaster)
{
    MP_InitThreadCount(8);
    QStringList names;
    for (int k = 0; k < 7; ++k) {
        names << QStringLiteral("m%1.tif").arg(k);
        WriteFrame(names.back(), [k](int x, int y, WORD* p) {
            p[0] = WORD(x * 1000 + k * 37);
            p[1] = WORD(y * 1500 + k * 11);
            p[2] = WORD((x * y * 13 + k * 101) % 65536);
        });
    }
    std::vector<std::vector<WORD>> masters;
    for (const bool small : { false, true }) {
        SCOPED_TRACE(small);
        // one frame pair: kW * kH * 6 bytes, twice
        static double s_pair = 2.0 * kW * kH * 6.0 / 1000000.0;
        // A pair is 2 * 48 * 36 * 6 = 20736 bytes, or 0.020736 MB. The small case offers 3.5
        // pairs, room for 3 whole ones, hence 3 of the 8 threads. The hook is a plain function
        // pointer, so its lambda cannot capture; s_pair has to be static to be visible in it.
        HDRMainWindow::s_pStackingAvailableMemoryMB =
            small ? +[]() { return 3.5 * s_pair; } : +[]() { return 100000.0; };
        const QString master = m_Dir.filePath(QStringLiteral("mem%1.tiff").arg(int(small)));
        CModalScript script;
        script.Answer(c_Type, QStringLiteral("Darkframes"));
        script.FileDialogs({ Names(names), master });
        std::string console;
        EXPECT_EQ(Run(&console), master);
        EXPECT_NE(console.find("Threads: 8 "), std::string::npos);
        EXPECT_EQ(console.find("Reduced to 3 threads") != std::string::npos, small) << console;
        EXPECT_EQ(console.find("Enough RAM for 3 images") != std::string::npos, small);
        masters.push_back(Pixels<WORD>(master));
        ASSERT_EQ(masters.back().size(), size_t(kW * kH * 3));
    }
    // The average must not depend on how the frames were split among the threads. The worked value
    // is red at x = 5 in the top row, index 15: the offsets 0 to 6 add up to 21, so 35000 + 777 =
    // 35777, and 35777 / 7 = 5111 with no remainder.
    EXPECT_EQ(masters[0], masters[1]);
    EXPECT_EQ(masters[0][3 * 5], (5 * 1000 * 7 + 37 * 21) / 7);
}

TEST_F(StackingRun, ATurnedLightFrameIsTurnedBack)
{
    WriteFrame(QStringLiteral("l1.tif"), Scene);
    WriteFrame(QStringLiteral("l2.tif"), [](int x, int y, WORD* p) { Scene(kW - 1 - x, kH - 1 - y, p); });
    WriteFrame(QStringLiteral("l3.tif"), Scene);
    CModalScript script;
    script.Answer(c_Type, QStringLiteral("Lightframes"));
    script.Answer(c_Check, QStringLiteral("keine Prüfung"));
    const QString master = m_Dir.filePath(QStringLiteral("light.tiff"));
    script.FileDialogs({ Names({ "l1.tif", "l2.tif", "l3.tif" }), master });
    std::string console;
    EXPECT_EQ(Run(&console), master);
    // The sharpness question comes for light frames after the files are chosen; with no check
    // wanted, the limit box is left out.
    EXPECT_EQ(script.m_lstSeen, (QStringList{ c_Type, c_File, c_Check, c_File, c_Again }));
    const QString out = QString::fromStdString(console);
    EXPECT_TRUE(out.contains(m_Dir.filePath(QStringLiteral("l2.tif")) + QStringLiteral(": 180 Congruence: ")));
    // After the two numbers the pattern demands the word flipped directly behind the dash, so "not
    // flipped" does not match.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("l2\\.tif: 180 Congruence: [0-9.e-]+ - [0-9.e-]+ - flipped"))
                    .match(out)
                    .hasMatch())
        << console;
    EXPECT_TRUE(out.contains(QStringLiteral("l3.tif: 180 Congruence: ")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("l3\\.tif: 180 Congruence: [^\\n]* - not flipped")).match(out).hasMatch());
    // turned back, the master is the scene again
    int mismatches = 0;
    // Up to 258 of the 5184 values may be more than 1500 off. Left turned, l2 would shift a plain
    // average by more than 3000 on both block areas, which is 2 * 130 pixels or 780 values, so the
    // limit would be passed.
    const std::vector<WORD> ref = Pixels<WORD>(m_Dir.filePath(QStringLiteral("l1.tif")));
    const std::vector<WORD> got = Pixels<WORD>(master);
    ASSERT_EQ(got.size(), ref.size());
    for (size_t i = 0; i < got.size(); ++i)
        mismatches += std::abs(int(got[i]) - int(ref[i])) > 1500 ? 1 : 0;
    EXPECT_LT(mismatches, int(got.size() / 20));
    EXPECT_EQ(Options().value(QStringLiteral("sharpnesscheckMode")).toInt(), 0);
    EXPECT_EQ(Options().allKeys(), (QStringList{ "darkflatlightmode", "sharpnesscheckMode" }));
}

TEST_F(StackingRun, StoredSharpnessChoicesDropTheUnsharpHalf)
{
    // ten light frames, the later ones smoother: their detail falls
    QStringList names;
    for (int k = 0; k < 10; ++k) {
        names << QStringLiteral("s%1.tif").arg(k);
        // The contrast falls from 20000 in s0 to 2900 in s9 around the same mean of 30000, so the
        // frames differ in detail and not in brightness. Neighbouring pixels of s0 are 40000 and
        // 20000.
        const int amplitude = 20000 - 1900 * k;
        WriteFrame(names.back(), [amplitude](int x, int y, WORD* p) {
            const int v = 30000 + (((x + y) % 2) ? amplitude : -amplitude) / 2;
            p[0] = p[1] = p[2] = WORD(v);
        });
    }
    {
        QSettings options(OptionsPath(), QSettings::IniFormat);
        // All three choices are stored, so the reuse box is the one question before the save. The
        // values act as light frames, check on and the unsharp half removed, as the results below
        // show.
        options.setValue(QStringLiteral("darkflatlightmode"), 4);
        options.setValue(QStringLiteral("sharpnesscheckMode"), 1);
        options.setValue(QStringLiteral("percentilsharpenMode"), 2);
    }
    QString proposed;
    CModalScript script;
    script.Answer(c_Reuse, QStringLiteral("Letzte Einstellungen"));
    script.FileDialogs({ Names(names), m_Dir.filePath(QStringLiteral("sharp.tiff")) });
    script.OnFileDialog([&proposed](QFileDialog* dialog) {
        if (dialog->acceptMode() == QFileDialog::AcceptSave)
            proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    });
    std::string console;
    EXPECT_EQ(Run(&console), m_Dir.filePath(QStringLiteral("sharp.tiff")));
    EXPECT_EQ(script.m_lstSeen, (QStringList{ c_Reuse, c_File, c_File, c_Again }));
    // five remain: s0 names the master
    EXPECT_EQ(proposed, QStringLiteral("s0_plus_4_Masterlight"));
    const QString out = QString::fromStdString(console);
    EXPECT_EQ(out.count(QStringLiteral("Remove: ")), 5);
    for (int k = 5; k < 10; ++k)
        EXPECT_TRUE(out.contains(QStringLiteral(" - ") + m_Dir.filePath(names[k]) + QStringLiteral("\n")));

    // The log lies beside the frames and ends its lines with CR LF. The comma check keeps its
    // numbers on a decimal point even where the locale writes a comma.
    QFile log(m_Dir.filePath(QStringLiteral("Stacking_log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n50-percentil   : 0.")));
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 10 + 3 + 10 + 1);
    EXPECT_FALSE(text.contains(QLatin1Char(',')));
}

TEST_F(StackingRun, TheSaveFormatIsRememberedAndOnlyWrittenFilesCount)
{
    WriteFlat(QStringLiteral("f1.tif"), 100, 200, 300);
    WriteFlat(QStringLiteral("f2.tif"), 300, 400, 500);
    struct SCase
    {
        const char* name;
        bool fresh;              // no stored format before the run
        QStringList saves;       // the save dialogs' answers
        QStringList preselected; // the filter each dialog offered
        int stored;              // "lastSavedStackFormat" afterwards, -1 none
        QString result;
    };
    const QString dir = m_Dir.path() + QLatin1Char('/');
    // Each case starts without a stored format unless it goes on from the one before.
    const SCase cases[] = {
        { "upper-case TIF", true, { dir + "one.TIF" }, { "TIFF 16-Bit (*.tiff)" }, 0, dir + "one.TIF" },
        { "tiff then jpg", true, { dir + "two.tiff", dir + "two.jpg" },
          { "TIFF 16-Bit (*.tiff)", "TIFF 16-Bit (*.tiff)" }, 1, dir + "two.jpg" },
        { "cancelled", false, { "" }, { "Jpeg 8-Bit (*.jpg)" }, 1, QString() },
    };
    // The rows build on each other: the third expects the Jpeg filter that the second stored. In
    // the second row the first save stores 0, so the second dialog still offers TIFF; the jpg then
    // stores 1 and is the result, being the last file written. A cancelled dialog leaves the
    // stored 1 alone and returns an empty path.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fresh) {
            // the same file keeps the dialog folder: only the format goes
            QSettings format(FormatPath(), QSettings::IniFormat);
            format.remove(QStringLiteral("lastSavedStackFormat"));
        }
        CModalScript script;
        script.Answer(c_Type, QStringLiteral("Darkframes"));
        script.FileDialogs(QStringList{ Names({ "f1.tif", "f2.tif" }) } + c.saves);
        QStringList offered;
        script.OnFileDialog([&offered](QFileDialog* dialog) {
            if (dialog->acceptMode() == QFileDialog::AcceptSave)
                offered << dialog->selectedNameFilter();
        });
        SaveTimes(script, int(c.saves.size()));
        EXPECT_EQ(Run(), c.result);
        EXPECT_EQ(offered, c.preselected);
        QSettings format(FormatPath(), QSettings::IniFormat);
        EXPECT_EQ(format.value(QStringLiteral("lastSavedStackFormat"), -1).toInt(), c.stored);
        if (!c.result.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(c.result));
        }
    }
}

TEST_F(StackingRun, TheFileMenuStacksAndOffersTheMaster)
{
    WriteFlat(QStringLiteral("g1.tif"), 1000, 2000, 3000);
    WriteFlat(QStringLiteral("g2.tif"), 3000, 4000, 5000);
    const int mtb = MP_GetAlignMTBSize();
    CModalScript script;
    script.Answer(c_Type, QStringLiteral("Darkframes"));
    // This question belongs to the menu action; the runs started through stackImageSequence
    // directly end with the one about another format.
    script.Answer(c_Load, QStringLiteral("Ja"));
    script.FileDialogs({ Names({ "g1.tif", "g2.tif" }), m_Dir.filePath(QStringLiteral("menu.tiff")) });
    testing::internal::CaptureStdout();
    w().stackImagesAct->trigger();
    testing::internal::GetCapturedStdout();
    QTest::qWait(20);
    EXPECT_EQ(script.m_lstSeen, (QStringList{ c_Type, c_File, c_File, c_Again, c_Load }));
    EXPECT_EQ(TestSupport::LoadedExposureNames(w()), QStringList{ "menu.tiff" });
    // The run must leave the alignment size as it found it, since the value is global and not part
    // of the stacking run.
    EXPECT_EQ(MP_GetAlignMTBSize(), mtb);
    w().saveProjectAct->setEnabled(false);
    testing::internal::CaptureStdout();
    // The window serves other tests too, so the loaded master is taken out again.
    w().resetProject();
    testing::internal::GetCapturedStdout();
}

TEST_F(StackingRun, TheCameraPreviewBrightnessCorrectsTheFirstLightFrame)
{
    // a grey ramp; the preview 0.1 brighter or darker than the frame, or none
    std::vector<WORD> frame(size_t(kW) * kH * 3);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = WORD(20000 + (i / 3) % kW * 300);
    const float average = MP_UI_GetAverageLuminance(float(kW), float(kH), frame.data());
    const float original = MP_CalcMeanLuminance(float(kW), float(kH), frame.data());
    struct SCase
    {
        const char* name;
        float preview;
        float exposure;   // expected correction, 0 for none
    };
    // The two corrections mirror each other around 0.5, 0.334 to either side. A negative preview
    // brightness stands for a frame without a preview, and the 0 beside it tells the loop to
    // expect the uncorrected brightness.
    const SCase cases[] = {
        { "preview brighter", average + 0.1f, 0.834f },
        { "preview darker", average - 0.1f, 0.166f },
        { "no preview", -1.0f, 0.0f },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        float expected = original;
        if (c.exposure > 0.0f) {
            const float e = FrameStacking::PreviewCorrectionExposure(c.preview, average);
            EXPECT_NEAR(e, c.exposure, 0.001f);
            std::vector<WORD> corrected = frame;
            ASSERT_EQ(FrameStacking::ReExpose(kW, kH, corrected.data(), corrected.data(), 0.5f, e), MP_SUCCESS);
            expected = MP_CalcMeanLuminance(float(kW), float(kH), corrected.data());
        }
        SStackingRun run;
        run.frameType = 4;
        run.threads = 1;
        std::vector<WORD> buffer = frame;
        testing::internal::CaptureStdout();
        w().prepareLightFrame(run, buffer.data(), kW, kH, c.preview, QStringLiteral("first.tif"), nullptr);
        testing::internal::GetCapturedStdout();
        // the reference brightness is taken after the correction
        EXPECT_NEAR(run.referenceBrightness, expected, 0.002f);
        // The expected value comes from the project's own correction functions; this asks
        // independently for the right direction and a change of more than 0.02.
        if (c.exposure > 0.5f) {
            EXPECT_GT(run.referenceBrightness, original + 0.02f);
        } else if (c.exposure > 0.0f) {
            EXPECT_LT(run.referenceBrightness, original - 0.02f);
        }
    }
}

TEST_F(StackingRun, WorkingFolderIsPrivate)
{
    const QString folder = HDRMainWindow::stackingWorkFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/KorrelStacking/")));
    // The slash is chopped off because with it a link would be resolved to its target and
    // isSymLink could not notice it.
    const QFileInfo info(folder.chopped(1));
    EXPECT_TRUE(info.isDir());
    EXPECT_FALSE(info.isSymLink());
    // No rights for group and others; the owner's are left out of the mask.
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

// ---- one whole run on a real X screen (Xvfb) --------------------------------------------

bool StackingOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The whole run needs an X screen. Under another platform the test skips before the base SetUp, so
// no settings file is touched.
class StackingX11 : public StackingRun
{
protected:
    void SetUp() override
    {
        if (!StackingOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        StackingRun::SetUp();
    }
    void TearDown() override
    {
        // googletest calls TearDown after a skip too. Without this condition it would set the
        // thread count to the member's starting 1, a value that SetUp had not read.
        if (StackingOnX11())
            StackingRun::TearDown();
    }
};

TEST(StackingUnderXvfb, RunsOnAFullHdScreen)
{
    if (StackingOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    // The output must report one passed test: if the filter matched nothing or the test skipped
    // itself, googletest would print 0 tests. A second test in StackingX11 would change the text
    // to 2 tests, and this string has to follow.
    TestSupport::RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("StackingX11.*"),
                              QStringLiteral("[  PASSED  ] 1 test"));
}

TEST_F(StackingX11, LightFramesFromTheFileMenuToTheLoadedMaster)
{
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    // the scene, turned by 180 degrees, again, and 10 % brighter
    WriteFrame(QStringLiteral("x1.tif"), Scene);
    WriteFrame(QStringLiteral("x2.tif"), [](int x, int y, WORD* p) { Scene(kW - 1 - x, kH - 1 - y, p); });
    WriteFrame(QStringLiteral("x3.tif"), Scene);
    // Ten percent more lifts the scene's brightest 50600 to 55660, still under 65535, so no detail
    // is clipped.
    WriteFrame(QStringLiteral("x4.tif"), [](int x, int y, WORD* p) {
        Scene(x, y, p);
        for (int c = 0; c < 3; ++c)
            p[c] = WORD(std::min(65535, p[c] * 11 / 10));
    });
    const QString master = m_Dir.filePath(QStringLiteral("x11.tiff"));
    CModalScript script;
    script.Answer(c_Type, QStringLiteral("Lightframes"));
    script.Answer(c_Check, QStringLiteral("Schärfe prüfen"));
    script.Answer(c_Limit, QStringLiteral("nicht entfernen"));
    script.Answer(c_Load, QStringLiteral("Ja"));
    SaveTimes(script, 1);
    script.FileDialogs({ Names({ "x1.tif", "x2.tif", "x3.tif", "x4.tif" }), master });
    QString proposed;
    script.OnFileDialog([&proposed](QFileDialog* dialog) {
        if (dialog->acceptMode() == QFileDialog::AcceptSave)
            proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    });
    testing::internal::CaptureStdout();
    w().stackImagesAct->trigger();
    const std::string console = testing::internal::GetCapturedStdout();
    QTest::qWait(20);
    EXPECT_EQ(script.m_lstSeen, (QStringList{ c_Type, c_File, c_Check, c_Limit, c_File, c_Again, c_Load }));
    EXPECT_EQ(proposed, QStringLiteral("x1_plus_3_Masterlight"));
    const QString out = QString::fromStdString(console);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("x2\\.tif: 180 Congruence: [^\\n]* - flipped")).match(out).hasMatch())
        << console;
    EXPECT_TRUE(out.contains(QStringLiteral("Full Stacking Time")));
    EXPECT_TRUE(QFileInfo::exists(m_Dir.filePath(QStringLiteral("Stacking_log.txt"))));
    EXPECT_EQ(TestSupport::LoadedExposureNames(w()), QStringList{ "x11.tiff" });
    // turned back and matched in brightness, the master is the scene again
    const std::vector<WORD> ref = Pixels<WORD>(m_Dir.filePath(QStringLiteral("x1.tif")));
    const std::vector<WORD> got = Pixels<WORD>(master);
    ASSERT_EQ(got.size(), ref.size());
    int mismatches = 0;
    for (size_t i = 0; i < got.size(); ++i)
        mismatches += std::abs(int(got[i]) - int(ref[i])) > 2000 ? 1 : 0;
    EXPECT_LT(mismatches, int(got.size() / 20));
    w().saveProjectAct->setEnabled(false);
    testing::internal::CaptureStdout();
    w().resetProject();
    testing::internal::GetCapturedStdout();
    w().hide();
}

} // namespace
