// The options the post-processing dock reads at start-up and when the point
// of interest is switched on.

#include "gui/windows/hdr_options_window.h"

#include <QCheckBox>
#include <QVBoxLayout>

void HDROptionsWindow::createPostProcessingControls(QVBoxLayout* column)
{
    m_pResetPPOptimizerCheckBox = new QCheckBox(tr("Optimierungs-Assistent aktivieren bei Programmstart"), this);
    m_pAutoPOIFullsizeCheckBox = new QCheckBox(tr("bei Aktivierung automatisch volle Auflösung aktivieren"), this);
    column->addWidget(m_pResetPPOptimizerCheckBox);
    column->addWidget(m_pAutoPOIFullsizeCheckBox);
}
