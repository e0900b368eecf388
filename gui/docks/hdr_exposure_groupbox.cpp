#include "gui/docks/hdr_exposure_groupbox.h"

#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_state.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstring>

namespace {

CExposureSeries* CurrentSeries()
{
    return g_pMainWindow ? g_pMainWindow->m_pExposureSeries : nullptr;
}

bool EditingWeightMaps()
{
    return g_pMainWindow && g_pMainWindow->editWeightMapsAct && g_pMainWindow->editWeightMapsAct->isChecked();
}

// Texts, tool tips and icons shared by all 2000 boxes, made once.
struct SBoxResources
{
    QString master, synthetic, addEntry;
    QString tipImage, tipWeightMap, tipColour, tipUp, tipDown, tipTransferImage, tipTransferMask, tipSynthetic,
        tipDelete, tipWeight, tipExposureValue;
    QString weightTitle, weightLeft, weightRight, evTitle, evLeft, evRight, unit;
    QIcon up, down, transferImage, transferMask, remove;
};

const SBoxResources& Resources()
{
    static const SBoxResources r = [] {
        auto tr = [](const char* key) { return HDRExposureGroupBox::tr(key); };
        SBoxResources s;
        s.master = tr("Master");
        s.synthetic = tr("Synthetisch");
        s.addEntry = tr("Bildebene hinzufügen");
        s.tipImage = ExposureToolTip(tr("tooltip Belichtungsreihenbild Tarvo"));
        s.tipWeightMap = ExposureToolTip(tr("tooltip Gewichtungsbild Tarvo"));
        s.tipColour = ExposureToolTip(tr("tooltip Gewichtungsfarbe Tarvo"));
        s.tipUp = ExposureToolTip(tr("Tooltip Bild nach oben"));
        s.tipDown = ExposureToolTip(tr("Tooltip Bild nach unten"));
        s.tipTransferImage = ExposureToolTip(tr("tooltip HDR Fusion SelectivePainter TransferImage Button"));
        s.tipTransferMask = ExposureToolTip(tr("tooltip HDR Fusion SelectivePainter TransferMask Button"));
        s.tipSynthetic = ExposureToolTip(tr("tooltip Synthetisch checkbox"));
        s.tipDelete = ExposureToolTip(tr("Bild entfernen"));
        s.tipWeight = ExposureToolTip(tr("tooltip Global weight tarvo slider"));
        s.tipExposureValue = ExposureToolTip(tr("tooltip EV Tarvo slider"));
        s.weightTitle = tr("Globales Gewicht");
        s.weightLeft = tr("schwach");
        s.weightRight = tr("stark");
        s.evTitle = tr("Belichtungswert");
        s.evLeft = tr("dunkel");
        s.evRight = tr("hell");
        s.unit = QStringLiteral("%");
        s.up = GUI::ThemeIcon(QStringLiteral("PresetUp"));
        s.down = GUI::ThemeIcon(QStringLiteral("PresetDown"));
        s.transferImage = GUI::ThemeIcon(QStringLiteral("SP_Transfer_Image"));
        s.transferMask = GUI::ThemeIcon(QStringLiteral("SP_Transfer_Mask"));
        s.remove = GUI::ThemeIcon(QStringLiteral("ExposureDelete"));
        return s;
    }();
    return r;
}

int ScreenExtra()
{
    switch (GUI::GetScreenClass()) {
    case GUI::eSCREEN_LARGE: return 250;
    case GUI::eSCREEN_MEDIUM: return 150;
    case GUI::eSCREEN_SMALL: break;
    }
    return 80;
}

} // namespace

HDRExposureGroupBox::HDRExposureGroupBox(QWidget* parent)
    : QGroupBox(parent)
{
    const SBoxResources& r = Resources();
    const bool large = GUI::IsLargeScreen();
    connect(this, &QGroupBox::clicked, this, &HDRExposureGroupBox::activateClicked);
    setFixedWidth(256 + ScreenExtra());

    auto* main = new QVBoxLayout(this);
    main->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    main->setContentsMargins(4, large ? 10 : 5, 4, 5);
    main->setSpacing(5);

    auto* row1 = new QHBoxLayout();
    row1->setContentsMargins(0, 1, 0, 1);
    row1->setSpacing(2);
    main->addLayout(row1);
    m_pImageLabel = new HDRExposureLabel(this);
    m_pImageLabel->setToolTip(r.tipImage);
    m_pWeightMapLabel = new HDRExposureLabel(this);
    m_pWeightMapLabel->setToolTip(r.tipWeightMap);
    m_pWeightColorLabel = new HDRExposureLabelWeightColor(this);
    m_pWeightColorLabel->setToolTip(r.tipColour);
    for (HDRExposureLabel* label : {m_pImageLabel, m_pWeightMapLabel,
                                    static_cast<HDRExposureLabel*>(m_pWeightColorLabel)}) {
        connect(label, &HDRExposureLabel::clicked, this, &HDRExposureGroupBox::labelClicked);
        row1->addWidget(label);
    }
    const int buttonSide = large ? 24 : 18;
    auto* moveColumn = new QVBoxLayout();
    m_pUpButton = new QPushButton(this);
    m_pUpButton->setIcon(r.up);
    m_pUpButton->setMaximumSize(buttonSide, buttonSide);
    m_pUpButton->setToolTip(r.tipUp);
    connect(m_pUpButton, &QPushButton::clicked, this, &HDRExposureGroupBox::upButtonClicked);
    m_pDownButton = new QPushButton(this);
    m_pDownButton->setIcon(r.down);
    m_pDownButton->setMaximumSize(buttonSide, buttonSide);
    m_pDownButton->setToolTip(r.tipDown);
    connect(m_pDownButton, &QPushButton::clicked, this, &HDRExposureGroupBox::downButtonClicked);
    moveColumn->addWidget(m_pUpButton, 0, Qt::AlignTop);
    moveColumn->addWidget(m_pDownButton, 0, Qt::AlignBottom);
    row1->addLayout(moveColumn);

    main->addSpacing(4);

    auto* row2 = new QHBoxLayout();
    main->addLayout(row2);
    const int transferHeight = large ? 32 : 24;
    m_pTransferImageButton = new GUI::CPushButton(this, false);
    m_pTransferImageButton->setIcon(r.transferImage);
    m_pTransferImageButton->setToolTip(r.tipTransferImage);
    m_pTransferImageButton->setFixedSize(m_pImageLabel->width(), transferHeight);
    m_pTransferImageButton->setCheckable(false);
    connect(m_pTransferImageButton, &QPushButton::clicked, this,
            &HDRExposureGroupBox::selectivePainterOpenTransferImage);
    m_pTransferMaskButton = new GUI::CPushButton(this, false);
    m_pTransferMaskButton->setIcon(r.transferMask);
    m_pTransferMaskButton->setToolTip(r.tipTransferMask);
    m_pTransferMaskButton->setFixedSize(m_pWeightMapLabel->width(), transferHeight);
    m_pTransferMaskButton->setCheckable(false);
    connect(m_pTransferMaskButton, &QPushButton::clicked, this,
            &HDRExposureGroupBox::selectivePainterOpenTransferMask);
    m_pColorSpacerLabel = new QLabel(this);
    m_pColorSpacerLabel->setFixedWidth(m_pWeightColorLabel->width());
    m_pButtonSpacerLabel = new QLabel(this);
    m_pButtonSpacerLabel->setFixedWidth(m_pUpButton->width());
    row2->addWidget(m_pTransferImageButton);
    row2->addWidget(m_pTransferMaskButton);
    row2->addWidget(m_pColorSpacerLabel);
    row2->addWidget(m_pButtonSpacerLabel);

    auto* row3 = new QHBoxLayout();
    row3->setContentsMargins(0, 0, 0, 0);
    main->addLayout(row3);
    m_pMasterLabel = new QLabel(r.master, this);
    m_pMasterLabel->hide();
    m_pSyntheticCheckBox = new QCheckBox(r.synthetic, this);
    m_pSyntheticCheckBox->setToolTip(r.tipSynthetic);
    connect(m_pSyntheticCheckBox, &QCheckBox::clicked, this, &HDRExposureGroupBox::syntheticClicked);
    m_pDeleteButton = new GUI::CPushButton(this, false);
    m_pDeleteButton->setIcon(r.remove);
    m_pDeleteButton->setMaximumSize(buttonSide, buttonSide);
    m_pDeleteButton->setToolTip(r.tipDelete);
    connect(m_pDeleteButton, &QPushButton::clicked, this, &HDRExposureGroupBox::deleteClicked);
    row3->addWidget(m_pMasterLabel);
    row3->addWidget(m_pSyntheticCheckBox);
    row3->addWidget(m_pDeleteButton, 0, Qt::AlignRight);

    m_pWeightSlider = new HDRSlider(this, r.weightTitle, r.weightLeft, r.weightRight, r.unit, 0, 100, 5, 1, false,
                                    QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false, 1);
    main->addWidget(m_pWeightSlider);
    m_pWeightSlider->setToolTip(r.tipWeight);
    connect(m_pWeightSlider, &HDRSlider::valueUpdated, this, &HDRExposureGroupBox::sliderWeightValueChanged);
    m_pWeightSlider->setDefaultValue(50);
    m_pWeightSlider->setMinimumWidth(246);

    m_pExposureValueSlider = new HDRSlider(this, r.evTitle, r.evLeft, r.evRight, r.unit, -100, 100, 10, 1, false,
                                           QStringLiteral("stop:0 #0f0f0f, stop:1 #efefef"), false, 1);
    main->addWidget(m_pExposureValueSlider);
    m_pExposureValueSlider->setToolTip(r.tipExposureValue);
    m_pExposureValueSlider->setDefaultValue(0);
    connect(m_pExposureValueSlider, &HDRSlider::valueUpdated, this,
            &HDRExposureGroupBox::sliderSynExposureValueChanged);

    m_pBottomSpacer = new QWidget(this);
    main->addWidget(m_pBottomSpacer);
    m_pBottomSpacer->setFixedHeight(80);

    m_pWeightSlider->setFixedWidth(246 + ScreenExtra());
    m_pExposureValueSlider->setFixedWidth(246 + ScreenExtra());

    m_pMasterLabel->hide();
    m_pSyntheticCheckBox->hide();
    m_pDeleteButton->hide();
    m_pExposureValueSlider->hide();
    setCheckable(false);
    setChecked(false);
    setEnabled(false);
    // Empty until the dock's first list update fills it.
    hide();
}

void HDRExposureGroupBox::showEvent(QShowEvent* event)
{
    if (!m_bStyled) {
        m_pWeightColorLabel->setStyleSheet(GUI::ResolveStyleSheet(
            QStringLiteral("border-radius: STYLE_BORDERRADIUS-2; border-style: solid; border-width: %1px; "
                           "border-color: black; background: #STYLE_BACKGROUND;")
                .arg(1)));
        m_pMasterLabel->setStyleSheet(GUI::ResolveStyleSheet(QStringLiteral("font-weight: bold; color: #STYLE_TEXTCOLOR+2;")));
        m_pBottomSpacer->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
        adjustSize();
        m_bStyled = true;
    }
    QGroupBox::showEvent(event);
}

bool HDRExposureGroupBox::isAddImageEntry() const
{
    return !m_pBottomSpacer->isHidden();
}

void HDRExposureGroupBox::setExposure(CExposure* exposure, bool refreshOnly)
{
    if (refreshOnly) {
        if (exposure) {
            m_pImageLabel->setPixmap(exposure->GetPixmap(m_pImageLabel->width(), m_pImageLabel->height()));
            m_pWeightMapLabel->setPixmap(
                exposure->GetWeightMapPixmap(m_pWeightMapLabel->width(), m_pWeightMapLabel->height()));
        }
        return;
    }
    m_pMasterLabel->show();
    m_pSyntheticCheckBox->hide();
    m_pSyntheticCheckBox->setText(Resources().synthetic);
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_pDeleteButton, m_pImageLabel, m_pWeightMapLabel, m_pWeightColorLabel, m_pWeightSlider,
             m_pExposureValueSlider, m_pUpButton, m_pDownButton, m_pTransferImageButton, m_pTransferMaskButton,
             m_pColorSpacerLabel, m_pButtonSpacerLabel})
        w->show();

    if (exposure) {
        show();
        setCheckable(true);
        setChecked(exposure->m_bActive);
        setEnabled(true);
        setTitle(exposure->m_bMaster ? QStringLiteral("* ") + exposure->GetFileName() : exposure->GetFileName());
        m_pMasterLabel->setVisible(m_bSelected && exposure->m_bMaster);
        m_pDeleteButton->setVisible(m_bSelected && !exposure->m_bMaster);
        m_pExposureValueSlider->setVisible(m_bSelected);
        m_pWeightSlider->show();
        m_pSyntheticCheckBox->setChecked(exposure->m_bSynthetic);
        m_pSyntheticCheckBox->hide();
        const bool ticked = isChecked();
        for (QWidget* w : std::initializer_list<QWidget*>{m_pDeleteButton, m_pImageLabel, m_pWeightMapLabel,
                                                           m_pWeightColorLabel})
            w->setEnabled(ticked);
        setExposure(exposure, true);
        m_pWeightSlider->setEnabledSilently(ticked);
        m_pWeightSlider->setValueRel(exposure->m_fGlobalWeight);
        m_pExposureValueSlider->setEnabledSilently(ticked);
        m_pExposureValueSlider->setValueRel(exposure->m_fExposureValue);
    } else {
        hide();
        setCheckable(false);
        setChecked(false);
        setEnabled(false);
        setTitle(QString());
        m_pMasterLabel->hide();
        m_pSyntheticCheckBox->show();
        m_pSyntheticCheckBox->setChecked(false);
        m_pDeleteButton->show();
        m_pDeleteButton->setEnabled(true);
        m_pImageLabel->clear();
        m_pWeightMapLabel->clear();
        for (QWidget* w : std::initializer_list<QWidget*>{m_pTransferImageButton, m_pTransferMaskButton,
                                                           m_pColorSpacerLabel, m_pButtonSpacerLabel})
            w->hide();
    }
    m_pBottomSpacer->hide();
    m_pExposure = exposure;
}

void HDRExposureGroupBox::setAddImageEntry()
{
    if (!isAddImageEntry())
        setExposure(nullptr, false);
    show();
    setCheckable(false);
    setChecked(true);
    setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pImageLabel, m_pWeightMapLabel, m_pWeightColorLabel,
                                                       m_pDeleteButton})
        w->setEnabled(false);
    m_pWeightSlider->setEnabledSilently(false);
    m_pExposureValueSlider->setEnabledSilently(false);
    m_pMasterLabel->hide();
    m_pSyntheticCheckBox->setText(Resources().addEntry);
    m_pSyntheticCheckBox->show();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pDeleteButton, m_pImageLabel, m_pWeightMapLabel,
                                                       m_pWeightColorLabel, m_pWeightSlider, m_pExposureValueSlider,
                                                       m_pUpButton, m_pDownButton})
        w->hide();
    m_pBottomSpacer->show();
}

void HDRExposureGroupBox::setMoveButtonsEnabled(bool up, bool down)
{
    m_pUpButton->setEnabled(up);
    m_pDownButton->setEnabled(down);
}

void HDRExposureGroupBox::setLabelHighlights(bool image, bool weightMap)
{
    m_pImageLabel->setHighlighted(image);
    m_pWeightMapLabel->setHighlighted(weightMap);
}

void HDRExposureGroupBox::setWeightColor(int colour)
{
    QString background = QStringLiteral("#STYLE_BACKGROUND");
    if (colour >= 0 && colour <= 2)
        background = QStringLiteral("rgb(%1, %2, %3)")
                         .arg(colour == 0 ? 255 : 0)
                         .arg(colour == 1 ? 255 : 0)
                         .arg(colour == 2 ? 255 : 0);
    m_pWeightColorLabel->setStyleSheet(GUI::ResolveStyleSheet(
        QStringLiteral("QLabel { border-radius: STYLE_BORDERRADIUS-2; border-style: solid; border-width: %1px; "
                       "border-color: #STYLE_BORDERCOLOR; background: %2; }")
            .arg(1)
            .arg(background)));
    if (colour < 0 || colour > 2)
        m_pWeightColorLabel->clear();
    m_iWeightColor = colour;
}

void HDRExposureGroupBox::activateClicked(bool checked)
{
    CExposureSeries* series = CurrentSeries();
    if (!checked && series && series->GetActiveCount() == 1) {
        const QSignalBlocker block(this);
        setChecked(true);
        return;
    }
    emit activateExposure(m_pExposure, checked);
    m_pDeleteButton->setEnabled(checked);
    m_pWeightSlider->setEnabledSilently(checked);
    m_pExposureValueSlider->setEnabledSilently(checked);
}

void HDRExposureGroupBox::labelClicked()
{
    if (!m_pExposure)
        return;
    const QObject* from = sender();
    if (from == m_pImageLabel || from == m_pWeightMapLabel) {
        auto* label = static_cast<const HDRExposureLabel*>(from);
        if (g_pMainWindow)
            g_pMainWindow->clearAllSelectedExposureStates();
        m_bSelected = !label->m_bHighlighted;
        if (from == m_pImageLabel)
            emit displayExposureColour(m_pExposure);
        else
            emit displayExposureWeightmap(m_pExposure);
    } else if (from == m_pWeightColorLabel) {
        if (g_pMainWindow)
            g_pMainWindow->clearAllSelectedExposureStates();
        emit selectWeightColor();
    }
}

void HDRExposureGroupBox::syntheticClicked()
{
    if (!m_pExposure && g_pMainWindow)
        g_pMainWindow->clearAllSelectedExposureStates();
    emit syntheticExposure(m_pExposure);
}

void HDRExposureGroupBox::deleteClicked()
{
    CExposureSeries* series = CurrentSeries();
    if (series && series->GetActiveCount() > 1) {
        if (g_pMainWindow)
            g_pMainWindow->clearAllSelectedExposureStates();
        emit deleteExposure(m_pExposure);
        return;
    }
    HDRMessageBox box(this, QMessageBox::Information, tr("Löschen nicht möglich"),
                      tr("Dieses Bild kann nicht gelöscht werden, da es momentan das einzig aktive Bild ist."),
                      QString(), tr("Ok"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    box.exec();
}

void HDRExposureGroupBox::moveExposure(int step)
{
    CExposureSeries* series = CurrentSeries();
    if (!series || !g_pMainWindow || !g_pMainWindow->m_pExposureSeriesDock)
        return;
    const int i = g_pMainWindow->m_pExposureSeriesDock->indexOfGroupBox(this);
    const int count = int(series->m_vExposures.size());
    if (i < 0 || (step < 0 && i <= 0) || (step > 0 && i >= count - 1))
        return;
    series->SwapExposures(i, i + step);
    g_pMainWindow->recalculateSeries(true, false);
    if (EditingWeightMaps())
        g_pMainWindow->weightColorSelected(false);
}

void HDRExposureGroupBox::upButtonClicked()
{
    moveExposure(-1);
}

void HDRExposureGroupBox::downButtonClicked()
{
    moveExposure(1);
}

namespace {

void OpenPainterTransfer()
{
    const MP_PaintBufferRecord buffer = MP_GetPaintBuffer();
    if (buffer.data && buffer.width > 0 && buffer.height > 0 && g_pMainWindow
        && g_pMainWindow->m_pPostProcessingDockWidget)
        g_pMainWindow->m_pPostProcessingDockWidget->selectivePainterOpen(true, false);
}

struct SMaskJob
{
    const uint16_t* map;
    const int16_t* change;
    uint16_t* out;
    int width;
};

void MaskRows(TaskFuncParams p)
{
    const SMaskJob& job = *static_cast<const SMaskJob*>(p.job);
    const size_t w = size_t(job.width);
    for (int y = p.y0; y < p.y1; ++y) {
        const size_t row = size_t(y) * w;
        for (size_t x = 0; x < w; ++x) {
            const int map = job.map ? int(job.map[row + x]) : 0;
            const int change = job.change ? int(job.change[row + x]) : 0;
            job.out[row + x] = uint16_t(MP_Clamp(map + change, 0, 65535));
        }
    }
}

} // namespace

void FillPaintBufferWithImage(const CExposure* exposure)
{
    const MP_PaintBufferRecord buffer = MP_GetPaintBuffer();
    if (!exposure || !exposure->m_pImage || !buffer.data || buffer.bpp != 48 || buffer.width != exposure->m_iWidth
        || buffer.height != exposure->m_iHeight || buffer.width < 1 || buffer.height <= 0)
        return;
    std::memcpy(buffer.data, exposure->m_pImage, size_t(buffer.width) * size_t(buffer.height) * 6);
}

void FillPaintBufferWithWeightMask(const CExposure* exposure)
{
    const MP_PaintBufferRecord buffer = MP_GetPaintBuffer();
    if (!exposure || !buffer.data || buffer.bpp != 16 || buffer.width != exposure->m_iWidth
        || buffer.height != exposure->m_iHeight || buffer.width <= 0 || buffer.height <= 0)
        return;
    SMaskJob job{exposure->m_pWeight, exposure->m_pManualWeight, reinterpret_cast<uint16_t*>(buffer.data),
                 buffer.width};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(&MaskRows, &tmpl, buffer.height);
}

void HDRExposureGroupBox::selectivePainterOpenTransferImage()
{
    // Without pixels there is nothing to offer.
    if (!m_pExposure || !m_pExposure->m_pImage)
        return;
    MP_UI_AllocPaintBuffer(m_pExposure->m_iWidth, m_pExposure->m_iHeight, 48);
    FillPaintBufferWithImage(m_pExposure);
    OpenPainterTransfer();
}

void HDRExposureGroupBox::selectivePainterOpenTransferMask()
{
    if (!m_pExposure)
        return;
    const bool previewMode = g_Options.m_bPreviewMode;
    if (previewMode && g_pMainWindow)
        g_pMainWindow->togglePreviewModeButton();
    MP_UI_AllocPaintBuffer(m_pExposure->m_iWidth, m_pExposure->m_iHeight, 16);
    FillPaintBufferWithWeightMask(m_pExposure);
    OpenPainterTransfer();
    if (g_Options.m_bPreviewMode != previewMode && g_pMainWindow)
        g_pMainWindow->togglePreviewModeButton();
}

void HDRExposureGroupBox::sliderWeightValueChanged()
{
    if (m_pExposure)
        emit globalWeightChanged(m_pExposure, m_pWeightSlider->valueRel());
}

void HDRExposureGroupBox::sliderSynExposureValueChanged()
{
    if (m_pExposure && sender() == m_pExposureValueSlider)
        emit synExposureValueChanged(m_pExposure, m_pExposureValueSlider->valueRel());
}
