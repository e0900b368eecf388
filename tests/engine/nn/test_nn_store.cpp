/*
 * Checks the store of numbered network slots, each holding a description and four weight matrices.
 * Define fills a slot through MP_NN_SetAIBuffer, the getters read it back, and ExpectEmpty states
 * what an undefined, freed, refused or out-of-range slot looks like: zeros and null pointers. The
 * slots are process-wide, so TearDown frees all of them and each test starts with an empty store.
 * Injected allocation failures and heap readings cover the paths on which matrices could be left
 * behind.
 */
#include "engine/nn/mp_nn_store.h"
#include "engine/runtime/mp_memory.h"
#include "tests/engine/nn/nn_test_util.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class Store : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Freeing a slot that was never defined is allowed, so the loop needs no check for which
        // slots a test used.
        MP_SetAllocFailAt(0);
        for (int i = 0; i < MP_NN_SLOTS; ++i)
            MP_NN_FreeAIBuffer(i);
    }
    // A small network in slot n with the given layer sizes.
    static void Define(int n, int s1 = 10, int s2 = 5, int s3 = 5, int s4 = 5, int se = 3, int dx = 1, int dy = 1,
                       std::uint64_t blur = 0)
    {
        // The literals are distinct where they can be (position 1, fourier 2, gridsize 3, averages
        // 0x41, extended -2), so a value stored in the wrong field shows up when read back.
        MP_NN_SetAIBuffer(n, 3, 3, 3, dx, dy, 3, s1, s2, s3, s4, se, 1, 2, 3, 0x41, -2, blur, 3);
    }
    // Every getter of slot n reads 0 (no matrix).
    static void ExpectEmpty(int n)
    {
        EXPECT_EQ(MP_NN_IsAIBufferDefined(n), 0) << n;
        const int values[] = {MP_NN_GetAIBufferSX(n),       MP_NN_GetAIBufferSY(n),       MP_NN_GetAIBufferSourceChannel(n),
                              MP_NN_GetAIBufferDX(n),       MP_NN_GetAIBufferDY(n),       MP_NN_GetAIBufferDestChannel(n),
                              MP_NN_GetAIBufferS1(n),       MP_NN_GetAIBufferS2(n),       MP_NN_GetAIBufferS3(n),
                              MP_NN_GetAIBufferS4(n),       MP_NN_GetAIBufferSE(n),       MP_NN_GetAIBufferPosition(n),
                              MP_NN_GetAIBufferFourier(n),  MP_NN_GetAIBufferGridsize(n), MP_NN_GetAIBufferAverages(n),
                              MP_NN_GetAIBufferExtended(n), MP_NN_GetAIBufferConvolutionBlurChannel(n)};
        for (int v : values)
            EXPECT_EQ(v, 0) << n;
        EXPECT_EQ(MP_NN_GetAIBufferConvolutionBlur(n), 0u) << n;
        EXPECT_EQ(MP_NN_GetAIBufferWeights1(n), nullptr) << n;
        EXPECT_EQ(MP_NN_GetAIBufferWeights2(n), nullptr) << n;
        EXPECT_EQ(MP_NN_GetAIBufferWeights3(n), nullptr) << n;
        EXPECT_EQ(MP_NN_GetAIBufferWeights4(n), nullptr) << n;
    }
    static int DefinedSlots()
    {
        int count = 0;
        for (int i = 0; i < MP_NN_SLOTS; ++i)
            count += MP_NN_IsAIBufferDefined(i);
        return count;
    }
};

TEST_F(Store, SlotsOutsideTheRangeDoNothingAndReadEmpty)
{
    // The lowest and the highest valid slot are defined first. Both must survive the calls below,
    // so an index that was clamped or wrapped instead of ignored would be noticed.
    Define(0);
    Define(255);
    // -1 and 256 sit directly beside the valid range 0 to 255; the int limits catch index
    // arithmetic that overflows.
    for (int n : {-1, 256, 300, INT32_MIN, INT32_MAX}) {
        Define(n);
        MP_NN_FreeAIBuffer(n);
        ExpectEmpty(n);
        EXPECT_EQ(MP_NN_GetAIBufferWeightCount(n, 1), 0);
    }
    EXPECT_EQ(DefinedSlots(), 2);
    EXPECT_EQ(MP_NN_GetAIBufferS1(0), 10);
    EXPECT_EQ(MP_NN_GetAIBufferS1(255), 10);
}

TEST_F(Store, DefineKeepsTheValuesAndAllocatesTheFourMatrices)
{
    const std::uint64_t blur = (std::uint64_t(1) << 40) | (1u << 21);
    Define(42, 10, 5, 5, 5, 3, 3, 2, blur);
    EXPECT_EQ(MP_NN_IsAIBufferDefined(42), 1);
    EXPECT_EQ(MP_NN_GetAIBufferSX(42), 3);
    EXPECT_EQ(MP_NN_GetAIBufferSY(42), 3);
    EXPECT_EQ(MP_NN_GetAIBufferSourceChannel(42), 3);
    EXPECT_EQ(MP_NN_GetAIBufferDX(42), 3);
    EXPECT_EQ(MP_NN_GetAIBufferDY(42), 2);
    EXPECT_EQ(MP_NN_GetAIBufferDestChannel(42), 3);
    EXPECT_EQ(MP_NN_GetAIBufferS1(42), 10);
    EXPECT_EQ(MP_NN_GetAIBufferS2(42), 5);
    EXPECT_EQ(MP_NN_GetAIBufferS3(42), 5);
    EXPECT_EQ(MP_NN_GetAIBufferS4(42), 5);
    EXPECT_EQ(MP_NN_GetAIBufferSE(42), 3);
    EXPECT_EQ(MP_NN_GetAIBufferPosition(42), 1);
    EXPECT_EQ(MP_NN_GetAIBufferFourier(42), 2);
    EXPECT_EQ(MP_NN_GetAIBufferGridsize(42), 3);
    EXPECT_EQ(MP_NN_GetAIBufferAverages(42), 0x41);
    EXPECT_EQ(MP_NN_GetAIBufferExtended(42), -2);
    EXPECT_EQ(MP_NN_GetAIBufferConvolutionBlur(42), blur);
    EXPECT_EQ(MP_NN_GetAIBufferConvolutionBlurChannel(42), 3);
    // 55, 30, 30 and 18 floats, each written in full (the sanitizer build sees a short one).
    const std::int64_t counts[4] = {55, 30, 30, 18};
    float* w[4] = {MP_NN_GetAIBufferWeights1(42), MP_NN_GetAIBufferWeights2(42), MP_NN_GetAIBufferWeights3(42),
                   MP_NN_GetAIBufferWeights4(42)};
    for (int k = 0; k < 4; ++k) {
        // Matrices are numbered from 1 here, hence k + 1. The counts are (inputs + 1) * neurons:
        // 11 * 5 = 55, 6 * 5 = 30 twice, and 6 * 3 = 18.
        EXPECT_EQ(MP_NN_GetAIBufferWeightCount(42, k + 1), counts[k]) << k;
        ASSERT_NE(w[k], nullptr) << k;
        for (std::int64_t i = 0; i < counts[k]; ++i)
            w[k][i] = float(i);
    }
    EXPECT_EQ(w[3][17], 17.0f);
    // The store computes nothing: no raising, no check of s1 against the patch.
    Define(43, 1, 1, 1, 1, 1);
    EXPECT_EQ(MP_NN_GetAIBufferS1(43), 1);
    EXPECT_EQ(MP_NN_GetAIBufferSE(43), 1);
    MP_NN_FreeAIBuffer(42);
    ExpectEmpty(42);
    MP_NN_FreeAIBuffer(42);
    ExpectEmpty(42);
}

TEST_F(Store, AFailedAllocationLeavesTheSlotUndefinedAndFreed)
{
    for (int failAt : {1, 2, 3, 4}) {
        // The slot is empty at this point in every pass, since the previous pass left it
        // undefined, so the reading contains no matrix of slot 7.
        const std::size_t before = nntest::HeapInUse();
        MP_SetAllocFailAt(failAt);
        Define(7, 400, 400, 400, 400, 400);  // 641 KB a matrix
        MP_SetAllocFailAt(0);
        ExpectEmpty(7);
        EXPECT_LT(nntest::HeapInUse(), before + 4096) << failAt;
        EXPECT_EQ(nntest::LeakCheck(), 0) << failAt;
    }
    Define(7, 400, 400, 400, 400, 400);
    EXPECT_EQ(MP_NN_IsAIBufferDefined(7), 1);
}

TEST_F(Store, RedefiningFreesTheOldMatrices)
{
    Define(9, 400, 400, 400, 400, 400);
    // One full network is part of this reading. A matrix takes 401 * 400 * 4 = 641,600 bytes, so
    // one that a redefinition failed to free would exceed the allowance of 100000.
    const std::size_t before = nntest::HeapInUse();
    for (int i = 0; i < 5; ++i)
        Define(9, 400, 400, 400, 400, 400);
    EXPECT_LT(nntest::HeapInUse(), before + 100000);
    EXPECT_EQ(MP_NN_IsAIBufferDefined(9), 1);
}

TEST_F(Store, NegativeZeroAndOverflowingSizesAreRefused)
{
    struct SCase
    {
        int s1, s2, s3, s4, se;
    };
    // Each row breaks a different rule. For {-3, -3} the first count is -2 * -3 = 6, which looks
    // usable, so the sign of a product alone says little about its factors. For {70000, 40000} it
    // is 70001 * 40000 = 2,800,040,000, above 2,147,483,647.
    const SCase cases[] = {
        {-1, 5, 5, 5, 3},            // (s1 + 1) * s2 = 0
        {10, -5, 5, 5, 3},           // a negative count
        {10, 5, 5, 5, 0},            // an empty output layer
        {-3, -3, 5, 5, 3},           // a positive product of two negatives
        {65536, 65536, 5, 5, 3},     // 2^32 + 2^16: wraps to 65536 in 32 bits
        {70000, 40000, 5, 5, 3},     // beyond INT_MAX floats
        {INT32_MAX, 2, 5, 5, 3},     // s1 + 1 overflows
    };
    for (const SCase& c : cases) {
        // Defined anew in each pass, because the refused call before it has emptied the slot;
        // otherwise the check would pass on a slot that was empty anyway.
        Define(11);  // a defined slot loses its network too
        MP_NN_SetAIBuffer(11, 3, 3, 3, 1, 1, 3, c.s1, c.s2, c.s3, c.s4, c.se, 0, 0, 0, 0, 0, 0, 1);
        ExpectEmpty(11);
    }
}

TEST_F(Store, ClearAllForgetsEverySlot)
{
    // Clear-all does not free (start-up only): keep the matrices to free them here.
    Define(3);
    Define(200);
    // The pointers have to be read before the clear: afterwards the getters return null, and
    // TearDown finds nothing to free in these slots.
    float* w3[4] = {MP_NN_GetAIBufferWeights1(3), MP_NN_GetAIBufferWeights2(3), MP_NN_GetAIBufferWeights3(3),
                    MP_NN_GetAIBufferWeights4(3)};
    float* w200[4] = {MP_NN_GetAIBufferWeights1(200), MP_NN_GetAIBufferWeights2(200),
                      MP_NN_GetAIBufferWeights3(200), MP_NN_GetAIBufferWeights4(200)};
    MP_NN_ClearAIBuffers();
    EXPECT_EQ(DefinedSlots(), 0);
    ExpectEmpty(3);
    ExpectEmpty(200);
    for (int k = 0; k < 4; ++k) {
        MP_Free(w3[k]);
        MP_Free(w200[k]);
    }
}

}  // namespace
