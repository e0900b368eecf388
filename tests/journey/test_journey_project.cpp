// Journey 4: a fused bracket with a post-processing operator saved as a
// project; an undo point set and restored; the window reset to its start
// page and the project opened again: the same series, fusion operator,
// operators and result.

#include "tests/journey/journey_support.h"
#include "tests/journey/journey_dock_steps.h"

#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/docks/hdr_postprocessing_lists.h"
#include "model/postprocessing.h"

#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QListWidget>

#include <cstdlib>
#include <vector>
#include <QScrollArea>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

class JourneyProjectX11 : public CJourneyWindowTest
{
};

// The fusion result with its size; empty without one.
struct SProjectResult
{
    std::vector<uint16_t> pixels;
    int width = 0, height = 0;
};

SProjectResult ProjectResultCopy(HDRMainWindow& w)
{
    SProjectResult r;
    const unsigned short* pixels = w.getFusionResult(&r.width, &r.height);
    if (pixels)
        r.pixels.assign(pixels, pixels + size_t(r.width) * size_t(r.height) * 3);
    return r;
}

// Mean absolute difference per channel value (0..65535); -1 for another size.
double ProjectResultChange(const SProjectResult& a, const SProjectResult& b)
{
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size() || a.pixels.empty())
        return -1.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / double(a.pixels.size());
}

QStringList ProjectOperatorKernels(const HDRMainWindow& w)
{
    QStringList kernels;
    if (const CPostProcessing* setting = w.m_pCurrentPostProcessing)
        for (const SPostProcessingOperator& op : setting->m_vecOperators)
            kernels << op.strKernel;
    return kernels;
}

// "hinzufügen" from the context menu of the catalogue entry with the text.
bool AddProjectOperator(HDRPostProcessingDockWidget& dock, CJourneyScript& script, const QString& text)
{
    for (QListWidget* list :
         { static_cast<QListWidget*>(dock.m_pTonemappingList), static_cast<QListWidget*>(dock.m_pPostProcessList) })
        for (int row = 0; list && row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            if (item->text() != text || item->isHidden())
                continue;
            const QPoint at = Journey::ShowListItem(list, item);
            script.MenuChoice(QStringLiteral("hinzufügen"));
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &menu);
            QTest::qWait(20);
            return true;
        }
    return false;
}

void ProjectStep(const std::function<void()>& step)
{
    testing::internal::CaptureStdout();
    step();
    QTest::qWait(20);
    testing::internal::GetCapturedStdout();
}

} // namespace

TEST(JourneyProject, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyProjectX11.*"), 1);
}

TEST_F(JourneyProjectX11, SavedResetAndReopenedWithUndo)
{
    HDRMainWindow& w = window();
    CJourneyScript script;
    script.Answer(QStringLiteral("Warnung"), QStringLiteral("Nein"));
    ASSERT_FALSE(LoadJourneyBracket(script).isEmpty()) << script.m_lstSeen.join('|').toStdString();
    const QStringList names = TestSupport::LoadedExposureNames(w);

    // "Durchschnitt" for the fusion, then one operator in post-processing.
    QListWidget* fusion = w.m_pHDROperatorDock->m_pOperatorListWidget;
    const QList<QListWidgetItem*> average = fusion->findItems(QStringLiteral("Durchschnitt"), Qt::MatchExactly);
    ASSERT_EQ(average.size(), 1);
    ProjectStep([&] {
        QTest::mouseClick(fusion->viewport(), Qt::LeftButton, Qt::NoModifier,
                          fusion->visualItemRect(average[0]).center());
    });
    ASSERT_EQ(w.m_pExposureSeries->m_strFusionOperator, QStringLiteral("MP_calcPixelHDRaverage"));
    const SProjectResult result = ProjectResultCopy(w);
    ASSERT_FALSE(result.pixels.empty());
    ProjectStep([&] { w.postProcessingAct->trigger(); });
    HDRPostProcessingDockWidget& dock = *w.m_pPostProcessingDockWidget;
    // The first shipped preset is applied; the user's operator goes on top.
    ASSERT_NE(w.m_pCurrentPostProcessing, nullptr);
    const QStringList preset = ProjectOperatorKernels(w);
    const QStringList chosen = preset + QStringList{ QStringLiteral("MP_calcPixelSharpen") };
    Journey::ShowOperatorLists(dock);
    ProjectStep([&] { ASSERT_TRUE(AddProjectOperator(dock, script, QStringLiteral("Schärfen"))); });
    ASSERT_EQ(ProjectOperatorKernels(w), chosen);

    // An undo point, a second operator, and the undo point restored.
    ProjectStep([&] { w.setUndoAct->trigger(); });
    ASSERT_TRUE(w.getUndoAct->isEnabled());
    ProjectStep([&] { ASSERT_TRUE(AddProjectOperator(dock, script, QStringLiteral("Helligkeit Kontrast Gamma"))); });
    ASSERT_EQ(ProjectOperatorKernels(w).size(), chosen.size() + 1);
    ProjectStep([&] { w.getUndoAct->trigger(); });
    EXPECT_EQ(ProjectOperatorKernels(w), chosen);
    EXPECT_EQ(dock.m_pChoosenFilterList->count(), chosen.size());

    // Saved under a name of the user's choice.
    const QString folder = DataPath(QStringLiteral("projects"));
    ASSERT_TRUE(QDir().mkpath(folder));
    script.Files(folder, { QStringLiteral("journey.tarvoProject") });
    ProjectStep([&] { w.saveProjectAsAct->trigger(); });
    const QString project = folder + QStringLiteral("/journey.tarvoProject");
    ASSERT_TRUE(QFileInfo::exists(project)) << script.m_lstSeen.join('|').toStdString();

    // The start page: nothing loaded.
    ProjectStep([&] { w.newProjectAct->trigger(); });
    ASSERT_EQ(w.m_pExposureSeries, nullptr) << script.m_lstSeen.join('|').toStdString();

    // Opened again.
    script.Files(folder, { QStringLiteral("journey.tarvoProject") });
    ProjectStep([&] { w.openProjectAct->trigger(); });
    ASSERT_NE(w.m_pExposureSeries, nullptr) << script.m_lstSeen.join('|').toStdString();
    EXPECT_EQ(TestSupport::LoadedExposureNames(w), names);
    EXPECT_EQ(w.m_pExposureSeries->m_strFusionOperator, QStringLiteral("MP_calcPixelHDRaverage"));
    EXPECT_EQ(w.m_pHDROperatorDock->getSelectedOperatorName(), QStringLiteral("MP_calcPixelHDRaverage"));
    EXPECT_EQ(ProjectOperatorKernels(w), chosen);
    EXPECT_EQ(w.m_pPostProcessingDockWidget->m_pChoosenFilterList->count(), chosen.size());
    // The same result, up to the rounding of the stored series.
    const double change = ProjectResultChange(ProjectResultCopy(w), result);
    EXPECT_GE(change, 0.0);
    EXPECT_LT(change, 64.0);
    RecordProperty("result_change", QString::number(change).toStdString());
}
