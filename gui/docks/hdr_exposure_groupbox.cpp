/*
 * Runs one entry of the exposure list as a single widget whose pictures, buttons, check box and
 * sliders are light part objects that it lays out, paints and hit-tests itself. setExposure() or
 * setAddImageEntry() decides which parts show, layoutParts() gives them rectangles, and painting
 * and mouse handling work from those, so a change of visibility needs a new layout. Slider and
 * picture actions leave the box as signals with its exposure, while filling it stays silent. The
 * functions near the end copy an image or weight mask into the shared paint buffer and open the
 * painter on it.
 */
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
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

#include <QAction>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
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

// The texts are translated on the first call and kept, so that call must come after the
// application object and its translators exist; a later change of language does not reach them.
// Free functions have no tr() of their own, so the lookup uses the context of HDRExposureGroupBox.
const SBoxResources& Resources()
{
    static const SBoxResources r = [] {
        SBoxResources s;
        s.master = HDRExposureGroupBox::tr("Master");
        s.synthetic = HDRExposureGroupBox::tr("Synthetisch");
        s.addEntry = HDRExposureGroupBox::tr("Bildebene hinzufügen");
        s.tipImage = GUI::RichToolTip(HDRExposureGroupBox::tr("tooltip Belichtungsreihenbild Tarvo"));
        s.tipWeightMap = GUI::RichToolTip(HDRExposureGroupBox::tr("tooltip Gewichtungsbild Tarvo"));
        s.tipColour = GUI::RichToolTip(HDRExposureGroupBox::tr("tooltip Gewichtungsfarbe Tarvo"));
        s.tipUp = GUI::RichToolTip(HDRExposureGroupBox::tr("Tooltip Bild nach oben"));
        s.tipDown = GUI::RichToolTip(HDRExposureGroupBox::tr("Tooltip Bild nach unten"));
        s.tipTransferImage = GUI::RichToolTip(HDRExposureGroupBox::tr("tooltip HDR Fusion SelectivePainter TransferImage Button"));
        s.tipTransferMask = GUI::RichToolTip(HDRExposureGroupBox::tr("tooltip HDR Fusion SelectivePainter TransferMask Button"));
        s.tipSynthetic = GUI::RichToolTip(HDRExposureGroupBox::tr("tooltip Synthetisch checkbox"));
        s.tipDelete = GUI::RichToolTip(HDRExposureGroupBox::tr("Bild entfernen"));
        s.tipWeight = GUI::RichToolTip(HDRExposureGroupBox::tr("tooltip Global weight tarvo slider"));
        s.tipExposureValue = GUI::RichToolTip(HDRExposureGroupBox::tr("tooltip EV Tarvo slider"));
        s.weightTitle = HDRExposureGroupBox::tr("Globales Gewicht");
        s.weightLeft = HDRExposureGroupBox::tr("schwach");
        s.weightRight = HDRExposureGroupBox::tr("stark");
        s.evTitle = HDRExposureGroupBox::tr("Belichtungswert");
        s.evLeft = HDRExposureGroupBox::tr("dunkel");
        s.evRight = HDRExposureGroupBox::tr("hell");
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
    return GUI::ScreenBaseSize();
}

} // namespace

// ---- the parts ----

void CExposureBoxPart::changed() const
{
    // A part has no widget of its own, so its change repaints the box. Qt merges repeated update()
    // calls into one paint event, which keeps changing many parts in a row cheap.
    m_pBox->update();
}

// Sets the flag and repaints but leaves the rectangles alone, and a part that was hidden at the
// last layout has an empty one. The caller has to run layoutParts() once its changes are complete.
void CExposureBoxPart::setVisible(bool visible)
{
    if (m_bHidden != !visible) {
        m_bHidden = !visible;
        changed();
    }
}

// A part works when both its own flag and the box allow it. Unticking a QGroupBox disables its
// child widgets, and parts are not among them, so activateClicked() and setExposure() pass the
// tick on by hand.
bool CExposureBoxPart::isEnabled() const
{
    return m_bEnabled && m_pBox->isEnabled();
}

void CExposureBoxPart::setEnabled(bool enabled)
{
    if (m_bEnabled != enabled) {
        m_bEnabled = enabled;
        changed();
    }
}

void CExposureBoxPart::setText(const QString& text)
{
    if (m_sText != text) {
        m_sText = text;
        changed();
    }
}

void CExposureBoxCheckBox::setChecked(bool checked)
{
    if (m_bChecked != checked) {
        m_bChecked = checked;
        changed();
    }
}

void CExposureBoxPicture::setPixmap(const QPixmap& pixmap)
{
    m_Pixmap = pixmap;
    changed();
}

void CExposureBoxPicture::clear()
{
    m_Pixmap = QPixmap();
    changed();
}

void CExposureBoxPicture::setHighlighted(bool on)
{
    Highlight(on, [this](bool selected) { setSelectionStyle(selected); });
}

void CExposureBoxPicture::setSelectionStyle(bool selected)
{
    if (m_bFramed != selected) {
        m_bFramed = selected;
        changed();
    }
}

// The slider starts at its minimum, which is also the default until setDefaultValue() is called.
// The last argument is a member function of the box that setValueReported() calls in place of a
// signal.
CExposureBoxSlider::CExposureBoxSlider(HDRExposureGroupBox* box, const QString& title, const QString& left,
                                       const QString& right, int minimum, int maximum, int singleStep,
                                       QColor grooveFrom, QColor grooveTo, void (HDRExposureGroupBox::*reported)())
    : CExposureBoxPart(box)
    , m_sTitle(title)
    , m_sLeft(left)
    , m_sRight(right)
    , m_GrooveFrom(grooveFrom)
    , m_GrooveTo(grooveTo)
    , m_iMinimum(minimum)
    , m_iMaximum(maximum)
    , m_iSingleStep(singleStep)
    , m_iValue(minimum)
    , m_iDefault(minimum)
    , m_iLastReported(HDRSlider::kNoneReported)
    , m_pReported(reported)
{
}

void CExposureBoxSlider::setDefaultValue(int value)
{
    m_iDefault = std::clamp(value, m_iMinimum, m_iMaximum);
}

// Clamps and repaints without reporting; dragging goes through here, so the box sends nothing
// while the handle is moving.
void CExposureBoxSlider::setValue(int value)
{
    value = std::clamp(value, m_iMinimum, m_iMaximum);
    if (m_iValue != value) {
        m_iValue = value;
        changed();
    }
}

// Maps the range to 0 to 1: 25 on the weight slider (0 to 100) gives 0.25, and 0 on the exposure
// slider (-100 to 100) gives 100 / 200 = 0.5. An empty range gives 0 instead of a division by
// zero.
float CExposureBoxSlider::valueRel() const
{
    const int span = m_iMaximum - m_iMinimum;
    return span == 0 ? 0.0f : float(double(m_iValue - m_iMinimum) / double(span));
}

void CExposureBoxSlider::setValueRel(float t)
{
    setValue(HDRSlider::RelToValue(m_iMinimum, m_iMaximum, 1, t));
}

// Used for changes by the user. It reports when the clamped value differs from the last one
// reported, so a further notch at 100 stays quiet once 100 was sent. The value is stored before
// the call, so a nested call with the same value ends there.
void CExposureBoxSlider::setValueReported(int value)
{
    setValue(value);
    if (m_iValue != m_iLastReported) {
        m_iLastReported = m_iValue;
        (m_pBox->*m_pReported)();
    }
}

// One text line for the title, a gap of 2 and a groove 20 high. With a font height of 16 the
// groove starts 18 below the slider's top, and the full height of 2 * 16 + 24 = 56 leaves room for
// the captions. Painting, pressing and dragging have to agree on this rectangle.
QRect CExposureBoxSlider::grooveRect() const
{
    const int text = m_pBox->fontMetrics().height();
    return QRect(m_Rect.left(), m_Rect.top() + text + 2, m_Rect.width(), 20);
}

// Serves both painting and measuring, so dragSliderTo() calculates with the handle the user sees.
// The style is asked for the handle alone because paintSlider() draws the groove itself.
void CExposureBoxSlider::initStyleOption(QStyleOptionSlider* option) const
{
    option->rect = grooveRect();
    option->palette = m_pBox->palette();
    option->direction = m_pBox->layoutDirection();
    option->fontMetrics = m_pBox->fontMetrics();
    option->state = QStyle::State_Horizontal;
    if (isEnabled())
        option->state |= QStyle::State_Enabled;
    option->orientation = Qt::Horizontal;
    option->minimum = m_iMinimum;
    option->maximum = m_iMaximum;
    option->sliderPosition = option->sliderValue = m_iValue;
    option->singleStep = m_iSingleStep;
    option->subControls = QStyle::SC_SliderHandle;
}

// ---- the box ----

HDRExposureGroupBox::HDRExposureGroupBox(QWidget* parent)
    : QGroupBox(parent)
{
    const SBoxResources& r = Resources();
    const bool large = GUI::IsLargeScreen();
    // clicked() comes from the user and not from setChecked(), so filling the box does not
    // activate or deactivate an exposure.
    connect(this, &QGroupBox::clicked, this, &HDRExposureGroupBox::activateClicked);
    setFixedWidth(256 + ScreenExtra());

    const QSize label = HDRExposureLabel::DefaultSize();
    const int side = large ? 24 : 18;
    const int transferHeight = large ? 32 : 24;
    // Each part goes into m_lstParts, which owns it and whose order decides the hit test in
    // partAt(). The typed pointers kept in the members refer to the same objects and must not be
    // deleted separately.
    auto add = [this](auto* part, QSize size, const QString& tip) {
        part->m_Size = size;
        part->setToolTip(tip);
        m_lstParts.append(part);
        return part;
    };
    using Box = HDRExposureGroupBox;
    m_pImageLabel = add(new CExposureBoxPicture(this), label, r.tipImage);
    m_pWeightMapLabel = add(new CExposureBoxPicture(this), label, r.tipWeightMap);
    m_pWeightColorLabel = add(new CExposureBoxPart(this), QSize(24, label.height()), r.tipColour);
    m_pUpButton = add(new CExposureBoxButton(this, r.up, &Box::upButtonClicked), QSize(side, side), r.tipUp);
    m_pDownButton = add(new CExposureBoxButton(this, r.down, &Box::downButtonClicked), QSize(side, side), r.tipDown);
    m_pTransferImageButton = add(new CExposureBoxButton(this, r.transferImage, &Box::selectivePainterOpenTransferImage),
                                 QSize(label.width(), transferHeight), r.tipTransferImage);
    m_pTransferMaskButton = add(new CExposureBoxButton(this, r.transferMask, &Box::selectivePainterOpenTransferMask),
                                QSize(label.width(), transferHeight), r.tipTransferMask);
    m_pColorSpacerLabel = add(new CExposureBoxPart(this), QSize(24, 0), QString());
    m_pButtonSpacerLabel = add(new CExposureBoxPart(this), QSize(side, 0), QString());
    m_pMasterLabel = add(new CExposureBoxPart(this), QSize(), QString());
    m_pMasterLabel->setText(r.master);
    m_pSyntheticCheckBox = add(new CExposureBoxCheckBox(this), QSize(), r.tipSynthetic);
    m_pSyntheticCheckBox->setText(r.synthetic);
    m_pDeleteButton = add(new CExposureBoxButton(this, r.remove, &Box::deleteClicked), QSize(side, side), r.tipDelete);
    const int sliderWidth = 246 + ScreenExtra();
    m_pWeightSlider = add(new CExposureBoxSlider(this, r.weightTitle, r.weightLeft, r.weightRight, 0, 100, 5,
                                                 QColor(0x3f, 0x3f, 0x3f), QColor(0xbf, 0xbf, 0xbf),
                                                 &Box::sliderWeightValueChanged),
                          QSize(sliderWidth, 0), r.tipWeight);
    m_pWeightSlider->setDefaultValue(50);
    m_pExposureValueSlider = add(new CExposureBoxSlider(this, r.evTitle, r.evLeft, r.evRight, -100, 100, 10,
                                                        QColor(0x0f, 0x0f, 0x0f), QColor(0xef, 0xef, 0xef),
                                                        &Box::sliderSynExposureValueChanged),
                                 QSize(sliderWidth, 0), r.tipExposureValue);
    m_pExposureValueSlider->setDefaultValue(0);
    m_pBottomSpacer = add(new CExposureBoxPart(this), QSize(0, 80), QString());

    m_pMasterLabel->hide();
    m_pSyntheticCheckBox->hide();
    m_pDeleteButton->hide();
    m_pExposureValueSlider->hide();
    setCheckable(false);
    setChecked(false);
    setEnabled(false);
    // Empty until the dock's first list update fills it.
    hide();
    // Must stay behind the creation of the parts, since it reads their pointers without testing
    // them.
    layoutParts();
}

HDRExposureGroupBox::~HDRExposureGroupBox()
{
    qDeleteAll(m_lstParts);
}

// Stacks the rows from top to bottom with a running y and fixes the height of the box to the
// result. A row without a visible part takes no space. It has to run after parts are shown or
// hidden and after a text, the font or the margins change, because label widths are measured here.
void HDRExposureGroupBox::layoutParts()
{
    const bool large = GUI::IsLargeScreen();
    const QMargins frame = contentsMargins();
    const QFontMetrics fm = fontMetrics();
    const int spacing = 5;
    const int left = frame.left() + 4;
    const int right = width() - frame.right() - 4;
    int y = frame.top() + (large ? 10 : 5);
    // A hidden part gets an empty rectangle and reports a width of 0, so the parts after it close
    // up to the left and partAt() cannot hit it.
    auto place = [](CExposureBoxPart* part, int x, int top) {
        part->m_Rect = part->isHidden() ? QRect() : QRect(QPoint(x, top), part->m_Size);
        return part->isHidden() ? 0 : part->m_Size.width();
    };
    auto shown = [](std::initializer_list<const CExposureBoxPart*> parts) {
        return std::any_of(parts.begin(), parts.end(), [](const CExposureBoxPart* p) { return !p->isHidden(); });
    };
    for (CExposureBoxPart* part : std::as_const(m_lstParts))
        part->m_Rect = QRect();

    // row 1: thumbnail, weight map, colour field, the move buttons above each other
    if (shown({m_pImageLabel, m_pWeightMapLabel, m_pWeightColorLabel, m_pUpButton, m_pDownButton})) {
        const int top = y + 1;
        int x = left;
        for (CExposureBoxPart* part : {static_cast<CExposureBoxPart*>(m_pImageLabel),
                                       static_cast<CExposureBoxPart*>(m_pWeightMapLabel), m_pWeightColorLabel})
            if (const int w = place(part, x, top))
                x += w + 2;
        place(m_pUpButton, x, top);
        place(m_pDownButton, x, top + m_pImageLabel->height() - m_pDownButton->height());
        y = top + m_pImageLabel->height() + 1 + spacing + 4;
    }
    // row 2: the transfer buttons
    if (shown({m_pTransferImageButton, m_pTransferMaskButton})) {
        int x = left;
        for (CExposureBoxPart* part : {m_pTransferImageButton, m_pTransferMaskButton})
            if (const int w = place(part, x, y))
                x += w + 2;
        y += m_pTransferImageButton->height() + spacing;
    }
    // row 3: "Master" or the check box, the delete button on the right
    if (shown({m_pMasterLabel, m_pSyntheticCheckBox, m_pDeleteButton})) {
        // These sizes depend on text and font and are worked out on each layout. The check box
        // needs its text plus the indicator the style draws and a gap of 6; the row is as high as
        // the taller of text and delete button.
        const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, nullptr) + 6;
        const int row = std::max(fm.height() + 4, m_pDeleteButton->height());
        m_pMasterLabel->m_Size = QSize(fm.horizontalAdvance(m_pMasterLabel->text()) + 8, row);
        m_pSyntheticCheckBox->m_Size = QSize(fm.horizontalAdvance(m_pSyntheticCheckBox->text()) + indicator, row);
        int x = left;
        x += place(m_pMasterLabel, x, y);
        place(m_pSyntheticCheckBox, x, y);
        place(m_pDeleteButton, right - m_pDeleteButton->width(), y + (row - m_pDeleteButton->height()) / 2);
        y += row + spacing;
    }
    // the sliders: title and value, groove, the captions at both ends
    for (CExposureBoxSlider* slider : {m_pWeightSlider, m_pExposureValueSlider}) {
        slider->m_Size = QSize(std::min(slider->m_Size.width(), right - left), 2 * fm.height() + 24);
        if (place(slider, left, y))
            y += slider->height() + spacing;
    }
    if (place(m_pBottomSpacer, left, y))
        y += m_pBottomSpacer->height() + spacing;
    // y already holds the gap after the last row, so that gap is taken off before the bottom
    // margin of 5 and the frame are added. The dock's layout and updateExposureList() go by this
    // height.
    setFixedHeight(y - spacing + 5 + frame.bottom());
    update();
}

bool HDRExposureGroupBox::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Qt knows nothing of the parts, so the one under the cursor is looked up here. Passing
        // its rectangle makes the tip vanish when the cursor leaves the part. Elsewhere QGroupBox
        // shows the tip of the box.
        const CExposureBoxPart* part = partAt(help->pos());
        if (part && !part->toolTip().isEmpty()) {
            QToolTip::showText(help->globalPos(), part->toolTip(), this, part->geometry());
            return true;
        }
    }
    // The base class goes first because it may adjust its frame and margins to the new style or
    // font; the layout then reads the final values.
    const bool done = QGroupBox::event(event);
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ContentsRectChange:
        layoutParts();
        break;
    default:
        break;
    }
    return done;
}

void HDRExposureGroupBox::showEvent(QShowEvent* event)
{
    // On the first show the style sheet is applied and the layout repeated, because the one made
    // at construction or filling used the font and margins of an unpolished widget. Later style
    // changes arrive through event().
    if (!m_bStyled) {
        ensurePolished();
        layoutParts();
        m_bStyled = true;
    }
    QGroupBox::showEvent(event);
}

CExposureBoxPart* HDRExposureGroupBox::partAt(const QPoint& pos) const
{
    for (CExposureBoxPart* part : m_lstParts)
        if (!part->isHidden() && part->geometry().contains(pos))
            return part;
    return nullptr;
}

QColor HDRExposureGroupBox::weightColorFill() const
{
    if (m_iWeightColor >= 0 && m_iWeightColor <= 2)
        return QColor(m_iWeightColor == 0 ? 255 : 0, m_iWeightColor == 1 ? 255 : 0, m_iWeightColor == 2 ? 255 : 0);
    return palette().color(QPalette::Base);
}

void HDRExposureGroupBox::paintPicture(QPainter& p, const CExposureBoxPicture& picture) const
{
    const QRect r = picture.geometry();
    const QPixmap pm = picture.pixmap();
    if (!pm.isNull()) {
        // deviceIndependentSize() takes out the pixel ratio: 400 pixels at a ratio of 2 count as
        // 200. A smaller picture is centred at its own size, a larger one is squeezed into the
        // part's rectangle.
        QRect target(QPoint(), pm.deviceIndependentSize().toSize().boundedTo(r.size()));
        target.moveCenter(r.center());
        p.setOpacity(picture.isEnabled() ? 1.0 : 0.45);
        p.drawPixmap(target, pm);
        p.setOpacity(1.0);
    }
    p.setBrush(Qt::NoBrush);
    if (picture.isFramed()) {
        // The pen is centred on its path, so the path is moved in by half the width: with a width
        // of 4 it moves by 2 and the frame stays inside the part.
        const int w = picture.m_iFrameWidth + 2;
        p.setPen(QPen(palette().color(QPalette::Highlight), w));
        p.drawRoundedRect(QRectF(r).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0), 3, 3);
    } else {
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void HDRExposureGroupBox::paintSlider(QPainter& p, const CExposureBoxSlider& slider) const
{
    const QRect r = slider.geometry();
    const QFontMetrics fm = fontMetrics();
    const QPalette::ColorGroup group = slider.isEnabled() ? QPalette::Active : QPalette::Disabled;
    p.setPen(palette().color(group, QPalette::WindowText));
    const QRect top(r.left(), r.top(), r.width(), fm.height());
    p.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, slider.m_sTitle);
    // the number is not shown while the slider is off
    if (slider.isEnabled())
        p.drawText(top, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 %").arg(slider.value()));

    QStyleOptionSlider option;
    slider.initStyleOption(&option);
    const QRect groove = slider.grooveRect();
    QLinearGradient gradient(groove.left(), 0, groove.right(), 0);
    gradient.setColorAt(0, slider.m_GrooveFrom);
    gradient.setColorAt(1, slider.m_GrooveTo);
    // A strip of 5 pixels, from 2 above the middle row to 2 below. It must be painted before the
    // style call, which puts the handle on top.
    p.fillRect(QRect(groove.left(), groove.center().y() - 2, groove.width(), 5), gradient);
    style()->drawComplexControl(QStyle::CC_Slider, &option, &p, nullptr);

    const QRect bottom(r.left(), groove.bottom() + 2, r.width(), fm.height());
    p.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter, slider.m_sLeft);
    p.drawText(bottom, Qt::AlignRight | Qt::AlignVCenter, slider.m_sRight);
}

void HDRExposureGroupBox::paintEvent(QPaintEvent* event)
{
    QGroupBox::paintEvent(event);
    QPainter p(this);
    for (const CExposureBoxPicture* picture : {m_pImageLabel, m_pWeightMapLabel})
        if (!picture->isHidden())
            paintPicture(p, *picture);
    if (!m_pWeightColorLabel->isHidden()) {
        const QRect r = m_pWeightColorLabel->geometry();
        p.fillRect(r, weightColorFill());
        p.setPen(palette().color(QPalette::Shadow));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    for (const CExposureBoxButton* button :
         {m_pUpButton, m_pDownButton, m_pTransferImageButton, m_pTransferMaskButton, m_pDeleteButton}) {
        if (button->isHidden())
            continue;
        QStyleOptionButton option;
        option.rect = button->geometry();
        option.palette = palette();
        option.direction = layoutDirection();
        option.fontMetrics = fontMetrics();
        option.icon = button->m_Icon;
        option.iconSize = QSize(16, 16);
        option.state = button->m_bDown ? QStyle::State_Sunken : QStyle::State_Raised;
        if (button->isEnabled())
            option.state |= QStyle::State_Enabled;
        style()->drawControl(QStyle::CE_PushButton, &option, &p, nullptr);
    }
    if (!m_pSyntheticCheckBox->isHidden()) {
        QStyleOptionButton option;
        option.rect = m_pSyntheticCheckBox->geometry();
        option.palette = palette();
        option.direction = layoutDirection();
        option.fontMetrics = fontMetrics();
        option.text = m_pSyntheticCheckBox->text();
        option.state = m_pSyntheticCheckBox->isChecked() ? QStyle::State_On : QStyle::State_Off;
        if (m_pSyntheticCheckBox->isEnabled())
            option.state |= QStyle::State_Enabled;
        style()->drawControl(QStyle::CE_CheckBox, &option, &p, nullptr);
    }
    if (!m_pMasterLabel->isHidden()) {
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(m_pMasterLabel->geometry(), Qt::AlignLeft | Qt::AlignVCenter, m_pMasterLabel->text());
        // The sliders are painted next and place their text by the regular font's metrics, so the
        // bold font must not stay set.
        p.setFont(font());
    }
    for (const CExposureBoxSlider* slider : {m_pWeightSlider, m_pExposureValueSlider})
        if (!slider->isHidden())
            paintSlider(p, *slider);
}

// Turns a cursor position into a value with the handle centred under the cursor. With the groove
// at 4, a width of 246 and a handle of 16, x = 127 gives 127 - 4 - 8 = 115 of 230, which is 50 on
// the weight slider. Positions beyond the ends give the minimum or maximum.
void HDRExposureGroupBox::dragSliderTo(CExposureBoxSlider* slider, int x)
{
    QStyleOptionSlider option;
    slider->initStyleOption(&option);
    const int handle = style()->pixelMetric(QStyle::PM_SliderLength, &option, nullptr);
    const QRect groove = slider->grooveRect();
    slider->setValue(QStyle::sliderValueFromPosition(slider->minimum(), slider->maximum(),
                                                     x - groove.left() - handle / 2, groove.width() - handle));
}

void HDRExposureGroupBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    CExposureBoxPart* part = event->button() == Qt::LeftButton ? partAt(pos) : nullptr;
    if (!part) {
        QGroupBox::mousePressEvent(event);
        return;
    }
    // Accepted before the test for enabled, so a click on a disabled part is swallowed instead of
    // reaching the group box or the widgets behind it.
    event->accept();
    if (!part->isEnabled())
        return;
    if (part == m_pImageLabel || part == m_pWeightMapLabel) {
        auto* picture = static_cast<CExposureBoxPicture*>(part);
        // Press() receives the click action and the frame drawing as two callbacks. A picture does
        // not become m_pPressed, so it takes no part in the move and release handling.
        picture->Press([&] { labelClicked(picture); }, [&](bool on) { picture->setSelectionStyle(on); });
    } else if (part == m_pWeightColorLabel) {
        labelClicked(part);
    } else if (part == m_pWeightSlider || part == m_pExposureValueSlider) {
        auto* slider = static_cast<CExposureBoxSlider*>(part);
        // A drag starts in the groove, not on the title or captions, and the value jumps to the
        // cursor at once. The report waits for the release.
        if (slider->grooveRect().contains(pos)) {
            m_pPressed = slider;
            dragSliderTo(slider, pos.x());
        }
    } else if (part == m_pSyntheticCheckBox) {
        m_pPressed = part;
    } else if (auto* button = dynamic_cast<CExposureBoxButton*>(part)) {
        m_pPressed = button;
        button->m_bDown = true;
        update(button->geometry());
    }
}

void HDRExposureGroupBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_pPressed == m_pWeightSlider || m_pPressed == m_pExposureValueSlider) {
        dragSliderTo(static_cast<CExposureBoxSlider*>(m_pPressed), pos.x());
    } else if (auto* button = dynamic_cast<CExposureBoxButton*>(m_pPressed)) {
        const bool down = button->geometry().contains(pos);
        if (down != button->m_bDown) {
            button->m_bDown = down;
            update(button->geometry());
        }
    } else if (!m_pPressed) {
        QGroupBox::mouseMoveEvent(event);
    }
}

void HDRExposureGroupBox::mouseReleaseEvent(QMouseEvent* event)
{
    CExposureBoxPart* part = m_pPressed;
    // Cleared before anything is called: a click can open a modal dialog or refill this box, and
    // no stale press may be left then.
    m_pPressed = nullptr;
    if (!part) {
        QGroupBox::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const QPoint pos = event->position().toPoint();
    if (part == m_pWeightSlider || part == m_pExposureValueSlider) {
        auto* slider = static_cast<CExposureBoxSlider*>(part);
        dragSliderTo(slider, pos.x());
        slider->setValueReported(slider->value());
    } else if (part == m_pSyntheticCheckBox) {
        // Toggles if the cursor is still on the check box, so moving away before the release
        // cancels the click.
        if (part->geometry().contains(pos)) {
            m_pSyntheticCheckBox->setChecked(!m_pSyntheticCheckBox->isChecked());
            syntheticClicked();
        }
    } else if (auto* button = dynamic_cast<CExposureBoxButton*>(part)) {
        const bool clicked = button->m_bDown && button->geometry().contains(pos);
        button->m_bDown = false;
        update(button->geometry());
        if (clicked)
            (this->*button->m_pClicked)();
    }
}

void HDRExposureGroupBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // a double click on a slider returns it to its default value
    CExposureBoxPart* part = partAt(event->position().toPoint());
    if ((part == m_pWeightSlider || part == m_pExposureValueSlider) && part->isEnabled()) {
        auto* slider = static_cast<CExposureBoxSlider*>(part);
        // With no part pressed, the release that ends the double click goes to QGroupBox instead
        // of counting as the end of a drag.
        m_pPressed = nullptr;
        slider->setValueReported(slider->defaultValue());
        event->accept();
        return;
    }
    // QWidget answers a double click with mousePressEvent(), so fast clicks on a button each count
    // as a press.
    QGroupBox::mouseDoubleClickEvent(event);
}

void HDRExposureGroupBox::wheelEvent(QWheelEvent* event)
{
    // The wheel moves a slider only while the box has the focus; otherwise it
    // scrolls the list.
    CExposureBoxPart* part = partAt(event->position().toPoint());
    // A notch is 120 units. Two notches (240) move the weight from 50 to 50 + 2 * 5 = 60; a delta
    // below 120 is cut to 0 and left to the list.
    const int notches = event->angleDelta().y() / 120;
    if (hasFocus() && notches != 0 && (part == m_pWeightSlider || part == m_pExposureValueSlider)
        && part->isEnabled()) {
        auto* slider = static_cast<CExposureBoxSlider*>(part);
        slider->setValueReported(slider->value() + notches * slider->singleStep());
        event->accept();
        return;
    }
    event->ignore();
}

void HDRExposureGroupBox::keyPressEvent(QKeyEvent* event)
{
    // Left and right (or minus and plus) move the weight slider.
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Minus: step = -1; break;
    case Qt::Key_Right:
    case Qt::Key_Plus: step = 1; break;
    default: break;
    }
    if (step != 0 && !m_pWeightSlider->isHidden() && m_pWeightSlider->isEnabled()) {
        m_pWeightSlider->setValueReported(m_pWeightSlider->value() + step * m_pWeightSlider->singleStep());
        event->accept();
        return;
    }
    QGroupBox::keyPressEvent(event);
}

// Binds the box to an exposure, or empties and hides it for null. With refreshOnly it just fetches
// the two pictures and returns, leaving m_pExposure and the controls as they are. The full run
// first brings the parts into a common state, so it does not matter whether the box showed an
// image, the add entry or nothing before. The box does not own the exposure.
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
    for (CExposureBoxPart* part : m_lstParts)
        if (part != m_pMasterLabel && part != m_pSyntheticCheckBox && part != m_pBottomSpacer)
            part->show();

    if (exposure) {
        show();
        // Needed before setChecked(), which QGroupBox ignores while it is not checkable.
        setCheckable(true);
        setChecked(exposure->m_bActive);
        setEnabled(true);
        setTitle(exposure->m_bMaster ? QStringLiteral("* ") + exposure->GetFileName() : exposure->GetFileName());
        // A selected master shows its label and a selected other image the delete button, so the
        // master offers no deletion here. An unselected box shows neither, nor the exposure
        // slider.
        m_pMasterLabel->setVisible(m_bSelected && exposure->m_bMaster);
        m_pDeleteButton->setVisible(m_bSelected && !exposure->m_bMaster);
        m_pExposureValueSlider->setVisible(m_bSelected);
        m_pWeightSlider->show();
        m_pSyntheticCheckBox->setChecked(exposure->m_bSynthetic);
        m_pSyntheticCheckBox->hide();
        const bool ticked = isChecked();
        for (CExposureBoxPart* part : std::initializer_list<CExposureBoxPart*>{
                 m_pDeleteButton, m_pImageLabel, m_pWeightMapLabel, m_pWeightColorLabel})
            part->setEnabled(ticked);
        setExposure(exposure, true);
        m_pWeightSlider->setEnabledSilently(ticked);
        // The values go in without a report, so filling the box does not send them back as if the
        // user had moved a slider.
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
        for (CExposureBoxPart* part : std::initializer_list<CExposureBoxPart*>{
                 m_pTransferImageButton, m_pTransferMaskButton, m_pColorSpacerLabel, m_pButtonSpacerLabel})
            part->hide();
    }
    m_pBottomSpacer->hide();
    m_pExposure = exposure;
    // Comes last, because showing and hiding parts sets flags and leaves their rectangles as they
    // were.
    layoutParts();
}

// Turns the box into the entry that adds an image: m_pExposure is null and the check box, with its
// own text, is the one control left. A click on it sends syntheticExposure() with null.
void HDRExposureGroupBox::setAddImageEntry()
{
    if (!isAddImageEntry())
        setExposure(nullptr, false);
    show();
    setCheckable(false);
    setChecked(true);
    setEnabled(true);
    for (CExposureBoxPart* part : std::initializer_list<CExposureBoxPart*>{m_pImageLabel, m_pWeightMapLabel,
                                                                            m_pWeightColorLabel, m_pDeleteButton})
        part->setEnabled(false);
    m_pWeightSlider->setEnabledSilently(false);
    m_pExposureValueSlider->setEnabledSilently(false);
    m_pMasterLabel->hide();
    m_pSyntheticCheckBox->setText(Resources().addEntry);
    m_pSyntheticCheckBox->show();
    for (CExposureBoxPart* part : std::initializer_list<CExposureBoxPart*>{
             m_pDeleteButton, m_pImageLabel, m_pWeightMapLabel, m_pWeightColorLabel, m_pWeightSlider,
             m_pExposureValueSlider, m_pUpButton, m_pDownButton})
        part->hide();
    m_pBottomSpacer->show();
    layoutParts();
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

// Numbers outside 0 to 2 become -1, no mark. setExposure() leaves the mark alone, so it stays with
// the position in the list when the images change; the dock has to move or clear it.
void HDRExposureGroupBox::setWeightColor(int colour)
{
    m_iWeightColor = colour >= 0 && colour <= 2 ? colour : -1;
    update(m_pWeightColorLabel->geometry());
}

void HDRExposureGroupBox::activateClicked(bool checked)
{
    CExposureSeries* series = CurrentSeries();
    // At least one image must stay active. QGroupBox has already removed the tick when this runs,
    // so it is set again with signals blocked and nothing is sent on.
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

void HDRExposureGroupBox::labelClicked(const CExposureBoxPart* from)
{
    if (!m_pExposure || !from)
        return;
    if (from == m_pImageLabel || from == m_pWeightMapLabel) {
        if (g_pMainWindow)
            g_pMainWindow->clearAllSelectedExposureStates();
        // The selection is cleared first, or this box could lose the flag it gets here. A click on
        // a picture that is already highlighted deselects the box. The flag is set before the
        // signal, so a refill caused by it shows the right controls.
        m_bSelected = !static_cast<const CExposureBoxPicture*>(from)->m_bHighlighted;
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
    // Deletion needs at least two active images, so one remains afterwards; with one, or without a
    // series, the message below appears.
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
    // The box's position in the dock is the image's index. The ends are tested here although the
    // dock disables the buttons there: with 4 images, a step of 1 from index 3 is refused, as
    // index 4 does not exist.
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

// Read by all bands; the pointers are borrowed from the exposure and the paint buffer. map and
// change may be null and then count as 0.
struct SMaskJob
{
    const uint16_t* map;
    const int16_t* change;
    uint16_t* out;
    int width;
};

// Handles rows y0 up to but not including y1, so bands with separate ranges write separate rows
// and need no lock. The manual change is signed and added to the weight: 65000 + 1000 is limited
// to 65535, and 100 - 300 to 0. The sum is made in int, where it cannot wrap.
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

// Copies nothing unless the buffer has 48 bits per pixel and the exposure's size. 48 bits are 6
// bytes, so 6000 x 4000 pixels make 144000000 bytes; the product is formed in size_t to leave room
// for large images.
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
    // The job lives on this stack frame, so the bands must be finished with it when
    // MP_MT_RunBands() returns. An exposure without either map gives a mask of zeros.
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
    // The order matters: filling checks the buffer it finds against the exposure, and the painter
    // opens when a buffer with a size exists.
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
    // Compares with the state remembered at the start instead of toggling blindly, so a mode that
    // is already back is not switched away again.
    if (g_Options.m_bPreviewMode != previewMode && g_pMainWindow)
        g_pMainWindow->togglePreviewModeButton();
}

// Sends the relative value from 0 to 1; an empty box sends nothing. The dock also calls this
// directly after a preset change.
void HDRExposureGroupBox::sliderWeightValueChanged()
{
    if (m_pExposure)
        emit globalWeightChanged(m_pExposure, m_pWeightSlider->valueRel());
}

void HDRExposureGroupBox::sliderSynExposureValueChanged()
{
    if (m_pExposure)
        emit synExposureValueChanged(m_pExposure, m_pExposureValueSlider->valueRel());
}
