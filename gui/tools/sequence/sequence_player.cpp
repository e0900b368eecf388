// The sequence player window: state, frame pair, tick and controls.

#include "gui/tools/sequence/sequence_player.h"

#include "engine/runtime/mp_tasks.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_slider.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/shared_services.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The index is the mode value and the texts are what the settings hold. A new order changes what
// the modes mean, and a renamed entry makes saved settings read back as ePM_NONE.
const char* const c_aSeqPlayModeNames[] = { "ePM_PINGPONG", "ePM_FORWARD", "ePM_BACKWARD" };

// Looks up the main window's series anew on each call and keeps no pointer of its own. Without a
// window or series the count is 0, the size is invalid and the buffers are null, which callers
// have to expect.
class CMainWindowSequenceSource : public ISequenceSource
{
public:
    int Count() const override
    {
        // The minimum is taken in qsizetype, before the value is narrowed to int.
        const CExposureSeries* s = Series();
        return s ? int(std::min<qsizetype>(s->m_vExposures.size(), kSeriesMaxExposures)) : 0;
    }
    QSize ImageSize() const override
    {
        const CExposureSeries* s = Series();
        if (!s)
            return QSize();
        // The mode is looked up at the time of the call. The labels pass this size along with the
        // image buffers, so it has to describe those same buffers.
        return ExposureServices::PreviewMode() ? QSize(s->m_iPreviewWidth, s->m_iPreviewHeight)
                                               : QSize(s->m_iWidth, s->m_iHeight);
    }
    const uint16_t* Image(int index) const override
    {
        const CExposureSeries* s = Series();
        return s && InRange(s, index) ? s->GetExposureBuffer(index) : nullptr;
    }
    const uint16_t* LuminanceMap(int index) const override
    {
        // Mind the pairing: the luminance map comes from the fusion weight map (unsigned), while
        // WeightMap below returns the exposure weight map (signed).
        const CExposureSeries* s = Series();
        return s && InRange(s, index) ? s->GetExposureFusionWeightMap(index) : nullptr;
    }
    const int16_t* WeightMap(int index) const override
    {
        const CExposureSeries* s = Series();
        return s && InRange(s, index) ? s->GetExposureWeightMap(index) : nullptr;
    }
    QString FileName(int index) const override
    {
        const CExposureSeries* s = Series();
        return s && InRange(s, index) ? s->GetExposureFileName(index) : QString();
    }

private:
    static const CExposureSeries* Series() { return g_pMainWindow ? g_pMainWindow->m_pExposureSeries : nullptr; }
    static bool InRange(const CExposureSeries* s, int index) { return index >= 0 && index < s->m_vExposures.size(); }
};

// The translation context is fixed, so callers mark their keys with QT_TRANSLATE_NOOP under
// "CSequencePlayer". A key from another context would show up untranslated.
QString SeqToolTip(const char* key)
{
    return GUI::RichToolTip(QCoreApplication::translate("CSequencePlayer", key));
}

GUI::CPushButton* SeqIconButton(QWidget* parent, const char* icon, const char* toolTip, int w, int h)
{
    auto* button = new GUI::CPushButton(parent);
    button->setIcon(GUI::ThemeIcon(QString::fromLatin1(icon)));
    button->setToolTip(SeqToolTip(toolTip));
    button->setFixedSize(w, h);
    return button;
}

// std::clamp would let NaN through, as its comparisons are then false. For 0..1, 1.7 becomes 1,
// while NaN and both infinities become the fallback rather than a limit.
float SeqClampedFloat(float v, float lo, float hi, float fallback)
{
    if (!std::isfinite(v))
        return fallback;
    return std::clamp(v, lo, hi);
}

} // namespace

std::unique_ptr<ISequenceSource> CreateMainWindowSequenceSource()
{
    return std::make_unique<CMainWindowSequenceSource>();
}

// A value outside 0..2 is written as "ePM_NONE", which PlayModeFromString turns back into ePM_NONE
// because it matches no table entry.
QString PlayModeToString(int mode)
{
    return QLatin1String(mode >= 0 && mode < 3 ? c_aSeqPlayModeNames[mode] : "ePM_NONE");
}

// The comparison is exact and case-sensitive; text that is not in the table gives ePM_NONE.
int PlayModeFromString(const QString& text)
{
    for (int mode = 0; mode < 3; ++mode)
        if (text == QLatin1String(c_aSeqPlayModeNames[mode]))
            return mode;
    return CSequencePlayer::ePM_NONE;
}

void InitSequencePlayerState(SSequencePlayerState& state)
{
    state = SSequencePlayerState();
}

// Makes values from settings or a caller usable for the playback arithmetic. The speed is held
// only to 0..500 here, since its real limits depend on the number of images; CalcSpeedRange
// applies those when the window is shown.
void SanitizeSequencePlayerState(SSequencePlayerState& state)
{
    if (state.ePlayMode < 0 || state.ePlayMode > CSequencePlayer::ePM_NONE)
        state.ePlayMode = CSequencePlayer::ePM_NONE;
    // Speed: a value that is no number counts as "not chosen yet".
    if (!std::isfinite(state.fSpeed) || state.fSpeed < 0.0f)
        state.fSpeed = 0.0f;
    state.fSpeed = std::min(state.fSpeed, 500.0f);
    // Only the sign survives: -0.3 becomes -1, while 0 and NaN become 1. OnTimer multiplies the
    // step by this value, so another magnitude would change the speed.
    state.fDir = std::isfinite(state.fDir) && state.fDir < 0.0f ? -1.0f : 1.0f;
    state.fSequencePosRel = SeqClampedFloat(state.fSequencePosRel, 0.0f, 1.0f, 0.0f);
    state.fWeightBlendRel = SeqClampedFloat(state.fWeightBlendRel, 0.0f, 1.0f, 0.75f);
    // The two limits have ranges that do not overlap, at most 1 and at least 5. The minimum thus
    // stays below the maximum, which std::clamp requires wherever the pair is used.
    state.fSpeedMin = SeqClampedFloat(state.fSpeedMin, 0.2f, 1.0f, 0.2f);
    state.fSpeedMax = SeqClampedFloat(state.fSpeedMax, 5.0f, 500.0f, 500.0f);
    state.fSpeedDefault = SeqClampedFloat(state.fSpeedDefault, 0.0f, 500.0f, 0.0f);
}

// The speed limits and default are not stored, because showEvent derives them again from the
// number of images.
void WriteSequencePlayerState(QSettings* settings, const SSequencePlayerState& state)
{
    if (settings == nullptr)
        return;
    settings->setValue(QStringLiteral("SequencePlayer/ePlayMode"), PlayModeToString(state.ePlayMode));
    settings->setValue(QStringLiteral("SequencePlayer/bImageBlend"), state.bImageBlend);
    settings->setValue(QStringLiteral("SequencePlayer/fSpeed"), state.fSpeed);
    settings->setValue(QStringLiteral("SequencePlayer/fDir"), state.fDir);
    settings->setValue(QStringLiteral("SequencePlayer/fSequencePosRel"), state.fSequencePosRel);
    settings->setValue(QStringLiteral("SequencePlayer/fWeightBlendRel"), state.fWeightBlendRel);
}

// Starts from the initial state and replaces just the values that are present, so null settings or
// a missing key keep the defaults.
SSequencePlayerState ReadSequencePlayerState(const QSettings* settings)
{
    SSequencePlayerState state;
    InitSequencePlayerState(state);
    if (settings == nullptr)
        return state;
    // A missing key and unreadable text end differently: the first keeps the initial value, the
    // second takes the sanitiser's substitute, for example 0.75 for fWeightBlendRel.
    auto number = [settings](const char* key, float fallback) {
        const QVariant v = settings->value(QLatin1String(key));
        if (!v.isValid())
            return fallback;
        bool ok = false;
        const float f = v.toFloat(&ok);
        // Text that is no number: NaN, which the sanitiser replaces.
        return ok ? f : std::numeric_limits<float>::quiet_NaN();
    };
    const QVariant mode = settings->value(QStringLiteral("SequencePlayer/ePlayMode"));
    if (mode.isValid())
        state.ePlayMode = PlayModeFromString(mode.toString());
    state.bImageBlend = settings->value(QStringLiteral("SequencePlayer/bImageBlend"), state.bImageBlend).toBool();
    state.fSpeed = number("SequencePlayer/fSpeed", state.fSpeed);
    state.fDir = number("SequencePlayer/fDir", state.fDir);
    state.fSequencePosRel = number("SequencePlayer/fSequencePosRel", state.fSequencePosRel);
    state.fWeightBlendRel = number("SequencePlayer/fWeightBlendRel", state.fWeightBlendRel);
    SanitizeSequencePlayerState(state);
    return state;
}

// ---- Controls -------------------------------------------------------------------------------

CSePlTopControls::CSePlTopControls(CSequencePlayer* player)
    : GUI::CGlobalSectionFrame(player)
    , m_pPlayer(player)
{
    const int s = GUI::ScaleToScreen(34, 1.0f);
    auto* row = new QHBoxLayout(this);
    row->addStretch(1);
    m_pImageBlendButton =
        SeqIconButton(this, "SequenceEnableBlend", QT_TRANSLATE_NOOP("CSequencePlayer",
                                                                     "tooltip Sequence Player Window Enable Image Blend"),
                      s, s);
    m_pImageBlendButton->setCheckable(true);
    m_pImageBlendButton->setChecked(false);
    row->addWidget(m_pImageBlendButton);
    row->addSpacing(s);
    m_pWeightSlider = new GUI::CSlider(this, tr("Gewichtung"), tr("-"), tr("+"));
    m_pWeightSlider->SetGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #dfdfdf"));
    m_pWeightSlider->setFixedWidth(8 * s);
    // The same 0.75 appears in OnDefault, IsDefault and the sanitiser; change them together, or
    // the default button's enabled state no longer fits the slider's default.
    m_pWeightSlider->SetDefaultValueRel(0.75f);
    m_pWeightSlider->SetTracking(true);
    m_pWeightSlider->setToolTip(
        SeqToolTip(QT_TRANSLATE_NOOP("CSequencePlayer", "tooltip Sequence Player Window Weight Blend")));
    row->addWidget(m_pWeightSlider);
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Connected after the widgets have their initial values, so building the row does not write to
    // the player's state.
    connect(m_pImageBlendButton, &QPushButton::toggled, this, &CSePlTopControls::OnEnableImageBlend);
    connect(m_pWeightSlider, &GUI::CSlider::SigValueChanged, this, &CSePlTopControls::OnWeightBlendUpdated);
}

// The state is stored before the signals go out, because their receivers read it from the player.
// Both the picture and the film strip depend on this flag, hence two signals.
void CSePlTopControls::OnEnableImageBlend(bool bState)
{
    GUI::LogLine(QStringLiteral("CSePlTopControls::OnEnableImageBlend:") + (bState ? "true" : "false"));
    m_pPlayer->m_State.bImageBlend = bState;
    emit SigUpdate(true);
    emit SigUpdateTimeline();
}

void CSePlTopControls::OnWeightBlendUpdated()
{
    GUI::LogLine(QStringLiteral("CSePlTopControls::OnWeightBlendUpdated"));
    m_pPlayer->m_State.fWeightBlendRel = m_pWeightSlider->GetValueRel();
    // The film strip is rendered without the weight, so it needs no rebuild here.
    emit SigUpdate(true);
}

CSePlBottomControls::CSePlBottomControls(CSequencePlayer* player)
    : GUI::CGlobalSectionFrame(player)
{
    const int s = GUI::ScaleToScreen(34, 1.0f);
    const int w = int(2.5f * float(GUI::ScaleToScreen(76, 1.0f)));
    auto* row = new QHBoxLayout(this);
    m_pDefaultButton = SeqIconButton(
        this, "SetDefault", QT_TRANSLATE_NOOP("CSequencePlayer", "tooltip Sequence Player Window Defaults"), w, s);
    row->addWidget(m_pDefaultButton, 0, Qt::AlignLeft);
    row->addStretch(1);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    // Push buttons in a dialog are auto-default by default; this keeps the Enter key from closing
    // the player through this button.
    m_pCloseButton->setAutoDefault(false);
    m_pCloseButton->setFixedSize(w, s);
    m_pCloseButton->setToolTip(SeqToolTip(QT_TRANSLATE_NOOP("CSequencePlayer", "tooltip Sequence Player Window Close")));
    row->addWidget(m_pCloseButton, 0, Qt::AlignRight);
}

// ---- Window ---------------------------------------------------------------------------------

CSequencePlayer::CSequencePlayer(QWidget* parent)
    : GUI::CDialog(parent)
    , m_pSource(CreateMainWindowSequenceSource())
{
    const QRect screen = GetScreenGeometry();
    // Set before the child widgets are created, because the timeline label takes its height from
    // m_iHeight. A screen of 1920 x 1080 gives 1536 x 864.
    m_iWidth = int(float(screen.width()) * 0.8f);
    m_iHeight = int(float(screen.height()) * 0.8f);
    InitSequencePlayerState(m_State);

    m_pTimer = new QTimer(this);
    const int s = GUI::ScaleToScreen(34, 1.0f);

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pTopControls = new CSePlTopControls(this);
    layout->addWidget(m_pTopControls);
    layout->addSpacing(s / 2);
    m_pImageLabel = new CSequenceImageLabel(this);
    // The stretch factor gives the picture the height that the other rows leave over.
    layout->addWidget(m_pImageLabel, 1);

    auto* controlRow = new QHBoxLayout;
    controlRow->addStretch(1);
    m_pModeGroup = new QButtonGroup(this);
    m_pModeGroup->setExclusive(true);
    const char* const icons[3] = { "SequenceFlipFlop", "SequenceForward", "SequenceBackward" };
    const char* const tips[3] = { QT_TRANSLATE_NOOP("CSequencePlayer", "tooltip Sequence Player Window Mode PingPong"),
                                  QT_TRANSLATE_NOOP("CSequencePlayer", "tooltip Sequence Player Window Mode Forward"),
                                  QT_TRANSLATE_NOOP("CSequencePlayer", "tooltip Sequence Player Window Mode Backward") };
    for (int i = 0; i < 3; ++i) {
        m_apModeButtons[i] = SeqIconButton(this, icons[i], tips[i], s, s);
        m_apModeButtons[i]->setCheckable(true);
        // The button id is the play mode itself, which lets OnModeChanged store it directly and
        // UpdateControls use the mode as an array index.
        m_pModeGroup->addButton(m_apModeButtons[i], i);
        controlRow->addWidget(m_apModeButtons[i]);
    }
    controlRow->addSpacing(s);
    m_pPlayButton = SeqIconButton(
        this, "SequencePlay", QT_TRANSLATE_NOOP("CSequencePlayer", "tooltip Sequence Player Window Play Pause"), 2 * s,
        s);
    controlRow->addWidget(m_pPlayButton);
    controlRow->addSpacing(s);
    m_pSpeedSlider = new HDRSlider(this, tr("Geschwindigkeit"), tr("-"), tr("+"), QString(), 0, 100, false);
    m_pSpeedSlider->setGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #dfdfdf"));
    m_pSpeedSlider->setFixedWidth(8 * s);
    m_pSpeedSlider->setSpinBoxVisible(false);
    m_pSpeedSlider->setReportWhileDragging(true);
    m_pSpeedSlider->setToolTip(SeqToolTip(QT_TRANSLATE_NOOP("CSequencePlayer", "tooltip Sequence Player Window Speed")));
    controlRow->addWidget(m_pSpeedSlider);
    controlRow->addStretch(1);
    layout->addLayout(controlRow);

    m_pTimelineLabel = new CSequenceTimelineLabel(this);
    layout->addWidget(m_pTimelineLabel);
    layout->addSpacing(s / 2);
    m_pBottomControls = new CSePlBottomControls(this);
    layout->addWidget(m_pBottomControls);

    setWindowTitle(tr("Sequence Player"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::WindowModal);
    if (m_iWidth > 0 && m_iHeight > 0)
        setFixedSize(m_iWidth, m_iHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(m_pTimer, &QTimer::timeout, this, &CSequencePlayer::OnTimer);
    connect(m_pTopControls, &CSePlTopControls::SigUpdate, this, &CSequencePlayer::OnUpdate);
    connect(m_pTopControls, &CSePlTopControls::SigUpdateTimeline, m_pTimelineLabel,
            &CSequenceTimelineLabel::OnUpdateTimeline);
    connect(m_pTimelineLabel, &CSequenceTimelineLabel::SigShowFileName, m_pImageLabel,
            &CSequenceImageLabel::OnShowFileName);
    connect(m_pTimelineLabel, &CSequenceTimelineLabel::SigSequencePosRel, this, &CSequencePlayer::OnSequencePosRel);
    // idPressed comes from a press and not from setChecked, so UpdateControls can check a button
    // without calling OnModeChanged again.
    connect(m_pModeGroup, &QButtonGroup::idPressed, this, &CSequencePlayer::OnModeChanged);
    connect(m_pPlayButton, &QPushButton::clicked, this, &CSequencePlayer::OnPlay);
    connect(m_pSpeedSlider, &HDRSlider::valueUpdated, this, &CSequencePlayer::OnSpeedUpdated);
    connect(m_pBottomControls->m_pDefaultButton, &QPushButton::clicked, this, &CSequencePlayer::OnDefault);
    connect(m_pBottomControls->m_pCloseButton, &QPushButton::clicked, this, &CSequencePlayer::OnFinish);
}

CSequencePlayer::~CSequencePlayer() = default;

// Passing null brings back the main window's series. The step count and speed limits are worked
// out in showEvent, so a source with another number of images should be set before the window is
// shown.
void CSequencePlayer::SetSource(std::unique_ptr<ISequenceSource> source)
{
    m_pSource = source ? std::move(source) : CreateMainWindowSequenceSource();
}

// The clock has to count in milliseconds, as OnTimer compares its differences with 50 ms. An empty
// function restores the built-in clock.
void CSequencePlayer::SetClock(std::function<double()> clock)
{
    m_fnClock = std::move(clock);
}

double CSequencePlayer::Now() const
{
    if (m_fnClock)
        return m_fnClock();
    // The first call fixes the base for all players. Callers use differences only, so the starting
    // point does not matter.
    static const double s_dBase = MP_GetTimestamp();
    return MP_GetElapsedMs(s_dBase);
}

// One image is not enough, because the display works on a pair of neighbouring frames.
bool CSequencePlayer::HasSequence() const
{
    return m_pSource && m_pSource->Count() > 1;
}

// Changes data only: the widgets keep their look until the next Refresh(true), and the timer is
// left as it is.
void CSequencePlayer::Reset()
{
    InitSequencePlayerState(m_State);
    m_bPlaying = false;
    m_fAccumulatedMs = 0.0f;
    m_Frames = SSequenceFrames();
}

// The widgets are not touched; they follow at the next Refresh(true), which showEvent performs.
void CSequencePlayer::SetState(const SSequencePlayerState& state)
{
    m_State = state;
    SanitizeSequencePlayerState(m_State);
}

// Speeds are in images per second, and the default runs through the whole sequence in 2.5 seconds.
// Ten images give a default of 4 with limits 0.8 and 20. Two images give 0.8, with the limits
// raised to 0.2 and 5.
void CSequencePlayer::CalcSpeedRange(int n)
{
    if (n < 2)
        return;
    const float b = float(n) / 2.5f;
    m_State.fSpeedMin = std::clamp(0.2f * b, 0.2f, 1.0f);
    m_State.fSpeedMax = std::clamp(5.0f * b, 5.0f, 500.0f);
    m_State.fSpeedDefault = std::clamp(b, m_State.fSpeedMin, m_State.fSpeedMax);
    // Catches 0, which stands for "not chosen yet", and also NaN, for which the comparison is
    // false. A speed chosen earlier is kept and only clamped to the new limits.
    if (!(m_State.fSpeed >= 0.2f))
        m_State.fSpeed = m_State.fSpeedDefault;
    m_State.fSpeed = std::clamp(m_State.fSpeed, m_State.fSpeedMin, m_State.fSpeedMax);
}

// The inverse of the formula in OnSpeedUpdated: with limits 0.8 and 20, speed 4 gives 3.2 / 19.2,
// about 0.17. An empty range gives 0 instead of a division by zero.
float CSequencePlayer::SpeedToRel(float v) const
{
    const float range = m_State.fSpeedMax - m_State.fSpeedMin;
    if (!(range > 0.0f))
        return 0.0f;
    v = std::clamp(v, m_State.fSpeedMin, m_State.fSpeedMax);
    return std::clamp((v - m_State.fSpeedMin) / range, 0.0f, 1.0f);
}

// Turns the position into two neighbouring frames and a blend, with 255 steps from one frame to
// the next. Three images have 511 steps: position 0.25 gives step 127, so frames 0 and 1 with
// blend 127 / 256, about 0.5; position 0.5 gives step 255, so frames 1 and 2 with blend 0.
void CSequencePlayer::CalcFrames(float p)
{
    const int n = m_pSource ? m_pSource->Count() : 0;
    if (n < 2 || m_Frames.uiSteps == 0)
        return;
    // A position outside 0..1 (or NaN) would make the cast below undefined.
    p = std::isfinite(p) ? std::clamp(p, 0.0f, 1.0f) : 0.0f;
    unsigned s = unsigned(float(m_Frames.uiSteps) * p);
    s = std::min(s, m_Frames.uiSteps);
    const unsigned a = s / 255u;
    const unsigned last = unsigned(n - 1);
    m_Frames.uiFrameA = std::min(a, last);
    m_Frames.uiFrameB = std::min(a + 1u, last);
    if (m_Frames.uiFrameA < m_Frames.uiFrameB) {
        // The remainder runs from 0 to 254, so the blend stays below 1 here; the full last frame
        // comes from the branch below.
        m_Frames.fFrameBlend = float(s - 255u * a) / 256.0f;
    } else {
        // At the end both indices are clamped to the last image. Stepping A back keeps A < B,
        // which HasValidPair demands, and blend 1 shows the last image alone.
        m_Frames.uiFrameA = last - 1u;
        m_Frames.uiFrameB = last;
        m_Frames.fFrameBlend = 1.0f;
    }
}

// Compares with the present count, so a source that has shrunk since CalcFrames is not read past
// its end.
bool CSequencePlayer::HasValidPair() const
{
    const unsigned n = m_pSource ? unsigned(std::max(m_pSource->Count(), 0)) : 0u;
    return m_Frames.uiFrameA < m_Frames.uiFrameB && m_Frames.uiFrameB < n;
}

bool CSequencePlayer::IsDefault() const
{
    return m_State.ePlayMode == ePM_PINGPONG && m_State.bImageBlend &&
           std::fabs(m_State.fSpeed - m_State.fSpeedDefault) <= 0.01f * (m_State.fSpeedMax - m_State.fSpeedMin) &&
           std::fabs(m_State.fWeightBlendRel - 0.75f) <= 0.01f;
}

void CSequencePlayer::UpdateControls()
{
    if (m_State.ePlayMode >= 0 && m_State.ePlayMode < 3) {
        m_apModeButtons[m_State.ePlayMode]->setChecked(true);
    } else {
        // No button for ePM_NONE: the group must let go of its checked one.
        m_pModeGroup->setExclusive(false);
        for (GUI::CPushButton* b : m_apModeButtons)
            b->setChecked(false);
        m_pModeGroup->setExclusive(true);
    }
    m_pSpeedSlider->setValueRelRounded(SpeedToRel(m_State.fSpeed));
    // If this changes the button, toggled leads through OnEnableImageBlend to a nested refresh and
    // a strip rebuild. That is how OnDefault gets a new film strip. The nested call finds the
    // button already set, so the recursion ends there.
    m_pTopControls->m_pImageBlendButton->setChecked(m_State.bImageBlend);
    m_pTopControls->m_pWeightSlider->SetValueRel(m_State.fWeightBlendRel, true);
    m_pBottomControls->m_pDefaultButton->setEnabled(!IsDefault());
}

// The frame pair comes first because UpdateImage draws from it.
void CSequencePlayer::Refresh(bool updateControls)
{
    CalcFrames(m_State.fSequencePosRel);
    m_pImageLabel->UpdateImage();
    m_pTimelineLabel->UpdateTimeline();
    if (updateControls)
        UpdateControls();
}

void CSequencePlayer::OnUpdate(bool bUpdateControls)
{
    GUI::LogLine(QStringLiteral("CSequencePlayer::OnUpdate: ") + (bUpdateControls ? "true" : "false"));
    Refresh(bUpdateControls);
}

// Advances by measured time and not by the nominal 10 ms, so late ticks do not slow the playback.
void CSequencePlayer::OnTimer()
{
    if (!isVisible())
        return;
    const double now = Now();
    const float dt = float(now - m_dLastStamp);
    // Also updated while paused or dragging; otherwise that time would be added as one jump on
    // resuming.
    m_dLastStamp = now;
    if (m_bPlaying && !m_pTimelineLabel->m_bDragging) {
        // With ten images, speed 4 and 10 ms the step is 0.0001 * 4 * 10 = 0.004, so 250 ticks
        // cover the sequence.
        float p = m_Frames.fPosPerMs * m_State.fSpeed * dt * m_State.fDir + m_State.fSequencePosRel;
        if (p > 1.0f) {
            // Ping-pong turns round at the end, the other modes jump to the opposite end. The
            // overshoot is dropped, and exactly 1 is still a normal position, so the last image
            // gets shown.
            if (m_State.ePlayMode == ePM_PINGPONG) {
                m_State.fDir = -1.0f;
                p = 1.0f;
            } else {
                p = 0.0f;
            }
        } else if (p < 0.0f) {
            if (m_State.ePlayMode == ePM_PINGPONG) {
                m_State.fDir = 1.0f;
                p = 0.0f;
            } else {
                p = 1.0f;
            }
        }
        m_State.fSequencePosRel = p;
    }
    bool redraw = false;
    m_fAccumulatedMs += dt;
    if (m_fAccumulatedMs >= 50.0f) {
        // Rendering the picture is costly, so it runs about every 50 ms while the position line
        // moves on each tick. The rest is carried over: 57 ms leaves 7. After a long stall several
        // ticks in a row redraw until the surplus is used up.
        m_fAccumulatedMs = std::max(m_fAccumulatedMs - 50.0f, 0.0f);
        redraw = true;
    }
    // Runs while paused too, so a position set by dragging appears without playback.
    CalcFrames(m_State.fSequencePosRel);
    if (redraw)
        m_pImageLabel->UpdateImage();
    m_pTimelineLabel->UpdateTimeline();
}

// Keeps the position and the direction of travel; the default speed is the one CalcSpeedRange
// found for the current sequence.
void CSequencePlayer::OnDefault()
{
    m_State.ePlayMode = ePM_PINGPONG;
    m_State.bImageBlend = true;
    m_State.fWeightBlendRel = 0.75f;
    m_State.fSpeed = m_State.fSpeedDefault;
    m_State.fDir = m_State.fDir >= 0.0f ? 1.0f : -1.0f;
    Refresh(true);
}

void CSequencePlayer::OnFinish()
{
    // Closing hides the dialog, and hideEvent then stops the timer.
    accept();
}

void CSequencePlayer::OnPlay()
{
    m_bPlaying = !m_bPlaying;
    // The first step then covers only the time since this click.
    if (m_bPlaying)
        m_dLastStamp = Now();
    Refresh(true);
}

// The two one-way modes force their direction, while ping-pong carries on the way it was going. An
// unknown id changes no state and only refreshes.
void CSequencePlayer::OnModeChanged(int iButtonIdx)
{
    if (iButtonIdx >= 0 && iButtonIdx < 3) {
        m_State.ePlayMode = iButtonIdx;
        if (iButtonIdx == ePM_FORWARD)
            m_State.fDir = 1.0f;
        else if (iButtonIdx == ePM_BACKWARD)
            m_State.fDir = -1.0f;
        else
            m_State.fDir = m_State.fDir >= 0.0f ? 1.0f : -1.0f;
    }
    Refresh(true);
}

void CSequencePlayer::OnSpeedUpdated()
{
    const float r = m_pSpeedSlider->valueRelClamped();
    // With limits 0.8 and 20 the middle of the slider gives 0.8 + 19.2 * 0.5 = 10.4. The clamp
    // takes up rounding errors at the ends.
    m_State.fSpeed = std::clamp(m_State.fSpeedMin + (m_State.fSpeedMax - m_State.fSpeedMin) * r, m_State.fSpeedMin,
                                m_State.fSpeedMax);
    Refresh(true);
}

// Only stores the position. The next timer tick works out the frames and redraws, so a burst of
// mouse moves does not render once per move.
void CSequencePlayer::OnSequencePosRel(float fPosRel)
{
    if (!HasValidPair())
        return;
    m_State.fSequencePosRel = std::isfinite(fPosRel) ? std::clamp(fPosRel, 0.0f, 1.0f) : 0.0f;
}

// Opens paused and derives everything that depends on the number of images. With fewer than two
// images the speed limits, step count and strip request are skipped.
void CSequencePlayer::showEvent(QShowEvent* event)
{
    m_bPlaying = false;
    m_fAccumulatedMs = 0.0f;
    m_Frames = SSequenceFrames();
    const int n = m_pSource ? m_pSource->Count() : 0;
    if (n >= 2) {
        CalcSpeedRange(n);
        // Has to follow CalcSpeedRange, because SpeedToRel uses the limits set there.
        m_pSpeedSlider->setDefaultValueRel(SpeedToRel(m_State.fSpeedDefault));
        // At speed 1 this is one image per second: ten images give 0.0001 per millisecond.
        m_Frames.fPosPerMs = (1.0f / float(n)) * 0.001f;
        // Ten images give 9 * 255 + 1 = 2296 steps, so position 1 falls on frame index 9, the last
        // one.
        m_Frames.uiSteps = unsigned(n - 1) * 255u + 1u;
        Refresh(true);
        // Requested before the Refresh below, whose UpdateTimeline then builds the strip for the
        // present images and clears the request.
        m_pTimelineLabel->RequestRebuild();
    }
    Refresh(true);
    // Taken after the refreshes, so the time spent rendering picture and strip is not counted as
    // playback time.
    m_dLastStamp = Now();
    m_pTimer->start(10);
    setFocus();
    GUI::CDialog::showEvent(event);
}

void CSequencePlayer::hideEvent(QHideEvent* event)
{
    // A hidden player needs no ticks; showEvent starts the timer again.
    m_pTimer->stop();
    GUI::CDialog::hideEvent(event);
}
