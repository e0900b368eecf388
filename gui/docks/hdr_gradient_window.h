#pragma once
// The gradient picker: 88 picture buttons in rows of eight. After the modal
// run m_iSelected holds the index of the clicked button (0 is "Gradient01"),
// or -1 when the window was closed without a click.

#include "gui/widgets/hdr_infodialog.h"

#include <QVector>

namespace GUI {
class CPushButton;
}
class QPushButton;

class HDRGradientWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    static constexpr int c_iGradientCount = 88;
    static constexpr int c_iGradientColumns = 8;

    explicit HDRGradientWindow(QWidget* parent = nullptr);
    ~HDRGradientWindow() override;

    // Side of a picture button: 92 px on a large screen, else 72 px.
    static int gradientButtonSize();

    int m_iSelected = -1;
    QVector<GUI::CPushButton*> m_vGradientButtons;
    QPushButton* m_pCloseButton = nullptr;

public slots:
    void gradientButtonClicked();
    void confirmClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
};
