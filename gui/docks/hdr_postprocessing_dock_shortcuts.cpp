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
#include "gui/widgets/hdr_messagebox.h"
#include "foundation/screen.h"
#include "gui/widgets/clickable_label.h"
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
    // Wraps the text in rich-text markup for Qt. The text is not escaped, so markup inside a
    // translation takes effect and a literal "<" would need escaping there.
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

// The limit handed to the engine: trunc(relative value x 65535).
int Limit(const HDRSlider* slider)
{
    // The cast drops the fraction instead of rounding: the starting value 0.25 gives 16383.75 and
    // so a limit of 16383, while 1.0 gives 65535, the largest 16-bit value.
    return int(slider->valueRel() * 65535.0f);
}

} // namespace

// ---- preset previews ----

void HDRPostProcessingDockWidget::stopPresetPreviews()
{
    // The handlers below call this before they change settings and call refreshPresetPreviews
    // after requesting the new run, so that previews are not calculated while the settings change.
    // Without a main window or presets dock both calls do nothing.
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
    const bool large = GUI::IsLargeScreen();
    const int base = BaseSize();
    // The group box must already carry a QVBoxLayout: the static_cast does not check the type, and
    // the result is used at once.
    auto* layout = static_cast<QVBoxLayout*>(m_pFocusPeakingGroupBox->layout());
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    struct SButton
    {
        GUI::CPushButton* HDRPostProcessingDockWidget::*button;
        const char* icon;
        const char* tip;
        QSize size;  // a width of 0 leaves it to the layout
        bool checkable;
        bool enabled;
        // The slot is held as a member pointer, so one connect call in the loop serves all four
        // rows of the table.
        void (HDRPostProcessingDockWidget::*slot)();
    };
    using D = HDRPostProcessingDockWidget;
    // The tips are only marked for translation here; the tr() call in the loop looks them up. The
    // three buttons that start disabled depend on active focus peaking, and
    // updateFocusPeakingControls enables them.
    const SButton buttons[4] = {
        {&D::m_pFocusPeakingResetButton, "ResetFocusPeaking", QT_TR_NOOP("Tooltip FocusPeaking Reset"),
         QSize(large ? 24 : 18, large ? 24 : 18), false, false, &D::focusPeakingResetButtonClicked},
        {&D::m_pFocusPeakingButton, "FocusPeaking", QT_TR_NOOP("tooltip FocusPeaking Button"),
         QSize(0, large ? 32 : 24), true, true, &D::focusPeakingButtonClicked},
        {&D::m_pFocusPeakingTransferMaskButton, "SP_Transfer_Mask_small", QT_TR_NOOP("Tooltip FocusPeaking TransferMask"),
         QSize(large ? 54 : 46, large ? 32 : 24), false, false, &D::focusPeakingTransferMaskButtonClicked},
        {&D::m_pFocusPeakingSaveMaskButton, "FocusPeakingSaveMask", QT_TR_NOOP("Tooltip FocusPeaking SaveMask"),
         QSize(large ? 32 : 24, large ? 32 : 24), false, false, &D::focusPeakingSaveMaskButtonClicked},
    };
    for (const SButton& b : buttons) {
        auto* button = new GUI::CPushButton(this, false);
        row->addWidget(button);
        button->setIcon(QIcon::fromTheme(QLatin1String(b.icon), QIcon()));
        // The wide toggle is the one button with a caption, so it is picked out by comparing
        // member pointers. Its width of 0 in the table leaves room for translated text of any
        // length.
        if (b.button == &D::m_pFocusPeakingButton)
            button->setText(QStringLiteral("  ") + tr("Focus Peaking"));
        button->setToolTip(ShortcutTip(tr(b.tip)));
        if (b.size.width() > 0)
            button->setFixedSize(b.size);
        else
            button->setFixedHeight(b.size.height());
        button->setCheckable(b.checkable);
        button->setChecked(false);
        button->setEnabled(b.enabled);
        button->setFlat(true);
        connect(button, &QPushButton::clicked, this, b.slot);
        // Stores the new button in the dock member its table row names. updateFocusPeakingControls
        // uses these members without a null test, so the loop has to finish before it is called.
        this->*b.button = button;
    }

    m_pFocusPeakingValueSlider =
        new HDRSlider(this, tr("Schärfegrenze"), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("%"), 0, 100,
                      10, 1, false, QStringLiteral("stop:0 #3f3f3f, stop:1.0 #7f7fff"), false, 1);
    layout->addWidget(m_pFocusPeakingValueSlider);
    m_pFocusPeakingValueSlider->setToolTip(ShortcutTip(tr("tooltip FocusPeakingValue Slider")));
    // The value is set before the signal is connected, so building the dock cannot start a
    // post-processing run. The default set next is what resetFocusPeaking returns to.
    m_pFocusPeakingValueSlider->setValueRel(0.25f);
    m_pFocusPeakingValueSlider->setDefaultValueRel(0.25f);
    setSlowKeys(m_pFocusPeakingValueSlider);
    connect(m_pFocusPeakingValueSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::focusPeakingValueSliderChanged);

    m_pFocusPeakingHistogrammLabel = new QLabel(this);
    layout->addWidget(m_pFocusPeakingHistogrammLabel);
    m_pFocusPeakingHistogrammLabel->setToolTip(ShortcutTip(tr("tooltip FocusPeaking Histogramm Label")));
    // The label is twice as wide as high, apart from rounding: a base of 20 gives 250 x 125.
    // updateFocusPeakingHistogram draws its picture at exactly this size.
    m_pFocusPeakingHistogrammLabel->setFixedSize(base + 230, base / 2 + 115);
    // Has to come last, since it touches the buttons, the slider and the label created above. With
    // the toggle still unchecked it hides the slider and the histogram.
    updateFocusPeakingControls();
}

int HDRPostProcessingDockWidget::focusPeakingThreshold() const
{
    // In the engine's 16-bit scale, unlike getFocusPeakingValue, which gives the relative value.
    // The mask and the histogram both take their threshold from here, so they agree on what counts
    // as sharp.
    return m_pFocusPeakingValueSlider ? Limit(m_pFocusPeakingValueSlider) : 0;
}

bool HDRPostProcessingDockWidget::isFocusPeakingActive() const
{
    // The checked state of the toggle is the only record of whether focus peaking is on; a button
    // not yet built counts as off.
    return m_pFocusPeakingButton && m_pFocusPeakingButton->isChecked();
}

float HDRPostProcessingDockWidget::getFocusPeakingValue() const
{
    // The fallback equals the slider's starting value, so a caller that asks before the dock is
    // built gets the same answer as just after.
    return m_pFocusPeakingValueSlider ? m_pFocusPeakingValueSlider->valueRel() : 0.25f;
}

void HDRPostProcessingDockWidget::updateFocusPeakingControls()
{
    // Derives everything from the toggle, so it can be called repeatedly and in any state, but not
    // before buildFocusPeaking has created the controls.
    const bool on = isFocusPeakingActive();
    for (GUI::CPushButton* b :
         {m_pFocusPeakingResetButton, m_pFocusPeakingTransferMaskButton, m_pFocusPeakingSaveMaskButton})
        b->setEnabled(on);
    m_pFocusPeakingValueSlider->setVisible(on);
    m_pFocusPeakingHistogrammLabel->setVisible(on);
}

void HDRPostProcessingDockWidget::focusPeakingButtonClicked()
{
    // Previews are stopped first and refreshed last, around the request for the run. The controls
    // follow the toggle at once and do not wait for the run's result.
    stopPresetPreviews();
    updateFocusPeakingControls();
    requestPostProcessingRun();
    refreshPresetPreviews();
}

void HDRPostProcessingDockWidget::focusPeakingValueSliderChanged()
{
    // A direct call, not a click: it shares the update path but leaves the toggle's checked state
    // as it is.
    focusPeakingButtonClicked();
}

void HDRPostProcessingDockWidget::resetFocusPeaking()
{
    // setChecked does not emit clicked, so focusPeakingButtonClicked does not run here. The
    // function itself requests no new picture; that is left to the caller, as in the handler
    // below.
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
    // Both mask buttons end here: transfer puts the mask into the selective painter's buffer,
    // otherwise it goes to the main window for saving. Once preview mode has been switched there
    // is no early return, because the way out has to restore it.
    HDRMainWindow* const w = g_pMainWindow;
    if (!w)
        return;
    // Remembered before anything changes, since the end of the function compares against it.
    const bool previewMode = g_Options.m_bPreviewMode;
    stopPresetPreviews();
    // Preview mode is left before the image is fetched, so the mask is calculated from the image
    // displayed outside it, with that image's dimensions.
    if (previewMode)
        w->togglePreviewModeButton();
    updateFocusPeakingControls();
    int width = 0, height = 0;
    const unsigned short* image = w->getDisplayedImage(&width, &height);
    // The two flags carry the outcome past the restoring of preview mode, so the message and the
    // painter come after it. If there is no image both stay false and the call ends without a
    // message.
    bool filled = false;
    bool refused = false;
    if (image && width > 0 && height > 0) {
        // Three 16-bit channels per pixel. The casts make the product size_t: 30000 x 30000 x 3 is
        // 2.7 billion, more than a 32-bit int holds. The nothrow form returns null instead of
        // throwing, which would skip the restoring of preview mode.
        std::unique_ptr<unsigned short[]> map(new (std::nothrow) unsigned short[size_t(width) * size_t(height) * 3]);
        // A map that could not be made is neither saved nor handed on.
        refused = !map || MP_CalcFocusPeakingMap(width, height, image, map.get(), focusPeakingThreshold()) != 0;
        if (!refused) {
            if (!transfer) {
                // The map is freed at the end of the enclosing block, so a receiver has to be
                // finished with it, or have its own copy, when it returns.
                w->saveFocusPeakingMask(width, height, map.get());
            } else {
                // Offered only when the buffer could be had at the image's size.
                MP_UI_AllocPaintBuffer(width, height, 16);
                // The record is fetched after the allocation request and judged by its own fields.
                // The conversion works at width x height, so a missing buffer or one of another
                // size is left alone and the painter is not opened.
                const MP_PaintBufferRecord buffer = MP_GetPaintBuffer();
                if (buffer.data && buffer.width == width && buffer.height == height) {
                    MP_ConvertRGB48ToGrey16(map.get(), reinterpret_cast<unsigned short*>(buffer.data), width,
                                            height);
                    // Set only once the grey mask is in the buffer, so the painter never opens on
                    // a buffer this call did not fill.
                    filled = true;
                }
            }
        }
    }
    // Compares with the remembered mode instead of toggling blindly. If preview mode was off at
    // the start and still is, nothing is switched.
    if (g_Options.m_bPreviewMode != previewMode)
        w->togglePreviewModeButton();
    // Reached both when the allocation failed and when the calculation returned a nonzero result;
    // the same message serves for both.
    if (refused)
        GUI::ShowCriticalMessage(this, tr("Focus-Peaking Title"),
                                 tr("Es steht nicht genügend Arbeitsspeicher zur Verfügung."), tr("Ok"), true);
    if (filled)
        selectivePainterOpen(true, true);
    refreshPresetPreviews();
    // Repeated at the end because the mode switches and the painter may have changed the controls
    // since the first call; the toggle again decides what is enabled and visible.
    updateFocusPeakingControls();
}

void HDRPostProcessingDockWidget::updateFocusPeakingHistogram()
{
    QLabel* label = m_pFocusPeakingHistogrammLabel;
    HDRMainWindow* const w = g_pMainWindow;
    if (!label)
        return;
    int width = 0, height = 0;
    // Uses the post-processed image, whereas the mask is made from the displayed one. Without a
    // main window the pointer is null and takes the same path as a missing image.
    const unsigned short* image = w ? w->getPostProcessedImage(&width, &height) : nullptr;
    if (!image || width <= 0 || height <= 0) {
        // The old picture is dropped as well as hidden, so a histogram of an earlier image cannot
        // reappear when updateFocusPeakingControls shows the label again.
        label->setPixmap(QPixmap());
        label->hide();
        return;
    }
    // Sized to the label, so the pixmap needs no scaling. The image is null if the label has no
    // area or memory runs out; the label then keeps what it shows.
    QImage picture(label->width(), label->height(), QImage::Format_ARGB32);
    if (picture.isNull())
        return;
    // The overlay's colour (blue) and threshold.
    MP_DrawFocusPeakingHistogram(reinterpret_cast<unsigned int*>(picture.bits()), picture.width(), picture.height(),
                                 int(picture.bytesPerLine() / 4), image, width, height, 0, 0, 255,
                                 focusPeakingThreshold());
    label->setPixmap(CreatePixmapThreadSafe(&picture).m_Pixmap);
    // The drawing is refreshed even while focus peaking is off, so the label already holds a
    // current picture when the toggle makes it visible.
    label->setVisible(isFocusPeakingActive());
}

// ---- fusion profile and fusion algorithm ----

// A flat browser button of the fusion groups.
static GUI::CPushButton* FusionBrowserButton(HDRPostProcessingDockWidget* dock, const QString& tip, int height)
{
    auto* button = new GUI::CPushButton(dock, false);
    button->setIcon(QIcon::fromTheme(QStringLiteral("HDRBrowser"), QIcon()));
    button->setToolTip(ShortcutTip(tip));
    // The width is fixed while the height comes from the caller, so the button can match the combo
    // box beside it: 32 or 26 in the profile row, 34 or 26 in the metric and algorithm rows.
    button->setFixedSize(32, height);
    button->setFlat(true);
    button->setCheckable(false);
    return button;
}

void HDRPostProcessingDockWidget::buildFusionProfile()
{
    const bool large = GUI::IsLargeScreen();
    auto* row = new QHBoxLayout();
    static_cast<QVBoxLayout*>(m_pFusionProfileGroupBox->layout())->addLayout(row);
    m_pFusionProfileBrowserButton =
        FusionBrowserButton(this, tr("Tooltip Fusion Profile Browser Button"), large ? 32 : 26);
    row->addWidget(m_pFusionProfileBrowserButton);
    connect(m_pFusionProfileBrowserButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::fusionProfileBrowserButtonClicked);
    m_pFusionProfileComboBox = new GUI::CComboBox(this);
    row->addWidget(m_pFusionProfileComboBox);
    m_pFusionProfileComboBox->setToolTip(ShortcutTip(tr("tooltip Fusion Profile Combobox")));
    m_pFusionProfileComboBox->setMaxVisibleItems(30);
    m_pFusionProfileComboBox->setFixedHeight(large ? 32 : 26);
    // The operator dock keeps this list in step with its own.
    HDROperatorDockWidget::setProfileListMirror(
        {[]() -> QComboBox* {
             // The dock is looked up through the global at every call instead of being captured,
             // so a null global yields null here and makes the second callback do nothing.
             return g_pPostProcessingDock ? g_pPostProcessingDock->m_pFusionProfileComboBox : nullptr;
         },
         []() {
             if (g_pPostProcessingDock)
                 g_pPostProcessingDock->updateFusionProfileComboBox();
         }});
    // The list is filled before the signal is connected, so building it selects no profile.
    updateFusionProfileComboBox();
    connect(m_pFusionProfileComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::fusionProfileComboBoxIndexChanged);
}

void HDRPostProcessingDockWidget::updateFusionProfileComboBox()
{
    QComboBox* combo = m_pFusionProfileComboBox;
    if (!combo)
        return;
    {
        // Clearing the list and inserting the first row both change the current index. Unblocked,
        // that would run fusionProfileComboBoxIndexChanged, whose branch for row 0 would also
        // reset the operator dock's selection.
        const QSignalBlocker block(combo);
        combo->clear();
        // Row 0 is the prompt and row 1 the separator, so profiles begin at row 2. After a refill
        // the prompt is selected, whatever was chosen before.
        combo->insertItem(combo->count(), QIcon(), tr("Profil auswählen"), QVariant());
        combo->insertSeparator(combo->count());
        const QComboBox* source = g_pOperatorDock ? g_pOperatorDock->m_pFusionProfileComboBox : nullptr;
        // Starts behind the source's own first two rows, which puts a profile at the same row in
        // both lists: source row 2 lands on row 2 here. The handler relies on this when it passes
        // its index straight to the operator dock. Without an operator dock no profiles are added.
        for (int i = 2; source && i < source->count(); ++i)
            combo->insertItem(combo->count(), QIcon(), source->itemText(i), QVariant());
    }
    // Shown with at least one profile; the tool bar may hide it again.
    if (m_pFusionProfileGroupBox)
        m_pFusionProfileGroupBox->setVisible(combo->count() > 2);
}

void HDRPostProcessingDockWidget::resetFusionProfileComboBox()
{
    // Signals are not blocked, so a real change runs the handler with index 0. That also puts the
    // operator dock's list back to its prompt but loads and recalculates nothing.
    if (m_pFusionProfileComboBox)
        m_pFusionProfileComboBox->setCurrentIndex(0);
}

void HDRPostProcessingDockWidget::fusionProfileComboBoxIndexChanged(int index)
{
    HDROperatorDockWidget* const op = g_pOperatorDock;
    HDRMainWindow* const w = g_pMainWindow;
    // Covers the prompt and the -1 of an empty list. The selection is passed on to the operator
    // dock, and the current algorithm and its settings stay as they are.
    if (index <= 0) {
        if (op && op->m_pFusionProfileComboBox)
            GUI::SetCurrentIndex(op->m_pFusionProfileComboBox, index, true);
        return;
    }
    if (w)
        w->loadVideo(QStringLiteral("0311_FusionProfileChanged"));
    if (!op || !op->m_pFusionProfileComboBox || !w)
        return;
    // The file name is built from the visible text: an entry "Soft" leads to "profiles/Soft.pfp"
    // below the user data path. That path has to end in a separator, as none is added here.
    const QString path = w->getUserDataPath() + QStringLiteral("profiles/") +
                         m_pFusionProfileComboBox->itemText(index) + QStringLiteral(".pfp");
    const int row = op->loadFusionProfile(path);
    // Set silently, since HDRAlgorithmComboBoxIndexChanged would otherwise start a recalculation
    // of its own before the one below. The row returned by the profile serves both as list row and
    // as operator number.
    GUI::SetCurrentIndex(m_pHDRAlgorithmComboBox, row, true);
    op->setCurrentOperator(row);
    // The calculation state is saved before the series is prepared again. This needs a loaded
    // series; without one the step is left out and the rest continues.
    if (CExposureSeries* series = w->m_pExposureSeries) {
        series->SaveCalcState();
        w->prepareExposureSeries();
    }
    // Silent again, so that the two profile lists do not trigger each other.
    GUI::SetCurrentIndex(op->m_pFusionProfileComboBox, index, true);
    stopPresetPreviews();
    // The series is recalculated before the post-processing run is requested, because that run
    // builds on the merged result. The other fusion handlers keep this order too.
    w->recalculateSeries(false, false);
    requestPostProcessingRun();
    refreshPresetPreviews();
}

void HDRPostProcessingDockWidget::buildFusionAlgorithm()
{
    const bool large = GUI::IsLargeScreen();
    // May be null. The controls are then still created, but the lists copied from the operator
    // dock stay empty and the handlers return early.
    HDROperatorDockWidget* const op = g_pOperatorDock;
    auto* layout = static_cast<QVBoxLayout*>(m_pHDRAlgorithmGroupBox->layout());

    // The method buttons: mirrors the operator dock keeps checked, never shown.
    auto* methodRow = new QHBoxLayout();
    layout->addLayout(methodRow);
    // The operator dock's buttons are needed only for their tooltips, so a missing one costs the
    // text and nothing more.
    GUI::CPushButton* const sources[2] = {op ? op->m_pHDRMode1Button : nullptr, op ? op->m_pHDRMode2Button : nullptr};
    for (int i = 0; i < 2; ++i) {
        auto* button = new GUI::CPushButton(this, false);
        methodRow->addWidget(button);
        button->setIcon(QIcon::fromTheme(i == 0 ? QStringLiteral("HDRMode1") : QStringLiteral("HDRMode2"), QIcon()));
        if (sources[i])
            button->setToolTip(sources[i]->toolTip());
        button->setFixedHeight(large ? 40 : 32);
        button->setCheckable(true);
        // The second method starts checked. From then on this dock does not uncheck the other
        // button itself; hdrFusionButtonClicked leaves that to the operator dock.
        button->setChecked(i == 1);
        button->setFlat(true);
        // Both buttons share one slot, which tells them apart by sender().
        connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::hdrFusionButtonClicked);
        (i == 0 ? m_pHDRFusionButton1 : m_pHDRFusionButton2) = button;
    }

    m_pHDRFusionMetricLabel = new _QLabel(this);
    layout->addWidget(m_pHDRFusionMetricLabel);
    if (op && op->m_pHDRMode2Button && op->m_pHDRMetricLabel)
        m_pHDRFusionMetricLabel->setText(op->m_pHDRMetricLabel->text());
    m_pHDRFusionMetricLabel->setFixedWidth(80);

    auto* metricRow = new QHBoxLayout();
    layout->addLayout(metricRow);
    m_pHDRFusionMetricBrowserButton =
        FusionBrowserButton(this, tr("Tooltip HDR64 Fusion Metric Browser Button"), large ? 34 : 26);
    metricRow->addWidget(m_pHDRFusionMetricBrowserButton);
    connect(m_pHDRFusionMetricBrowserButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::HDRFusionMetricBrowserButtonClicked);
    m_pHDRFusionMetricComboBox = new GUI::CComboBox(this);
    metricRow->addWidget(m_pHDRFusionMetricComboBox);
    m_pHDRFusionMetricComboBox->setFixedHeight(large ? 34 : 26);
    // The rows are copied once, in order and before the signal is connected.
    // hdrFusionMetricComboBoxIndexChanged hands its row number to the operator dock, so the two
    // lists have to keep the same order.
    if (op && op->m_pHDRMetricComboBox) {
        const QComboBox* source = op->m_pHDRMetricComboBox;
        for (int i = 0; i < source->count(); ++i)
            m_pHDRFusionMetricComboBox->insertItem(m_pHDRFusionMetricComboBox->count(), QIcon(), source->itemText(i),
                                                   QVariant());
        m_pHDRFusionMetricComboBox->setToolTip(source->toolTip());
    }
    m_pHDRFusionMetricComboBox->setMaxVisibleItems(20);
    connect(m_pHDRFusionMetricComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::hdrFusionMetricComboBoxIndexChanged);

    m_pHDRAlgorithmLabel = new _QLabel(this);
    m_pHDRAlgorithmLabel->setText(tr("Algorithmus"));
    layout->addWidget(m_pHDRAlgorithmLabel);
    // These controls are hidden but must still exist: the metric handler reads its combo box, and
    // the method handler compares the sender with the two buttons.
    for (QWidget* w : {static_cast<QWidget*>(m_pHDRFusionButton1), static_cast<QWidget*>(m_pHDRFusionButton2),
                       static_cast<QWidget*>(m_pHDRFusionMetricLabel),
                       static_cast<QWidget*>(m_pHDRFusionMetricBrowserButton),
                       static_cast<QWidget*>(m_pHDRFusionMetricComboBox), static_cast<QWidget*>(m_pHDRAlgorithmLabel)})
        w->hide();

    auto* operatorRow = new QHBoxLayout();
    layout->addLayout(operatorRow);
    m_pHDRAlgorithmBrowserButton =
        FusionBrowserButton(this, tr("Tooltip Tarvo-Algorithmen Browser Button"), large ? 34 : 26);
    operatorRow->addWidget(m_pHDRAlgorithmBrowserButton);
    connect(m_pHDRAlgorithmBrowserButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::HDRAlgorithmBrowserButtonClicked);
    m_pHDRAlgorithmComboBox = new GUI::CComboBox(this);
    operatorRow->addWidget(m_pHDRAlgorithmComboBox);
    m_pHDRAlgorithmComboBox->setToolTip(ShortcutTip(tr("Tooltip Algorithm ComboBox")));
    m_pHDRAlgorithmComboBox->setFixedHeight(large ? 34 : 26);
    // One row per operator, without prompt or separator, so the row number is the operator number
    // that setCurrentOperator expects. Putting an extra row in front would shift every choice by
    // one.
    if (op) {
        const int n = op->getOperatorCount();
        for (int i = 0; i < n; ++i)
            m_pHDRAlgorithmComboBox->insertItem(m_pHDRAlgorithmComboBox->count(), QIcon(), op->getOperatorName(i),
                                                QVariant());
        m_pHDRAlgorithmComboBox->setMaxVisibleItems(n + 1);
    }
    // Connected after filling, because the first inserted row becomes current and would otherwise
    // start a recalculation while the dock is being built.
    connect(m_pHDRAlgorithmComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::HDRAlgorithmComboBoxIndexChanged);
}

void HDRPostProcessingDockWidget::HDRAlgorithmComboBoxIndexChanged(int index)
{
    HDROperatorDockWidget* const op = g_pOperatorDock;
    HDRMainWindow* const w = g_pMainWindow;
    // Unlike in the profile list, row 0 is a real choice here; only -1, the index of an empty or
    // cleared list, is turned away.
    if (index < 0 || !op || !w)
        return;
    w->loadVideo(QStringLiteral("0317_HDRAlgorithmComboBox"));
    stopPresetPreviews();
    // The operator is switched before the series is prepared and recalculated; in the reverse
    // order the result would still come from the previous one.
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
    // Mirrored silently and before the recalculation, so the operator dock already holds the new
    // metric. The row is read from the combo box itself, which is why the argument goes unused.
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
    // sender() is null when the slot is called directly; that, or a sender of another type,
    // matches neither button once both are built, and the call ends here.
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button != m_pHDRFusionButton1 && button != m_pHDRFusionButton2)
        return;
    // The active mode stays active.
    if (!button->isChecked()) {
        // Qt toggles a checkable button before it emits clicked, so an unchecked button here was
        // the active one. It is checked again and nothing is recalculated.
        button->setChecked(true);
        return;
    }
    const bool ultra = button == m_pHDRFusionButton2;
    HDRMainWindow* const w = g_pMainWindow;
    if (w)
        w->loadVideo(ultra ? QStringLiteral("0316_ultraHDRFusionSelected") : QStringLiteral("0315_HDRFusionSelected"));
    HDROperatorDockWidget* const op = g_pOperatorDock;
    if (!op || !op->m_pHDRFusionComboBox || !w)
        return;
    // Row 1 stands for the second button, row 0 for the first. The combo box is set silently, so
    // updateHdrModeButtons has to be called afterwards to bring the buttons in line with it.
    GUI::SetCurrentIndex(op->m_pHDRFusionComboBox, ultra ? 1 : 0, true);
    op->updateHdrModeButtons();
    stopPresetPreviews();
    w->recalculateSeries(false, false);
    requestPostProcessingRun();
    refreshPresetPreviews();
}

// ---- information area ----

// Each clear button clicks the reset of its function's group.
void HDRPostProcessingDockWidget::infoAreaClearButtonClicked()
{
    // sender() identifies the clear button, so the slot works only through a signal; a direct call
    // has no sender and returns without refreshing the area.
    const QObject* source = sender();
    QAbstractButton* reset = nullptr;
    if (!source)
        return;
    if (source == m_pInfoAreaColorFilterClearButton)
        reset = m_pFarbfilterResetButton;
    else if (source == m_pInfoAreaFilmTypeClearButton)
        reset = m_pFilmTypResetButton;
    else if (source == m_pInfoAreaOptimizerClearButton)
        reset = m_pOptimizeAllInActiveButton;
    else if (source == m_pInfoAreaColorToneClearButton)
        reset = m_pColorTonesResetButton;
    else if (source == m_pInfoAreaVirtualDetailClearButton)
        reset = m_pVirtualDetailResetButton;
    else if (source == m_pInfoAreaGrainAnalogClearButton)
        reset = m_pGrainAnalogResetButton;
    else if (source == m_pInfoAreaGrainFraktalClearButton)
        reset = m_pGrainFraktalResetButton;
    else if (source == m_pInfoAreaLUTClearButton)
        reset = m_pLUTResetButton;
    else if (source == m_pInfoAreaNNClearButton)
        reset = m_pNNResetButton;
    else if (source == m_pInfoAreaFocusPeakingClearButton)
        reset = m_pFocusPeakingResetButton;
    // Clicking the real reset button runs its own slot, so the group is reset as if by hand. Qt
    // ignores click() on a disabled button: the focus peaking reset, for example, does nothing
    // while focus peaking is off.
    if (reset)
        reset->click();
    // Runs for a sender without a reset too, so the area reflects the current state in either
    // case.
    RecalcExpertInfoArea();
}

// ---- small operations ----

void HDRPostProcessingDockWidget::ResetAllFilterButtons()
{
    // Goes through the button's click, so whatever is connected to it runs as for a user; a
    // disabled button does nothing.
    if (m_pFilterAllButton)
        m_pFilterAllButton->click();
}

void HDRPostProcessingDockWidget::textureButtonPressed()
{
    // The selected entry of the chosen-filter list decides which operator page the pressed button
    // belongs to. Without a selection there is no page to search.
    QListWidgetItem* item = m_pChoosenFilterList ? m_pChoosenFilterList->currentItem() : nullptr;
    HDRMainWindow* const w = g_pMainWindow;
    if (!item || !w || !w->m_pTextureSelector)
        return;
    // The entry carries the operator's number as user data, which is not a page index. It is
    // translated first, and the range test protects the page access that follows.
    const int index = findOperatorIndex(item->data(Qt::UserRole).toUInt());
    if (index < 0 || index >= m_vecPages.size())
        return;
    const SOperatorPageControls& page = pageControls(index);
    HDRSlider* slider = nullptr;
    // Button k belongs to slider k, so the two lists have to be kept in the same order. The loop
    // stops at the shorter one, and a sender found in neither leaves slider null.
    for (int k = 0; k < page.m_vecSliderButtons.size() && k < page.m_vecSliders.size(); ++k)
        if (sender() && page.m_vecSliderButtons[k] == sender())
            slider = page.m_vecSliders[k];
    if (!slider)
        return;
    const int value = w->m_pTextureSelector->SelectTexture(slider);
    // A negative result means no texture was chosen, and the slider keeps its value.
    if (value < 0)
        return;
    // Set silently and then announced by hand, so listeners are told exactly once, even if the
    // chosen texture is the one already set.
    slider->setValueSilently(value);
    emit slider->valueUpdated();
}
