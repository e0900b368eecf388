#pragma once
// Update bits of the colour module and the base of its control groups.

#include <QWidget>

class CColorModule;

namespace ColorModule {

// What a change made stale; every SigUpdate/OnUpdate carries these bits.
enum EUpdateFlag : unsigned
{
    eUPDATE_RESULT = 0x01,        // recompute the result image
    eUPDATE_DISPLAY = 0x02,       // rebuild the displayed image
    eUPDATE_REPAINT = 0x04,       // repaint the image view
    eUPDATE_RADAR = 0x08,         // rebuild the overview image
    eUPDATE_COLOR_IMAGES = 0x10,  // rebuild the open layers' colour images
    eUPDATE_HISTOGRAM = 0x20,     // rebuild the histogram from the result
    eUPDATE_MASK = 0x40,          // rebuild the mask overlay
    eUPDATE_WHEEL = 0x80,         // rebuild the colour-wheel image
};

// A control group of the window: its owner, and whether it is disabled
// while a layer picks a colour.
template <typename T>
class CControlBase : public T
{
public:
    CControlBase(CColorModule* owner, bool lockWhilePicking, QWidget* parent)
        : T(parent), m_pOwner(owner), m_bLockWhilePicking(lockWhilePicking)
    {
    }

    CColorModule* m_pOwner;
    bool m_bLockWhilePicking;
};

} // namespace ColorModule
