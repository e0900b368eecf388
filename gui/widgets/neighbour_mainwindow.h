#pragma once
// Interim main window: only what the widget library and the window bases call
// (global pointer, style resolver, button styles, help mode). The application
// shell replaces this file with the full window.

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QAction;
class QPushButton;

class HDRMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Sets g_pMainWindow; builds the help action and the main information dock
    // (g_pInfoDock).
    explicit HDRMainWindow(QWidget* parent = nullptr);
    // The start-up form: -1 in gpuUnavailable when only the CPU computes, the
    // command line to open and the operating-system label.
    HDRMainWindow(int gpuUnavailable, const QString& startPaths, const QString& windowsVersion,
                  QWidget* parent = nullptr);
    ~HDRMainWindow() override;

    // The user folder, always ending in "/".
    QString getUserDataPath() const { return m_strUserDataPath; }

    // Opens the blank-separated paths. Only existing files of a known type are
    // taken (a second start's message may come from any local process);
    // nothing is executed. The taken paths are logged and kept in
    // m_lstOpenedPaths until the file handling opens them.
    void openPaths(const QString& paths, bool atStart);
    // Saves nothing while there is no project to save.
    bool saveProjectTo(const QString& path);

    // The sheet with every STYLE_ token replaced by the current style's value:
    // colours as six hex digits without "#", radii as numbers, font sizes in px.
    // A "+n" or "-n" suffix lightens or darkens a colour by n steps, or adds to
    // a number. Unknown tokens and plain text stay as they are.
    QString resolveStyleSheet(QString sheet, int unused) const;

    void setGreenButtonStyle(QPushButton* button);
    void setCheckableButtonStyle(QPushButton* button);

    // Sets the help action to on with its signals blocked, then shows the info
    // dock when help is enabled and on, else hides it.
    void setHelpFromDialog(bool on);

    // Writes (reads) every buffer whose pointer is not null, pixel size x
    // width x height bytes, as parallel jobs, as many at once as
    // MP_GetMaxParallelBuffers(first width, first height, 6) allows. 0 when
    // every job succeeded, non-zero when any failed, -2 for a null array.
    // SDataBufferBatch saves and loads through these while the window exists.
    int MT_SaveDataBuffer(int count, QString names[], unsigned char* buffers[], int widths[], int heights[],
                          int pixelSizes[]);
    int MT_LoadDataBuffer(int count, QString names[], unsigned char* buffers[], int widths[], int heights[],
                          int pixelSizes[]);

    QAction* m_pHelpAction = nullptr;
    QString m_strUserDataPath;
    int m_iGpuUnavailable = 0;
    QString m_strWindowsVersion;
    QStringList m_lstOpenedPaths;

public slots:
    // Logs "Message received: " with the text and opens what it names.
    void receiveMessage(const QString& message);

private slots:
    void showInfoClickedExternal(bool bShow);
};

extern HDRMainWindow* g_pMainWindow;
