// Journey: a new user's bracket, focus set and hand-held set, each loaded
// with the load command and the program's defaults (no operator chosen):
// the bracket fuses with the weight preset the exposure dock shows (its
// MEF-SSIM printed beside the plain average's), the focus set's default look
// stays close to the fused picture, and the hand-held set comes out aligned
// with a crop no wider than the frames moved. The sets come from
// other photos and seeds than the other journeys'. Figures are printed with
// enfuse's on the same frames where enfuse is installed.

#include "tests/journey/journey_support.h"

#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "model/fusion_services.h"
#include "model/postprocessing.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdio>

namespace {

using Journey::CJourneyScript;

// Fixture whose steps build on one another: MakeSet has the tool write the photographs, Load opens
// them through the window's own load command, WriteFused saves the result as a TIFF, and Measure
// hands such files to a Python script that returns one number. WriteFused therefore needs a Load
// that succeeded.
class JourneyNewUserSetsX11 : public Journey::CJourneyWindowTest
{
protected:
    // One set of the photo generator; its folder and frames.
    QStringList MakeSet(const QString& kind, int w, int h, const QString& photo, int seed, QString* folder)
    {
        // The arguments are positional. The target folder depends on the kind alone ("set_bracket"
        // for "bracket"), whatever the photo and seed.
        const QJsonObject made = Tool({ QStringLiteral("set"), QStringLiteral(JOURNEY_MAKE_DATA),
                                        DataPath(QStringLiteral("set_") + kind), kind, QString::number(w),
                                        QString::number(h), photo, QString::number(seed) });
        *folder = made.value(QStringLiteral("folder")).toString();
        QStringList names;
        // If the reply has no "files", the list stays empty, and the callers' size checks stop the
        // test.
        for (const QJsonValue& v : made.value(QStringLiteral("files")).toArray())
            names << v.toString();
        return names;
    }
    // The frames loaded with the load command; false when the series is not all there.
    bool Load(CJourneyScript& script, const QString& folder, const QStringList& names)
    {
        script.Files(folder, names);
        // GoogleTest allows one stdout capture at a time, so Load must not be called while the
        // caller has a capture open.
        testing::internal::CaptureStdout();
        // The script must already hold its answer for the file dialog, because the series is read
        // as soon as trigger() returns.
        window().loadExposureLatitudeAct->trigger();
        m_strLoadLog = testing::internal::GetCapturedStdout();
        const CExposureSeries* series = window().m_pExposureSeries;
        // Only the number of exposures is compared, so a single frame that failed to load makes
        // this false.
        return series && series->m_vExposures.size() == names.size();
    }
    // The fusion result at full size written to a file; empty on failure.
    QString WriteFused(const QString& name, int* w = nullptr, int* h = nullptr)
    {
        int rw = 0, rh = 0;
        const unsigned short* result = window().getFusionResult(&rw, &rh);
        // The conditions below run in order: a null result is never written, and neither is a
        // preview scaled below 1.0 (at 0.5 an 800 x 600 set would not be full size). Preview mode
        // at factor 1.0 is accepted.
        const QString path = DataPath(name);
        if (!result || (ExposureServices::PreviewMode() && MP_GetPreviewScalingFactor() < 1.0f) ||
            !Journey::WriteJourneyTiff(path, result, rw, rh))
            return {};
        // The sizes are set only on success; after a failure the caller's variables keep their old
        // values.
        if (w)
            *w = rw;
        if (h)
            *h = rh;
        return path;
    }
    // Returns the value under the key in the script's JSON. -1.0 stands for no value: a failed or
    // overlong run also reports a test failure, while a missing key gives -1.0 silently.
    double Measure(const QStringList& arguments, const char* key)
    {
        QProcess run;
        run.start(QStringLiteral("/usr/bin/python3"), QStringList{ QStringLiteral(JOURNEY_METRICS) } + arguments);
        if (!run.waitForFinished(120000) || run.exitCode() != 0) {
            ADD_FAILURE() << "measures.py failed: " << run.readAllStandardError().toStdString();
            return -1.0;
        }
        return QJsonDocument::fromJson(run.readAllStandardOutput()).object().value(QLatin1String(key)).toDouble(-1.0);
    }
    // enfuse's result on the frames, or empty when enfuse is not installed.
    QString Enfuse(const QStringList& frames, const QStringList& options, const QString& name)
    {
        // A missing enfuse is no failure. The empty path makes callers skip the measurement and
        // leave their figure at -1; a run that times out or ends with an error gives the same.
        if (!QFileInfo(QStringLiteral("/usr/bin/enfuse")).isExecutable())
            return {};
        QProcess run;
        const QString out = DataPath(name);
        run.start(QStringLiteral("/usr/bin/enfuse"), options + QStringList{ QStringLiteral("-o"), out } + frames);
        if (!run.waitForFinished(300000) || run.exitCode() != 0)
            return {};
        return out;
    }

    // Output of the latest Load, kept after a failed one too, for the messages of later checks.
    std::string m_strLoadLog;
};

// The alignment's crop lines of a load log.
std::string CropLines(const std::string& log)
{
    // Keeps the log's line order; a line matching several of the patterns is added once.
    std::string out;
    for (const QString& line : QString::fromStdString(log).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("T: ")) || line.contains(QStringLiteral("Size")) ||
            line.contains(QStringLiteral("Alignment Pass")) || line.contains(QStringLiteral("to Master")))
            out += line.toStdString() + "\n";
    return out;
}

// The load dialog is given a folder and bare names, but the measuring tools need full paths, in
// the same order.
QStringList InFolder(const QString& folder, const QStringList& names)
{
    QStringList paths;
    for (const QString& n : names)
        paths << folder + QLatin1Char('/') + n;
    return paths;
}

} // namespace

TEST(JourneyNewUserSets, RunsUnderXvfb)
{
    // On X11 this case must skip, or the run it starts could start another. The filter below names
    // the fixture's suite, which this case is not part of.
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyNewUserSetsX11.*"), 3, 400000);
}

TEST_F(JourneyNewUserSetsX11, ABracketFusesWithTheWeightPresetTheExposureDockShows)
{
    QString folder;
    const QStringList names = MakeSet(QStringLiteral("bracket"), 800, 600, QStringLiteral("Wine_by_Jakkub_Mede.jpg"),
                                      17, &folder);
    ASSERT_EQ(names.size(), 5);
    CJourneyScript script;
    ASSERT_TRUE(Load(script, folder, names)) << script.m_lstSeen.join('|').toStdString();
    CExposureSeries& series = *window().m_pExposureSeries;
    HDRExposureDockWidget& dock = *window().m_pExposureSeriesDock;
    // The fusion of the load applied the preset the exposure dock shows.
    EXPECT_EQ(FusionServices::WeightPreset(), dock.weightPresetIndex());
    // Reads the weights afresh at each call, so the same lambda serves before and after the
    // recalculation. It holds a reference to the series and is valid only while the window keeps
    // that object.
    const auto weights = [&series]() {
        std::vector<float> w;
        for (const CExposure* e : series.m_vExposures)
            w.push_back(e->m_fGlobalWeight);
        return w;
    };
    // "equal": every exposure weighs 1.
    ASSERT_EQ(dock.weightPresetIndex(), 1);
    for (float v : weights())
        EXPECT_FLOAT_EQ(v, 1.0f);

    const QString fused = WriteFused(QStringLiteral("bracket_fused.tif"));
    ASSERT_FALSE(fused.isEmpty());
    const QStringList frames = InFolder(folder, names);
    const QString average = DataPath(QStringLiteral("bracket_average.tif"));
    Tool(QStringList{ QStringLiteral("average"), average } + frames);
    // The same measure over the same frames for fusion, average and enfuse makes the three scores
    // comparable. Only the fused one is checked; the others are printed for reference.
    const double score = Measure(QStringList{ QStringLiteral("mef"), fused } + frames, "mef_ssim");
    const double plain = Measure(QStringList{ QStringLiteral("mef"), average } + frames, "mef_ssim");
    double peer = -1.0;
    const QString enfused = Enfuse(frames, {}, QStringLiteral("bracket_enfuse.tif"));
    if (!enfused.isEmpty())
        peer = Measure(QStringList{ QStringLiteral("mef"), enfused } + frames, "mef_ssim");
    std::fprintf(stderr, "bracket MEF-SSIM: fused %.4f, plain average %.4f, enfuse %.4f (-1: not installed), "
                         "operator %s, weight preset %d\n",
                 score, plain, peer, series.m_strFusionOperator.toUtf8().constData(), dock.weightPresetIndex());
    // Also rejects the -1.0 of a failed measurement.
    EXPECT_GT(score, 0.0);

    // A preset the dock is set to without its signal (as a project sets it)
    // is the one the next run applies: the middle tones weigh most.
    dock.ResetPresetToIndex(7);
    testing::internal::CaptureStdout();
    // The weights are read straight after this call, so the recalculation has to be finished when
    // it returns.
    window().recalculateSeries(true, false);
    testing::internal::GetCapturedStdout();
    const std::vector<float> midtone = weights();
    for (float v : midtone)
        EXPECT_LE(v, 1.0f);
    // Shows that the new preset replaced "equal": five weights of 1 give 1.05 < 1 and fail, while
    // a range from 0.90 to 1.0 gives 0.95 < 1.0 and passes.
    EXPECT_LT(*std::min_element(midtone.begin(), midtone.end()) + 0.05f,
              *std::max_element(midtone.begin(), midtone.end()));
}

TEST_F(JourneyNewUserSetsX11, TheDefaultLookKeepsTheFusedFocusSet)
{
    QString folder;
    QStringList names = MakeSet(QStringLiteral("focus"), 800, 600, QStringLiteral("Dragonfly_by_Bolly.jpg"), 23,
                                &folder);
    // The reference picture must not be loaded as a frame, or the fusion would contain the very
    // answer it is measured against.
    names.removeAll(QStringLiteral("truth.tif"));
    ASSERT_EQ(names.size(), 8);
    const QString truth = folder + QStringLiteral("/truth.tif");
    CJourneyScript script;
    ASSERT_TRUE(Load(script, folder, names)) << script.m_lstSeen.join('|').toStdString();
    const QString fused = WriteFused(QStringLiteral("focus_fused.tif"));
    ASSERT_FALSE(fused.isEmpty());

    // The post-processing view with the look it starts with.
    testing::internal::CaptureStdout();
    const bool shown = Journey::ClickToolBarAction(window(), window().postProcessingAct);
    // The capture is closed before the ASSERT, since a failed ASSERT leaves the test at once and
    // would leave stdout captured.
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(shown);
    ASSERT_NE(window().m_pCurrentPostProcessing, nullptr);
    const std::string look = window().m_pCurrentPostProcessing->GetDisplayName().toStdString();
    int pw = 0, ph = 0;
    const unsigned short* pixels = nullptr;
    // Asks again for up to 20 seconds while the image is still null; the same call fills in its
    // size.
    ASSERT_TRUE(QTest::qWaitFor([&]() {
        pixels = window().getPostProcessedImage(&pw, &ph);
        return pixels != nullptr;
    }, 20000));
    const QString withLook = DataPath(QStringLiteral("focus_look.tif"));
    ASSERT_TRUE(Journey::WriteJourneyTiff(withLook, pixels, pw, ph));
    // The truth is 800 x 600, and a pixel by pixel comparison needs equal sizes.
    ASSERT_EQ(pw, 800);
    ASSERT_EQ(ph, 600);

    const double plain = Measure({ QStringLiteral("fidelity"), fused, truth }, "psnr_db");
    const double looked = Measure({ QStringLiteral("fidelity"), withLook, truth }, "psnr_db");
    // Measures the look alone, without the fusion's own error. The 30 dB asked for below means an
    // RMS difference of about 3.2 % of the peak value (10^(-30/20) = 0.032).
    const double change = Measure({ QStringLiteral("fidelity"), withLook, fused }, "psnr_db");
    double peer = -1.0;
    // These options make enfuse weigh by local contrast alone and take each pixel from one frame,
    // its usual setup for focus stacks.
    const QString enfused = Enfuse(InFolder(folder, names),
                                   { QStringLiteral("--exposure-weight=0"), QStringLiteral("--saturation-weight=0"),
                                     QStringLiteral("--contrast-weight=1"), QStringLiteral("--hard-mask") },
                                   QStringLiteral("focus_enfuse.tif"));
    if (!enfused.isEmpty())
        peer = Measure({ QStringLiteral("fidelity"), enfused, truth }, "psnr_db");
    std::fprintf(stderr, "focus PSNR against the truth: fused %.2f dB, with the look \"%s\" %.2f dB, "
                         "look against fused %.2f dB, enfuse %.2f dB (-1: not installed)\n",
                 plain, look.c_str(), looked, change, peer);
    // The look a new user starts with is subtle.
    EXPECT_GE(change, 30.0);
    // The look may cost at most 1 dB against the truth: with the fusion at 38 dB, 37 dB still
    // passes. That is about 12 % more RMS error.
    EXPECT_GE(looked, plain - 1.0);
}

TEST_F(JourneyNewUserSetsX11, AHandHeldSetIsAlignedAndCroppedByNoMoreThanTheFramesMoved)
{
    QString folder;
    QStringList names = MakeSet(QStringLiteral("align"), 800, 600, QStringLiteral("life_by_Aitzol_Berasategi.jpg"),
                                31, &folder);
    ASSERT_EQ(names.size(), 5);
    // The frames are turned: the rotation correction ticked in the RAW
    // development window first.
    CJourneyScript script;
    // Becomes true only if a click here turned the box on, so the test relies on the correction
    // being off at the start.
    bool rotationTicked = false;
    script.OnDialog([&rotationTicked](QDialog* dialog) {
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("Kamerarotation korrigieren") && !box->isChecked()) {
                // Clicks near the left edge at half height, where the tick box is drawn; the
                // middle of a wide check box can lie beyond its label, where Qt ignores clicks.
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
                rotationTicked = box->isChecked();
            }
        return false;
    });
    testing::internal::CaptureStdout();
    // Has to come before Load, as the frames are aligned while they load.
    window().rawDevelopmentAct->trigger();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(rotationTicked) << script.m_lstSeen.join('|').toStdString();
    ASSERT_TRUE(Load(script, folder, names)) << script.m_lstSeen.join('|').toStdString();
    const CExposureSeries& series = *window().m_pExposureSeries;
    ASSERT_NE(series.m_pMaster, nullptr);
    const QString master = series.m_pMaster->GetFilePath();
    // The master is known by its full path, the set by bare names. The index tells the tool which
    // frame the movements are measured from; -1 would mean the master is not in this set.
    const int masterIndex = names.indexOf(QFileInfo(master).fileName());
    ASSERT_GE(masterIndex, 0) << master.toStdString();

    int rw = 0, rh = 0;
    const QString fused = WriteFused(QStringLiteral("align_fused.tif"), &rw, &rh);
    ASSERT_FALSE(fused.isEmpty());
    const QJsonObject placed = Tool({ QStringLiteral("register"), fused, master });
    const QJsonObject bound = Tool({ QStringLiteral("alignbound"), folder + QStringLiteral("/truth.json"),
                                     QString::number(masterIndex) });
    // The default of -1 makes a missing value fail the check for at least 0; the upper limit of
    // 0.5 alone would let it pass.
    const double rms = placed.value(QStringLiteral("rms")).toDouble(-1.0);
    std::fprintf(stderr, "aligned set: %d x %d of 800 x 600, crop left %d top %d right %d bottom %d "
                         "(frames moved up to %.1f %.1f %.1f %.1f px), fused interior off by %.3f px RMS "
                         "(largest %.3f) over %d patches\n",
                 rw, rh, placed.value("x0").toInt(), placed.value("y0").toInt(), placed.value("right").toInt(),
                 placed.value("bottom").toInt(), bound.value("left").toDouble(), bound.value("top").toDouble(),
                 bound.value("right").toDouble(), bound.value("bottom").toDouble(), rms,
                 placed.value("max").toDouble(), placed.value("patches").toInt());
    // Demands enough matched patches, so that the RMS below does not rest on a few lucky spots.
    EXPECT_GE(placed.value(QStringLiteral("patches")).toInt(), 20) << m_strLoadLog.substr(0, 3000);
    EXPECT_GE(rms, 0.0);
    EXPECT_LE(rms, 0.5) << m_strLoadLog.substr(0, 6000);
    for (const char* side : { "left", "top", "right", "bottom" }) {
        // The tool reports the left and top crop as "x0" and "y0", but right and bottom under the
        // side's own name. The std::string makes == compare text instead of pointers.
        const char* key = side == std::string("left") ? "x0" : side == std::string("top") ? "y0" : side;
        // Each side may lose the frames' largest movement plus 2 pixels: with 6.4 px of movement,
        // a crop of 8 passes and 9 fails.
        EXPECT_LE(placed.value(QLatin1String(key)).toInt(), bound.value(QLatin1String(side)).toDouble() + 2.0)
            << side << "\n" << CropLines(m_strLoadLog);
    }
}
