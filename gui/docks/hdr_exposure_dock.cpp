// The exposure dock: 2000 boxes made once at start-up, filled and shown or
// hidden by the list update; the weight colours, the weight preset and the
// series-wide buttons, which it hands to the main window.

#include "engine/runtime/mp_tasks.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_exposure_groupbox.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_statistic.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/fusion_services.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

// The position in this table is the preset index that goes to FusionServices, to
// CalcGlobalHDRWeights() and into saved projects, so an entry added in the middle would shift the
// meaning of stored numbers. The macro only marks the keys for translation; tr(key) in the
// constructor looks them up.
const char* const c_aszPresetKeys[] = {
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset custom"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset equal"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset Luminance"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset Congruence"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset LuminanceCongruence"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset Master dominant"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset Dunkel dominant"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset Midtone dominant"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset Hell dominant"),
};

void LogStep(double stamp, const char* what)
{
    std::printf(" %d ms - %s\n", int(MP_GetElapsedMs(stamp)), what);
    std::fflush(stdout);
}

} // namespace

// Builds the fixed part of the dock: the preset group, the buttons and the end widget. No exposure
// box is made here; groupBox() makes them on demand and attachGroupBoxes() puts them in front of
// m_pListEnd.
HDRExposureDockWidget::HDRExposureDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    double stamp = MP_GetTimestamp();
    const bool large = GUI::IsLargeScreen();
    const int buttonHeight = large ? 40 : 32;

    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pContentLayout->setSpacing(5);
    m_pContentLayout->setContentsMargins(9, 11, 7, 11);

    auto* presets = new QGroupBox(tr("HDR WeightPresets"), this);
    presets->setToolTip(GUI::RichToolTip(tr("tooltip HDRWeightPreset Groupbox")));
    m_pContentLayout->addWidget(presets);
    auto* presetLayout = new QVBoxLayout(presets);
    presetLayout->setContentsMargins(4, large ? 7 : 1, 4, 5);
    m_pWeightPresetComboBox = new GUI::CComboBox(this, false);
    for (const char* key : c_aszPresetKeys)
        m_pWeightPresetComboBox->addItem(QIcon(), tr(key));
    m_pWeightPresetComboBox->setMaxVisibleItems(10);
    {
        // The start value is entry 1, equal weights, and not entry 0, which LoadProject() falls
        // back to. With signals blocked nobody hears of the change, so the index is handed to
        // FusionServices by a direct call below.
        const QSignalBlocker block(m_pWeightPresetComboBox);
        m_pWeightPresetComboBox->setCurrentIndex(1);
    }
    presetLayout->addWidget(m_pWeightPresetComboBox);
    // Every fusion run applies the preset the combo box shows.
    FusionServices::SetWeightPreset(m_pWeightPresetComboBox->currentIndex());
    // Slots run in the order they were connected, so FusionServices already holds the new preset
    // when comboBoxIndexChanged() recalculates the weights.
    connect(m_pWeightPresetComboBox, &QComboBox::currentIndexChanged, this,
            [](int index) { FusionServices::SetWeightPreset(index); });
    connect(m_pWeightPresetComboBox, &QComboBox::currentIndexChanged, this,
            &HDRExposureDockWidget::comboBoxIndexChanged);
    // The group is out of sight, yet its combo box remains the place where the preset is kept:
    // saving, loading and weightPresetIndex() use it.
    presets->hide();
    LogStep(stamp, "HDRWeightPresets");

    auto makeButton = [&](const QString& text, const char* icon, const char* tip, void (HDRExposureDockWidget::*slot)()) {
        auto* button = new QPushButton(text, this);
        button->setIcon(GUI::ThemeIcon(QString::fromLatin1(icon)));
        button->setFixedHeight(buttonHeight);
        button->setToolTip(GUI::RichToolTip(tr(tip)));
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    m_pContentLayout->addWidget(makeButton(QStringLiteral("  ") + tr("Unbenutzte Bilder entfernen"),
                                           "SignifikanzCheck", QT_TRANSLATE_NOOP("HDRExposureDockWidget", "tooltip Unbenutzte Bilder entfernen button"),
                                           &HDRExposureDockWidget::removeUnused));
    auto* skipRow = new QHBoxLayout();
    m_pContentLayout->addLayout(skipRow);
    skipRow->addWidget(makeButton(QString(), "SkipImage1", QT_TRANSLATE_NOOP("HDRExposureDockWidget", "tooltip alle Bilder aktivieren button"),
                                  &HDRExposureDockWidget::skipImagesNone));
    skipRow->addWidget(makeButton(QString(), "SkipImage2", QT_TRANSLATE_NOOP("HDRExposureDockWidget", "tooltip jedes 2te Bild deaktivieren button"),
                                  &HDRExposureDockWidget::skipImagesSecond));
    skipRow->addWidget(makeButton(QString(), "SkipImage3", QT_TRANSLATE_NOOP("HDRExposureDockWidget", "tooltip jedes 3te Bild deaktivieren button"),
                                  &HDRExposureDockWidget::skipImagesThird));
    m_pContentLayout->addSpacing(8);
    m_pContentLayout->addWidget(makeButton(QStringLiteral("  ") + tr("Reihenfolge umkehren"),
                                           "ExposureSeriesInvertOrder", QT_TRANSLATE_NOOP("HDRExposureDockWidget", "tooltip Reihenfolge umkehren button"),
                                           &HDRExposureDockWidget::invertOrder));
    m_pContentLayout->addSpacing(8);

    // Made once and kept, as groupBox() gives the same text to each box it creates; it has to be
    // set before the first box is made.
    m_sGroupBoxTip = GUI::RichToolTip(tr("tooltip Belichtungsreihenbild an/aus"));

    stamp = MP_GetTimestamp();
    m_pListEnd = new QWidget(this);
    m_pListEnd->setFixedHeight(200);
    m_pListEnd->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    m_pContentLayout->addWidget(m_pListEnd);
    LogStep(stamp, "spacerItem");
}

HDRExposureDockWidget::~HDRExposureDockWidget()
{
    FusionServices::SetWeightPreset(-1);
    const double stamp = MP_GetTimestamp();
    // Boxes made but not yet attached have no parent and would leak without this loop. Attached
    // ones belong to the content widget, which still exists here; deleting a child takes it out of
    // its parent, so it is not deleted twice.
    for (int i = m_iCreatedGroupBoxes - 1; i >= 0; --i) {
        delete m_pExposureGroupBoxes[i];
        m_pExposureGroupBoxes[i] = nullptr;
    }
    std::printf("~HDRExposureDockWidget: %d ms\n", int(MP_GetElapsedMs(stamp)));
    std::fflush(stdout);
}

void HDRExposureDockWidget::infoText(QString& text)
{
    text = tr("HDRExposureDockWidget tarvo");
}

void HDRExposureDockWidget::SaveProject(QSettings* settings, const QString& /*dataFolder*/)
{
    if (settings)
        settings->setValue(QStringLiteral("ExposureDock/Preset"), m_pWeightPresetComboBox->currentIndex());
}

// Without settings or a stored value the index is 0, the custom preset. It goes through
// ResetPresetToIndex(), so loading a project changes the selector and the services but does not
// recalculate the weights of the series.
void HDRExposureDockWidget::LoadProject(QSettings* settings, const QString& /*dataFolder*/)
{
    const int index = settings ? settings->value(QStringLiteral("ExposureDock/Preset"), 0).toInt() : 0;
    ResetPresetToIndex(index);
}

CExposureSeries* HDRExposureDockWidget::series() const
{
    return g_pMainWindow ? g_pMainWindow->m_pExposureSeries : nullptr;
}

// Creates boxes on demand although it is const, and fills the array without gaps: with 3 boxes
// made, groupBox(5) makes 3, 4 and 5 and returns the last. Entries below m_iCreatedGroupBoxes are
// therefore valid pointers, which the loops in this class rely on. An index out of range gives
// null.
HDRExposureGroupBox* HDRExposureDockWidget::groupBox(int index) const
{
    if (index < 0 || index >= kGroupBoxCount)
        return nullptr;
    // Each box is one widget drawing its controls. The boxes wait outside the
    // window until a list needs them: a widget made under the window's style
    // sheet matches its rules at once, which costs more than making it. A list
    // update moves the boxes it uses into the content widget, in order, and
    // connects them (unused boxes send nothing).
    for (; m_iCreatedGroupBoxes <= index; ++m_iCreatedGroupBoxes) {
        auto* box = new HDRExposureGroupBox(nullptr);
        box->setToolTip(m_sGroupBoxTip);
        // Polished when shown; pending requests would slow down every later
        // deletion of a widget.
        QCoreApplication::removePostedEvents(box, QEvent::PolishRequest);
        // after a list update every box beyond the list is an empty one
        if (m_bListUpdated)
            box->setExposure(nullptr, false);
        m_pExposureGroupBoxes[m_iCreatedGroupBoxes] = box;
    }
    return m_pExposureGroupBoxes[index];
}

// m_iAttachedGroupBoxes only grows, so each box is connected and inserted once; a shorter list
// leaves its surplus boxes attached but hidden.
void HDRExposureDockWidget::attachGroupBoxes(int count)
{
    count = std::min(count, kGroupBoxCount);
    if (m_iAttachedGroupBoxes >= count)
        return;
    // Each insertion pushes the end widget down by one, and the position moves along: with the end
    // widget at 6, two new boxes land at 6 and 7 and the end widget at 8. This keeps the layout
    // order equal to the array order.
    int at = m_pContentLayout->indexOf(m_pListEnd);
    for (; m_iAttachedGroupBoxes < count; ++m_iAttachedGroupBoxes) {
        HDRExposureGroupBox* box = groupBox(m_iAttachedGroupBoxes);
        connectGroupBox(box);
        m_pContentLayout->insertWidget(at++, box);
    }
}

// Must run once per box, since a second connection would call each slot twice. When the dock's
// parent is not the main window, the dock's own three connections remain.
void HDRExposureDockWidget::connectGroupBox(HDRExposureGroupBox* box)
{
    // The boxes report to the main window's slots of the same names.
    if (auto* window = qobject_cast<HDRMainWindow*>(parentWidget())) {
        connect(box, &HDRExposureGroupBox::activateExposure, window, &HDRMainWindow::activateExposure);
        connect(box, &HDRExposureGroupBox::syntheticExposure, window, &HDRMainWindow::syntheticExposure);
        connect(box, &HDRExposureGroupBox::deleteExposure, window, &HDRMainWindow::deleteExposure);
        connect(box, &HDRExposureGroupBox::displayExposureColour, window, &HDRMainWindow::displayExposureColour);
        connect(box, &HDRExposureGroupBox::displayExposureWeightmap, window, &HDRMainWindow::displayExposureWeightmap);
        connect(box, &HDRExposureGroupBox::globalWeightChanged, window, &HDRMainWindow::globalWeightChanged);
        connect(box, &HDRExposureGroupBox::synExposureValueChanged, window, &HDRMainWindow::synExposureValueChanged);
    }
    connect(box, &HDRExposureGroupBox::displayExposureColour, this, &HDRExposureDockWidget::resetLabelHighlights);
    connect(box, &HDRExposureGroupBox::displayExposureWeightmap, this, &HDRExposureDockWidget::resetLabelHighlights);
    connect(box, &HDRExposureGroupBox::selectWeightColor, this, &HDRExposureDockWidget::selectWeightColor);
}

// Binds box i to image i of the series. With refreshOnly the boxes just renew their pictures;
// otherwise each created box is refilled. With 3 images, boxes 0 to 2 show them, box 3 is the add
// entry and boxes from 4 on are emptied and hidden. A full update with a null or empty series
// empties the list.
void HDRExposureDockWidget::updateExposureList(CExposureSeries* series, bool refreshOnly)
{
    const int count = series ? int(series->m_vExposures.size()) : 0;
    if (series && (!refreshOnly || count > 0))
        attachGroupBoxes(refreshOnly ? count : count + 1);
    if (refreshOnly) {
        if (!series)
            return;
        for (int i = 0; i < count && i < kGroupBoxCount; ++i)
            groupBox(i)->setExposure(series->m_vExposures[i], true);
    } else if (count > 0) {
        const int h = groupBox(0)->height();
        m_iShownGroupBoxes = 0;
        // The boxes of the images and the "add" entry after them.
        groupBox(std::min(count, kGroupBoxCount - 1));
        for (int i = 0; i < m_iCreatedGroupBoxes; ++i) {
            HDRExposureGroupBox* box = m_pExposureGroupBoxes[i];
            if (i < count) {
                box->setExposure(series->m_vExposures[i], false);
                ++m_iShownGroupBoxes;
            } else if (i == count && i < kGroupBoxCount - 1) {
                // The last array slot is not used for the add entry: with kGroupBoxCount - 1
                // images the list ends without one.
                box->setAddImageEntry();
                ++m_iShownGroupBoxes;
            } else {
                box->setExposure(nullptr, false);
            }
        }
        m_sBaseTitle = tr("Bildsequenz mit %n Bild(ern)", "", count);
        // At least as high as the buttons, the boxes and the end spacer need:
        // a shorter content squeezes the boxes over each other once shown.
        m_pContentLayout->invalidate();
        m_pContentWidget->setFixedHeight(
            std::max((h + 20) * m_iShownGroupBoxes, m_pContentLayout->totalMinimumSize().height()));
    } else {
        for (HDRExposureGroupBox* box : createdGroupBoxes())
            box->setExposure(nullptr, false);
        m_sBaseTitle = tr("Bildsequenz");
    }
    if (!refreshOnly)
        m_bListUpdated = true;
    // The first image cannot move up and the last cannot move down; a single image gets both
    // buttons disabled. The pointers are valid because attachGroupBoxes() has made a box for each
    // index reached here.
    for (int i = 0; i < count && i < kGroupBoxCount; ++i)
        m_pExposureGroupBoxes[i]->setMoveButtonsEnabled(i > 0, i < count - 1);
}

// The upper bound is inclusive, so the add entry behind the last image is covered too: 3 images
// and 10 boxes clear 0 to 3. Without any box the bound is -1 and nothing happens.
void HDRExposureDockWidget::resetLabelHighlights()
{
    CExposureSeries* s = series();
    const int last = s ? std::min(int(s->m_vExposures.size()), m_iCreatedGroupBoxes - 1) : m_iCreatedGroupBoxes - 1;
    for (int i = 0; i <= last; ++i)
        m_pExposureGroupBoxes[i]->setLabelHighlights(false, false);
}

// Resets the flag alone. What depends on it, such as the delete button and the exposure slider,
// changes when setExposure() next fills the box.
void HDRExposureDockWidget::ClearAllSelectedExposureDockStates(CExposureSeries* series)
{
    const int count = series ? std::min(int(series->m_vExposures.size()), m_iCreatedGroupBoxes) : 0;
    for (int i = 0; i < count; ++i)
        m_pExposureGroupBoxes[i]->m_bSelected = false;
}

void HDRExposureDockWidget::clearWeightColors()
{
    for (HDRExposureGroupBox* box : createdGroupBoxes())
        if (box->weightColor() != -1)
            box->setWeightColor(-1);
}

// Unmarked boxes carry -1, so a negative colour must not match. The mark belongs to the box, not
// to the image: after a refill the result is whatever exposure the box holds now.
CExposure* HDRExposureDockWidget::getWeightColorExposure(int colour) const
{
    for (const HDRExposureGroupBox* box : createdGroupBoxes())
        if (box->weightColor() == colour && colour >= 0)
            return box->exposure();
    return nullptr;
}

// Moves a colour to one exposure. The box showing it gets the mark and another holder of the same
// colour loses it, so colour 1 going from box 2 to box 5 leaves one green field. A null exposure
// matches no box and removes the colour altogether.
void HDRExposureDockWidget::setWeightColorExposure(int colour, CExposure* exposure)
{
    if (colour < 0 || colour > 2)
        return;
    // isHidden() tells whether the box itself was hidden as an empty one, whether or not the dock
    // is open; isVisible() would fail for a closed dock.
    auto shows = [this](CExposure* e) {
        for (const HDRExposureGroupBox* box : createdGroupBoxes())
            if (box->exposure() == e && !box->isHidden())
                return true;
        return false;
    };
    // The mark lives in the box: an image of the series not listed yet is
    // listed first.
    CExposureSeries* s = series();
    if (exposure && !shows(exposure) && s && s->m_vExposures.contains(exposure))
        updateExposureList(s, false);
    for (HDRExposureGroupBox* box : createdGroupBoxes()) {
        const bool target = exposure && box->exposure() == exposure && !box->isHidden();
        if (target && box->weightColor() != colour)
            box->setWeightColor(colour);
        else if (!target && box->weightColor() == colour)
            box->setWeightColor(-1);
    }
}

// The position found here is also the image's index in the series, which the move buttons depend
// on.
int HDRExposureDockWidget::indexOfGroupBox(QObject* box) const
{
    for (int i = 0; i < m_iCreatedGroupBoxes; ++i)
        if (m_pExposureGroupBoxes[i] == box)
            return i;
    return -1;
}

void HDRExposureDockWidget::scrollToTop()
{
    m_pScrollArea->verticalScrollBar()->setValue(0);
}

int HDRExposureDockWidget::weightPresetIndex() const
{
    return m_pWeightPresetComboBox->currentIndex();
}

// Blocking the signal keeps comboBoxIndexChanged() from recalculating the weights, but it also
// cuts the connection to FusionServices, hence the direct call. The index is read back from the
// combo box, which falls to -1 for a number outside its list.
void HDRExposureDockWidget::ResetPresetToIndex(int idx)
{
    {
        const QSignalBlocker block(m_pWeightPresetComboBox);
        m_pWeightPresetComboBox->setCurrentIndex(idx);
    }
    FusionServices::SetWeightPreset(m_pWeightPresetComboBox->currentIndex());
}

void HDRExposureDockWidget::GetAnalyseExposureValues(f32* sharpness, f32* shadow, f32* light)
{
    if (sharpness)
        *sharpness = 0.25f;
    if (shadow)
        *shadow = 0.02f;
    if (light)
        *light = 0.9f;
}

// Toggles the mark of the box that sent the signal, so it has to be reached through a signal for
// sender() to work. An unmarked box takes the lowest free colour: with 0 and 2 in use it gets 1.
// With all three in use, the holder of 2 gives it up. The closing signal goes out even without a
// known sender.
void HDRExposureDockWidget::selectWeightColor()
{
    auto* from = qobject_cast<HDRExposureGroupBox*>(sender());
    if (from && indexOfGroupBox(from) >= 0) {
        if (from->weightColor() == -1) {
            int chosen = -1;
            for (int c = 0; c < 3 && chosen < 0; ++c) {
                bool used = false;
                for (const HDRExposureGroupBox* box : createdGroupBoxes())
                    used = used || box->weightColor() == c;
                if (!used)
                    chosen = c;
            }
            if (chosen < 0) {
                for (HDRExposureGroupBox* box : createdGroupBoxes())
                    if (box->weightColor() == 2)
                        box->setWeightColor(-1);
                chosen = 2;
            }
            from->setWeightColor(chosen);
        } else {
            from->setWeightColor(-1);
        }
    }
    emit weightColorSelected();
}

// Green goes to the active image nearest the master, red to the nearest active one before it and
// blue to the nearest after it. At equal distance the lower index wins: with five images, active
// except for the master at 2, green is 1, red 0 and blue 3. Old marks are cleared first, so an
// early return leaves the list unmarked.
void HDRExposureDockWidget::assignDefaultWeightColors()
{
    clearWeightColors();
    CExposureSeries* s = series();
    if (!s)
        return;
    const QVector<CExposure*>& list = s->m_vExposures;
    const int count = std::min(int(list.size()), kGroupBoxCount);
    int master = -1;
    for (int i = 0; i < count && master < 0; ++i)
        if (list[i]->m_bMaster)
            master = i;
    // Without a master nothing is coloured.
    if (master < 0)
        return;
    int green = -1;
    for (int d = 0; green < 0 && d < count; ++d)
        for (int i : {master - d, master + d})
            if (green < 0 && i >= 0 && i < count && list[i]->m_bActive)
                green = i;
    if (green < 0)
        return;
    groupBox(green)->setWeightColor(1);
    for (int i = green - 1; i >= 0; --i)
        if (list[i]->m_bActive) {
            groupBox(i)->setWeightColor(0);
            break;
        }
    for (int i = green + 1; i < count; ++i)
        if (list[i]->m_bActive) {
            groupBox(i)->setWeightColor(2);
            break;
        }
}

void HDRExposureDockWidget::comboBoxIndexChanged(int index)
{
    CExposureSeries* s = series();
    // Without a series, or without an image, only the selector changes.
    if (!s || s->m_vExposures.isEmpty())
        return;
    s->CalcGlobalHDRWeights(index);
    CExposure* first = s->m_vExposures[0];
    HDRExposureGroupBox* box = groupBox(0);
    // setValueRel() moves the slider without reporting, so the report is sent by hand below.
    // Before that the stored weight is set to -1, outside the slider's range of 0 to 1, so the
    // reported value differs from it.
    box->m_pWeightSlider->setValueRel(first->m_fGlobalWeight);
    first->m_fGlobalWeight = -1.0f;
    box->sliderWeightValueChanged();
    // Refills the list so that the other sliders take the recalculated weights as well.
    updateExposureList(s, false);
}

void HDRExposureDockWidget::refreshWeightColorsWhileEditing()
{
    if (g_pMainWindow && g_pMainWindow->editWeightMapsAct && g_pMainWindow->editWeightMapsAct->isChecked())
        g_pMainWindow->weightColorSelected(false);
}

void HDRExposureDockWidget::invertOrder()
{
    if (g_pMainWindow)
        g_pMainWindow->invertExposureOrder();
    // Called after the inversion, so that the colours follow the new order.
    refreshWeightColorsWhileEditing();
}

void HDRExposureDockWidget::removeUnused()
{
    // Called before the removal, while the unused images are still in the list.
    refreshWeightColorsWhileEditing();
    if (g_pMainWindow)
        g_pMainWindow->removeUnusedExposures();
}

void HDRExposureDockWidget::removeUnusedClear()
{
    refreshWeightColorsWhileEditing();
}

void HDRExposureDockWidget::skipImagesNone()
{
    if (g_pMainWindow)
        g_pMainWindow->setSkipImages(1);
}

void HDRExposureDockWidget::skipImagesSecond()
{
    if (g_pMainWindow)
        g_pMainWindow->setSkipImages(2);
}

void HDRExposureDockWidget::skipImagesThird()
{
    if (g_pMainWindow)
        g_pMainWindow->setSkipImages(3);
}

void HDRExposureDockWidget::resetAnalyseExposureSeries()
{
    refreshWeightColorsWhileEditing();
    if (g_pMainWindow)
        g_pMainWindow->activateAllExposures();
}

void HDRExposureDockWidget::analyseExposureSeries()
{
    // The count is optional: without a statistic object the analysis is started just the same.
    if (g_pMainWindow && g_pMainWindow->m_pHDRStatistic)
        g_pMainWindow->m_pHDRStatistic->count(QStringLiteral("m_iAnalyseExposureSeries"), 1);
    refreshWeightColorsWhileEditing();
    if (g_pMainWindow)
        g_pMainWindow->analyseExposureSeries();
}
