#pragma once
// The preset combination window: preset A and preset B picked from the
// presets dock's tiles, their previews and the preview of A's operators
// followed by B's; confirmed, the combination becomes a new user preset.

#include "gui/widgets/hdr_infodialog.h"

#include <QString>

class HDRPresetGroupBox;
class HDRPresetsDockWidget;
class QLabel;
class QPushButton;
class QTabWidget;
namespace GUI {
class CComboBox;
} // namespace GUI

class HDRPresetCombineWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget* presetsDock);
    ~HDRPresetCombineWindow() override;

    HDRPresetsDockWidget* presetsDock() const { return m_pPresetsDock; }
    // The two copies of A and B and the result, all in the user folder.
    static QString tempFilePathA();
    static QString tempFilePathB();
    QString resultFilePath() const { return m_strResultFile; }
    bool isConfirmed() const { return m_bConfirmed; }

    HDRPresetsDockWidget* m_pPresetsDock = nullptr;
    QPushButton* m_pConfirmButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QTabWidget* m_pTabWidget = nullptr;
    GUI::CComboBox* m_pComboA = nullptr;
    GUI::CComboBox* m_pComboB = nullptr;
    HDRPresetGroupBox* m_pPresetA = nullptr;
    HDRPresetGroupBox* m_pPresetB = nullptr;
    HDRPresetGroupBox* m_pPresetResult = nullptr;
    // Shown instead of a combination when the dock offers no loadable preset.
    QLabel* m_pNothingLabel = nullptr;
    QString m_strResultFile;
    bool m_bConfirmed = false;

public slots:
    void confirmClicked();
    void cancelClicked();
    void tabChanged(int index);
    void presetSelected(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    // False, with the result file removed, when A, B or the result could not be written.
    bool writeCombination();
    void showCombineMessage(const QString& text);

    QString m_strSavedInfoText;
    bool m_bInfoTextSaved = false;
};
