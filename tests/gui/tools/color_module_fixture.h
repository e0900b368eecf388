#pragma once
// A colour module on a generated 16-bit picture, its engine calls counted
// (the real engine still runs), and a closer for the message boxes it shows.

#include "engine/editing/mp_color_layers.h"
#include "engine/runtime/mp_init.h"
#include "gui/tools/colormodule/cm_color_controls.h"
#include "gui/tools/colormodule/cm_image.h"
#include "gui/tools/colormodule/cm_sections.h"
#include "gui/tools/colormodule/color_module.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace ColorModuleTest {

// Closes every message box that comes up, pressing the button with the
// given text when there is one, and keeps the boxes' texts.
class CBoxCloser
{
public:
    explicit CBoxCloser(const QString& press = QString()) : m_strPress(press)
    {
        m_Timer.setInterval(10);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            m_Texts << box->text();
            for (QAbstractButton* b : box->buttons())
                if (!m_strPress.isEmpty() && b->text() == m_strPress) {
                    b->click();
                    return;
                }
            box->reject();
        });
        m_Timer.start();
    }
    const QStringList& texts() const { return m_Texts; }

private:
    QString m_strPress;
    QTimer m_Timer;
    QStringList m_Texts;
};

class ColorModuleFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }

    void SetUp() override
    {
        SetPicture(24, 16);
        m_iEngineCalls = 0;
        m_iEngineResult = 0;
        CColorModule::ImageSourceHook() = [this](int* w, int* h) {
            *w = m_iWidth;
            *h = m_iHeight;
            return m_vecPixels.empty() ? nullptr : m_vecPixels.data();
        };
        CColorModule::EngineHook() = [this](MP_CM_Params* p) {
            ++m_iEngineCalls;
            return m_iEngineResult != 0 ? m_iEngineResult : MP_UI_CalcCMEffects(p);
        };
        m_pModule = std::make_unique<CColorModule>();
    }
    void TearDown() override
    {
        m_pModule.reset();
        CColorModule::ImageSourceHook() = nullptr;
        CColorModule::EngineHook() = nullptr;
        ColorModule::CColorControls::FileNameHook() = nullptr;
    }

    // A hue ramp: every pixel a different colour, all channels 16 bit.
    void SetPicture(int w, int h)
    {
        m_iWidth = w;
        m_iHeight = h;
        m_vecPixels.assign(size_t(w) * size_t(h) * 3, 0);
        for (int i = 0; i < w * h; ++i) {
            const QColor c = QColor::fromHsvF(float(i) / float(w * h), 0.8f, 0.9f);
            m_vecPixels[size_t(i) * 3 + 0] = (unsigned short)c.rgba64().red();
            m_vecPixels[size_t(i) * 3 + 1] = (unsigned short)c.rgba64().green();
            m_vecPixels[size_t(i) * 3 + 2] = (unsigned short)c.rgba64().blue();
        }
    }

    ColorModule::CColorControls& list() { return *m_pModule->m_pColorControls; }
    ColorModule::SColorLayerSettings& layer(int i) { return list().Layer(i)->m_sSettings; }
    // Adds layers with the given active flags, each picking its own colour.
    void AddLayers(const std::vector<bool>& active)
    {
        for (size_t i = 0; i < active.size(); ++i) {
            ASSERT_TRUE(list().AddLayer());
            ColorModule::SColorLayerSettings& s = layer(list().LayerCount() - 1);
            s.SetSrcColor(QColor::fromHsvF(0.1f * float(i + 1), 0.7f, 0.8f), QPointF(0.25, 0.5));
            s.m_fDstHue = 0.05f * float(i + 1);
            s.m_bActive = active[i];
        }
    }

    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<unsigned short> m_vecPixels;
    int m_iEngineCalls = 0;
    int m_iEngineResult = 0;  // 0: the real engine answers, else this code
    std::unique_ptr<CColorModule> m_pModule;
};

} // namespace ColorModuleTest
