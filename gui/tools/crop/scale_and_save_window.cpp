// The scale-and-save window: presets, percentage, width and height of the
// cropped result's output size.

#include "gui/tools/crop/scale_and_save_window.h"

#include "foundation/helper_math.h"
#include "foundation/helper_text.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/crop/crop_data.h"
#include "gui/tools/crop/crop_window.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/gui_support.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// List order: (preset, key).
struct SScalePresetEntry
{
    // The number that is cast to EScalePreset. It identifies a preset apart from its place in the
    // list, since the entries below are not sorted by it.
    int preset;
    const char* key;
};

// The order here is the order of the combo box, so 37 to 42 come directly after the two fixed
// entries 0 and 1. Those two must stay first: OnScaleFinished() and its siblings select the user
// entry by row 1. The keys are translation source strings, so a changed spelling no longer finds
// its translation.
const SScalePresetEntry c_aScalePresets[] = {
    { 0, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetNone") },
    { 1, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetUser") },
    { 37, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area_2") },
    { 38, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area_4") },
    { 39, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area_9") },
    { 40, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area_16") },
    { 41, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area_25") },
    { 42, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area_100") },
    { 2, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Facebook_1200") },
    { 3, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresteWidth_Facebook_820") },
    { 4, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Flicker_2048") },
    { 5, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Flicker_1600") },
    { 6, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Instagram_1080") },
    { 7, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresteWidth_Instagram_600") },
    { 8, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_LinkedIn1_1536") },
    { 9, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_LinkedIn_974") },
    { 10, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_LinkedIn_646") },
    { 11, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresteWidth_LinkedIn_550") },
    { 12, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Pinterest_1000") },
    { 13, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Pinterest_600") },
    { 14, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Twitter_600") },
    { 15, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresteWidth_Twitter_1024") },
    { 16, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Twitter_400") },
    { 17, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Xing_1280") },
    { 18, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Xing_984") },
    { 19, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresteWidth_Youtube_2560") },
    { 20, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Youtube_800") },
    { 21, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Monitor_3840") },
    { 22, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Monitor_2560") },
    { 23, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresteWidth_Monitor_1920") },
    { 24, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Monitor_1600") },
    { 25, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Monitor_1280") },
    { 26, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Monitor_1024") },
    { 27, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetWidth_Monitor_800") },
    { 28, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresteWidth_Monitor_640") },
    { 29, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_2160") },
    { 30, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_1440") },
    { 31, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_1200") },
    { 32, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_1080") },
    { 33, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_1024") },
    { 34, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_768") },
    { 35, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_600") },
    { 36, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePresetHeight_Monitor_480") },
    { 43, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area2_50") },
    { 44, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area2_20") },
    { 45, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area2_10") },
    { 46, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area2_5") },
    { 47, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area2_2") },
    { 48, QT_TRANSLATE_NOOP("CScaleAndSaveWindow", "ScalePreset_Area2_1") },
};

// Target widths in pixels, matched by position alone: index i belongs to preset 2 + i, so index 2
// (2048) is preset 4. Inserting or removing a value shifts the presets after it and also needs a
// new loop bound in the constructor.
const int c_aScaleWidths[] = { 1200, 820, 2048, 1600, 1080, 600, 1536, 974, 646, 550, 1000, 600, 1500, 1024,
                               400, 1280, 984, 2560, 800, 3840, 2560, 1920, 1600, 1280, 1024, 800, 640 };
// Target heights in pixels, where index i belongs to preset 29 + i; index 3 (1080) is preset 32.
const int c_aScaleHeights[] = { 2160, 1440, 1200, 1080, 1024, 768, 600, 480 };
// Divisors of the image area, for presets 37 to 42. The constructor turns each into a side factor
// of 1 / sqrt(n), so 4 halves both sides and leaves a quarter of the pixels.
const int c_aScaleAreaRoots[] = { 2, 4, 9, 16, 25, 100 };
// Total pixel counts of the result, for presets 43 to 48. Their factor depends on the source size,
// so AreaFactor() works it out on demand instead of the constructor.
const int c_aScalePixels[] = { 50000000, 20000000, 10000000, 5000000, 2000000, 1000000 };
// Presets that begin a new group in the combo box; RebuildPresetList() puts a separator before the
// first offered entry from there on.
const int c_aScaleGroupStarts[] = { 37, 2, 4, 6, 8, 12, 14, 17, 19, 21, 29, 43 };

const char* const c_ScaleContext = "CScaleAndSaveWindow";
const char* const c_ButtonContext = "GUI::CGlobalSectionFrame";

QString ScaleTip(const char* key)
{
    return GUI::RichToolTip(QCoreApplication::translate(c_ScaleContext, key));
}

// Two steps: the key is translated in the button context, then the result goes through
// GUI::TranslateText() with this window's context.
QString ButtonText(const char* key)
{
    return GUI::TranslateText(QString::fromLatin1(c_ScaleContext),
                              QCoreApplication::translate(c_ButtonContext, key));
}

// The parent owns the returned spin box. A number typed outside the range snaps to the nearer
// bound when editing ends, instead of falling back to the previous value.
GUI::CSpinBox* MakeScaleSpin(QWidget* parent, int minimum, int maximum, const char* tip)
{
    auto* spin = new GUI::CSpinBox(parent);
    spin->setRange(minimum, maximum);
    spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setToolTip(ScaleTip(tip));
    return spin;
}

} // namespace

// ---- Button bar ----------------------------------------------------------------------------

CScaleAndSaveWindow::CNestedBottomControls::CNestedBottomControls(CScaleAndSaveWindow* window)
    : GUI::CGlobalSectionFrame(window)
{
    auto* layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetMaximumSize);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The width is scaled to the screen first, then multiplied by 2.5 and truncated: a scaled 76
    // gives 190.
    const int bw = int(2.5f * float(GUI::ScaleToScreen(76, 1.0f))), bh = GUI::ScaleToScreen(34, 1.0f);
    HDRMainWindow* main = g_pMainWindow;
    m_pSaveButton = new QPushButton(ButtonText(QT_TRANSLATE_NOOP("GUI::CGlobalSectionFrame", "Speichern")), this);
    m_pSaveButton->setToolTip(GUI::RichToolTip(
        ButtonText(QT_TRANSLATE_NOOP("GUI::CGlobalSectionFrame", "tooltip Crop Window Scale Speichern"))));
    m_pSaveButton->setFixedSize(bw, bh);
    m_pBackButton = new QPushButton(ButtonText(QT_TRANSLATE_NOOP("GUI::CGlobalSectionFrame", "Zurück")), this);
    m_pBackButton->setToolTip(GUI::RichToolTip(
        ButtonText(QT_TRANSLATE_NOOP("GUI::CGlobalSectionFrame", "tooltip Crop Window Scale Abbrechen"))));
    m_pBackButton->setFixedSize(bw, bh);
    // Without a main window the buttons simply keep their default look.
    if (main) {
        main->setGreenButtonStyle(m_pSaveButton);
        main->setRedButtonStyle(m_pBackButton);
    }
    layout->addWidget(m_pSaveButton, 1, Qt::AlignLeft);
    layout->addWidget(m_pBackButton, 1, Qt::AlignRight);
    connect(m_pSaveButton, &QPushButton::clicked, window, &CScaleAndSaveWindow::OnSave);
    connect(m_pBackButton, &QPushButton::clicked, window, &CScaleAndSaveWindow::OnBack);
}

// A click on either button closes the window while the cursor is still over that button, so Qt's
// hover flag can survive until the next show. Clearing it keeps the button from being drawn as
// hovered when the cursor is elsewhere.
void CScaleAndSaveWindow::CNestedBottomControls::showEvent(QShowEvent* event)
{
    GUI::LogLine(QStringLiteral("CScaleAndSaveWindow::CNestedBottomControls::showEvent()"));
    m_pSaveButton->setAttribute(Qt::WA_UnderMouse, false);
    m_pBackButton->setAttribute(Qt::WA_UnderMouse, false);
    GUI::CGlobalSectionFrame::showEvent(event);
}

// ---- Window --------------------------------------------------------------------------------

int CScaleAndSaveWindow::RegisterMetaType()
{
    // Qt returns the same id when a type is registered again under the same name, so each
    // constructor call may repeat this.
    return qRegisterMetaType<CScaleAndSaveWindow::EScalePreset>("CScaleAndSaveWindow::EScalePreset");
}

// Linear search by preset number, e.g. 37 gives "ScalePreset_Area_2". An unknown number gives an
// empty string, never a null pointer.
const char* CScaleAndSaveWindow::PresetKey(int preset)
{
    for (const SScalePresetEntry& e : c_aScalePresets)
        if (e.preset == preset)
            return e.key;
    return "";
}

// The dialog's parent is the crop window's own parent, not the crop window, so m_pParent must be
// set before this window is built. A null crop window is accepted: Settings() then returns null
// and the handlers do nothing.
CScaleAndSaveWindow::CScaleAndSaveWindow(CCropWindow* window)
    : GUI::CDialog(window ? window->m_pParent : nullptr)
    , m_pCropWindow(window)
{
    RegisterMetaType();
    setObjectName(QStringLiteral("scale_save_window"));
    // CustomizeWindowHint switches off the default title bar buttons, so just the title and the
    // close button named here remain.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(tr("Skalieren und Speichern"));

    // The bound 27 must equal the length of c_aScaleWidths and the run of presets 2 to 28. The
    // four lists filled here share no preset, which lets later code search all of them and find at
    // most one match.
    for (int i = 0; i < 27; ++i)
        m_vecWidthPresets.append({ EScalePreset(2 + i), c_aScaleWidths[i] });
    for (int i = 0; i < 8; ++i)
        m_vecHeightPresets.append({ EScalePreset(29 + i), c_aScaleHeights[i] });
    for (int i = 0; i < 6; ++i)
        m_vecFactorPresets.append({ EScalePreset(37 + i), 1.0f / std::sqrt(float(c_aScaleAreaRoots[i])) });
    for (int i = 0; i < 6; ++i)
        m_vecAreaPresets.append({ EScalePreset(43 + i), c_aScalePixels[i] });
    for (const int g : c_aScaleGroupStarts)
        m_vecGroupStarts.append(g);

    auto* layout = new QVBoxLayout(this);
    // The window follows the layout's size hint and can't be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addSpacing(5);
    auto* headline = new QLabel(tr("Crop Window Scale Parameter Headline"), this);
    headline->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(headline, 1, Qt::AlignLeft);

    // The combo box stays empty until RebuildPresetList() fills it, because the presets on offer
    // depend on the source size.
    m_pPresetCombo = new GUI::CComboBox(this, false);
    m_pPresetCombo->setToolTip(GUI::RichToolTip(tr("tooltip Crop Window Scale Presets")));
    m_pPresetCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pPresetCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pPresetCombo->setMaxVisibleItems(30);
    // This signal also fires when code changes the current row, so a rebuild of the list has to
    // block it.
    connect(m_pPresetCombo, &QComboBox::currentIndexChanged, this, &CScaleAndSaveWindow::OnPresetSelected);
    layout->addWidget(m_pPresetCombo);

    layout->addSpacing(15);
    auto* userHeadline = new QLabel(tr("Crop Window Scale User Parameter Headline"), this);
    userHeadline->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(userHeadline, 1, Qt::AlignLeft);

    auto* row = new QHBoxLayout;
    row->setSizeConstraint(QLayout::SetFixedSize);
    row->setSpacing(2);
    row->addWidget(new QLabel(tr("Skalierung:"), this), 1, Qt::AlignLeft);
    row->addSpacing(15);
    // The range ends at 100 because the window offers reduction, not enlargement.
    m_pScaleSpin = MakeScaleSpin(this, 1, 100, QT_TRANSLATE_NOOP("CScaleAndSaveWindow",
                                                                 "tooltip Crop Window Scale Percent Value"));
    // editingFinished comes on Enter or loss of focus, so a half-typed number doesn't rescale
    // anything. It can also come twice for one entry, which SelectSaveButton() guards against.
    connect(m_pScaleSpin, &QSpinBox::editingFinished, this, &CScaleAndSaveWindow::OnScaleFinished);
    row->addWidget(m_pScaleSpin, 0, Qt::AlignLeft);
    row->addWidget(new QLabel(tr("%"), this), 0, Qt::AlignLeft);
    row->addSpacing(50);
    row->addWidget(new QLabel(tr("Auflösung:"), this), 0, Qt::AlignRight);
    row->addSpacing(10);
    // 32 is the same floor that MinWidth() uses. The upper bound is only a wide limit;
    // OnWidthFinished() applies the real one, the source width.
    m_pWidthSpin = MakeScaleSpin(this, 32, 999999, QT_TRANSLATE_NOOP("CScaleAndSaveWindow",
                                                                     "tooltip Crop Window Scale Width Value"));
    m_pWidthSpin->setFixedWidth(GUI::ScaleToScreen(50, 1.0f));
    connect(m_pWidthSpin, &QSpinBox::editingFinished, this, &CScaleAndSaveWindow::OnWidthFinished);
    row->addWidget(m_pWidthSpin, 0, Qt::AlignRight);
    row->addWidget(new QLabel(tr("x"), this), 0, Qt::AlignRight);
    m_pHeightSpin = MakeScaleSpin(this, 32, 999999, QT_TRANSLATE_NOOP("CScaleAndSaveWindow",
                                                                      "tooltip Crop Window Scale Height Value"));
    m_pHeightSpin->setFixedWidth(GUI::ScaleToScreen(50, 1.0f));
    connect(m_pHeightSpin, &QSpinBox::editingFinished, this, &CScaleAndSaveWindow::OnHeightFinished);
    row->addWidget(m_pHeightSpin, 0, Qt::AlignRight);
    layout->addLayout(row);

    layout->addSpacing(15);
    // A one pixel high line that gets its colour in showEvent().
    m_pSeparator = new QWidget(this);
    m_pSeparator->setMinimumSize(0, 1);
    m_pSeparator->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_pSeparator);
    layout->addSpacing(5);
    m_pBottomControls = new CNestedBottomControls(this);
    layout->addWidget(m_pBottomControls);
}

// Points straight into the crop window's m_Settings. Each change made here is therefore visible
// there at once, with no copy step on save. Helpers such as WidthOffered() and UpdateScaleUsed()
// use the result unchecked, so their callers must have ruled out null.
SCropData* CScaleAndSaveWindow::Settings() const
{
    return m_pCropWindow ? &m_pCropWindow->m_Settings : nullptr;
}

void CScaleAndSaveWindow::Reset()
{
    GUI::LogLine(QStringLiteral("CScaleAndSaveWindow::Reset()"));
    SCropData* s = Settings();
    if (s == nullptr)
        return;
    // -1 means not set. The source size has to be filled in again before RebuildPresetList(),
    // which would otherwise offer just presets 0 and 1. An unset user size makes ApplyUserSize()
    // do nothing.
    s->iSrcWidth = s->iSrcHeight = s->iDstWidth = s->iDstHeight = s->iUserWidth = s->iUserHeight = -1;
    s->bScaleUsed = false;
    s->fScale = 1.0f;
    s->iScalePreset = -1;
}

// The smallest allowed width is one percent of the source, but at least 32: a source width of 6000
// gives 60, while 2000 gives 20 and so 32.
int CScaleAndSaveWindow::MinWidth() const
{
    const SCropData* s = Settings();
    return std::max(32, Helper::Round(0.01f * float(s ? s->iSrcWidth : 0)));
}

int CScaleAndSaveWindow::MinHeight() const
{
    const SCropData* s = Settings();
    return std::max(32, Helper::Round(0.01f * float(s ? s->iSrcHeight : 0)));
}

// The source width itself is excluded, as it would mean no scaling, which preset 0 covers. For a
// source 1920 wide, 1920 is not offered but 1600 is.
bool CScaleAndSaveWindow::WidthOffered(int w) const
{
    return w >= MinWidth() && w < Settings()->iSrcWidth;
}

bool CScaleAndSaveWindow::HeightOffered(int h) const
{
    return h >= MinHeight() && h < Settings()->iSrcHeight;
}

// Unlike the width and height presets, a factor must leave both sides valid. 0.1 turns 6000 x 4000
// into 600 x 400 and is offered; 300 x 200 would become 30 x 20, below the floor of 32.
bool CScaleAndSaveWindow::FactorOffered(float f) const
{
    const SCropData* s = Settings();
    return f >= 0.01f && f < 1.0f && WidthOffered(Helper::Round(float(s->iSrcWidth) * f)) &&
           HeightOffered(Helper::Round(float(s->iSrcHeight) * f));
}

// The side factor that brings the source to the given pixel count. For 6000 x 4000 (24 million),
// 20 million gives sqrt(0.833), about 0.91, while 50 million gives about 1.44, which
// FactorOffered() rejects. An empty source gives 0, also rejected there. The product is formed in
// float, so large sides can't overflow an int.
float CScaleAndSaveWindow::AreaFactor(int pixels) const
{
    const SCropData* s = Settings();
    const float area = float(s->iSrcWidth) * float(s->iSrcHeight);
    return area > 0.0f ? std::sqrt(float(pixels) / area) : 0.0f;
}

void CScaleAndSaveWindow::RebuildPresetList()
{
    SCropData* s = Settings();
    if (s == nullptr)
        return;
    // Clearing and filling the combo box changes its current row. Unblocked, that would run
    // OnPresetSelected() and overwrite the target size in the middle of the rebuild.
    const QSignalBlocker block(m_pPresetCombo);
    m_pPresetCombo->clear();
    bool separator = false;
    for (const SScalePresetEntry& e : c_aScalePresets) {
        // The separator is only remembered here and inserted before the next offered entry. If
        // preset 2 (1200) doesn't fit but preset 3 (820) does, the line appears above preset 3,
        // and a group with no offered entry leaves no stray line.
        if (m_vecGroupStarts.contains(e.preset))
            separator = true;
        bool offered = e.preset == 0 || e.preset == 1;
        for (const auto& p : m_vecWidthPresets)
            if (p.first == e.preset)
                offered = WidthOffered(p.second);
        for (const auto& p : m_vecHeightPresets)
            if (p.first == e.preset)
                offered = HeightOffered(p.second);
        for (const auto& p : m_vecFactorPresets)
            if (p.first == e.preset)
                offered = FactorOffered(p.second);
        for (const auto& p : m_vecAreaPresets)
            if (p.first == e.preset)
                offered = FactorOffered(AreaFactor(p.second));
        if (!offered)
            continue;
        if (separator && e.preset > 1) {
            m_pPresetCombo->insertSeparator(m_pPresetCombo->count());
            separator = false;
        }
        const QString text = GUI::TranslateText(QString::fromLatin1(c_ScaleContext),
                                                QCoreApplication::translate(c_ScaleContext, e.key));
        // Skipped entries and separators shift the rows, so a row number says nothing about the
        // preset. The item data carries the preset for OnPresetSelected().
        m_pPresetCombo->addItem(text, QVariant::fromValue(EScalePreset(e.preset)));
        // iScalePreset holds a combo box row, not a preset number. For preset 0 both are 0, since
        // it is always the first row.
        if (e.preset == 0)
            s->iScalePreset = 0;
    }
}

// Raises the scale until neither side falls below its minimum. For 2000 x 100 the limits are
// 32/2000 = 0.016 and 32/100 = 0.32, so a wish for 0.1 becomes 0.32 and the result is 640 x 32.
// There is no upper limit here. Without a source size the scale is at least 1.
float CScaleAndSaveWindow::ClampScale(float x) const
{
    const SCropData* s = Settings();
    if (s && s->iSrcWidth >= 1 && s->iSrcHeight >= 1)
        return std::max({ x, float(MinWidth()) / float(s->iSrcWidth), float(MinHeight()) / float(s->iSrcHeight) });
    return std::max(x, 1.0f);
}

void CScaleAndSaveWindow::UpdateScaleUsed()
{
    SCropData* s = Settings();
    // Compares the sizes rather than the scale, so a scale that rounds back to the source size
    // doesn't count as scaling.
    s->bScaleUsed = s->iDstWidth != s->iSrcWidth || s->iDstHeight != s->iSrcHeight;
}

// A size the user entered: kept as the user size, shown, and the save offered.
void CScaleAndSaveWindow::CommitUserSize()
{
    UpdateScaleUsed();
    SCropData* s = Settings();
    // Presets don't pass through here, so choosing one leaves the last typed size intact and
    // preset 1 can bring it back through ApplyUserSize().
    s->iUserWidth = s->iDstWidth;
    s->iUserHeight = s->iDstHeight;
    UpdateControls();
    SelectSaveButton();
}

// Keeps the requested width exactly and derives the height from the same ratio: 1200 on a 6000 x
// 4000 source gives 0.2 and 1200 x 800. The source width must be known, as it is the divisor.
void CScaleAndSaveWindow::SetTargetWidth(int w)
{
    SCropData* s = Settings();
    if (s == nullptr)
        return;
    const float r = float(w) / float(s->iSrcWidth);
    s->fScale = ClampScale(r);
    s->iDstWidth = w;
    s->iDstHeight = Helper::Round(float(s->iSrcHeight) * r);
    UpdateScaleUsed();
}

// The mirror of SetTargetWidth(): the height is exact and the width follows, so 1080 on 6000 x
// 4000 gives 1620 x 1080.
void CScaleAndSaveWindow::SetTargetHeight(int h)
{
    SCropData* s = Settings();
    if (s == nullptr)
        return;
    const float r = float(h) / float(s->iSrcHeight);
    s->fScale = ClampScale(r);
    s->iDstWidth = Helper::Round(float(s->iSrcWidth) * r);
    s->iDstHeight = h;
    UpdateScaleUsed();
}

// Here neither side is given, so both come from the clamped scale and can't fall below their
// minimum.
void CScaleAndSaveWindow::SetTargetScale(float x)
{
    SCropData* s = Settings();
    if (s == nullptr)
        return;
    s->fScale = ClampScale(x);
    s->iDstWidth = Helper::Round(float(s->iSrcWidth) * s->fScale);
    s->iDstHeight = Helper::Round(float(s->iSrcHeight) * s->fScale);
    UpdateScaleUsed();
}

void CScaleAndSaveWindow::ApplyUserSize()
{
    const SCropData* s = Settings();
    if (s == nullptr || s->iUserWidth <= 0 || s->iUserHeight <= 0)
        return;
    // The crop may have a different shape than when the size was typed, so only the longer side is
    // reused and the other is recomputed. A stored 1500 x 1000 on a source of 4000 x 4000 becomes
    // 1500 x 1500.
    if (s->iUserWidth >= s->iUserHeight)
        SetTargetWidth(s->iUserWidth);
    else
        SetTargetHeight(s->iUserHeight);
}

void CScaleAndSaveWindow::OnPresetSelected(int iIdx)
{
    GUI::LogLine(QStringLiteral("CScaleAndSaveWindow::OnPresetSelected(): %1").arg(iIdx));
    SCropData* s = Settings();
    if (s == nullptr || !Helper::IsValidIndex(iIdx, m_pPresetCombo->count()))
        return;
    s->iScalePreset = iIdx;
    const QVariant data = m_pPresetCombo->itemData(iIdx);
    // Separators carry no data and give -1, which matches none of the lists below, so the size
    // stays as it is.
    const int preset = data.isValid() ? int(data.value<EScalePreset>()) : -1;
    if (preset == 0) {
        s->fScale = 1.0f;
        // With -1, UpdateControls() leaves the combo box on the row the user has just chosen.
        s->iScalePreset = -1;
        s->iDstWidth = s->iSrcWidth;
        s->iDstHeight = s->iSrcHeight;
        s->bScaleUsed = false;
    } else if (preset == 1) {
        ApplyUserSize();
    } else {
        // At most one entry in the four lists matches, so the order of the loops doesn't matter.
        for (const auto& p : m_vecWidthPresets)
            if (p.first == preset)
                SetTargetWidth(p.second);
        for (const auto& p : m_vecHeightPresets)
            if (p.first == preset)
                SetTargetHeight(p.second);
        for (const auto& p : m_vecFactorPresets)
            if (p.first == preset)
                SetTargetScale(p.second);
        for (const auto& p : m_vecAreaPresets)
            if (p.first == preset)
                SetTargetScale(AreaFactor(p.second));
    }
    UpdateControls();
}

void CScaleAndSaveWindow::OnScaleFinished()
{
    SCropData* s = Settings();
    if (s == nullptr)
        return;
    int v = m_pScaleSpin->value();
    if (v < 2)
        v = 1;
    GUI::LogLine(QStringLiteral("CScaleAndSaveWindow::OnScaleFinished(): %1").arg(v));
    // Row 1 is the user entry, so UpdateControls() moves the combo box there after any typed
    // value.
    s->iScalePreset = 1;
    // At 100 percent the source size is copied instead of calculated, which leaves no room for a
    // rounding difference.
    if (v > 99) {
        s->fScale = ClampScale(1.0f);
        s->iDstWidth = s->iSrcWidth;
        s->iDstHeight = s->iSrcHeight;
    } else {
        // The sizes use the clamped scale, so a typed value can be raised: 1 percent of 2000 x
        // 1000 becomes 0.032 and 64 x 32, and the field then shows 3.
        s->fScale = ClampScale(float(v) / 100.0f);
        s->iDstWidth = Helper::Round(float(s->iSrcWidth) * s->fScale);
        s->iDstHeight = Helper::Round(float(s->iSrcHeight) * s->fScale);
    }
    CommitUserSize();
}

void CScaleAndSaveWindow::OnWidthFinished()
{
    SCropData* s = Settings();
    if (s == nullptr)
        return;
    const int lo = MinWidth(), hi = s->iSrcWidth;
    // std::clamp requires ordered bounds, but a source narrower than 32 has a minimum above its
    // own width. For a width of 20 the bounds are swapped to 20 and 32.
    const int c = std::clamp(m_pWidthSpin->value(), std::min(lo, hi), std::max(lo, hi));
    GUI::LogLine(QStringLiteral("CScaleAndSaveWindow::OnWidthFinished(): %1").arg(c));
    // Catches a source size that is not set, before it is used as a divisor.
    if (c < 1 || s->iSrcWidth < 1)
        return;
    s->iScalePreset = 1;
    if (c < s->iSrcWidth) {
        s->iDstWidth = c;
        const float r = float(c) / float(s->iSrcWidth);
        s->fScale = ClampScale(r);
        // The typed width stands unless the height minimum forced a larger scale. On 2000 x 100 a
        // typed 400 means 0.2, raised to 0.32, so the width must follow to 640 to keep the
        // proportions with a height of 32.
        if (s->fScale != r)
            s->iDstWidth = Helper::Round(float(s->iSrcWidth) * s->fScale);
        s->iDstHeight = Helper::Round(float(s->iSrcHeight) * s->fScale);
    } else {
        s->fScale = ClampScale(1.0f);
        s->iDstWidth = s->iSrcWidth;
        s->iDstHeight = s->iSrcHeight;
    }
    CommitUserSize();
}

// The same steps as OnWidthFinished() with the sides exchanged.
void CScaleAndSaveWindow::OnHeightFinished()
{
    SCropData* s = Settings();
    if (s == nullptr)
        return;
    const int lo = MinHeight(), hi = s->iSrcHeight;
    const int c = std::clamp(m_pHeightSpin->value(), std::min(lo, hi), std::max(lo, hi));
    GUI::LogLine(QStringLiteral("CScaleAndSaveWindow::OnHeightFinished(): %1").arg(c));
    if (c < 1 || s->iSrcHeight < 1)
        return;
    s->iScalePreset = 1;
    if (c < s->iSrcHeight) {
        s->iDstHeight = c;
        const float r = float(c) / float(s->iSrcHeight);
        s->fScale = ClampScale(r);
        s->iDstWidth = Helper::Round(float(s->iSrcWidth) * s->fScale);
        // The typed height gives way when the width minimum raised the scale: on 100 x 2000 a
        // typed 400 becomes 640, with a width of 32.
        if (s->fScale != r)
            s->iDstHeight = Helper::Round(float(s->iSrcHeight) * s->fScale);
    } else {
        s->fScale = ClampScale(1.0f);
        s->iDstWidth = s->iSrcWidth;
        s->iDstHeight = s->iSrcHeight;
    }
    CommitUserSize();
}

// Copies the settings into the controls and changes no setting itself. The blockers keep the spin
// boxes from announcing values that merely mirror the settings.
void CScaleAndSaveWindow::UpdateControls()
{
    const SCropData* s = Settings();
    if (s == nullptr)
        return;
    {
        const QSignalBlocker block(m_pScaleSpin);
        // The percentage is rounded for display only; a scale of 0.913 shows as 91 while the sizes
        // keep using the exact factor.
        m_pScaleSpin->setValue(Helper::Round(100.0f * s->fScale));
    }
    {
        const QSignalBlocker block(m_pWidthSpin);
        m_pWidthSpin->setValue(s->iDstWidth);
    }
    {
        const QSignalBlocker block(m_pHeightSpin);
        m_pHeightSpin->setValue(s->iDstHeight);
    }
    // A negative row means no selection is recorded, so the combo box is left alone.
    if (s->iScalePreset >= 0)
        GUI::SetCurrentIndex(m_pPresetCombo, s->iScalePreset, true);
}

// Moving the focus makes an edited spin box emit editingFinished once more. Unblocked, that would
// call its handler again, which leads through CommitUserSize() back to here. The blocks are lifted
// unconditionally, so a block a caller had set on these fields ends here too.
void CScaleAndSaveWindow::SelectSaveButton()
{
    QWidget* const fields[] = { m_pScaleSpin, m_pWidthSpin, m_pHeightSpin, m_pPresetCombo };
    for (QWidget* w : fields)
        w->blockSignals(true);
    m_pBottomControls->m_pSaveButton->setFocus();
    for (QWidget* w : fields)
        w->blockSignals(false);
}

void CScaleAndSaveWindow::OnSave()
{
    GUI::LogLine(QStringLiteral("CScaleAndSaveWindow::OnSave()"));
    // Nothing needs to be copied, as the chosen size is already in the crop window's settings; the
    // dialog result alone tells saving from going back.
    accept();
}

void CScaleAndSaveWindow::OnBack()
{
    GUI::LogLine(QStringLiteral("CScaleAndSaveWindow::OnBack()"));
    // Only the dialog result changes. Sizes set in the meantime stay in the crop window's
    // settings.
    reject();
}

void CScaleAndSaveWindow::showEvent(QShowEvent* event)
{
    GUI::LogLine(QStringLiteral("CScaleAndSaveWindow::QShowEvent()"));
    // The colour is resolved on each show rather than in the constructor, so a theme changed in
    // between is picked up.
    m_pSeparator->setStyleSheet(GUI::ResolveStyleSheet(QStringLiteral("background-color: #STYLE_BORDERCOLOR;")));
    // The settings may have changed while the window was hidden, so the fields are refreshed
    // before it appears, with the focus on the save button.
    UpdateControls();
    SelectSaveButton();
    GUI::CDialog::showEvent(event);
}
