#pragma once
// Interim options window: only the controls that the widget library reads.
// The options window replaces this file with the full window.

#include "gui/widgets/hdr_infodialog.h"

class QCheckBox;
class QComboBox;

class HDROptionsWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    // Sets g_pOptionsWindow. Both automatic-dialog boxes start checked, the
    // progress option at "ProgressBar Immer".
    explicit HDROptionsWindow(QWidget* parent = nullptr);
    ~HDROptionsWindow() override;

    QCheckBox* m_pAutoSafeBoxCheckBox = nullptr;
    QCheckBox* m_pAutoInfoBoxCheckBox = nullptr;
    QComboBox* m_pProgressBarComboBox = nullptr;
};

extern HDROptionsWindow* g_pOptionsWindow;
