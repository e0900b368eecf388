#pragma once
// The benchmark window: times five engine operators on a 768 x 768 section of
// a built-in picture for 25 seconds, shows every frame with a speedometer and
// reports megapixels per second per operator and a score with a star rating.
// Everything runs on the GUI thread; the engine spreads each operator over its
// task pool.

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QString>

#include <functional>
#include <memory>

#include "gui/widgets/hdr_infodialog.h"

class QPaintEvent;
class QPushButton;
class QShowEvent;
class QTextBrowser;
class QTimer;
struct MP_Params;

namespace GUI {
class CComboBox;
}

// ---- formulas --------------------------------------------------------------------------

constexpr int c_iBenchmarkOperators = 5;
constexpr int c_iBenchmarkSide = 768;
constexpr double c_dBenchmarkPhaseMs = 5000.0;
constexpr double c_dBenchmarkMeasureMs = 25000.0;

// Kernel names of the five measured operators and of the animation after them.
extern const char* const g_BenchmarkKernels[c_iBenchmarkOperators];
// The measured phase that owns elapsed: 0..4 inside a phase, 5 after the
// measurement, -1 at 0 ms or exactly on a phase boundary (nothing runs there).
int BenchmarkPhase(double elapsedMs);
// The phase whose window (lower bound included) holds elapsed, for the report's
// highlight: 0..4, or -1 outside the measurement.
int BenchmarkCurrentPhase(double elapsedMs);
// Throughput of one operator from its average frame time on the 768 x 768 image.
double BenchmarkMegapixelsPerSecond(double averageMs);
// Sum of the five throughputs (unmeasured ones 0) times 9.80665.
double BenchmarkScore(const double megapixelsPerSecond[c_iBenchmarkOperators]);
// Quarter stars the four stars after the first one carry: 0..16.
int BenchmarkStarQuarters(double score);
// " (1/5)" .. " (5/5)".
QString BenchmarkRatingText(double score);
// Five img elements: a full star, then the four rated ones.
QString BenchmarkStarRow(double score);
// The score's band usage key, "0583_Benchmark_to00500pts" .. "0596_Benchmark_MOREpts".
QString BenchmarkBandKey(double score);
// Speedometer: the needle's target for a frame time, one 7.5 % step towards
// it, and the needle colour (red at -120, yellow at 0, green from +120).
double BenchmarkNeedleTarget(double frameMs);
double BenchmarkNeedleStep(double angle, double target);
QColor BenchmarkNeedleColor(double angle);
// The scroll position after one frame (steps of at least one pixel, never
// past the target).
double BenchmarkScrollStep(double position, double target, double frameMs);

// ---- speedometer view -------------------------------------------------------------------

class benchmarkQLabel : public QLabel
{
    Q_OBJECT

public:
    explicit benchmarkQLabel(QWidget* parent = nullptr);

    float m_fFrameTime = 1000.0f;   // ms, set after every frame
    float m_fTargetAngle = -120.0f;
    float m_fAngle = -120.0f;
    QImage m_Tacho;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// ---- window ------------------------------------------------------------------------------

class HDRBenchmarkWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDRBenchmarkWindow(QWidget* parent = nullptr);
    ~HDRBenchmarkWindow() override;

    // Milliseconds of a monotonic clock; tests hand in their own.
    using FClock = std::function<double()>;
    void setClock(FClock clock);
    // The usage-event hook (the main window's by default).
    using FUsageEvent = std::function<void(const QString&)>;
    void setUsageEventHook(FUsageEvent hook);

    // Read-outs of the run.
    const QString& report() const { return m_strReport; }
    bool isFinished() const { return m_bFinished; }
    double elapsedMs() const { return m_dElapsed; }
    float scrollPosition() const { return m_fScrollPosition; }
    int frameCount(int op) const { return m_iFrames[op]; }
    double summedMs(int op) const { return m_dSummedMs[op]; }
    // True when the operator's phase ran but none of its calls succeeded.
    bool isNotMeasured(int op) const { return m_iFrames[op] == 0 && m_iFailed[op] > 0; }
    QTimer* frameTimer() const { return m_pTimer; }
    benchmarkQLabel* speedometer() const { return m_pView; }
    QTextBrowser* reportBrowser() const { return m_pReportBrowser; }
    GUI::CComboBox* textSizeCombo() const { return m_pTextSize; }
    QPushButton* exitButton() const { return m_pExitButton; }
    const unsigned short* workImage() const { return m_pWork.get(); }

public slots:
    void textSizeComboBoxChanged(int index);
    void exitClicked();
    void done(int r) override;
    void SetGeometryToParams(MP_Params* params, qint32 row, float v0, float v1, float v2, float v3, float v4,
                             float v5, float v6, float v7);
    void calcView();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateReport();
    void usageEvent(const QString& key);
    double now() const;
    // Fills the parameter rows of the phase's operator(s) and runs them; the
    // frame counts only when every call succeeded (a negative result, such as
    // an operator that is not built, is a failed frame).
    bool runPhase(int phase, double t, MP_Params* params);

    benchmarkQLabel* m_pView = nullptr;
    GUI::CComboBox* m_pTextSize = nullptr;
    QTextBrowser* m_pReportBrowser = nullptr;
    QPushButton* m_pExitButton = nullptr;
    std::unique_ptr<unsigned short[]> m_pWork;
    std::unique_ptr<unsigned int[]> m_pDisplay;
    double m_dStart = 0.0;
    double m_dElapsed = 0.0;
    QTimer* m_pTimer = nullptr;
    float m_fTimerInterval = 1.0f;
    float m_fScrollPosition = 0.0f;
    float m_fScrollTarget = 0.0f;
    QImage m_Source;
    QString m_strReport;
    bool m_bFinished = false;
    int m_iFrames[c_iBenchmarkOperators] = {};
    double m_dSummedMs[c_iBenchmarkOperators] = {};
    int m_iFailed[c_iBenchmarkOperators] = {};
    FClock m_fnClock;
    FUsageEvent m_fnUsageEvent;
};
