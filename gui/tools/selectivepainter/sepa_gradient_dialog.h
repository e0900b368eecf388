#pragma once
// The small modal window of the add-gradient button: 88 gradient buttons in
// rows of eight and a close button. A click on a gradient accepts the dialog
// with its number (1..88); closing rejects it and keeps the last number.

#include "gui/widgets/gui_dialog.h"

class QPushButton;

class CGradientDialog : public GUI::CDialog
{
    Q_OBJECT

public:
    static constexpr int kGradients = 88;
    static constexpr int kPerRow = 8;

    explicit CGradientDialog(QWidget* parent = nullptr);
    ~CGradientDialog() override;

    // "Gradient01" .. "Gradient88"; empty outside 1..88.
    static QString IconName(int gradient);
    QPushButton* CloseButton() const { return m_pCloseButton; }

    // The gradient clicked last, -1 before the first.
    int m_iGradient = -1;

public slots:
    void OnClose();
    void OnItem(int iGradient);

private:
    QPushButton* m_pCloseButton = nullptr;
};
