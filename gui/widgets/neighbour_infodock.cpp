/*
 * Shows HTML in a dock widget through a QTextBrowser, which opens external links outside the
 * application.
 */
#include "gui/widgets/neighbour_infodock.h"

#include <QTextBrowser>
#include <QVBoxLayout>

HDRInfoDockWidget* g_pInfoDock = nullptr;

HDRInfoDockWidget::HDRInfoDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    m_pTextBrowser = new QTextBrowser(this);
    m_pTextBrowser->setOpenExternalLinks(true);
    m_pInnerLayout->addWidget(m_pTextBrowser);
    m_pContentLayout->addLayout(m_pInnerLayout);
}

HDRInfoDockWidget::~HDRInfoDockWidget()
{
    // The global may name another dock, which has to stay registered when this one goes.
    if (g_pInfoDock == this)
        g_pInfoDock = nullptr;
}

void HDRInfoDockWidget::setInfoText(const QString& html)
{
    m_pTextBrowser->setHtml(html);
}

QString HDRInfoDockWidget::infoHtml() const
{
    // Qt writes this from its document, so it can differ from the string given.
    return m_pTextBrowser->toHtml();
}

void HDRInfoDockWidget::infoText(QString& text)
{
    text.clear();
}
