/*
 * Moves the program folder and the home to two temporary folders, so that a test sees just the
 * preset files it wrote itself. A test first fills the folders with System, User or WriteBytes,
 * then calls MakeDock, which builds the dock and listens to both overloads of
 * updatePostProcessing. The recorded calls and the dock's tiles are then read through the small
 * accessors. TearDown deletes the dock and puts the global dock pointer, the folder override and
 * the environment variable back.
 */
#pragma once
// A presets dock built on preset INI files in a temporary program folder and
// home, in a plain window that stands in for the main window: the dock's two
// updatePostProcessing calls are recorded in order.

#include "gui/docks/hdr_presets_dock.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_paths.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "model/postprocessing.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace TestSupport {

// One recorded call. The two-argument overload is stored as preview false and apply true, the
// three-argument one with its own preview value and apply false.
struct SPresetCall
{
    CPostProcessing* setting;
    HDRPresetGroupBox* tile;
    bool preview;
    bool apply;   // the two-argument slot
};

class CPresetsDockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The plain window can stand in only while no real main window exists, so a suite that
        // keeps one alive must have deleted it by now.
        ASSERT_EQ(g_pMainWindow, nullptr);
        ASSERT_TRUE(m_App.isValid() && m_Home.isValid());
        m_pPreviousDock = g_pPresetsDock;
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing; TearDown needs that difference to unset or restore it.
        m_OldHome = qgetenv("HOME_FOR_TESTS");
        qputenv("HOME_FOR_TESTS", m_Home.path().toUtf8());
        // QFile does not create missing folders, so without these two the preset files could not
        // be opened for writing.
        QDir(m_App.path()).mkpath(QStringLiteral("settings"));
        QDir(m_Home.path()).mkpath(QStringLiteral("Tarvo 6 Pro"));
        Helper::SetAppFolderOverride(m_App.path());
        MP_InitSettings(1, 1920, 1080);
    }
    void TearDown() override
    {
        // The dock is a child of the window. If the window went first it would delete the dock,
        // and m_pDock would then delete it a second time.
        m_pDock.reset();
        m_pWindow.reset();
        g_pPresetsDock = m_pPreviousDock;
        Helper::SetAppFolderOverride(QString());
        if (m_OldHome.isNull())
            qunsetenv("HOME_FOR_TESTS");
        else
            qputenv("HOME_FOR_TESTS", m_OldHome);
        MP_InitSettings(1, 1920, 1080);
    }

    QString SystemFolder() const { return m_App.path() + QStringLiteral("/settings/"); }
    QString UserFolder() const { return m_Home.path() + QStringLiteral("/Tarvo 6 Pro/"); }
    QString FavouritesFile() const { return UserFolder() + QStringLiteral("favourites.ini"); }

    static QString WritePreset(const QString& path, const QString& name, const QString& category,
                               const QString& tag = QString())
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The three texts are filled in by one arg call, so a percent sign with a digit inside a
        // name is not replaced again.
        file.write(QStringLiteral("[General]\nTimeStamp=1\nDisplayName=\"%1\"\nCategory=%2\nSearchTag=\"%3\"\n")
                       .arg(name, category, tag)
                       .toUtf8());
        return path;
    }
    // The name serves as part of the file name and as the display name, so it must be valid in a
    // path.
    QString System(const QString& name, const QString& category, const QString& tag = QString()) const
    {
        return WritePreset(SystemFolder() + QStringLiteral("tarvopp_v3_") + name + QStringLiteral(".ini"), name,
                           category, tag);
    }
    QString User(int number, const QString& category, const QString& tag = QString()) const
    {
        // The number is padded to six digits in the file name only: 7 gives tarvopp_vu_000007.ini
        // with the display name User 7.
        return WritePreset(UserFolder() + QStringLiteral("tarvopp_vu_%1.ini").arg(number, 6, 10, QLatin1Char('0')),
                           QStringLiteral("User %1").arg(number), category, tag);
    }
    static void WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // ASSERT_TRUE returns from the function on failure, which works here because nothing is
        // returned; WritePreset returns its path and has to use EXPECT_TRUE.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A new dock in a plain window; its two calls to the main window are
    // recorded in calls().
    HDRPresetsDockWidget& MakeDock()
    {
        // The old dock goes before its window is replaced, for the same reason as in TearDown.
        m_pDock.reset();
        m_pWindow = std::make_unique<QMainWindow>();
        m_vCalls.clear();
        m_pDock.reset(new HDRPresetsDockWidget(QStringLiteral("Voreinstellungen"), m_pWindow.get()));
        // Connected after the constructor, so calls made while the dock is being built are not
        // recorded. The dock is also the context object, which ends the connection with it.
        QObject::connect(m_pDock.get(),
                         qOverload<CPostProcessing*, HDRPresetGroupBox*>(&HDRPresetsDockWidget::updatePostProcessing),
                         m_pDock.get(), [this](CPostProcessing* setting, HDRPresetGroupBox* tile) {
                             m_vCalls.push_back({setting, tile, false, true});
                         });
        QObject::connect(
            m_pDock.get(),
            qOverload<CPostProcessing*, HDRPresetGroupBox*, bool>(&HDRPresetsDockWidget::updatePostProcessing),
            m_pDock.get(), [this](CPostProcessing* setting, HDRPresetGroupBox* tile, bool preview) {
                m_vCalls.push_back({setting, tile, preview, false});
            });
        return *m_pDock;
    }
    HDRPresetsDockWidget& dock() { return *m_pDock; }
    std::vector<SPresetCall>& calls() { return m_vCalls; }
    HDRPresetGroupBox* tile(int i) { return m_pDock->getPresetGroupBox(i); }
    QStringList ComboItems() const
    {
        QStringList items;
        for (int i = 0; i < m_pDock->m_pFilterTagComboBox->count(); ++i)
            items << m_pDock->m_pFilterTagComboBox->itemText(i);
        return items;
    }
    std::vector<bool> Done()
    {
        std::vector<bool> done;
        for (int i = 0; i < m_pDock->presetCount(); ++i)
            done.push_back(tile(i)->m_bPreviewDone);
        return done;
    }
    // Runs one preview step at once, without waiting for a timer. The slot is found by its name at
    // run time, so the text must follow a renaming of the slot.
    void Tick() { QMetaObject::invokeMethod(m_pDock.get(), "createOnePreview", Qt::DirectConnection); }

    QTemporaryDir m_App, m_Home;
    QByteArray m_OldHome;
    HDRPresetsDockWidget* m_pPreviousDock = nullptr;
    std::unique_ptr<QMainWindow> m_pWindow;
    std::vector<SPresetCall> m_vCalls;
    // Declared after the window, so that it is also destroyed before it when the fixture itself
    // goes.
    std::unique_ptr<HDRPresetsDockWidget> m_pDock;
};

} // namespace TestSupport
