/*
 * Runs a timed benchmark in a dialog: a timer calls calcView, which sends a section of a picture
 * through one image operator at a time and times it. Elapsed time alone picks the operator, and
 * the frame counts and summed times per operator feed the HTML report, the score and its star
 * rating. The free functions hold the formulas and keep no state. The label draws the frame with a
 * speedometer on top, whose needle follows the last frame time. showEvent resets the measurement
 * and starts the timer, and done stops it; after the measurement the picture keeps moving as an
 * uncounted show.
 */
#include "gui/windows/benchmark_window.h"

#include "engine/display/mp_render.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "model/system_info.h"
#include "model/threadsafe_pixmap.h"
#include "pipeline/opencl_manager.h"

#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBrowser>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

// ---- formulas --------------------------------------------------------------------------

const char* const g_BenchmarkKernels[c_iBenchmarkOperators] = {
    "MP_calcPixelColorPencilPaint", "MP_calcPixelRotate", "MP_calcPixelLocalContrast", "MP_calcPixelHueShift",
    "MP_calcPixelLightTuner",
};

// Picks the work for a frame. Both phase bounds are exclusive, so a time exactly on a boundary
// gives -1 and that frame runs no operator. Past the measuring time the result is
// c_iBenchmarkOperators, which runPhase takes as the closing show.
int BenchmarkPhase(double elapsedMs)
{
    // The negated comparison also turns away NaN, which a plain elapsedMs <= 0.0 would let
    // through.
    if (!(elapsedMs > 0.0))
        return -1;
    if (elapsedMs > c_dBenchmarkMeasureMs)
        return c_iBenchmarkOperators;
    for (int k = 0; k < c_iBenchmarkOperators; ++k)
        if (elapsedMs > k * c_dBenchmarkPhaseMs && elapsedMs < (k + 1) * c_dBenchmarkPhaseMs)
            return k;
    return -1;
}

// Tells the report which operator to highlight. Unlike BenchmarkPhase it counts a phase's start as
// part of the phase, and it gives -1 once the measurement is over, so nothing stays highlighted.
int BenchmarkCurrentPhase(double elapsedMs)
{
    if (!(elapsedMs >= 0.0) || elapsedMs >= c_dBenchmarkMeasureMs)
        return -1;
    return int(elapsedMs / c_dBenchmarkPhaseMs);
}

double BenchmarkMegapixelsPerSecond(double averageMs)
{
    // The 0.001 keeps the division finite for an average of 0 ms; at ordinary frame times it
    // hardly changes the result.
    return 2560.0 / (averageMs + 0.001) * double(c_iBenchmarkSide) * double(c_iBenchmarkSide) / 1000000.0;
}

// An operator without a measured frame enters as 0, so it lowers the score instead of being
// averaged out.
double BenchmarkScore(const double megapixelsPerSecond[c_iBenchmarkOperators])
{
    double sum = 0.0;
    for (int k = 0; k < c_iBenchmarkOperators; ++k)
        sum += megapixelsPerSecond[k];
    return sum * 9.80665;
}

int BenchmarkStarQuarters(double score)
{
    // The bounds must stay in ascending order because counting stops at the first one above the
    // score. A score of 2500 passes 1000, 1300, 1700 and 2200 and gives 4 quarters; 999 gives 0,
    // and 16000 or more gives 16.
    static const double c_Bounds[16] = { 1000, 1300, 1700, 2200, 2800, 3500, 4300, 5200,
                                         6200, 7300, 8500, 9800, 11200, 12700, 14300, 16000 };
    int quarters = 0;
    while (quarters < 16 && score >= c_Bounds[quarters])
        ++quarters;
    return quarters;
}

QString BenchmarkRatingText(double score)
{
    // One star is granted to everybody, so the scale runs from 1 to 5: 2500 points are 4 quarters,
    // hence 1 + 4/4 and the text " (2/5)".
    const int quarters = BenchmarkStarQuarters(score);
    return QStringLiteral(" (") + QString::number(1.0 + quarters / 4.0) + QStringLiteral("/5)");
}

// Draws the same rating as BenchmarkRatingText in five images: a full first star, then four stars
// that use up the quarters from left to right.
QString BenchmarkStarRow(double score)
{
    static const char* const c_Stars[5] = { ":images/Star000.png", ":images/Star025.png", ":images/Star050.png",
                                            ":images/Star075.png", ":images/Star100.png" };
    const int quarters = BenchmarkStarQuarters(score);
    QString row = QStringLiteral("<img src=\"%1\">").arg(QLatin1String(c_Stars[4]));
    for (int star = 0; star < 4; ++star) {
        // With 4000 points there are 6 quarters: the stars of this loop get 4, 2, 0 and 0, which
        // with the first full star makes 2.5.
        const int fill = std::clamp(quarters - 4 * star, 0, 4);
        row += QStringLiteral("<img src=\"%1\">").arg(QLatin1String(c_Stars[fill]));
    }
    return row;
}

// The upper bound belongs to its band and the first match wins, so the table must stay ascending:
// 500 falls in the first band, 500.5 in the second, and anything above 25000 gets the key after
// the loop.
QString BenchmarkBandKey(double score)
{
    struct SBand
    {
        double dBound;
        const char* szKey;
    };
    static const SBand c_Bands[] = {
        { 500, "0583_Benchmark_to00500pts" },   { 1000, "0584_Benchmark_to01000pts" },
        { 1500, "0585_Benchmark_to01500pts" },  { 2000, "0586_Benchmark_to02000pts" },
        { 3000, "0587_Benchmark_to03000pts" },  { 4000, "0588_Benchmark_to04000pts" },
        { 5000, "0589_Benchmark_to05000pts" },  { 7500, "0590_Benchmark_to07500pts" },
        { 10000, "0591_Benchmark_to10000pts" }, { 12500, "0592_Benchmark_to12500pts" },
        { 15000, "0593_Benchmark_to15000pts" }, { 20000, "0594_Benchmark_to20000pts" },
        { 25000, "0595_Benchmark_to25000pts" },
    };
    for (const SBand& band : c_Bands)
        if (score <= band.dBound)
            return QLatin1String(band.szKey);
    return QStringLiteral("0596_Benchmark_MOREpts");
}

double BenchmarkNeedleTarget(double frameMs)
{
    // A frame time of 0 would be an infinite rate: the needle stays at the top.
    const double fps = 1000.0 / std::max(frameMs, 1e-3);
    // The scale is logarithmic: the needle gains ten degrees whenever the rate plus one grows by
    // the factor 1.35. A frame of 20 ms is 50 frames per second and gives about 11 degrees; a rate
    // near zero approaches -120.
    return 10.0 * std::log(fps + 1.0) / std::log(1.35) - 120.0;
}

double BenchmarkNeedleStep(double angle, double target)
{
    // Covers 7.5 percent of the remaining way per call, so the needle slows down as it nears the
    // target and does not overshoot: from -120 towards 0 the first step ends at -111.
    return angle + (target - angle) * 0.075;
}

QColor BenchmarkNeedleColor(double angle)
{
    static const int c_Colors[3][3] = { { 255, 0, 0 }, { 255, 255, 0 }, { 0, 255, 0 } };
    // Maps -120 to 120 degrees onto 0 to 2, the positions of red, yellow and green. The cap just
    // below 2 keeps i at 1 or less, so that row i + 1 stays inside the table. At -60 degrees f is
    // 0.5, which mixes red and yellow to (255, 127, 0).
    const double f = std::clamp((angle + 120.0) / 240.0 * 2.0, 0.0, 1.9999);
    const int i = int(f);
    const double w = f - i;
    int rgb[3];
    for (int c = 0; c < 3; ++c)
        rgb[c] = int(c_Colors[i][c] * (1.0 - w) + c_Colors[i + 1][c] * w);
    return QColor(rgb[0], rgb[1], rgb[2]);
}

// Moves by half a percent of the distance per millisecond of frame time, so slow and fast machines
// scroll at a similar pace. With 100 pixels to go, a 10 ms frame moves 5.
double BenchmarkScrollStep(double position, double target, double frameMs)
{
    double step = (target - position) * 0.005 * frameMs;
    // The minimum step of one pixel lets the scroll arrive instead of creeping, and the limit at
    // the target stops an overshoot: from 99.5 towards 100 the step 0.025 becomes 1, and the
    // result is 100. Frames longer than 200 ms are caught by the same limit.
    if (step > 0.0)
        return std::min(position + std::max(step, 1.0), target);
    if (step < 0.0)
        return std::max(position + std::min(step, -1.0), target);
    return position;
}

// ---- speedometer view -------------------------------------------------------------------

// Q_INIT_RESOURCE must be used at global namespace scope.
static void InitBenchmarkResources()
{
    // The label and the window both call this from their constructors, so the flag limits the
    // registration to the first call. It has no lock, which suits widgets because they are built
    // on the GUI thread.
    static bool done = false;
    if (!done) {
        done = true;
        Q_INIT_RESOURCE(benchmark_images);
    }
}

namespace {

QString Wrapped(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

QString ProgramName()
{
    // Without a matching translation, translate returns the source text, so getting "Program" back
    // means that no name was supplied and the built-in one is used. The third argument only tells
    // this entry from the one in EditionName.
    const QString name = QCoreApplication::translate("Program", "Program", "VERSION_NAME_NEUTRAL TARVO");
    return name == QLatin1String("Program") ? QStringLiteral("Tarvo Korrel") : name;
}

QString EditionName()
{
    const QString name = QCoreApplication::translate("Program", "Program", "TARVO VERSION_PRO");
    return name == QLatin1String("Program") ? QStringLiteral("6 Pro") : name;
}

bool LargeScreen()
{
    return MP_GetScreenWidth() > 3263 || MP_GetScreenHeight() > 1835;
}

bool MediumScreen()
{
    // Both limits lie below those of LargeScreen, so a large screen is also a medium one and the
    // width additions in the constructor add up: 450, 490 or 530.
    return MP_GetScreenWidth() > 2175 || MP_GetScreenHeight() > 1223;
}

// Writes two columns only; the others keep the zeros from the memset that precedes each set of
// parameters.
void SetLayerRow(MP_Params* p, int row)
{
    p->p[row][0] = 0.0f;
    p->p[row][1] = 100.0f;
}

void SetSplineRow(MP_Params* p, int row, const float y[6])
{
    // Stores six points as x, y pairs with x at 0, 0.2 and so on up to 1, and so fills columns 0
    // to 11 of the row.
    for (int k = 0; k < 6; ++k) {
        p->p[row][2 * k] = 0.2f * k;
        p->p[row][2 * k + 1] = y[k];
    }
}

void SetPositionRow(MP_Params* p, int row, float x, float y)
{
    p->p[row][0] = x;
    p->p[row][1] = y;
}

} // namespace

benchmarkQLabel::benchmarkQLabel(QWidget* parent)
    : QLabel(parent)
{
    InitBenchmarkResources();
    m_Tacho = QImage(QStringLiteral(":/images/Tacho.png"));
    setMouseTracking(false);
}

// Replaces the drawing of QLabel altogether. Each paint also moves the needle one step, so its
// speed depends on how often the label is repainted; calcView requests a repaint after each frame.
void benchmarkQLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QPixmap frame = pixmap();
    if (!frame.isNull()) {
        // Source mode copies the frame without blending. The switch back to SourceOver is needed
        // before the gauge, whose transparent parts would otherwise overwrite the picture.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(QRect(0, 0, width(), height()), frame, frame.rect());
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(4, 4, m_Tacho);

    m_fTargetAngle = float(BenchmarkNeedleTarget(m_fFrameTime));
    m_fAngle = float(BenchmarkNeedleStep(m_fAngle, m_fTargetAngle));

    static const QPoint c_Needle[4] = { QPoint(0, -26), QPoint(-5, 10), QPoint(0, 5), QPoint(5, 10) };
    // The gauge is drawn at offset 4, so its centre is half its size plus 4. Moving the origin
    // there before rotating makes the needle turn about that centre; in the reverse order the
    // pivot itself would swing around the label's corner. The tip at (0, -26) points straight up
    // at angle 0.
    painter.translate(m_Tacho.width() / 2 + 4, m_Tacho.height() / 2 + 4);
    painter.rotate(m_fAngle);
    painter.setPen(QPen(QColor(16, 16, 16), 1, Qt::SolidLine));
    painter.setBrush(QBrush(BenchmarkNeedleColor(m_fAngle), Qt::SolidPattern));
    painter.drawPolygon(c_Needle, 4, Qt::OddEvenFill);
}

// ---- window ------------------------------------------------------------------------------

HDRBenchmarkWindow::HDRBenchmarkWindow(QWidget* parent)
    : HDRInfoDialog(parent)
{
    InitBenchmarkResources();
    m_dStart = now();
    setWindowTitle(tr("Benchmark Window Title"));

    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pMainLayout->addLayout(column);
    auto* row1 = new QHBoxLayout();
    auto* row2 = new QHBoxLayout();
    auto* row3 = new QHBoxLayout();
    column->addLayout(row1);
    column->addLayout(row2);
    column->addLayout(row3);

    const bool large = LargeScreen();
    const int width = 450 + (MediumScreen() ? 40 : 0) + (large ? 40 : 0);
    m_pTextSize = new GUI::CComboBox(this, false);
    m_pTextSize->setToolTip(Wrapped(tr("tooltip BenchnarkWindow TextSize Combobox")));
    m_pTextSize->setFixedWidth(width);
    m_pTextSize->setFixedHeight(large ? 32 : 24);
    m_pTextSize->addItems({ tr("textgröße: klein"), tr("textgröße: normal"), tr("textgröße: groß"),
                            tr("textgröße: sehr groß") });
    // The entries and the index are set before the signal is connected, since the slot rebuilds
    // the report and the report browser does not exist yet at this point.
    m_pTextSize->setCurrentIndex(1);
    row1->addWidget(m_pTextSize, 0, Qt::AlignRight | Qt::AlignVCenter);
    connect(m_pTextSize, &QComboBox::currentIndexChanged, this, &HDRBenchmarkWindow::textSizeComboBoxChanged);

    m_pView = new benchmarkQLabel(this);
    m_pView->setScaledContents(true);
    // The view has the side length of the rendered frame, so the label draws the frame without
    // stretching it in its own coordinates.
    m_pView->setFixedSize(c_iBenchmarkSide, c_iBenchmarkSide);
    row2->addWidget(m_pView);
    m_pReportBrowser = new QTextBrowser(this);
    m_pReportBrowser->setReadOnly(true);
    m_pReportBrowser->setFixedSize(width, c_iBenchmarkSide);
    m_pReportBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pReportBrowser->setOpenExternalLinks(true);
    row2->addWidget(m_pReportBrowser);

    m_pExitButton = new QPushButton(tr("Benchmark Exit"), this);
    m_pExitButton->setFixedSize(large ? QSize(120, 42) : QSize(90, 34));
    m_pExitButton->setToolTip(Wrapped(tr("tooltip BenchnarkWindow verlassen")));
    if (g_pMainWindow != nullptr)
        g_pMainWindow->setGreenButtonStyle(m_pExitButton);
    row3->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRBenchmarkWindow::exitClicked);

    const size_t pixels = size_t(c_iBenchmarkSide) * size_t(c_iBenchmarkSide);
    // Three 16-bit channels per pixel for the operators, one 32-bit value per pixel for the
    // display. A failed allocation leaves a null pointer instead of throwing, and calcView then
    // skips rendering and measuring.
    m_pWork.reset(new (std::nothrow) unsigned short[pixels * 3]);
    m_pDisplay.reset(new (std::nothrow) unsigned int[pixels]);
}

HDRBenchmarkWindow::~HDRBenchmarkWindow() = default;

// The clock must return milliseconds. Set it before the window is shown: m_dStart and the later
// readings are subtracted from each other and have to come from the same clock.
void HDRBenchmarkWindow::setClock(FClock clock)
{
    m_fnClock = std::move(clock);
}

void HDRBenchmarkWindow::setUsageEventHook(FUsageEvent hook)
{
    m_fnUsageEvent = std::move(hook);
}

double HDRBenchmarkWindow::now() const
{
    if (m_fnClock)
        return m_fnClock();
    // The origin is taken at the first call and shared by all windows, so only differences between
    // two readings carry meaning.
    static const double origin = MP_GetTimestamp();
    return MP_GetElapsedMs(origin);
}

void HDRBenchmarkWindow::usageEvent(const QString& key)
{
    // The hook replaces the main window as receiver; with neither present the event is dropped.
    if (m_fnUsageEvent)
        m_fnUsageEvent(key);
    else if (g_pMainWindow != nullptr)
        g_pMainWindow->onUsageEvent(key);
}

void HDRBenchmarkWindow::showEvent(QShowEvent* event)
{
    // The picture is loaded once and kept for later showings. RGB32 is required because calcView
    // reads the rows as QRgb values. If loading fails, m_Source stays null and the operators work
    // on black.
    if (m_Source.isNull()) {
        const QImage picture(QStringLiteral(":/images/Benchmark1.png"));
        if (!picture.isNull())
            m_Source = picture.scaledToHeight(c_iBenchmarkSide, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_RGB32);
    }
    // Each showing is a new measurement. Clearing m_bFinished also lets updateReport send its
    // closing usage events again.
    m_bFinished = false;
    m_dStart = now();
    m_dElapsed = 0.0;
    std::fill(std::begin(m_iFrames), std::end(m_iFrames), 0);
    std::fill(std::begin(m_dSummedMs), std::end(m_dSummedMs), 0.0);
    std::fill(std::begin(m_iFailed), std::end(m_iFailed), 0);
    m_fScrollPosition = 0.0f;
    m_fScrollTarget = 0.0f;

    // The first frame and report are made before the timer starts, so the window opens with
    // content.
    calcView();
    updateReport();

    // If an earlier timer is still there, keeping it would run calcView twice per interval.
    delete m_pTimer;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &HDRBenchmarkWindow::calcView);
    m_pTimer->start(int(m_fTimerInterval));
    HDRInfoDialog::showEvent(event);
}

void HDRBenchmarkWindow::SetGeometryToParams(MP_Params* params, qint32 row, float v0, float v1, float v2, float v3,
                                             float v4, float v5, float v6, float v7)
{
    // A null pointer or a row outside the table is ignored; a valid row gets its first eight
    // columns overwritten.
    if (params == nullptr || row < 0 || row >= MP_MAX_PARAMETER)
        return;
    const float values[8] = { v0, v1, v2, v3, v4, v5, v6, v7 };
    std::copy(values, values + 8, params->p[row]);
}

// Sets the operator's parameter rows and runs its kernel on the work buffer. The caller must pass
// zeroed parameters, because the cases fill only some columns. True means that each kernel call of
// the phase reported success.
bool HDRBenchmarkWindow::runPhase(int phase, double t, MP_Params* p)
{
    OpenCLManager* cl = OpenCLManager::getInstance();
    unsigned short* work = m_pWork.get();
    auto run = [&](const char* name) {
        // Input and output are the same buffer, so a second kernel in the same frame continues
        // from the first one's result. A negative return value counts as failure.
        return cl->executeKernel(name, c_iBenchmarkSide, c_iBenchmarkSide, work, work, 6, 6, p, -1, 0.0f, 0.0f,
                                 true, true) >= 0;
    };
    // Swings a parameter between mid - amp and mid + amp as time passes, so successive frames get
    // different values: s(0.0037, 0.37, 0.63) moves between 0.26 and 1.
    const auto s = [t](double c, double amp, double mid) { return float(std::sin(c * t) * amp + mid); };
    switch (phase) {
    case 0: {
        p->p[0][0] = 0.75f;
        p->p[1][0] = s(0.0027, 0.5, 0.5);
        const float y[6] = { s(0.0011, 0.5, 0.5), s(0.0013, 0.5, 0.5), s(0.0015, 0.5, 0.5),
                             s(0.0017, 0.5, 0.5), s(0.0019, 0.5, 0.5), s(0.0021, 0.5, 0.5) };
        SetSplineRow(p, 2, y);
        SetLayerRow(p, 3);
        return run(g_BenchmarkKernels[0]);
    }
    case 1:
        p->p[0][0] = s(0.0017, 0.05, 0.5);
        p->p[1][0] = s(0.0025, 0.15, 0.5);
        p->p[2][0] = s(0.0011, 0.1, 0.2);
        SetPositionRow(p, 3, 0.5f, 0.5f);
        SetLayerRow(p, 4);
        return run(g_BenchmarkKernels[1]);
    case 2: {
        p->p[0][0] = 0.1f;
        p->p[1][0] = s(0.0037, 0.37, 0.63);
        const float y[6] = { 1, 1, 1, 1, 1, 1 };
        SetSplineRow(p, 2, y);
        SetLayerRow(p, 3);
        return run(g_BenchmarkKernels[2]);
    }
    case 3:
        // The slightly different frequencies, 0.0011 to 0.0016, make the six values drift apart
        // over time while each stays between 0.15 and 0.85.
        for (int k = 0; k < 6; ++k)
            p->p[k][0] = s(0.0011 + 0.0001 * k, 0.35, 0.5);
        SetLayerRow(p, 6);
        return run(g_BenchmarkKernels[3]);
    case 4:
        p->p[0][0] = 0.5f;
        p->p[1][0] = s(0.0023, 0.4, 0.4);
        SetPositionRow(p, 2, s(0.0015, 0.45, 0.5), float(std::cos(0.0015 * t) * 0.45 + 0.5));
        SetLayerRow(p, 3);
        return run(g_BenchmarkKernels[4]);
    // The show after the measurement chains two kernels. Its frames are not counted, so the double
    // work does not affect the score.
    case 5: {
        p->p[0][0] = 0.5f;
        p->p[1][0] = s(0.00031, 0.05, 0.5);
        p->p[2][0] = s(0.00043, 0.1, 0.3);
        SetPositionRow(p, 3, 0.5f, 0.5f);
        SetLayerRow(p, 4);
        const bool rotated = run("MP_calcPixelRotate");
        // The warp gets rows of its own.
        std::memset(p->p, 0, sizeof(p->p));
        p->p[0][0] = 0.4f;
        p->p[1][0] = 0.9f;
        SetPositionRow(p, 2, s(0.00051, 0.35, 0.5), float(std::cos(0.00063 * t) * 0.35 + 0.5));
        const float y[6] = { 1, 1, 1, 1, 1, 1 };
        SetSplineRow(p, 3, y);
        SetLayerRow(p, 4);
        const bool warped = run("MP_calcPixelWarp");
        return rotated && warped;
    }
    default:
        return false;
    }
}

// Produces one frame: copy the picture section, run the operator, show the result, advance the
// scroll, book the time. The timer calls it, and showEvent calls it once directly.
void HDRBenchmarkWindow::calcView()
{
    // These settings are shared by the whole program. Fixed values make the load independent of
    // what the user has set, and the saved ones are put back at the end. A return added in between
    // would leave the benchmark values active.
    const float savedMultiplier = MP_GetUnitKernelMultiplier();
    const float savedSampleRate = MP_GetSampleRate();
    const float savedExponent = MP_GetKernelExponent();
    const int savedFlags = MP_GetLuminancePerPixelFlags();
    const int savedDebug = MP_GetDebugOutput();
    MP_UI_SetUnitKernelMultiplier(0.25f);
    MP_UI_SetSampleRate(0.45f);
    MP_UI_SetKernelExponent(3.5f);
    MP_UI_SetDebugOutput(0);
    MP_UI_SetLuminancePerPixelFlags(0);

    unsigned short* work = m_pWork.get();
    m_dElapsed = now() - m_dStart;
    const double t = m_dElapsed;
    const int phase = BenchmarkPhase(t);
    // Each operator gets its own section of the picture, one side length further right. When the
    // phase is -1 neither branch applies and the previous target stays.
    if (phase >= 0 && phase < c_iBenchmarkOperators)
        m_fScrollTarget = float(c_iBenchmarkSide * phase);
    else if (phase == c_iBenchmarkOperators)
        m_fScrollTarget = m_fScrollPosition =
            float((std::cos(0.000057 * (t - c_dBenchmarkMeasureMs)) * 0.5 + 0.5) * 3071.0);

    double frameMs = 0.0;
    if (work != nullptr && m_pDisplay != nullptr) {
        // The section of the picture, 8-bit channels into the high bytes.
        const int offset = int(m_fScrollPosition);
        // The height check protects constScanLine, which is called for each row of the frame.
        // Columns beyond the picture's width are filled with black.
        const bool source = !m_Source.isNull() && m_Source.height() >= c_iBenchmarkSide;
        for (int y = 0; y < c_iBenchmarkSide; ++y) {
            unsigned short* out = work + size_t(y) * c_iBenchmarkSide * 3;
            const QRgb* line = source ? reinterpret_cast<const QRgb*>(m_Source.constScanLine(y)) : nullptr;
            for (int x = 0; x < c_iBenchmarkSide; ++x) {
                const int sx = offset + x;
                const unsigned int argb = (line != nullptr && sx >= 0 && sx < m_Source.width()) ? line[sx] : 0u;
                // The order in the buffer is red, green, blue: the pixel 0xFF804020 becomes
                // 0x8000, 0x4000 and 0x2000.
                out[3 * x] = (unsigned short)((argb >> 8) & 0xFF00);
                out[3 * x + 1] = (unsigned short)(argb & 0xFF00);
                out[3 * x + 2] = (unsigned short)((argb << 8) & 0xFF00);
            }
        }

        // Timing starts after the section has been copied and ends before the conversion for
        // display, so neither counts towards the score.
        const double frameStart = now();
        bool succeeded = false;
        if (phase >= 0) {
            MP_Params params;
            std::memset(&params, 0, sizeof(params));
            params.loopstep = MP_GetLoopstep();
            MP_GetLuminanceWeights(&params.lumr, &params.lumg, &params.lumb);
            params.lummin = 0.1f;
            params.lummax = 0.9f;
            params.previewscalingfactor = 1.0f;
            // Reads back the 3.5 set above, so the settings must be changed before the parameters
            // are filled.
            params.kernel_exponent = MP_GetKernelExponent();
            succeeded = runPhase(phase, t, &params);
        }
        frameMs = now() - frameStart;

        MP_MT_ConvertRGB48ToARGB32(c_iBenchmarkSide, c_iBenchmarkSide, work, m_pDisplay.get());
        // The QImage uses the memory of m_pDisplay without copying it, so the buffer must stay
        // allocated while the image is in use.
        const QImage frame(reinterpret_cast<const uchar*>(m_pDisplay.get()), c_iBenchmarkSide, c_iBenchmarkSide,
                           c_iBenchmarkSide * 4, QImage::Format_RGB32);
        m_pView->setPixmap(CreatePixmapThreadSafe(&frame).m_Pixmap);

        m_fScrollPosition = float(BenchmarkScrollStep(m_fScrollPosition, m_fScrollTarget, frameMs));

        // Only a frame whose operator succeeded is a measurement: a failed
        // operator returns at once and would inflate the score.
        if (phase >= 0 && phase < c_iBenchmarkOperators) {
            if (succeeded) {
                ++m_iFrames[phase];
                m_dSummedMs[phase] += frameMs;
            } else {
                ++m_iFailed[phase];
            }
        }
    }

    // The extra 250 ms let a report with the final score appear. Later frames leave the text
    // alone, so it is not reset while someone reads or scrolls it; a new text size still rebuilds
    // it.
    if (m_dElapsed < c_dBenchmarkMeasureMs + 250.0)
        updateReport();
    m_pView->m_fFrameTime = float(frameMs);
    m_pView->update();

    MP_UI_SetUnitKernelMultiplier(savedMultiplier);
    MP_UI_SetSampleRate(savedSampleRate);
    MP_UI_SetKernelExponent(savedExponent);
    MP_UI_SetLuminancePerPixelFlags(savedFlags);
    MP_UI_SetDebugOutput(savedDebug);
}

void HDRBenchmarkWindow::updateReport()
{
    // A combo box without a selection reports -1, which is raised to 0 so that the font sizes stay
    // at 3 and above. The preset index 1 gives sizes 4, 6 and 3 for body, heading and spacing.
    const int a = std::max(0, m_pTextSize->currentIndex());
    const auto font = [](int size) { return QStringLiteral("<font size=\"%1\">").arg(size); };
    static const char* const c_Labels[c_iBenchmarkOperators] = { QT_TRANSLATE_NOOP("Benchmark", "Zeichnung"),
                                                                 QT_TRANSLATE_NOOP("Benchmark", "Geometrie"),
                                                                 QT_TRANSLATE_NOOP("Benchmark", "Details extrahieren"),
                                                                 QT_TRANSLATE_NOOP("Benchmark", "Farbtöne"),
                                                                 QT_TRANSLATE_NOOP("Benchmark", "Licht-Tuner") };
    QString r = QStringLiteral("<center>");
    r += font(a + 3) + QStringLiteral("<u>") + ProgramName() + QLatin1Char(' ') + EditionName() +
         QStringLiteral(" - V6.13.04017</u><br/><br/></font>");
    r += font(a + 5) + QCoreApplication::translate("Benchmark", "Benchmark") + QStringLiteral("<br/></font>");

    QString system = g_pMainWindow != nullptr ? g_pMainWindow->getSystemName() : GetSystemName();
    const QString openCL = g_pMainWindow != nullptr ? g_pMainWindow->getOpenCLVersion() : QString();
    if (!openCL.isEmpty() && MP_GetCalcMode() == 3)
        system += QStringLiteral(" - ") + openCL;
    else
        system += QStringLiteral(" - ") + tr("%1 logical cores").arg(MP_GetThreadCount());
    r += font(a + 3) + system + QStringLiteral("<br/>") +
         QDate::currentDate().toString(QStringLiteral("dd.MMMM yyyy")) + QStringLiteral(" - ") +
         QTime::currentTime().toString(Qt::TextDate) + QStringLiteral("<br/><br/></font>");

    const int current = BenchmarkCurrentPhase(m_dElapsed);
    double mps[c_iBenchmarkOperators] = {};
    for (int k = 0; k < c_iBenchmarkOperators; ++k) {
        const bool measured = m_iFrames[k] > 0;
        // An operator without frames is skipped unless isNotMeasured reports it. In both cases its
        // rate stays 0 and adds nothing to the score.
        if (!measured && !isNotMeasured(k))
            continue;
        r += font(a + 3) + QStringLiteral("<b>") + QCoreApplication::translate("Benchmark", c_Labels[k]) +
             QStringLiteral("</b><br/>");
        if (k == current)
            r += QStringLiteral("<font color=\"#4f0f0f\">");
        if (measured) {
            // The rate comes from the mean frame time of the successful frames, so a phase that
            // managed fewer frames is not penalised for their number.
            mps[k] = BenchmarkMegapixelsPerSecond(m_dSummedMs[k] / m_iFrames[k]);
            r += QString::asprintf("%6.2f ", mps[k]) + QCoreApplication::translate("Statistic", "Megapixel/Sekunde");
        } else {
            r += QCoreApplication::translate("Benchmark", "nicht gemessen");
        }
        r += QStringLiteral("<br/>");
        if (k == current)
            r += QStringLiteral("</font>");
        r += QStringLiteral("</font>") + font(a + 2) + QStringLiteral("<br/></font>");
    }

    if (m_dElapsed > c_dBenchmarkMeasureMs) {
        const double score = BenchmarkScore(mps);
        r += QStringLiteral("<br/>") + font(a + 4) + QStringLiteral("<b>") +
             QCoreApplication::translate("Benchmark", "Ihr Ergebnis") + QStringLiteral("</b><br/>") +
             QString::asprintf("%6.0f ", score) + QLatin1Char(' ') + ProgramName() + QLatin1Char('-') +
             QCoreApplication::translate("Benchmark", "Marks") + QStringLiteral("<br/>") + BenchmarkStarRow(score) +
             BenchmarkRatingText(score) + QStringLiteral("<br/>");
        // The report is rebuilt several times after the end, by further frames or a new text size,
        // so the flag limits the usage events to one pair per showing.
        if (!m_bFinished) {
            m_bFinished = true;
            usageEvent(QStringLiteral("0581_BenchmarkFinished"));
            usageEvent(BenchmarkBandKey(score));
        }
    }
    r += QStringLiteral("</font></center>");
    m_strReport = r;
    m_pReportBrowser->setHtml(m_strReport);
}

void HDRBenchmarkWindow::textSizeComboBoxChanged(int /*index*/)
{
    updateReport();
}

void HDRBenchmarkWindow::exitClicked()
{
    // Leaving before the final report was built counts as a cancelled run; afterwards the finished
    // event has already been sent.
    if (!m_bFinished)
        usageEvent(QStringLiteral("0582_BenchmarkCancelled"));
    // The label outlives the closing, so the needle is put back at the left end to start from
    // there at the next showing.
    m_pView->m_fAngle = -120.0f;
    m_pView->m_fTargetAngle = -120.0f;
    close();
}

void HDRBenchmarkWindow::done(int r)
{
    // The timer goes first so that no further frame is computed for a closed dialog. The pointer
    // must be cleared because showEvent deletes it again.
    delete m_pTimer;
    m_pTimer = nullptr;
    HDRInfoDialog::done(r);
}
