// The options the post-processing dock reads at start-up and when the point
// of interest is switched on, and the run's mask mode.

#include "gui/windows/hdr_options_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

void HDROptionsWindow::createPostProcessingControls(QVBoxLayout* column)
{
    m_pResetPPOptimizerCheckBox = new QCheckBox(tr("Optimierungs-Assistent aktivieren bei Programmstart"), this);
    m_pAutoPOIFullsizeCheckBox = new QCheckBox(tr("bei Aktivierung automatisch volle Auflösung aktivieren"), this);
    column->addWidget(m_pResetPPOptimizerCheckBox);
    column->addWidget(m_pAutoPOIFullsizeCheckBox);
    m_pMaskModeComboBox = new QComboBox(this);
    m_pMaskModeComboBox->addItem(tr("MaskMode: Normal"));
    m_pMaskModeComboBox->addItem(tr("MaskMode: VR"));
    connect(m_pMaskModeComboBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_iMaskMode.store(index == 1 ? 1 : 0); });
    column->addWidget(m_pMaskModeComboBox);
}
