// The renderer's object table: its size after start-up, the free-slot search,
// resizing and destruction.
#include "object_test_support.h"

#include "objects/object_table.h"

#include <gtest/gtest.h>

namespace {

// Exercises the slot table through its count, which limits the valid slot numbers, and its
// capacity, which is the number of constructed slots and can be larger. Search and lookup stop at
// the count, while construction and destruction cover the whole capacity. Tests on the renderer's
// table reach slots above the count through Items; growth from an empty table is tested on local
// tables. GL names placed in slots reveal when a slot is destroyed.
class ObjectTable : public RendererTest {
  protected:
    GrowArray<ObjectSlot>& Slots() { return ActiveRenderer->ObjectSlots; }
};

TEST_F(ObjectTable, StartsWith4096FreeSlotsIn4224) {
    EXPECT_EQ(Slots().Count, 4096);
    // 128 * (4096 / 128 + 1) = 4224, which leaves 128 constructed slots above the count.
    EXPECT_EQ(Slots().Capacity, 4224);
    EXPECT_EQ(Slots().Step, 128);
    EXPECT_EQ(Slots().Initial, 512);
    for (int32_t i = 0; i < Slots().Capacity; ++i) {
        const ObjectSlot& s = Slots().Items[i];
        ASSERT_EQ(s.InUse, 0);
        ASSERT_EQ(s.Surfaces.Capacity, 0);
        ASSERT_EQ(s.Surfaces.Step, 1);
    }
    EXPECT_EQ(FindFreeObjectSlot(), 0);
    EXPECT_EQ(FindFreeObjectSlot(), 0) << "the search changes nothing";
}

TEST_F(ObjectTable, FindsTheFirstFreeNumberedSlot) {
    Slots()[0].InUse = 1;
    EXPECT_EQ(FindFreeObjectSlot(), 1);
    for (int32_t i = 0; i < 4096; ++i)
        Slots()[i].InUse = 1;
    EXPECT_EQ(FindFreeObjectSlot(), -1) << "the 128 slots above the count have no number";
    Slots()[4095].InUse = 0;
    EXPECT_EQ(FindFreeObjectSlot(), 4095);
    ResizeObjectSlotTable(Slots(), 0);
    EXPECT_EQ(FindFreeObjectSlot(), -1);
}

TEST_F(ObjectTable, SlotNumbersOutsideTheTableNameNoSlot) {
    EXPECT_EQ(ObjectSlotAt(-1), nullptr);
    EXPECT_EQ(ObjectSlotAt(4096), nullptr);
    EXPECT_EQ(ObjectSlotAt(4095), &Slots()[4095]);
}

TEST_F(ObjectTable, ShrinkingOnlyLowersTheCount) {
    InstallGlDeleteFakes(false);
    Slots()[200].Textures.Append(77);
    ResizeObjectSlotTable(Slots(), 100);
    EXPECT_EQ(Slots().Count, 100);
    EXPECT_EQ(Slots().Capacity, 4224);
    EXPECT_TRUE(GlDeletes.TextureCalls.empty()) << "nothing is destroyed";
    // Slot 200 keeps its texture although it has lost its number; the name is deleted when the
    // whole table is destroyed.
    EXPECT_EQ(Slots().Items[200].Textures.Count, 1);
}

TEST_F(ObjectTable, DestructionClearsEverySlotLastFirst) {
    InstallGlDeleteFakes(false);
    Slots()[0].Textures.Append(1);
    Slots().Items[4200].Textures.Append(2); // above the count
    DestroyRenderer();
    EXPECT_EQ(ActiveRenderer, nullptr);
    // Slot 4200 goes before slot 0, and both are cleared although neither has InUse set. The
    // fixture's TearDown then calls DestroyRenderer once more, with no renderer left.
    EXPECT_EQ(GlDeletes.TextureCalls, (std::vector<std::vector<uint32_t>>{{2}, {1}}));
}

struct ResizeCase {
    int32_t n, capacity;
};

class ResizeEmptyTable : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeEmptyTable, FollowsTheReserveRule) {
    GrowArray<ObjectSlot> slots;
    ResizeObjectSlotTable(slots, GetParam().n);
    EXPECT_EQ(slots.Count, GetParam().n);
    EXPECT_EQ(slots.Capacity, GetParam().capacity);
    EXPECT_EQ(slots.Items[slots.Capacity - 1].Textures.Step, 1) << "every slot constructed";
}

// A size of 1 gets the initial 512; 4096 exceeds that and follows the step.
INSTANTIATE_TEST_SUITE_P(Sizes, ResizeEmptyTable,
                         ::testing::Values(ResizeCase{1, 512}, ResizeCase{4096, 4224}));

TEST_F(ObjectTable, GrowingCarriesSlotsWithTheirNames) {
    InstallGlDeleteFakes(true);
    GrowArray<ObjectSlot> slots;
    ResizeObjectSlotTable(slots, 10);
    ObjectSlot& s = slots[3];
    s.InUse = 1;
    s.Textures.Append(55);
    ASSERT_TRUE(ReserveSlotSurfaces(s.Surfaces, 1));
    s.Surfaces.Count = 1;
    s.Surfaces[0].StaticBuffer = 66;
    // 600 exceeds the 512 slots made for 10, so the slots move to storage of 128 * (600 / 128 + 1)
    // = 640. The reference s ends there, and slots[3] is looked up again below.
    ResizeObjectSlotTable(slots, 600);
    EXPECT_EQ(slots.Count, 600);
    EXPECT_EQ(slots.Capacity, 640);
    EXPECT_TRUE(GlDeletes.TextureCalls.empty());
    EXPECT_TRUE(GlDeletes.BufferCalls.empty());
    EXPECT_EQ(slots[3].InUse, 1);
    EXPECT_EQ(slots[3].Textures[0], 55u);
    EXPECT_EQ(slots[3].Surfaces[0].StaticBuffer, 66u);
    slots.Release();
    EXPECT_EQ(GlDeletes.TextureCalls, (std::vector<std::vector<uint32_t>>{{55}}));
    EXPECT_EQ(GlDeletes.BufferCalls, (std::vector<std::vector<uint32_t>>{{66}}));
}

} // namespace
