/*
 * Builds a grid of numbered icon buttons and turns a click into a dialog result. The constructor
 * ties every gradient button to one QSignalMapper, which hands the button's number to OnItem();
 * that stores the number and accepts. IconName() gives both the object name and the theme icon of
 * a button, so the grid and the icon set share one numbering.
 */
#include "gui/tools/selectivepainter/sepa_gradient_dialog.h"

#include "foundation/screen.h"
#include "gui/widgets/gui_buttongroup.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalMapper>
#include <QVBoxLayout>

CGradientDialog::CGradientDialog(QWidget* parent)
    : GUI::CDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(tr("Selective Painter Gradient Window"));
    auto* column = new QVBoxLayout(this);

    auto* mapper = new QSignalMapper(this);
    connect(mapper, &QSignalMapper::mappedInt, this, &CGradientDialog::OnItem);
    const int side = GUI::IsLargeScreen() ? 92 : 72;
    QHBoxLayout* row = nullptr;
    for (int n = 1; n <= kGradients; ++n) {
        // True for n = 1, 9, 17 and so on, so 88 buttons fill eleven rows; n = 1 passes too, which
        // sets row before its first use.
        if ((n - 1) % kPerRow == 0) {
            row = new QHBoxLayout();
            column->addLayout(row);
        }
        auto* button = new GUI::CPushButton(this, false);
        button->setObjectName(IconName(n));
        button->setFixedSize(side, side);
        button->setIcon(GUI::ThemeIcon(IconName(n)));
        // The icon is 8 pixels smaller than its button: 84 in 92 on a large screen, 64 in 72
        // otherwise.
        button->setIconSize(QSize(side - 8, side - 8));
        row->addWidget(button);
        connect(button, &QPushButton::released, mapper, qOverload<>(&QSignalMapper::map));
        mapper->setMapping(button, n);
    }

    column->addSpacing(GUI::ScaleToScreen(34) / 2);
    auto* closeRow = new QHBoxLayout();
    column->addLayout(closeRow);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedWidth(int(float(GUI::ScaleToScreen(76)) * 2.5f));
    m_pCloseButton->setFixedHeight(GUI::ScaleToScreen(34));
    m_pCloseButton->setToolTip(GUI::RichToolTip(tr("Selective Painter Gradient Window Close")));
    closeRow->addWidget(m_pCloseButton, 0, Qt::AlignRight);
    connect(m_pCloseButton, &QPushButton::clicked, this, &CGradientDialog::OnClose);
    // The fixed-size window hint means nothing to X11 window managers.
    setFixedSize(sizeHint());
}

CGradientDialog::~CGradientDialog() = default;

QString CGradientDialog::IconName(int gradient)
{
    if (gradient < 1 || gradient > kGradients)
        return QString();
    // Padded to two digits in base 10, so 7 gives "Gradient07".
    return QStringLiteral("Gradient%1").arg(gradient, 2, 10, QLatin1Char('0'));
}

void CGradientDialog::OnClose()
{
    GUI::LogLine(QStringLiteral("CGradientDialog::OnClose(): "));
    reject();
}

void CGradientDialog::OnItem(int iGradient)
{
    GUI::LogLine(QStringLiteral("CGradientDialog::OnItem(): %1").arg(iGradient));
    // Set before accept(), because slots on the accepted signal may read it at once.
    m_iGradient = iGradient;
    accept();
}
