#include "foundation/screen.h"

#include "foundation/helper_math.h"
#include "engine/runtime/mp_settings.h"

namespace GUI {

EScreenClass ScreenClassOf(int width, int height)
{
    if (width >= 3264 || height > 1835)
        return eSCREEN_LARGE;
    if (width >= 2176 || height > 1223)
        return eSCREEN_MEDIUM;
    return eSCREEN_SMALL;
}

EScreenClass GetScreenClass()
{
    return ScreenClassOf(MP_GetScreenWidth(), MP_GetScreenHeight());
}

bool IsLargeScreen()
{
    return GetScreenClass() == eSCREEN_LARGE;
}

bool IsMediumScreen()
{
    return GetScreenClass() == eSCREEN_MEDIUM;
}

int ScreenBaseSize()
{
    switch (GetScreenClass()) {
    case eSCREEN_LARGE:
        return 250;
    case eSCREEN_MEDIUM:
        return 150;
    case eSCREEN_SMALL:
        break;
    }
    return 80;
}

int ScaleToScreen(int size, float factor)
{
    float extra = 0.0f;
    switch (GetScreenClass()) {
    case eSCREEN_LARGE: extra = static_cast<float>(size) / 4.0f; break;
    case eSCREEN_MEDIUM: extra = static_cast<float>(size) / 12.0f; break;
    case eSCREEN_SMALL: break;
    }
    return Helper::Round(static_cast<float>(size) + extra * factor);
}

int LayoutSpacing(int value)
{
    return value;
}

float MinZoom()
{
    return 1.0f;
}

float MaxPixelZoom()
{
    switch (GetScreenClass()) {
    case eSCREEN_LARGE: return 20.0f;
    case eSCREEN_MEDIUM: return 15.0f;
    case eSCREEN_SMALL: break;
    }
    return 10.0f;
}

} // namespace GUI
