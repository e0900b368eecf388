#pragma once
// The shared shown main window with a real fused series, for the
// post-processing dock's tool, focus-peaking and fusion-shortcut tests: the
// real tool windows answer "cancelled" unless told otherwise (the painter's
// transfer window is answered by each test), the engine's tool flags start
// cleared, and a brightening setting can be bound to the dock.

#include "tests/gui/shell/calc_fixture.h"

#include "engine/runtime/mp_memory.h"
#include "gui/tools/selective_painter_transfer.h"
#include "gui/tools/tool_windows.h"
#include "tests/support/tool_window_runs.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"

#include <QEvent>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace TestSupport {

// The real colour module runs its modal loop on a small grey picture: once
// shown it counts the run, runs the hook and closes, accepted for answer 1,
// closed by the program (Show gives false) otherwise.
class CColourModuleRuns : public QObject, public CToolWindowRuns
{
public:
    static CColourModuleRuns& For(CColorModule* module)
    {
        static CColourModuleRuns runs;
        if (runs.m_pModule != module) {
            runs.m_pModule = module;
            if (module)
                module->installEventFilter(&runs);
        }
        return runs;
    }
    static void UseGreyPicture(bool on)
    {
        static unsigned short pixels[4 * 4 * 3];
        for (unsigned short& p : pixels)
            p = 30000;
        if (on)
            CColorModule::ImageSourceHook() = [](int* w, int* h) {
                *w = 4;
                *h = 4;
                return pixels;
            };
        else
            CColorModule::ImageSourceHook() = nullptr;
    }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The type first: a window in its destructor is no longer of its class,
        // and reading the guarded pointer casts to it.
        if (event->type() == QEvent::Show && object == m_pModule)
            QTimer::singleShot(0, m_pModule, [this] {
                if (run(0) == 1)
                    m_pModule->OnClose();
                else
                    m_pModule->CloseControlled();
            });
        return false;
    }

private:
    QPointer<CColorModule> m_pModule;
};

// The stencil painter's runs: each show counts and is answered by the
// finish button (answer 1) or a close by the program (otherwise).
class CStencilRuns : public QObject, public CToolWindowRuns
{
public:
    static CStencilRuns& For(CStencilPainter* painter)
    {
        static CStencilRuns runs;
        if (runs.m_pPainter != painter) {
            runs.m_pPainter = painter;
            if (painter)
                painter->installEventFilter(&runs);
        }
        return runs;
    }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The type first: a window in its destructor is no longer of its class,
        // and reading the guarded pointer casts to it.
        if (event->type() == QEvent::Show && object == m_pPainter)
            QTimer::singleShot(0, m_pPainter, [this] {
                if (run(0) == 1)
                    m_pPainter->m_pFinishButton->click();
                else
                    m_pPainter->CloseControlled();
            });
        return false;
    }

private:
    QPointer<CStencilPainter> m_pPainter;
};

struct SFlags
{
    int stencil, painter, colour, editor, toolWindow;
    bool operator==(const SFlags&) const = default;
};

inline SFlags EngineFlags()
{
    return {MP_GetStencilActive(), MP_GetSelectivePainterActive(), MP_GetColorModuleActive(),
            MP_GetEditorWindowOpen(), MP_GetToolWindowOpen()};
}

inline void SetEngineFlags(const SFlags& f)
{
    MP_UI_SetStencilActive(f.stencil);
    MP_UI_SetSelectivePainterActive(f.painter);
    MP_UI_SetColorModuleActive(f.colour);
    MP_UI_SetEditorWindowOpen(f.editor);
    MP_UI_SetToolWindowOpen(f.toolWindow);
}

class PostProcessingTools : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        CColourModuleRuns::UseGreyPicture(true);
        for (CToolWindowRuns* runs : toolRuns()) {
            runs->setAnswer(0);
            runs->setOnShow(nullptr);
        }
        MP_UI_ClearPaintBuffer();
        SetEngineFlags({0, 0, 0, 0, 0});
    }
    void TearDown() override
    {
        for (CToolWindowRuns* runs : toolRuns())
            runs->setOnShow(nullptr);
        CTransferAnswer::Instance().m_fnAction = nullptr;
        CColourModuleRuns::UseGreyPicture(false);
        if (m_pSetting)
            dock().setPostProcessing(nullptr);
        SetEngineFlags({1, 0, 0, 0, 0});
        MP_UI_ClearPaintBuffer();
        CCalcWindowTest::TearDown();
        m_pSetting.reset();
    }
    static HDRPostProcessingDockWidget& dock() { return *window().m_pPostProcessingDockWidget; }
    static std::vector<CToolWindowRuns*> toolRuns()
    {
        HDRMainWindow& w = window();
        return {&CStencilRuns::For(w.m_pStencilPainter), &CPainterRuns::For(w.m_pSelectivePainter),
                &CColourModuleRuns::For(w.m_pColorModule)};
    }
    // A fused series in the post-processing view with a brightening setting
    // bound to the dock, at full size or preview size.
    CExposureSeries* PostProcessingView(bool previewMode)
    {
        CExposureSeries* series = MakeSeries(3);
        m_pSetting = std::make_unique<CPostProcessing>();
        m_pSetting->m_vecOperators.push_back(TestSupport::BrightenOperator());
        HDRMainWindow& w = window();
        w.m_pCurrentPostProcessing = m_pSetting.get();
        dock().setPostProcessing(m_pSetting.get());
        w.updateDockWidgets(3);
        w.previewModeToggled(previewMode);
        m_pSetting->m_bForceUpdate = true;
        w.updateCurrentPostProcessing();
        m_pSetting->m_bForceUpdate = false;
        TestSupport::DispatchCounts().clear();
        return series;
    }

    // Runs action on the painter's transfer window from the event loop once
    // the window shows next (however long the dock works before).
    static void AnswerTransfer(std::function<void(SelectivePainterTransfer::CTransfer*)> action)
    {
        SelectivePainterTransfer::CTransfer* transfer = window().m_pSelectivePainter->GetTransfer();
        CTransferAnswer& answer = CTransferAnswer::Instance();
        transfer->removeEventFilter(&answer);
        transfer->installEventFilter(&answer);
        answer.m_fnAction = std::move(action);
    }

    std::unique_ptr<CPostProcessing> m_pSetting;
};

} // namespace TestSupport
