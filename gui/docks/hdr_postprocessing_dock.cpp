#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/shell/hdr_mainwindow.h"
#include "model/postprocessing.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QFile>

HDRPostProcessingDockWidget* g_pPostProcessingDock = nullptr;

HDRPostProcessingDockWidget::HDRPostProcessingDockWidget(const QString& title, QWidget* parent,
                                                         Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    g_pPostProcessingDock = this;
    InitializeHDRAlgorithmArea();
}

void HDRPostProcessingDockWidget::InitializeHDRAlgorithmArea()
{
    QWidget* area = new QWidget(m_pContentWidget);
    m_pHDRFusionButton1 = new QPushButton(area);
    m_pHDRFusionButton1->setIcon(QIcon::fromTheme(QStringLiteral("HDRMode1"), QIcon()));
    m_pHDRFusionButton1->setCheckable(true);
    m_pHDRFusionButton2 = new QPushButton(area);
    m_pHDRFusionButton2->setIcon(QIcon::fromTheme(QStringLiteral("HDRMode2"), QIcon()));
    m_pHDRFusionButton2->setCheckable(true);
    m_pHDRFusionButton2->setChecked(true);
    m_pHDRFusionMetricLabel = new QLabel(area);
    m_pHDRFusionMetricComboBox = new QComboBox(area);
    m_pHDRFusionMetricBrowserButton = new QPushButton(area);
    if (g_pOperatorDock && g_pOperatorDock->m_pHDRMetricComboBox) {
        m_pHDRFusionMetricLabel->setText(g_pOperatorDock->m_pHDRMetricLabel->text());
        for (int i = 0; i < g_pOperatorDock->m_pHDRMetricComboBox->count(); ++i)
            m_pHDRFusionMetricComboBox->addItem(g_pOperatorDock->m_pHDRMetricComboBox->itemText(i));
    }
    for (QWidget* w : {static_cast<QWidget*>(m_pHDRFusionButton1), static_cast<QWidget*>(m_pHDRFusionButton2),
                       static_cast<QWidget*>(m_pHDRFusionMetricLabel),
                       static_cast<QWidget*>(m_pHDRFusionMetricComboBox),
                       static_cast<QWidget*>(m_pHDRFusionMetricBrowserButton)})
        w->hide();
}

HDRPostProcessingDockWidget::~HDRPostProcessingDockWidget()
{
    if (g_pPostProcessingDock == this)
        g_pPostProcessingDock = nullptr;
}

void HDRPostProcessingDockWidget::setPostProcessing(CPostProcessing* setting)
{
    m_pSetting = setting;
    if (setting)
        setWindowTitle(tr("Expertenmodus") + QStringLiteral(": ") + setting->GetDisplayName());
}

void HDRPostProcessingDockWidget::resetOptimizer()
{
    QFile::remove(m_strUserDataPath + QStringLiteral("optimizer.ini"));
    HDRMainWindow* w = g_pMainWindow;
    if (!w || !w->postProcessingAct || !w->postProcessingAct->isChecked())
        return;
    if (CPostProcessing* setting = w->m_pCurrentPostProcessing) {
        setting->m_bChanged = true;
        setting->m_bChangedForAllPresets = true;
    }
    w->updateCurrentPostProcessing();
    if (g_pPresetsDock)
        g_pPresetsDock->refreshPresetPreviews(true);
}

void HDRPostProcessingDockWidget::rawOpenButtonClicked()
{
    if (g_pMainWindow)
        g_pMainWindow->rawModule();
}

void HDRPostProcessingDockWidget::exportToHost()
{
    if (g_pMainWindow)
        g_pMainWindow->exportToImportApplication();
}
