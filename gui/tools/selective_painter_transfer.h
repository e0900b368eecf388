#pragma once
// The selective painter's transfer window, which offers the engine's paint
// buffer (an image or a grey mask) for pasting into one of the painter's
// masks, and the description of the mask chosen there. Until the painter is
// built the window chooses nothing: each Show is counted with its
// arguments and gives the description set with setAnswer.

#include "gui/tools/selectivepainter/sepa_mask_description.h"

namespace SelectivePainterTransfer {

class CTransfer
{
public:
    enum EKind { eIMAGE = 1, eMASK = 2 };

    // Opens the window for the buffer (kind 1 image RGB48, 2 mask grey16);
    // the chosen description lands in *description (invalid when none).
    static void Show(CSePa_MaskDescription* description, int kind, const unsigned short* buffer, int width,
                     int height, int mode, bool transferDirect)
    {
        SCall& c = lastCall();
        c = SCall{kind, buffer, width, height, mode, transferDirect};
        ++calls();
        if (description)
            *description = answer();
    }

    struct SCall
    {
        int iKind = 0;
        const unsigned short* pBuffer = nullptr;
        int iWidth = 0;
        int iHeight = 0;
        int iMode = 0;
        bool bDirect = false;
    };
    static SCall& lastCall()
    {
        static SCall call;
        return call;
    }
    static int& calls()
    {
        static int count = 0;
        return count;
    }
    static CSePa_MaskDescription& answer()
    {
        static CSePa_MaskDescription chosen;
        return chosen;
    }
};

} // namespace SelectivePainterTransfer
