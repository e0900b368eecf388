#include "gui/tools/colormodule/cm_color_image.h"

namespace ColorModule {

CColorImage::CColorImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ColorImage"));
    Init();
}

CColorImage::~CColorImage()
{
    DeInit();
}

void CColorImage::Init()
{
    if (m_bInitialised)
        return;
    m_bGreyValid = false;
    m_bInitialised = true;
}

void CColorImage::DeInit()
{
    m_bInitialised = false;
}

} // namespace ColorModule
