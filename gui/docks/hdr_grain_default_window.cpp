/*
 * Builds one captioned picture button per style and reports the clicked one by its index. The name
 * and tooltip tables, the icon numbers and the two member lists share that index, so a style has
 * to sit at the same place in all of them. A click stores the index and closes the window; the
 * next show clears it again.
 */
#include "gui/docks/hdr_grain_default_window.h"

#include "foundation/screen.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString GrainTooltip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

// QT_TRANSLATE_NOOP only marks the texts; tr() in the constructor translates them, which works
// because the context given here is the class name. Raising c_iStyleCount without adding entries
// would leave null pointers in both tables.
const char* const c_aGrainNames[HDRGrainDefaultWindow::c_iStyleCount] = {
    QT_TRANSLATE_NOOP("HDRGrainDefaultWindow", "GrainDefault 1 Name"),
    QT_TRANSLATE_NOOP("HDRGrainDefaultWindow", "GrainDefault 2 Name"),
};
const char* const c_aGrainTooltips[HDRGrainDefaultWindow::c_iStyleCount] = {
    QT_TRANSLATE_NOOP("HDRGrainDefaultWindow", "Tooltip GrainDefaultButton inaktiv auswählen"),
    QT_TRANSLATE_NOOP("HDRGrainDefaultWindow", "Tooltip GrainDefaultButton aktiv auswählen"),
};

} // namespace

HDRGrainDefaultWindow::HDRGrainDefaultWindow(QWidget* parent)
    : HDRInfoDialog(parent)
{
    const bool large = GUI::IsLargeScreen();
    setWindowTitle(tr("Select a GrainDefault Preset"));
    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(column);

    m_pHeadingLabel = new QLabel(tr("Welchen GrainDefault-Stil bevorzugen Sie?"), this);
    m_pHeadingLabel->setAlignment(Qt::AlignCenter);
    // Only the fonts follow the screen class; the picture buttons keep one size on every screen.
    m_pHeadingLabel->setStyleSheet(large ? QStringLiteral("QLabel { font: bold 24px; }")
                                         : QStringLiteral("QLabel { font: bold 18px; }"));
    column->addWidget(m_pHeadingLabel);
    column->addSpacing(10);

    auto* row = new QHBoxLayout();
    row->setAlignment(Qt::AlignHCenter);
    column->addLayout(row);
    // Each pass fills one cell with the name above its button and appends both, so
    // m_vNameLabels[i] belongs to m_vGrainButtons[i].
    for (int i = 0; i < c_iStyleCount; ++i) {
        auto* cell = new QVBoxLayout();
        auto* name = new QLabel(tr(c_aGrainNames[i]), this);
        name->setAlignment(Qt::AlignCenter);
        name->setStyleSheet(large ? QStringLiteral("QLabel { font: bold 20px; }")
                                  : QStringLiteral("QLabel { font: bold 15px; }"));
        cell->addWidget(name);
        auto* button = new GUI::CPushButton(this);
        // Index 0 loads "graindefault_01" and index 1 "graindefault_02".
        button->setIcon(GUI::ThemeIcon(QStringLiteral("graindefault_%1").arg(i + 1, 2, 10, QLatin1Char('0'))));
        // The icon is 8 px smaller than the button each way, 496 x 376 in 504 x 384.
        button->setIconSize(QSize(c_iButtonWidth - 8, c_iButtonHeight - 8));
        button->setFixedSize(c_iButtonWidth, c_iButtonHeight);
        button->setToolTip(GrainTooltip(tr(c_aGrainTooltips[i])));
        connect(button, &QPushButton::clicked, this, &HDRGrainDefaultWindow::graindefaultButtonClicked);
        cell->addWidget(button);
        row->addLayout(cell);
        m_vNameLabels.append(name);
        m_vGrainButtons.append(button);
    }
}

HDRGrainDefaultWindow::~HDRGrainDefaultWindow() = default;

void HDRGrainDefaultWindow::showEvent(QShowEvent* event)
{
    // every run starts without a choice
    m_iSelected = -1;
    HDRInfoDialog::showEvent(event);
}

void HDRGrainDefaultWindow::graindefaultButtonClicked()
{
    // The sender is compared by address with the buttons in creation order. Without a match
    // m_iSelected keeps the -1 set by showEvent.
    const QObject* from = sender();
    for (int i = 0; i < m_vGrainButtons.size(); ++i)
        if (m_vGrainButtons[i] == from) {
            m_iSelected = i;
            break;
        }
    close();
}

void HDRGrainDefaultWindow::confirmClicked()
{
    close();
}

void HDRGrainDefaultWindow::done(int r)
{
    QDialog::done(r);
}
