#pragma once
// The real main window started as the program starts it, in a home folder of
// its own, on an X screen (Xvfb), with a script that answers its modal
// windows as a user would; and the files and measures of tests/journey/
// journey_tool.py.

#include "engine/imaging/mp_freeimage.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_paths.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_progresswindow.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/system_info.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/shell/xvfb_run.h"

#include <FreeImage.h>
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QImage>
#include <QMap>
#include <QApplication>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace Journey {

inline bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The journey's own cases run again under Xvfb; this outer case passes only
// when all of them ran and passed there.
inline void RunJourneyUnderXvfb(const QString& filter, int cases, int timeoutMs = 280000)
{
    const QString passed = cases == 1 ? QStringLiteral("[  PASSED  ] 1 test.")
                                      : QStringLiteral("[  PASSED  ] %1 tests.").arg(cases);
    TestSupport::RunUnderXvfb(QStringLiteral("1920x1080x24"), filter, passed, timeoutMs);
}

// journey_tool.py with the arguments; its JSON answer, or an empty object
// with the failure in *error.
inline QJsonObject RunJourneyTool(const QStringList& arguments, QString* error, int timeoutMs = 120000)
{
    QProcess run;
    run.start(QStringLiteral("/usr/bin/python3"), QStringList{ QStringLiteral(JOURNEY_TOOL) } + arguments);
    if (!run.waitForFinished(timeoutMs)) {
        run.kill();
        run.waitForFinished();
        *error = QStringLiteral("journey_tool.py did not finish: ") + arguments.join(' ');
        return {};
    }
    const QByteArray out = run.readAllStandardOutput();
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        *error = QStringLiteral("journey_tool.py %1 failed: %2")
                     .arg(arguments.value(0), QString::fromLocal8Bit(run.readAllStandardError().right(2000)));
        return {};
    }
    const QJsonObject answer = QJsonDocument::fromJson(out.trimmed().split('\n').last()).object();
    if (answer.isEmpty())
        *error = QStringLiteral("journey_tool.py gave no answer: ") + QString::fromLocal8Bit(out.right(500));
    return answer;
}

// measures.py mef: the MEF-SSIM of the result against the frames, -1 on failure.
inline double MefScore(const QString& result, const QStringList& frames, QString* error)
{
    QProcess run;
    run.start(QStringLiteral("/usr/bin/python3"),
              QStringList{ QStringLiteral(JOURNEY_METRICS), QStringLiteral("mef"), result } + frames);
    if (!run.waitForFinished(120000) || run.exitCode() != 0) {
        *error = QStringLiteral("measures.py mef failed: ") + QString::fromLocal8Bit(run.readAllStandardError());
        return -1.0;
    }
    const QJsonObject answer = QJsonDocument::fromJson(run.readAllStandardOutput()).object();
    return answer.value(QStringLiteral("mef_ssim")).toDouble(-1.0);
}

// Mean absolute difference of two previews per channel value (0..255); 255
// when their sizes differ or one is missing.
inline double PreviewChange(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return 255.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0.0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * double(x.width()) * double(x.height()));
}

// Clicks the tool-bar button of an action once it shows and is enabled (within
// 5 s); false when none does.
inline bool ClickToolBarAction(QWidget& window, QAction* action)
{
    QWidget* shown = nullptr;
    (void)QTest::qWaitFor([&]() {
        for (QToolBar* bar : window.findChildren<QToolBar*>())
            if (QWidget* button = bar->widgetForAction(action); button && button->isVisible() && button->isEnabled())
                shown = button;
        return shown != nullptr;
    }, 5000);
    if (shown)
        QTest::mouseClick(shown, Qt::LeftButton);
    return shown != nullptr;
}

// Top-down RGB48 pixels as an uncompressed 16-bit TIFF.
inline bool WriteJourneyTiff(const QString& path, const uint16_t* pixels, int w, int h)
{
    if (!pixels || w <= 0 || h <= 0)
        return false;
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp)
        return false;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, h - 1 - y));
        const uint16_t* src = pixels + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x) {
            line[x].red = src[3 * x];
            line[x].green = src[3 * x + 1];
            line[x].blue = src[3 * x + 2];
        }
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE) != FALSE;
    FreeImage_Unload(bmp);
    return ok;
}

// Answers the modal windows that open while it lives, as a user would: a
// file dialog gets its folder and the names typed (or is cancelled), a
// message box the button whose text is set for it (else it is closed), the
// RAW development window its continue button; other dialogs are closed.
// Each text seen is kept in order.
class CJourneyScript
{
public:
    CJourneyScript()
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this]() { Tick(); });
        m_Timer.start(5);
    }
    void Files(const QString& folder, const QStringList& names)
    {
        m_strFolder = folder;
        m_lstNames = names;
    }
    // The folder and names of the file dialog after the next one.
    void ThenFiles(const QString& folder, const QStringList& names) { m_lstLater.append({ folder, names }); }
    void Answer(const QString& boxText, const QString& button) { m_Answers[boxText] = button; }
    void OnDialog(std::function<bool(QDialog*)> hook) { m_fnDialog = std::move(hook); }
    // Sees every modal window before it is answered.
    void OnModal(std::function<void(QWidget*)> look) { m_fnModal = std::move(look); }
    // The entry chosen in the next context menu that opens.
    void MenuChoice(const QString& text) { m_strMenuChoice = text; }
    QStringList m_lstSeen;
    // The logs of the progress windows that stopped at an error.
    QStringList m_lstProgressLogs;

private:
    void Tick()
    {
        // A progress window waiting after an error: its log is read, then
        // continued.
        if (HDRProgressWindow* progress = HDRProgressWindow::Active()) {
            QAbstractButton* go = progress->continuePushButton();
            if (go && go->isVisible() && go->isEnabled() && !progress->property("journeyContinued").toBool()) {
                progress->setProperty("journeyContinued", true);
                m_lstProgressLogs << progress->log()->toPlainText();
                go->click();
                return;
            }
        }
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (menu->property("journeyAnswered").toBool())
                return;
            menu->setProperty("journeyAnswered", true);
            QTimer::singleShot(0, menu, [this, menu]() {
                QStringList texts;
                for (QAction* action : menu->actions()) {
                    texts << action->text();
                    if (!m_strMenuChoice.isEmpty() && action->text() == m_strMenuChoice) {
                        m_lstSeen << QStringLiteral("<menu> ") + action->text();
                        menu->close();
                        action->trigger();
                        return;
                    }
                }
                m_lstSeen << QStringLiteral("<menu> ") + texts.join(QLatin1Char(','));
                menu->close();
            });
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->property("journeyAnswered").toBool())
            return;
        modal->setProperty("journeyAnswered", true);
        QTimer::singleShot(0, modal, [this, modal]() { Act(modal); });
    }
    void Act(QWidget* modal)
    {
        if (m_fnModal)
            m_fnModal(modal);
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            m_lstSeen << QStringLiteral("<file dialog>");
            if (m_lstNames.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->setDirectory(m_strFolder);
            QStringList quoted;
            for (const QString& name : std::as_const(m_lstNames))
                quoted << (m_lstNames.size() > 1 ? QLatin1Char('"') + name + QLatin1Char('"') : name);
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(quoted.join(QLatin1Char(' ')));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            if (!m_lstLater.isEmpty()) {
                const auto next = m_lstLater.takeFirst();
                Files(next.first, next.second);
            }
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_lstSeen << box->text();
            const QString answer = m_Answers.value(box->text());
            for (QAbstractButton* button : box->buttons())
                if (!answer.isEmpty() && button->text() == answer) {
                    button->click();
                    return;
                }
            box->done(0);
            return;
        }
        m_lstSeen << modal->metaObject()->className();
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog)
            return;
        if (m_fnDialog && m_fnDialog(dialog))
            return;
        // The RAW development window goes on with its green continue button.
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->toolTip().contains(QStringLiteral("RAW Bestätigen")) && button->isVisible()) {
                button->click();
                dialog->setProperty("journeyAnswered", false);
                return;
            }
        dialog->reject();
        dialog->setProperty("journeyAnswered", false);
    }

    QTimer m_Timer;
    QString m_strFolder;
    QStringList m_lstNames;
    QList<QPair<QString, QStringList>> m_lstLater;
    QMap<QString, QString> m_Answers;
    QString m_strMenuChoice;
    std::function<bool(QDialog*)> m_fnDialog;
    std::function<void(QWidget*)> m_fnModal;
};

// The main window as the program builds it: the engine initialised for the
// machine and the screen, the progress window and the image library's
// messages installed, the window shown.
class CJourneyWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!OnX11())
            GTEST_SKIP() << "runs under Xvfb only (the outer case starts it)";
        ASSERT_TRUE(m_Data.isValid());
        m_pHome = std::make_unique<TestSupport::CMainWindowHome>();
        // This user sees the fused image first after loading a series.
        QSettings(m_pHome->userFolder() + QStringLiteral("options.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("automatics/m_pAutoFirstImageComboBox"), 0);
        // The data folders beside the built program, as it finds them.
        Helper::SetAppFolderOverride(QStringLiteral(TARVO_BUILD_DIR));
        FreeImage_Initialise(FALSE);
        HDRProgressWindow::InstallFactory();
        InstallEngineProgressHook();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        MP_UI_Init(nullptr, std::clamp(QThread::idealThreadCount(), 1, 4), screen.width(), screen.height());
        MP_InstallFreeImageMessageHandler();
        testing::internal::CaptureStdout();
        m_pWindow = std::make_unique<HDRMainWindow>(-1, QString(), GetSystemName());
        testing::internal::GetCapturedStdout();
        m_pWindow->setGeometry(40, 40, 1800, 1000);
        m_pWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    }
    void TearDown() override
    {
        if (!OnX11())
            return;
        m_pWindow.reset();
        MP_UI_Release();
        Helper::SetAppFolderOverride(QString());
        m_pHome.reset();
        FreeImage_DeInitialise();
    }
    HDRMainWindow& window() { return *m_pWindow; }
    QString DataPath(const QString& name) const { return m_Data.filePath(name); }

    // journey_tool.py's answer; fails the test on an error.
    QJsonObject Tool(const QStringList& arguments)
    {
        QString error;
        const QJsonObject answer = RunJourneyTool(arguments, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return answer;
    }

    // The journey's bracket made at w x h and loaded with the load command;
    // the paths of its frames, empty when something failed.
    QStringList LoadJourneyBracket(CJourneyScript& script, int w = 720, int h = 540)
    {
        const QJsonObject made = Tool({ QStringLiteral("bracket"), QStringLiteral(JOURNEY_MAKE_DATA),
                                        DataPath(QStringLiteral("set")), QString::number(w), QString::number(h) });
        const QString folder = made.value(QStringLiteral("folder")).toString();
        QStringList names, paths;
        for (const QJsonValue& v : made.value(QStringLiteral("frames")).toArray()) {
            names << v.toString();
            paths << folder + QLatin1Char('/') + v.toString();
        }
        if (names.size() != 5)
            return {};
        script.Files(folder, names);
        testing::internal::CaptureStdout();
        window().loadExposureLatitudeAct->trigger();
        testing::internal::GetCapturedStdout();
        const CExposureSeries* series = window().m_pExposureSeries;
        if (!series || series->m_vExposures.size() != 5)
            return {};
        return paths;
    }

    QTemporaryDir m_Data;
    std::unique_ptr<TestSupport::CMainWindowHome> m_pHome;
    std::unique_ptr<HDRMainWindow> m_pWindow;
};

} // namespace Journey
