/*
 * Builds the whole window in the constructor: three titled text panels in a column and an OK
 * button below them, all sized by the screen. The first panel's text comes from the two static
 * helpers, which need no window and can be called on their own. Apart from the button pointer the
 * class keeps no state, and closing is left to the dialog classes it derives from.
 */
#include "gui/windows/hdr_about_window.h"

#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_support.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

HDRAboutWindow::HDRAboutWindow(QWidget* parent)
    : HDRInfoDialog(parent)
{
    setWindowIcon(GUI::ThemeIcon(QStringLiteral("About")));
    setWindowTitle(tr("Über dieses Programm"));

    auto* column = new QVBoxLayout;
    m_pMainLayout->addLayout(column);
    m_pMainLayout->setAlignment(column, Qt::AlignHCenter | Qt::AlignTop);

    // Widens the panels, raises the text views and enlarges the button: with a base size of 150
    // the panels are 830 wide, or 1030 on a large screen.
    const bool large = GUI::IsLargeScreen();
    // 680 + the screen's base size (80, 150, 250), and 200 more on a large screen.
    const int panelWidth = 680 + GUI::ScreenBaseSize() + (large ? 200 : 0);
    const int viewHeight = large ? 200 : 150;

    QString notice = noticeText(versionLine(), tr("NEUTRAL About copyright text & links"));
    notice.replace(QStringLiteral("CODE_HOMEPAGEURL"),
                   g_pMainWindow != nullptr ? g_pMainWindow->getHomepageUrl() : QString(), Qt::CaseInsensitive);

    const QString panels[3][2] = {
        { tr("About Groupbox Version"), notice },
        { tr("About Groupbox Credits"), tr("About credits Liste NEUTRAL") },
        { tr("About Groupbox License"), tr("About License Liste + Video") + tr("About License Liste") },
    };
    for (const auto& panel : panels) {
        auto* box = new QGroupBox(panel[0], this);
        column->addWidget(box);
        box->setFixedWidth(panelWidth);
        auto* inner = new QVBoxLayout(box);
        auto* view = new QTextBrowser(this);
        inner->addWidget(view);
        view->setReadOnly(true);
        view->setFixedHeight(viewHeight);
        view->setContextMenuPolicy(Qt::NoContextMenu);
        view->setText(panel[1]);
        view->setOpenExternalLinks(true);
    }

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    m_pOkButton = new QPushButton(tr("OK"), this);
    buttons->addWidget(m_pOkButton, 0, Qt::AlignRight | Qt::AlignBottom);
    m_pOkButton->setFixedSize(large ? QSize(126, 42) : QSize(76, 34));
    m_pOkButton->setToolTip(QStringLiteral("<H4><p>") + tr("About verlassen") + QStringLiteral("</p></H4><p></p>"));
    connect(m_pOkButton, &QPushButton::clicked, this, &HDRAboutWindow::confirmClicked);
}

HDRAboutWindow::~HDRAboutWindow() = default;

QString HDRAboutWindow::versionLine()
{
    // Opens an H4 element and leaves it open; the notice text that follows has to close it.
    return QStringLiteral("<H4>") + QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL TARVO") +
           QStringLiteral(" ") + QCoreApplication::translate("Program", "TARVO VERSION_PRO") + QStringLiteral(" - ") +
           QStringLiteral("V6.13.04017") + QStringLiteral(" - ");
}

QString HDRAboutWindow::noticeText(const QString& line, const QString& notice)
{
    // The line's closing " - " only separates: without heading text after it
    // (the notice empty or closing the heading at once) it goes.
    const QString rest = notice.trimmed();
    const QString separator = QStringLiteral(" - ");
    // The line "A - B - " with an empty notice gives "A - B"; with the notice "Pro" it gives "A -
    // B - Pro".
    if ((rest.isEmpty() || rest.startsWith(QStringLiteral("</H4>"), Qt::CaseInsensitive)) && line.endsWith(separator))
        return line.left(line.size() - separator.size()) + notice;
    return line + notice;
}

void HDRAboutWindow::confirmClicked()
{
    // Sends a close event through the dialog, just as the title bar's close button does.
    close();
}

void HDRAboutWindow::done(int r)
{
    // Goes straight to QDialog, past HDRInfoDialog, as showEvent does.
    QDialog::done(r);
}

void HDRAboutWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}
