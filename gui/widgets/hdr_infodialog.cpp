/*
 * Keeps a window-modal dialog at the size of its contents and centres it over the main window. The
 * optional help area is built by createInfoArea, after which showEvent takes the help mode over
 * from the main window's action and done hands it back. The methods test the button and browser
 * pointers, so a dialog that never built the area works without it.
 */
#include "gui/widgets/hdr_infodialog.h"

#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_infodock_base.h"
#include "gui/shell/hdr_mainwindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

HDRInfoDialog::HDRInfoDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_pMainLayout = new QHBoxLayout(this);
    m_pMainLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The layout holds the dialog at its size hint, so the user cannot resize it and it follows
    // the browser being shown or hidden.
    m_pMainLayout->setSizeConstraint(QLayout::SetFixedSize);
}

HDRInfoDialog::~HDRInfoDialog() = default;

void HDRInfoDialog::createInfoArea()
{
    // The layout pointer doubles as the "already built" mark; a second call would otherwise add
    // another separator and connect showInfo twice.
    if (m_pInfoLayout != nullptr)
        return;

    auto* separator = new QWidget(this);
    separator->setFixedWidth(2);
    separator->setStyleSheet(QStringLiteral("border: 2px solid black;"));
    m_pMainLayout->addWidget(separator);

    m_pInfoLayout = new QVBoxLayout();
    m_pInfoLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pMainLayout->addLayout(m_pInfoLayout);

    m_pInfoButton = new QPushButton(this);
    m_pInfoButton->setIcon(GUI::ThemeIcon(QStringLiteral("help")));
    m_pInfoButton->setFixedSize(34, 34);
    m_pInfoButton->setCheckable(true);
    m_pInfoButton->setToolTip(QStringLiteral("<H4><p>") + tr("Informationen") + QStringLiteral("</p></H4><p></p>"));
    connect(m_pInfoButton, &QPushButton::clicked, this, &HDRInfoDialog::infoButtonClicked);
    m_pInfoLayout->addWidget(m_pInfoButton);
    // Even while hidden, the button's checked state carries the help mode from showEvent to done.
    m_pInfoButton->hide();

    m_pInfoBrowser = new QTextBrowser(this);
    m_pInfoBrowser->setFixedWidth(300);
    m_pInfoBrowser->setOpenExternalLinks(true);
    m_pInfoBrowser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pInfoLayout->addWidget(m_pInfoBrowser);

    // The main window follows the dialog's help button.
    QWidget* owner = parentWidget();
    // The owner is known here merely as a QWidget, hence the lookup by name and the string-based
    // connect; owners without this slot are left unconnected.
    if (owner != nullptr && owner->metaObject()->indexOfSlot("showInfoClickedExternal(bool)") >= 0)
        connect(this, SIGNAL(showInfo(bool)), owner, SLOT(showInfoClickedExternal(bool)));
}

void HDRInfoDialog::adjustAndCenter(bool center)
{
    adjustSize();
    if (center) {
        adjustSize();
        centerOnMainWindow();
    }
}

void HDRInfoDialog::infoButtonClicked()
{
    if (m_pInfoButton == nullptr || m_pInfoBrowser == nullptr)
        return;
    // A checkable button toggles before it emits clicked, so this is already the new state.
    const bool checked = m_pInfoButton->isChecked();
    m_pInfoBrowser->setVisible(checked);
    emit showInfo(checked);
    adjustSize();
}

void HDRInfoDialog::done(int r)
{
    // QDialog's accept and reject also end in done, so the help mode is handed back however the
    // dialog is closed through them.
    if (m_pInfoButton != nullptr && g_pMainWindow != nullptr)
        g_pMainWindow->setHelpFromDialog(m_pInfoButton->isChecked());
    QDialog::done(r);
}

void HDRInfoDialog::showEvent(QShowEvent* event)
{
    if (m_pInfoButton != nullptr && m_pInfoBrowser != nullptr) {
        const bool help = g_pMainWindow != nullptr && g_pMainWindow->m_pHelpAction != nullptr &&
                          g_pMainWindow->m_pHelpAction->isChecked();
        // setChecked does not emit clicked, so infoButtonClicked will not run and the browser's
        // visibility has to be set here as well.
        m_pInfoButton->setChecked(help);
        if (g_pInfoDock != nullptr)
            m_pInfoBrowser->setHtml(g_pInfoDock->infoHtml());
        m_pInfoBrowser->setVisible(help);
        // While the dialog is open it shows the help itself.
        if (g_pInfoDock != nullptr)
            g_pInfoDock->hide();
    }
    adjustSize();
    adjustSize();
    centerOnMainWindow();
    QDialog::showEvent(event);
}

void HDRInfoDialog::centerOnMainWindow()
{
    if (g_pMainWindow == nullptr)
        return;
    const QRect main = g_pMainWindow->geometry();
    // QRect::right() is left + width - 1: a main window at 0,0 with 1000 x 800 pixels gives the
    // centre 499,399.
    const QPoint centre((main.left() + main.right()) / 2, (main.top() + main.bottom()) / 2);
    QRect frame = frameGeometry();
    frame.moveCenter(centre);
    move(frame.topLeft());
}
