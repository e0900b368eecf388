// Focus peaking, the fusion-profile and fusion-algorithm shortcuts into the
// operator dock, the clear buttons of the expert information area and the
// small operations the main window and the parameter pages use.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/editing/mp_focus_peaking.h"
#include "engine/runtime/mp_memory.h"
#include "foundation/app_state.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_texture_selector.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"
#include "model/exposure_series.h"
#include "model/threadsafe_pixmap.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <memory>
#include <new>

namespace {

QString ShortcutTip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

// The limit handed to the engine: trunc(relative value x 65535).
int Limit(const HDRSlider* slider)
{
    return int(slider->valueRel() * 65535.0f);
}

} // namespace

// ---- preset previews ----

void HDRPostProcessingDockWidget::stopPresetPreviews()
{
    if (g_pMainWindow && g_pMainWindow->m_pPresetsDockWidget)
        g_pMainWindow->m_pPresetsDockWidget->stopPreviewCalculation();
}

void HDRPostProcessingDockWidget::refreshPresetPreviews()
{
    if (g_pMainWindow && g_pMainWindow->m_pPresetsDockWidget)
        g_pMainWindow->m_pPresetsDockWidget->refreshPresetPreviews(true);
}

// ---- focus peaking ----

void HDRPostProcessingDockWidget::buildFocusPeaking()
{
    m_pFocusPeakingButton = new GUI::CPushButton(tr("Focus Peaking"), m_pFocusPeakingGroupBox);
    m_pFocusPeakingButton->setIcon(QIcon::fromTheme(QStringLiteral("FocusPeaking")));
    m_pFocusPeakingButton->setToolTip(ShortcutTip(tr("tooltip FocusPeaking Button")));
    m_pFocusPeakingButton->setCheckable(true);
    static_cast<QVBoxLayout*>(m_pFocusPeakingGroupBox->layout())->insertWidget(0, m_pFocusPeakingButton);

    QWidget* content = m_pFocusPeakingContentWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pFocusPeakingValueSlider = new HDRSlider(content, tr("Schärfegrenze"), QString(), QString(), QString(), 0, 100,
                                               false);
    m_pFocusPeakingValueSlider->setDefaultValueRel(0.25f);
    m_pFocusPeakingValueSlider->setValueRel(0.25f);
    setSlowKeys(m_pFocusPeakingValueSlider);
    auto* row = new QHBoxLayout();
    m_pFocusPeakingResetButton = new GUI::CPushButton(content);
    m_pFocusPeakingResetButton->setIcon(QIcon::fromTheme(QStringLiteral("ResetFocusPeaking")));
    m_pFocusPeakingResetButton->setToolTip(ShortcutTip(tr("Tooltip FocusPeaking Reset")));
    m_pFocusPeakingTransferButton = new GUI::CPushButton(content);
    m_pFocusPeakingSaveButton = new GUI::CPushButton(content);
    for (GUI::CPushButton* b : {m_pFocusPeakingResetButton, m_pFocusPeakingTransferButton, m_pFocusPeakingSaveButton})
        row->addWidget(b);
    m_pFocusPeakingHistogramLabel = new QLabel(content);
    m_pFocusPeakingHistogramLabel->setToolTip(ShortcutTip(tr("tooltip FocusPeaking Histogramm Label")));
    layout->addWidget(m_pFocusPeakingValueSlider);
    layout->addLayout(row);
    layout->addWidget(m_pFocusPeakingHistogramLabel);

    connect(m_pFocusPeakingButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::focusPeakingButtonClicked);
    connect(m_pFocusPeakingValueSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::focusPeakingValueSliderChanged);
    connect(m_pFocusPeakingResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::focusPeakingResetButtonClicked);
    connect(m_pFocusPeakingTransferButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::focusPeakingTransferMaskButtonClicked);
    connect(m_pFocusPeakingSaveButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::focusPeakingSaveMaskButtonClicked);
    updateFocusPeakingControls();
}

bool HDRPostProcessingDockWidget::isFocusPeakingActive() const
{
    return m_pFocusPeakingButton && m_pFocusPeakingButton->isChecked();
}

float HDRPostProcessingDockWidget::getFocusPeakingValue() const
{
    return m_pFocusPeakingValueSlider ? m_pFocusPeakingValueSlider->valueRel() : 0.25f;
}

void HDRPostProcessingDockWidget::updateFocusPeakingControls()
{
    const bool on = isFocusPeakingActive();
    m_pFocusPeakingContentWidget->setEnabled(on);
    for (GUI::CPushButton* b : {m_pFocusPeakingResetButton, m_pFocusPeakingTransferButton, m_pFocusPeakingSaveButton})
        b->setEnabled(on);
    m_pFocusPeakingValueSlider->setVisible(on);
    m_pFocusPeakingHistogramLabel->setVisible(on);
}

void HDRPostProcessingDockWidget::focusPeakingButtonClicked()
{
    stopPresetPreviews();
    updateFocusPeakingControls();
    requestPostProcessingRun();
    refreshPresetPreviews();
}

void HDRPostProcessingDockWidget::focusPeakingValueSliderChanged()
{
    focusPeakingButtonClicked();
}

void HDRPostProcessingDockWidget::resetFocusPeaking()
{
    m_pFocusPeakingButton->setChecked(false);
    m_pFocusPeakingValueSlider->resetToDefault();
    updateFocusPeakingControls();
}

void HDRPostProcessingDockWidget::focusPeakingResetButtonClicked()
{
    resetFocusPeaking();
    requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::focusPeakingSaveMaskButtonClicked()
{
    focusPeakingMask(false);
}

void HDRPostProcessingDockWidget::focusPeakingTransferMaskButtonClicked()
{
    focusPeakingMask(true);
}

void HDRPostProcessingDockWidget::focusPeakingMask(bool transfer)
{
    HDRMainWindow* const w = g_pMainWindow;
    if (!w)
        return;
    const bool previewMode = g_Options.m_bPreviewMode;
    stopPresetPreviews();
    if (previewMode)
        w->togglePreviewModeButton();
    updateFocusPeakingControls();
    int width = 0, height = 0;
    const unsigned short* image = w->getDisplayedImage(&width, &height);
    bool filled = false;
    if (image && width > 0 && height > 0) {
        std::unique_ptr<unsigned short[]> map(new (std::nothrow) unsigned short[size_t(width) * size_t(height) * 3]);
        // A map the engine could not compute is neither saved nor handed on.
        if (map && MP_CalcFocusPeakingMap(width, height, image, map.get(), Limit(m_pFocusPeakingValueSlider)) == 0) {
            if (!transfer) {
                w->saveFocusPeakingMask(width, height, map.get());
            } else {
                // Offered only when the buffer could be had at the image's size.
                MP_UI_AllocPaintBuffer(width, height, 16);
                const MP_PaintBufferRecord buffer = MP_GetPaintBuffer();
                if (buffer.data && buffer.width == width && buffer.height == height) {
                    MP_ConvertRGB48ToGrey16(map.get(), reinterpret_cast<unsigned short*>(buffer.data), width,
                                            height);
                    filled = true;
                }
            }
        }
    }
    if (g_Options.m_bPreviewMode != previewMode)
        w->togglePreviewModeButton();
    if (filled)
        selectivePainterOpen(true, true);
    refreshPresetPreviews();
    updateFocusPeakingControls();
}

void HDRPostProcessingDockWidget::updateFocusPeakingHistogram()
{
    QLabel* label = m_pFocusPeakingHistogramLabel;
    HDRMainWindow* const w = g_pMainWindow;
    if (!label)
        return;
    int width = 0, height = 0;
    const unsigned short* image = w ? w->getPostProcessedImage(&width, &height) : nullptr;
    if (!image || width <= 0 || height <= 0) {
        label->setPixmap(QPixmap());
        label->hide();
        return;
    }
    const int base = BaseSize();
    QImage picture(base + 230, base / 2 + 115, QImage::Format_ARGB32);
    if (picture.isNull())
        return;
    // The overlay's colour (blue) and threshold.
    MP_DrawFocusPeakingHistogram(reinterpret_cast<unsigned int*>(picture.bits()), picture.width(), picture.height(),
                                 int(picture.bytesPerLine() / 4), image, width, height, 0, 0, 255,
                                 Limit(m_pFocusPeakingValueSlider));
    label->setPixmap(CreatePixmapThreadSafe(&picture).m_Pixmap);
    label->setVisible(isFocusPeakingActive());
}

// ---- fusion profile and fusion algorithm ----

void HDRPostProcessingDockWidget::buildFusionProfile()
{
    m_pFusionProfileComboBox = new GUI::CComboBox(m_pFusionProfileGroupBox);
    m_pFusionProfileComboBox->setMaxVisibleItems(30);
    m_pFusionProfileGroupBox->layout()->addWidget(m_pFusionProfileComboBox);
    connect(m_pFusionProfileComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::fusionProfileComboBoxIndexChanged);
    // The operator dock keeps this list in step with its own.
    HDROperatorDockWidget::setProfileListMirror(
        {[]() -> QComboBox* {
             return g_pPostProcessingDock ? g_pPostProcessingDock->m_pFusionProfileComboBox : nullptr;
         },
         []() {
             if (g_pPostProcessingDock)
                 g_pPostProcessingDock->updateFusionProfileComboBox();
         }});
    updateFusionProfileComboBox();
}

void HDRPostProcessingDockWidget::updateFusionProfileComboBox()
{
    QComboBox* combo = m_pFusionProfileComboBox;
    if (!combo)
        return;
    {
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItem(tr("Profil auswählen"));
        combo->insertSeparator(1);
        const QComboBox* source = g_pOperatorDock ? g_pOperatorDock->m_pFusionProfileComboBox : nullptr;
        for (int i = 2; source && i < source->count(); ++i)
            combo->addItem(source->itemText(i));
    }
    // The group itself follows the tool bar; its list shows only with profiles.
    combo->setVisible(combo->count() > 2);
}

void HDRPostProcessingDockWidget::resetFusionProfileComboBox()
{
    if (m_pFusionProfileComboBox)
        m_pFusionProfileComboBox->setCurrentIndex(0);
}

void HDRPostProcessingDockWidget::fusionProfileComboBoxIndexChanged(int index)
{
    HDROperatorDockWidget* const op = g_pOperatorDock;
    HDRMainWindow* const w = g_pMainWindow;
    if (index <= 0) {
        if (op && op->m_pFusionProfileComboBox)
            GUI::SetCurrentIndex(op->m_pFusionProfileComboBox, index, true);
        return;
    }
    if (w)
        w->loadVideo(QStringLiteral("0311_FusionProfileChanged"));
    if (!op || !op->m_pFusionProfileComboBox || !w)
        return;
    const QString path = w->getUserDataPath() + QStringLiteral("profiles/") +
                         m_pFusionProfileComboBox->itemText(index) + QStringLiteral(".pfp");
    const int row = op->loadFusionProfile(path);
    GUI::SetCurrentIndex(m_pHDRAlgorithmComboBox, row, true);
    op->setCurrentOperator(row);
    if (CExposureSeries* series = w->m_pExposureSeries) {
        series->SaveCalcState();
        w->prepareExposureSeries();
    }
    GUI::SetCurrentIndex(op->m_pFusionProfileComboBox, index, true);
    stopPresetPreviews();
    w->recalculateSeries(false, false);
    requestPostProcessingRun();
    refreshPresetPreviews();
}

void HDRPostProcessingDockWidget::buildFusionAlgorithm()
{
    m_pHDRFusionMetricComboBox->setMaxVisibleItems(20);
    connect(m_pHDRAlgorithmComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::HDRAlgorithmComboBoxIndexChanged);
    connect(m_pHDRFusionMetricComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::hdrFusionMetricComboBoxIndexChanged);
    connect(m_pHDRMode1Button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::hdrFusionButtonClicked);
    connect(m_pHDRMode2Button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::hdrFusionButtonClicked);
}

void HDRPostProcessingDockWidget::HDRAlgorithmComboBoxIndexChanged(int index)
{
    HDROperatorDockWidget* const op = g_pOperatorDock;
    HDRMainWindow* const w = g_pMainWindow;
    if (index < 0 || !op || !w)
        return;
    w->loadVideo(QStringLiteral("0317_HDRAlgorithmComboBox"));
    stopPresetPreviews();
    op->setCurrentOperator(index);
    if (CExposureSeries* series = w->m_pExposureSeries) {
        series->SaveCalcState();
        w->prepareExposureSeries();
    }
    w->recalculateSeries(false, false);
    requestPostProcessingRun();
    refreshPresetPreviews();
}

void HDRPostProcessingDockWidget::hdrFusionMetricComboBoxIndexChanged(int index)
{
    HDROperatorDockWidget* const op = g_pOperatorDock;
    HDRMainWindow* const w = g_pMainWindow;
    (void)index;
    if (!op || !w)
        return;
    w->loadVideo(QStringLiteral("0318_HDRSzenarioComboBox"));
    if (op->m_pHDRMetricComboBox)
        GUI::SetCurrentIndex(op->m_pHDRMetricComboBox, m_pHDRFusionMetricComboBox->currentIndex(), true);
    op->updateHdrModeButtons();
    stopPresetPreviews();
    w->recalculateSeries(false, false);
    requestPostProcessingRun();
    refreshPresetPreviews();
}

void HDRPostProcessingDockWidget::hdrFusionButtonClicked()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button != m_pHDRMode1Button && button != m_pHDRMode2Button)
        return;
    // The active mode stays active.
    if (!button->isChecked()) {
        button->setChecked(true);
        return;
    }
    const bool ultra = button == m_pHDRMode2Button;
    HDRMainWindow* const w = g_pMainWindow;
    if (w)
        w->loadVideo(ultra ? QStringLiteral("0316_ultraHDRFusionSelected") : QStringLiteral("0315_HDRFusionSelected"));
    HDROperatorDockWidget* const op = g_pOperatorDock;
    if (!op || !op->m_pHDRFusionComboBox || !w)
        return;
    GUI::SetCurrentIndex(op->m_pHDRFusionComboBox, ultra ? 1 : 0, true);
    op->updateHdrModeButtons();
    stopPresetPreviews();
    w->recalculateSeries(false, false);
    requestPostProcessingRun();
    refreshPresetPreviews();
}

// ---- information area ----

void HDRPostProcessingDockWidget::infoAreaClearButtonClicked()
{
    int row = -1;
    for (int i = 0; i < c_iExpertInfoRows; ++i)
        if (sender() && sender() == m_apExpertInfoClearButtons[i])
            row = i;
    switch (row) {
    case 1:  // "Fotofilm aktiv": the film type back to none
        filmTypResetButtonClicked();
        break;
    case 2:
        optimizeAllInActiveButtonClicked();
        break;
    case 4:
        if (m_pColorTonesResetButton)
            m_pColorTonesResetButton->click();
        break;
    case 5:
        virtualDetailResetButtonClicked();
        break;
    case 6:
        GrainAnalogResetButtonClicked();
        break;
    case 7:
        GrainFraktalResetButtonClicked();
        break;
    case 10:
        m_pFocusPeakingResetButton->click();
        break;
    default:  // the LUT and network panels come with their subsystems
        break;
    }
    RecalcExpertInfoArea();
}

// ---- small operations ----

void HDRPostProcessingDockWidget::ResetAllFilterButtons()
{
    if (m_pFilterAllButton)
        m_pFilterAllButton->click();
}

void HDRPostProcessingDockWidget::textureButtonPressed()
{
    QListWidgetItem* item = m_pChoosenFilterList ? m_pChoosenFilterList->currentItem() : nullptr;
    HDRMainWindow* const w = g_pMainWindow;
    if (!item || !w || !w->m_pTextureSelector)
        return;
    const int index = findOperatorIndex(item->data(Qt::UserRole).toUInt());
    if (index < 0 || index >= m_vecPages.size())
        return;
    const SOperatorPageControls& page = pageControls(index);
    HDRSlider* slider = nullptr;
    for (int k = 0; k < page.m_vecSliderButtons.size() && k < page.m_vecSliders.size(); ++k)
        if (sender() && page.m_vecSliderButtons[k] == sender())
            slider = page.m_vecSliders[k];
    if (!slider)
        return;
    const int value = w->m_pTextureSelector->SelectTexture(slider);
    if (value < 0)
        return;
    slider->setValueSilently(value);
    emit slider->valueUpdated();
}
