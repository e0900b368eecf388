// Journey: the RAW adjust window opened on a loaded bracket from the tool
// bar; exposure and temperature moved with the keyboard on their sliders;
// applied, every image of the series looks as the window's preview showed
// (PSNR above 40 dB at preview size); moved again and cancelled, the series
// keeps its pixels.

#include "tests/journey/journey_support.h"

#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_label.h"
#include "gui/raw/raw_module_panels.h"
#include "gui/raw/raw_module_exposures.h"
#include "gui/raw/raw_module_groups.h"
#include "gui/raw/raw_module_widgets.h"
#include "model/raw_module_data.h"

#include <QAbstractSlider>
#include <QPushButton>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>

#include <cmath>
#include <vector>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

class JourneyRawAdjustX11 : public CJourneyWindowTest
{
};

// Waits until no preview job of the window runs or waits.
bool RawJourneyDrain(CRawModule& d, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (g_pRawModuleCalcThread)
            continue;
        bool waiting = d.m_pImage->m_bCalcPending && d.m_pImage->m_iExposureIndex >= 0;
        for (CRawModuleExposure* box : d.m_pExposureStrip->m_Exposures)
            waiting = waiting || (box->m_pLabel->m_bCalcPending && !box->m_pLabel->visibleRegion().isEmpty());
        if (!waiting && !d.m_bInputCaptured)
            return true;
    }
    return false;
}

// The value's slider as a user moves it: its group opened by a click on the
// header, the slider scrolled into view and clicked at its handle, then the
// right arrow key pressed until the value has risen by at least minRise, each
// preview awaited. False without such a slider or when it did not rise.
bool MoveRawSlider(CRawModule& d, SRawModuleData::EValueFloat value, int minRise)
{
    for (CRawModuleSlider* slider : d.findChildren<CRawModuleSlider*>()) {
        if (slider->m_Desc.eValue != value)
            continue;
        for (QWidget* up = slider->parentWidget(); up; up = up->parentWidget())
            if (auto* group = qobject_cast<CRawModuleGroup*>(up)) {
                // While a preview is calculated the window takes no clicks
                // (a forbidden cursor): the user clicks again once it is done.
                for (int i = 0; i < 5 && !group->IsOpened(); ++i) {
                    (void)QTest::qWaitFor([&d]() { return !d.m_bInputCaptured; }, 5000);
                    QTest::mouseClick(group->header(), Qt::LeftButton);
                }
                break;
            }
        RawJourneyDrain(d);
        if (!QTest::qWaitFor([slider]() { return slider->isVisible(); }, 2000))
            return false;
        for (QWidget* up = slider->parentWidget(); up; up = up->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(slider);
                break;
            }
        GUI::COpacitySlider* handle = slider->GetSlider();
        const int x = QStyle::sliderPositionFromValue(handle->minimum(), handle->maximum(), handle->value(),
                                                      std::max(1, handle->width() - 12)) + 6;
        (void)QTest::qWaitFor([&d]() { return !d.m_bInputCaptured; }, 5000);
        QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(x, handle->height() / 2));
        RawJourneyDrain(d);
        const int before = slider->GetValue();
        for (int i = 0; i < 100 && slider->GetValue() < before + minRise; ++i) {
            QTest::keyClick(handle, Qt::Key_Right);
            RawJourneyDrain(d);
        }
        return slider->GetValue() >= before + minRise;
    }
    return false;
}

// What the window showed before it was closed.
struct SRawShown
{
    bool opened = false, moved = false, drained = false;
    int exposure = -1;
    QSize size;
    std::vector<uint16_t> preview;
    float ev = 0.5f, temperature = 0.0f, evDefault = 0.5f, temperatureDefault = 0.0f;
};

// Answers the RAW adjust window: both sliders moved, the preview awaited and
// kept, then the apply or the close button.
bool AnswerRawWindow(QDialog* dialog, bool apply, SRawShown* shown)
{
    auto* d = qobject_cast<CRawModule*>(dialog);
    if (!d)
        return false;
    shown->opened = true;
    RawJourneyDrain(*d);
    shown->evDefault = d->m_WorkingData.GetValue(SRawModuleValueBlock::eEXPOSE_EV);
    shown->temperatureDefault = d->m_WorkingData.GetValue(SRawModuleValueBlock::eWHITEBALANCE_TEMPERATURE);
    shown->moved = MoveRawSlider(*d, SRawModuleValueBlock::eEXPOSE_EV, 2) &&
                   MoveRawSlider(*d, SRawModuleValueBlock::eWHITEBALANCE_TEMPERATURE, 600);
    shown->drained = RawJourneyDrain(*d);
    shown->ev = d->m_WorkingData.GetValue(SRawModuleValueBlock::eEXPOSE_EV);
    shown->temperature = d->m_WorkingData.GetValue(SRawModuleValueBlock::eWHITEBALANCE_TEMPERATURE);
    shown->exposure = d->m_pImage->m_iExposureIndex;
    shown->size = d->m_pImage->m_ResultImage.m_Size;
    if (const uint16_t* p = d->m_pImage->m_ResultImage.m_pData)
        shown->preview.assign(p, p + size_t(shown->size.width()) * size_t(shown->size.height()) * 3);
    (void)QTest::qWaitFor([d]() { return !d->m_bInputCaptured; }, 5000);
    QTest::mouseClick(apply ? d->m_pLowerControls->m_pApplyButton : d->m_pLowerControls->m_pCloseButton,
                      Qt::LeftButton);
    // The window is built once and opened again later: the script answers it
    // anew each time it opens.
    dialog->setProperty("journeyAnswered", false);
    return true;
}

double RawJourneyPsnr(const uint16_t* a, const uint16_t* b, size_t n)
{
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double d = (double(a[i]) - double(b[i])) / 65535.0;
        sum += d * d;
    }
    const double mse = sum / double(n);
    return mse <= 0.0 ? 200.0 : 10.0 * std::log10(1.0 / mse);
}

QByteArray RawJourneySeriesHash(const CExposureSeries& series)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const CExposure* e : series.m_vExposures) {
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(e->m_pImage),
                                    qsizetype(series.m_iWidth) * series.m_iHeight * 6));
        if (e->m_pPreview)
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(e->m_pPreview),
                                        qsizetype(series.m_iPreviewWidth) * series.m_iPreviewHeight * 6));
    }
    return hash.result();
}

} // namespace

TEST(JourneyRawAdjust, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyRawAdjustX11.*"), 1);
}

TEST_F(JourneyRawAdjustX11, AppliedAdjustmentMatchesThePreviewCancelledLeavesTheSeries)
{
    HDRMainWindow& w = window();
    CJourneyScript script;
    SRawShown shown;
    bool apply = true;
    script.OnDialog([&](QDialog* dialog) {
        if (qobject_cast<HDRProgressWindow*>(dialog))
            return true;
        return AnswerRawWindow(dialog, apply, &shown);
    });
    ASSERT_EQ(LoadJourneyBracket(script, 360, 270).size(), 5) << script.m_lstSeen.join('|').toStdString();
    CExposureSeries& series = *w.m_pExposureSeries;
    const QByteArray loaded = RawJourneySeriesHash(series);

    // Moved and applied.
    testing::internal::CaptureStdout();
    const bool clicked = Journey::ClickToolBarAction(w, w.rawModuleAct);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(clicked);
    ASSERT_TRUE(shown.opened) << script.m_lstSeen.join('|').toStdString();
    ASSERT_TRUE(shown.moved);
    ASSERT_TRUE(shown.drained);
    EXPECT_GT(shown.ev, shown.evDefault);
    EXPECT_NE(shown.temperature, shown.temperatureDefault);
    ASSERT_GE(shown.exposure, 0);
    ASSERT_LT(shown.exposure, int(series.m_vExposures.size()));
    ASSERT_EQ(shown.size, QSize(series.m_iPreviewWidth, series.m_iPreviewHeight));
    ASSERT_FALSE(shown.preview.empty());
    const QByteArray applied = RawJourneySeriesHash(series);
    EXPECT_NE(applied, loaded) << "the series did not change";
    const CExposure& shownExposure = *series.m_vExposures[size_t(shown.exposure)];
    ASSERT_NE(shownExposure.m_pPreview, nullptr);
    const double psnr = RawJourneyPsnr(shown.preview.data(), shownExposure.m_pPreview, shown.preview.size());
    EXPECT_GT(psnr, 40.0) << "preview against result";

    // Moved again and cancelled.
    apply = false;
    shown = SRawShown();
    testing::internal::CaptureStdout();
    const bool again = Journey::ClickToolBarAction(w, w.rawModuleAct);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(again);
    ASSERT_TRUE(shown.opened);
    ASSERT_TRUE(shown.moved);
    EXPECT_GT(shown.ev, shown.evDefault);
    EXPECT_EQ(RawJourneySeriesHash(*w.m_pExposureSeries), applied) << "cancelling changed the series";
}
