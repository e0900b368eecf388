// The point-of-interest and magnifier groups: a point and size handed to
// the engine, and the 1:1 view of the fused and the post-processed image
// around the mouse.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/display/mp_views.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/docks/hdr_preview_label.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/srcompare/sr_compare_window.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/postprocessing.h"
#include "model/threadsafe_pixmap.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Relative slider position, not a percentage. It is the start and reset size, and
// updatePointOfInterest compares the current size with it to decide whether there is anything to
// reset.
constexpr float kPOIDefaultSize = 0.475f;

// Passes the code on through the main window's loadVideo; without a main window the code is
// dropped.
void PoiUsageCode(const char* code)
{
    if (g_pMainWindow)
        g_pMainWindow->loadVideo(QLatin1String(code));
}

} // namespace

// Marks the current setting as changed and asks the main window to update. The flags are set
// before the call so that the update already finds them. Without a setting nothing is counted or
// requested; without a main window the count and the flags still change, but no update is asked
// for.
void HDRPostProcessingDockWidget::requestPostProcessingRun()
{
    CPostProcessing* setting = m_pPostProcessing;
    if (!setting)
        return;
    ++m_iRunRequests;
    setting->m_bChanged = true;
    setting->m_bChangedForAllPresets = true;
    if (g_pMainWindow)
        g_pMainWindow->updateCurrentPostProcessing();
}

// ---- point of interest ----

void HDRPostProcessingDockWidget::InitializePointOfInterestArea()
{
    const bool large = GUI::IsLargeScreen();
    m_pPOIGroupBox = addGroup(tr("Point of Interest"), eTB_POI, QT_TR_NOOP("tooltip Point of Interest"));
    // The cast is unchecked, so addGroup has to give the group a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(m_pPOIGroupBox->layout());
    auto* row = new QHBoxLayout();
    layout->insertLayout(-1, row);

    m_pPOIResetButton = new GUI::CPushButton(this, false);
    row->addWidget(m_pPOIResetButton);
    m_pPOIResetButton->setToolTip(richToolTip(tr("Tooltip POIResetButton")));
    m_pPOIResetButton->setIcon(QIcon::fromTheme(QStringLiteral("POIReset"), QIcon()));
    m_pPOIResetButton->setFixedSize(18, large ? 22 : 18);
    m_pPOIResetButton->setCheckable(false);
    m_pPOIResetButton->setEnabled(false);
    connect(m_pPOIResetButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::POIResetButtonClicked);

    m_pPOIButton = new GUI::CPushButton(this, false);
    row->addWidget(m_pPOIButton);
    m_pPOIButton->setIcon(QIcon::fromTheme(QStringLiteral("PointOfInterest"), QIcon()));
    m_pPOIButton->setText(QStringLiteral("  ") + tr("Point of Interest aktivieren"));
    m_pPOIButton->setToolTip(richToolTip(tr("tooltip Point of Interest aktivieren")));
    m_pPOIButton->setCheckable(true);
    m_pPOIButton->setFixedHeight(large ? 34 : 26);
    m_pPOIButton->setChecked(false);
    // Connected to clicked, which Qt does not emit for setChecked. Resetting or switching the
    // button from code therefore never enters POIButtonClicked.
    connect(m_pPOIButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::POIButtonClicked);

    m_pPOIOnSaveRemoveButton = new GUI::CPushButton(this, false);
    row->addWidget(m_pPOIOnSaveRemoveButton);
    m_pPOIOnSaveRemoveButton->setToolTip(richToolTip(tr("Tooltip POIOnSaveRemove Button")));
    m_pPOIOnSaveRemoveButton->setIcon(QIcon::fromTheme(QStringLiteral("POIOnSaveRemove"), QIcon()));
    m_pPOIOnSaveRemoveButton->setFixedSize(22, large ? 28 : 22);
    m_pPOIOnSaveRemoveButton->setCheckable(true);

    // Title, number field and unit centred above the bar.
    m_pPOISizeSlider = new HDRSlider(this, tr("Größe"), tr("-"), tr("+"), QStringLiteral("%"), 10, 200, true);
    layout->addWidget(m_pPOISizeSlider);
    m_pPOISizeSlider->setGrooveGradient(QStringLiteral("stop:0.0 #3f3f3f, stop:1.0 #bfbfbf"));
    m_pPOISizeSlider->setToolTip(richToolTip(tr("tooltip POISize Slider")));
    // The default has to be set before resetToDefault below, which moves the slider to it. The
    // signal is connected after both, so this set-up cannot request a run.
    m_pPOISizeSlider->setDefaultValueRel(kPOIDefaultSize);
    setSlowKeys(m_pPOISizeSlider);
    m_pPOISizeSlider->hide();
    m_pPOISizeSlider->resetToDefault();
    connect(m_pPOISizeSlider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::POISliderChanged);

    // Created without a parent; inserting it into the group's layout gives it one, and with that
    // an owner.
    m_pPOIPositionPicker = new HDRPositionPicker(HDRPositionPicker::eModePosition, tr("Position"), nullptr, 0);
    m_pPOIPositionPicker->setFixedWidth(BaseSize() + 230);
    layout->insertWidget(-1, m_pPOIPositionPicker);
    m_pPOIPositionPicker->setToolTip(richToolTip(tr("tooltip POI Position")));
    m_pPOIPositionPicker->show();
    m_pPOIPositionPicker->setEnabled(true);
    m_pPOIPositionPicker->setMarkerType(0);
    // The image centre is the neutral point: updatePointOfInterest treats 0.5/0.5 as not moved.
    m_pPOIPositionPicker->setValue(0.5f, 0.5f, 0);
    m_pPOIPositionPicker->setSpinBoxesVisible(false);
    m_pPOIPositionPicker->applyValues(true);
    connect(m_pPOIPositionPicker, &HDRPositionPicker::valueUpdated, this,
            &HDRPostProcessingDockWidget::POIPositionChanged);

    // The reset sequence ends with the one hand-over of the start state.
    resetPointOfInterest();
}

// Brings the visible controls, the engine and the reset button in line with the widgets' state. It
// starts no run; callers request one afterwards, so that the run works with the new values. While
// the group is still being built it returns early.
void HDRPostProcessingDockWidget::updatePointOfInterest()
{
    if (!m_pPOIButton || !m_pPOIPositionPicker || !m_pPOISizeSlider)
        return;
    const bool on = m_pPOIButton->isChecked();
    m_pPOIPositionPicker->setVisible(on);
    m_pPOISizeSlider->setVisible(on);
    float x = 0.5f, y = 0.5f;
    m_pPOIPositionPicker->getPoint(&x, &y, 0);
    const float s = m_pPOISizeSlider->valueRel();
    // Point and size are handed over even when the function is off; the first argument alone
    // carries the on/off state.
    MP_UI_SetPointOfInterest(on ? 1 : 0, x, y, s);
    // The tolerance keeps float rounding from counting as a change. With the size at its default
    // and the point at 0.5/0.52, the difference of 0.02 exceeds 0.001 and the reset button is
    // enabled, whether or not the function is on.
    const bool moved = std::abs(s - m_pPOISizeSlider->defaultValueRel()) > 0.001f || std::abs(x - 0.5f) > 0.001f ||
                       std::abs(y - 0.5f) > 0.001f;
    m_pPOIResetButton->setEnabled(moved);
}

// Puts all controls back first and then hands the result over once. Only the button is tested,
// because the other widgets are created along with it. No run is requested here; that is left to
// the caller.
void HDRPostProcessingDockWidget::resetPointOfInterest()
{
    if (!m_pPOIButton)
        return;
    m_pPOIButton->setChecked(false);
    m_pPOIPositionPicker->applyValues(true);
    m_pPOISizeSlider->resetToDefault();
    m_pPOIOnSaveRemoveButton->setChecked(true);
    updatePointOfInterest();
}

// Switches from code without the side effects of a click: no scrolling and no change of preview
// mode. Pass run as false when the caller triggers the processing itself.
void HDRPostProcessingDockWidget::switchPointOfInterest(bool on, bool run)
{
    if (m_pPOIButton)
        m_pPOIButton->setChecked(on);
    updatePointOfInterest();
    if (run)
        requestPostProcessingRun();
}

bool HDRPostProcessingDockWidget::isPointOfInterestOn() const
{
    return m_pPOIButton && m_pPOIButton->isChecked();
}

bool HDRPostProcessingDockWidget::isPOIOnSaveRemove() const
{
    return m_pPOIOnSaveRemoveButton && m_pPOIOnSaveRemoveButton->isChecked();
}

void HDRPostProcessingDockWidget::scrollPreviewToPointOfInterest()
{
    HDRImagePreview* preview = g_pMainWindow ? g_pMainWindow->m_pImagePreview : nullptr;
    if (!preview || !m_pPOIPositionPicker)
        return;
    float x = 0.5f, y = 0.5f;
    m_pPOIPositionPicker->getPoint(&x, &y, 0);
    preview->scrollToRelativePosition(x, y);
}

// Qt has already flipped the button when clicked arrives, so the state read here is the new one.
void HDRPostProcessingDockWidget::POIButtonClicked()
{
    updatePointOfInterest();
    const bool on = isPointOfInterestOn();
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : g_pOptionsWindow;
    HDRImagePreview* preview = g_pMainWindow ? g_pMainWindow->m_pImagePreview : nullptr;
    QPushButton* previewButton = preview ? preview->previewModeButton() : nullptr;
    // Toggling the preview button takes the place of the run request, so only one of the two
    // happens. This applies only when switching on, with the option ticked and preview mode
    // active; switching off always takes the plain run and leaves the preview mode as it is.
    if (on && options && options->m_pAutoPOIFullsizeCheckBox && options->m_pAutoPOIFullsizeCheckBox->isChecked() &&
        g_Options.m_bPreviewMode && previewButton)
        previewButton->toggle();  // full resolution recomputes
    else
        requestPostProcessingRun();
    if (on) {
        PoiUsageCode("0408_PointOfInterest");
        scrollPreviewToPointOfInterest();
    }
}

void HDRPostProcessingDockWidget::POIResetButtonClicked()
{
    // Read before the reset, which unchecks the button. If the function was off, no run is
    // requested.
    const bool wasOn = isPointOfInterestOn();
    resetPointOfInterest();
    if (wasOn)
        requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::POIPositionChanged()
{
    updatePointOfInterest();
    requestPostProcessingRun();
    scrollPreviewToPointOfInterest();
}

// Unlike a move of the point, a new size leaves the centre where it is, so the preview is not
// scrolled.
void HDRPostProcessingDockWidget::POISliderChanged()
{
    updatePointOfInterest();
    requestPostProcessingRun();
}

// ---- magnifier ----

QSize HDRPostProcessingDockWidget::radarPictureSize()
{
    // Keeps a 4:3 shape, since 690 is 3 * 230. A base of 250 gives 480 x 360; integer division
    // rounds the height down, so 251 gives 481 x 360.
    const int base = BaseSize();
    return QSize(base + 230, (3 * base + 690) / 4);
}

void HDRPostProcessingDockWidget::InitializeRadarLabel()
{
    const bool large = GUI::IsLargeScreen();
    m_pRadarCollapsible = addCollapsible(tr("Lupe"), eTB_Radar);
    m_pRadarCollapsible->setStyleSheet(QStringLiteral("padding-top: 0px;"));
    setRadarToolTip(QString());

    // The window button and the gap below it stay when the group collapses.
    m_pRadarWindowButton = new GUI::CPushButton(this, false);
    m_pRadarCollapsible->addWidget(m_pRadarWindowButton, true, false);
    m_pRadarWindowButton->setToolTip(richToolTip(tr("Tooltip RadarWindow Button")));
    m_pRadarWindowButton->setIcon(QIcon::fromTheme(QStringLiteral("RadarCompareWindow"), QIcon()));
    m_pRadarWindowButton->setText(QStringLiteral(" ") + tr("RadarWindow Button"));
    m_pRadarWindowButton->setFixedHeight(large ? 36 : 24);
    m_pRadarWindowButton->setCheckable(false);
    connect(m_pRadarWindowButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::RadarWindowButtonClicked);

    auto* gap = new QLabel(this);
    gap->setFixedHeight(5);
    m_pRadarCollapsible->addWidget(gap, true, false);

    m_pRadarLabel = new _QRadarLabel(this);
    m_pRadarCollapsible->addWidget(m_pRadarLabel, true, true);
    // The label has exactly the size of the rendered pictures, so they fit without scaling.
    m_pRadarLabel->setFixedSize(radarPictureSize());
    connect(m_pRadarLabel, &_QRadarLabel::clicked, this, &HDRPostProcessingDockWidget::RadarLabelClicked);
    resetRadarState();
}

// The key text is stored even before the group exists. The placeholder is tested first because a
// translation may lack %1, and QString::arg would then print a warning.
void HDRPostProcessingDockWidget::setRadarToolTip(const QString& keyText)
{
    m_strRadarKey = keyText;
    if (!m_pRadarCollapsible)
        return;
    QString text = tr("tooltip Radar groupBox");
    if (text.contains(QLatin1String("%1")))
        text = text.arg(keyText, 0, QLatin1Char(' '));
    m_pRadarCollapsible->setToolTip(GUI::RichToolTip(text));
    m_pRadarCollapsible->moveToolTipToHeadline();
}

void HDRPostProcessingDockWidget::clearRadarImage()
{
    if (!m_pRadarLabel)
        return;
    const QSize size = radarPictureSize();
    QImage picture(size, QImage::Format_ARGB32);
    // The renderer takes the row stride in pixels, hence bytes per line divided by the 4 bytes of
    // an ARGB32 pixel.
    MP_UI_RenderEmptyMagnifier(reinterpret_cast<unsigned int*>(picture.bits()), size.width(), size.height(),
                               int(picture.bytesPerLine() / 4));
    m_pRadarLabel->setPixmap(CreatePixmapThreadSafe(&picture).m_Pixmap);
}

// Negative coordinates mean "redraw at the present point". While locked, the shown point stays
// frozen, but the position passed in is still remembered for the moment of unlocking.
void HDRPostProcessingDockWidget::updateRadarImage(float x, float y)
{
    ++m_iRadarUpdates;
    if (!m_bRadarLocked && x >= 0.0f && y >= 0.0f) {
        const float f = float(MP_GetImageReductionFactor());
        // Scales by the reduction factor and limits to the image: with a factor of 2, 0.3 becomes
        // 0.6, while 0.7 would give 1.4 and is held at 1.0.
        m_fRadarActualX = std::clamp(f * x, 0.0f, 1.0f);
        m_fRadarActualY = std::clamp(f * y, 0.0f, 1.0f);
    }
    m_fRadarLastX = x;
    m_fRadarLastY = y;
    HDRMainWindow* w = g_pMainWindow;
    if (!w || !m_pRadarLabel)
        return;
    int fw = 0, fh = 0, pw = 0, ph = 0;
    const unsigned short* fused = w->getFusionResult(&fw, &fh);
    const unsigned short* processed = w->getPostProcessedImage(&pw, &ph);
    // One size is passed for both images, so they must match; otherwise the last picture stays on
    // the label.
    if (!fused || !processed || fw != pw || fh != ph)
        return;
    const QSize size = radarPictureSize();
    std::vector<unsigned int> buffer(size_t(size.width()) * size_t(size.height()));
    MP_UI_RenderMagnifier(buffer.data(), size.width(), size.height(), size.width(), m_fRadarActualX, m_fRadarActualY,
                          fw, fh, fused, processed, m_iRadarMode, m_bRadarLocked ? 1 : 0);
    // This QImage only wraps the buffer without copying it, so the vector has to outlive it.
    const QImage picture(reinterpret_cast<const uchar*>(buffer.data()), size.width(), size.height(),
                         4 * size.width(), QImage::Format_ARGB32);
    m_pRadarLabel->setPixmap(CreatePixmapThreadSafe(&picture).m_Pixmap);
}

// Flips the mode between 0 and 1 and redraws at the same point. The negative pair also replaces
// the remembered mouse position.
void HDRPostProcessingDockWidget::RadarLabelClicked()
{
    m_iRadarMode = 1 - m_iRadarMode;
    updateRadarImage(-1.0f, -1.0f);
}

// Acts only while the dock is visible and the mouse is over the preview image.
void HDRPostProcessingDockWidget::OnRadarLock()
{
    HDRMainWindow* w = g_pMainWindow;
    HDRImagePreview* preview = w ? w->m_pImagePreview : nullptr;
    const _QPreviewLabel* label = preview ? preview->previewLabel() : nullptr;
    if (!isVisible() || !label || !label->mouseInside())
        return;
    m_bRadarLocked = !m_bRadarLocked;
    // The flag is flipped first, so unlocking moves the magnifier to the last remembered position,
    // while locking redraws the frozen point. If that position is negative, the point stays put.
    updateRadarImage(m_fRadarLastX, m_fRadarLastY);
}

void HDRPostProcessingDockWidget::RadarWindowButtonClicked()
{
    HDRMainWindow* w = g_pMainWindow;
    if (!w)
        return;
    SSRCompareData record;
    record.pOriginal = w->getFusionResult(&record.iOriginalWidth, &record.iOriginalHeight);
    record.pProcessed = w->getPostProcessedImage(&record.iProcessedWidth, &record.iProcessedHeight);
    // A missing image is passed with size zero, so the record never pairs a null pointer with
    // leftover dimensions.
    if (!record.pOriginal)
        record.iOriginalWidth = record.iOriginalHeight = 0;
    if (!record.pProcessed)
        record.iProcessedWidth = record.iProcessedHeight = 0;
    PoiUsageCode("0210_RadarCompareWindow");
    const QString title = tr("Vergleichsansicht");
    // One extra zero unit terminates the UTF-16 title: 17 characters take 18 units. The vector is
    // local, so the title pointer in the record is valid only until this function returns.
    std::vector<char16_t> text(size_t(title.size()) + 1, u'\0');
    std::copy(title.utf16(), title.utf16() + title.size(), text.begin());
    record.pTitle = text.data();
    if (w->m_pSRCompareWindow)
        w->m_pSRCompareWindow->Show(&record);
}

void HDRPostProcessingDockWidget::updatePointOfInterestPicker()
{
    if (m_pPOIPositionPicker)
        m_pPOIPositionPicker->updatePreview();
}
