/*
 * Gives each test a development window with a temporary home folder. SetUp makes the user folder
 * before MP_InitSettings runs; window() builds a window on first use, and renew() replaces it so
 * that a test can see what a new one reads back.
 */
#pragma once
// A RAW development window in a home folder of its own, on a small screen.

#include "engine/runtime/mp_settings.h"
#include "gui/raw/hdr_raw_development_window.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace RawWindowTest {

class CRawWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Home.isValid());
        m_SavedHome = qgetenv("HOME_FOR_TESTS");
        qputenv("HOME_FOR_TESTS", m_Home.path().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(userFolder()));
        MP_InitSettings(4, 1920, 1080);
    }
    void TearDown() override
    {
        // The window goes while the variable still names the temporary folder, so nothing it does
        // on destruction uses the restored home.
        m_pWindow.reset();
        qputenv("HOME_FOR_TESTS", m_SavedHome);
        MP_InitSettings(4, 1920, 1080);
    }
    QString userFolder() const { return m_Home.path() + QStringLiteral("/Tarvo 6 Pro"); }
    QString iniPath() const { return userFolder() + QStringLiteral("/rawdev.ini"); }
    // A new window (the previous one goes first).
    HDRRAWDevelopmentWindow& window()
    {
        if (!m_pWindow)
            renew();
        return *m_pWindow;
    }
    HDRRAWDevelopmentWindow& renew()
    {
        // Without this reset the old window would still exist while the new one is built.
        m_pWindow.reset();
        m_pWindow = std::make_unique<HDRRAWDevelopmentWindow>();
        return *m_pWindow;
    }

    QTemporaryDir m_Home;
    QByteArray m_SavedHome;
    std::unique_ptr<HDRRAWDevelopmentWindow> m_pWindow;
};

} // namespace RawWindowTest
