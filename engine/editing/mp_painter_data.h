#pragma once
// The selective painter's engine record: image size, area to recompute and
// every layer's mask. Plain data; it owns none of the memory it points to.
// Masks are grey16 of uiMaskWidth x uiMaskHeight, images RGB48.

struct SSePa_PainterData
{
    int iAreaX = -1;  // centre of the area to recompute, -1 = whole image
    int iAreaY = -1;
    float fAreaScale = 0.0f;
    unsigned int uiWidth = 0;  // image size
    unsigned int uiHeight = 0;
    unsigned short* pReference = nullptr;
    unsigned short* pSource = nullptr;
    unsigned short* pResult = nullptr;
    unsigned int uiMaskWidth = 0;
    unsigned int uiMaskHeight = 0;

    unsigned short* pStdMask[15] = {};   // effect layers
    unsigned short* pCflMask[10] = {};   // colour-filter layers
    unsigned short* pClzMask[8] = {};    // colorize layers
    unsigned short* pComMask[12] = {};   // composite layers: mask
    unsigned short* pComImage[12] = {};  // and picture (RGB48 at mask size)
    unsigned short* p3DMask = nullptr;   // height mask of the 3D light layer

    // Per-layer on-flags (1 = on) of the six layer groups.
    int iStdOn[15] = {};
    int iCflOn[10] = {};
    int iClzOn[8] = {};
    int iComOn[12] = {};
    int iFxOn[16] = {};
    int i3DOn[1] = {};
};
