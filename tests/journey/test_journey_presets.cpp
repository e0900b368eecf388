// Journey: a fused bracket in the post-processing view; three preset tiles
// clicked one after another change the preview each time; the look is
// duplicated as a user preset under a name of the user's; after the program
// is closed and started again the preset is listed and gives the same
// preview pixels.

#include "tests/journey/journey_support.h"

#include "gui/docks/hdr_exposure_label.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_presets_dock.h"
#include "model/postprocessing.h"

#include <QCloseEvent>
#include <QImage>
#include <QInputDialog>
#include <QScrollArea>
#include <QToolBar>

#include <cmath>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

class JourneyPresetsX11 : public CJourneyWindowTest
{
protected:
    // The program closed as a user closes it and started again in the same
    // home folder.
    void RestartProgram()
    {
        testing::internal::CaptureStdout();
        window().close();
        m_pWindow.reset();
        m_pWindow = std::make_unique<HDRMainWindow>(-1, QString(), GetSystemName());
        testing::internal::GetCapturedStdout();
        m_pWindow->setGeometry(40, 40, 1800, 1000);
        m_pWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    }
};

QImage PresetsJourneyPreview(HDRMainWindow& w)
{
    QTest::qWait(20);
    return w.m_pImagePreview->image().toImage().convertToFormat(QImage::Format_RGB32);
}

// A click on the tile's preview, scrolled into view first.
void ClickPresetTile(HDRPresetsDockWidget& presets, HDRPresetGroupBox* tile)
{
    presets.m_pPresetScrollArea->ensureWidgetVisible(tile);
    QTest::qWait(20);
    testing::internal::CaptureStdout();
    QTest::mouseClick(tile->m_pPreviewLabel, Qt::LeftButton);
    testing::internal::GetCapturedStdout();
}

HDRPresetGroupBox* FindPresetTile(HDRPresetsDockWidget& presets, const QString& name)
{
    for (int i = 0; i < presets.presetCount(); ++i)
        if (presets.getPresetGroupBox(i)->m_pPostProcessing->GetDisplayName() == name)
            return presets.getPresetGroupBox(i);
    return nullptr;
}

const QString c_strPresetsJourneyName = QStringLiteral("Mein Abendlicht");

} // namespace

TEST(JourneyPresets, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyPresetsX11.*"), 1);
}

TEST_F(JourneyPresetsX11, ThreeTilesChangeThePreviewAndASavedLookSurvivesARestart)
{
    CJourneyScript script;
    // The name typed into the duplicate window.
    script.OnDialog([](QDialog* dialog) {
        if (qobject_cast<HDRProgressWindow*>(dialog))
            return true;
        auto* input = qobject_cast<QInputDialog*>(dialog);
        if (!input)
            return false;
        input->setTextValue(c_strPresetsJourneyName);
        QMetaObject::invokeMethod(input, "accept", Qt::QueuedConnection);
        return true;
    });
    const QStringList frames = LoadJourneyBracket(script, 360, 270);
    ASSERT_EQ(frames.size(), 5) << script.m_lstSeen.join('|').toStdString();
    testing::internal::CaptureStdout();
    const bool shownView = Journey::ClickToolBarAction(window(), window().postProcessingAct);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(shownView) << script.m_lstSeen.join(QLatin1Char('|')).toStdString() << " enabled " << window().postProcessingAct->isEnabled() << " visible " << window().postProcessingAct->isVisible();
    HDRPresetsDockWidget* presets = window().m_pPresetsDockWidget;
    ASSERT_TRUE(presets->isVisible());
    ASSERT_GE(presets->presetCount(), 4);

    // Three tiles, each a different look.
    QImage shown = PresetsJourneyPreview(window());
    HDRPresetGroupBox* last = nullptr;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        HDRPresetGroupBox* tile = presets->getPresetGroupBox(i);
        ClickPresetTile(*presets, tile);
        ASSERT_EQ(window().m_pCurrentPostProcessing, tile->m_pPostProcessing);
        const QImage next = PresetsJourneyPreview(window());
        EXPECT_GT(Journey::PreviewChange(shown, next), 0.2) << tile->m_pPostProcessing->GetDisplayName().toStdString();
        shown = next;
        last = tile;
    }

    // Duplicated as a user preset under the user's name: a new tile, applied.
    const int before = presets->presetCount();
    ASSERT_NE(last->m_pCopyButton, nullptr);
    presets->m_pPresetScrollArea->ensureWidgetVisible(last);
    testing::internal::CaptureStdout();
    QTest::mouseClick(last->m_pCopyButton, Qt::LeftButton);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(presets->presetCount(), before + 1) << script.m_lstSeen.join('|').toStdString();
    HDRPresetGroupBox* mine = FindPresetTile(*presets, c_strPresetsJourneyName);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->m_bUserPreset);
    const QString file = mine->m_pPostProcessing->GetFileName();
    EXPECT_TRUE(file.startsWith(m_pHome->userFolder())) << file.toStdString();
    EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    ASSERT_EQ(window().m_pCurrentPostProcessing, mine->m_pPostProcessing);
    const QImage saved = PresetsJourneyPreview(window());
    EXPECT_LT(Journey::PreviewChange(shown, saved), 0.01);

    // The program started again: the same bracket, the preset listed, its look.
    RestartProgram();
    CJourneyScript again;
    ASSERT_EQ(LoadJourneyBracket(again, 360, 270).size(), 5) << again.m_lstSeen.join('|').toStdString();
    testing::internal::CaptureStdout();
    const bool shownAgain = Journey::ClickToolBarAction(window(), window().postProcessingAct);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(shownAgain);
    presets = window().m_pPresetsDockWidget;
    ASSERT_EQ(presets->presetCount(), before + 1);
    mine = FindPresetTile(*presets, c_strPresetsJourneyName);
    ASSERT_NE(mine, nullptr);
    EXPECT_FALSE(mine->m_bLoadFailed);
    EXPECT_TRUE(mine->m_bUserPreset);
    const QImage other = PresetsJourneyPreview(window());
    EXPECT_GT(Journey::PreviewChange(saved, other), 0.2) << "the first preset should look different";
    ClickPresetTile(*presets, mine);
    ASSERT_EQ(window().m_pCurrentPostProcessing, mine->m_pPostProcessing);
    const QImage restored = PresetsJourneyPreview(window());
    ASSERT_EQ(restored.size(), saved.size());
    EXPECT_LT(Journey::PreviewChange(saved, restored), 0.01);
}
