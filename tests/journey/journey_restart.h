#pragma once
// A journey that closes the program and starts it again in the same home
// folder, as a user does to see what the last session stored.

#include "tests/journey/journey_support.h"

namespace Journey {

class CJourneyRestartTest : public CJourneyWindowTest
{
protected:
    void RestartProgram()
    {
        m_pWindow.reset();
        MP_UI_Release();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        MP_UI_Init(nullptr, std::clamp(QThread::idealThreadCount(), 1, 4), screen.width(), screen.height());
        testing::internal::CaptureStdout();
        m_pWindow = std::make_unique<HDRMainWindow>(-1, QString(), GetSystemName());
        m_strStartLog = QString::fromLocal8Bit(testing::internal::GetCapturedStdout().c_str());
        m_pWindow->setGeometry(40, 40, 1800, 1000);
        m_pWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    }
    // What the last start wrote to the standard output.
    QString m_strStartLog;
};

} // namespace Journey
