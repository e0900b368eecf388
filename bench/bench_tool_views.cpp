// The sequence player's blend per tick and the comparison window's view per
// pointer move, each into 2500 x 1400 pixels from 24 MP images: the player's
// picture label (the engine's blend of two images with their weightings) and
// the comparison view dragged one pointer move at a time (each move renders
// the visible part). Beside them, in the same run: a memcpy of one source
// image and OpenCV's nearest-neighbour resize of both images of the pair plus
// addWeighted (python3-opencv).
// Goals: each median within the memcpy and no slower than OpenCV.
// Exits 1 when the data is missing or a goal is missed; without OpenCV that
// goal is not judged.
//
// Data: the 24 MP photograph of the bench data (see bench_images.h); the
// second image is the photograph at 3/4 brightness. TARVO_BENCH_REPEAT
// ticks and pointer moves (default 60).

#include "bench/bench_images.h"
#include "bench/bench_series_window.h"
#include "bench/bench_tools.h"
#include "engine/display/mp_views.h"
#include "engine/runtime/mp_tasks.h"
#include "gui/tools/sequence/sequence_player.h"
#include "gui/tools/srcompare/sr_compare_window.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Both timed widgets, the direct blend call and the OpenCV script target this one size, so all
// their times are for the same 2500 x 1400 = 3.5 million output pixels.
constexpr int kViewW = 2500;
constexpr int kViewH = 1400;

// Both images resized to tw x th (nearest) and blended, best of 10.
const char* const kOpenCVBlendScript = R"(
import sys, time, json, cv2, numpy as np
a, b, w, h, tw, th, threads = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]), int(sys.argv[7])
cv2.setNumThreads(threads)
A = np.fromfile(a, dtype=np.uint16).reshape(h, w, 3)
B = np.fromfile(b, dtype=np.uint16).reshape(h, w, 3)
best = 1e30
for _ in range(10):
    t = time.perf_counter()
    ra = cv2.resize(A, (tw, th), interpolation=cv2.INTER_NEAREST)
    rb = cv2.resize(B, (tw, th), interpolation=cv2.INTER_NEAREST)
    out = cv2.addWeighted(ra, 0.4, rb, 0.6, 0.0)
    best = min(best, (time.perf_counter() - t) * 1000.0)
print(json.dumps({"ms": best}))
)";

// Keeps references to the two images, not copies, so both must outlive the player that owns this
// source, and a later write to either buffer shows through Image(). The two maps hold one value
// per pixel, 40000 for luminance and 0 for weight, and are handed out for both images alike.
class CBenchPairSource : public ISequenceSource
{
public:
    CBenchPairSource(const benchimages::Image& a, const benchimages::Image& b, int w, int h)
        : m_A(a), m_B(b), m_iW(w), m_iH(h), m_Lum(size_t(w) * size_t(h), 40000), m_Weights(size_t(w) * size_t(h), 0)
    {
    }
    int Count() const override { return 2; }
    QSize ImageSize() const override { return QSize(m_iW, m_iH); }
    const uint16_t* Image(int i) const override { return i == 0 ? m_A.data() : m_B.data(); }
    const uint16_t* LuminanceMap(int) const override { return m_Lum.data(); }
    const int16_t* WeightMap(int) const override { return m_Weights.data(); }
    QString FileName(int i) const override { return QStringLiteral("image %1").arg(i); }

private:
    const benchimages::Image& m_A;
    const benchimages::Image& m_B;
    int m_iW, m_iH;
    std::vector<uint16_t> m_Lum;
    std::vector<int16_t> m_Weights;
};

// Takes its argument by value, so sorting leaves the caller's samples in order. An even count
// gives the upper of the two middle values: 60 samples return index 30, the 31st smallest. An
// empty list gives 0.
double ToolViewsMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// sendEvent runs the handler before it returns, without going through the event queue, so a timer
// around this call covers the handler's own work. The position is in the widget's coordinates.
void SendToolViewsMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Hands both images to a Python process through raw files in a temporary folder, which is deleted
// on return. Result is the script's best time in ms, or -1 for any failure, which the caller
// treats as no peer.
double OpenCVBlendMs(const benchimages::Image& a, const benchimages::Image& b, int w, int h)
{
    const QString python = QFileInfo::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QString();
    QTemporaryDir dir;
    if (python.isEmpty() || !dir.isValid())
        return -1.0;
    QFile fa(dir.filePath("a.u16")), fb(dir.filePath("b.u16")), script(dir.filePath("blend.py"));
    if (!fa.open(QIODevice::WriteOnly) || !fb.open(QIODevice::WriteOnly) || !script.open(QIODevice::WriteOnly))
        return -1.0;
    // The file has no header, only 16-bit samples; the script restores the shape from w and h on
    // its command line, so a.size() must equal w * h * 3 or its reshape fails.
    fa.write(reinterpret_cast<const char*>(a.data()), qint64(a.size()) * 2);
    fb.write(reinterpret_cast<const char*>(b.data()), qint64(b.size()) * 2);
    script.write(kOpenCVBlendScript);
    // Closing flushes Qt's write buffers; the child process could otherwise read truncated files.
    fa.close();
    fb.close();
    script.close();
    QString text;
    const int threads = MP_GetThreadCount();
    if (RunProgram(python,
                   {script.fileName(), fa.fileName(), fb.fileName(), QString::number(w), QString::number(h),
                    QString::number(kViewW), QString::number(kViewH), QString::number(threads)},
                   threads, &text) < 0.0)
        return -1.0;
    // Parses just the last line of the output, so anything printed before the JSON is ignored.
    // Text that doesn't parse, or lacks a numeric "ms", falls back to -1.
    return QJsonDocument::fromJson(text.trimmed().section('\n', -1).toUtf8())
        .object()
        .value(QStringLiteral("ms"))
        .toDouble(-1.0);
}

// A cvMs of 0 or less means no measurement and counts as met. With ms 30, copyMs 40 and cvMs 25
// the row shows 0.75 and 1.20, notes the OpenCV miss, and the result is false.
bool Judge(const char* name, double ms, double copyMs, double cvMs)
{
    const bool withinCopy = ms <= copyMs;
    const bool withinCv = cvMs <= 0.0 || ms <= cvMs;
    std::printf("%-44s %10.2f %10.2f %10s%s%s\n", name, ms, ms / std::max(copyMs, 1e-6),
                cvMs > 0.0 ? qPrintable(QString::number(ms / cvMs, 'f', 2)) : "-",
                withinCopy ? "" : "  (memcpy goal missed)", withinCv ? "" : "  (OpenCV goal missed)");
    return withinCopy && withinCv;
}

} // namespace

int main(int argc, char** argv)
{
    // Set up before QApplication, which reads its environment while being constructed. Declared
    // first, the folder is also removed last, after the application and widgets are gone.
    QTemporaryDir home;
    benchwindow::PrepareEnvironment(home);
    QApplication app(argc, argv);
    FreeImage_Initialise(FALSE);
    QString input;
    benchimages::Image a;
    int w = 0, h = 0;
    if (!benchimages::StartPhotoBench(input, a, w, h))
        return 1;
    benchimages::Image b(a.size());
    // Widening to unsigned keeps the product exact: 65535 * 3 = 196605, shifted right by 2 gives
    // 49151.
    for (size_t i = 0; i < a.size(); ++i)
        b[i] = uint16_t((unsigned(a[i]) * 3u) >> 2);
    std::printf("%s: %d x %d (%.1f MP), %d threads; view %d x %d\n", qPrintable(input), w, h,
                double(w) * h / 1e6, MP_GetThreadCount(), kViewW, kViewH);
    const int repeats = benchwindow::Repeats(60);

    // The player's picture label refreshed at one tick each, the position moving.
    CSequencePlayer player;
    player.SetSource(std::make_unique<CBenchPairSource>(a, b, w, h));
    // With the layout active, it could resize the label again and undo the explicit size set
    // below.
    player.layout()->setEnabled(false);
    player.show();
    QApplication::processEvents();
    player.m_pImageLabel->resize(kViewW + 6, kViewH + 6);
    std::vector<double> ticks;
    for (int i = 0; i < repeats; ++i) {
        // Positions run from 0 to 0.98 in steps of 0.02 and wrap after 50 ticks. CalcFrames stays
        // outside the timer, so a sample covers UpdateImage alone.
        player.m_State.fSequencePosRel = float(i % 50) / 50.0f;
        player.CalcFrames(player.m_State.fSequencePosRel);
        QElapsedTimer t;
        t.start();
        player.m_pImageLabel->UpdateImage();
        ticks.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const QSize picture = player.m_pImageLabel->pixmap().size();
    player.hide();
    // Without a picture the ticks would have timed nothing and passed the goals.
    if (picture.isEmpty()) {
        std::printf("the player shows no picture\n");
        return 1;
    }
    const double tickMs = ToolViewsMedian(ticks);
    std::vector<unsigned int> blendOut(size_t(kViewW) * kViewH);
    std::vector<uint16_t> lum(size_t(w) * size_t(h), 40000);
    std::vector<int16_t> weights(size_t(w) * size_t(h), 0);
    const double blendMs = benchimages::BestMs(20, [&] {
        QElapsedTimer t;
        t.start();
        MP_UI_RenderSequenceBlend(w, h, a.data(), lum.data(), weights.data(), b.data(), lum.data(), weights.data(),
                                  kViewW, kViewH, blendOut.data(), 0.4f, 0.75f, 1, 1);
        return double(t.nsecsElapsed()) / 1e6;
    });

    // The comparison view dragged one pointer move at a time.
    benchimages::Image half(size_t(w / 2) * size_t(h / 2) * 3);
    // A pixel is three 16-bit samples, hence 6 bytes: for w = 6000 each row copies 3000 pixels,
    // 18000 bytes.
    for (int y = 0; y < h / 2; ++y)
        std::memcpy(&half[size_t(y) * size_t(w / 2) * 3], &a[size_t(2 * y) * size_t(w) * 3], size_t(w / 2) * 6);
    // Carries raw pointers into a and half. All three are declared before the window and so are
    // destroyed after it.
    SSRCompareData data;
    data.pProcessed = a.data();
    data.iProcessedWidth = w;
    data.iProcessedHeight = h;
    data.pOriginal = half.data();
    data.iOriginalWidth = w / 2;
    data.iOriginalHeight = h / 2;
    CSRCompareWindow compare;
    compare.layout()->setEnabled(false);
    compare.SetData(&data);
    CSuRe_Image* view = compare.m_pImage;
    view->Init();
    view->resize(kViewW + 12, kViewH + 12);
    view->Update(0x3E);
    // The widget was made 12 pixels larger each way than the wanted view; this confirms that
    // exactly 2500 x 1400 remain visible, as the comparison with the other times requires.
    if (view->m_Visible.size() != QSize(kViewW, kViewH)) {
        std::printf("the comparison view is %d x %d\n", view->m_Visible.width(), view->m_Visible.height());
        return 1;
    }
    QPoint at = view->m_Visible.translated(view->GetViewOrigin()).center();
    SendToolViewsMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    std::vector<double> moves;
    const QPoint startOffset = view->m_CanvasOffset;
    bool moved = false;
    for (int i = 0; i < repeats; ++i) {
        // Ten steps of (3, 2), then ten back, so the pointer strays at most 30 and 20 pixels from
        // the press point and no step is zero.
        at += QPoint((i / 10) % 2 ? -3 : 3, (i / 10) % 2 ? -2 : 2);
        QElapsedTimer t;
        t.start();
        SendToolViewsMouse(view, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        moves.push_back(double(t.nsecsElapsed()) / 1e6);
        // Has to be sticky: after every 20 moves the pointer is back where it started, so a single
        // check after the loop could find no shift.
        moved = moved || view->m_CanvasOffset != startOffset;
    }
    SendToolViewsMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    if (!moved) {
        std::printf("the pointer moves did not move the view\n");
        return 1;
    }
    const double moveMs = ToolViewsMedian(moves);

    const double copyMs = benchimages::BestMs(5, [&] {
        QElapsedTimer t;
        t.start();
        std::memcpy(b.data(), a.data(), a.size() * sizeof(unsigned short));
        return double(t.nsecsElapsed()) / 1e6;
    });
    // The memcpy timing overwrote b with a; this restores the darker second image before it goes
    // to OpenCV.
    for (size_t i = 0; i < a.size(); ++i)
        b[i] = uint16_t((unsigned(a[i]) * 3u) >> 2);
    const double cvMs = OpenCVBlendMs(a, b, w, h);

    std::printf("\n%-44s %10s %10s %10s\n", "", "ms", "/memcpy", "/OpenCV");
    bool ok = Judge("Player picture per tick (median)", tickMs, copyMs, cvMs);
    std::printf("%-44s %10.2f\n", "  of it the engine blend alone (best)", blendMs);
    // Judge stands left of && so that its row is printed even when the player's goal was missed.
    ok = Judge("Comparison view per pointer move (median)", moveMs, copyMs, cvMs) && ok;
    std::printf("%-44s %10.2f\n", "memcpy of one source image (best)", copyMs);
    if (cvMs > 0.0)
        std::printf("%-44s %10.2f\n", "OpenCV resize x2 + addWeighted (best)", cvMs);
    else
        std::printf("%-44s %10s  (OpenCV not available: not judged)\n", "OpenCV resize x2 + addWeighted", "-");

    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    std::printf("\nGoals: %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
