#pragma once
// A shown main window in a home folder whose path holds "whistler" (so a
// thumbnail path that replaced "hist" anywhere would break), real photographs
// on disk and history entries written by the real store from loaded series.

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"
#include "tests/model/support/test_bitmaps.h"

#include <FreeImage.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace TestSupport {

class CHistoryWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FreeImage_Initialise(FALSE);
        MP_UI_Init(nullptr, 4, 1920, 1080);
        s_pHome = new CMainWindowHome(QDir::tempPath() + QStringLiteral("/whistler-XXXXXX"));
        s_pWindow = BuildQuietWindow().release();
        s_pWindow->show();
    }
    static void TearDownTestSuite()
    {
        delete s_pWindow;
        s_pWindow = nullptr;
        delete s_pHome;
        s_pHome = nullptr;
        FreeImage_DeInitialise();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_Photos.isValid());
        MP_UI_SetHistoryRecording(1);
        MP_UI_SetBatchMode(0);
        // Every fusion marks the project changed: the series the cases load
        // one after another would each ask to save first.
        m_iAskToSave = MP_GetAskToSave();
        MP_UI_SetAskToSave(0);
        ExposureServices::SetPreviewMode(false);
        window().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
        window().clearHistory();
        window().m_strProjectPath.clear();
        view()->m_fImagePos = view()->m_fProjectPos = -1.0f;
        view()->m_pSearchLineEdit->clear();
        view()->m_pDaysBackComboBox->setCurrentIndex(5);
        view()->imageButtonClicked();
    }
    void TearDown() override
    {
        if (view()->isVisible())
            view()->done(0);
        MP_UI_SetHistoryRecording(1);
        MP_UI_SetAskToSave(m_iAskToSave);
        window().m_strPluginType.clear();
        delete window().m_pExposureSeries;
        window().m_pExposureSeries = nullptr;
        ExposureServices::SetPreviewMode(true);
    }

    int m_iAskToSave = 1;

    static HDRMainWindow& window() { return *s_pWindow; }
    static HDRHistoryView* view() { return s_pWindow->m_pHistoryView; }

    // A 16-bit TIFF photograph on disk.
    QString WritePhoto(const QString& name, int seed, int w = 320, int h = 240)
    {
        const QString path = m_Photos.filePath(name);
        FIBITMAP* bmp = TestBitmaps::Gradient(w, h, seed);
        EXPECT_TRUE(FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE));
        FreeImage_Unload(bmp);
        return path;
    }

    // Loads the photographs as a new series and records it; the entry's path.
    QString RecordSeries(const QStringList& names)
    {
        QStringList paths;
        for (int i = 0; i < names.size(); ++i)
            paths.append(QFileInfo::exists(m_Photos.filePath(names[i])) ? m_Photos.filePath(names[i])
                                                                        : WritePhoto(names[i], i * 2000));
        // A load writes its own history entry.
        const int before = window().readHistoryIndex();
        window().loadExposureLatitude(paths, true);
        EXPECT_NE(window().m_pExposureSeries, nullptr);
        EXPECT_NE(window().readHistoryIndex(), before);
        return window().historyEntryPath(unsigned(window().readHistoryIndex()));
    }

    // Records the loaded series as a saved project file; the entry's path.
    QString RecordProject(const QString& name)
    {
        const QString path = m_Photos.filePath(name);
        window().m_strProjectPath = path;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(window().writeProject());
        testing::internal::GetCapturedStdout();
        Record(true);
        return window().historyEntryPath(unsigned(window().readHistoryIndex()));
    }

    void Record(bool project)
    {
        testing::internal::CaptureStdout();
        window().addHistoryEntry(project);
        testing::internal::GetCapturedStdout();
    }

    // Shows the viewer as the history command does, without its event loop.
    void ShowViewer()
    {
        testing::internal::CaptureStdout();
        view()->show();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(view()->isVisible());
    }

    // Puts the strip at rest on entry n with the pointer on its thumbnail and
    // renders a frame.
    void HoverEntry(int n)
    {
        view()->activePos() = view()->activeTarget() = float(n);
        const QPoint centre(view()->m_iViewWidth / 2, int(view()->m_iViewHeight * 0.6f));
        MouseTo(centre);
        view()->calcView();
    }

    void MouseTo(QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QWidget* viewport = view()->m_pScrollArea->viewport();
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::NoButton, buttons,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }

    void Mouse(QEvent::Type type, QPoint at)
    {
        QWidget* viewport = view()->m_pScrollArea->viewport();
        QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    QTemporaryDir m_Photos{QDir::tempPath() + QStringLiteral("/whistler-photos-XXXXXX")};
    static inline CMainWindowHome* s_pHome = nullptr;
    static inline HDRMainWindow* s_pWindow = nullptr;
};

} // namespace TestSupport
