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

    QAction* m_pHelpAction = nullptr;

private slots:
    void showInfoClickedExternal(bool bShow);
};

extern HDRMainWindow* g_pMainWindow;
