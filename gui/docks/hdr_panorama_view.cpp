/*
 * Runs the dialog in which a sphere image is viewed through a turning, zooming camera. The scroll
 * area turns mouse input into two signals, whose slots set only speeds and a target zoom. On each
 * timer tick calcView moves yaw, pitch and zoom by these and has renderFrame draw the result into
 * the label. showEvent must render one frame before it starts the timer, because the period comes
 * from that frame's time. done removes the timer again, and the invert flags are kept in an ini
 * file.
 */
#include "gui/docks/hdr_panorama_view.h"

#include "engine/display/mp_views.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_pushbutton.h"
#include "model/shared_services.h"
#include "gui/docks/hdr_viewer_frame.h"
#include "gui/widgets/gui_support.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;


} // namespace

// ---- panoviewQScrollArea --------------------------------------------------------------------

panoviewQScrollArea::panoviewQScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
}

void panoviewQScrollArea::mousePressEvent(QMouseEvent* event)
{
    // Later moves are measured from this point until the next press, not from the previous move.
    m_ptPressPos = event->position().toPoint();
    QScrollArea::mousePressEvent(event);
}

// Like a joystick: the speed follows the pointer's distance from the press.
void panoviewQScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit cursorDrag(m_ptPressPos.x() - at.x(), m_ptPressPos.y() - at.y());
    QScrollArea::mouseMoveEvent(event);
}

void panoviewQScrollArea::wheelEvent(QWheelEvent* event)
{
    // The wheel is ignored while the left button is held, so a drag cannot zoom by accident. The
    // event is accepted either way and never reaches QScrollArea, which would take it as
    // scrolling.
    if (!(event->buttons() & Qt::LeftButton))
        emit wheelZoom(event->angleDelta().y());
    event->accept();
}

// ---- panoviewQLabel ---------------------------------------------------------------------------

void panoviewQLabel::paintEvent(QPaintEvent*)
{
    GUI::PaintViewerFrame(this);
}

// ---- HDRPanoramaView --------------------------------------------------------------------------

HDRPanoramaView::HDRPanoramaView(QWidget* parent)
    : HDRInfoDialog(parent)
{
    // Multiples of 32, half as high as wide, smaller in 5 % steps while the
    // height would not fit the screen.
    const QRect screen = GetScreenGeometry();
    const float sw = float(screen.width());
    const int sh = screen.height();
    float f = 0.9f;
    const auto compute = [&] {
        // The integer division by 32 rounds down: a screen 1366 wide gives 1229 and so 1216 for
        // the width, and 614 and so 608 for the height.
        m_iViewWidth = int(sw * f) / 32 * 32;
        m_iViewHeight = int(sw * f * 0.5f) / 32 * 32;
    };
    compute();
    // The second condition keeps f above 0.05, so the loop ends even on a screen too low for any
    // step.
    while (m_iViewHeight >= sh && f - 0.05f > 0.05f) {
        f -= 0.05f;
        compute();
    }

    setWindowTitle(tr("Panorama Viewer"));
    auto* column = new QVBoxLayout();
    m_pMainLayout->addLayout(column);
    m_pMainLayout->setAlignment(column, Qt::AlignTop | Qt::AlignHCenter);

    m_pScrollArea = new panoviewQScrollArea(this);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setCursor(QCursor(QPixmap(QStringLiteral(":/cursor/Cursor_DragDirection.png"))));
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pScrollArea->setMouseTracking(true);
    connect(m_pScrollArea, &panoviewQScrollArea::wheelZoom, this, &HDRPanoramaView::wheelZoom);
    connect(m_pScrollArea, &panoviewQScrollArea::cursorDrag, this, &HDRPanoramaView::cursorDrag);
    m_pViewLabel = new panoviewQLabel(m_pScrollArea);
    m_pViewLabel->setMouseTracking(false);
    m_pViewLabel->setScaledContents(true);
    // The label is as large as the scroll area and both scroll bars are off, so nothing ever
    // scrolls; the camera does the moving.
    m_pViewLabel->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pScrollArea->setWidget(m_pViewLabel);
    column->addWidget(m_pScrollArea);

    const bool large = GUI::IsLargeScreen();
    auto* row = new QHBoxLayout();
    m_pResetButton = new QPushButton(tr("Panorama Reset"), this);
    m_pResetButton->setFixedSize(large ? 150 : 120, large ? 42 : 34);
    m_pResetButton->setToolTip(GUI::RichToolTip(tr("tooltip Panoramaview reset")));
    const int side = large ? 42 : 34;
    m_pVerticalInvertButton = new GUI::CPushButton(QIcon::fromTheme(QStringLiteral("MouseInvertVertikal")), QString(), this);
    m_pVerticalInvertButton->setToolTip(GUI::RichToolTip(tr("tooltip Panoramaview MouseVertikalInvert")));
    m_pHorizontalInvertButton =
        new GUI::CPushButton(QIcon::fromTheme(QStringLiteral("MouseInvertHorizontal")), QString(), this);
    m_pHorizontalInvertButton->setToolTip(GUI::RichToolTip(tr("tooltip Panoramaview MouseHorizontalInvert")));
    for (GUI::CPushButton* b : {m_pVerticalInvertButton, m_pHorizontalInvertButton}) {
        b->setFixedSize(side, side);
        b->setCheckable(true);
    }
    m_pAutoButton = new QPushButton(tr("Panorama Automatic"), this);
    m_pAutoButton->setCheckable(true);
    m_pAutoButton->setToolTip(GUI::RichToolTip(tr("tooltip Panoramaview automatic")));
    m_pExitButton = new QPushButton(tr("Panorama Exit"), this);
    m_pExitButton->setToolTip(GUI::RichToolTip(tr("tooltip Panoramaview verlassen")));
    if (g_pMainWindow)
        g_pMainWindow->setGreenButtonStyle(m_pExitButton);
    for (QPushButton* b : {m_pAutoButton, m_pExitButton})
        b->setFixedSize(large ? 120 : 90, large ? 42 : 34);
    row->addWidget(m_pResetButton);
    row->addWidget(m_pVerticalInvertButton);
    row->addWidget(m_pHorizontalInvertButton);
    row->addWidget(m_pAutoButton);
    row->addWidget(m_pExitButton, 0, Qt::AlignRight);
    column->addLayout(row);
    connect(m_pResetButton, &QPushButton::clicked, this, &HDRPanoramaView::resetClicked);
    connect(m_pVerticalInvertButton, &QPushButton::clicked, this, &HDRPanoramaView::mouseVertikalInvertClicked);
    connect(m_pHorizontalInvertButton, &QPushButton::clicked, this, &HDRPanoramaView::mouseHorizontalInvertClicked);
    connect(m_pAutoButton, &QPushButton::clicked, this, &HDRPanoramaView::autoClicked);
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRPanoramaView::exitClicked);

    // Needs no stopTour here, since the new automatic button is still unchecked.
    setStartValues();
    m_iTourStep = 0;
}

HDRPanoramaView::~HDRPanoramaView() = default;

QString HDRPanoramaView::settingsPath()
{
    // The name is appended without a separator, so the folder string has to end with one.
    return Helper::GetUserFolder() + QStringLiteral("panorama.ini");
}

// Sets a short opening move: zoom eases from 1.3 to 1.0 while the yaw drifts and is damped to
// rest. m_iTourStep is left alone, so a later tour goes on from where the last one stopped.
void HDRPanoramaView::setStartValues()
{
    m_fYaw = -1.57f;
    m_fPitch = 0.0f;
    m_fYawSpeed = 0.003f;
    m_fPitchSpeed = 0.0f;
    m_fZoom = 1.3f;
    m_fTargetZoom = 1.0f;
    m_bRedraw = true;
    m_bAutoTour = false;
}

void HDRPanoramaView::stopTour()
{
    m_bAutoTour = false;
    // setChecked does not emit clicked, so autoClicked is not run from here.
    m_pAutoButton->setChecked(false);
}

void HDRPanoramaView::resetClicked()
{
    setStartValues();
    stopTour();
}

void HDRPanoramaView::cursorDrag(qint32 iDeltaX, qint32 iDeltaY)
{
    // Dividing by the root of the zoom slows the turn when the view is magnified. A pointer 150
    // pixels left of the press gives 150 / 15000 = 0.01 radians per 30 ms at zoom 1 and 0.005 at
    // zoom 4.
    const float s = std::sqrt(m_fZoom);
    m_fYawSpeed = float(iDeltaX) / (m_bMouseHorizontalInvert ? -15000.0f : 15000.0f) / s;
    m_fPitchSpeed = float(iDeltaY) / (m_bMouseVerticalInvert ? 7500.0f : -7500.0f) / s;
    stopTour();
}

void HDRPanoramaView::wheelZoom(qint32 iDelta)
{
    // The factor applies to the zoom now shown, not to the pending target. A delta of 120
    // multiplies by 1.48, one of -120 by 0.52; a delta below -250 makes the product negative,
    // which the lower bound turns into 0.5.
    float target = (float(iDelta) * 0.004f + 1.0f) * m_fZoom;
    if (target < 0.5f)
        target = 0.5f;
    else if (target > 5.0f)
        target = 5.0f;
    m_fTargetZoom = target;
    stopTour();
}

void HDRPanoramaView::autoClicked()
{
    // clicked comes after the button has toggled, so isChecked is already the new state.
    if (m_pAutoButton->isChecked()) {
        m_bAutoTour = true;
        m_fTargetZoom = 1.0f;
        // The tour sets the angles directly and does not damp the speeds, so any left over would
        // move the view again once the tour ends.
        m_fYawSpeed = 0.0f;
        m_fPitchSpeed = 0.0f;
    } else {
        m_bAutoTour = false;
    }
}

void HDRPanoramaView::writeInvertFlags() const
{
    Helper::CSettingsFile ini(settingsPath());
    ini.setValue(QStringLiteral("mousevertikalinvert"), m_bMouseVerticalInvert);
    ini.setValue(QStringLiteral("mousehorizontalinvert"), m_bMouseHorizontalInvert);
}

void HDRPanoramaView::mouseVertikalInvertClicked()
{
    m_bMouseVerticalInvert = m_pVerticalInvertButton->isChecked();
    writeInvertFlags();
}

void HDRPanoramaView::mouseHorizontalInvertClicked()
{
    m_bMouseHorizontalInvert = m_pHorizontalInvertButton->isChecked();
    writeInvertFlags();
}

void HDRPanoramaView::exitClicked()
{
    close();
}

void HDRPanoramaView::calcView()
{
    const double start = MP_GetTimestamp();
    // Saves the rendering while the camera rests. Speeds are not set to zero, they only fall below
    // the threshold: the opening drift of 0.003 gets there after about 67 frames at k = 1.
    // m_bRedraw forces a frame regardless, as showEvent needs.
    if (std::fabs(m_fZoom - m_fTargetZoom) < 0.01f && std::fabs(m_fYawSpeed) < 0.0001f &&
        std::fabs(m_fPitchSpeed) < 0.0001f && !m_bRedraw && !m_bAutoTour)
        return;

    // Motion constants are meant for 30 ms, so a period of 45 ms moves 1.5 times as far per frame.
    const float k = m_fFrameInterval / 30.0f;
    m_fYaw += k * m_fYawSpeed;
    m_fPitch += k * m_fPitchSpeed;
    // At straight up or down the pitch is held and its speed dropped, so the view does not turn
    // over the pole.
    if (m_fPitch >= c_fPitchLimit || m_fPitch <= -c_fPitchLimit) {
        m_fPitch = m_fPitch > 0.0f ? c_fPitchLimit : -c_fPitchLimit;
        m_fPitchSpeed = 0.0f;
    }
    if (m_bAutoTour) {
        m_iTourStep += 2;
        const float n = float(m_iTourStep);
        // Two slow waves of different period are added for each angle, which keeps the path from
        // repeating soon. The pitch stays within 0.24 radians of the horizon.
        m_fYaw = std::cos(n * 1.3f * 1.79e-4f * k) * kPi * 0.7721f + std::sin(n * 1.3f * 4.73e-4f * k) * kPi;
        m_fPitch = std::cos(n * 1.2f * 0.0037f * k) * 0.12f + std::sin(n * 1.2f * 0.0017f * k) * 0.12f;
    } else {
        const float damping = 1.0f - 0.05f * k;
        m_fYawSpeed *= damping;
        m_fPitchSpeed *= damping;
    }
    // Covers a tenth of the remaining distance per 30 ms, so the zoom slows down as it nears the
    // target.
    m_fZoom += (m_fTargetZoom - m_fZoom) * 0.1f * k;

    int w = 0, h = 0;
    // The pointer is fetched for each frame and not kept. Without a main window it stays null and
    // renderFrame draws nothing.
    const unsigned short* image = g_pMainWindow ? g_pMainWindow->getDisplayedImage(&w, &h) : nullptr;
    renderFrame(image, w, h);
    m_pViewLabel->m_fLastRenderMs = float(MP_GetElapsedMs(start));
    m_bRedraw = false;
}

bool HDRPanoramaView::renderFrame(const unsigned short* image, int width, int height)
{
    if (!image || width <= 0 || height <= 0)
        return false;
    if (m_iViewWidth <= 0 || m_iViewHeight <= 0)
        return false;
    QImage& frame = m_Frames.next(m_iViewWidth, m_iViewHeight);
    if (frame.isNull())
        return false;
    // The row length is passed in pixels, hence bytes per line divided by the 4 bytes of a pixel.
    MP_UI_RenderPanoramaView(m_fYaw, m_fPitch, m_fZoom, m_iViewWidth, m_iViewHeight,
                             int(frame.bytesPerLine() / 4), width, height, image,
                             reinterpret_cast<unsigned int*>(frame.bits()));
    m_Frames.show(m_pViewLabel);
    return true;
}

void HDRPanoramaView::showEvent(QShowEvent* event)
{
    m_bRedraw = true;
    calcView();
    // Leaves the event loop time between frames: a render time of 20 ms gives a period of 31 ms.
    // The period then stays fixed until the next show event.
    m_fFrameInterval = m_pViewLabel->m_fLastRenderMs * 1.5f + 1.0f;
    // A show event can come again without done in between, as when a minimised window is restored;
    // a second timer would double the speed.
    delete m_pFrameTimer;
    m_pFrameTimer = new QTimer(this);
    connect(m_pFrameTimer, &QTimer::timeout, this, &HDRPanoramaView::calcView);
    m_pFrameTimer->start(int(m_fFrameInterval));
    // Without the file the flags keep their present values.
    if (QFileInfo::exists(settingsPath())) {
        const Helper::CSettingsFile ini(settingsPath());
        m_bMouseVerticalInvert = ini.value(QStringLiteral("mousevertikalinvert"), false).toBool();
        m_bMouseHorizontalInvert = ini.value(QStringLiteral("mousehorizontalinvert"), false).toBool();
    }
    // setChecked does not emit clicked, so loading the flags does not write them back.
    m_pVerticalInvertButton->setChecked(m_bMouseVerticalInvert);
    m_pHorizontalInvertButton->setChecked(m_bMouseHorizontalInvert);
    QDialog::showEvent(event);
}

void HDRPanoramaView::done(int r)
{
    // Stops the rendering while the dialog is closed; the null lets the next showEvent delete the
    // pointer without harm.
    delete m_pFrameTimer;
    m_pFrameTimer = nullptr;
    QDialog::done(r);
}
