#include "gui/windows/hdr_statistic_window.h"

#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/windows/hdr_statistic.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

HDRStatisticWindow::HDRStatisticWindow(QWidget* parent)
    : HDRInfoDialog(parent)
{
    setWindowTitle(tr("Statistic Window Title"));
    const bool large = GUI::IsLargeScreen();

    auto* column = new QVBoxLayout;
    m_pMainLayout->addLayout(column);
    m_pMainLayout->setAlignment(column, Qt::AlignHCenter | Qt::AlignTop);

    m_pStatisticBrowser = new QTextBrowser(this);
    column->addWidget(m_pStatisticBrowser);
    m_pStatisticBrowser->setReadOnly(true);
    m_pStatisticBrowser->setFixedSize(large ? QSize(800, 800) : QSize(600, 600));
    m_pStatisticBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pStatisticBrowser->setOpenExternalLinks(true);

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    m_pExitButton = new QPushButton(tr("Statistic Exit"), this);
    buttons->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignBottom);
    m_pExitButton->setFixedSize(large ? QSize(106, 42) : QSize(76, 34));
    m_pExitButton->setToolTip(QStringLiteral("<H4><p>") + tr("tooltip StatistikWindow verlassen") +
                              QStringLiteral("</p></H4><p></p>"));
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRStatisticWindow::exitClicked);
}

HDRStatisticWindow::~HDRStatisticWindow() = default;

void HDRStatisticWindow::exitClicked()
{
    close();
}

void HDRStatisticWindow::done(int r)
{
    QDialog::done(r);
}

void HDRStatisticWindow::showEvent(QShowEvent* event)
{
    HDRStatistic* statistic = m_pStatistic;
    if (statistic == nullptr && g_pMainWindow != nullptr)
        statistic = g_pMainWindow->m_pHDRStatistic.get();
    if (statistic != nullptr)
        m_pStatisticBrowser->setHtml(statistic->createStatisticHtml());
    QDialog::showEvent(event);
}
