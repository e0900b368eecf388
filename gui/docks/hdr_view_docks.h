#pragma once
// The exposure list, EXIF, histogram and timeline docks, the history and
// panorama viewers and the texture selector as far as the main window builds
// and connects them. Their contents come with the preview and information
// docks; until then each is an empty dock or dialog with its signals.

#include "foundation/shortcuts.h"
#include "gui/widgets/hdr_dockwidget.h"

#include <QDialog>
#include <QDockWidget>
#include <QString>

class CExposure;

class HDRExposureDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    HDRExposureDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    void infoText(QString& text) override { text.clear(); }

signals:
    void weightColorSelected();
};

class HDRExifDockwidget : public HDRDockWidget
{
    Q_OBJECT

public:
    HDRExifDockwidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    void infoText(QString& text) override { text.clear(); }
    // Nothing to show yet.
    void setExposure(CExposure*) {}

signals:
    void closeClicked();
};

class HDRHistogramDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    HDRHistogramDockWidget(const QString& title, QWidget* parent = nullptr,
                           Qt::WindowFlags flags = Qt::WindowFlags());
    void infoText(QString& text) override { text.clear(); }

signals:
    void updateHistogram();
    void showHistogram();
    void closeClicked();
};

class HDRTimelineDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    HDRTimelineDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // No undo entries are listed yet.
    int getEntryCount() const { return 0; }

signals:
    void SigClosed();
};

class HDRHistoryView : public QDialog
{
    Q_OBJECT

public:
    explicit HDRHistoryView(QWidget* parent = nullptr);
    // Takes its group of the shortcut file; its keys come with the viewer.
    void setShortcuts(CShortcutManager* manager)
    {
        if (manager != nullptr)
            manager->SetGroup(QStringLiteral("HistoryViewer"));
    }
    // Empty until the viewer lets the user choose an entry.
    QString getSelectedPath() const { return m_strSelectedPath; }

private:
    QString m_strSelectedPath;
};

class HDRPanoramaView : public QDialog
{
public:
    using QDialog::QDialog;
};

class CTextureSelector : public QDialog
{
public:
    using QDialog::QDialog;
};
