// Loading into object slots: every outcome of a load, from disk files, from
// memory blocks and from media-pack entries.
#include "object_test_support.h"

#include "objects/object_loading.h"
#include "objects/object_log.h"
#include "packs/media_pack.h"
#include "packwriter/pack_writer.h"
#include "platform/error_log.h"
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

namespace {

// Loads small fixtures into numbered slots and checks the slot, the return value and the run log
// afterwards. FanText has four nodes forming two faces, so it leaves 6 triangle records, while
// ExampleDddFile leaves 3; the count tells which source was loaded. The fixture makes the
// renderer, enters the temporary folder and creates the media resolvers, then undoes this in
// reverse order. LoadObjectFile keeps the slot's contents when a name is found nowhere, whereas
// LoadObjectIntoSlot returns 1 or 0 and empties a valid slot when the load fails.
const char* const FanText = "DDDA 1 0 1 255 0 0 4 0 0 1 0 2 0 3 0 1 4 0 0 0 2 0 0 2 2 0 0 2 0";

class ObjectLoading : public RendererTest {
  protected:
    void SetUp() override {
        RendererTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is tested here
        // before anything relies on the folder or the renderer.
        if (HasFatalFailure())
            return;
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        SavedCwd = cwd;
        ASSERT_EQ(chdir(Folder.c_str()), 0); // names resolve from the test's folder
        CreateMediaResolvers("");
    }
    void TearDown() override {
        DestroyMediaResolvers();
        // Leaves the test's folder before the base class lets go of it, so the next test starts
        // from the original working directory.
        EXPECT_EQ(chdir(SavedCwd.c_str()), 0);
        RendererTest::TearDown();
    }

    // Makes SKERRY.db in the test's folder from the entries and points the
    // resolvers at it.
    void MakePack(const std::vector<PackInput>& entries) {
        std::vector<uint8_t> pack;
        std::string error;
        ASSERT_TRUE(BuildMediaPack(entries, 0, PackOffsets::FromStart, pack, error)) << error;
        WriteFile("SKERRY.db", pack);
        SetMediaPacks(EngineString("SKERRY.db"), EngineString("SKERRY.db"));
    }

    ObjectSlot& Slot(int32_t i) { return ActiveRenderer->ObjectSlots[i]; }

    void ExpectLoaded(int32_t i, int32_t faces) {
        ObjectSlot& s = Slot(i);
        ASSERT_EQ(s.InUse, 1);
        EXPECT_EQ(s.OwnsTextures, 0);
        ASSERT_EQ(s.Surfaces.Count, 1);
        EXPECT_EQ(s.Surfaces.Capacity, 1);
        EXPECT_EQ(s.Textures.Count, 0);
        const MeshObjectX& surface = s.Surfaces[0];
        EXPECT_EQ(surface.Frames[0].Triangles.Count, 3 * faces);
        EXPECT_EQ(surface.DrawList.Count, 3 * faces);
        EXPECT_EQ(surface.HasColors, 1);
        EXPECT_GT(surface.Frames[0].BoundRadius, 0.0f) << "bounds are computed";
    }

    void ExpectEmpty(int32_t i) {
        ObjectSlot& s = Slot(i);
        EXPECT_EQ(s.InUse, 0);
        EXPECT_EQ(s.Surfaces.Count, 0);
        // Capacity 0 means that the surface storage was freed, not just the count lowered.
        EXPECT_EQ(s.Surfaces.Capacity, 0);
        EXPECT_EQ(s.Surfaces.Step, 1);
        EXPECT_EQ(s.Textures.Count, 0);
    }

    std::vector<uint8_t> Text(const char* text) const {
        return std::vector<uint8_t>(text, text + std::strlen(text));
    }

    std::string SavedCwd;
};

TEST_F(ObjectLoading, LoadsADiskFileIntoTheSlot) {
    WriteFile("fan.ddd", FanText);
    LoadObjectFile(EngineString("fan.ddd"), 0);
    ExpectLoaded(0, 2);
    EXPECT_EQ(FindFreeObjectSlot(), 1);
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(ObjectLoading, LoadsAPackEntryAsItsDiskFile) {
    MakePack({{"fan.ddd", Text(FanText)}, {"example.ddd", ExampleDddFile()}});
    // The folder part and the capitals differ from the entry's name fan.ddd, and no disk file was
    // written, so the pack entry is matched in spite of both.
    LoadObjectFile(EngineString("Media/FAN.ddd"), 3);
    ExpectLoaded(3, 2);
    LoadObjectFile(EngineString("example.ddd"), 4);
    ASSERT_EQ(Slot(4).InUse, 1);
    EXPECT_EQ(Slot(4).Surfaces[0].Frames[0].Triangles.Count, 3) << "three nodes: one face";
}

TEST_F(ObjectLoading, DiskFileWinsOverThePackEntry) {
    MakePack({{"terrain.ddd", ExampleDddFile()}});
    WriteFile("terrain.ddd", FanText);
    LoadObjectFile(EngineString("terrain.ddd"), 0);
    ExpectLoaded(0, 2);
}

TEST_F(ObjectLoading, NameFoundNowhereLeavesTheSlotAsItWas) {
    WriteFile("fan.ddd", FanText);
    LoadObjectFile(EngineString("fan.ddd"), 0);
    LoadObjectFile(EngineString("missing.ddd"), 0);
    ExpectLoaded(0, 2);
    LoadObjectFile(EngineString(""), 0);
    ExpectLoaded(0, 2);
}

TEST_F(ObjectLoading, SecondLoadReplacesTheFirst) {
    WriteFile("fan.ddd", FanText);
    WriteFile("example.ddd", ExampleDddFile());
    LoadObjectFile(EngineString("fan.ddd"), 0);
    LoadObjectFile(EngineString("example.ddd"), 0);
    ASSERT_EQ(Slot(0).Surfaces.Count, 1);
    EXPECT_EQ(Slot(0).Surfaces[0].Frames[0].Triangles.Count, 3);
}

TEST_F(ObjectLoading, FailedLoadsEmptyTheSlot) {
    const std::string noFrames = WriteFile("noframes.ddd", DddHeader(2.0, 0, 0, 0).Data);
    const std::string noNodes =
        WriteFile("nonodes.ddd", Bytes(DddHeader(2.0, 1, 0, 0)).I32(0).Data);
    const std::string image = WriteFile("image.png", std::string("\x89PNG\r\n\x1a\n....", 12));
    const std::string tiny = WriteFile("tiny.ddd", std::string(";DD"));
    struct Case {
        std::string name;
        std::vector<std::string> log;
    };
    // The log column separates the outcomes: a name that is not found and a file without frames or
    // nodes fail silently, while content that cannot be read as an object logs the read error and
    // the file's name.
    const Case cases[] = {
        {"", {}},
        {PathOf("missing.ddd"), {}},
        {"mem://      10.            1000", {}}, // no such block
        {noFrames, {}},
        {noNodes, {}},
        {image, {ObjectLogFormat(LogReadError), FormatObjectLogText(LogObjectName, image.c_str())}},
        {tiny, {ObjectLogFormat(LogReadError), FormatObjectLogText(LogObjectName, tiny.c_str())}},
    };
    WriteFile("fan.ddd", FanText);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a loaded slot, so an empty slot afterwards is the failed load's
        // doing. Restarting the log drops the lines of earlier cases.
        LoadObjectFile(EngineString("fan.ddd"), 0);
        RestartErrorLog();
        EXPECT_EQ(LoadObjectIntoSlot(ActiveRenderer, c.name.c_str(), 0), 0);
        ExpectEmpty(0);
        EXPECT_EQ(FindFreeObjectSlot(), 0);
        EXPECT_EQ(LogLines(), c.log);
    }
}

TEST_F(ObjectLoading, CollectionFilesGoToTheCollectionLoader) {
    const std::string name = WriteFile("set.ddw", std::string(";DDW and more"));
    Slot(0).InUse = 1;
    EXPECT_EQ(LoadObjectIntoSlot(ActiveRenderer, name.c_str(), 0), 0);
    ExpectEmpty(0);
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{FormatObjectLogText(LogNoCollections, name.c_str())}));
}

TEST_F(ObjectLoading, SurfaceThatCannotBeAllocatedLeavesTheSlotEmpty) {
    const std::string name = WriteFile("fan.ddd", FanText);
    std::size_t saved = AllocationLimitBytes;
    // One byte short of a single surface, so even the smallest surface list cannot be allocated.
    // The limit is restored before the expectations, so it affects neither them nor later tests.
    AllocationLimitBytes = sizeof(MeshObjectX) - 1;
    int32_t loaded = LoadObjectIntoSlot(ActiveRenderer, name.c_str(), 0);
    AllocationLimitBytes = saved;
    EXPECT_EQ(loaded, 0);
    ExpectEmpty(0);
}

TEST_F(ObjectLoading, SlotNumbersOutsideTheTableLoadNothing) {
    const std::string name = WriteFile("fan.ddd", FanText);
    EXPECT_EQ(LoadObjectIntoSlot(ActiveRenderer, name.c_str(), -1), 0);
    EXPECT_EQ(LoadObjectIntoSlot(ActiveRenderer, name.c_str(), 4096), 0);
    LoadObjectFile(EngineString(name.c_str()), -1);
    // Slot 4096 lies within the constructed storage, so it can be read through Items, but the
    // count gives it no number.
    EXPECT_EQ(ActiveRenderer->ObjectSlots.Items[4096].InUse, 0) << "above the count: untouched";
    EXPECT_EQ(FindFreeObjectSlot(), 0);
    EXPECT_EQ(LoadObjectIntoSlot(nullptr, name.c_str(), 0), 0);
}

TEST_F(ObjectLoading, FrameWithoutFacesStillLoads) {
    // Two nodes make no triangle. Zero triangle records still count as a successful load, unlike
    // zero nodes, and the radius stays 0.
    const std::string name = WriteFile("line.ddd", std::string("DDDA 1 0 1 1 0 0 2 0 0 1 0 "
                                                               "1 2 0 0 0 1 0 0"));
    EXPECT_EQ(LoadObjectIntoSlot(ActiveRenderer, name.c_str(), 0), 1);
    EXPECT_EQ(Slot(0).InUse, 1);
    EXPECT_EQ(Slot(0).Surfaces[0].Frames[0].Triangles.Count, 0);
    EXPECT_EQ(Slot(0).Surfaces[0].Frames[0].BoundRadius, 0.0f);
}

TEST_F(ObjectLoading, MemoryBlocksLoadAsTheirFiles) {
    // The braces matter: with std::string(FanText) in parentheses this line would declare a
    // function instead of a block.
    RegisteredBlock block(std::string{FanText});
    EXPECT_EQ(LoadObjectIntoSlot(ActiveRenderer, block.Name(), 7), 1);
    ExpectLoaded(7, 2);
}

} // namespace
