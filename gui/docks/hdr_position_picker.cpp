/*
 * Lets the user set a position, a line, a triangle, a curve or a colour by dragging handles on a
 * small preview, typing numbers or picking on the central preview. The label reports the mouse in
 * fractions of its size; the picker finds the handle, constrains it, stores it through setPoint
 * and redraws. m_afPoints holds the state being edited and m_afValues a second set, which
 * applyValues copies over it except in curve mode. The mode is fixed by the constructor, and
 * nearly every method branches on it. valueUpdated tells listeners of a finished change by the
 * user; the setters do not emit it.
 */
#include "gui/docks/hdr_position_picker.h"

#include "engine/display/mp_plots.h"
#include "engine/runtime/mp_colortemp.h"
#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/gui_support.h"
#include "model/exposure_series.h"
#include "model/threadsafe_pixmap.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <algorithm>
#include <cmath>
#include <vector>


namespace {

// One side reaching its limit is enough, so a wide but low screen counts as large too.
bool LargeScreen()
{
    return MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() >= 1836;
}

// The preview square is this plus 233 pixels: 483, 383 or 313. A 2560 x 1440 screen gets 150, a
// 1920 x 1080 screen 80.
int BaseSize()
{
    if (LargeScreen())
        return 250;
    if (MP_GetScreenWidth() >= 2176 || MP_GetScreenHeight() >= 1224)
        return 150;
    return 80;
}

// The markup makes Qt treat the tip as rich text, which it wraps. The text goes in unescaped, so
// any markup in it takes effect.
QString WrapTip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

// Pair 0 the wheel position of the colour, pair 1 (red, green), pair 2 x blue.
void WriteColor(float* table, int r, int g, int b)
{
    // Takes components from 0 to 255 and fills the first five floats of the table; 51 is stored as
    // 0.2. The wheel position is derived from the colour, the reverse of what setPoint does.
    MP_RGBToColorWheel(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, &table[0], &table[1]);
    table[2] = float(r) / 255.0f;
    table[3] = float(g) / 255.0f;
    table[4] = float(b) / 255.0f;
}

const char* const kHideArrows =
    "QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }";

} // namespace

// ---- Label ----

HDRPositionPickerLabel::HDRPositionPickerLabel(QWidget* parent)
    : QLabel(parent)
{
    // Moves must arrive without a button held, because hovering is what selects the handle that a
    // later drag moves.
    setMouseTracking(true);
}

// Qt keeps sending moves to the pressed widget when the pointer leaves it, so positions outside
// are clamped: x = -10 gives 0. An empty label gives 0 instead of a division by zero.
void HDRPositionPickerLabel::relative(const QMouseEvent* event, float* fx, float* fy) const
{
    const QPointF p = event->position();
    *fx = width() > 0 ? std::clamp(float(p.x()) / float(width()), 0.0f, 1.0f) : 0.0f;
    *fy = height() > 0 ? std::clamp(float(p.y()) / float(height()), 0.0f, 1.0f) : 0.0f;
}

void HDRPositionPickerLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    float fx, fy;
    relative(event, &fx, &fy);
    emit mousePress(fx, fy);
}

void HDRPositionPickerLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    float fx, fy;
    relative(event, &fx, &fy);
    emit mouseRelease(fx, fy);
}

void HDRPositionPickerLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    float fx, fy;
    relative(event, &fx, &fy);
    // The two signals must stay apart: mouseMove looks for a new active handle, while mouseDrag
    // keeps the one it has.
    if (event->buttons() & Qt::LeftButton)
        emit mouseDrag(fx, fy);
    else
        emit mouseMove(fx, fy);
}

// ---- Picker ----

HDRPositionPicker::HDRPositionPicker(int type, const QString& title, QWidget* parent, int splineFamily)
    : QWidget(parent)
{
    const bool large = LargeScreen();
    const int base = BaseSize();
    m_iSplineFamily = splineFamily;

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Ties the widget to the layout's size hint, so it follows when controls are shown or hidden
    // or the preview changes height.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSizeConstraint(QLayout::SetFixedSize);
    outer->addLayout(row);
    if (type != eModeGeometry) {
        m_pTitleLabel = new QLabel(title, this);
        m_pTitleLabel->setStyleSheet(large ? QStringLiteral("font-size: 18px;") : QStringLiteral("font-size: 14px;"));
        row->addWidget(m_pTitleLabel, 1, Qt::AlignLeft | Qt::AlignVCenter);
    }

    m_pControlStack = new QStackedWidget(this);
    m_pControlStack->setMaximumWidth(large ? 220 : 120);
    row->addWidget(m_pControlStack, 2);
    m_pControlPage = new QWidget(m_pControlStack);
    auto* page = new QHBoxLayout(m_pControlPage);
    page->setSpacing(0);
    page->setContentsMargins(2, 2, 2, 2);
    page->setAlignment(Qt::AlignRight);
    m_pControlStack->addWidget(m_pControlPage);

    // Both buttons are created hidden; initMode then shows the one its mode uses. In line and
    // triangle mode neither appears.
    if (type != eModeCurve && type != eModeGeometry) {
        const int edge = large ? 30 : 22;
        auto makeButton = [&](const char* icon, const QString& tip) {
            auto* b = new GUI::CPushButton(m_pControlPage);
            b->setCheckable(true);
            b->setFixedSize(edge, edge);
            b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
            b->setToolTip(WrapTip(tip));
            b->hide();
            page->addWidget(b);
            return b;
        };
        m_pPipetteButton = makeButton("Pipette", tr("Pipette"));
        m_pPositionButton = makeButton("PositionPicker", tr("tooltip Position Picker Position Pick Button"));
        connect(m_pPipetteButton, &QPushButton::clicked, this, &HDRPositionPicker::pipetteButtonClicked);
        connect(m_pPositionButton, &QPushButton::clicked, this, &HDRPositionPicker::OnPositionButtonClicked);
    }
    if (type == eModePosition || type == eModeColor) {
        for (int i = 0; i < 3; ++i) {
            m_apSpinLabels[i] = new QLabel(QStringLiteral("#:"), m_pControlPage);
            m_apSpinLabels[i]->setFixedWidth(20);
            m_apSpinLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // In position mode updateImageSize replaces the upper limit of the first two boxes by
            // the image size.
            m_apSpinBoxes[i] = new GUI::CSpinBox(m_pControlPage, 0, 255);
            m_apSpinBoxes[i]->setFixedWidth(large ? 50 : 40);
            m_apSpinBoxes[i]->setButtonSymbols(QAbstractSpinBox::NoButtons);
            m_apSpinBoxes[i]->setContextMenuPolicy(Qt::NoContextMenu);
            // Without this, typing 200 would report 2, 20 and 200 as three separate changes.
            m_apSpinBoxes[i]->setKeyboardTracking(false);
            page->addWidget(m_apSpinLabels[i]);
            page->addWidget(m_apSpinBoxes[i]);
            // valueChanged also fires when code sets the value, which is why setSpinValue blocks
            // the signals.
            connect(m_apSpinBoxes[i], &QSpinBox::valueChanged, this, &HDRPositionPicker::spinboxEditingFinished);
        }
    }
    if (type != eModeGeometry && type >= 0 && type <= eModeColor) {
        m_pPreviewLabel = new HDRPositionPickerLabel(this);
        m_pPreviewLabel->setFixedSize(base + 233, base + 233);
        // updatePreview renders at the exact label size, so no scaling is wanted.
        m_pPreviewLabel->setScaledContents(false);
        outer->addWidget(m_pPreviewLabel);
        connect(m_pPreviewLabel, &HDRPositionPickerLabel::mouseMove, this, &HDRPositionPicker::mouseMove);
        connect(m_pPreviewLabel, &HDRPositionPickerLabel::mouseDrag, this, &HDRPositionPicker::mouseDrag);
        connect(m_pPreviewLabel, &HDRPositionPickerLabel::mousePress, this, &HDRPositionPicker::mousePress);
        connect(m_pPreviewLabel, &HDRPositionPickerLabel::mouseRelease, this, &HDRPositionPicker::mouseRelease);
    }
    // Has to come before initMode, which selects page 1 of the stack in curve mode; page 0 is the
    // one built above.
    if (type == eModeCurve)
        buildCurveControls(m_pControlStack, outer, large);
    initMode(type);
}

HDRPositionPicker::~HDRPositionPicker()
{
    // A picker destroyed in the middle of a pick must end it, or the global state would go on
    // using a dead object. The button test makes sure that the pick is its own and not that of
    // another picker.
    if (CGlobalState::IsActive() && g_iGlobalPickKind >= 0 &&
        ((m_pPipetteButton && m_pPipetteButton->isChecked()) || (m_pPositionButton && m_pPositionButton->isChecked())))
        CGlobalState::Release();
}

void HDRPositionPicker::initMode(int type)
{
    const bool large = LargeScreen();
    const QString hide = QString::fromLatin1(kHideArrows);
    if (type == eModePosition) {
        for (int i = 0; i < 3; ++i) {
            m_apSpinBoxes[i]->setStyleSheet(hide);
            m_apSpinLabels[i]->setStyleSheet(large ? QStringLiteral("font-size: 14px;")
                                                   : QStringLiteral("font-size: 11px;"));
        }
        m_pControlStack->setCurrentIndex(0);
        m_apSpinLabels[0]->setText(QStringLiteral(" X:"));
        m_apSpinLabels[1]->setText(QStringLiteral(" Y:"));
        // A position has only two coordinates, so the third label and box are not shown.
        m_apSpinLabels[2]->hide();
        m_apSpinBoxes[2]->hide();
        m_pPositionButton->show();
    } else if (type == eModeCurve) {
        m_pControlStack->setCurrentIndex(1);
    } else if (type == eModeColor) {
        m_pControlStack->setCurrentIndex(0);
        m_pControlStack->setMinimumWidth(180);
        m_pPipetteButton->show();
        m_apSpinLabels[0]->setText(QStringLiteral(" "));
        m_apSpinLabels[0]->setStyleSheet(QStringLiteral("font-size: 11px;"));
        m_apSpinLabels[1]->hide();
        m_apSpinLabels[2]->hide();
        const char* colours[3] = {"red", "green", "blue"};
        for (int i = 0; i < 3; ++i)
            m_apSpinBoxes[i]->setStyleSheet(
                QStringLiteral("QSpinBox { border-style: solid; border-width: 2px; border-color: %1; } ")
                    .arg(QString::fromLatin1(colours[i])) +
                hide);
    } else {
        // Line, triangle and geometry mode have no controls in the header row.
        m_pControlStack->hide();
    }
    // From here on the other methods work in this mode; no mode change follows in the constructor.
    m_iType = type;
}

void HDRPositionPicker::showEvent(QShowEvent* event)
{
    // The colour placeholder is resolved at each show, so the page picks up the style valid at
    // that time.
    m_pControlPage->setStyleSheet(
        GUI::ResolveStyleSheet(QStringLiteral(".QWidget { background-color: #STYLE_BOXCOLOR+1; }")));
    if (!m_bShownOnce) {
        m_bShownOnce = true;
        adjustSize();
    }
    QWidget::showEvent(event);
}

// ---- Tables ----

unsigned HDRPositionPicker::pairsInUse() const
{
    // Counts the pairs that act as handles and that applyValues copies. Colour mode has one handle
    // although its table also holds red, green and blue in the floats after it.
    switch (m_iType) {
    case eModePosition:
    case eModeColor:
        return 1;
    case eModeLine:
        return 2;
    case eModeTriangle:
        return 3;
    case eModeCurve:
        return 6;
    case eModeGeometry:
        return kPairs;
    default:
        return 0;
    }
}

// Changes only the stored set; the handles and the preview stay as they are until applyValues.
void HDRPositionPicker::setValue(float x, float y, unsigned index)
{
    if (index >= kPairs)
        return;
    m_afValues[2 * index] = x;
    m_afValues[2 * index + 1] = y;
}

void HDRPositionPicker::getValues(float* dst) const
{
    // Copies the whole table whatever the mode, so dst needs room for all pairs and not only for
    // those in use.
    if (dst)
        std::copy(std::begin(m_afValues), std::end(m_afValues), dst);
}

void HDRPositionPicker::getPoints(float* dst) const
{
    if (dst)
        std::copy(std::begin(m_afPoints), std::end(m_afPoints), dst);
}

void HDRPositionPicker::getPoint(float* x, float* y, unsigned index) const
{
    // With an index out of range the targets are left unwritten, so the caller should have set
    // them beforehand. Either pointer may be null.
    if (index >= kPairs)
        return;
    if (x)
        *x = m_afPoints[2 * index];
    if (y)
        *y = m_afPoints[2 * index + 1];
}

void HDRPositionPicker::setSpinValue(int i, int value)
{
    if (GUI::CSpinBox* box = m_apSpinBoxes[i]) {
        // With signals on, the box would call spinboxEditingFinished, which sets the point again
        // and reports a change the user did not make.
        const QSignalBlocker block(box);
        box->setValue(value);
    }
}

void HDRPositionPicker::setPoint(float x, float y, unsigned index)
{
    // The index is ignored here, as there is one handle and the other floats hold its colour. The
    // components are cut to whole steps first, so that the table agrees with the boxes: 0.5
    // becomes 127 and is stored as about 0.498.
    if (m_iType == eModeColor) {
        float r = 0.0f, g = 0.0f, b = 0.0f;
        MP_ColorWheelToRGB(x, y, &r, &g, &b);
        const int R = int(r * 255.0f), G = int(g * 255.0f), B = int(b * 255.0f);
        m_afPoints[0] = x;
        m_afPoints[1] = y;
        m_afPoints[2] = float(R) / 255.0f;
        m_afPoints[3] = float(G) / 255.0f;
        m_afPoints[4] = float(B) / 255.0f;
        setSpinValue(0, R);
        setSpinValue(1, G);
        setSpinValue(2, B);
        return;
    }
    if (index >= kPairs)
        return;
    m_afPoints[2 * index] = x;
    m_afPoints[2 * index + 1] = y;
    if (m_iType == eModePosition && index == 0) {
        // The added 1 makes the way back exact. spinboxEditingFinished divides by the maximum, so
        // 3 of 4000 returns as 3.00075 and is cut to 3, where a plain product could fall just
        // below and give 2. At x = 1 the result is one too high and the box limits it.
        setSpinValue(0, int(float(m_apSpinBoxes[0]->maximum() + 1) * x));
        setSpinValue(1, int(float(m_apSpinBoxes[1]->maximum() + 1) * y));
    }
}

void HDRPositionPicker::getPointQuad(float* x0, float* y0, float* x1, float* y1, float* x2, float* y2, float* x3,
                                     float* y3, unsigned group) const
{
    // A group is four consecutive pairs; group 1 covers the pairs 4 to 7.
    if (group >= kPairs / 4)
        return;
    getPoint(x0, y0, 4 * group);
    getPoint(x1, y1, 4 * group + 1);
    getPoint(x2, y2, 4 * group + 2);
    getPoint(x3, y3, 4 * group + 3);
}

void HDRPositionPicker::setPointQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                                     unsigned group)
{
    if (group >= kPairs / 4)
        return;
    setPoint(x0, y0, 4 * group);
    setPoint(x1, y1, 4 * group + 1);
    setPoint(x2, y2, 4 * group + 2);
    setPoint(x3, y3, 4 * group + 3);
}

void HDRPositionPicker::applyValues(bool repaint)
{
    // Curve mode takes its handles from the chosen preset, so m_afValues and the repaint argument
    // play no part.
    if (m_iType == eModeCurve) {
        setSplinePreset(m_iSplineFamily, m_iSplinePreset);
        return;
    }
    const unsigned pairs = pairsInUse();
    for (unsigned i = 0; i < pairs; ++i)
        setPoint(m_afValues[2 * i], m_afValues[2 * i + 1], i);
    if (repaint)
        updatePreview();
}

void HDRPositionPicker::updatePreview()
{
    // Geometry mode has no preview, so its points change without any drawing.
    if (m_pPreviewLabel == nullptr)
        return;
    const int W = m_pPreviewLabel->width(), H = m_pPreviewLabel->height();
    if (W <= 0 || H <= 0)
        return;
    int iw = 0, ih = 0;
    const unsigned short* image = nullptr;
    // Colour mode, like a missing series or preview, leaves the image null and its size 0, and the
    // renderer is told so by a flag.
    if (m_iType <= eModeCurve && g_pExposureSeries != nullptr && g_pExposureSeries->m_pPreview != nullptr) {
        iw = g_pExposureSeries->m_iPreviewWidth;
        ih = g_pExposureSeries->m_iPreviewHeight;
        image = g_pExposureSeries->m_pPreview;
    }
    std::vector<unsigned int> target(size_t(W) * size_t(H));
    MP_UI_RenderPositionPicker(iw, ih, image, W, H, target.data(), m_afPoints, 0x2E00, 0x2E00, 0x2E00, 1,
                               image != nullptr ? 1 : 0, m_iType == eModePosition, m_iType == eModeLine,
                               m_iType == eModeTriangle, m_iType == eModeCurve, m_iType == eModeColor, m_iMarkerType,
                               m_iCurveColor, m_iSplineFamily == 0 ? 1 : 0);
    // QImage only refers to the buffer and does not copy it, so target has to live until the
    // pixmap has been made.
    const QImage picture(reinterpret_cast<const uchar*>(target.data()), W, H, 4 * W, QImage::Format_ARGB32);
    m_pPreviewLabel->setPixmap(CreatePixmapThreadSafe(&picture).m_Pixmap);
}

void HDRPositionPicker::setSpinBoxesVisible(bool visible)
{
    if (m_iType != eModePosition && m_iType != eModeColor)
        return;
    for (int i = 0; i < 3; ++i) {
        m_apSpinLabels[i]->setVisible(visible);
        m_apSpinBoxes[i]->setVisible(visible);
    }
}

// Call this when the image size changes, since the box limits are what turns fractions into pixel
// coordinates.
void HDRPositionPicker::updateImageSize()
{
    if (g_pExposureSeries == nullptr || g_pExposureSeries->m_iWidth <= 0 || g_pExposureSeries->m_iHeight <= 0)
        return;
    if (m_iType == eModePosition) {
        m_apSpinBoxes[0]->setMaximum(g_pExposureSeries->m_iWidth);
        m_apSpinBoxes[1]->setMaximum(g_pExposureSeries->m_iHeight);
    }
    if (m_pPreviewLabel != nullptr) {
        const float edge = float(BaseSize() + 233);
        const float h = float(g_pExposureSeries->m_iHeight) / float(g_pExposureSeries->m_iWidth) * edge;
        // The height follows the image but stays between three quarters of the edge and the full
        // edge. With an edge of 313, a 6000 x 4000 image would give 208 and gets 234, and a
        // portrait image gets 313.
        m_pPreviewLabel->setFixedHeight(int(std::clamp(float(int(h)), 0.75f * edge, edge)));
    }
}

// ---- Colour ----

void HDRPositionPicker::setColor(float r, float g, float b)
{
    // Expects components from 0 to 1 and cuts them to whole steps, so 0.5 becomes 127. The preview
    // is not redrawn.
    if (m_iType == eModeColor)
        setColorPoint(int(r * 255.0f), int(g * 255.0f), int(b * 255.0f));
}

void HDRPositionPicker::setColorValueF(float r, float g, float b)
{
    if (m_iType == eModeColor)
        setColorValue(int(r * 255.0f), int(g * 255.0f), int(b * 255.0f));
}

void HDRPositionPicker::setColorPoint(int r, int g, int b)
{
    if (m_iType != eModeColor)
        return;
    // Keeps the given colour exactly and derives the wheel position from it; going through
    // setPoint could shift it by rounding.
    WriteColor(m_afPoints, r, g, b);
    setSpinValue(0, r);
    setSpinValue(1, g);
    setSpinValue(2, b);
}

void HDRPositionPicker::setColorValue(int r, int g, int b)
{
    if (m_iType != eModeColor)
        return;
    WriteColor(m_afValues, r, g, b);
}

// ---- Mouse on the preview square ----

void HDRPositionPicker::constrainPoint(float* x, float* y, unsigned index) const
{
    // Corrects a wanted handle position in place, in fractions of the preview. It reads the other
    // handles from m_afPoints, so it has to run before setPoint stores the new place.
    if (index >= kPairs)
        return;
    const float* p = m_afPoints;
    switch (m_iType) {
    case eModeColor: {
        const float dx = *x - 0.5f, dy = *y - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        // Outside the wheel the point moves along its radius to the rim: (1, 1) lies 0.707 from
        // the centre and becomes about (0.854, 0.854).
        if (r > 0.5f) {
            *x = dx / r * 0.5f + 0.5f;
            *y = dy / r * 0.5f + 0.5f;
        }
        break;
    }
    case eModeLine:
    case eModeTriangle: {
        const unsigned others = m_iType == eModeLine ? 2 : 3;
        if (index >= others)
            break;
        for (unsigned o = 0; o < others; ++o) {
            if (o == index)
                continue;
            const float dx = *x - p[2 * o], dy = *y - p[2 * o + 1];
            // A handle that comes too near another stays where it was. With the other at (0.5,
            // 0.5), a move to (0.53, 0.52) is only 0.036 away and is refused. This keeps handles
            // from merging, so each can still be grabbed.
            if (std::sqrt(dx * dx + dy * dy) <= 0.05f) {
                *x = p[2 * index];
                *y = p[2 * index + 1];
                break;
            }
        }
        break;
    }
    case eModeCurve:
        if (index > 5)
            break;
        // Keeps the curve points in order with a gap of 0.05. Between neighbours at 0.2 and 0.4 a
        // wanted x of 0.36 is refused and the old x stays, while y moves freely.
        if ((index > 0 && *x < p[2 * (index - 1)] + 0.05f) || (index < 5 && *x > p[2 * (index + 1)] - 0.05f))
            *x = p[2 * index];
        // The two end points are fixed at the left and right edge and move only up and down.
        if (index == 0)
            *x = 0.0f;
        if (index == 5)
            *x = 1.0f;
        break;
    default:
        break;
    }
}

void HDRPositionPicker::mouseMove(f32 fx, f32 fy)
{
    // Cleared first, so a pointer that has left a handle cannot drag it.
    m_iActivePoint = -1;
    if (m_pPreviewLabel == nullptr && m_iType != eModeGeometry)
        return;
    const unsigned pairs = pairsInUse();
    const float m = float(MP_GetMarkerSize());
    const float w = m_pPreviewLabel ? float(m_pPreviewLabel->width()) : 1.0f;
    const float h = m_pPreviewLabel ? float(m_pPreviewLabel->height()) : 1.0f;
    for (unsigned i = 0; i < pairs; ++i) {
        const float x = m_afPoints[2 * i];
        // Curve values grow upwards but mouse positions downwards, so y is flipped for the
        // comparison; mouseDrag does the same.
        const float y = m_iType == eModeCurve ? 1.0f - m_afPoints[2 * i + 1] : m_afPoints[2 * i + 1];
        // The reach is two marker sizes in pixels, turned into a fraction for each axis. With a
        // marker size of 6 and a width of 300 it is 0.04. Where handles overlap, the one with the
        // lowest index wins.
        if (std::fabs(fx - x) < 2.0f * m / w && std::fabs(fy - y) < 2.0f * m / h) {
            m_iActivePoint = int(i);
            return;
        }
    }
}

void HDRPositionPicker::mouseDrag(f32 fx, f32 fy)
{
    // The handle was chosen earlier by mouseMove or mousePress; a drag that began on empty ground
    // does nothing.
    if (m_iActivePoint < 0)
        return;
    const unsigned i = unsigned(m_iActivePoint);
    if (m_iType == eModeCurve)
        fy = 1.0f - fy;
    const float oldX = m_afPoints[2 * i], oldY = m_afPoints[2 * i + 1];
    float x = fx, y = fy;
    constrainPoint(&x, &y, i);
    setPoint(x, y, i);
    updatePreview();
    // A curve changed by hand no longer matches its preset, so the combo boxes must stop naming
    // one.
    if (m_iType == eModeCurve && (fx != oldX || fy != oldY))
        setCombosCustom();
}

void HDRPositionPicker::mousePress(f32 fx, f32 fy)
{
    // In these modes the single marker jumps to the click. In the others a press moves nothing,
    // and the handle found while hovering is dragged.
    if (m_iType != eModePosition && m_iType != eModeColor)
        return;
    float x = fx, y = fy;
    constrainPoint(&x, &y, 0);
    setPoint(x, y, 0);
    updatePreview();
    // Makes the marker just placed the active one, so that the same press can go on as a drag.
    mouseMove(fx, fy);
    // A click outside the wheel puts the marker on the rim, perhaps beyond the reach of the search
    // above. Without this the drag would not follow and the release would not be reported.
    if (m_iType == eModeColor)
        m_iActivePoint = 0;
}

void HDRPositionPicker::mouseRelease(f32, f32)
{
    // Dragging redraws only the preview; listeners hear of the result once, when the button is let
    // go.
    if (m_iActivePoint >= 0)
        emit valueUpdated();
}

void HDRPositionPicker::spinboxEditingFinished()
{
    QObject* from = sender();
    if (m_iType == eModePosition) {
        float x = m_afPoints[0], y = m_afPoints[1];
        // The sender tells which coordinate changed; the other keeps its stored fraction and is
        // not rounded to a whole pixel.
        const bool first = from == m_apSpinBoxes[0], second = from == m_apSpinBoxes[1];
        if (first || second) {
            GUI::CSpinBox* box = m_apSpinBoxes[first ? 0 : 1];
            const float v = box->maximum() > 0 ? float(box->value()) / float(box->maximum()) : 0.0f;
            (first ? x : y) = v;
            constrainPoint(&x, &y, 0);
            setPoint(x, y, 0);
            updatePreview();
        }
        emit valueUpdated();
    } else if (m_iType == eModeColor) {
        if (from == m_apSpinBoxes[0] || from == m_apSpinBoxes[1] || from == m_apSpinBoxes[2]) {
            // All three boxes are read whichever changed, since the wheel position depends on the
            // whole colour.
            setColorPoint(m_apSpinBoxes[0]->value(), m_apSpinBoxes[1]->value(), m_apSpinBoxes[2]->value());
            updatePreview();
        }
        emit valueUpdated();
    }
}

// ---- Picking on the central preview ----

void HDRPositionPicker::pickButtonClicked(GUI::CPushButton* button, bool* underMouse)
{
    if (button == nullptr)
        return;
    // The click that ended the picking mode on this very button only cancels it.
    if (*underMouse) {
        *underMouse = false;
        // Finish had unchecked the button, and the click then checked it again, so that is undone
        // here.
        button->setChecked(false);
    } else if (button->isChecked()) {
        // The button has to be checked by now, because Start reads from it which kind of pick is
        // wanted.
        CGlobalState::Install(this);
    }
}

void HDRPositionPicker::pipetteButtonClicked()
{
    pickButtonClicked(m_pPipetteButton, &m_bPipetteUnderMouse);
}

void HDRPositionPicker::OnPositionButtonClicked()
{
    pickButtonClicked(m_pPositionButton, &m_bPositionUnderMouse);
}

void HDRPositionPicker::Start()
{
    // Sets the cursor and the global kind: 4 for a colour, 0 for a position, while Finish sets -1
    // for none.
    m_bPickPressed = false;
    if (m_pPipetteButton && m_pPipetteButton->isChecked()) {
        QApplication::setOverrideCursor(QCursor(QPixmap(QStringLiteral(":/cursor/Cursor_Pipette.png"))));
        g_iGlobalPickKind = 4;
    } else if (m_pPositionButton && m_pPositionButton->isChecked()) {
        QApplication::setOverrideCursor(QCursor(QPixmap(QStringLiteral(":/cursor/Cursor_Cross.png"))));
        g_iGlobalPickKind = 0;
    }
}

void HDRPositionPicker::Finish()
{
    // Has to be read here, while the pointer is still where the pick ended; pickButtonClicked uses
    // it to tell a cancelling click from a new start.
    m_bPipetteUnderMouse = m_pPipetteButton && m_pPipetteButton->underMouse();
    m_bPositionUnderMouse = m_pPositionButton && m_pPositionButton->underMouse();
    if (m_pPipetteButton)
        m_pPipetteButton->setChecked(false);
    if (m_pPositionButton)
        m_pPositionButton->setChecked(false);
    // Qt stacks override cursors, so one is taken off only if Start put one on. Setting the kind
    // to -1 makes a second call harmless.
    if (g_iGlobalPickKind >= 0)
        QApplication::restoreOverrideCursor();
    g_iGlobalPickKind = -1;
}

// Returns false for a left press on the central preview and for the release that follows it, and
// true for everything else.
bool HDRPositionPicker::eventFilter(QObject* watched, QEvent* event)
{
    QLabel* preview = g_pPreviewLabel;
    if (event->type() == QEvent::MouseButtonPress && preview != nullptr && watched == preview &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_bPickPressed = true;
        const QPointF pos = static_cast<QMouseEvent*>(event)->position();
        if (m_iType == eModeColor) {
            // The colour comes from the picture as displayed, in 8 bits per channel, not from the
            // image data behind it.
            const QImage picture = preview->pixmap().toImage();
            if (!picture.isNull() && preview->width() > 0) {
                // The pixmap may have more pixels than the label: 1600 across a label of 800 gives
                // 2, so a click at 100 reads pixel 200. The factor from the width serves both
                // axes.
                const float s = float(picture.width()) / float(preview->width());
                const int px = int(float(pos.x()) * s), py = int(float(pos.y()) * s);
                if (picture.valid(px, py)) {
                    const QRgb c = picture.pixel(px, py);
                    setColorPoint(qRed(c), qGreen(c), qBlue(c));
                    updatePreview();
                }
            }
            emit valueUpdated();
        } else if (m_iType == eModePosition && preview->width() > 0 && preview->height() > 0) {
            // Stored as a fraction of the preview, so the position does not depend on how large
            // the preview is shown.
            float x = std::clamp(float(pos.x()) / float(preview->width()), 0.0f, 1.0f);
            float y = std::clamp(float(pos.y()) / float(preview->height()), 0.0f, 1.0f);
            constrainPoint(&x, &y, 0);
            setPoint(x, y, 0);
            updatePreview();
            emit valueUpdated();
        }
        return false;
    }
    // Any button release after an accepted press counts, wherever it lands, and clears the mark
    // for the next pick.
    if (event->type() == QEvent::MouseButtonRelease && m_bPickPressed) {
        m_bPickPressed = false;
        return false;
    }
    return true;
}
