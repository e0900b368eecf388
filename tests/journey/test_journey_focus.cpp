// Journey 5: an eight-frame focus stack loaded with the load command and
// fused with a focus-stacking operator of the fusion dock comes closer to
// the all-sharp truth than a plain average of the frames.

#include "tests/journey/journey_support.h"

#include "gui/docks/hdr_operator_dock.h"

#include <QListWidget>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

// Scores two images made from the same eight generated frames, the program's fusion and a plain
// average, and requires the fusion to score higher. The plain test case starts the fixture's case
// under Xvfb, since that one clicks in real windows. There the frames are made first, then loaded,
// fused and written to disk, because the scoring runs in a separate Python process that reads
// files.
class JourneyFocusX11 : public CJourneyWindowTest
{
};

// measures.py fidelity: the SSIM over R, G and B ("ssim_rgb") of the image
// against the truth, -1 with *error on failure.
double FocusSsim(const QString& image, const QString& truth, QString* error)
{
    QProcess run;
    run.start(QStringLiteral("/usr/bin/python3"),
              { QStringLiteral(JOURNEY_METRICS), QStringLiteral("fidelity"), image, truth });
    // The exit code means something only once the process has ended, so the wait is tested first;
    // a script that cannot start or runs past two minutes ends here too.
    if (!run.waitForFinished(120000) || run.exitCode() != 0) {
        *error = QStringLiteral("measures.py fidelity failed: ") + QString::fromLocal8Bit(run.readAllStandardError());
        return -1.0;
    }
    const QByteArray out = run.readAllStandardOutput();
    const QJsonValue ssim = QJsonDocument::fromJson(out).object().value(QStringLiteral("ssim_rgb"));
    // Output that is no JSON parses to an empty document, whose missing value is not a double
    // either, so it is caught here as well.
    if (!ssim.isDouble()) {
        *error = QStringLiteral("measures.py fidelity gave no ssim_rgb: ") + QString::fromLocal8Bit(out);
        return -1.0;
    }
    return ssim.toDouble();
}

} // namespace

TEST(JourneyFocus, RunsUnderXvfb)
{
    // Under Xvfb this case skips itself, so the inner run cannot start another one.
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyFocusX11.*"), 1);
}

TEST_F(JourneyFocusX11, EightFramesFusedWithAFocusStackingOperator)
{
    HDRMainWindow& w = window();
    const QJsonObject made = Tool({ QStringLiteral("focus"), QStringLiteral(JOURNEY_MAKE_DATA),
                                    DataPath(QStringLiteral("set")), QStringLiteral("720"), QStringLiteral("540") });
    const QString folder = made.value(QStringLiteral("folder")).toString();
    QStringList names, paths;
    for (int i = 0; i < 8; ++i) {
        // Two digits padded with zero: i = 0 gives frame_00.tif, i = 7 gives frame_07.tif.
        names << QStringLiteral("frame_%1.tif").arg(i, 2, 10, QLatin1Char('0'));
        paths << folder + QLatin1Char('/') + names.last();
    }
    CJourneyScript script;
    // The answer for the file dialog has to be set before the trigger, as the series is checked
    // right after it returns.
    script.Files(folder, names);
    testing::internal::CaptureStdout();
    w.loadExposureLatitudeAct->trigger();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(w.m_pExposureSeries, nullptr) << script.m_lstSeen.join('|').toStdString();
    ASSERT_EQ(w.m_pExposureSeries->m_vExposures.size(), 8);

    // The user picks "Focus Stacking Pyramid MCE" in the fusion dock.
    QListWidget* list = w.m_pHDROperatorDock->m_pOperatorListWidget;
    const QList<QListWidgetItem*> items = list->findItems(QStringLiteral("Focus Stacking Pyramid MCE"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    testing::internal::CaptureStdout();
    // The item's rectangle is in viewport coordinates, so without scrolling first its centre could
    // lie outside the visible list and the click would miss.
    list->scrollToItem(items[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(items[0]).center());
    QTest::qWait(20);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(w.m_pExposureSeries->m_strFusionOperator, QStringLiteral("MP_calcPixelHDRfocusstackpyramidmce"));

    // Scored at full size against the truth.
    const bool preview = ExposureServices::PreviewMode();
    int rw = 0, rh = 0;
    const unsigned short* result = w.getFusionResult(&rw, &rh);
    ASSERT_NE(result, nullptr);
    // Preview mode is accepted as long as its scaling factor does not shrink the result.
    ASSERT_FALSE(preview && MP_GetPreviewScalingFactor() < 1.0f);
    ASSERT_EQ(rw, 720);
    ASSERT_EQ(rh, 540);
    const QString fused = DataPath(QStringLiteral("fused.tif"));
    ASSERT_TRUE(Journey::WriteJourneyTiff(fused, result, rw, rh));
    const QString average = DataPath(QStringLiteral("average.tif"));
    Tool(QStringList{ QStringLiteral("average"), average } + paths);
    QString error;
    const QString truth = folder + QStringLiteral("/truth.tif");
    const double stacked = FocusSsim(fused, truth, &error);
    // Stops at the -1 of a failed scoring, which would otherwise enter the comparison as a score.
    ASSERT_GE(stacked, 0.0) << error.toStdString();
    const double plain = FocusSsim(average, truth, &error);
    ASSERT_GE(plain, 0.0) << error.toStdString();
    EXPECT_GT(stacked, plain);
    // The expectation above does not end the test, so both scores are recorded even when it fails.
    RecordProperty("ssim_stacked", QString::number(stacked).toStdString());
    RecordProperty("ssim_average", QString::number(plain).toStdString());
}
