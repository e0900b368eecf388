// The batch window in its three modes: the first-run information box, the
// project reset (before the batch window, after the browser's choice), and
// what it hands back (a series, a file list or nothing); the filter-plug-in
// refusals.

#include "tests/gui/shell/calc_fixture.h"
#include "tests/gui/shell/modal_script.h"

#include "engine/runtime/mp_settings.h"
#include "gui/windows/hdr_statistic.h"
#include "gui/windows/batch_windows.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

using TestSupport::CCalcWindowTest;
using TestSupport::CModalScript;

const QString c_InfoBox = QStringLiteral("Stapelverarbeitung Infobox Überschrift");
// Asked before a batch run closes the loaded images.
const QString c_CloseQuestion = QStringLiteral("Die Stapelverarbeitung schließt die geladenen Bilder.");

using FSlot = void (HDRMainWindow::*)();

class BatchHandBack : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        window().m_strPluginType.clear();
        window().saveProjectAct->setEnabled(false);
        HDRMainWindow::s_bBatchInfoBox = false;
    }
    void TearDown() override
    {
        HDRMainWindow::s_bBatchInfoBox = true;
        MP_UI_SetAskToSave(1);
        CCalcWindowTest::TearDown();
    }
    QString WriteImage(const QString& name, int brightness)
    {
        const QString path = m_Dir.filePath(name);
        EXPECT_TRUE(TestSupport::WriteGreyPhoto(path, kW, kH, [=](int x, int y) { return brightness + (x + y) / 8; }, FIF_TIFF));
        return path;
    }
    QStringList LoadedNames() const { return TestSupport::LoadedExposureNames(window()); }
    // Runs the slot; the batch window, when it opens, hands back what fill puts in.
    QStringList Run(FSlot slot, std::function<void(HDRBatchWindow*)> fill = {}, bool* opened = nullptr)
    {
        CModalScript script;
        for (auto it = m_Answers.cbegin(); it != m_Answers.cend(); ++it)
            script.Answer(it.key(), it.value());
        script.OnDialog([fill, opened](QDialog* dialog) {
            auto* batch = qobject_cast<HDRBatchWindow*>(dialog);
            if (!batch)
                return;
            if (opened)
                *opened = true;
            if (fill)
                fill(batch);
        });
        testing::internal::CaptureStdout();
        (window().*slot)();
        testing::internal::GetCapturedStdout();
        QTest::qWait(20);
        return script.m_lstSeen;
    }
    int Statistic(const char* name) const { return window().m_pHDRStatistic->value(QLatin1String(name)); }

    QTemporaryDir m_Dir;
    // Box text -> button the next runs click.
    QMap<QString, QString> m_Answers;
};

TEST_F(BatchHandBack, ModesAndTheInformationBoxOfTheFirstBatchRun)
{
    HDRMainWindow& w = window();
    HDRMainWindow::s_bBatchInfoBox = true;
    struct SCase
    {
        const char* name;
        FSlot slot;
        bool browser, hdr32, infoBox;
        const char* counter;
    };
    const SCase cases[] = {
        { "32-bit batch: never the box", &HDRMainWindow::batchProcessingHDR32, false, true, false,
          "m_iBatchProcessingOpened" },
        { "browser: never the box", &HDRMainWindow::exposureSeriesBrowse, true, false, false, "m_iImageBrowserOpened" },
        { "first batch run", &HDRMainWindow::batchProcessing, false, false, true, "m_iBatchProcessingOpened" },
        { "second batch run", &HDRMainWindow::batchProcessing, false, false, false, "m_iBatchProcessingOpened" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = Statistic(c.counter);
        bool browser = !c.browser, hdr32 = !c.hdr32;
        const QStringList seen = Run(c.slot, [&](HDRBatchWindow* batch) {
            browser = batch->isBrowserMode();
            hdr32 = batch->isHDR32Mode();
        });
        EXPECT_EQ(seen.contains(c_InfoBox), c.infoBox) << seen.join('|').toStdString();
        EXPECT_EQ(seen.count(QStringLiteral("<dialog>")), 1);
        EXPECT_EQ(browser, c.browser);
        EXPECT_EQ(hdr32, c.hdr32);
        EXPECT_EQ(Statistic(c.counter) - before, 1);
        EXPECT_EQ(w.m_pBatchWindow->windowTitle(),
                  c.browser ? QStringLiteral("Bildsequenz-Browser") : QStringLiteral("Stapelverarbeitung"));
    }
}

TEST_F(BatchHandBack, ASeriesLoadsUncheckedAFileListGoesThroughTheSeriesRoad)
{
    // A photograph named like a side file: the skip list drops it from a
    // file list, a handed-back series keeps it.
    const QString side = WriteImage(QStringLiteral("b.tmp"), 90);
    const QString photo = WriteImage(QStringLiteral("a.tif"), 60);
    const QString second = WriteImage(QStringLiteral("C.tif"), 120);
    struct SCase
    {
        const char* name;
        QStringList series, files;
        QStringList expected;
    };
    const SCase cases[] = {
        { "series as handed back", { side, photo }, { second }, { "b.tmp", "a.tif" } },
        { "files: skip list and sort", {}, { side, photo, second }, { "C.tif", "a.tif" } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Run(&HDRMainWindow::exposureSeriesBrowse, [&c](HDRBatchWindow* batch) {
            for (const QString& path : c.series) {
                SExp exp;
                exp.strFilePath = path;
                batch->m_vecOpenSeries.append(exp);
            }
            batch->m_lstSelectedFiles = c.files;
        });
        EXPECT_EQ(LoadedNames(), c.expected);
        window().saveProjectAct->setEnabled(false);
    }
}

TEST_F(BatchHandBack, BrowserClosedWithoutAChoiceKeepsTheSeriesAndItsResult)
{
    HDRMainWindow& w = window();
    MP_UI_SetAskToSave(1);
    CExposureSeries* series = MakeSeries(2);
    ASSERT_TRUE(series->CalcHDR(true, true));
    ASSERT_TRUE(w.saveProjectAct->isEnabled());
    const std::vector<uint16_t> result(series->m_pImage,
                                       series->m_pImage + size_t(series->m_iWidth) * series->m_iHeight * 3);
    const float scaling = MP_GetPreviewScalingFactor();
    const QStringList seen = Run(&HDRMainWindow::exposureSeriesBrowse);
    EXPECT_EQ(seen, QStringList{ "<dialog>" });
    ASSERT_EQ(w.m_pExposureSeries, series);
    EXPECT_EQ(g_pExposureSeries, series);
    EXPECT_EQ(MP_GetPreviewScalingFactor(), scaling);
    EXPECT_TRUE(w.saveProjectAct->isEnabled());
    EXPECT_TRUE(std::equal(result.begin(), result.end(), series->m_pImage));
}

TEST_F(BatchHandBack, NothingHandedBackLeavesAnEmptyUnsavableProject)
{
    HDRMainWindow& w = window();
    MakeSeries(2);
    m_Answers[c_CloseQuestion] = QStringLiteral("Weiter");
    const QStringList seen = Run(&HDRMainWindow::batchProcessingHDR32);
    EXPECT_EQ(seen, QStringList({ c_CloseQuestion, "<dialog>" }));
    EXPECT_EQ(w.m_pExposureSeries, nullptr);
    EXPECT_FALSE(w.saveProjectAct->isEnabled());
}

TEST_F(BatchHandBack, CancellingTheSaveQuestionKeepsTheSeries)
{
    HDRMainWindow& w = window();
    MP_UI_SetAskToSave(1);
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    const QString photo = WriteImage(QStringLiteral("a.tif"), 60);
    // The batch window asks before it opens (closing agreed, then the save
    // question cancelled); the browser opens at once and asks only when it
    // hands back files to load.
    m_Answers[c_CloseQuestion] = QStringLiteral("Weiter");
    for (const bool browser : { true, false }) {
        SCOPED_TRACE(browser ? "browser" : "batch");
        CExposureSeries* series = w.m_pExposureSeries ? w.m_pExposureSeries : MakeSeries(2);
        w.saveProjectAct->setEnabled(true);
        bool opened = false;
        const QStringList seen =
            browser ? Run(&HDRMainWindow::exposureSeriesBrowse,
                          [&photo](HDRBatchWindow* batch) { batch->m_lstSelectedFiles = { photo }; }, &opened)
                    : Run(&HDRMainWindow::batchProcessing, {}, &opened);
        EXPECT_EQ(seen, browser ? QStringList({ "<dialog>", "Warnung" }) : QStringList({ c_CloseQuestion, "Warnung" }));
        EXPECT_EQ(opened, browser);
        EXPECT_EQ(w.m_pExposureSeries, series);
        EXPECT_EQ(g_pExposureSeries, series);
    }
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
    w.saveProjectAct->setEnabled(false);
}

TEST_F(BatchHandBack, FilterPluginModeShowsItsNoticeOnly)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(2);
    HDRMainWindow::s_bBatchInfoBox = true;
    w.m_strPluginType = QStringLiteral("FILTER");
    const QString batch = QStringLiteral("Die Stapelverarbeitung kann im Filter-Plugin-Modus nicht gestartet werden.");
    const QString browser = QStringLiteral("Bildbrowser können im Filter-Plugin-Modus nicht verwendet werden.");
    EXPECT_EQ(Run(&HDRMainWindow::batchProcessing), QStringList{ batch });
    EXPECT_EQ(Run(&HDRMainWindow::batchProcessingHDR32), QStringList{ batch });
    EXPECT_EQ(Run(&HDRMainWindow::exposureSeriesBrowse), QStringList{ browser });
    EXPECT_EQ(w.m_pExposureSeries, series);
    EXPECT_TRUE(HDRMainWindow::s_bBatchInfoBox);
    w.m_strPluginType.clear();
}

} // namespace
