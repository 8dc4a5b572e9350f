// Hand-laid packs, intact and damaged, each resolved from a pack file and
// from a pack held in memory, in memory mode and in temporary-file mode. A
// damaged pack or entry ends like a missing entry: 0, an empty result,
// nothing cached and no file written.
#include "pack_test_support.h"

#include "platform/memory.h"
#include "platform/run_status.h"

#include <functional>
#include <tuple>

namespace {

enum class Outcome {
    Found,    // 1, contents "HELLO"
    NotFound, // 0, result "", Enabled stays 1
    Disabled, // 0, result the requested name, Enabled 0
};

const std::vector<uint8_t> Hello = Bytes("HELLO");
constexpr int32_t DataAt = 16; // where the hand-laid entry data starts

// Entry data from parts: its UnpackedSize field and its stream bytes.
std::vector<uint8_t> Entry(int32_t unpackedSize, const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> e;
    // The size field is written as given and is not checked against the stream, so that a case can
    // make the two disagree.
    AppendLe32(e, unpackedSize);
    e.insert(e.end(), stream.begin(), stream.end());
    return e;
}

std::vector<uint8_t> HelloStream() {
    std::vector<uint8_t> e = EntryData(Hello);
    // The first four bytes of the entry data are the UnpackedSize field. Skipping them leaves the
    // bare stream, which Entry can then pair with a false size.
    return std::vector<uint8_t>(e.begin() + 4, e.end());
}

// 16 filler bytes, the entry data, a directory of one record "a.txt" and the
// footer, counted from the start; the parameters damage one field at a time.
struct Layout {
    std::vector<uint8_t> Data = EntryData(Hello);
    int32_t DataOffset = DataAt;
    // Since -1 stands for the real size, a record cannot be laid with a stored size of -1; the
    // negative case uses -1000 instead.
    int32_t StoredSize = -1; // -1: Data's size
    std::string Name = "a.txt";
    bool Terminated = true;
    bool FromEnd = false;
    int32_t DirectoryDelta = 0; // added to the true directory offset
    std::string Magic = "sbX";
};

std::vector<uint8_t> Lay(const Layout& l) {
    HandPack p;
    p.Fill(DataAt).Raw(l.Data);
    int32_t directory = p.Size();
    int32_t stored = l.StoredSize == -1 ? int32_t(l.Data.size()) : l.StoredSize;
    // The total is worked out before the record is written, because offsets counted from the end
    // depend on it. The parts are the length byte, the name, two 32-bit fields, the optional zero
    // terminator and a footer of 4 offset bytes and 3 magic bytes. With "a.txt" the part after the
    // data is 1 + 5 + 8 + 1 + 7 = 22 bytes.
    int32_t size = directory + 1 + int32_t(l.Name.size()) + 8 + (l.Terminated ? 1 : 0) + 7;
    // Offsets from the end are stored as the position minus the file size, so they are negative
    // for positions inside the file. In a file of 60 bytes, position 16 would be stored as -44.
    int32_t base = l.FromEnd ? size : 0;
    p.Record(l.Name, l.DataOffset - base, stored);
    if (l.Terminated)
        p.Byte(0);
    p.Footer(directory - base + l.DirectoryDelta, l.Magic);
    // If the sum above drifts from what HandPack writes, the offsets from the end would be wrong
    // and damage cases could pass for the wrong reason.
    EXPECT_EQ(p.Size(), size);
    return p.B;
}

template <typename F> std::vector<uint8_t> With(F change) {
    // The change starts from an intact pack, so whatever the lambda does not touch stays valid and
    // the outcome can be put down to that one change.
    Layout l;
    change(l);
    return Lay(l);
}

struct DamageCase {
    const char* Name;
    // A function and not a ready pack: it is called in the test body, so the size check in Lay
    // runs inside a running test.
    std::function<std::vector<uint8_t>()> Pack;
    Outcome Expected;
    std::size_t AllocationLimit = 0; // lowered for the case when not 0
    // The default request has a folder and upper-case letters, so the found cases also depend on
    // reducing it to "a.txt".
    const char* Request = "Media/A.TXT";
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.Name;
}

// Only the wrong magic disables the resolver; packs too short for a footer and broken directories
// or entries count as not found. A stated unpacked size of 100 for 5 bytes is accepted, while 4 is
// refused. In "record_cut_short" the length byte promises 50 name bytes, but just 5 + 7 = 12 bytes
// follow it. The last case lowers the allocation limit to 1 MiB, so that a size of INT32_MAX is
// refused without asking the system for 2 GB.
const DamageCase Cases[] = {
    {"intact", [] { return Lay({}); }, Outcome::Found},
    {"intact_from_end", [] { return With([](Layout& l) { l.FromEnd = true; }); }, Outcome::Found},
    {"name_ends_at_zero_byte",
     [] { return With([](Layout& l) { l.Name = std::string("a.txt\0junk", 10); }); },
     Outcome::Found},
    {"unpacked_size_above_stream",
     [] { return With([](Layout& l) { l.Data = Entry(100, HelloStream()); }); }, Outcome::Found},

    {"empty_pack", [] { return std::vector<uint8_t>(); }, Outcome::NotFound},
    {"six_bytes", [] { return Bytes("sbX\0\0\0"); }, Outcome::NotFound},
    {"footer_only", [] { return HandPack().Footer(7).B; }, Outcome::NotFound},
    {"wrong_magic", [] { return With([](Layout& l) { l.Magic = "sbx"; }); }, Outcome::Disabled},
    {"directory_offset_past_end", [] { return With([](Layout& l) { l.DirectoryDelta = 1000; }); },
     Outcome::NotFound},
    {"directory_offset_before_start",
     [] { return With([](Layout& l) { l.DirectoryDelta = -1000; }); }, Outcome::NotFound},
    {"directory_offset_most_negative", [] { return HandPack().Fill(30).Footer(INT32_MIN).B; },
     Outcome::NotFound},
    // The walk goes past the one record into the footer and ends there.
    {"no_directory_terminator", [] { return With([](Layout& l) { l.Terminated = false; }); },
     Outcome::NotFound, 0, "other.txt"},
    {"record_cut_short", [] { return HandPack().Fill(10).Byte(50).Raw("a.txt").Footer(10).B; },
     Outcome::NotFound},
    {"stored_size_3", [] { return With([](Layout& l) { l.StoredSize = 3; }); }, Outcome::NotFound},
    {"stored_size_0", [] { return With([](Layout& l) { l.StoredSize = 0; }); }, Outcome::NotFound},
    {"stored_size_negative", [] { return With([](Layout& l) { l.StoredSize = -1000; }); },
     Outcome::NotFound},
    {"stored_size_4_empty_stream", [] { return With([](Layout& l) { l.StoredSize = 4; }); },
     Outcome::NotFound},
    {"data_runs_past_end", [] { return With([](Layout& l) { l.StoredSize = 1000; }); },
     Outcome::NotFound},
    {"data_offset_past_end", [] { return With([](Layout& l) { l.DataOffset = 100000; }); },
     Outcome::NotFound},
    {"data_offset_before_start", [] { return With([](Layout& l) { l.DataOffset = -4; }); },
     Outcome::NotFound},
    {"from_end_data_offset_past_end",
     [] {
         return With([](Layout& l) {
             l.FromEnd = true;
             l.DataOffset = 1000000; // the record then holds a positive offset
         });
     },
     Outcome::NotFound},
    {"from_end_data_before_start",
     [] {
         return With([](Layout& l) {
             l.FromEnd = true;
             // The subtraction in Lay makes the stored offset -500 minus the file size, which
             // reaches back 500 bytes before the start of the file.
             l.DataOffset = -500;
         });
     },
     Outcome::NotFound},
    {"stream_cut_short",
     [] { return With([](Layout& l) { l.StoredSize = int32_t(l.Data.size()) - 2; }); },
     Outcome::NotFound},
    {"stream_with_trailing_bytes",
     [] { return With([](Layout& l) {
              // StoredSize stays -1 and so follows Data, which means the record covers the three
              // extra bytes. The entry is refused because the stream ends before the stored data
              // does.
              l.Data.insert(l.Data.end(), {1, 2, 3});
          }); },
     Outcome::NotFound},
    {"stream_of_garbage",
     [] { return With([](Layout& l) { l.Data = Entry(5, std::vector<uint8_t>(40, 0xFF)); }); },
     Outcome::NotFound},
    {"unpacked_size_negative",
     [] { return With([](Layout& l) { l.Data = Entry(-1, HelloStream()); }); }, Outcome::NotFound},
    {"unpacked_size_below_stream",
     [] { return With([](Layout& l) { l.Data = Entry(4, HelloStream()); }); }, Outcome::NotFound},
    {"unpacked_size_too_large_to_allocate",
     [] { return With([](Layout& l) { l.Data = Entry(INT32_MAX, HelloStream()); }); },
     Outcome::NotFound, 1 << 20},
};

class DamagedPack : public PackFixture,
                    public ::testing::WithParamInterface<std::tuple<DamageCase, PackBackend>> {
  protected:
    void TearDown() override {
        // AllocationLimitBytes is a global, so it is put back before the base class cleans up and
        // before the next case runs. TearDown also runs when an ASSERT has left the test body
        // early.
        AllocationLimitBytes = SavedLimit;
        PackFixture::TearDown();
    }
    // The limit is saved when the fixture is constructed, which comes before the test body lowers
    // it.
    std::size_t SavedLimit = AllocationLimitBytes;
};

TEST_P(DamagedPack, EndsInItsOutcome) {
    const DamageCase& c = std::get<0>(GetParam());
    // The pack is built and installed before the limit is lowered, so the lower limit applies to
    // the resolution and not to the setup.
    UsePack(c.Pack(), std::get<1>(GetParam()));
    if (c.AllocationLimit)
        AllocationLimitBytes = c.AllocationLimit;
    // Status left by earlier work is cleared, so the check at the end sees only what the
    // resolutions below reported.
    ClearRunTimeError();

    for (uint8_t memoryMode : {1, 0}) {
        SCOPED_TRACE(memoryMode ? "memory mode" : "temporary-file mode");
        // The two modes go through different resolvers, so a resolver switched off in the first
        // pass does not decide the result of the second.
        MediaPackResolver* resolver = memoryMode ? MediaResolver : VideoResolver;
        int32_t found = Resolve(c.Request, memoryMode);
        switch (c.Expected) {
        case Outcome::Found: {
            ASSERT_EQ(found, 1);
            auto [bytes, opened] = ReadResult();
            EXPECT_TRUE(opened);
            EXPECT_EQ(bytes, Hello);
            break;
        }
        case Outcome::NotFound:
            EXPECT_EQ(found, 0);
            EXPECT_STREQ(Result, "");
            EXPECT_EQ(resolver->Enabled, 1);
            break;
        case Outcome::Disabled:
            EXPECT_EQ(found, 0);
            // A rejected pack leaves the requested name in the result, unlike a missing entry,
            // which empties it. Callers can tell the two apart even though both return 0.
            EXPECT_STREQ(Result, c.Request);
            EXPECT_EQ(resolver->Enabled, 0);
            break;
        }
        if (c.Expected != Outcome::Found) {
            EXPECT_EQ(resolver->CachedData, nullptr);
            EXPECT_STREQ(resolver->ExtractedPath, "");
            EXPECT_TRUE(ExtractedFiles().empty()) << "no file is written";
        }
    }
    EXPECT_EQ(RunStatus.ErrorCode, StatusSuccess) << "resolution reports nothing";
    EXPECT_FALSE(IsExistingFile(Temp.File("ErrorLog.txt").c_str()));
}

INSTANTIATE_TEST_SUITE_P(Packs, DamagedPack,
                         ::testing::Combine(::testing::ValuesIn(Cases),
                                            ::testing::Values(PackBackend::File,
                                                              PackBackend::Memory)),
                         CaseAndBackendName());

TEST(PackCodec, DecodesOrHoldsNoBlock) {
    PackCodecState state;
    std::vector<uint8_t> good = EntryData(Hello);
    ASSERT_TRUE(DecodePackEntry(state, good.data(), int32_t(good.size())));
    EXPECT_EQ(state.OutputLength, 5);
    EXPECT_EQ(std::memcmp(state.Output, "HELLO", 5), 0);

    // Dropping the last byte leaves the size field whole but the stream incomplete, so the failure
    // arises in decoding.
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    EXPECT_FALSE(DecodePackEntry(state, cut.data(), int32_t(cut.size())));
    // A failed decode also gives up the previous block, so a pointer taken from Output must not be
    // kept across another call with the same state.
    EXPECT_EQ(state.Output, nullptr) << "the earlier block is released first";
    EXPECT_EQ(state.OutputLength, 0);
    // Three bytes cannot hold the 4-byte size field, so the call must fail before reading it. The
    // next call does the same for absent data with a nonzero length.
    EXPECT_FALSE(DecodePackEntry(state, good.data(), 3));
    EXPECT_FALSE(DecodePackEntry(state, nullptr, 10));

    // The state is usable again after failed decodes. Resetting it twice below checks that a reset
    // without a block does no harm.
    ASSERT_TRUE(DecodePackEntry(state, good.data(), int32_t(good.size())));
    ResetPackCodec(state);
    EXPECT_EQ(state.Output, nullptr);
    EXPECT_EQ(state.OutputLength, 0);
    ResetPackCodec(state);
}

} // namespace
