#pragma once
// The default name of a network, built from its parameters.

#include <QString>

#include <cstdint>

struct SNNNameParams
{
    int iSX = 0;
    int iSY = 0;
    int iSourceChannel = 0;
    int iDestChannel = 0;
    int iStep = 0;
    int iGridsize = 0;
    int iFourier = 0;
    int iPosition = 0;
    int iPermutation = 0;
    int iContrast = 0;
    int iExtended = 0;
    int iAverages = 0;
    int iDX = 0;
    std::uint64_t uConvolutionBlur = 0;
    int iConvolutionBlurChannel = 0;
};

// The parameters of the engine's current network.
SNNNameParams CurrentNNNameParams();
// The decimal number of the set bits first..first+count-1 of bits: digit j+1
// for each set bit first+j, in rising order (bits 0, 2, 3 give 134).
std::uint64_t NNBitNumber(std::uint64_t bits, int first, int count);
// The name, its marked parts translated in the dock's context.
QString BuildNNDefaultName(const SNNNameParams& p);

// The item-data role of a network list entry's real file name.
constexpr int c_iNNFileNameRole = Qt::UserRole + 1;
