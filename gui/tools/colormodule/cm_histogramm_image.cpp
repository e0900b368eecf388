/*
 * Turns the module's 16-bit result image into a histogram picture and shows it in the view.
 * UpdateImage does the rendering on request, at the view's current size, and paintEvent only draws
 * the finished picture, so after a resize the old one is stretched until the next UpdateImage.
 */
#include "gui/tools/colormodule/cm_histogramm_image.h"

#include "engine/display/mp_plots.h"
#include "gui/tools/colormodule/cm_sections.h"
#include "gui/tools/colormodule/color_module.h"
#include "gui/widgets/gui_support.h"

#include <QPainter>

#include <algorithm>

namespace ColorModule {

CHistogrammImage::CHistogrammImage(CHistogrammControls* controls, QWidget* parent)
    : GUI::CBaseLabel(parent), m_pHistogrammControls(controls)
{
    setObjectName(QStringLiteral("HistogrammImage"));
    SetBorder(0.0f);
}

CHistogrammImage::~CHistogrammImage()
{
    CleanUp();
}

bool CHistogrammImage::UpdateImage()
{
    const CColorModule* module = m_pHistogrammControls != nullptr ? m_pHistogrammControls->m_pOwner : nullptr;
    if (module == nullptr)
        return false;
    const Helper::CRGB48Buffer& result = module->m_bufResult;
    const unsigned short* pixels = result.GetRawData();
    if (pixels == nullptr || result.GetWidth() <= 0 || result.GetHeight() <= 0)
        return false;
    const int width = contentsRect().width();
    const int height = contentsRect().height();
    // a view without area (or a negative one during layout) keeps its picture
    if (width <= 0 || height <= 0)
        return false;
    // The drawing goes into a local buffer first, so a failed render returns with m_Image and
    // m_bufImage untouched.
    Helper::CARGB32Buffer buffer;
    buffer.Create(QSize(width, height), Helper::eCP_ON_CREATE);
    unsigned int* target = buffer.HandleClearPolicy();
    if (target == nullptr)
        return false;
    if (MP_UI_RenderHistogram(pixels, target, width, result.GetWidth(), result.GetHeight(), width, height, 1, 1, 1, 1, 0,
                              1) != 0)
        return false;
    // m_Image is only a view onto the memory of m_bufImage. It has to let go before the buffer is
    // destroyed and be built again afterwards, or it would point at freed pixels.
    m_Image = QImage();
    m_bufImage.Destroy();
    m_bufImage.Create(QSize(width, height), Helper::eCP_ON_CREATE);
    std::copy(target, target + static_cast<size_t>(width) * static_cast<size_t>(height), m_bufImage.HandleClearPolicy());
    m_Image = QImage(reinterpret_cast<uchar*>(m_bufImage.GetRawData()), width, height, 4 * width, QImage::Format_RGB32);
    return true;
}

void CHistogrammImage::CleanUp()
{
    GUI::LogLine(QStringLiteral("ColorModule::CHistogrammImage::CleanUp()"));
    // Same order as in UpdateImage: the view goes before the memory it refers to.
    m_Image = QImage();
    m_bufImage.Destroy();
}

void CHistogrammImage::paintEvent(QPaintEvent* /*event*/)
{
    const QRect rect = contentsRect();
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    QPainter painter(this);
    // Source mode replaces the pixels underneath instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!m_Image.isNull())
        painter.drawImage(QRectF(rect), m_Image);
}

} // namespace ColorModule
