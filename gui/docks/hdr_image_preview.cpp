#include "gui/docks/hdr_image_preview.h"

#include "gui/widgets/hdr_slider.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/shell/hdr_mainwindow.h"

#include <QAction>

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
    m_pPreviewModeButton = new QPushButton(this);
    m_pPreviewModeButton->setCheckable(true);
    m_pPreviewModeButton->setChecked(true);
    m_pPreviewModeButton->hide();
    connect(m_pPreviewModeButton, &QPushButton::toggled, this, &HDRImagePreview::previewModeToggled);
    m_pBrushSizeSlider = new HDRSlider(this, QString(), QString(), QString(), QString(), 0, 999, false);
    m_pBrushSizeSlider->setValueRel(0.5f);
    m_pBrushOpacitySlider = new HDRSlider(this, QString(), QString(), QString(), QString(), 0, 999, false);
    m_pBrushOpacitySlider->setValueRel(0.5f);
    m_pZoomSlider = new HDRSlider(this, QString(), QString(), QString(), QString(), 0, 999, false);
    m_pZoomSlider->setValueRel(0.0f);
    for (HDRSlider* slider : {m_pBrushSizeSlider, m_pBrushOpacitySlider, m_pZoomSlider})
        slider->hide();
    connect(m_pBrushSizeSlider, &QAbstractSlider::valueChanged, this, &HDRImagePreview::brushSliderUpdated);
    connect(m_pBrushOpacitySlider, &QAbstractSlider::valueChanged, this,
            &HDRImagePreview::brushOpacitySliderUpdated);
    g_pImagePreview = this;
    g_pPreviewLabel = m_pLabel;
}

void HDRImagePreview::setPaintMode(bool on, const QCursor& cursor, float size, float strength, int red, int green,
                                   int blue)
{
    m_PaintMode = {on, cursor, size, strength, red, green, blue};
    m_pLabel->setCursor(cursor);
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

void HDRImagePreview::clearImage()
{
    m_Image = QPixmap();
    m_pLabel->clear();
    m_fWeightBlending = 0.5f;
    m_bFitChecked = false;
}

void HDRImagePreview::calculationFinished(bool changed)
{
    HDRMainWindow* w = g_pMainWindow;
    if (changed && w) {
        if (w->saveProjectAct)
            w->saveProjectAct->setEnabled(true);
        ++w->m_iChangeCount;
        w->refreshWindowTitle();
    }
    m_bCalculationAborted = false;
}

void HDRImagePreview::hideDepthMapButton()
{
    m_bDepthMapButton = false;
    MP_UI_SetShowHeatmap(0);
    if (g_pOperatorDock)
        g_pOperatorDock->showDepthMapGroup(false);
}

void HDRImagePreview::setPreviewModeButtonVisible(bool on)
{
    m_pPreviewModeButton->setHidden(!on);
}

bool HDRImagePreview::isPreviewModeButtonVisible() const
{
    return !m_pPreviewModeButton->isHidden();
}

void HDRImagePreview::saveViewState()
{
    m_iSavedZoom = m_pZoomSlider->value();
}

void HDRImagePreview::restoreViewState()
{
    if (m_iSavedZoom >= 0)
        m_pZoomSlider->setValue(m_iSavedZoom);
}
