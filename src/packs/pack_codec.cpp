// Decoding of one pack entry: an int32 UnpackedSize and one LZO1X stream,
// decoded with liblzo2's bounds-checked lzo1x_decompress_safe into a block
// of exactly UnpackedSize bytes.
#include "packs/media_pack.h"

#include "packs/pack_directory.h"
#include "platform/memory.h"

#include <lzo/lzo1x.h>

namespace {
// The shortest stream that can decode: the 3-byte end-of-stream marker. A
// shorter one is refused before the decoder, which reads its first byte
// unchecked.
constexpr int32_t MinimumStreamBytes = 3;

bool LzoReady() {
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}
} // namespace

void ResetPackCodec(PackCodecState& state) {
    ReleaseBlock(state.Output);
    state.Output = nullptr;
    state.OutputLength = 0;
}

bool DecodePackEntry(PackCodecState& state, const uint8_t* data, int32_t storedSize) {
    ResetPackCodec(state);
    if (!data || storedSize < 4 || !LzoReady())
        return false;
    int32_t unpackedSize = LoadLe32(data);
    if (unpackedSize < 0 || storedSize - 4 < MinimumStreamBytes)
        return false;
    // Not zero-filled: the decoder writes every byte up to the length it
    // reports, and only those bytes are kept.
    auto* output = static_cast<uint8_t*>(AllocateBlock(unpackedSize, 1));
    if (!output)
        return false;
    lzo_uint length = static_cast<lzo_uint>(unpackedSize);
    int rc = lzo1x_decompress_safe(data + 4, static_cast<lzo_uint>(storedSize - 4), output, &length,
                                   nullptr);
    if (rc != LZO_E_OK || length > static_cast<lzo_uint>(unpackedSize)) {
        ReleaseBlock(output);
        return false;
    }
    // A stream shorter than its header says: the block keeps only the decoded
    // bytes, and a header that claims far more holds no memory afterwards.
    if (length < static_cast<lzo_uint>(unpackedSize))
        output = static_cast<uint8_t*>(ShrinkBlock(output, length));
    state.Output = output;
    state.OutputLength = static_cast<int32_t>(length);
    return true;
}
