#pragma once
// The grain-default picker: two large picture buttons, the inactive style
// (index 0) and the active one (index 1). After the modal run m_iSelected
// holds the clicked index, or -1 when the window was closed without a click.

#include "gui/widgets/hdr_infodialog.h"

#include <QVector>

namespace GUI {
class CPushButton;
}
class QLabel;

class HDRGrainDefaultWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    static constexpr int c_iStyleCount = 2;
    static constexpr int c_iButtonWidth = 504;
    static constexpr int c_iButtonHeight = 384;

    explicit HDRGrainDefaultWindow(QWidget* parent = nullptr);
    ~HDRGrainDefaultWindow() override;

    int m_iSelected = -1;
    QVector<GUI::CPushButton*> m_vGrainButtons;
    QLabel* m_pHeadingLabel = nullptr;
    QVector<QLabel*> m_vNameLabels;

public slots:
    void graindefaultButtonClicked();
    void confirmClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
};
