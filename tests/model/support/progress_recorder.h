#pragma once
// Collects the progress lines that model code posts while it lives: starts
// an active progress thread with the given steps planned, without a window
// (an error line would otherwise wait for a continue click).

#include "foundation/progress.h"

#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <vector>

class CProgressRecorder
{
public:
    explicit CProgressRecorder(std::initializer_list<int> steps) : m_Thread(1, 600000)
    {
        QObject::connect(&m_Thread, &HDRProgressThread::sendMessage, &m_Context,
                         [this](SMessage m, f32) {
                             QMutexLocker l(&m_Lock);
                             m_Messages.push_back(m);
                         },
                         Qt::DirectConnection);
        for (int s : steps)
            PlanProgressStep(s, false);
    }
    // Texts posted at the level (any level when -1).
    QStringList Texts(int level = -1)
    {
        QMutexLocker l(&m_Lock);
        QStringList out;
        for (const SMessage& m : m_Messages)
            if (level < 0 || m.level == level)
                out << m.text;
        return out;
    }
    bool Contains(const QString& text, int level = -1) { return Texts(level).contains(text); }
    // Fractions posted for the step, in order (text-only messages left out).
    std::vector<float> Fractions(quint32 step)
    {
        QMutexLocker l(&m_Lock);
        std::vector<float> out;
        for (const SMessage& m : m_Messages)
            if (m.step == step && m.fraction >= 0.0f)
                out.push_back(m.fraction);
        return out;
    }
    void Clear()
    {
        QMutexLocker l(&m_Lock);
        m_Messages.clear();
    }

private:
    struct SNoWindow
    {
        ProgressWindowFactory previous = SetProgressWindowFactory(nullptr);
        ~SNoWindow() { SetProgressWindowFactory(previous); }
    } m_NoWindow;  // outlives the thread
    HDRProgressThread m_Thread;
    QObject m_Context;
    QMutex m_Lock;
    std::vector<SMessage> m_Messages;
};
