#pragma once
// Answers for the real tool windows of the main window while they run
// modally: each showing is counted with its mode, runs the hook set for it
// (standing for the time the window is open) and is then closed by the user
// (answer 1) or by the program (otherwise).

#include "gui/tools/selective_painter_transfer.h"
#include "gui/tools/selectivepainter/sepa_main_controls.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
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
        // The type first: a window in its destructor is no longer of its class,
        // and reading the guarded pointer casts to it.
        if (event->type() == QEvent::Show && object == m_pPainter)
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
    // guarded: a later window's painter may be made at the same address
    QPointer<CSelectivePainter> m_pPainter;
};

// Answers the transfer window once when it is shown.
class CTransferAnswer : public QObject
{
public:
    static CTransferAnswer& Instance()
    {
        static CTransferAnswer answer;
        return answer;
    }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* transfer = qobject_cast<SelectivePainterTransfer::CTransfer*>(object);
        if (transfer != nullptr && event->type() == QEvent::Show && m_fnAction) {
            std::function<void(SelectivePainterTransfer::CTransfer*)> action = std::move(m_fnAction);
            m_fnAction = nullptr;
            QTimer::singleShot(0, transfer, [transfer, action] { action(transfer); });
        }
        return false;
    }

    std::function<void(SelectivePainterTransfer::CTransfer*)> m_fnAction;
};

// While alive, answers every message box of the application as it shows
// (no polling, so a box that comes late under load is still answered) and
// keeps its text; any other window is left to its own answer.
class CMessageBoxAnswers : public QObject
{
public:
    CMessageBoxAnswers() { qApp->installEventFilter(this); }
    ~CMessageBoxAnswers() override { qApp->removeEventFilter(this); }
    CMessageBoxAnswers(const CMessageBoxAnswers&) = delete;
    CMessageBoxAnswers& operator=(const CMessageBoxAnswers&) = delete;

    const QStringList& texts() const { return m_Texts; }
    void clear() { m_Texts.clear(); }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(object);
        if (box != nullptr && event->type() == QEvent::Show && !m_Answered.contains(box)) {
            m_Answered.append(box);
            m_Texts.append(box->text());
            QTimer::singleShot(0, box, [box] { box->done(0); });
        }
        return false;
    }

private:
    QStringList m_Texts;
    QList<QPointer<QMessageBox>> m_Answered;
};

} // namespace TestSupport
