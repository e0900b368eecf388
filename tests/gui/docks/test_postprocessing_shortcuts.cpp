// Focus peaking, the fusion shortcuts into the operator dock and the clear
// buttons of the expert information area, inside the real main window with
// a real fused series.

#include "tests/gui/docks/postprocessing_tools_fixture.h"

#include "engine/editing/mp_focus_peaking.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>

#include <cstring>
#include <numeric>

namespace {

using TestSupport::AnswerNextModal;
using TestSupport::DispatchCounts;
using TestSupport::PostProcessingTools;
using SelectivePainterTransfer::CTransfer;

// Clicks the post-processing dock's widgets inside the main window and judges the outcome by
// widget states, the paint buffer and the operator calls recorded in DispatchCounts(). That record
// is shared and keeps growing, so a case clears it right before the action it wants to measure.
// Cases that change the operator dock set its rows and boxes back at their end, since both docks
// mirror each other. Answers for modal windows have to be registered before the click that opens
// them.
class PostProcessingShortcuts : public PostProcessingTools
{
protected:
    void TearDown() override
    {
        // The reset goes through dock(), which the base fixture provides, so it comes before the
        // base class's own teardown.
        dock().resetFocusPeaking();
        PostProcessingTools::TearDown();
    }
    // Operator calls of everything but the chain's own operator.
    static int FusionCalls()
    {
        // Sums what was recorded since the last clear: with the chain at 1 and two other operators
        // at 2 and 3 the result is 5, and an empty record gives 0.
        int n = 0;
        for (const auto& [name, count] : DispatchCounts())
            if (name != kChain)
                n += count;
        return n;
    }
};

// ---- focus peaking ----

TEST_F(PostProcessingShortcuts, FocusPeakingControlsFollowTheButtonAndTheResetRunsOnce)
{
    PostProcessingView(false);
    HDRPostProcessingDockWidget& d = dock();
    auto controls = [&](bool on) {
        // The buttons stay in place and are merely disabled, while slider and histogram disappear.
        // isHidden() reads the widget's own flag, so the check holds even when a parent is not on
        // screen.
        for (QWidget* b : {static_cast<QWidget*>(d.m_pFocusPeakingResetButton),
                           static_cast<QWidget*>(d.m_pFocusPeakingTransferMaskButton),
                           static_cast<QWidget*>(d.m_pFocusPeakingSaveMaskButton)})
            EXPECT_EQ(b->isEnabled(), on);
        EXPECT_EQ(d.m_pFocusPeakingValueSlider->isHidden(), !on);
        EXPECT_EQ(d.m_pFocusPeakingHistogrammLabel->isHidden(), !on);
    };
    controls(false);
    EXPECT_FALSE(d.isFocusPeakingActive());
    EXPECT_FLOAT_EQ(d.getFocusPeakingValue(), 0.25f);

    d.m_pFocusPeakingButton->click();
    controls(true);
    EXPECT_TRUE(d.isFocusPeakingActive());
    EXPECT_EQ(Calls(kChain), 1);
    d.m_pFocusPeakingValueSlider->setValueRel(0.6f);
    EXPECT_FLOAT_EQ(d.getFocusPeakingValue(), 0.6f);

    // Drops whatever the slider move recorded, so the single chain run below belongs to the reset
    // alone, although it both ends the mode and takes the value from 0.6 back to 0.25.
    DispatchCounts().clear();
    d.m_pFocusPeakingResetButton->click();
    controls(false);
    EXPECT_FALSE(d.isFocusPeakingActive());
    EXPECT_FLOAT_EQ(d.getFocusPeakingValue(), 0.25f);
    EXPECT_EQ(Calls(kChain), 1);
}

TEST_F(PostProcessingShortcuts, TheChainDrawsTheHistogramAtTheLabelsSize)
{
    HDRPostProcessingDockWidget& d = dock();
    QLabel* label = d.m_pFocusPeakingHistogrammLabel;
    // no post-processed image: an empty, hidden picture
    d.m_pFocusPeakingButton->click();
    // A stale picture is put in first; without it a null pixmap afterwards would not prove that
    // the update cleared the label.
    label->setPixmap(QPixmap(4, 4));
    d.updateFocusPeakingHistogram();
    EXPECT_TRUE(label->pixmap().isNull());
    EXPECT_TRUE(label->isHidden());

    for (bool previewMode : {false, true}) {
        SCOPED_TRACE(previewMode);
        PostProcessingView(previewMode);
        // The label starts each pass with a wrong size and hidden, so the size and visibility
        // checked below must come from this pass's update and not from the previous one.
        label->setPixmap(QPixmap(4, 4));
        label->hide();
        m_pSetting->m_bChanged = true;
        window().updateCurrentPostProcessing();
        // 1920 x 1080: base size 80
        EXPECT_EQ(label->pixmap().size(), QSize(310, 155));
        EXPECT_FALSE(label->isHidden());
    }
}

TEST_F(PostProcessingShortcuts, TheMaskTransferHandsTheGreyFocusMapToThePainter)
{
    CExposureSeries* series = PostProcessingView(false);
    HDRPostProcessingDockWidget& d = dock();
    d.m_pFocusPeakingButton->click();
    d.m_pFocusPeakingValueSlider->setValueRel(0.5f);
    int w = 0, h = 0;
    const unsigned short* shown = window().getDisplayedImage(&w, &h);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(w, series->m_iWidth);
    // Three samples per pixel for the RGB map, one for the grey plane. The cast comes first so
    // that the products are computed in size_t rather than int.
    std::vector<unsigned short> map(size_t(w) * h * 3), grey(size_t(w) * h);
    // Builds the expected mask independently from the displayed image, with the same threshold the
    // slider stands for: 0.5 * 65535 = 32767.5, truncated to 32767.
    MP_CalcFocusPeakingMap(w, h, shown, map.data(), int(0.5f * 65535.0f));
    MP_ConvertRGB48ToGrey16(map.data(), grey.data(), w, h);

    TestSupport::CPainterRuns& painter = TestSupport::CPainterRuns::For(window().m_pSelectivePainter);
    // Taken as a baseline because the painter's counter may already be above zero; the checks
    // compare against it.
    const int shows = painter.showCount();
    int kind = -1;
    QSize size;
    // Registered before the click, as the window is answered while it is open. If no window
    // appears, kind keeps its -1.
    AnswerTransfer([&](CTransfer* t) {
        kind = t->TransferMode();
        size = t->SourceSize();
        t->PageControls()->CloseButton()->click();
    });
    d.m_pFocusPeakingTransferMaskButton->click();
    // the painter is set up without opening its window, then the transfer window shows
    EXPECT_EQ(painter.showCount(), shows);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(size, QSize(w, h));
    const MP_PaintBufferRecord buffer = MP_GetPaintBuffer();
    ASSERT_NE(buffer.data, nullptr);
    EXPECT_EQ(buffer.bpp, 16);
    EXPECT_EQ(buffer.width, w);
    EXPECT_EQ(buffer.height, h);
    // memcmp counts bytes and a grey sample has two, hence the factor; 1920 x 1080 samples would
    // be 4147200 bytes.
    EXPECT_EQ(std::memcmp(buffer.data, grey.data(), grey.size() * 2), 0);
    // Rules out that two entirely black masks matched. The 0LL start value makes the sum 64 bits
    // wide, since a bright mask of this size exceeds 32 bits.
    EXPECT_GT(std::accumulate(grey.begin(), grey.end(), 0LL), 0);
    EXPECT_TRUE(d.m_pFocusPeakingTransferMaskButton->isEnabled());

    // without a displayed image nothing is handed over
    window().updateDockWidgets(1);
    delete window().m_pExposureSeries;
    // The window's pointer is cleared together with the delete, because the click below makes the
    // window look for a displayed image again.
    window().m_pExposureSeries = nullptr;
    kind = -1;
    d.m_pFocusPeakingTransferMaskButton->click();
    EXPECT_EQ(painter.showCount(), shows);
    EXPECT_EQ(kind, -1);
    // The stored action refers to kind and size on this stack frame, so it has to go before they
    // do.
    TestSupport::CTransferAnswer::Instance().m_fnAction = nullptr;
}

TEST_F(PostProcessingShortcuts, ThresholdIsTheTruncatedSixteenBitValueOfTheSlider)
{
    HDRPostProcessingDockWidget& d = dock();
    // The product is cut, not rounded: 0.25 * 65535 = 16383.75 gives 16383, where rounding would
    // give 16384.
    const struct
    {
        float rel;
        int threshold;
    } cases[] = {{0.0f, 0}, {0.25f, 16383}, {0.6f, 39321}, {1.0f, 65535}};
    for (const auto& c : cases) {
        d.m_pFocusPeakingValueSlider->setValueRel(c.rel);
        EXPECT_EQ(d.focusPeakingThreshold(), c.threshold) << c.rel;
    }
    // built at 25 %, the default
    d.resetFocusPeaking();
    // value() counts in percent, while setValueRel() takes the same position as a fraction from 0
    // to 1.
    EXPECT_EQ(d.m_pFocusPeakingValueSlider->value(), 25);
    EXPECT_EQ(d.focusPeakingThreshold(), 16383);
}

TEST_F(PostProcessingShortcuts, AMapThatCannotBeMadeIsReportedAndNeitherSavedNorHandedOver)
{
    PostProcessingView(false);
    HDRPostProcessingDockWidget& d = dock();
    d.m_pFocusPeakingButton->click();
    QTemporaryDir dir;
    // The same failure is run through both buttons, first saving, then handing over, each with its
    // own file name.
    for (bool transfer : {false, true}) {
        SCOPED_TRACE(transfer);
        const QString path = dir.filePath(transfer ? QStringLiteral("t.tif") : QStringLiteral("s.tif"));
        QString text;
        int boxes = 0, dialogs = 0;
        // Whatever opens is answered: a save dialog with the path.
        AnswerNextModal([&text, &boxes, &dialogs, path](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                text = box->text();
                ++boxes;
                box->done(0);
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                ++dialogs;
                dialog->selectFile(path);
                // accept() is protected in QFileDialog but public in QDialog, so it is called
                // through the base; being virtual, it still runs the file dialog's version. A
                // dialog opened by mistake would thus really save, and the file check below would
                // notice.
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        // a hand-over would show the transfer window
        bool transferShown = false;
        AnswerTransfer([&transferShown](CTransfer* t) {
            transferShown = true;
            t->PageControls()->CloseButton()->click();
        });
        const int transfers = TestSupport::CPainterRuns::For(window().m_pSelectivePainter).showCount();
        // Emptied before the click, so that a null buffer at the end shows that this pass handed
        // nothing over.
        MP_UI_ClearPaintBuffer();
        MP_SetAllocFailAt(1);  // the map's scratch plane
        (transfer ? d.m_pFocusPeakingTransferMaskButton : d.m_pFocusPeakingSaveMaskButton)->click();
        // Switched off right after the click, so that the checks and the next pass allocate
        // normally.
        MP_SetAllocFailAt(0);
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(text, QStringLiteral("Es steht nicht genügend Arbeitsspeicher zur Verfügung."));
        EXPECT_EQ(dialogs, 0);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(TestSupport::CPainterRuns::For(window().m_pSelectivePainter).showCount(), transfers);
        EXPECT_FALSE(transferShown);
        TestSupport::CTransferAnswer::Instance().m_fnAction = nullptr;
        EXPECT_EQ(MP_GetPaintBuffer().data, nullptr);
    }
}

// ---- fusion shortcuts ----

TEST_F(PostProcessingShortcuts, ProfilesLoadIntoTheOperatorDockAndRebuildOnce)
{
    HDROperatorDockWidget* op = g_pOperatorDock;
    ASSERT_NE(op, nullptr);
    HDRPostProcessingDockWidget& d = dock();
    PostProcessingView(true);
    // a profile saved after choosing operator row 2 in this dock, while the
    // operator dock named a preset of another operator: it loads row 2 from
    // any row
    ASSERT_GT(op->getOperatorCount(), 2);
    // Preset 2 must belong to operator row 1. Choosing it and then row 2 in the other dock creates
    // the mismatch between preset and operator that the profile is to be saved with.
    ASSERT_EQ(g_HDRPresets[2].fRow, 1.0f);
    op->m_pHDRPresetComboBox->setCurrentIndex(2);
    ASSERT_EQ(op->getCurrentOperatorRow(), 1);
    const QString path = HDROperatorDockWidget::fusionProfileFolder() + QStringLiteral("Zwei.pfp");
    d.m_pHDRAlgorithmComboBox->setCurrentIndex(2);
    ASSERT_EQ(op->getCurrentOperatorRow(), 2);
    QDir().mkpath(HDROperatorDockWidget::fusionProfileFolder());
    op->writeFusionProfile(path);
    // Row 2 is among the starting rows too, so loading must also report 2 when nothing has to
    // change.
    for (int from : {0, 1, 2}) {
        op->setCurrentOperator(from);
        EXPECT_EQ(op->loadFusionProfile(path), 2) << "from row " << from;
    }
    const int before = 0;
    op->setCurrentOperator(before);
    GUI::SetCurrentIndex(d.m_pHDRAlgorithmComboBox, before, true);
    window().prepareExposureSeries();
    op->updateFusionProfileComboBox();
    d.updateFusionProfileComboBox();
    // Entry 0 is the prompt and the new profile is expected at 2, so a further profile left in the
    // folder would break this count.
    ASSERT_EQ(d.m_pFusionProfileComboBox->count(), 3);
    EXPECT_FALSE(d.m_pFusionProfileGroupBox->isHidden());
    EXPECT_EQ(d.m_pFusionProfileComboBox->itemText(2), QStringLiteral("Zwei"));

    // "Profil auswählen": nothing loaded, the index mirrored
    GUI::SetCurrentIndex(op->m_pFusionProfileComboBox, 2, true);
    // Both boxes are moved off entry 0 first, because choosing the current index again emits no
    // signal and would test nothing.
    GUI::SetCurrentIndex(d.m_pFusionProfileComboBox, 2, true);
    DispatchCounts().clear();
    d.m_pFusionProfileComboBox->setCurrentIndex(0);
    EXPECT_EQ(op->m_pFusionProfileComboBox->currentIndex(), 0);
    EXPECT_EQ(op->getCurrentOperatorRow(), before);
    EXPECT_TRUE(DispatchCounts().empty());

    // the profile: its operator in both docks, one rebuild, one chain run
    QSignalSpy mirrored(op->m_pFusionProfileComboBox, &QComboBox::currentIndexChanged);
    d.m_pFusionProfileComboBox->setCurrentIndex(2);
    EXPECT_EQ(op->getCurrentOperatorRow(), 2);
    EXPECT_NE(op->getCurrentOperatorRow(), before);
    EXPECT_EQ(d.m_pHDRAlgorithmComboBox->currentIndex(), op->getCurrentOperatorRow());
    EXPECT_EQ(op->m_pFusionProfileComboBox->currentIndex(), 2);
    EXPECT_EQ(mirrored.count(), 0);
    EXPECT_EQ(window().m_pExposureSeries->m_strFusionOperator, op->getSelectedOperatorName());
    EXPECT_EQ(Calls(kChain), 1);
    const int rebuild = FusionCalls();
    EXPECT_GT(rebuild, 0);
    DispatchCounts().clear();
    // One direct calculation is the yardstick. If it records 12 calls, the profile change must
    // have recorded 12 as well; a second rebuild would show as 24.
    window().m_pExposureSeries->CalcHDR(true, false);
    EXPECT_EQ(FusionCalls(), rebuild);

    op->setCurrentOperator(before);
    GUI::SetCurrentIndex(d.m_pFusionProfileComboBox, 0, true);
    GUI::SetCurrentIndex(op->m_pFusionProfileComboBox, 0, true);
    // The file is removed before both lists are refreshed, otherwise the group box would find the
    // profile again and stay visible.
    QFile::remove(path);
    op->updateFusionProfileComboBox();
    d.updateFusionProfileComboBox();
    EXPECT_TRUE(d.m_pFusionProfileGroupBox->isHidden());
}

TEST_F(PostProcessingShortcuts, ClickingTheActiveModeRebuildsNothingAndTheOtherSwitchesTheFusion)
{
    HDROperatorDockWidget* op = g_pOperatorDock;
    HDRPostProcessingDockWidget& d = dock();
    PostProcessingView(true);
    GUI::SetCurrentIndex(op->m_pHDRFusionComboBox, 0, true);
    op->updateHdrModeButtons();
    ASSERT_TRUE(d.m_pHDRFusionButton1->isChecked());

    d.m_pHDRFusionButton1->click();
    EXPECT_TRUE(d.m_pHDRFusionButton1->isChecked());
    EXPECT_FALSE(d.m_pHDRFusionButton2->isChecked());
    EXPECT_TRUE(DispatchCounts().empty());

    d.m_pHDRFusionButton2->click();
    EXPECT_EQ(op->m_pHDRFusionComboBox->currentIndex(), 1);
    EXPECT_TRUE(d.m_pHDRFusionButton2->isChecked());
    EXPECT_FALSE(d.m_pHDRFusionButton1->isChecked());
    EXPECT_TRUE(op->m_pHDRMode2Button->isChecked());
    EXPECT_GT(FusionCalls(), 0);
    EXPECT_EQ(Calls(kChain), 1);

    GUI::SetCurrentIndex(op->m_pHDRFusionComboBox, 0, true);
    op->updateHdrModeButtons();
}

TEST_F(PostProcessingShortcuts, MetricAndAlgorithmChangesAreMirroredSilently)
{
    HDROperatorDockWidget* op = g_pOperatorDock;
    HDRPostProcessingDockWidget& d = dock();
    PostProcessingView(true);
    const int metric = op->m_pHDRMetricComboBox->currentIndex();
    QSignalSpy opMetric(op->m_pHDRMetricComboBox, &QComboBox::currentIndexChanged);
    // Takes 3, or 4 if 3 is already set, so the index really changes whatever the dock started
    // with.
    d.m_pHDRFusionMetricComboBox->setCurrentIndex(metric == 3 ? 4 : 3);
    EXPECT_EQ(op->m_pHDRMetricComboBox->currentIndex(), d.m_pHDRFusionMetricComboBox->currentIndex());
    EXPECT_EQ(opMetric.count(), 0);
    EXPECT_GT(FusionCalls(), 0);
    EXPECT_EQ(Calls(kChain), 1);

    const int before = op->getCurrentOperatorRow();
    // Picks a row that differs from the current one: 1 becomes 2, anything else becomes 1.
    const int other = before == 1 ? 2 : 1;
    GUI::SetCurrentIndex(d.m_pHDRAlgorithmComboBox, before, true);
    // Removes the calls of the metric change, so the counts below describe the algorithm change
    // alone.
    DispatchCounts().clear();
    d.m_pHDRAlgorithmComboBox->setCurrentIndex(other);
    EXPECT_EQ(op->getCurrentOperatorRow(), other);
    EXPECT_EQ(window().m_pExposureSeries->m_strFusionOperator, op->getSelectedOperatorName());
    EXPECT_GT(FusionCalls(), 0);
    EXPECT_EQ(Calls(kChain), 1);

    op->setCurrentOperator(before);
    GUI::SetCurrentIndex(d.m_pHDRAlgorithmComboBox, before, true);
    GUI::SetCurrentIndex(op->m_pHDRMetricComboBox, metric, true);
    GUI::SetCurrentIndex(d.m_pHDRFusionMetricComboBox, metric, true);
}

// ---- information area ----

TEST_F(PostProcessingShortcuts, ClearButtonsResetTheirGroupAndHideTheRow)
{
    HDRPostProcessingDockWidget& d = dock();
    // Positions in infoAreaRows(); they must follow that table if its rows are reordered.
    enum { kFilm = 1, kFocusPeaking = 10 };
    auto rowShown = [&](int row) { return !d.infoAreaRows()[row].pLabel->isHidden(); };

    d.m_pFocusPeakingButton->click();
    d.RecalcExpertInfoArea();
    ASSERT_TRUE(rowShown(kFocusPeaking));
    d.m_pInfoAreaFocusPeakingClearButton->click();
    EXPECT_FALSE(d.isFocusPeakingActive());
    EXPECT_FALSE(rowShown(kFocusPeaking));

    // the film type goes back to none
    QComboBox* film = d.m_pFilmTypComboBox;
    // Without a film-type list the combo is empty: row 0 is "none".
    const bool neutralAdded = film->count() == 0;
    if (neutralAdded)
        film->addItem(QString(), 0);
    // The count before the insertion is the index of the new entry: 1 when just the neutral row
    // exists. Row 0 therefore stays free for "none".
    const int index = film->count();
    film->addItem(QStringLiteral("Testfilm"), 4711);
    film->setCurrentIndex(index);
    d.RecalcExpertInfoArea();
    ASSERT_TRUE(rowShown(kFilm));
    d.m_pInfoAreaFilmTypeClearButton->click();
    EXPECT_EQ(film->currentIndex(), 0);
    EXPECT_FALSE(rowShown(kFilm));
    // The test film goes first. Removing row 0 before it would shift the film down by one and
    // leave index pointing past it.
    film->removeItem(index);
    if (neutralAdded)
        film->removeItem(0);
}

} // namespace
