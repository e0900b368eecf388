#pragma once
// Asks which of five tone-mapping styles the user prefers; a picture button
// records the style's index and closes the window. Nothing is applied here.

#include "gui/widgets/hdr_infodialog.h"

class QLabel;
class QShowEvent;

namespace GUI {
class CPushButton;
}

class HDRTMStyleWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDRTMStyleWindow(QWidget* parent = nullptr);
    ~HDRTMStyleWindow() override;

    static constexpr int c_iStyleCount = 5;

    // 0..4: the style clicked since the window was last shown; -1: none.
    int m_iSelectedStyle = -1;
    QLabel* m_pQuestionLabel = nullptr;
    QLabel* m_pStyleNameLabel[c_iStyleCount] = {};
    GUI::CPushButton* m_pStyleButton[c_iStyleCount] = {};

public slots:
    void tmstyleButtonClicked();
    void confirmClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
};
