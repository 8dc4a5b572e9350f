// Growth, copy, empty and release rules of GrowArray.
#include "platform/grow_array.h"

#include <gtest/gtest.h>

namespace {

// A capacityBefore of 0 means that the array starts without storage; n is the count passed to the
// Reserve under test.
struct ReserveCase {
    int32_t step, initial, capacityBefore, n, capacityAfter;
};

void PrintTo(const ReserveCase& c, std::ostream* os) {
    *os << "step " << c.step << " initial " << c.initial << " capacity " << c.capacityBefore
        << " reserve " << c.n;
}

class GrowArrayReserve : public ::testing::TestWithParam<ReserveCase> {};

TEST_P(GrowArrayReserve, FollowsTheFixedStepRule) {
    const ReserveCase& c = GetParam();
    GrowArray<uint32_t> a(c.step, c.initial);
    if (c.capacityBefore > 0) {
        // Asking for one less lands on the wanted capacity: for 640, Reserve(639) gives 128 * (639
        // / 128 + 1) = 640. Asking for 640 itself would give 768.
        ASSERT_TRUE(a.Reserve(c.capacityBefore - 1));
        ASSERT_EQ(a.Capacity, c.capacityBefore);
    }
    uint32_t* before = a.Items;
    ASSERT_TRUE(a.Reserve(c.n));
    EXPECT_EQ(a.Capacity, c.capacityAfter);
    EXPECT_EQ(a.Count, 0);
    // The comparison is strict because a reserve equal to the capacity may replace the storage.
    if (c.capacityBefore > c.n) {
        EXPECT_EQ(a.Items, before) << "a reserve below the capacity must change nothing";
    }
}

// Requests up to the initial capacity get exactly that. Above it the result is step * (n / step +
// 1), so 513 gives 128 * 5 = 640, and an exact multiple such as 1024 gets a further step, 1152.
// With step 1, asking for 2 gives 3.
INSTANTIATE_TEST_SUITE_P(
    Steps, GrowArrayReserve,
    ::testing::Values(ReserveCase{128, 512, 0, 0, 512}, ReserveCase{128, 512, 0, 1, 512},
                      ReserveCase{128, 512, 0, 512, 512}, ReserveCase{128, 512, 0, 513, 640},
                      ReserveCase{128, 512, 0, 1000, 1024}, ReserveCase{128, 512, 0, 1024, 1152},
                      ReserveCase{128, 512, 0, 4096, 4224}, ReserveCase{128, 512, 512, 100, 512},
                      ReserveCase{128, 512, 512, 512, 512}, ReserveCase{128, 512, 640, 640, 768},
                      ReserveCase{1, 1, 0, 1, 1}, ReserveCase{1, 1, 0, 2, 3}));

TEST(GrowArray, ReserveAtCapacityObtainsNewStorageAndKeepsElements) {
    GrowArray<uint32_t> a;
    for (uint32_t i = 0; i < 512; ++i)
        ASSERT_TRUE(a.Append(i));
    EXPECT_EQ(a.Capacity, 512);
    ASSERT_TRUE(a.Append(512));
    EXPECT_EQ(a.Capacity, 640);
    EXPECT_EQ(a.Count, 513);
    for (uint32_t i = 0; i < 513; ++i)
        ASSERT_EQ(a[static_cast<int32_t>(i)], i);
}

TEST(GrowArray, StorageOfPlainRecordsStartsZeroFilled) {
    GrowArray<uint32_t> a;
    ASSERT_TRUE(a.Reserve(10));
    // Runs over Capacity, since Count is still 0 after a Reserve and a loop over it would check
    // nothing.
    for (int32_t i = 0; i < a.Capacity; ++i)
        ASSERT_EQ(a.Items[i], 0u);
}

TEST(GrowArray, CopyTakesSourceCountStepAndInitialWithCopyCapacity) {
    GrowArray<uint32_t> from(8, 8);
    ASSERT_TRUE(from.Reserve(639)); // 8 * (639 / 8 + 1) = 640
    ASSERT_EQ(from.Capacity, 640);
    from.Append(7);
    from.Append(9);
    GrowArray<uint32_t> to;
    to = from;
    // 768 is 128 * (640 / 128 + 1), the source's capacity put through a step of 128. The source's
    // own step of 8 would give 648; that step is taken over only as a setting for later growth.
    EXPECT_EQ(to.Capacity, 768);
    EXPECT_EQ(to.Count, 2);
    EXPECT_EQ(to.Step, 8);
    EXPECT_EQ(to.Initial, 8);
    EXPECT_EQ(to[1], 9u);

    GrowArray<uint32_t> empty(1, 1);
    GrowArray<uint32_t> copy(empty);
    EXPECT_EQ(copy.Capacity, 512) << "a copy obtains at least 512 elements";
    EXPECT_EQ(copy.Count, 0);
}

TEST(GrowArray, EmptyKeepsStorageReleaseDropsIt) {
    GrowArray<uint32_t> a(64, 64);
    a.Append(1);
    uint32_t* items = a.Items;
    a.Empty();
    EXPECT_EQ(a.Count, 0);
    EXPECT_EQ(a.Items, items);
    a.Release();
    EXPECT_EQ(a.Items, nullptr);
    EXPECT_EQ(a.Capacity, 0);
    // The growth settings survive a release, so the array can be filled again under the same rule.
    EXPECT_EQ(a.Step, 64);
    EXPECT_EQ(a.Initial, 64);
}

TEST(GrowArray, FailedReserveLeavesTheArrayEmpty) {
    GrowArray<uint32_t> a;
    a.Append(5);
    // The limit is a global shared with other tests, so it is put back straight after the one call
    // that needs it. 100000 elements take 400000 bytes, far above 4096.
    std::size_t saved = AllocationLimitBytes;
    AllocationLimitBytes = 4096;
    EXPECT_FALSE(a.Reserve(100000));
    AllocationLimitBytes = saved;
    // The element appended earlier is lost too: a failed reserve does not keep the old storage, so
    // callers must not count on the former contents.
    EXPECT_EQ(a.Count, 0);
    EXPECT_EQ(a.Capacity, 0);
    EXPECT_EQ(a.Items, nullptr);
    // With a step of 128 the rule would give 2147483648, one more than int32 can hold.
    EXPECT_FALSE(a.Reserve(INT32_MAX)) << "a capacity above int32 cannot be had";
}

TEST(GrowArray, AppendOfOwnElementWhileFullIsSafe) {
    GrowArray<uint32_t> a(1, 1);
    a.Append(42);
    ASSERT_EQ(a.Count, a.Capacity);
    // The argument refers to an element in the storage that this very append replaces. The value
    // must be taken before the old storage goes, or 42 would be read from freed memory.
    a.Append(a[0]);
    EXPECT_EQ(a.Count, 2);
    EXPECT_EQ(a[1], 42u);
}

TEST(GrowArray, MoveHandsTheStorageOver) {
    GrowArray<uint32_t> from(8, 8);
    from.Append(3);
    uint32_t* items = from.Items;
    GrowArray<uint32_t> to;
    to.Append(1);
    // The target already holds an element of its own, so the assignment has to give up that
    // storage before it takes over the source's.
    to = std::move(from);
    EXPECT_EQ(to.Items, items);
    EXPECT_EQ(to.Count, 1);
    EXPECT_EQ(to.Capacity, 8);
    EXPECT_EQ(to.Step, 8);
    EXPECT_EQ(from.Items, nullptr);
    EXPECT_EQ(from.Count, 0);
    EXPECT_EQ(from.Capacity, 0);
    EXPECT_EQ(from.Step, 8) << "the source keeps its step and initial capacity";
}

} // namespace
