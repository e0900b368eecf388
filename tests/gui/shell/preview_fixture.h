/*
 * Gives each test a fresh host widget with a preview in it and lets the test drive it with
 * synthetic input. Settings are reset first, then the widgets are built, sized and shown, and
 * pending events are run before the test body starts. Tests send mouse and wheel events straight
 * to a widget and read the effect from the label, viewport or scroll bars.
 */
#pragma once
// A shown image preview of its own (no main window) with a 1000 x 500 scroll
// area, and pictures and events to drive it.

#include "gui/docks/hdr_image_preview.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "gui/widgets/hdr_slider.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace TestSupport {

// A w x h picture whose pixel (x, y) has red x & 255, green y & 255, blue
// (x >> 8) + 16 (y >> 8), so every pixel of a small picture is told apart.
inline QPixmap CodedPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // Pixel (300, 260) gets red 44, green 4 and blue 1 + 16 = 17. Colours stay unique up to 4096 x
    // 4096; beyond that (4096, 0) would equal (0, 256).
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb(x & 255, y & 255, ((x >> 8) + 16 * (y >> 8)) & 255);
    }
    return QPixmap::fromImage(image);
}

inline void SendMouse(QWidget* to, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(to->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

inline void SendWheel(QWidget* to, QPoint pos, int delta, Qt::MouseButtons buttons = Qt::NoButton)
{
    // The delta is an angle in eighths of a degree, 120 for one notch of a common wheel; the pixel
    // delta stays empty.
    QWheelEvent event(QPointF(pos), QPointF(to->mapToGlobal(pos)), QPoint(), QPoint(0, delta), buttons,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(to, &event);
}

class CPreviewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 1920, 1080); }

    void SetUp() override
    {
        MP_InitSettings(4, 1920, 1080);
        g_Options.m_bPreviewMode = false;
        m_pHost = std::make_unique<QWidget>();
        m_pHost->resize(1200, 1000);
        // Never deleted here: it goes with the host that TearDown resets.
        m_pPreview = new HDRImagePreview(m_pHost.get(), nullptr, nullptr);
        m_pPreview->setGeometry(0, 0, 1200, 1000);
        area()->setFixedSize(1000, 500);
        m_pHost->show();
        // Handles the show and layout events now, so tests read settled sizes.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_pHost.reset();
        g_Options.m_bPreviewMode = true;
    }

    HDRImagePreview& preview() { return *m_pPreview; }
    _QScrollArea* area() { return m_pPreview->scrollArea(); }
    _QPreviewLabel* label() { return m_pPreview->previewLabel(); }
    QWidget* viewport() { return area()->viewport(); }
    QScrollBar* hbar() { return area()->horizontalScrollBar(); }
    QScrollBar* vbar() { return area()->verticalScrollBar(); }
    void setZoom(int z) { m_pPreview->zoomSlider()->setValueSilently(z); m_pPreview->resizeLabel(true); }

    std::unique_ptr<QWidget> m_pHost;
    HDRImagePreview* m_pPreview = nullptr;
};

} // namespace TestSupport
