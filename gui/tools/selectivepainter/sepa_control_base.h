#pragma once
// Base of the painter's side panels: the owning window and the width rule
// the panels share.

class CSelectivePainter;

namespace SePa {
// Extra width of the side panels by screen class: 250 (large), 150
// (medium) or 80 pixels.
int PanelExtraWidth();
// 300 + the extra width - ScaleToScreen(20): 525, 428 or 360 pixels.
int PanelWidth();
} // namespace SePa

template <class TBase>
class CSePa_ControlBase : public TBase
{
public:
    template <class... TArgs>
    explicit CSePa_ControlBase(CSelectivePainter* owner, TArgs&&... args)
        : TBase(static_cast<TArgs&&>(args)...)
        , m_pOwner(owner)
    {
    }

    static int GetPanelWidth() { return SePa::PanelWidth(); }
    CSelectivePainter* GetOwner() const { return m_pOwner; }

protected:
    CSelectivePainter* m_pOwner;
};
