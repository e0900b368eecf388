#pragma once
// Answers for the real tool windows of the main window while they run
// modally: each showing is counted with its mode, runs the hook set for it
// (standing for the time the window is open) and is then closed by the user
// (answer 1) or by the program (otherwise).

#include "gui/tools/selectivepainter/sepa_main_controls.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"

#include <QEvent>
#include <QObject>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace TestSupport {

class CToolWindowRuns
{
public:
    virtual ~CToolWindowRuns() = default;
    void setAnswer(int answer) { m_iAnswer = answer; }
    void setOnShow(std::function<void()> hook) { m_fnOnShow = std::move(hook); }
    int showCount() const { return m_iShows; }
    int lastMode() const { return m_iLastMode; }

protected:
    int run(int mode)
    {
        ++m_iShows;
        m_iLastMode = mode;
        if (m_fnOnShow)
            m_fnOnShow();
        return m_iAnswer;
    }

private:
    std::function<void()> m_fnOnShow;
    int m_iAnswer = 0;
    int m_iShows = 0;
    int m_iLastMode = 0;
};

// The selective painter's window: the mode is the one its painter was opened
// with; answer 1 closes it by its close button.
class CPainterRuns : public QObject, public CToolWindowRuns
{
public:
    static CPainterRuns& For(CSelectivePainter* painter)
    {
        static CPainterRuns runs;
        if (runs.m_pPainter != painter) {
            runs.m_pPainter = painter;
            if (painter)
                painter->installEventFilter(&runs);
        }
        return runs;
    }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == m_pPainter && event->type() == QEvent::Show)
            QTimer::singleShot(0, m_pPainter, [this] {
                const CSePa_Painter* painter = m_pPainter->GetPainter();
                if (run(painter != nullptr ? painter->OpenMode() : -2) == 1)
                    m_pPainter->GetPageControls()->CloseButton()->click();
                else
                    m_pPainter->CloseControlled();
            });
        return false;
    }

private:
    CSelectivePainter* m_pPainter = nullptr;
};

} // namespace TestSupport
