/*
 * Runs the colour module's window through its own Show call and checks the parameter blocks it
 * builds, when the engine runs again, and what happens to buffers and controls on closing,
 * picking, failure and Clear. RunShown queues a body that executes while Show is still waiting, so
 * the tests inspect the live window from inside and judge Show's result afterwards. Layers flow
 * from the list through PrepareParams into CalcImage, and the fixture's call counter tells whether
 * the engine was really reached. The buffers have a size only while the window is shown, so tests
 * that read pixels do it inside the body.
 */
#include "tests/gui/tools/color_module_fixture.h"

#include "foundation/helper_exceptions.h"
#include "gui/widgets/hdr_collapsible.h"

#include <QShortcut>
#include <QTest>

#include <functional>
#include <string>

using namespace ColorModuleTest;
using ColorModule::SColorLayerSettings;

namespace {

// Must match the logged text character for character, because the test counts it by plain
// substring search.
const std::string kSkipLine = "CColorModule::CalcImage() -> Calculation skipped since data haven't changed.";

// Counts substring hits, not whole lines. The search resumes one character after the last hit, so
// overlapping hits count too: "aa" occurs twice in "aaa".
int CountLines(const std::string& text, const std::string& line)
{
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}

} // namespace

class ColorModuleWindow : public ColorModuleFixture
{
protected:
    // Shows the window, runs body while it is open, then closes it with the
    // close button (or through the program when controlled).
    bool RunShown(const std::function<void()>& body, bool controlled = false)
    {
        // Captured by reference, as is body. That holds because the callback runs before Show
        // returns; a later call would touch dead locals.
        bool ran = false;
        // Queued before Show, since Show does not return until the window has closed. The zero
        // timer fires once the event loop inside Show is running.
        QTimer::singleShot(0, m_pModule.get(), [&] {
            // Records that the window was really visible, not merely that the timer fired.
            ran = m_pModule->isVisible();
            body();
            if (controlled)
                m_pModule->CloseControlled();
            else if (m_pModule->isVisible())
                m_pModule->OnClose();
        });
        const bool result = m_pModule->Show();
        EXPECT_TRUE(ran);
        return result;
    }
};

TEST_F(ColorModuleWindow, ExternalBlockHoldsOnlyActiveLayersAtTheirPositions)
{
    AddLayers({true, false, true});
    const MP_CM_Params* p = m_pModule->GetExternalParams();
    EXPECT_EQ(m_pModule->m_sParams.eMode, CColorModule::eEXTERNAL);
    // A layer keeps its list index as its slot, so the inactive middle layer leaves a gap: on,
    // off, on gives 1, 0, 1 and not 1, 1, 0.
    const int expectedActive[10] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(p->aiActive[i], expectedActive[i]) << i;
    for (int i : {0, 2}) {
        const SColorLayerSettings& s = layer(i);
        EXPECT_EQ(p->afSrcHueMin[i], s.m_fSrcHueMin);
        EXPECT_EQ(p->afSrcHueMax[i], s.m_fSrcHueMax);
        EXPECT_EQ(p->afSrcSatMin[i], s.m_fSrcSatMin);
        EXPECT_EQ(p->afSrcVal[i], s.m_fSrcVal);
        EXPECT_EQ(p->afDstHue[i], s.m_fDstHue);
        EXPECT_EQ(p->afDstValContrast[i], s.m_fDstValContrast);
    }
    // The slot of the inactive layer has to be zero in all float arrays, so two blocks do not
    // differ through settings that have no effect.
    const float* floats[] = {p->afSrcHueMin, p->afSrcHueMax, p->afSrcSatMin, p->afSrcSatMax,
                             p->afSrcVal,    p->afSrcSoftness, p->afDstHue,  p->afDstSat,
                             p->afDstVal,    p->afDstSatContrast, p->afDstValContrast};
    for (const float* a : floats)
        EXPECT_EQ(a[1], 0.0f);
    EXPECT_EQ(p->aiInverted[1], 0);
    // The external block carries settings only: no picture size and no pixel pointers.
    EXPECT_EQ(p->iWidth, 0);
    EXPECT_EQ(p->iHeight, 0);
    EXPECT_EQ(p->pSrc, nullptr);
    EXPECT_EQ(p->pDst, nullptr);

    m_pModule->Clear();
    // Asked for again, because the block has to be rebuilt from the list that Clear has emptied.
    p = m_pModule->GetExternalParams();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(p->aiActive[i], 0);
}

TEST_F(ColorModuleWindow, LayerLimitTakesTheFirstPositionsAndSizesMustMatch)
{
    AddLayers({true, true, true});
    // Hidden: no buffers, so no pixels in the block.
    CColorModule::SCalcParams* p = m_pModule->PrepareParams(-1, false);
    EXPECT_EQ(p->sParams.pDst, nullptr);
    EXPECT_TRUE(RunShown([&] {
        struct SLimit
        {
            int limit;
            int active[3];
        };
        // Limit 0 switches all layers off, -1 means no limit, 2 keeps the first two, and 7 exceeds
        // the three layers and keeps them all.
        for (const SLimit& c : {SLimit{0, {0, 0, 0}}, SLimit{-1, {1, 1, 1}}, SLimit{2, {1, 1, 0}}, SLimit{7, {1, 1, 1}}})
            for (bool mask : {false, true}) {
                CColorModule::SCalcParams* q = m_pModule->PrepareParams(c.limit, mask);
                EXPECT_EQ(q->eMode, mask ? CColorModule::eMASK : CColorModule::eRESULT);
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(q->sParams.aiActive[i], c.active[i]) << c.limit << " " << i;
                EXPECT_EQ(q->sParams.pSrc, m_vecPixels.data());
                // The mode selects the target: a mask request writes to m_bufMaskSource and a
                // result request to m_bufResult, both reading the same source pixels.
                EXPECT_EQ(q->sParams.pDst, (mask ? m_pModule->m_bufMaskSource : m_pModule->m_bufResult).GetRawData());
                EXPECT_EQ(q->sParams.iWidth, m_iWidth);
                EXPECT_EQ(q->sParams.iHeight, m_iHeight);
            }
        // The buffers were sized when the window was shown. One extra column makes the image
        // disagree with them, and both kinds of request must throw instead of handing out
        // mismatched pointers.
        SetPicture(m_iWidth + 1, m_iHeight);
        EXPECT_THROW(m_pModule->PrepareParams(-1, false), Helper::CExceptionInvalidImageMetric);
        EXPECT_THROW(m_pModule->PrepareParams(-1, true), Helper::CExceptionInvalidImageMetric);
    }));
}

TEST_F(ColorModuleWindow, WithoutActiveLayersTheResultIsTheImage)
{
    AddLayers({false});
    EXPECT_TRUE(RunShown([&] {
        ASSERT_TRUE(m_pModule->CalcImage(m_pModule->PrepareParams(0, false)));
        // This pointer is read again after the second calculation, which relies on the buffer
        // staying in place while the window is open.
        const unsigned short* out = m_pModule->m_bufResult.GetRawData();
        EXPECT_TRUE(std::equal(m_vecPixels.begin(), m_vecPixels.end(), out));
        // With the layer on, the selected colours change.
        layer(0).m_bActive = true;
        // The source colour comes from the first pixel, so at least that pixel lies in the
        // selection and the new target hue has something to change.
        layer(0).SetSrcColor(QColor::fromRgba64(m_vecPixels[0], m_vecPixels[1], m_vecPixels[2]), QPointF(0, 0));
        layer(0).m_fDstHue = 0.5f;
        ASSERT_TRUE(m_pModule->CalcImage(m_pModule->PrepareParams(-1, false)));
        EXPECT_FALSE(std::equal(m_vecPixels.begin(), m_vecPixels.end(), out));
    }));
}

TEST_F(ColorModuleWindow, AnUnchangedRequestNeverRunsTheEngineTwice)
{
    AddLayers({true, true});
    EXPECT_TRUE(RunShown([&] {
        const int shown = m_iEngineCalls;  // the show dispatch computed the result
        EXPECT_EQ(shown, 1);
        // Capturing starts after the show dispatch, so that lines logged by it are not counted.
        testing::internal::CaptureStdout();
        // Result, mask, result, mask: the first result equals the one from showing and is skipped,
        // the first mask runs, and the last two are skipped. One run and three skips are possible
        // only if result and mask each keep their own copy.
        EXPECT_TRUE(m_pModule->CalcImage(m_pModule->PrepareParams(-1, false)));
        EXPECT_TRUE(m_pModule->CalcImage(m_pModule->PrepareParams(1, true)));
        EXPECT_TRUE(m_pModule->CalcImage(m_pModule->PrepareParams(-1, false)));
        EXPECT_TRUE(m_pModule->CalcImage(m_pModule->PrepareParams(1, true)));
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(m_iEngineCalls, shown + 1);  // only the first mask request
        EXPECT_EQ(CountLines(log, kSkipLine), 3);

        // A changed layer runs again, and so does the old one after it.
        layer(1).m_fDstSat = 0.25f;
        EXPECT_TRUE(m_pModule->CalcImage(m_pModule->PrepareParams(-1, false)));
        EXPECT_EQ(m_iEngineCalls, shown + 2);

        // Clear forgets the copies: the same (empty) block runs again.
        m_pModule->Clear();
        EXPECT_TRUE(m_pModule->CalcImage(m_pModule->PrepareParams(-1, false)));
        const int afterClear = m_iEngineCalls;
        EXPECT_EQ(afterClear, shown + 3);
        EXPECT_TRUE(m_pModule->CalcImage(m_pModule->PrepareParams(-1, false)));
        EXPECT_EQ(m_iEngineCalls, afterClear);
    }));
    // A new Show prepares again: its first result request runs.
    const int before = m_iEngineCalls;
    // The layer list is still empty, so the block equals the last one calculated. It runs all the
    // same, as stored copies do not outlive a Show.
    EXPECT_TRUE(RunShown([] {}));
    EXPECT_EQ(m_iEngineCalls, before + 1);
}

TEST_F(ColorModuleWindow, AnEngineErrorKeepsTheLastCopy)
{
    AddLayers({true});
    EXPECT_TRUE(RunShown([&] {
        const int start = m_iEngineCalls;  // block A computed by the show dispatch
        layer(0).m_fDstVal = 0.5f;        // block B
        // The fixture's engine now reports this code; CalcImage must turn it into false, and the
        // failed attempt still counts as a call.
        m_iEngineResult = -2;
        EXPECT_FALSE(m_pModule->CalcImage(m_pModule->PrepareParams(-1, false)));
        EXPECT_EQ(m_iEngineCalls, start + 1);
        m_iEngineResult = 0;
        // Relies on 1.0 being the value the layer started with. Had the failed block B replaced
        // the copy, this request would reach the engine.
        layer(0).m_fDstVal = 1.0f;  // back to A: still the stored copy
        EXPECT_TRUE(m_pModule->CalcImage(m_pModule->PrepareParams(-1, false)));
        EXPECT_EQ(m_iEngineCalls, start + 1);
        layer(0).m_fDstVal = 0.5f;  // B was never stored: it runs
        EXPECT_TRUE(m_pModule->CalcImage(m_pModule->PrepareParams(-1, false)));
        EXPECT_EQ(m_iEngineCalls, start + 2);
        // Unset and external blocks are never calculated here.
        CColorModule::SCalcParams unset;
        // A default-constructed block yields true without an engine call, so true alone does not
        // prove that pixels were written.
        EXPECT_TRUE(m_pModule->CalcImage(&unset));
        EXPECT_EQ(m_iEngineCalls, start + 2);
    }));
}

TEST_F(ColorModuleWindow, ShowWithoutAnImageFailsUnshown)
{
    SetPicture(0, 0);
    CBoxCloser closer;
    bool shown = false;
    QTimer::singleShot(0, m_pModule.get(), [&] { shown = m_pModule->isVisible(); });
    EXPECT_FALSE(m_pModule->Show());
    // Gives the queued timer time to fire while the local it writes to still exists.
    QTest::qWait(30);
    EXPECT_FALSE(shown);
    EXPECT_EQ(closer.texts().size(), 1);
    EXPECT_EQ(m_pModule->m_bufResult.GetRawData(), nullptr);
}

TEST_F(ColorModuleWindow, ShowResultsAndBuffersFollowTheWayTheWindowCloses)
{
    // A controlled close makes Show return false and releases both buffers; the next Show on the
    // same module has to allocate them again.
    EXPECT_FALSE(RunShown([] {}, true));
    EXPECT_EQ(m_pModule->m_bufResult.GetRawData(), nullptr);
    EXPECT_EQ(m_pModule->m_bufMaskSource.GetRawData(), nullptr);
    EXPECT_TRUE(RunShown([&] {
        EXPECT_EQ(m_pModule->m_bufResult.GetSize(), QSize(m_iWidth, m_iHeight));
        // Escape counts as an ordinary close, so Show still returns true.
        QTest::keyClick(m_pModule.get(), Qt::Key_Escape);
        EXPECT_FALSE(m_pModule->isVisible());
    }));
}

TEST_F(ColorModuleWindow, WhilePickingTheWindowStaysOpenUntilAbort)
{
    AddLayers({true, false});
    EXPECT_TRUE(RunShown([&] {
        list().Layer(1)->m_bPickDst = true;
        // The pick flag was set directly on the layer, so an update without any flags is needed to
        // bring the controls in line with it.
        m_pModule->OnUpdate(0);
        EXPECT_TRUE(m_pModule->IsPicking());
        EXPECT_TRUE(m_pModule->m_pAbortShortcut->isEnabled());
        EXPECT_FALSE(list().isEnabled());
        EXPECT_FALSE(m_pModule->m_pPageControls->isEnabled());
        EXPECT_TRUE(m_pModule->m_pDisplayControls->isEnabled());
        // The same call is refused while picking and closes the window after OnAbort.
        m_pModule->reject();
        EXPECT_TRUE(m_pModule->isVisible());
        m_pModule->OnAbort();
        EXPECT_FALSE(m_pModule->IsPicking());
        EXPECT_FALSE(m_pModule->m_pAbortShortcut->isEnabled());
        EXPECT_TRUE(list().isEnabled());
        m_pModule->reject();
        EXPECT_FALSE(m_pModule->isVisible());
    }));
}

TEST_F(ColorModuleWindow, AFailingUpdateKeepsThePicturesAndTheWindow)
{
    AddLayers({true});
    CBoxCloser closer;
    EXPECT_TRUE(RunShown([&] {
        // A copy of the pixels, as comparing through the buffer pointer later would compare the
        // buffer with itself.
        const std::vector<unsigned short> before(m_pModule->m_bufResult.GetRawData(),
                                                 m_pModule->m_bufResult.GetRawData() + m_vecPixels.size());
        SetPicture(m_iWidth, m_iHeight + 2);  // the image changed size under the window
        // Makes the request differ from the stored copy, so it cannot pass as unchanged.
        layer(0).m_fDstHue = 0.9f;
        m_pModule->OnUpdate(ColorModule::eUPDATE_RESULT | ColorModule::eUPDATE_DISPLAY);
        EXPECT_TRUE(m_pModule->isVisible());
        EXPECT_TRUE(std::equal(before.begin(), before.end(), m_pModule->m_bufResult.GetRawData()));
        EXPECT_EQ(closer.texts().size(), 1);
    }));
}

TEST_F(ColorModuleWindow, ClearEmptiesTheListAndFoldsTheSections)
{
    AddLayers({true, true});
    // Moves these settings away from their initial values, so that Clear has something to undo.
    m_pModule->m_pRadarControls->Collapsible()->setOpened(true);
    m_pModule->m_pDisplayControls->Collapsible()->setOpened(true);
    m_pModule->m_pDisplayControls->m_bRealtimeUpdate = false;
    m_pModule->m_pDisplayControls->m_iPMColor = 2;
    list().m_bClipboardValid = true;
    m_pModule->Clear();
    EXPECT_EQ(list().LayerCount(), 0);
    EXPECT_FALSE(list().m_bClipboardValid);
    EXPECT_FALSE(m_pModule->m_pRadarControls->Collapsible()->IsOpened());
    EXPECT_FALSE(m_pModule->m_pHistogrammControls->Collapsible()->IsOpened());
    EXPECT_FALSE(m_pModule->m_pDisplayControls->Collapsible()->IsOpened());
    EXPECT_TRUE(m_pModule->m_pDisplayControls->m_bRealtimeUpdate);
    EXPECT_EQ(m_pModule->m_pDisplayControls->m_iPMColor, 0);
}

TEST_F(ColorModuleWindow, TheListRefusesAnEleventhLayer)
{
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(list().AddLayer());
    // Ten is also the number of slots in the parameter block, so an eleventh layer would have no
    // place there. The refusal leaves the count unchanged.
    EXPECT_FALSE(list().AddLayer());
    EXPECT_EQ(list().LayerCount(), 10);
    // Group names count from zero, so the tenth layer is Layer9. A layer created with a null
    // argument has no number and an empty name.
    EXPECT_EQ(list().Layer(9)->GetGroupName(), QString("Layer9"));
    ColorModule::CColorLayer unnumbered(nullptr);
    EXPECT_TRUE(unnumbered.GetGroupName().isEmpty());
}
