#pragma once
// The small always-on-top window of a long calculation: overall progress bar,
// busy icon, a hidden log of the calculation's texts, a continue button shown
// after an error and a stop button for the batch window. Created, fed and
// deleted by the active HDRProgressThread through queued signals.

#include "foundation/progress.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QProgressBar;
class QTextEdit;

namespace GUI {
class CPushButton;
}

class HDRProgressWindow : public QWidget, public IProgressWindow
{
    Q_OBJECT

public:
    explicit HDRProgressWindow(const QString& baseTitle = QString());
    ~HDRProgressWindow() override;

    // Registers the window with the progress thread and the options window's
    // progress combo as the progress option. Start-up calls it once.
    static void InstallFactory();
    // The window of the active progress thread, or null.
    static HDRProgressWindow* Active();

    // Error state: continue button in place of the icon, log shown.
    void showErrorPrompt() override;
    // Shows and enables the stop button (and the log if showLog); returns it.
    GUI::CPushButton* enableCancel(bool showLog);
    // Sizes the window to its contents and moves it to the user's last place,
    // else centres it on the main window.
    void placeWindow();

    QWidget* progressWidget() override { return this; }
    QObject* continueButton() override;
    int highestLevel() const override { return m_iHighestLevel; }

    QTextEdit* log() const { return m_pLog; }
    QProgressBar* progressBar() const { return m_pProgressBar; }
    QLabel* iconLabel() const { return m_pIconLabel; }
    GUI::CPushButton* continuePushButton() const { return m_pContinueButton; }
    GUI::CPushButton* stopButton() const { return m_pStopButton; }
    float overallProgress() const { return m_fOverallProgress; }
    const QString& baseTitle() const { return m_strBaseTitle; }

    // What the progress windows were given: each base title, each title set
    // and each log text, in order, whether or not the window was ever shown.
    struct SRecord
    {
        QStringList titles;
        QStringList texts;
    };
    // Test hook: while a record is set (GUI thread), every progress window
    // adds to it; null stops the recording.
    static void SetRecord(SRecord* record);

    // The remembered placements (invalid until the first move).
    static QRect FirstPlacement();
    static QRect UserPlacement();
    static void ResetPlacements();

public slots:
    void receiveMessage(SMessage sMessage, f32 fOverallProgress);
    void updateWindowTitle(QString WindowTitle);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // Stopped at an error, Escape and Return continue as the button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextEdit* m_pLog = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    QLabel* m_pIconLabel = nullptr;
    GUI::CPushButton* m_pContinueButton = nullptr;
    GUI::CPushButton* m_pStopButton = nullptr;
    int m_iHighestLevel = 0;
    QString m_strBaseTitle;
    float m_fOverallProgress = 0.0f;
};
