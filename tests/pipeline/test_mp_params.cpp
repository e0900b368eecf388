#include "pipeline/mp_params.h"

#include <gtest/gtest.h>
#include <cstring>

// The record is copied byte for byte to the device: check the bytes land where
// the kernel source reads them.
TEST(MPParams, DeviceImageOffsets)
{
    MP_Params rec;
    std::memset(&rec, 0, sizeof(rec));
    rec.loopstep = 3;
    rec.p[0][0] = 0.75f;
    rec.p[10][255] = 0.5f;
    rec.lx[500] = 17;
    rec.lx_max = 501;
    rec.depthmapheight = 9;

    unsigned char bytes[sizeof(MP_Params)];
    std::memcpy(bytes, &rec, sizeof(rec));
    int32_t i; float f; int16_t s;
    std::memcpy(&i, bytes + 0, 4); EXPECT_EQ(i, 3);
    std::memcpy(&f, bytes + 488, 4); EXPECT_EQ(f, 0.75f);
    std::memcpy(&f, bytes + 488 + (10 * 256 + 255) * 4, 4); EXPECT_EQ(f, 0.5f);
    std::memcpy(&s, bytes + 12752, 2); EXPECT_EQ(s, 17);
    std::memcpy(&s, bytes + 13754, 2); EXPECT_EQ(s, 501);
    std::memcpy(&i, bytes + 13760, 4); EXPECT_EQ(i, 9);
    EXPECT_EQ(sizeof(MP_Params), 13776u);
}
