// The two colour-space adaption boxes that the post-processing dock's mode
// combo mirrors.

#include "gui/windows/hdr_options_window.h"

#include <QCheckBox>
#include <QVBoxLayout>

void HDROptionsWindow::createSCAControls(QVBoxLayout* column)
{
    m_pSCACheckBox = new QCheckBox(tr("SCA (Smart Colorspace Adaption) verwenden"), this);
    m_pSCASupersamplingCheckBox = new QCheckBox(tr("Supersampling (erhöhte Berechnungszeit)"), this);
    m_pSCASupersamplingCheckBox->setEnabled(false);
    column->addWidget(m_pSCACheckBox);
    column->addWidget(m_pSCASupersamplingCheckBox);
}

void HDROptionsWindow::setLuminanceAutoFlags(bool sca, bool supersampling)
{
    m_pSCACheckBox->setChecked(sca);
    m_pSCASupersamplingCheckBox->setChecked(supersampling);
    m_pSCASupersamplingCheckBox->setEnabled(sca);
    if (sca)
        applyLuminanceWeights();
}
