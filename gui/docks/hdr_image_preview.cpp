#include "gui/docks/hdr_image_preview.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

HDRImagePreview* g_pImagePreview = nullptr;
QLabel* g_pPreviewLabel = nullptr;

HDRImagePreview::HDRImagePreview(QWidget* mainWindow, QToolBar* imageToolBar, QToolBar* /*paintToolBar*/)
    : QWidget(mainWindow)
{
    auto* layout = new QVBoxLayout(this);
    m_pLabel = new QLabel(this);
    layout->addWidget(m_pLabel);
    m_pAdditionalButton = new QPushButton(QIcon::fromTheme(QStringLiteral("Geometrie")), QString());
    m_pAdditionalButton->setCheckable(true);
    m_pAdditionalButton->setToolTip(tr("Zusatzfunktionen ein-/ausblenden"));
    connect(m_pAdditionalButton, &QPushButton::toggled, this, &HDRImagePreview::additionalButtonToggled);
    if (imageToolBar != nullptr)
        imageToolBar->addWidget(m_pAdditionalButton);
    else
        m_pAdditionalButton->setParent(this);
    g_pImagePreview = this;
    g_pPreviewLabel = m_pLabel;
}

HDRImagePreview::~HDRImagePreview()
{
    if (g_pImagePreview == this) {
        g_pImagePreview = nullptr;
        g_pPreviewLabel = nullptr;
    }
}

void HDRImagePreview::setImage(const QPixmap& pixmap)
{
    m_Image = pixmap;
    m_pLabel->setPixmap(pixmap);
    m_bHistogramView = false;
}

void HDRImagePreview::setFitToScreen(bool on)
{
    if (on != m_bHistogramView)
        fitToScreen();
    m_bHistogramView = on;
}
