// The options that loading, saving and the project reset read.

#include "gui/widgets/gui_combobox.h"
#include "gui/windows/hdr_options_window.h"

#include <QCheckBox>
#include <QVBoxLayout>

void HDROptionsWindow::createProjectControls(QVBoxLayout* column)
{
    m_pFirstViewComboBox = new GUI::CComboBox(this, 0);
    m_pFirstViewComboBox->addItems({ tr("Focus-Stack-Bild"), tr("Post-Processing") });
    m_pFirstViewComboBox->setCurrentIndex(0);
    m_pResetFusionCheckBox = new QCheckBox(tr("Focus-Stacking Algorithmen zurücksetzen"), this);
    m_pResetGrainCheckBox = new QCheckBox(tr("Körnungs-Engine auf Standardwerte zurücksetzen"), this);
    m_pResetVirtualDetailCheckBox = new QCheckBox(tr("VirtualDetail auf Standardwerte zurücksetzen"), this);
    m_pCropOnSaveCheckBox = new QCheckBox(tr("Beim Speichern CropWindow anzeigen"), this);
    m_pAutoFullSizeOnSaveCheckBox = new QCheckBox(tr("Beim Speichern PreviewMode Frage stellen"), this);
    column->addWidget(m_pFirstViewComboBox);
    for (QCheckBox* box : { m_pResetFusionCheckBox, m_pResetGrainCheckBox, m_pResetVirtualDetailCheckBox,
                            m_pCropOnSaveCheckBox, m_pAutoFullSizeOnSaveCheckBox })
        column->addWidget(box);
}

bool HDROptionsWindow::getSafetyPrompts() const
{
    return m_pAutoSafeBoxCheckBox->isChecked();
}

int HDROptionsWindow::getFirstView() const
{
    return m_pFirstViewComboBox->currentIndex();
}

bool HDROptionsWindow::getResetFusionAlgorithms() const
{
    return m_pResetFusionCheckBox->isChecked();
}

bool HDROptionsWindow::getResetGrain() const
{
    return m_pResetGrainCheckBox->isChecked();
}

bool HDROptionsWindow::getResetVirtualDetail() const
{
    return m_pResetVirtualDetailCheckBox->isChecked();
}

bool HDROptionsWindow::getCropWindowOnSave() const
{
    return m_pCropOnSaveCheckBox->isChecked();
}

bool HDROptionsWindow::getFullSizeOnSaveWithoutQuestion() const
{
    return m_pAutoFullSizeOnSaveCheckBox->isChecked();
}
