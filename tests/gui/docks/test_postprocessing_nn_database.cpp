// The default network name built from a network's parameters.

#include "gui/docks/hdr_nn_name.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

QString NNKey(const char* key)
{
    // Without a loaded translation the key itself comes back, so the expected names hold in either
    // case.
    return QCoreApplication::translate("HDRPostProcessingDockWidget", key);
}

TEST(NNDefaultName, TheBitNumberCountsSetBitsAsDigits)
{
    // Each set bit among the count bits from first adds the digit of its position, counted from 1:
    // 0b1101 has bits 0, 2 and 3 set and gives 134, while bit 13 seen from 12 gives 2. The last
    // row needs a 64-bit mask.
    struct
    {
        std::uint64_t bits;
        int first, count;
        std::uint64_t number;
    } cases[] = {
        {0b1101u, 0, 9, 134u},       {0x1FFu, 0, 9, 123456789u}, {1u << 13, 12, 4, 2u},
        {0u, 0, 9, 0u},              {0b1110u, 0, 9, 234u},      {std::uint64_t(0xFu) << 40, 40, 4, 1234u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NNBitNumber(c.bits, c.first, c.count), c.number) << c.bits;
}

TEST(NNDefaultName, PartsFollowInTheirOrder)
{
    SNNNameParams p;
    p.iSX = 4;
    p.iSY = 4;
    p.iSourceChannel = 3;
    p.iDestChannel = 1;
    p.iStep = 28;
    p.iGridsize = 2;
    EXPECT_EQ(BuildNNDefaultName(p), NNKey("NN name") + QStringLiteral("_4x4CL_20_G2") + QStringLiteral("_L"));

    p.iAverages = (1 << 0) | (1 << 3) | (1 << 6);
    p.iExtended = 7; // no part
    p.iDX = 3;
    // One mask feeds two parts: bits 0, 2 and 3 come out as _C134 and bit 13 as _T2.
    p.uConvolutionBlur = 0b1101u | (1u << 13);
    p.iConvolutionBlurChannel = 3;
    p.iFourier = 5;
    p.iPosition = 1;
    p.iContrast = 1;
    EXPECT_EQ(BuildNNDefaultName(p), NNKey("NN name") + QStringLiteral("_4x4CL_20_G2_F5_Pos_Con_LBC") +
                                         QStringLiteral("_A+") + QStringLiteral("_C%1").arg(134) + QStringLiteral("c") +
                                         QStringLiteral("_T%1").arg(2));
    // Fresh defaults drop the parts set above, and the swapped channels turn CL into LC.
    p = SNNNameParams{};
    p.iSX = 3;
    p.iSY = 5;
    p.iSourceChannel = 1;
    p.iDestChannel = 3;
    p.iStep = 1;
    p.iExtended = -5;
    EXPECT_EQ(BuildNNDefaultName(p), NNKey("NN name") + QStringLiteral("_3x5LC_1") + QStringLiteral("_LF+"));
}

} // namespace
