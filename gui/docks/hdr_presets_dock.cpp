#include "gui/docks/hdr_presets_dock.h"

#include "model/postprocessing.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HDRPresetsDockWidget* g_pPresetsDock = nullptr;

HDRPresetsDockWidget::HDRPresetsDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    m_PreviewTimer.setSingleShot(true);
    g_pPresetsDock = this;
}

HDRPresetsDockWidget::~HDRPresetsDockWidget()
{
    if (g_pPresetsDock == this)
        g_pPresetsDock = nullptr;
}

HDRPresetCombineWindow::HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget* presetsDock)
    : QDialog(parent)
    , m_pPresetsDock(presetsDock)
{
}

HDRPresetGroupBox::HDRPresetGroupBox(CPostProcessing* setting, bool withSave, QWidget* parent)
    : QGroupBox(parent)
    , m_pSetting(setting)
    , m_pImageLabel(new QLabel(this))
    , m_pResetButton(new QPushButton(this))
{
    m_pImageLabel->setFixedSize(160, 120);
    m_pResetButton->setObjectName(QStringLiteral("PresetToDefault"));
    m_pResetButton->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pImageLabel);
    layout->addWidget(m_pResetButton);
    if (withSave) {
        m_pSaveButton = new QPushButton(this);
        m_pSaveButton->setObjectName(QStringLiteral("PresetSave"));
        m_pSaveButton->setEnabled(false);
        layout->addWidget(m_pSaveButton);
    }
}

void HDRPresetGroupBox::updatePreviewImage()
{
    m_pImageLabel->setPixmap(CreatePostProcessingPixmap(false, true));
    ++m_iPreviewUpdates;
}

HDRPresetGroupBox* HDRPresetsDockWidget::addPreset(CPostProcessing* setting, bool withSave)
{
    auto* tile = new HDRPresetGroupBox(setting, withSave, this);
    m_vTiles.append(tile);
    return tile;
}

HDRPresetGroupBox* HDRPresetsDockWidget::getHighlightedPreset() const
{
    for (HDRPresetGroupBox* tile : m_vTiles)
        if (tile->isHighlighted())
            return tile;
    return nullptr;
}

void HDRPresetsDockWidget::refreshPresetPreviews(bool highlightedOnly)
{
    ++m_iPreviewRefreshes;
    resetCalculatedStates();
    for (HDRPresetGroupBox* tile : m_vTiles)
        if (!highlightedOnly || tile->isHighlighted())
            emit updatePostProcessing(tile->postProcessing(), tile);
    m_PreviewTimer.start(20);
}

void HDRPresetsDockWidget::resetCalculatedStates()
{
    for (HDRPresetGroupBox* tile : m_vTiles)
        tile->setCalculated(false);
}

void HDRPresetsDockWidget::setGreyScaleOnAllPresets(float hue, float intensity)
{
    for (HDRPresetGroupBox* tile : m_vTiles)
        if (CPostProcessing* setting = tile->postProcessing()) {
            setting->SetGreyScaleColor(hue);
            setting->SetGreyScaleIntensity(intensity);
        }
}

void HDRPresetsDockWidget::setFilmTypeOnAllPresets(int filmType)
{
    for (HDRPresetGroupBox* tile : m_vTiles)
        if (CPostProcessing* setting = tile->postProcessing())
            setting->SetFilmType(filmType);
}
