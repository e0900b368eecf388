/*
 * Builds the preview pane: a scroll area around a picture label, a status bar below it, and the
 * controls of an image and a paint tool bar. The zoom slider holds the zoom factor. Buttons, wheel
 * and fitting write to the slider first, and resizeLabel then sizes the label from it and puts the
 * scroll bars back. Several display switches live twice, as a button state and as an engine flag,
 * and the methods here keep both in step. A new picture enters through setImage, which also takes
 * over the frame colour and keeps the scroll position if the label size is unchanged.
 */
#include "gui/docks/hdr_image_preview.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "foundation/cursors.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_statistic.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/postprocessing.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Both pointers are set at the end of the constructor and cleared by the destructor, so code using
// them must expect null while no preview exists.
HDRImagePreview* g_pImagePreview = nullptr;
_QPreviewLabel* g_pPreviewLabel = nullptr;

namespace {

// Screen classes from the engine's cached screen size.
bool MediumScreen()
{
    // Either dimension is enough. 2560 x 1440 is medium by its width, for example. A large screen
    // passes this test too, so callers choosing between sizes have to ask LargeScreen first.
    return MP_GetScreenWidth() >= 2176 || MP_GetScreenHeight() > 1223;
}

bool LargeScreen()
{
    return MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() > 1835;
}

// Side length in pixels of the square tool buttons. The additional spacer is measured in it as
// well.
int ButtonSide()
{
    return LargeScreen() ? 52 : MediumScreen() ? 44 : 40;
}

// Wraps the text as rich text, so markup characters inside it are interpreted rather than shown.
QString ToolTip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

// Lets the tool bar's own background show through the spacer widgets.
const char* const kTransparent = "QWidget { background: transparent; }";

} // namespace

// Both tool bars may be null. The parent should be the main window: the building steps look it up
// through mainWindow(), and the connections to it are left out for any other parent.
HDRImagePreview::HDRImagePreview(QWidget* mainWindow, QToolBar* imageToolBar, QToolBar* paintToolBar)
    : QWidget(mainWindow)
{
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    m_pScrollArea = new _QScrollArea(this);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pScrollArea->setCursor(g_CursorOpenHand);
    // The bars are hidden but still carry the scroll position. All panning and zooming below reads
    // and writes their values and maxima.
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->addWidget(m_pScrollArea);
    m_pPreviewLabel = new _QPreviewLabel(m_pScrollArea);
    // The label stretches its pixmap to its own size, so zooming needs nothing more than resizing
    // the label.
    m_pPreviewLabel->setScaledContents(true);
    m_pScrollArea->setWidget(m_pPreviewLabel);
    buildStatusBar();
    layout->addWidget(m_pStatusBarWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    connect(m_pScrollArea, &_QScrollArea::cursorDrag, this, &HDRImagePreview::cursorDrag);
    connect(m_pScrollArea, &_QScrollArea::sizeUpdated, this, &HDRImagePreview::fitToScreenResize);
    // The preview size modes fit the series' previews to this area.
    connect(m_pScrollArea, &_QScrollArea::sizeUpdated, this,
            [this] { ExposureServices::SetPreviewAreaSize(m_pScrollArea->width(), m_pScrollArea->height()); });
    connect(m_pScrollArea, &_QScrollArea::doubleClick, this, &HDRImagePreview::doubleClick);
    connect(m_pScrollArea, &_QScrollArea::SigSwapImage, this, &HDRImagePreview::OnSwapImage);
    connect(m_pPreviewLabel, &_QPreviewLabel::wheelZoom, this, &HDRImagePreview::wheelZoom);
    connect(m_pPreviewLabel, &_QPreviewLabel::moveSignal, this, &HDRImagePreview::updateStatusBar);
    connect(m_pPreviewLabel, &_QPreviewLabel::leaveSignal, this, &HDRImagePreview::clearStatusBar);
    // The weight painting signals go straight to the main window, without passing through a slot
    // of the preview.
    if (HDRMainWindow* w = qobject_cast<HDRMainWindow*>(mainWindow)) {
        connect(m_pScrollArea, &_QScrollArea::drawQuit, w, &HDRMainWindow::weightDrawQuit);
        connect(m_pPreviewLabel, &_QPreviewLabel::drawEnded, w, &HDRMainWindow::weightDrawEnded);
    }

    // Without a tool bar the controls live in a hidden one of the preview.
    if (!imageToolBar) {
        imageToolBar = new QToolBar(this);
        imageToolBar->hide();
    }
    if (!paintToolBar) {
        paintToolBar = new QToolBar(this);
        paintToolBar->hide();
    }
    buildImageToolBar(imageToolBar);
    buildPaintToolBar(paintToolBar);
    // The button got its initial state before its toggled signal was connected, so the matching
    // icon has to be set here once.
    previewModeToggled(m_pPreviewModeButton->isChecked());

    // Published last, when every control the methods rely on exists.
    g_pImagePreview = this;
    g_pPreviewLabel = m_pPreviewLabel;
}

HDRImagePreview::~HDRImagePreview()
{
    // A preview created later has replaced the pointers. Destroying the older one must then leave
    // them and the reported area size alone.
    if (g_pImagePreview == this) {
        g_pImagePreview = nullptr;
        g_pPreviewLabel = nullptr;
        ExposureServices::SetPreviewAreaSize(0, 0);
    }
}

// Goes by the current parent. The result is null when that is not an HDRMainWindow, for instance
// after moving the preview into another container, so callers test it.
HDRMainWindow* HDRImagePreview::mainWindow() const
{
    return qobject_cast<HDRMainWindow*>(parentWidget());
}

// Rewrites the tool tips of the three zoom controls with their current keys. Call it again
// whenever the shortcuts change.
void HDRImagePreview::setZoomShortcuts(const QKeySequence& actualSize, const QKeySequence& fitToScreen,
                                       const QKeySequence& zoomIn, const QKeySequence& zoomOut)
{
    // Empty keys are dropped and the brackets vanish if none is left. Zoom keys "Ctrl++" and none
    // give "Zoomfaktor (Ctrl++)", no keys at all give "Zoomfaktor".
    const auto tip = [](const QString& text, const QStringList& keys) {
        QStringList shown;
        for (const QString& k : keys)
            if (!k.isEmpty())
                shown << k;
        return ToolTip(shown.isEmpty() ? text : text + QStringLiteral(" (") + shown.join(QStringLiteral(", ")) + QLatin1Char(')'));
    };
    const auto keys = [](const QKeySequence& k) { return k.toString(QKeySequence::NativeText); };
    if (m_pZoom1to1Button)
        m_pZoom1to1Button->setToolTip(tip(tr("Originalgröße"), { keys(actualSize) }));
    if (m_pZoomFitButton)
        m_pZoomFitButton->setToolTip(tip(tr("passende Größe"), { keys(fitToScreen) }));
    if (m_pZoomSlider)
        m_pZoomSlider->setToolTip(tip(tr("Zoomfaktor"), { keys(zoomIn), keys(zoomOut) }));
}

// ---- Construction helpers -----------------------------------------------------------------

GUI::CPushButton* HDRImagePreview::makeButton(const char* icon, const char* toolTip, bool checkable)
{
    // Created without a parent, because the tool bar takes ownership when addControl inserts the
    // button. The tool tip is translated here, which is why callers mark their literals with
    // QT_TRANSLATE_NOOP.
    auto* button = new GUI::CPushButton(QIcon::fromTheme(QString::fromLatin1(icon)), QString(), nullptr, false);
    const int side = ButtonSide();
    button->setFixedSize(side, side);
    button->setIconSize(QSize(side - 6, side - 6));  // the glyph fills the button, drawn from the large picture
    button->setCheckable(checkable);
    button->setToolTip(ToolTip(tr(toolTip)));
    return button;
}

// In a QToolBar a widget is shown and hidden through its action. Callers that change visibility
// later must therefore keep the returned action.
QAction* HDRImagePreview::addControl(QToolBar* bar, QWidget* widget)
{
    return bar->addWidget(widget);
}

// Takes up all spare room. One at each end of the image tool bar centres the controls between
// them, while the paint tool bar has just one at its end and so stays left aligned.
QWidget* HDRImagePreview::makeSpacer()
{
    auto* spacer = new QWidget();
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    spacer->setStyleSheet(QString::fromLatin1(kTransparent));
    return spacer;
}

// The four texts are translated here. A medium screen gets otherWidth like a small one, as only
// LargeScreen is asked.
HDRSlider* HDRImagePreview::makeSlider(const char* title, const char* left, const char* right, const char* unit,
                                       int minimum, int maximum, int step, const QString& stops, int largeWidth,
                                       int otherWidth)
{
    auto* slider = new HDRSlider(nullptr, tr(title), tr(left), tr(right), tr(unit), minimum, maximum, step, 1, false,
                                 stops, false, 1);
    slider->setFixedWidth(LargeScreen() ? largeWidth : otherWidth);
    return slider;
}

// Initial states are mostly set before the signals are connected, so that building the bar does
// not set off work in the main window.
void HDRImagePreview::buildImageToolBar(QToolBar* bar)
{
    addControl(bar, makeSpacer());

    m_pPreviewModeButton = makeButton("PreviewMode", QT_TRANSLATE_NOOP("HDRImagePreview", "Vorschaumodus an/aus"), true);
    // Set before the connections below, so the stored option is shown without being reported as a
    // change.
    m_pPreviewModeButton->setChecked(g_Options.m_bPreviewMode);
    m_pPreviewModeAction = addControl(bar, m_pPreviewModeButton);
    if (HDRMainWindow* w = mainWindow())
        connect(m_pPreviewModeButton, &QPushButton::toggled, w, &HDRMainWindow::previewModeToggled);
    connect(m_pPreviewModeButton, &QPushButton::toggled, this, &HDRImagePreview::previewModeToggled);
    bar->addSeparator();

    m_pDisplayQualityButton = makeButton("DisplayQuality", QT_TRANSLATE_NOOP("HDRImagePreview", "Tooltip DisplayQuality"), true);
    m_pDisplayQualityButton->setChecked(true);
    // The button reports through clicked, which setChecked does not emit, so the engine flag has
    // to be set by hand.
    MP_UI_SetDisplayQuality(1);
    m_pDisplayQualityAction = addControl(bar, m_pDisplayQualityButton);
    connect(m_pDisplayQualityButton, &QPushButton::clicked, this, &HDRImagePreview::updateDisplayQuality);
    bar->addSeparator();

    m_pBorderPixelButton = makeButton("BorderPixel", QT_TRANSLATE_NOOP("HDRImagePreview", "Grenzpixel anzeigen"), true);
    m_pBorderPixelAction = addControl(bar, m_pBorderPixelButton);
    // Stays hidden until showShowLimitsButton is called.
    m_pBorderPixelAction->setVisible(false);
    // Connected to clicked, not toggled: changing the button from code does not run the slot, and
    // such code must set the engine flag itself.
    connect(m_pBorderPixelButton, &QPushButton::clicked, this, &HDRImagePreview::updateShowLimits);
    m_pDepthMapButton = makeButton("DepthMap", QT_TRANSLATE_NOOP("HDRImagePreview", "Tooltip Depthmap anzeigen"), true);
    m_pDepthMapAction = addControl(bar, m_pDepthMapButton);
    connect(m_pDepthMapButton, &QPushButton::clicked, this, &HDRImagePreview::updateShowHeatmap);
    bar->addSeparator();

    m_pZoom1to1Button = makeButton("Zoom1to1", QT_TRANSLATE_NOOP("HDRImagePreview", "Originalgröße"), false);
    addControl(bar, m_pZoom1to1Button);
    connect(m_pZoom1to1Button, &QPushButton::clicked, this, &HDRImagePreview::actualSizeClicked);
    // Upper end of the zoom range in percent; larger screens may magnify further.
    const int zoomMax = LargeScreen() ? 2000 : MediumScreen() ? 1500 : 1000;
    m_pZoomSlider = makeSlider(QT_TRANSLATE_NOOP("HDRImagePreview", "Zoomfaktor"), QT_TRANSLATE_NOOP("HDRImagePreview", "kleiner"), QT_TRANSLATE_NOOP("HDRImagePreview", "größer"), "%", 5, zoomMax, 5, QStringLiteral(" "), 300, 220);
    // 100 percent is the original size. actualSizeClicked and clearImage return to it through
    // resetToDefault.
    m_pZoomSlider->setDefaultValue(100);
    m_pZoomSlider->setValueSilently(100);
    m_pZoomSlider->setReportWhileDragging(true);
    m_pZoomSlider->m_bResetOnDoubleClick = false;
    addControl(bar, m_pZoomSlider);
    connect(m_pZoomSlider, &HDRSlider::valueUpdated, this, &HDRImagePreview::sliderValueUpdated);
    // Checkable, unlike the 1:1 button: while it is checked, the picture is fitted again whenever
    // the area changes its size.
    m_pZoomFitButton = makeButton("ZoomFit2Screen", QT_TRANSLATE_NOOP("HDRImagePreview", "passende Größe"), true);
    addControl(bar, m_pZoomFitButton);
    connect(m_pZoomFitButton, &QPushButton::clicked, this, &HDRImagePreview::fitToScreenClicked);
    bar->addSeparator();

    m_pAdditionalButton = makeButton("Geometrie", QT_TRANSLATE_NOOP("HDRImagePreview", "Zusatzfunktionen ein-/ausblenden"), true);
    addControl(bar, m_pAdditionalButton);
    connect(m_pAdditionalButton, &QPushButton::toggled, this, &HDRImagePreview::additionalButtonToggled);
    // Stands in for the eight additional buttons while they are hidden, so the centred controls
    // hardly move on toggling. With 40 pixel buttons it is 320 pixels wide. Adding a button below
    // means changing the factor 8.
    m_pAdditionalSpacer = new QWidget();
    m_pAdditionalSpacer->setStyleSheet(QString::fromLatin1(kTransparent));
    m_pAdditionalSpacer->setFixedWidth(8 * ButtonSide());
    m_pAdditionalSpacerAction = addControl(bar, m_pAdditionalSpacer);

    // Collects the actions, separators included, that the additional button shows and hides
    // together.
    QList<QAction*> additional;
    auto* crop = makeButton("ImageCrop", QT_TRANSLATE_NOOP("HDRImagePreview", "Belichtungsreihe zuschneiden"), false);
    additional << addControl(bar, crop);
    // Connected by slot name, so a renamed slot shows up as a warning at run time and not as a
    // compile error.
    if (HDRMainWindow* w = mainWindow())
        connect(crop, SIGNAL(clicked()), w, SLOT(OnImageCrop()));
    additional << bar->addSeparator();
    m_pMirrorButton = makeButton("Mirror", QT_TRANSLATE_NOOP("HDRImagePreview", "horizontal spiegeln"), false);
    m_pFlipButton = makeButton("Flip", QT_TRANSLATE_NOOP("HDRImagePreview", "vertikal spiegeln"), false);
    m_pRotateLeftButton = makeButton("RotateLeft", QT_TRANSLATE_NOOP("HDRImagePreview", "90 Grad nach links drehen"), false);
    m_pRotateRightButton = makeButton("RotateRight", QT_TRANSLATE_NOOP("HDRImagePreview", "90 Grad nach rechts drehen"), false);
    additional << addControl(bar, m_pMirrorButton) << addControl(bar, m_pFlipButton)
               << addControl(bar, m_pRotateLeftButton) << addControl(bar, m_pRotateRightButton);
    connect(m_pMirrorButton, &QPushButton::clicked, this, &HDRImagePreview::updateMirror);
    connect(m_pFlipButton, &QPushButton::clicked, this, &HDRImagePreview::updateFlip);
    connect(m_pRotateLeftButton, &QPushButton::clicked, this, &HDRImagePreview::updateRotateLeft);
    connect(m_pRotateRightButton, &QPushButton::clicked, this, &HDRImagePreview::updateRotateRight);
    additional << bar->addSeparator();
    m_pAlignScrollButton = makeButton("AlignScroll", QT_TRANSLATE_NOOP("HDRImagePreview", "Align Verschiebung"), false);
    m_pAlignRotateButton = makeButton("AlignRotate", QT_TRANSLATE_NOOP("HDRImagePreview", "Align Rotate"), false);
    m_pAlignZoomButton = makeButton("AlignZoom", QT_TRANSLATE_NOOP("HDRImagePreview", "Align Zoom"), false);
    additional << addControl(bar, m_pAlignScrollButton) << addControl(bar, m_pAlignRotateButton)
               << addControl(bar, m_pAlignZoomButton);
    connect(m_pAlignScrollButton, &QPushButton::clicked, this, &HDRImagePreview::updateAlignScroll);
    connect(m_pAlignRotateButton, &QPushButton::clicked, this, &HDRImagePreview::updateAlignRotate);
    connect(m_pAlignZoomButton, &QPushButton::clicked, this, &HDRImagePreview::updateAlignZoom);
    for (QAction* action : additional) {
        connect(m_pAdditionalButton, &QPushButton::toggled, action, &QAction::setVisible);
        // The additional button starts unchecked and emits no toggled for that, so the first
        // hiding is done directly.
        action->setVisible(false);
    }
    addControl(bar, makeSpacer());
    m_pAdditionalButton->setChecked(false);
}

// Adds brush type, size, opacity and weight controls. The bar works without a main window but then
// lacks the two brush size actions.
void HDRImagePreview::buildPaintToolBar(QToolBar* bar)
{
    m_pBrushTypeComboBox = new GUI::CComboBox(nullptr, false);
    m_pBrushTypeComboBox->setToolTip(ToolTip(tr("Tooltip Brushtype")));
    struct SEntry
    {
        const char* icon;
        const char* text;
        int data;
    };
    // The last number is the brush type handed to the engine and is independent of the list
    // position: the entry at index 2 carries type 3, and type 2 sits at index 8 behind the
    // separator. The entry without an icon becomes that separator.
    const SEntry entries[] = {{"BrushTypeCircle", QT_TRANSLATE_NOOP("HDRImagePreview", "Kreis"), 0},     {"BrushTypeSquareSoft", QT_TRANSLATE_NOOP("HDRImagePreview", "Quadrat"), 1},
                              {"BrushTypeRaute", QT_TRANSLATE_NOOP("HDRImagePreview", "Raute"), 3},      {"BrushTypeBlock1", QT_TRANSLATE_NOOP("HDRImagePreview", "Rechteck"), 4},
                              {"BrushTypeBlock2", QT_TRANSLATE_NOOP("HDRImagePreview", "Rechteck"), 5},  {"BrushTypeStab1", QT_TRANSLATE_NOOP("HDRImagePreview", "Stab"), 8},
                              {"BrushTypeStab2", QT_TRANSLATE_NOOP("HDRImagePreview", "Stab"), 9},       {nullptr, nullptr, -1},
                              {"BrushTypeSquareHard", QT_TRANSLATE_NOOP("HDRImagePreview", "Quadrat"), 2}, {"BrushTypeDreieck1", QT_TRANSLATE_NOOP("HDRImagePreview", "Dreieck"), 6},
                              {"BrushTypeDreieck2", QT_TRANSLATE_NOOP("HDRImagePreview", "Dreieck"), 7}};
    for (const SEntry& e : entries) {
        const int index = m_pBrushTypeComboBox->count();
        if (!e.icon)
            m_pBrushTypeComboBox->insertSeparator(index);
        else
            m_pBrushTypeComboBox->insertItem(index, QIcon::fromTheme(QString::fromLatin1(e.icon)),
                                             QStringLiteral(" ") + tr(e.text), e.data);
    }
    m_pBrushTypeComboBox->setFixedHeight(30);
    m_pBrushTypeComboBox->setMaxVisibleItems(20);
    // adjustSize has to run first, so that width() returns the width the filled list needs before
    // 10 pixels are added.
    m_pBrushTypeComboBox->adjustSize();
    m_pBrushTypeComboBox->setFixedWidth(m_pBrushTypeComboBox->width() + 10);
    addControl(bar, m_pBrushTypeComboBox);
    // Connected after filling, because inserting the first item already changes the current index.
    connect(m_pBrushTypeComboBox, &QComboBox::currentIndexChanged, this, &HDRImagePreview::brushTypeIndexChanged);
    bar->addSeparator();

    HDRMainWindow* w = mainWindow();
    const QString grey = QStringLiteral("stop:0 #1f1f1f, stop:1 #dfdfdf");
    // The main window's actions for smaller and larger brushes frame the slider on both sides.
    if (w && w->paintSizeMinusAct)
        bar->addAction(w->paintSizeMinusAct);
    m_pBrushSlider = makeSlider(QT_TRANSLATE_NOOP("HDRImagePreview", "Brushsize"), "-", "+", QT_TRANSLATE_NOOP("HDRImagePreview", "promille"), 1, 1000, 50, grey, 250, 170);
    m_pBrushSlider->setToolTip(ToolTip(tr("tooltip m_pBrushSlider")));
    m_pBrushSlider->setDefaultValue(500);
    // Applied before the connection, so the default is set without calling the slot. The two
    // sliders below follow the same order.
    m_pBrushSlider->resetToDefault();
    addControl(bar, m_pBrushSlider);
    connect(m_pBrushSlider, &HDRSlider::valueUpdated, this, &HDRImagePreview::brushSliderValueUpdated);
    if (w && w->paintSizePlusAct)
        bar->addAction(w->paintSizePlusAct);
    m_pBrushOpacitySlider = makeSlider(QT_TRANSLATE_NOOP("HDRImagePreview", "Deckkraft"), "-", "+", "%", 1, 100, 5, grey, 250, 170);
    m_pBrushOpacitySlider->setToolTip(ToolTip(tr("tooltip m_pBrushOpacitySlider")));
    m_pBrushOpacitySlider->setDefaultValue(50);
    m_pBrushOpacitySlider->resetToDefault();
    addControl(bar, m_pBrushOpacitySlider);
    connect(m_pBrushOpacitySlider, &HDRSlider::valueUpdated, this, &HDRImagePreview::brushOpacitySliderValueUpdated);
    bar->addSeparator();
    bar->addSeparator();

    m_pWeightZeroButton = makeButton("MergeSliderZero", QT_TRANSLATE_NOOP("HDRImagePreview", "m_pWeightZeroButton"), false);
    addControl(bar, m_pWeightZeroButton);
    connect(m_pWeightZeroButton, &QPushButton::clicked, this, &HDRImagePreview::weightZeroClicked);
    // The range includes 0, whereas brush size and opacity start at 1.
    m_pWeightSlider = makeSlider(QT_TRANSLATE_NOOP("HDRImagePreview", "Weight blending"), QT_TRANSLATE_NOOP("HDRImagePreview", "zero"), QT_TRANSLATE_NOOP("HDRImagePreview", "full"), "%", 0, 100, 5,
                                 QStringLiteral("stop:0 #7f7f7f, stop:0.5 #7f7fff, stop:0.75 #7fff7f, stop:1 #ff0000"),
                                 310, 230);
    m_pWeightSlider->setToolTip(ToolTip(tr("m_pWeightSlider")));
    m_pWeightSlider->setDefaultValue(0);
    m_pWeightSlider->resetToDefault();
    addControl(bar, m_pWeightSlider);
    connect(m_pWeightSlider, &HDRSlider::valueUpdated, this, &HDRImagePreview::weightSliderValueUpdated);
    m_pWeightFullButton = makeButton("MergeSliderRGB", QT_TRANSLATE_NOOP("HDRImagePreview", "m_pWeightFullButton"), false);
    addControl(bar, m_pWeightFullButton);
    connect(m_pWeightFullButton, &QPushButton::clicked, this, &HDRImagePreview::weightFullClicked);
    addControl(bar, makeSpacer());
}

// ---- Controls ------------------------------------------------------------------------------

QPushButton* HDRImagePreview::additionalButton() const
{
    return m_pAdditionalButton;
}

QPushButton* HDRImagePreview::previewModeButton() const
{
    return m_pPreviewModeButton;
}

// Flips the preview option by way of the button if there is one, so that icon, button and main
// window follow together. Without a button the main window's slot is called directly.
void HDRImagePreview::TogglePreviewMode(HDRMainWindow* window)
{
    QPushButton* button = window->m_pImagePreview ? window->m_pImagePreview->previewModeButton() : nullptr;
    if (!button) {
        window->previewModeToggled(!g_Options.m_bPreviewMode);
        return;
    }
    {
        // The button may lag behind the option. With the option on and the button still unchecked,
        // a plain toggle would report "on" again. Aligning it silently first makes toggle() report
        // "off". The blocker must end before toggle(), or nobody would hear it.
        const QSignalBlocker block(button);
        button->setChecked(g_Options.m_bPreviewMode);
    }
    button->toggle();
}

QPushButton* HDRImagePreview::fitButton() const
{
    return m_pZoomFitButton;
}

QPushButton* HDRImagePreview::displayQualityButton() const
{
    return m_pDisplayQualityButton;
}

bool HDRImagePreview::isFitChecked() const
{
    return m_pZoomFitButton->isChecked();
}

// In percent, 100 being the original size.
int HDRImagePreview::zoom() const
{
    return m_pZoomSlider->value();
}

// Changes just the icon; the option itself is handled by the main window, connected to the same
// signal.
void HDRImagePreview::previewModeToggled(bool bEnabled)
{
    m_pPreviewModeButton->setIcon(QIcon::fromTheme(bEnabled ? QStringLiteral("PreviewMode")
                                                            : QStringLiteral("PreviewMode_off")));
}

void HDRImagePreview::updateDisplayQuality()
{
    MP_UI_SetDisplayQuality(m_pDisplayQualityButton->isChecked() ? 1 : 0);
    // The picture stays the same and needs no recalculation, so repainting the label is enough.
    m_pPreviewLabel->update();
}

void HDRImagePreview::updateShowLimits()
{
    const bool on = m_pBorderPixelButton->isChecked();
    // The engine flag is set before showLimitsClicked is emitted, so receivers already find the
    // new state. The statistic counts switching on, not switching off.
    MP_UI_SetShowLimits(on ? 1 : 0);
    HDRMainWindow* w = mainWindow();
    if (on && w && w->m_pHDRStatistic)
        w->m_pHDRStatistic->count(QStringLiteral("m_iBorderPixelViewed"), 1);
    emit showLimitsClicked();
}

void HDRImagePreview::updateShowHeatmap()
{
    const bool on = m_pDepthMapButton->isChecked();
    // Same order as in updateShowLimits: flag first, then the count on switching on, then the
    // signal.
    MP_UI_SetShowHeatmap(on ? 1 : 0);
    HDRMainWindow* w = mainWindow();
    if (on && w && w->m_pHDRStatistic)
        w->m_pHDRStatistic->count(QStringLiteral("m_iLuminanceMapViewed"), 1);
    emit showHeatmapClicked();
}

void HDRImagePreview::updateMirror()
{
    // Like the other three orientation slots, this passes the work to the main window and does
    // nothing without one.
    if (HDRMainWindow* w = mainWindow())
        w->Mirror();
}

void HDRImagePreview::updateFlip()
{
    if (HDRMainWindow* w = mainWindow())
        w->Flip();
}

void HDRImagePreview::updateRotateLeft()
{
    if (HDRMainWindow* w = mainWindow())
        w->RotateLeft();
}

void HDRImagePreview::updateRotateRight()
{
    if (HDRMainWindow* w = mainWindow())
        w->RotateRight();
}

void HDRImagePreview::weightZeroClicked()
{
    // Moves the slider to its lower end and then announces the change itself. setWeightBlending
    // adds no such signal of its own.
    m_pWeightSlider->setValueRel(0.0f);
    emit weightSliderUpdated();
}

void HDRImagePreview::weightFullClicked()
{
    m_pWeightSlider->setValueRel(1.0f);
    emit weightSliderUpdated();
}

float HDRImagePreview::getWeightBlending() const
{
    return m_pWeightSlider->valueRel();
}

void HDRImagePreview::setWeightBlending(float value)
{
    m_pWeightSlider->setValueRel(value);
}

float HDRImagePreview::getBrushOpacity() const
{
    return m_pBrushOpacitySlider->valueRel();
}

float HDRImagePreview::getBrushSize() const
{
    return m_pBrushSlider->valueRel();
}

void HDRImagePreview::brushTypeIndexChanged()
{
    // Reads the number stored with the entry, not its index. With no entry selected the data is
    // invalid and converts to 0, the circle.
    MP_UI_SetBrushType(m_pBrushTypeComboBox->currentData().toInt());
}

void HDRImagePreview::additionalButtonToggled(bool bChecked)
{
    // The spacer is visible exactly when the additional controls are not; those are connected to
    // the same signal individually.
    m_pAdditionalSpacerAction->setVisible(!bChecked);
}

void HDRImagePreview::setPreviewModeButtonVisible(bool on)
{
    // Button and action are switched together, and the query below asks the action. The show and
    // hide methods of the other buttons do the same.
    m_pPreviewModeButton->setVisible(on);
    m_pPreviewModeAction->setVisible(on);
}

bool HDRImagePreview::isPreviewModeButtonVisible() const
{
    return m_pPreviewModeAction->isVisible();
}

void HDRImagePreview::showShowLimitsButton()
{
    m_pBorderPixelButton->setVisible(true);
    m_pBorderPixelAction->setVisible(true);
}

void HDRImagePreview::hideShowLimitsButton()
{
    // Unchecking emits no clicked signal, so the engine flag is cleared directly. Otherwise the
    // display would stay on with no button left to end it. showLimitsClicked is not emitted here.
    m_pBorderPixelButton->setChecked(false);
    MP_UI_SetShowLimits(0);
    m_pBorderPixelButton->setVisible(false);
    m_pBorderPixelAction->setVisible(false);
}

bool HDRImagePreview::isShowLimitsButtonShown() const
{
    return m_pBorderPixelAction->isVisible();
}

void HDRImagePreview::showDepthMapButton()
{
    m_pDepthMapButton->setVisible(true);
    m_pDepthMapAction->setVisible(true);
}

void HDRImagePreview::hideDepthMapButton()
{
    // Switched off before hiding for the same reason as the limits button. The operator dock's
    // depth map group goes with it if the dock exists.
    m_pDepthMapButton->setChecked(false);
    MP_UI_SetShowHeatmap(0);
    m_pDepthMapButton->setVisible(false);
    m_pDepthMapAction->setVisible(false);
    if (g_pOperatorDock)
        g_pOperatorDock->showDepthMapGroup(false);
}

bool HDRImagePreview::isDepthMapChecked() const
{
    // Both halves must agree, so the answer is false if the engine flag was changed without the
    // button.
    return m_pDepthMapButton->isChecked() && MP_GetShowHeatmap() == 1;
}

void HDRImagePreview::clickDepthMapButton()
{
    // Acts like a user's click: it flips the button and runs updateShowHeatmap, statistic and
    // signal included.
    m_pDepthMapButton->click();
}

bool HDRImagePreview::isDepthMapButtonShown() const
{
    return m_pDepthMapAction->isVisible();
}

void HDRImagePreview::resetControls()
{
    setPreviewModeButtonVisible(true);
    // If the button differs from the option, this emits toggled and reaches the main window too.
    m_pPreviewModeButton->setChecked(g_Options.m_bPreviewMode);
    // Ends the fit mode without changing the zoom factor or the label size.
    m_pZoomFitButton->setChecked(false);
    m_pDisplayQualityButton->setChecked(true);
    m_pDisplayQualityButton->setVisible(true);
    m_pDisplayQualityAction->setVisible(true);
    MP_UI_SetDisplayQuality(1);
    hideShowLimitsButton();
    // Cleared by hand instead of through hideDepthMapButton, since this button remains available
    // after a reset.
    m_pDepthMapButton->setChecked(false);
    MP_UI_SetShowHeatmap(0);
    showDepthMapButton();
}

void HDRImagePreview::setStatusBarVisible(bool on)
{
    // Remembered separately, because isVisible() would also be false while the preview itself is
    // hidden.
    m_bStatusBarVisible = on;
    m_pStatusBarWidget->setVisible(on);
}

bool HDRImagePreview::isStatusBarVisible() const
{
    return m_bStatusBarVisible;
}

// The scroll area gets the mode and the cursor, the label the brush's look. Switching off restores
// the open hand and gives the label neutral values, ignoring the remaining arguments.
void HDRImagePreview::setBrushMode(bool bOn, const QCursor& cursor, float fSize, float fOpacity, int iRed,
                                   int iGreen, int iBlue)
{
    m_pScrollArea->m_bBrushMode = bOn;
    m_pScrollArea->setCursor(bOn ? cursor : g_CursorOpenHand);
    if (bOn)
        m_pPreviewLabel->setBrushMode(true, fSize, fOpacity, unsigned(iRed), unsigned(iGreen), unsigned(iBlue));
    else
        m_pPreviewLabel->setBrushMode(false, 1.0f, 1.0f, 0, 0, 0);
}

// ---- Zoom and scrolling --------------------------------------------------------------------

void HDRImagePreview::setZoomSilently(int value)
{
    // Does not resize the label; callers follow it with resizeLabel.
    m_pZoomSlider->setValueSilently(value);
}

// Applies the slider's zoom to the label. With bKeepScrollBarPos the relative scroll position
// survives, otherwise the view is centred.
void HDRImagePreview::resizeLabel(bool bKeepScrollBarPos)
{
    // The relative positions must be read before resizing, which changes the maxima. A value of
    // 100 out of 400 is 0.25, and if the maximum grows to 1200 the bar is set to 300. A bar with
    // nothing to scroll counts as centred.
    QScrollBar* bars[2] = {m_pScrollArea->horizontalScrollBar(), m_pScrollArea->verticalScrollBar()};
    float rel[2];
    for (int i = 0; i < 2; ++i)
        rel[i] = (!bKeepScrollBarPos || bars[i]->maximum() == 0) ? 0.5f
                                                                  : float(bars[i]->value()) / float(bars[i]->maximum());
    const QPixmap pixmap = m_pPreviewLabel->pixmap();
    const int z = m_pZoomSlider->value();
    // Multiplied in 64 bits and rounded down: 1003 pixels at 50 percent become 501. Without a
    // pixmap the size is 0 x 0.
    const QSize size(int(qint64(pixmap.width()) * z / 100), int(qint64(pixmap.height()) * z / 100));
    m_pPreviewLabel->resize(size);
    for (int i = 0; i < 2; ++i)
        bars[i]->setValue(int(float(bars[i]->maximum()) * rel[i]));
}

void HDRImagePreview::zoomInClicked()
{
    const int value = m_pZoomSlider->value();
    // Goes to the next multiple of 25 above the value: both 100 and 110 lead to 125.
    setZoomSilently((value / 25 + 1) * 25);
    m_pZoomFitButton->setChecked(false);
    resizeLabel(true);
}

void HDRImagePreview::zoomOutClicked()
{
    const int value = m_pZoomSlider->value();
    // Goes to the next multiple of 25 below: 110 leads to 100, and 100, already a multiple, to 75.
    // Small values lead to 0, below the slider's range; resizeLabel then works with whatever value
    // the slider reports.
    int next = value / 25 * 25;
    if (next == value)
        next -= 25;
    setZoomSilently(next);
    m_pZoomFitButton->setChecked(false);
    resizeLabel(true);
}

void HDRImagePreview::actualSizeClicked()
{
    m_pZoomSlider->resetToDefault();
    m_pZoomFitButton->setChecked(false);
    resizeLabel(true);
}

// Sets the largest zoom at which the whole picture fits, without touching the fit button's state.
void HDRImagePreview::fitToScreenClicked()
{
    const float W = float(m_pScrollArea->width()), H = float(m_pScrollArea->height());
    const float w = float(m_ImageSize.width()), h = float(m_ImageSize.height());
    // The side that limits decides. An area of 1000 x 600 is relatively wider than a picture of
    // 4000 x 3000, so the height counts: 600 / 3000 = 0.2.
    const float factor = (W / H >= w / h) ? H / h : W / w;
    // 99 instead of 100 keeps the picture slightly smaller than the area. The factor 0.2 gives
    // 19.8, cut to 19 percent, and a label of 760 x 570. The upper bound below keeps the
    // conversion to int in range.
    const float z = factor * 99.0f;
    // No picture yet (negative or NaN factor): the slider's minimum.
    setZoomSilently(std::isfinite(z) && z > 0.0f ? int(std::min(z, 1.0e6f)) : 0);
    resizeLabel(false);
}

void HDRImagePreview::fitToScreenResize()
{
    if (m_pZoomFitButton->isChecked())
        fitToScreenClicked();
}

void HDRImagePreview::sliderValueUpdated()
{
    // A zoom chosen by hand ends the fit mode, or the next change of the area's size would
    // overwrite it.
    m_pZoomFitButton->setChecked(false);
    resizeLabel(true);
}

// Zooms by roughly a tenth per event; just the direction counts, not the number of notches. Deltas
// smaller than 120 divide to 0 and leave the zoom as it is.
void HDRImagePreview::wheelZoom(qint32 iDelta, QPoint iPos)
{
    const int v = m_pZoomSlider->value();
    int next = v;
    if (iDelta / 120 < 0) {
        // Cut to an integer: 100 goes down to 90 and, in the other branch, up to 110. For small
        // values the cut can swallow the step, as 5 * 1.101 gives 5 again, so at least one percent
        // is enforced.
        next = int(float(v) * 0.9090909f);
        if (next == v)
            next = v - 1;
    } else if (iDelta / 120 > 0) {
        next = int(float(v) * 1.101f);
        if (next == v)
            next = v + 1;
    }
    setZoomSilently(next);
    m_pZoomFitButton->setChecked(false);
    resizeLabel(true);
    const CExposureSeries* series = g_pExposureSeries;
    if (g_pPostProcessingDock && series) {
        // The divisor must match the picture shown, so the size is the preview's or the full one.
        // Adding 0.5 aims at the pixel's centre: column 0 of 100 becomes 0.005.
        const bool preview = g_Options.m_bPreviewMode;
        const int w = preview ? series->m_iPreviewWidth : series->m_iWidth;
        const int h = preview ? series->m_iPreviewHeight : series->m_iHeight;
        if (w > 0 && h > 0)
            g_pPostProcessingDock->updateRadarImage((float(iPos.x()) + 0.5f) / float(w),
                                                    (float(iPos.y()) + 0.5f) / float(h));
    }
}

void HDRImagePreview::cursorDrag(qint32 iDeltaX, qint32 iDeltaY, quint32 uiScrollStartX, quint32 uiScrollStartY)
{
    // The deltas are added to the position given as the start of the drag, not to the current one,
    // so repeated calls do not add up. The scroll bars limit the result to their range.
    m_pScrollArea->horizontalScrollBar()->setValue(int(uiScrollStartX) + iDeltaX);
    m_pScrollArea->verticalScrollBar()->setValue(int(uiScrollStartY) + iDeltaY);
    // Scrolling moves the painted label; what stays fixed in the view is
    // painted again.
    if (m_pPreviewLabel->viewOverlaysActive())
        m_pPreviewLabel->update();
}

void HDRImagePreview::doubleClick()
{
    // Switches between fitted and original size. Using click() updates the fit button's state and
    // runs the same slots as a user's click.
    if (m_pZoomFitButton->isChecked())
        m_pZoom1to1Button->click();
    else
        m_pZoomFitButton->click();
}

// Pushes the current view onto a stack that restoreViewState takes from in reverse order. When it
// is full, the oldest view is dropped.
void HDRImagePreview::saveViewState()
{
    // An unbalanced save must not grow the list without bound.
    if (m_vSavedViews.size() >= 16)
        m_vSavedViews.erase(m_vSavedViews.begin());
    // The scroll positions are absolute pixel values and fit only together with the zoom saved
    // beside them.
    m_vSavedViews.push_back({m_pZoomSlider->valueRel(), float(m_pScrollArea->horizontalScrollBar()->value()),
                             float(m_pScrollArea->verticalScrollBar()->value()), m_pZoomFitButton->isChecked()});
}

void HDRImagePreview::restoreViewState()
{
    // Only a saved view comes back; a fitted view is fitted again (the
    // image may have another size by now).
    if (m_vSavedViews.empty())
        return;
    // Copied, because pop_back destroys the element.
    const SViewState view = m_vSavedViews.back();
    m_vSavedViews.pop_back();
    if (view.fit) {
        checkFitToScreen();
        return;
    }
    m_pZoomSlider->setValueRel(view.zoom);
    m_pZoomFitButton->setChecked(false);
    // The label must have its size before the scroll values are set; the bars would otherwise cut
    // them to the range of the previous zoom.
    resizeLabel(true);
    m_pScrollArea->horizontalScrollBar()->setValue(int(view.scrollX));
    m_pScrollArea->verticalScrollBar()->setValue(int(view.scrollY));
}

// Brings a point of the picture, given as 0 to 1 in both directions, to the middle of the view as
// far as the edges allow.
void HDRImagePreview::scrollToRelativePosition(float x, float y)
{
    const float rel[2] = {x, y};
    const int side[2] = {m_pScrollArea->width(), m_pScrollArea->height()};
    QScrollBar* bars[2] = {m_pScrollArea->horizontalScrollBar(), m_pScrollArea->verticalScrollBar()};
    for (int i = 0; i < 2; ++i) {
        const float M = float(bars[i]->maximum());
        // The picture fits in this direction. There is nothing to scroll, and the division below
        // would be by zero.
        if (M <= 0.0f) {
            bars[i]->setValue(0);
            continue;
        }
        // side + M is the length of the whole content. With a view of 400, M = 600 and 0.7 wanted,
        // (0.2 * 1000) / 600 + 0.5 is about 0.83, a scroll value near 500. The view's middle then
        // lies near 700 of 1000.
        const float r = std::clamp((rel[i] - 0.5f) * (float(side[i]) + M) / M + 0.5f, 0.0f, 1.0f);
        bars[i]->setValue(int(r * M));
    }
}

void HDRImagePreview::checkFitToScreen()
{
    fitToScreenClicked();
    // setChecked emits no clicked signal, which is why the fitting is called separately.
    m_pZoomFitButton->setChecked(true);
}

void HDRImagePreview::setFitToScreen(bool b)
{
    // Acts on a change of the stored flag, which is independent of the fit button. setImage clears
    // the flag, so the next call with true fits the new picture.
    if (b != m_bFitToScreen)
        fitToScreenClicked();
    m_bFitToScreen = b;
}

// ---- Pictures ------------------------------------------------------------------------------

QPixmap HDRImagePreview::image() const
{
    return m_pPreviewLabel->pixmap();
}

QString HDRImagePreview::frameStyleSheet() const
{
    // The ambient frame uses the measured colour. The #STYLE_ tokens are not valid style sheet
    // colours and must go through resolveStyleSheet first.
    if (m_bAmbientFrame)
        return QStringLiteral("QScrollArea { border: 2px inset #STYLE_BORDERCOLOR; background-color: rgb(%1, %2, %3); }")
            .arg(m_FrameColor[0])
            .arg(m_FrameColor[1])
            .arg(m_FrameColor[2]);
    return QStringLiteral("QScrollArea { border: 2px inset #STYLE_BORDERCOLOR; background-color: #STYLE_BACKGROUND; }");
}

void HDRImagePreview::updateFrameColor(bool bAmbient)
{
    // Stored even without a main window, where the frame keeps its current style.
    m_bAmbientFrame = bAmbient;
    // The style tokens need the main window to resolve them.
    if (HDRMainWindow* w = mainWindow())
        m_pScrollArea->setStyleSheet(w->resolveStyleSheet(frameStyleSheet(), 0));
}

// A null pixmap is allowed and counts as no picture.
void HDRImagePreview::setImage(const QPixmap& pixmap)
{
    // Size and scroll position are noted first, because resizeLabel below centres the view.
    const QSize oldSize = m_pPreviewLabel->size();
    const int oldX = m_pScrollArea->horizontalScrollBar()->value();
    const int oldY = m_pScrollArea->verticalScrollBar()->value();
    // The negative size makes fitToScreenClicked arrive at a negative factor and so at the
    // smallest zoom.
    m_ImageSize = pixmap.isNull() ? QSize(-1, -1) : pixmap.size();
    m_pPreviewLabel->setPixmap(pixmap);
    // An opaque picture covers the label: nothing needs painting under it.
    m_pPreviewLabel->setAttribute(Qt::WA_OpaquePaintEvent, !pixmap.isNull() && !pixmap.hasAlphaChannel());
    // The border colour measured by the pixmap maker of what is shown.
    const HDRMainWindow* w = mainWindow();
    if (w && w->postProcessingAct && w->postProcessingAct->isChecked()) {
        GetDisplayBorderColor(&m_FrameColor[0], &m_FrameColor[1], &m_FrameColor[2]);
    } else {
        const uint8_t* c = IExposure::s_aBorderColor;
        // Three zeros count as not measured and are replaced by the dark grey 46, 46, 46.
        const bool measured = c[0] != 0 || c[1] != 0 || c[2] != 0;
        for (int i = 0; i < 3; ++i)
            m_FrameColor[i] = measured ? c[i] : 46;
    }
    // Applies the new colour while keeping the chosen frame mode.
    updateFrameColor(m_bAmbientFrame);
    resizeLabel(false);
    // The same label size means the old position still shows the same spot, so exchanging pictures
    // of equal size does not make the view jump.
    if (m_pPreviewLabel->size() == oldSize) {
        m_pScrollArea->horizontalScrollBar()->setValue(oldX);
        m_pScrollArea->verticalScrollBar()->setValue(oldY);
    }
    m_bFitToScreen = false;
}

void HDRImagePreview::clearImage()
{
    m_pPreviewLabel->clear();
    // After clear() the label has no content, so this takes back the size of the last picture.
    m_pPreviewLabel->adjustSize();
    m_ImageSize = QSize(-1, -1);
    m_pZoomSlider->resetToDefault();
    m_pZoomFitButton->setChecked(false);
    m_pWeightSlider->resetToDefault();
    clearStatusBar();
}

void HDRImagePreview::calculationFinished(bool bChanged)
{
    // The project is marked through the global main window, not the parent. The abort flag is
    // cleared whether or not anything changed.
    if (bChanged && g_pMainWindow)
        g_pMainWindow->markProjectChanged();
    m_bCalculationAborted = false;
}

void HDRImagePreview::OnSwapImage(bool bSource)
{
    HDRMainWindow* w = mainWindow();
    if (!w)
        return;
    // Both pictures pass through setImage, so with equal sizes the compared view stays at the same
    // spot.
    setImage(bSource ? w->getResultCompareView() : w->getCurrentViewPixmap());
}
