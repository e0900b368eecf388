#include "gui/widgets/neighbour_optionswindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

HDROptionsWindow* g_pOptionsWindow = nullptr;

HDROptionsWindow::HDROptionsWindow(QWidget* parent)
    : HDRInfoDialog(parent)
{
    auto* column = new QVBoxLayout();
    m_pAutoSafeBoxCheckBox = new QCheckBox(tr("Sicherheitsabfragen immer anzeigen"), this);
    m_pAutoSafeBoxCheckBox->setChecked(true);
    m_pAutoInfoBoxCheckBox = new QCheckBox(tr("Informationsdialoge immer anzeigen"), this);
    m_pAutoInfoBoxCheckBox->setChecked(true);
    m_pProgressBarComboBox = new QComboBox(this);
    m_pProgressBarComboBox->addItems({ tr("ProgressBar Nie"), tr("ProgressBar nach 1/2 Sekunden"),
                                       tr("ProgressBar nach 1 Sekunden"), tr("ProgressBar Immer") });
    m_pProgressBarComboBox->setCurrentIndex(3);
    column->addWidget(m_pAutoSafeBoxCheckBox);
    column->addWidget(m_pAutoInfoBoxCheckBox);
    column->addWidget(m_pProgressBarComboBox);
    m_pMainLayout->addLayout(column);
    g_pOptionsWindow = this;
}

HDROptionsWindow::~HDROptionsWindow()
{
    if (g_pOptionsWindow == this)
        g_pOptionsWindow = nullptr;
}
