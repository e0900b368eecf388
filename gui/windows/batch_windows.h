#pragma once
// The batch window as far as the main window builds it: a modal dialog
// without its panels until batch processing is built. It keeps the docks it is
// handed, its two modes and what the user chose to open when it closes. The
// benchmark window and the variant browser have headers of their own.

#include "foundation/shortcuts.h"
#include "gui/windows/benchmark_window.h"
#include "gui/windows/variant_browser.h"
#include "model/exposure_series.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class HDROperatorDockWidget;
class HDRPresetsDockWidget;

class HDRBatchWindow : public QDialog
{
    Q_OBJECT

public:
    HDRBatchWindow(QWidget* parent, HDROperatorDockWidget* operatorDock, HDRPresetsDockWidget* presetsDock);
    HDROperatorDockWidget* operatorDock() const { return m_pOperatorDock; }
    HDRPresetsDockWidget* presetsDock() const { return m_pPresetsDock; }
    // A folder dropped on the main window, for the folder field of the next showing.
    void setDroppedFolder(const QString& folder) { m_strDroppedFolder = folder; }
    QString droppedFolder() const { return m_strDroppedFolder; }

    // True: titled "Bildsequenz-Browser"; false: "Stapelverarbeitung".
    void setBrowserMode(bool browser);
    // 32-bit output of the batch run.
    void setHDR32Mode(bool hdr32);
    bool isBrowserMode() const { return m_bBrowserMode; }
    bool isHDR32Mode() const { return m_bHDR32Mode; }

    // Hand-back to the main window, emptied each time the window shows: a
    // series chosen to be opened, or image files chosen for loading.
    VecSExp m_vOpenSeries;
    QStringList m_lstSelectedFiles;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_strDroppedFolder;
    HDROperatorDockWidget* m_pOperatorDock;
    HDRPresetsDockWidget* m_pPresetsDock;
    bool m_bBrowserMode = false;
    bool m_bHDR32Mode = false;
};
