// The synthetic exposure series and the series export on a shown window
// with a real fused series; the external editor is a script started as a
// detached process that records its arguments.

#include "tests/gui/shell/calc_fixture.h"
#include "tests/gui/shell/export_fixture.h"
#include "tests/gui/shell/image_fixtures.h"

#include "engine/imaging/mp_layer_export.h"
#include "engine/operators/mp_params.h"
#include "gui/widgets/hdr_slider.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "gui/shell/hdr_series_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace TestSupport;

// Exposure parameters the operator received, in call order; the call
// numbered iFailAt finds no working memory, so the operator fails.
struct SEVCalls
{
    // One entry is added per matching call, so the size of this list doubles as the number of the
    // call being recorded.
    std::vector<float> vParams;
    // Both grow in step with vParams, so the same index in all three lists belongs to the same
    // operator run.
    std::vector<float> vMiddle, vBlend;
    // Counts from 1. The default 0 lets every call through, because the comparison comes after the
    // push, when the list holds at least one entry.
    int iFailAt = 0;
};

// Dispatch observer; ctx has to point to an SEVCalls that stays alive until the observer is
// detached. Dispatches of other operators return early and leave the call numbering alone.
void RecordExposureValue(const char* name, int, int, const MP_Params* p, void* ctx)
{
    auto* calls = static_cast<SEVCalls*>(ctx);
    if (std::string(name) != "MP_calcPixelExposureValue")
        return;
    calls->vParams.push_back(p->p[0][0]);
    calls->vMiddle.push_back(p->p[1][0]);
    calls->vBlend.push_back(p->p[2][1]);
    // The push above has already counted this call: with iFailAt = 2 the size is 2 during the
    // second call, and only then is the allocation failure armed. Arming it inside the observer
    // ties the failure to that one run instead of to an allocation count over the whole series.
    if (int(calls->vParams.size()) == calls->iFailAt)
        MP_SetAllocFailAt(1);
}

// Gives each test its own temporary directory and a window with no result path, no external editor
// and no plugin mode. Tests that need an editor call MakeEditor() and later read what it recorded
// through WaitForEditorArgs().
class SeriesExportTest : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        // A fatal failure here makes the test framework skip the test body, so no test writes its
        // files without a valid directory.
        ASSERT_TRUE(m_Dir.isValid());
        MP_SetDispatchObserver(nullptr, nullptr);
        window().m_pOptionsWindow->m_pDefaultPathLineEdit[HDROptionsWindow::PATH_RESULTVIDEOS]->clear();
        window().m_pOptionsWindow->m_iSelectedExternalEditor = 0;
        window().m_pOptionsWindow->m_pExternalEditorPathLineEdit[0]->clear();
        window().m_strPluginType.clear();
        window().writeLastSetting(m_Dir.path() + QStringLiteral("/x"), QStringLiteral("lastDialogPath"), true);
    }
    void TearDown() override
    {
        // The observer and the allocation failure are settings outside the window. Resetting them
        // here as well covers a test that leaves early through an ASSERT, which would otherwise
        // hand them, and a pointer to a local SEVCalls, to the next test.
        MP_SetDispatchObserver(nullptr, nullptr);
        MP_SetAllocFailAt(0);
        window().m_strPluginType.clear();
        window().m_pOptionsWindow->m_pExternalEditorPathLineEdit[0]->clear();
        CCalcWindowTest::TearDown();
    }
    QString file(const QString& name) const { return m_Dir.filePath(name); }

    // An editor script that writes its arguments, one a line, to a file.
    QString MakeEditor()
    {
        const QString script = file(QStringLiteral("editor.exe"));
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The arguments go to a ".tmp" file first and are renamed when complete.
        // WaitForEditorArgs() takes the mere existence of the final name as the signal, so writing
        // to it directly could let the test read half a list. The quoted "$@" keeps a path with
        // spaces on one line.
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"%1.tmp\"\nmv \"%1.tmp\" \"%1\"\n")
                    .arg(argsFile())
                    .toUtf8());
        // Closing flushes the script and ends write access; Linux refuses to execute a file that
        // is still open for writing.
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        // Index 0 matches the editor that SetUp() selected.
        window().m_pOptionsWindow->m_pExternalEditorPathLineEdit[0]->setText(script);
        return script;
    }
    QString argsFile() const { return m_Dir.filePath(QStringLiteral("args.txt")); }
    // Polls until the script's file exists or ms have passed, and returns an empty list if nothing
    // was written. Tests which expect no editor therefore wait the full time and pass a short one.
    // The wait runs in qWait, so the window keeps handling its events meanwhile.
    QStringList WaitForEditorArgs(int ms = 5000) const
    {
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(argsFile()) && clock.elapsed() < ms)
            QTest::qWait(20);
        QFile f(argsFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The framework builds a new fixture object for each test, so the directory starts empty and
    // an args.txt from an earlier test can't be mistaken for a new one. It is removed with the
    // fixture.
    QTemporaryDir m_Dir;
};

// Three images over "(-2 .. 0 EV .. +2)" by gamma: the exponents 3.0, 1.126
// and 0.35 applied to the shown result through the table; only the last "."
// starts the extension.
TEST_F(SeriesExportTest, GammaSeriesUsesTheRangeExponents)
{
    MakeSeries(3);
    int w = 0, h = 0;
    const unsigned short* source = window().getDisplayedImage(&w, &h);
    ASSERT_NE(source, nullptr);
    // A copy is taken because the pointer refers to the window's own buffer, while the comparison
    // runs after the export. There are three samples per pixel, hence w * h * 3.
    const std::vector<unsigned short> original(source, source + size_t(w) * h * 3);

    QStringList questions;
    // The answers are queued before the call, since createExposureSeries() waits in its questions,
    // and they follow the order in which the questions appear.
    ClickButtons({QStringLiteral("Drei"), QStringLiteral("(-2 .. 0 EV .. +2)"), QStringLiteral("Gamma Korrektur"),
                  QStringLiteral("Nein")},
                 &questions);
    window().createExposureSeries(file(QStringLiteral("a.b.tiff")));
    EXPECT_EQ(questions, QStringList({QStringLiteral("Wie viele Belichtungen soll die Belichtungsreihe beinhalten?"),
                                      QStringLiteral("Welchen Belichtungsumfang soll die erzeugte Belichtungsreihe haben?"),
                                      QStringLiteral("Welches Verfahren soll verwendet werden?"),
                                      QStringLiteral("Soll die erzeugte Belichtungsreihe in Ihrem externen Editor "
                                                     "geöffnet werden?")}));

    // The ends are 3.0 and 0.35; the middle blends them with weight sqrt(0.5) = 0.7071 on the
    // lower end: 0.2929 * 3.0 + 0.7071 * 0.35 = 0.8787 + 0.2475 = 1.126.
    const float exponents[] = {3.0f, (1.0f - std::sqrt(0.5f)) * 3.0f + std::sqrt(0.5f) * 0.35f, 0.35f};
    EXPECT_NEAR(exponents[1], 1.126f, 0.0005f);
    std::vector<unsigned short> table(65536);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const UBitmap b = LoadFile(file(QStringLiteral("a.b_%1.tiff").arg(i + 1, 2, 10, QLatin1Char('0'))));
        ASSERT_TRUE(b);
        ASSERT_EQ(int(FreeImage_GetWidth(b.get())), w);
        MP_CalcGammaTable16(exponents[i], table.data());
        // Checks every 131st pixel on all three channels. p counts pixels row by row, so p % w is
        // the column and p / w the row. The match must be exact, as both sides come from the same
        // table.
        for (int p = 0; p < w * h; p += 131)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(Sample(b.get(), p % w, p / w, c), table[original[3 * size_t(p) + c]]) << p;
    }
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("a.b_04.tiff"))));
}

// By exposure value the operator gets 0.4, 0.5 and 0.6; an image whose
// operator run fails is reported and not written; a typed name without
// extension takes the preselected filter's.
TEST_F(SeriesExportTest, ExposureValueSeriesChecksTheOperator)
{
    MakeSeries(3);
    SEVCalls calls;
    calls.iFailAt = 2;
    // From here on the observer holds the address of the local calls; it is detached right after
    // the export, before the results are examined.
    MP_SetDispatchObserver(&RecordExposureValue, &calls);
    SDialogSeen seen;
    ClickButtons({QStringLiteral("Drei"), QStringLiteral("(-2 .. 0 EV .. +2)"), QStringLiteral("Belichtung (EV)"),
                  QStringLiteral("Nein")});
    AnswerSaveDialog(file(QStringLiteral("ev")), &seen);
    // The dialog comes after the three questions.
    QStringList errors;
    {
        // The inner block ends the progress recording with the export; the errors are copied out
        // before the recorder goes out of scope.
        CProgressTexts progress({18});
        window().createExposureSeries();
        errors = progress.errors();
    }
    MP_SetDispatchObserver(nullptr, nullptr);
    EXPECT_EQ(seen.strTitle, QStringLiteral("Belichtungsreihe exportieren"));
    EXPECT_EQ(seen.strFilter, QStringLiteral("TIFF 16-Bit (*.tiff)"));
    EXPECT_EQ(seen.lstFilters, QStringList({"Jpeg 8-Bit (*.jpg)", "TIF 8-Bit (*.tif)", "Webp 8-Bit (*.webp)",
                                            "TIFF 16-Bit (*.tiff)"}));
    // Three recorded runs show that the failure of the second doesn't stop the series. It is an
    // ASSERT because the lines below index the list.
    ASSERT_EQ(calls.vParams.size(), 3u);
    EXPECT_FLOAT_EQ(calls.vParams[0], 0.4f);
    EXPECT_FLOAT_EQ(calls.vParams[1], 0.5f);
    EXPECT_FLOAT_EQ(calls.vParams[2], 0.6f);
    EXPECT_EQ(calls.vMiddle, std::vector<float>(3, 0.5f));
    EXPECT_EQ(calls.vBlend, std::vector<float>(3, 100.0f));
    // The failed image leaves a gap in the numbering: the third keeps _03 and doesn't move up to
    // _02.
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("ev_01.tiff"))));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("ev_02.tiff"))));
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("ev_03.tiff"))));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("ev_02.tiff")));
    // The setting keeps the directory of the chosen file, without the file name.
    EXPECT_EQ(window().readLastSetting(QStringLiteral("lastDialogPath")), m_Dir.path());
}

// Eleven images: _01 to _11; preview mode and view state end as they began.
TEST_F(SeriesExportTest, ElevenImagesAndThePreviewModeComesBack)
{
    MakeSeries(3);
    ExposureServices::SetPreviewMode(true);
    g_Options.m_bPreviewMode = true;
    // With a factor of 1 the preview would be as large as the full image, and the width check at
    // the end could not tell the two apart.
    ASSERT_LT(MP_GetPreviewScalingFactor(), 1.0f);
    // a zoom of the user's own: the handle's release reports it and the fit
    // goes off (a fitted view would be fitted again)
    HDRSlider* zoom = window().m_pImagePreview->zoomSlider();
    zoom->setValueRel(0.25f);
    zoom->sliderUpdated();
    ASSERT_FALSE(window().m_pImagePreview->isFitChecked());
    ClickButtons({QStringLiteral("Elf"), QStringLiteral("(-1 .. 0 EV .. +1)"), QStringLiteral("Gamma Korrektur"),
                  QStringLiteral("Nein")});
    window().createExposureSeries(file(QStringLiteral("s.tif")));
    EXPECT_TRUE(g_Options.m_bPreviewMode);
    EXPECT_NEAR(window().m_pImagePreview->zoomSlider()->valueRel(), 0.25f, 0.002f);
    // The two-digit padding makes sorting by name equal to sorting by number, so _10 and _11 come
    // after _09.
    QStringList names = QDir(m_Dir.path()).entryList({QStringLiteral("s_*.tif")}, QDir::Files, QDir::Name);
    QStringList expected;
    for (int i = 1; i <= 11; ++i)
        expected.append(QStringLiteral("s_%1.tif").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(names, expected);
    // Written from the full-size result while preview mode was off.
    const UBitmap b = LoadFile(file(QStringLiteral("s_06.tif")));
    ASSERT_TRUE(b);
    EXPECT_EQ(int(FreeImage_GetWidth(b.get())), kW);
}

// Covers two early exits: cancelling the second question, and an allocation failure after all
// three questions were answered. Both runs use the same file name, so one directory check at the
// end serves both.
TEST_F(SeriesExportTest, CancelledQuestionOrMissingWorkingImageWritesNothing)
{
    MakeSeries(3);
    ClickButtons({QStringLiteral("Drei"), QStringLiteral("Abbrechen")});
    window().createExposureSeries(file(QStringLiteral("c.tif")));

    QStringList seen;
    // The fourth button, "Ok", closes the message about missing memory, whose text therefore ends
    // up as seen[3].
    ClickButtons({QStringLiteral("Drei"), QStringLiteral("(-2 .. 0 EV .. +2)"), QStringLiteral("Gamma Korrektur"),
                  QStringLiteral("Ok")},
                 &seen);
    MP_SetAllocFailAt(1);
    window().createExposureSeries(file(QStringLiteral("c.tif")));
    MP_SetAllocFailAt(0);
    EXPECT_TRUE(QDir(m_Dir.path()).entryList({QStringLiteral("c*")}, QDir::Files).isEmpty());
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[3], QStringLiteral("Nicht genug Arbeitsspeicher vorhanden."));
}

// Twelve exposures: _01 to _12, the first opaque, the others with weight
// plus painted weight as alpha, each with the master's metadata; the editor
// receives the list.
TEST_F(SeriesExportTest, ExportWritesEveryExposureWithItsWeightAndStartsTheEditor)
{
    using namespace ImageFixtures;
    CExposureSeries* series = MakeSeries(12);
    const QString master = file(QStringLiteral("master.jpg"));
    ASSERT_TRUE(WriteMasterJpeg(master, 40, 30, [](int x, int y) { return std::array<int, 3>{x * 6, y * 8, 90}; }));
    ASSERT_NE(series->m_pMaster, nullptr);
    // The export is pointed at the file just written, so that the metadata compared further down
    // has a known source.
    series->m_pMaster->m_strFilePath = master;
    ASSERT_GE(MP_GetPreviewScalingFactor(), 0.0f);
    for (int k = 0; k < 12; ++k) {
        CExposure* e = series->m_vExposures[k];
        ASSERT_NE(e->m_pManualWeight, nullptr);
        // Pixel 0 gets a strong negative value and pixel 1 a positive one that grows with the
        // exposure, up to 11000. Together they exercise the lower clamp and a different sum for
        // each exposure.
        e->m_pManualWeight[0] = -30000;
        e->m_pManualWeight[1] = short(1000 * k);
    }
    MakeEditor();
    window().exportExposureSeries(file(QStringLiteral("x.tif")));
    QStringList expected;
    for (int k = 1; k <= 12; ++k)
        expected.append(QDir::toNativeSeparators(file(QStringLiteral("x_%1.tif").arg(k, 2, 10, QLatin1Char('0')))));
    // The script's own path is not part of "$@", so the list holds just the image paths, in number
    // order and with native separators.
    EXPECT_EQ(WaitForEditorArgs(), expected);

    // Selects the buffers to compare with: the full-size ones if the preview is scaled down,
    // otherwise the preview ones.
    const bool full = MP_GetPreviewScalingFactor() < 1.0f;
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const CExposure* e = series->m_vExposures[k];
        const int w = full ? series->m_iWidth : e->m_iPreviewWidth;
        const int h = full ? series->m_iHeight : e->m_iPreviewHeight;
        const unsigned short* weight = full ? e->m_pWeight : e->m_pWeightPreview;
        const short* painted = full ? e->m_pManualWeight : e->m_pManualWeightPreview;
        const unsigned short* image = full ? e->m_pImage : e->m_pPreview;
        const UBitmap b = LoadFile(expected[k]);
        ASSERT_TRUE(b);
        EXPECT_EQ(ReadFileMetadata(expected[k]).get("Exif.Image.Model"), c_szModel);
        ASSERT_EQ(int(FreeImage_GetWidth(b.get())), w);
        ASSERT_EQ(int(FreeImage_GetHeight(b.get())), h);
        // The step is 1 up to pixel 4 and 173 after that (0, 1, 2, 3, 4, 177, ...), so the two
        // hand-painted pixels are sure to be compared.
        for (int p = 0; p < w * h; p += (p < 4 ? 1 : 173)) {
            // The sum is formed in int and clamped before the shift to 8 bits: 40000 + 11000 =
            // 51000 gives 199, while 20000 - 30000 becomes 0 and does not wrap around. The first
            // exposure ignores its weights altogether.
            const int alpha = k == 0 ? 255 : std::clamp(int(weight[p]) + int(painted[p]), 0, 65535) >> 8;
            ASSERT_EQ(Sample(b.get(), p % w, p / w, 3), alpha) << p;
            ASSERT_EQ(Sample(b.get(), p % w, p / w, 1), image[3 * size_t(p) + 1] >> 8) << p;
        }
    }
}

// The editor is configured here, so an empty argument list means that the export was refused, not
// that there was nothing to start.
TEST_F(SeriesExportTest, FilterPluginModeRefusesTheExport)
{
    MakeSeries(3);
    MakeEditor();
    window().m_strPluginType = QStringLiteral("FILTER");
    QString notice;
    AnswerNextMessageBox(&notice);
    window().exportExposureSeries(file(QStringLiteral("f.tif")));
    EXPECT_EQ(notice, QStringLiteral("Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das "
                                     "Filter-Plugin versandt werden."));
    EXPECT_TRUE(QDir(m_Dir.path()).entryList({QStringLiteral("f*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(WaitForEditorArgs(300).isEmpty());
}

// Without an editor the user is asked for one; cancelled, the files stay
// and nothing starts.
TEST_F(SeriesExportTest, WithoutEditorTheFilesStayAndNothingStarts)
{
    MakeSeries(3);
    const QString script = MakeEditor();
    // The script stays on disk but is no longer entered in the options, which is what makes the
    // export ask for a program.
    window().m_pOptionsWindow->m_pExternalEditorPathLineEdit[0]->clear();
    SDialogSeen seen;
    AnswerSaveDialog(QString(), &seen);
    window().exportExposureSeries(file(QStringLiteral("n.tiff")));
    EXPECT_EQ(seen.iCount, 1);
    EXPECT_EQ(seen.strTitle, QStringLiteral("Programm auswählen"));
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("n_%1.tiff").arg(k, 2, 10, QLatin1Char('0')))));
    EXPECT_TRUE(WaitForEditorArgs(300).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(script));
}

// Needs no window. Two digits are a minimum width, so 123 is written in full, and a dot in a
// directory name, as in "/p.d/x", does not count as the start of an extension.
TEST(SeriesFileNames, NumberedNamesKeepEverythingBeforeTheLastDot)
{
    using SeriesFiles::NumberedName;
    EXPECT_EQ(NumberedName(QStringLiteral("/p/Bild.tiff"), 1), QStringLiteral("/p/Bild_01.tiff"));
    EXPECT_EQ(NumberedName(QStringLiteral("/p/a.b.tif"), 11), QStringLiteral("/p/a.b_11.tif"));
    EXPECT_EQ(NumberedName(QStringLiteral("/p/x.tif"), 123), QStringLiteral("/p/x_123.tif"));
    EXPECT_EQ(NumberedName(QStringLiteral("/p.d/x"), 2), QStringLiteral("/p.d/x_02"));
}

} // namespace
