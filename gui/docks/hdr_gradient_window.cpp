/*
 * Lays out the preset buttons row by row with a close button below them, and closes the window as
 * soon as a preset is clicked. The click slot looks the sender up in m_vGradientButtons, so the
 * order of that list is the numbering of the presets. Showing the window resets m_iSelected, so a
 * caller has to read it before the next run.
 */
#include "gui/docks/hdr_gradient_window.h"

#include "foundation/screen.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The tags make Qt take the tooltip for rich text, which it wraps instead of showing one long
// line.
QString GradientTooltip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

} // namespace

HDRGradientWindow::HDRGradientWindow(QWidget* parent)
    : HDRInfoDialog(parent)
{
    setWindowTitle(tr("Select a Gradient Preset"));
    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(column);

    const int side = gradientButtonSize();
    const QString tooltip = GradientTooltip(tr("Tooltip GradientButtonPreset auswählen"));
    QHBoxLayout* row = nullptr;
    for (int i = 0; i < c_iGradientCount; ++i) {
        // A row opens at i = 0, 8, 16 and so on, which makes eleven full rows; i = 0 also sets row
        // before its first use.
        if (i % c_iGradientColumns == 0) {
            row = new QHBoxLayout();
            column->addLayout(row);
        }
        auto* button = new GUI::CPushButton(this);
        // Icon names count from 1 with two digits, so index 87 is "Gradient88".
        button->setIcon(GUI::ThemeIcon(QStringLiteral("Gradient%1").arg(i + 1, 2, 10, QLatin1Char('0'))));
        button->setIconSize(QSize(side - 8, side - 8));
        button->setFixedSize(side, side);
        button->setToolTip(tooltip);
        connect(button, &QPushButton::clicked, this, &HDRGradientWindow::gradientButtonClicked);
        row->addWidget(button);
        m_vGradientButtons.append(button);
    }

    row = new QHBoxLayout();
    column->addLayout(row);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedSize(106, 34);
    m_pCloseButton->setToolTip(GradientTooltip(tr("Fenster schließen")));
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRGradientWindow::confirmClicked);
    row->addWidget(m_pCloseButton);
}

HDRGradientWindow::~HDRGradientWindow() = default;

int HDRGradientWindow::gradientButtonSize()
{
    return GUI::IsLargeScreen() ? 92 : 72;
}

void HDRGradientWindow::showEvent(QShowEvent* event)
{
    // every run starts without a choice
    m_iSelected = -1;
    HDRInfoDialog::showEvent(event);
}

void HDRGradientWindow::gradientButtonClicked()
{
    // sender() is set only while a signal runs the slot; a direct call matches no button and
    // closes without a choice.
    const QObject* from = sender();
    for (int i = 0; i < m_vGradientButtons.size(); ++i)
        if (m_vGradientButtons[i] == from) {
            m_iSelected = i;
            break;
        }
    close();
}

void HDRGradientWindow::confirmClicked()
{
    close();
}

void HDRGradientWindow::done(int r)
{
    QDialog::done(r);
}
