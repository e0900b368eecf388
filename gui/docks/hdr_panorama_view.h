#pragma once
// The panorama viewer: the image in view taken as an equirectangular picture
// of the whole sphere, seen through a perspective camera that the user turns
// by dragging, zooms with the wheel or lets tour by itself. Frames come from
// a timer whose period follows the measured render time; all motion is per
// 30 ms, so its speed does not depend on the machine.

#include "gui/docks/hdr_viewer_frame.h"
#include "gui/widgets/hdr_infodialog.h"

#include <QLabel>
#include <QPoint>
#include <QScrollArea>

class QPushButton;
class QTimer;

namespace GUI {
class CPushButton;
}

class panoviewQScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit panoviewQScrollArea(QWidget* parent = nullptr);

    QPoint m_ptPressPos;

signals:
    void wheelZoom(qint32 iDelta);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

class panoviewQLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
    float m_fLastRenderMs = 1000.0f;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class HDRPanoramaView : public HDRInfoDialog
{
    Q_OBJECT

public:
    static constexpr float c_fPitchLimit = 1.5707963f;

    explicit HDRPanoramaView(QWidget* parent = nullptr);
    ~HDRPanoramaView() override;

    // "panorama.ini" in the user folder.
    static QString settingsPath();
    // Renders the current camera over a 16-bit RGB equirectangular image and
    // shows it; false without an image or a frame buffer.
    bool renderFrame(const unsigned short* image, int width, int height);

public slots:
    void calcView();
    void resetClicked();
    void mouseVertikalInvertClicked();
    void mouseHorizontalInvertClicked();
    void autoClicked();
    void exitClicked();
    void wheelZoom(qint32 iDelta);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

public:
    int m_iViewWidth = 0;
    int m_iViewHeight = 0;
    float m_fYaw = 0.0f;
    float m_fPitch = 0.0f;
    float m_fYawSpeed = 0.0f;
    float m_fPitchSpeed = 0.0f;
    float m_fZoom = 1.0f;
    float m_fTargetZoom = 1.0f;
    bool m_bRedraw = true;
    bool m_bAutoTour = false;
    int m_iTourStep = 0;
    bool m_bMouseVerticalInvert = false;
    bool m_bMouseHorizontalInvert = false;
    float m_fFrameInterval = 1.0f;
    panoviewQScrollArea* m_pScrollArea = nullptr;
    panoviewQLabel* m_pViewLabel = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pAutoButton = nullptr;
    QPushButton* m_pExitButton = nullptr;
    GUI::CPushButton* m_pVerticalInvertButton = nullptr;
    GUI::CPushButton* m_pHorizontalInvertButton = nullptr;
    QTimer* m_pFrameTimer = nullptr;

private:
    GUI::CViewerFrames m_Frames;
    void setStartValues();
    void stopTour();
    void writeInvertFlags() const;
};
