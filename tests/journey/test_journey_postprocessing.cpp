// Journey 2: after loading and fusing a bracket, the user switches to the
// post-processing view: the shipped presets are there and one is applied,
// clicking the black-and-white tile turns the result grey, and two
// operators added from the post-processing dock's lists ("hinzufügen" in
// the context menus of the effects and the tone-mapping list) land on the
// stack and change the preview each time.

#include "tests/journey/journey_support.h"
#include "tests/journey/journey_dock_steps.h"

#include "gui/docks/hdr_exposure_label.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/docks/hdr_postprocessing_lists.h"
#include "gui/docks/hdr_presets_dock.h"
#include "model/postprocessing.h"

#include <QContextMenuEvent>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QScrollArea>
#include <QToolBar>

#include <cmath>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

// Walks one loaded bracket through preset and operator changes, comparing each preview picture
// with the one before it: fused, first preset, grey, blurred, toned. Clicking the monochrome tile
// makes that tile's own setting object the current one, and both later operators are appended to
// this same object, so its operator count is followed from there. Menu choices are given to the
// script before the context-menu event is sent, as sendEvent delivers it at once.
// JourneyPostProcessing starts the X11 tests under Xvfb unless it already runs on X11.
class JourneyPostProcessingX11 : public CJourneyWindowTest
{
};

// Largest channel spread (max - min of R, G, B) over the preview's pixels.
int PostProcessingPreviewColourSpread(const QImage& image)
{
    // RGB32 guarantees one QRgb per pixel, which the cast of the scan line below relies on.
    const QImage x = image.convertToFormat(QImage::Format_RGB32);
    int spread = 0;
    // Sampling every third row and column reads about one pixel in nine. For a pixel of 120, 118,
    // 121 the spread is 3; the largest one found counts, so a single coloured sample is enough to
    // raise the result, and an empty image gives 0.
    for (int row = 0; row < x.height(); row += 3) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        for (int col = 0; col < x.width(); col += 3) {
            const int r = qRed(p[col]), g = qGreen(p[col]), b = qBlue(p[col]);
            spread = std::max(spread, std::max({r, g, b}) - std::min({r, g, b}));
        }
    }
    return spread;
}

QImage PostProcessingPreviewImage(HDRMainWindow& w)
{
    // Lets pending events run first, so a queued update gets its chance before the picture is
    // copied.
    QTest::qWait(20);
    return w.m_pImagePreview->image().toImage();
}

QListWidgetItem* FindPostProcessingListItem(QListWidget* list, const QString& text)
{
    // Matches the whole text, case included; the first hit wins and null means no such entry.
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text() == text)
            return list->item(row);
    return nullptr;
}

} // namespace

TEST(JourneyPostProcessing, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyPostProcessingX11.*"), 1);
}

TEST_F(JourneyPostProcessingX11, PresetsApplyAndOperatorsFromBothListsChangeThePreview)
{
    HDRMainWindow& w = window();
    CJourneyScript script;
    ASSERT_EQ(LoadJourneyBracket(script).size(), 5) << script.m_lstSeen.join('|').toStdString();
    HDRPresetsDockWidget& presets = *w.m_pPresetsDockWidget;
    HDRPostProcessingDockWidget& dock = *w.m_pPostProcessingDockWidget;
    const QImage fused = PostProcessingPreviewImage(w);

    // The post-processing view: the shipped presets, the first one applied.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Journey::ClickToolBarAction(w, w.postProcessingAct));
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(presets.isVisible());
    ASSERT_GE(presets.presetCount(), 5);
    // There is no break after a hit, as the loop also checks that each preset loaded. With several
    // monochrome presets the last index is kept, and -1 fails the assertion below.
    int bw = -1;
    for (int i = 0; i < presets.presetCount(); ++i) {
        EXPECT_FALSE(presets.getPresetGroupBox(i)->m_bLoadFailed) << i;
        if (presets.getPresetGroupBox(i)->m_pPostProcessing->GetCategory() == QStringLiteral("monochrome"))
            bw = i;
    }
    ASSERT_GE(bw, 0);
    ASSERT_NE(w.m_pCurrentPostProcessing, nullptr);
    EXPECT_EQ(dock.postProcessing(), w.m_pCurrentPostProcessing);
    const QImage first = PostProcessingPreviewImage(w);
    EXPECT_GT(Journey::PreviewChange(fused, first), 0.2);

    // The black-and-white tile: the result turns grey.
    HDRPresetGroupBox* tile = presets.getPresetGroupBox(bw);
    presets.m_pPresetScrollArea->ensureWidgetVisible(tile);
    testing::internal::CaptureStdout();
    QTest::mouseClick(tile->m_pPreviewLabel, Qt::LeftButton);
    testing::internal::GetCapturedStdout();
    // Compares pointers: the window works on the tile's own object, which is why operators added
    // later can be read from setting.
    ASSERT_EQ(w.m_pCurrentPostProcessing, tile->m_pPostProcessing);
    const QImage grey = PostProcessingPreviewImage(w);
    EXPECT_GT(Journey::PreviewChange(first, grey), 0.2);
    // A spread of 3 out of 255 leaves room for rounding in an otherwise grey picture.
    EXPECT_LE(PostProcessingPreviewColourSpread(grey), 3);
    CPostProcessing& setting = *tile->m_pPostProcessing;
    // The preset may bring its own operators, so later counts are relative to this one.
    const size_t before = setting.m_vecOperators.size();

    // An effect by "hinzufügen" in the effects list's context menu.
    Journey::ShowOperatorLists(dock);
    QListWidget* effects = dock.m_pPostProcessList;
    QListWidgetItem* blur = FindPostProcessingListItem(effects, QStringLiteral("Gauss-Weichzeichnung"));
    ASSERT_NE(blur, nullptr);
    const QPoint blurAt = Journey::ShowListItem(effects, blur);
    script.MenuChoice(QStringLiteral("hinzufügen"));
    // The event goes to the viewport because blurAt is in its coordinates; the same point is
    // passed again in screen coordinates.
    QContextMenuEvent blurMenu(QContextMenuEvent::Mouse, blurAt, effects->viewport()->mapToGlobal(blurAt));
    testing::internal::CaptureStdout();
    QApplication::sendEvent(effects->viewport(), &blurMenu);
    QTest::qWait(20);
    testing::internal::GetCapturedStdout();
    // Used only in the failure message: class names from the list up towards the dock, with hidden
    // ancestors marked, to show why the menu may not have worked.
    std::string chain;
    for (QWidget* wd = effects; wd && wd != &dock; wd = wd->parentWidget())
        chain += std::string(wd->metaObject()->className()) + (wd->isHidden() ? "(hidden) " : " ");
    QAbstractButton* panelButton = dock.toolbarButton(HDRPostProcessingDockWidget::eTB_EffectList);
    chain += panelButton ? (std::string(" button visible ") + (panelButton->isVisible() ? "1" : "0") +
                            " checked " + (panelButton->isChecked() ? "1" : "0"))
                         : std::string(" no button");
    ASSERT_EQ(setting.m_vecOperators.size(), before + 1)
        << chain << " dock " << dock.isVisible() << " list " << effects->isVisible() << " hidden " << blur->isHidden()
        << " rect " << effects->visualItemRect(blur).x() << "," << effects->visualItemRect(blur).y() << " "
        << effects->visualItemRect(blur).width() << "x" << effects->visualItemRect(blur).height()
        << " viewport " << effects->viewport()->width() << "x" << effects->viewport()->height()
        << " current " << (w.m_pCurrentPostProcessing == &setting) << " bound " << (dock.postProcessing() == &setting);
    // New operators go to the end of the vector, so back() is the one just added.
    EXPECT_EQ(setting.m_vecOperators.back().strKernel, QStringLiteral("MP_calcPixelGaussSmooth"));
    const QImage blurred = PostProcessingPreviewImage(w);
    EXPECT_GT(Journey::PreviewChange(grey, blurred), 0.2);

    // A tone mapping by the context menu of the tone-mapping list. No mode
    // shows its group: it is shown here, with every importance class.
    dock.m_pTonemappingCollapsible->setVisible(true);
    if (!dock.m_pTonemappingCollapsible->IsOpened())
        QTest::mouseClick(dock.m_pTonemappingCollapsible->header(), Qt::LeftButton);
    QTest::mouseClick(dock.m_pFilterListTMImportanceAllButton, Qt::LeftButton);
    QListWidget* tonemapping = dock.m_pTonemappingList;
    QListWidgetItem* tm = nullptr;
    // Takes the first entry whose stored id findOperatorIndex can resolve; entries without a known
    // operator are passed over.
    for (int row = 0; row < tonemapping->count() && !tm; ++row)
        if (dock.findOperatorIndex(tonemapping->item(row)->data(Qt::UserRole).toUInt()) >= 0)
            tm = tonemapping->item(row);
    ASSERT_NE(tm, nullptr);
    script.MenuChoice(QStringLiteral("hinzufügen"));
    const QPoint at = Journey::ShowListItem(tonemapping, tm);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, tonemapping->viewport()->mapToGlobal(at));
    testing::internal::CaptureStdout();
    QApplication::sendEvent(tonemapping->viewport(), &menu);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(setting.m_vecOperators.size(), before + 2) << script.m_lstSeen.join('|').toStdString();
    const QImage toned = PostProcessingPreviewImage(w);
    EXPECT_GT(Journey::PreviewChange(blurred, toned), 0.2) << tm->text().toStdString();
    const int n = int(before + 2);
    // arg replaces both %1 marks with the same number: a preset with 3 operators gives n = 5 and a
    // title ending in (5/5).
    EXPECT_EQ(dock.m_pChoosenFilterGroupBox->title(), QStringLiteral("gewählte Filter (%1/%1)").arg(n));
    EXPECT_EQ(dock.m_pChoosenFilterList->count(), n);
}
