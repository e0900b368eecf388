#pragma once
// The batch window, the benchmark window and the variant browser as far as
// the main window builds them: empty modal dialogs until batch processing is
// built. The batch window keeps the docks it is handed.

#include "foundation/shortcuts.h"

#include <QDialog>
#include <QString>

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

private:
    QString m_strDroppedFolder;
    HDROperatorDockWidget* m_pOperatorDock;
    HDRPresetsDockWidget* m_pPresetsDock;
};

class HDRBenchmarkWindow : public QDialog
{
public:
    using QDialog::QDialog;
};

class HDRAlgorithmBrowser : public QDialog
{
public:
    using QDialog::QDialog;
    // Takes its group; no keys of its own yet.
    void setShortcuts(CShortcutManager* manager)
    {
        if (manager != nullptr)
            manager->SetGroup(QStringLiteral("HDRAlgorithmBrowser"));
    }
    // No variant chosen (-2), then rejected.
    void closeWithoutChoice()
    {
        m_iChosenVariant = -2;
        reject();
    }
    int chosenVariant() const { return m_iChosenVariant; }

private:
    int m_iChosenVariant = -1;
};
