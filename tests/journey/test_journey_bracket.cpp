// Journey 1: a new user loads a five-frame exposure bracket whose frames are
// shifted by up to 12 px and turned by 0.3 degrees, with the load command;
// the series comes out aligned, and fusing it with the fusion dock's
// "Durchschnitt" and a weight preset of the exposure dock scores a higher
// MEF-SSIM than a plain average of the frames.

#include "tests/journey/journey_support.h"

#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/widgets/gui_combobox.h"
#include "model/exposure_services.h"

#include <QCheckBox>
#include <QListWidget>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

class JourneyBracketX11 : public CJourneyWindowTest
{
};

// The frames of the series as the fusion sees them in the current mode
// (preview or full size), written as TIFFs; the master first.
QStringList WriteBracketFrames(const CExposureSeries& series, const QString& folder, const QString& stem)
{
    QStringList paths;
    const bool preview = ExposureServices::PreviewMode();
    for (qsizetype i = 0; i < series.m_vExposures.size(); ++i) {
        const CExposure* e = series.m_vExposures[i];
        const QString path = QStringLiteral("%1/%2_%3.tif").arg(folder, stem).arg(i);
        const bool written = preview ? Journey::WriteJourneyTiff(path, e->m_pPreview, series.m_iPreviewWidth,
                                                                 series.m_iPreviewHeight)
                                     : Journey::WriteJourneyTiff(path, e->m_pImage, series.m_iWidth, series.m_iHeight);
        EXPECT_TRUE(written) << path.toStdString();
        if (e->m_bMaster)
            paths.prepend(path);
        else
            paths.append(path);
    }
    return paths;
}

// A double click on the operator's entry in the fusion dock's list.
bool ChooseBracketOperator(HDROperatorDockWidget& dock, const QString& text)
{
    QListWidget* list = dock.m_pOperatorListWidget;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (item->text() != text)
            continue;
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return list->currentRow() == row;
    }
    return false;
}

} // namespace

TEST(JourneyBracket, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyBracketX11.*"), 1);
}

TEST_F(JourneyBracketX11, LoadAlignFuseWithAWeightPresetBeatsThePlainAverage)
{
    HDRMainWindow& w = window();
    const QJsonObject made = Tool({ QStringLiteral("bracket"), QStringLiteral(JOURNEY_MAKE_DATA), DataPath("set"),
                                    QStringLiteral("720"), QStringLiteral("540") });
    const QString folder = made.value(QStringLiteral("folder")).toString();
    QStringList names;
    for (const QJsonValue& v : made.value(QStringLiteral("frames")).toArray())
        names << v.toString();
    ASSERT_EQ(names.size(), 5);

    // The frames are turned: the user ticks the rotation correction in the
    // RAW development window first. Then the load command and its file
    // dialog with the five frames.
    CJourneyScript script;
    script.Files(folder, names);
    bool rotationTicked = false;
    script.OnDialog([&rotationTicked](QDialog* dialog) {
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("Kamerarotation korrigieren") && !box->isChecked()) {
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
                rotationTicked = box->isChecked();
            }
        return false;
    });
    testing::internal::CaptureStdout();
    w.rawDevelopmentAct->trigger();
    testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    w.loadExposureLatitudeAct->trigger();
    const std::string loadLog = testing::internal::GetCapturedStdout();
    ASSERT_NE(w.m_pExposureSeries, nullptr) << script.m_lstSeen.join('|').toStdString();
    CExposureSeries& series = *w.m_pExposureSeries;
    ASSERT_EQ(series.m_vExposures.size(), 5) << script.m_lstSeen.join('|').toStdString();
    ASSERT_TRUE(series.m_pMaster);
    EXPECT_TRUE(rotationTicked) << script.m_lstSeen.join('|').toStdString();

    // Aligned: what is left between each frame and the master, in the
    // interior, stays under a pixel.
    {
        const QStringList frames = [&] {
            const bool preview = ExposureServices::PreviewMode();
            ExposureServices::SetPreviewMode(false);
            QStringList written = WriteBracketFrames(series, DataPath(""), QStringLiteral("aligned"));
            ExposureServices::SetPreviewMode(preview);
            return written;
        }();
        const QJsonObject residual = Tool(QStringList{ QStringLiteral("residual") } + frames);
        const QJsonArray list = residual.value(QStringLiteral("frames")).toArray();
        ASSERT_EQ(list.size(), 4) << loadLog.substr(0, 4000);
        for (const QJsonValue& v : list) {
            const QJsonObject f = v.toObject();
            SCOPED_TRACE(f.value(QStringLiteral("frame")).toString().toStdString());
            EXPECT_GE(f.value(QStringLiteral("patches")).toInt(), 5);
            EXPECT_LT(f.value(QStringLiteral("median")).toDouble(99.0), 1.0);
        }
    }

    // Fused as a user fuses different exposures: "Durchschnitt" in the
    // fusion dock, then each weight preset of the exposure dock.
    ASSERT_TRUE(w.m_pHDROperatorDock->isVisible());
    ASSERT_TRUE(w.m_pExposureSeriesDock->isVisible());
    testing::internal::CaptureStdout();
    const bool chosen = ChooseBracketOperator(*w.m_pHDROperatorDock, QStringLiteral("Durchschnitt"));
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(series.m_strFusionOperator, QStringLiteral("MP_calcPixelHDRaverage"));

    QString error;
    const QStringList frames = WriteBracketFrames(series, DataPath(""), QStringLiteral("fused_input"));
    GUI::CComboBox* presets = w.m_pExposureSeriesDock->weightPresetComboBox();
    ASSERT_EQ(presets->count(), 9);
    double best = -1.0;
    int bestPreset = -1;
    for (int preset = 1; preset < presets->count(); ++preset) {
        SCOPED_TRACE(preset);
        testing::internal::CaptureStdout();
        presets->setCurrentIndex(preset);
        QTest::qWait(10);
        testing::internal::GetCapturedStdout();
        int rw = 0, rh = 0;
        const unsigned short* result = w.getFusionResult(&rw, &rh);
        ASSERT_NE(result, nullptr);
        const QString path = DataPath(QStringLiteral("result_%1.tif").arg(preset));
        ASSERT_TRUE(Journey::WriteJourneyTiff(path, result, rw, rh));
        const double score = Journey::MefScore(path, frames, &error);
        ASSERT_GE(score, 0.0) << error.toStdString();
        if (score > best) {
            best = score;
            bestPreset = preset;
        }
    }
    const QString average = DataPath(QStringLiteral("average.tif"));
    Tool(QStringList{ QStringLiteral("average"), average } + frames);
    const double plain = Journey::MefScore(average, frames, &error);
    ASSERT_GE(plain, 0.0) << error.toStdString();
    EXPECT_GT(best, plain) << "best preset " << bestPreset;
    RecordProperty("mef_best", QString::number(best).toStdString());
    RecordProperty("mef_average", QString::number(plain).toStdString());
}
