#pragma once
// The presets dock and the preset windows the main window builds. The preset
// tiles come with the presets subsystem; until then the dock owns only its
// preview timer (single ticks, stopped and restarted by the presets-refresh
// hold) and sets g_pPresetsDock.

#include "gui/widgets/hdr_dockwidget.h"

#include <QDialog>
#include <QTimer>

class HDRPresetsDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    HDRPresetsDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRPresetsDockWidget() override;
    void infoText(QString& text) override { text.clear(); }

    QTimer* previewTimer() { return &m_PreviewTimer; }
    // The preset tiles' label highlights (none yet).
    void resetLabelHighlights() {}

signals:
    void combineClicked();

private:
    QTimer m_PreviewTimer;
};

extern HDRPresetsDockWidget* g_pPresetsDock;

class HDRPresetCombineWindow : public QDialog
{
    Q_OBJECT

public:
    HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget* presetsDock);
    HDRPresetsDockWidget* presetsDock() const { return m_pPresetsDock; }

private:
    HDRPresetsDockWidget* m_pPresetsDock;
};

class HDRGradientWindow : public QDialog
{
public:
    using QDialog::QDialog;
};

class HDRGrainDefaultWindow : public QDialog
{
public:
    using QDialog::QDialog;
};
