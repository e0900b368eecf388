#pragma once
// Interim main window: only what the widget library and the window bases call
// (global pointer, style resolver, button styles, help mode). The application
// shell replaces this file with the full window.

#include <QMainWindow>
#include <QString>

class QAction;
class QPushButton;

class HDRMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Sets g_pMainWindow; builds the help action and the main information dock
    // (g_pInfoDock).
    explicit HDRMainWindow(QWidget* parent = nullptr);
    ~HDRMainWindow() override;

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

private slots:
    void showInfoClickedExternal(bool bShow);
};

extern HDRMainWindow* g_pMainWindow;
