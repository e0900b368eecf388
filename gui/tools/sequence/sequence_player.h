#pragma once
// The sequence player: a modal window that plays the images of the loaded
// series as a cross-faded flip book, with a film-strip timeline to scrub on,
// three play modes, a speed in images per second and a brightness
// modulation by each image's weighting. Its state is part of the project.

#include "foundation/helper_buffers.h"
#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/gui_frames.h"
#include "gui/widgets/gui_labels.h"

#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QSettings;
class QTimer;
class HDRSlider;
class CSequencePlayer;
namespace GUI {
class CPushButton;
class CSlider;
} // namespace GUI

// What the player plays: the current series' images with their maps at the
// size the application works at (preview or full size).
class ISequenceSource
{
public:
    virtual ~ISequenceSource() = default;
    virtual int Count() const = 0;
    virtual QSize ImageSize() const = 0;
    virtual const uint16_t* Image(int index) const = 0;
    virtual const uint16_t* LuminanceMap(int index) const = 0;
    virtual const int16_t* WeightMap(int index) const = 0;
    virtual QString FileName(int index) const = 0;
};

// The main window's current series (none without a main window or series).
std::unique_ptr<ISequenceSource> CreateMainWindowSequenceSource();

// The persistent state; the project carries the first six fields.
struct SSequencePlayerState
{
    int ePlayMode = 0;                 // CSequencePlayer::EPlayMode
    bool bImageBlend = true;
    float fSpeed = 0.0f;               // images per second; below 0.2: not chosen yet
    float fDir = 1.0f;                 // +1 or -1
    float fSequencePosRel = 0.0f;      // 0 first image, 1 last image
    float fWeightBlendRel = 0.75f;
    float fSpeedMin = 0.2f;
    float fSpeedMax = 500.0f;
    float fSpeedDefault = 0.0f;
};

// The frame pair on screen (not persistent).
struct SSequenceFrames
{
    unsigned uiFrameA = 0;
    unsigned uiFrameB = 0;
    float fFrameBlend = 0.0f;          // weight of uiFrameB
    float fPosPerMs = 0.0f;            // position per millisecond at speed 1
    unsigned uiSteps = 0;              // blend steps over the whole series
};

void InitSequencePlayerState(SSequencePlayerState& state);
// Position 0..1, direction +1 or -1, weighting 0..1, a finite speed, a known
// mode: values from outside (a project file) are never taken as they are.
void SanitizeSequencePlayerState(SSequencePlayerState& state);
// The six project keys "SequencePlayer/...".
void WriteSequencePlayerState(QSettings* settings, const SSequencePlayerState& state);
// Starts from the defaults, takes each key present and sanitises the result.
SSequencePlayerState ReadSequencePlayerState(const QSettings* settings);

class CSePlTopControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    explicit CSePlTopControls(CSequencePlayer* player);

    CSequencePlayer* m_pPlayer;
    GUI::CPushButton* m_pImageBlendButton = nullptr;
    GUI::CSlider* m_pWeightSlider = nullptr;

signals:
    void SigUpdate(bool bUpdateControls);
    void SigUpdateTimeline();

public slots:
    void OnEnableImageBlend(bool bState);
    void OnWeightBlendUpdated();
};

class CSePlBottomControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    explicit CSePlBottomControls(CSequencePlayer* player);

    GUI::CPushButton* m_pDefaultButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
};

class CSequenceImageLabel : public GUI::CBaseLabel
{
    Q_OBJECT

public:
    explicit CSequenceImageLabel(CSequencePlayer* player);

    void UpdateImage();
    void DrawFileName(QPainter* painter);

    CSequencePlayer* m_pPlayer;
    bool m_bShowFileName = false;
    QRectF m_DrawRect;
    Helper::CGrowingBuffer<unsigned int> m_Buffer;

public slots:
    void OnShowFileName(bool bState);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

class CSequenceTimelineLabel : public GUI::CBaseLabel
{
    Q_OBJECT

public:
    explicit CSequenceTimelineLabel(CSequencePlayer* player);

    void UpdateTimeline();
    // Strip x of the position; -1 without a strip.
    float GetPositionX() const;
    void DrawPosition(QPainter* painter);
    void RequestRebuild() { m_bRebuild = true; }

    CSequencePlayer* m_pPlayer;
    bool m_bRebuild = false;
    bool m_bDragging = false;
    QRectF m_StripRect;
    Helper::CGrowingBuffer<unsigned int> m_Buffer;

signals:
    void SigShowFileName(bool bState);
    void SigSequencePosRel(float fPosRel);

public slots:
    void OnUpdateTimeline();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    float RelativeX(float x) const;
};

class CSequencePlayer : public GUI::CDialog
{
    Q_OBJECT

public:
    enum EPlayMode : int
    {
        ePM_PINGPONG = 0,
        ePM_FORWARD = 1,
        ePM_BACKWARD = 2,
        ePM_NONE = 3
    };

    explicit CSequencePlayer(QWidget* parent = nullptr);
    ~CSequencePlayer() override;

    // More than one image in the current series.
    bool HasSequence() const;
    // Defaults, paused, no frame pair; nothing is redrawn.
    void Reset();
    const SSequencePlayerState& GetState() const { return m_State; }
    // Takes a state from the project (sanitised).
    void SetState(const SSequencePlayerState& state);

    void CalcSpeedRange(int n);
    float SpeedToRel(float v) const;
    void CalcFrames(float p);
    bool IsDefault() const;
    void UpdateControls();
    // The images played; the main window's series unless set.
    void SetSource(std::unique_ptr<ISequenceSource> source);
    const ISequenceSource* Source() const { return m_pSource.get(); }
    // Milliseconds of a monotonic clock; MP_GetTimestamp unless set.
    void SetClock(std::function<double()> clock);
    // True when the pair is a valid pair of the current images.
    bool HasValidPair() const;

    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bPlaying = false;
    double m_dLastStamp = 0.0;
    float m_fAccumulatedMs = 0.0f;
    SSequencePlayerState m_State;
    SSequenceFrames m_Frames;
    QTimer* m_pTimer = nullptr;
    CSequenceImageLabel* m_pImageLabel = nullptr;
    CSequenceTimelineLabel* m_pTimelineLabel = nullptr;
    QButtonGroup* m_pModeGroup = nullptr;
    GUI::CPushButton* m_apModeButtons[3] = {};
    GUI::CPushButton* m_pPlayButton = nullptr;
    HDRSlider* m_pSpeedSlider = nullptr;
    CSePlTopControls* m_pTopControls = nullptr;
    CSePlBottomControls* m_pBottomControls = nullptr;

public slots:
    void OnUpdate(bool bUpdateControls);
    void OnTimer();
    void OnDefault();
    void OnFinish();
    void OnPlay();
    void OnModeChanged(int iButtonIdx);
    void OnSpeedUpdated();
    void OnSequencePosRel(float fPosRel);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Refresh(bool updateControls);
    double Now() const;

    std::unique_ptr<ISequenceSource> m_pSource;
    std::function<double()> m_fnClock;
};

// "ePM_PINGPONG", "ePM_FORWARD", "ePM_BACKWARD"; "ePM_NONE" for any other mode.
QString PlayModeToString(int mode);
// Exact and case-sensitive; any other text is ePM_NONE.
int PlayModeFromString(const QString& text);
