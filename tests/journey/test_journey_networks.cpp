// Journey 10: an AI look added from the post-processing dock's effect list
// runs with its network when the model lies in the program's "ai/" folder;
// with the model file removed and the program started again, adding it
// tells the user in the status bar and leaves the preview as it was.

#include "tests/journey/journey_restart.h"

#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_postprocessing_lists.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/docks/hdr_exposure_label.h"
#include "model/postprocessing.h"
#include "tests/journey/journey_dock_steps.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QStatusBar>
#include <QToolBar>

#include <cmath>

namespace {

using Journey::CJourneyScript;

// The program's folder as the models are looked up in it: the working
// directory, restored when the journey ends.
class JourneyNetworksX11 : public Journey::CJourneyRestartTest
{
protected:
    void TearDown() override
    {
        if (!m_strOldDirectory.isEmpty()) {
            m_pWindow.reset();
            QDir::setCurrent(m_strOldDirectory);
        }
        CJourneyRestartTest::TearDown();
    }
    QString m_strOldDirectory;
};

// The look's model is the network the build trains for the AI looks, put
// where the catalogue reads this look's file.
const char* const kNetworkKernel = "MP_calcPixelAIJpgArtifacts";

// A run line of the look ("<kernel>/<mode>/<way>(..),Err:0") in the engine's log.
bool NetworkRanWithoutError(const QString& log)
{
    for (const QString& line : log.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String(kNetworkKernel) + QLatin1Char('/')) && line.endsWith(QStringLiteral(",Err:0")))
            return true;
    return false;
}

QImage NetworkPreview(HDRMainWindow& w)
{
    QTest::qWait(20);
    return w.m_pImagePreview->image().toImage();
}

QListWidgetItem* NetworkListItem(HDRPostProcessingDockWidget& dock)
{
    QListWidget* list = dock.m_pPostProcessList;
    for (int row = 0; list && row < list->count(); ++row) {
        const int index = dock.findOperatorIndex(list->item(row)->data(Qt::UserRole).toUInt());
        if (index >= 0 && dock.m_vecCatalogue[index].strKernel == QLatin1String(kNetworkKernel))
            return list->item(row);
    }
    return nullptr;
}

// The series loaded, the post-processing view opened, the AI look added by
// "hinzufügen" in the effect list's context menu; the previews before and
// after, and whether the look landed on the stack.
struct SNetworkStep
{
    QImage before, after;
    bool added = false;
    QString why;
    QString log;
};

} // namespace

TEST(JourneyNetworks, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyNetworksX11.*"), 1);
}

TEST_F(JourneyNetworksX11, AnAILookAppliesWithItsModelAndTellsTheUserWithoutIt)
{
    // A program folder whose "ai/" holds the look's model.
    const QString program = DataPath(QStringLiteral("program"));
    const QString model = program + QStringLiteral("/ai/FX/JpgArtifacts");
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/ai/FX")));
    for (const char* ext : { ".ai", ".dat" })
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVO_BUILD_DIR "/ai/FX/Sunlight") + QLatin1String(ext),
                                model + QLatin1String(ext)));
    m_strOldDirectory = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(program));

    auto step = [this](CJourneyScript& script) {
        SNetworkStep out;
        HDRMainWindow& w = window();
        out.why = QStringLiteral("load");
        if (LoadJourneyBracket(script, 240, 180).size() != 5)
            return out;
        testing::internal::CaptureStdout();
        const bool view = Journey::ClickToolBarAction(w, w.postProcessingAct);
        testing::internal::GetCapturedStdout();
        HDRPostProcessingDockWidget& dock = *w.m_pPostProcessingDockWidget;
        out.why = QStringLiteral("view");
        if (!view || !w.m_pPresetsDockWidget || w.m_pPresetsDockWidget->presetCount() < 1)
            return out;
        // The first look chosen, as the user starts from one.
        HDRPresetGroupBox* tile = w.m_pPresetsDockWidget->getPresetGroupBox(0);
        w.m_pPresetsDockWidget->m_pPresetScrollArea->ensureWidgetVisible(tile);
        testing::internal::CaptureStdout();
        QTest::mouseClick(tile->m_pPreviewLabel, Qt::LeftButton);
        testing::internal::GetCapturedStdout();
        if (w.m_pCurrentPostProcessing != tile->m_pPostProcessing)
            return out;
        Journey::ShowOperatorLists(dock);
        QTest::mouseClick(dock.m_pFilterListImportanceAllButton, Qt::LeftButton);
        QListWidgetItem* item = NetworkListItem(dock);
        out.why = QStringLiteral("item");
        if (!item) {
            for (int i = 0; i < dock.m_vecCatalogue.size(); ++i)
                if (dock.m_vecCatalogue[i].strKernel == QLatin1String(kNetworkKernel))
                    out.why += QStringLiteral(" catalogue %1 '%2' row %3")
                                   .arg(i)
                                   .arg(dock.m_vecCatalogueItems[i]->text())
                                   .arg(dock.m_pPostProcessList->row(dock.m_vecCatalogueItems[i]));
            return out;
        }
        out.why = QStringLiteral("add ") + item->text() + (item->isHidden() ? QStringLiteral(" hidden") : QString());
        CPostProcessing& setting = *w.m_pCurrentPostProcessing;
        const size_t count = setting.m_vecOperators.size();
        out.before = NetworkPreview(w);
        const QPoint at = Journey::ShowListItem(dock.m_pPostProcessList, item);
        script.MenuChoice(QStringLiteral("hinzufügen"));
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, dock.m_pPostProcessList->viewport()->mapToGlobal(at));
        testing::internal::CaptureStdout();
        QApplication::sendEvent(dock.m_pPostProcessList->viewport(), &menu);
        QTest::qWait(20);
        out.log = QString::fromLocal8Bit(testing::internal::GetCapturedStdout().c_str());
        out.added = setting.m_vecOperators.size() == count + 1 &&
                    setting.m_vecOperators.back().strKernel == QLatin1String(kNetworkKernel);
        // The look's mask curve starts full: it runs at its defaults.
        if (!out.added)
            return out;
        out.after = NetworkPreview(w);
        return out;
    };

    const QString missing = QStringLiteral("KI-Modell fehlt");
    RestartProgram();
    {
        CJourneyScript script;
        const SNetworkStep with = step(script);
        ASSERT_TRUE(with.added) << with.why.toStdString() << " " << script.m_lstSeen.join('|').toStdString();
        // The full run used the network: the look reports no error.
        EXPECT_TRUE(NetworkRanWithoutError(with.log))
            << with.log.right(3000).toStdString();
        EXPECT_FALSE(window().statusBar()->currentMessage().contains(missing));
        EXPECT_GT(Journey::PreviewChange(with.before, with.after), 0.2);
    }

    // The model file damaged: the working folder's file comes first, so the
    // next start has no usable network for the look (the shipped one in the
    // program's folder is only taken where the working folder has none).
    {
        QFile damaged(model + QStringLiteral(".ai"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_GT(damaged.write("not a network\n"), 0);
    }
    RestartProgram();
    CJourneyScript script;
    const SNetworkStep without = step(script);
    ASSERT_TRUE(without.added) << without.why.toStdString() << " " << script.m_lstSeen.join('|').toStdString();
    // Told without a box that stops the user.
    EXPECT_TRUE(window().statusBar()->currentMessage().contains(missing))
        << window().statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(script.m_lstSeen.filter(missing).isEmpty()) << script.m_lstSeen.join('|').toStdString();
    EXPECT_LT(Journey::PreviewChange(without.before, without.after), 0.01);
    EXPECT_FALSE(NetworkRanWithoutError(without.log))
        << without.log.right(3000).toStdString();
}
