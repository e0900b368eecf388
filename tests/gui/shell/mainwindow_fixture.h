#pragma once
// A user folder of its own for each main window a test builds, and the
// window built with its start-up log swallowed.

#include "model/system_info.h"
#include "engine/runtime/mp_settings.h"
#include "gui/shell/hdr_mainwindow.h"
#include "model/exposure_series.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace TestSupport {

class CMainWindowHome
{
public:
    CMainWindowHome()
        : m_Saved(qgetenv("HOME_FOR_TESTS"))
    {
        qputenv("HOME_FOR_TESTS", m_Dir.path().toLocal8Bit());
        QDir().mkpath(userFolder());
        WriteRawDevelopmentSettings(userFolder());
    }
    // A home folder made from a QTemporaryDir template (for example one whose
    // path contains a given word).
    explicit CMainWindowHome(const QString& templatePath)
        : m_Saved(qgetenv("HOME_FOR_TESTS"))
        , m_Dir(templatePath)
    {
        qputenv("HOME_FOR_TESTS", m_Dir.path().toLocal8Bit());
        QDir().mkpath(userFolder());
        WriteRawDevelopmentSettings(userFolder());
    }
    ~CMainWindowHome() { qputenv("HOME_FOR_TESTS", m_Saved); }
    CMainWindowHome(const CMainWindowHome&) = delete;
    CMainWindowHome& operator=(const CMainWindowHome&) = delete;
    QString path() const { return m_Dir.path(); }
    QString userFolder() const { return m_Dir.path() + QStringLiteral("/Tarvo 6 Pro/"); }

    // The stored RAW development settings ("rawdev.ini") each home made
    // meanwhile starts with; none while empty.
    static inline QByteArray s_RawDevelopmentSettings;
    static void WriteRawDevelopmentSettings(const QString& userFolder)
    {
        QFile file(userFolder + QStringLiteral("rawdev.ini"));
        if (!s_RawDevelopmentSettings.isEmpty() && file.open(QIODevice::WriteOnly))
            file.write(s_RawDevelopmentSettings);
    }

private:
    QByteArray m_Saved;
    QTemporaryDir m_Dir;
};

// Built on a 1920 x 1080 screen unless the caller set another one.
inline std::unique_ptr<HDRMainWindow> BuildQuietWindow()
{
    testing::internal::CaptureStdout();
    auto window = std::make_unique<HDRMainWindow>(0, QString(), GetSystemName());
    testing::internal::GetCapturedStdout();
    return window;
}

// A suite sharing one quiet main window, built on a 1920 x 1080 screen in a
// user folder of its own.
class CSharedMainWindowSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        MP_InitSettings(1, 1920, 1080);
        s_pHome = new CMainWindowHome();
        s_pWindow = BuildQuietWindow().release();
    }
    static void TearDownTestSuite()
    {
        delete s_pWindow;
        s_pWindow = nullptr;
        delete s_pHome;
        s_pHome = nullptr;
        MP_InitSettings(1, 1920, 1080);
    }
    HDRMainWindow& w() { return *s_pWindow; }

    static inline HDRMainWindow* s_pWindow = nullptr;
    static inline CMainWindowHome* s_pHome = nullptr;
};

// File names of the open series' exposures, in series order.
inline QStringList LoadedExposureNames(const HDRMainWindow& window)
{
    QStringList names;
    if (const CExposureSeries* series = window.m_pExposureSeries)
        for (const CExposure* e : series->m_vExposures)
            names << QFileInfo(e->m_strFilePath).fileName();
    return names;
}

// Writes a w x h grey photograph (8 bits, level(x, y) clamped to 255) in the
// format; creates the folder. True when FreeImage wrote it.
inline bool WriteGreyPhoto(const QString& path, int w, int h, const std::function<int(int x, int y)>& level,
                           FREE_IMAGE_FORMAT format)
{
    QDir().mkpath(QFileInfo(path).path());
    FIBITMAP* bmp = FreeImage_Allocate(w, h, 24);
    if (!bmp)
        return false;
    for (int y = 0; y < h; ++y) {
        BYTE* line = FreeImage_GetScanLine(bmp, y);
        for (int x = 0; x < w; ++x)
            line[3 * x] = line[3 * x + 1] = line[3 * x + 2] = BYTE(std::clamp(level(x, y), 0, 255));
    }
    const bool ok = FreeImage_Save(format, bmp, QFile::encodeName(path).constData(), 0);
    FreeImage_Unload(bmp);
    return ok;
}

// The shipped key file as the build copies it, in a program folder of the
// suite's own: what the working directory holds must not decide the keys
// (File > Open's, Save's and Quit's among them).
inline QTemporaryDir* ShippedShortcutFolder()
{
    static QTemporaryDir dir;
    QDir up(QCoreApplication::applicationDirPath());
    for (int i = 0; i < 4; ++i) {
        const QString shipped = up.filePath(QStringLiteral("settings/shortcuts.ini"));
        if (QFile::exists(shipped)) {
            QDir(dir.path()).mkpath(QStringLiteral("settings"));
            const QString copy = dir.path() + QStringLiteral("/settings/shortcuts.ini");
            if (QFile::exists(copy) || QFile::copy(shipped, copy))
                return &dir;
            break;
        }
        if (!up.cdUp())
            break;
    }
    return nullptr;
}

} // namespace TestSupport
