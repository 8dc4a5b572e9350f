// Reader of the "DDDA" text form. The text is scanned in place (memory
// blocks) or in 64 KiB blocks (disk files); separators are exactly space,
// tab, LF and CR, and '#' starts a comment of at most 512 bytes. Counts only
// reserve what the rest of the input can fill, and a text that stops early
// is filled with zeros only as far as its own size allows.
#include "objects/ddd_text_reader.h"

#include "objects/triangulation.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

// Parses text into a DddaModel and expands that model into mesh frames. A DddaInput cursor hands
// out bytes, the token and number functions turn them into floats, and DddaParser reads texture
// coordinates, faces and frames in that order, since the text has no section marks. Faces share
// two parallel index lists, which are checked against the node counts only after the last frame is
// read. BuildMeshFromDdda indexes without checks of its own, so it needs a model that passed this
// parse. Memory use is held down by comparing promised counts with the bytes left.
constexpr uint32_t DiskBlockSize = 64 * 1024;
constexpr int32_t CommentLimit = 512;
// Held as a float because Parse compares it for equality: the token "1.1" is rounded to the same
// float32, so it matches exactly.
constexpr float HighestVersion = 1.1f;

enum ByteClass : uint8_t { TokenByte, SeparatorByte, CommentByte };

struct ByteClasses {
    // Zero is TokenByte, so every byte not set below belongs to a token, including NUL, vertical
    // tab and form feed.
    uint8_t Of[256] = {};
    constexpr ByteClasses() {
        for (uint8_t c : {uint8_t(' '), uint8_t('\t'), uint8_t('\n'), uint8_t('\r')})
            Of[c] = SeparatorByte;
        Of[uint8_t('#')] = CommentByte;
    }
};
constexpr ByteClasses Classes;

// Makes more input available; false at the end of the input.
bool Refill(DddaInput& in) {
    if (in.Next < in.End)
        return true;
    if (!in.Buffer)
        return false; // a memory block is all in view
    // Adds the length of the block about to be overwritten, which keeps Remaining right. On the
    // first call, and on calls after the end, End equals the buffer start and nothing is added.
    in.Consumed += static_cast<uint32_t>(in.End - in.Buffer.get());
    int32_t got = ReadStreamAvailable(*in.Stream, in.Buffer.get(), DiskBlockSize);
    in.Next = in.Buffer.get();
    in.End = in.Next + (got > 0 ? got : 0);
    return got > 0;
}

bool AtEnd(DddaInput& in) {
    return !Refill(in);
}

// Input bytes not yet consumed.
uint32_t Remaining(const DddaInput& in) {
    // For a disk file the position is the bytes of dropped blocks plus the offset in the current
    // one: 65536 consumed and 100 into the buffer give 65636. For a memory block, End - Size is
    // the start of the block.
    uint32_t position = in.Buffer ? in.Consumed + static_cast<uint32_t>(in.Next - in.Buffer.get())
                                  : static_cast<uint32_t>(in.Next - (in.End - in.Size));
    return in.Size - position;
}

// Skips the comment after a '#': through the first LF among the next 512
// bytes, or exactly 512 bytes when none of them is an LF.
void SkipComment(DddaInput& in) {
    int32_t left = CommentLimit;
    while (left > 0 && Refill(in)) {
        // The limit runs on across blocks: when 100 bytes of the comment end one block, 412 may
        // still be skipped in the next.
        int32_t n = static_cast<int32_t>(std::min<std::ptrdiff_t>(left, in.End - in.Next));
        const void* lf = std::memchr(in.Next, '\n', static_cast<std::size_t>(n));
        if (lf) {
            in.Next = static_cast<const uint8_t*>(lf) + 1;
            return;
        }
        in.Next += n;
        left -= n;
    }
}

// These powers are all exact as doubles, since 5 to the 22nd is still below 2 to the 53rd. The
// short path of DddaTokenValue relies on this.
const double PowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

void ReleaseDddaModel(DddaModel& model) {
    model.Faces.Release();
    model.TexCoords.Release();
    model.Frames.Release();
    model.NodeIndices.Release();
    model.TexCoordIndices.Release();
}

bool StartDddaInput(DddaInput& input, FileStream& stream) {
    input = DddaInput{};
    if (!IsStreamOpen(stream))
        return false;
    input.Stream = &stream;
    input.Size = stream.Size;
    if (IsMemoryStream(stream)) {
        input.Next = stream.Block + stream.Position;
        input.End = stream.Block + stream.Size;
        return true;
    }
    input.Buffer.reset(new (std::nothrow) uint8_t[DiskBlockSize]);
    if (!input.Buffer)
        return false;
    // Counting starts at the stream's position because Size covers the whole file. Next and End
    // are made equal so that the first Refill reads a block.
    input.Consumed = stream.Position;
    input.Next = input.End = input.Buffer.get();
    return true;
}

// Each pass takes the token bytes in view, so a token cut by a block boundary is joined over
// several passes. A comment also ends a token: "12#note" gives "12". The separator after the token
// is consumed with it.
int32_t ReadDddaToken(DddaModel& model, DddaInput& in) {
    int32_t length = 0;
    bool begun = false;
    while (Refill(in)) {
        uint8_t c = *in.Next;
        uint8_t kind = Classes.Of[c];
        if (kind == SeparatorByte) {
            ++in.Next;
            if (begun)
                break;
            continue;
        }
        if (kind == CommentByte) {
            ++in.Next;
            SkipComment(in);
            if (begun)
                break;
            continue;
        }
        const uint8_t* start = in.Next;
        while (in.Next < in.End && Classes.Of[*in.Next] == TokenByte)
            ++in.Next;
        std::ptrdiff_t n = in.Next - start;
        std::ptrdiff_t room = (DddaTokenCapacity - 1) - length;
        // Bytes beyond 1023 are still consumed but not stored, which keeps room for the NUL. The
        // flag makes Parse refuse the text at its end.
        if (n > room) {
            in.TokenTooLong = true;
            n = room;
        }
        std::memcpy(model.TokenBuffer + length, start, static_cast<std::size_t>(n));
        length += static_cast<int32_t>(n);
        begun = true;
    }
    model.TokenBuffer[length] = '\0';
    return begun ? length : -1;
}

float DddaTokenValue(const char* token) {
    const char* p = token;
    while (*p == '\v' || *p == '\f') // the white space atof skips that a token can hold
        ++p;
    const char* start = p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    uint64_t mantissa = 0;
    int digits = 0, exponent = 0;
    bool any = false, exact = true;
    for (; IsDigit(*p); ++p, any = true) {
        // Leading zeros use up none of the 19 digits. After the point they only lower the
        // exponent: "0.05" ends with mantissa 5 and exponent -2.
        if (mantissa == 0 && *p == '0')
            continue;
        // Nineteen digits fit in 64 bits. Digits dropped after that do not adjust the exponent,
        // which is harmless only because exact becomes false and strtod reads the spelling
        // instead.
        if (digits < 19) {
            mantissa = mantissa * 10 + uint64_t(*p - '0');
            ++digits;
        } else {
            exact = false;
        }
    }
    if (*p == '.') {
        for (++p; IsDigit(*p); ++p, any = true) {
            if (mantissa == 0 && *p == '0') {
                --exponent;
                continue;
            }
            if (digits < 19) {
                mantissa = mantissa * 10 + uint64_t(*p - '0');
                ++digits;
                --exponent;
            } else {
                exact = false;
            }
        }
    }
    // A token without digits, such as "-", "abc" or "inf", has the value 0.
    if (!any)
        return 0.0f;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool negativeExponent = false;
        if (*q == '+' || *q == '-')
            negativeExponent = *q++ == '-';
        // An exponent counts only when a digit follows. In "3e+" p stays on the 'e' and the value
        // is 3.
        if (IsDigit(*q)) {
            int value = 0;
            // The value stops growing once it reaches 100000, so it cannot overflow. It is then
            // far outside the range of the power table, and strtod gets the full spelling.
            for (; IsDigit(*q); ++q)
                value = value < 100000 ? value * 10 + (*q - '0') : value;
            exponent += negativeExponent ? -value : value;
            p = q;
        }
    }
    // Mantissa and power are both exact doubles here, so the single division or multiplication
    // rounds once: "1.25" becomes 125 / 100.
    if (exact && mantissa <= (uint64_t(1) << 53) && exponent >= -22 && exponent <= 22) {
        double d = static_cast<double>(mantissa);
        d = exponent < 0 ? d / PowersOfTen[-exponent] : d * PowersOfTen[exponent];
        return static_cast<float>(negative ? -d : d);
    }
    // Long or extreme spellings: the C library reads the decimal prefix.
    char prefix[DddaTokenCapacity];
    std::size_t n = static_cast<std::size_t>(p - start);
    std::memcpy(prefix, start, n);
    prefix[n] = '\0';
    return static_cast<float>(std::strtod(prefix, nullptr));
}

namespace {
// The common token, a plain decimal such as 12, -0.5 or 1.25 that lies
// wholly in view with its end: read in one pass, with the value the general
// rule gives. False leaves the input as it was for the general path.
bool ReadPlainNumber(DddaModel& model, DddaInput& in, float& value) {
    const uint8_t* p = in.Next;
    while (p < in.End && Classes.Of[*p] == SeparatorByte)
        ++p;
    const uint8_t* start = p;
    bool negative = p < in.End && *p == '-';
    p += negative;
    uint64_t mantissa = 0;
    int digits = 0, exponent = 0;
    // Here leading zeros count as digits: "-0.5" has two digits, mantissa 5 and exponent -1. The
    // cap of 18 keeps the exponent within the power table and the spelling at 20 bytes or fewer.
    for (; p < in.End && IsDigit(char(*p)) && digits < 18; ++p, ++digits)
        mantissa = mantissa * 10 + uint64_t(*p - '0');
    if (p < in.End && *p == '.')
        for (++p; p < in.End && IsDigit(char(*p)) && digits < 18; ++p, ++digits, --exponent)
            mantissa = mantissa * 10 + uint64_t(*p - '0');
    // A number that touches the end of the view is left to the general path, as its next digits
    // may stand in the next block. So is one followed by another token byte, such as the 'e' of
    // "1e5".
    if (digits == 0 || p >= in.End || Classes.Of[*p] == TokenByte || mantissa > (uint64_t(1) << 53))
        return false;
    double d = static_cast<double>(mantissa);
    if (exponent < 0)
        d /= PowersOfTen[-exponent];
    value = static_cast<float>(negative ? -d : d);
    std::size_t length = static_cast<std::size_t>(p - start);
    std::memcpy(model.TokenBuffer, start, length);
    model.TokenBuffer[length] = '\0';
    // The separator or '#' behind the number is not consumed; the next read skips it. AtEnd
    // therefore stays false after a last number that is followed by a line feed.
    in.Next = p;
    return true;
}
} // namespace

float ReadDddaNumber(DddaModel& model, DddaInput& input) {
    float value;
    if (ReadPlainNumber(model, input, value))
        return value;
    if (ReadDddaToken(model, input) < 0)
        return 0.0f;
    return DddaTokenValue(model.TokenBuffer);
}

int32_t TruncateDddaNumber(float value) {
    // NaN fails both comparisons and also gives INT32_MIN. As the value is a float32, whole
    // numbers above 16777216 may already be rounded: 16777217 arrives as 16777216.
    if (value >= -2147483648.0f && value < 2147483648.0f)
        return static_cast<int32_t>(value);
    return INT32_MIN;
}

namespace {

// One parse of a text into a model.
class DddaParser {
  public:
    DddaParser(DddaModel& model, DddaInput& input) : Model(model), In(input) {}

    bool Parse() {
        // NUL is a token byte, so strcmp alone would accept "DDDA" followed by a NUL and more
        // bytes; the length test refuses that.
        if (ReadDddaToken(Model, In) != 4 || std::strcmp(Model.TokenBuffer, "DDDA") != 0)
            return false;
        float version = Number();
        if (version > HighestVersion)
            return false;
        WithNormals = version == HighestVersion;
        return ReadTexCoords() && ReadFaces() && ReadFrames() && !In.TokenTooLong &&
               IndicesInRange();
    }

  private:
    DddaModel& Model;
    DddaInput& In;
    bool WithNormals = false;
    uint32_t ZeroItems = 0; // items filled in for a text that stopped early

    float Number() { return ReadDddaNumber(Model, In); }
    int32_t Integer() { return TruncateDddaNumber(Number()); }

    bool NoMemory() {
        Model.OutOfMemory = true;
        return false;
    }

    // At most as many items as the rest of the input can spell with
    // numbersPerItem numbers of at least two bytes each.
    int32_t Fillable(int32_t count, int32_t numbersPerItem) const {
        // With 40 bytes left and two numbers per item, at most 40 / 4 + 1 = 11 items are reserved,
        // even for a count of a million. The extra one covers a last number with no separator
        // after it.
        int64_t most = int64_t(Remaining(In)) / (2 * numbersPerItem) + 1;
        return static_cast<int32_t>(std::min<int64_t>(count, most));
    }

    // The input ended with n items of a list still to come: they are zero
    // items, as long as a text's zero items stay within its size.
    bool AllowZeroItems(int64_t n) {
        // The allowance is shared by all lists of one parse: in a text of 100 bytes, 70 zero
        // texture coordinates leave room for 30 zero faces, and a 31st is refused.
        if (int64_t(ZeroItems) + n > int64_t(In.Size))
            return false;
        ZeroItems += static_cast<uint32_t>(n);
        return true;
    }

    template <typename T> bool AppendZeros(GrowArray<T>& list, int64_t n) {
        if (!AllowZeroItems(n))
            return false;
        for (int64_t i = 0; i < n; ++i)
            if (!list.Append(T{}))
                return NoMemory();
        return true;
    }

    // Room for one more entry in a model-wide index list, growing by
    // doubling within what the rest of the input can fill.
    bool RoomForCorner(GrowArray<int32_t>& list) {
        if (list.Count < list.Capacity)
            return true;
        int64_t want = std::max<int64_t>(int64_t(list.Capacity) * 2, 512);
        // A corner is two numbers, hence at least 4 bytes. An empty list with 100 bytes left gets
        // 26 places rather than 512. At the end of the input the list grows by one place at a
        // time.
        int64_t most = int64_t(list.Count) + Remaining(In) / 4 + 1;
        return list.Reserve(std::max<int64_t>(int64_t(list.Count) + 1, std::min(want, most)));
    }

    bool AppendCorner(int32_t node, int32_t texCoord) {
        // Both lists get their room before either is written, so they keep equal lengths and one
        // FirstCorner serves both.
        if (!RoomForCorner(Model.NodeIndices) || !RoomForCorner(Model.TexCoordIndices))
            return NoMemory();
        Model.NodeIndices.Items[Model.NodeIndices.Count++] = node;
        Model.TexCoordIndices.Items[Model.TexCoordIndices.Count++] = texCoord;
        return true;
    }

    bool ReadTexCoords() {
        int32_t count = Integer();
        if (count <= 0)
            return true;
        if (!Model.TexCoords.Reserve(Fillable(count, 2)))
            return NoMemory();
        for (int32_t i = 0; i < count; ++i) {
            // AtEnd looks for bytes, not tokens. If only separators or a comment remain, or the
            // text stops inside an item, Number supplies zeros for that item and the next pass
            // ends the list.
            if (AtEnd(In))
                return AppendZeros(Model.TexCoords, count - i);
            DddaTexCoord t;
            t.U = Number();
            t.V = Number();
            if (!Model.TexCoords.Append(t))
                return NoMemory();
        }
        return true;
    }

    bool ReadFaces() {
        int32_t count = Integer();
        if (count <= 0)
            return true;
        if (!Model.Faces.Reserve(Fillable(count, 4)))
            return NoMemory();
        for (int32_t g = 0; g < count; ++g) {
            if (AtEnd(In))
                return AppendZeros(Model.Faces, count - g);
            DddaFace face;
            face.Red = Integer();
            face.Green = Integer();
            face.Blue = Integer();
            int32_t corners = Integer();
            face.FirstCorner = Model.NodeIndices.Count;
            for (int32_t k = 0; k < corners; ++k) {
                if (AtEnd(In)) {
                    // The whole rest is charged before the first zero corner is stored, so an
                    // absurd corner count is refused without growing the lists.
                    if (!AllowZeroItems(corners - k))
                        return false;
                    for (; k < corners; ++k)
                        if (!AppendCorner(0, 0))
                            return false;
                    break;
                }
                int32_t node = Integer();
                int32_t texCoord = Integer();
                if (!AppendCorner(node, texCoord))
                    return false;
            }
            // Taken from the list rather than from the corner count in the text, so a negative
            // count gives a face with no corners.
            face.CornerCount = Model.NodeIndices.Count - face.FirstCorner;
            if (!Model.Faces.Append(face))
                return NoMemory();
        }
        return true;
    }

    // A new frame at the end of Frames, constructed empty.
    DddaFrame* AppendFrame() {
        GrowArray<DddaFrame>& frames = Model.Frames;
        if (frames.Count == frames.Capacity && !frames.Reserve(int64_t(frames.Count) + 1))
            return nullptr;
        // ReadFrames uses this pointer only until its next AppendFrame call.
        return &frames.Items[frames.Count++];
    }

    bool ReadFrames() {
        int32_t count = Integer();
        if (count <= 0)
            return true;
        if (!Model.Frames.Reserve(Fillable(count, 1)))
            return NoMemory();
        const int32_t numbersPerNode = WithNormals ? 6 : 3;
        for (int32_t f = 0; f < count; ++f) {
            if (AtEnd(In)) {
                if (!AllowZeroItems(count - f))
                    return false;
                for (; f < count; ++f)
                    if (!AppendFrame())
                        return NoMemory();
                return true;
            }
            int32_t nodes = Integer();
            DddaFrame* frame = AppendFrame();
            if (!frame)
                return NoMemory();
            // The frame stays in the list without nodes. IndicesInRange then has a limit of 0 and
            // refuses the model if any face has a corner.
            if (nodes <= 0)
                continue;
            if (!frame->Nodes.Reserve(Fillable(nodes, numbersPerNode)))
                return NoMemory();
            for (int32_t m = 0; m < nodes; ++m) {
                if (AtEnd(In)) {
                    if (!AppendZeros(frame->Nodes, nodes - m))
                        return false;
                    break;
                }
                DddaNode node{};
                node.X = Number();
                node.Y = Number();
                node.Z = Number();
                if (WithNormals) {
                    node.NX = Number();
                    node.NY = Number();
                    node.NZ = Number();
                }
                if (!frame->Nodes.Append(node))
                    return NoMemory();
            }
        }
        return true;
    }

    // Every node index names a node of every frame; every texture-coordinate
    // index names an entry when there are any.
    bool IndicesInRange() const {
        // The smallest frame decides: frames of 10 and 8 nodes allow indices 0 to 7. A text that
        // ended before its frames leaves the limit at INT32_MAX, so its zero corners pass.
        int32_t nodeLimit = INT32_MAX;
        for (const DddaFrame& frame : Model.Frames)
            nodeLimit = std::min(nodeLimit, frame.Nodes.Count);
        const int32_t texLimit = Model.TexCoords.Count;
        for (int32_t i = 0; i < Model.NodeIndices.Count; ++i) {
            int32_t node = Model.NodeIndices[i];
            if (node < 0 || node >= nodeLimit)
                return false;
            int32_t tex = Model.TexCoordIndices[i];
            // Without texture coordinates these indices may hold anything, as BuildMeshFromDdda
            // then never follows them.
            if (texLimit > 0 && (tex < 0 || tex >= texLimit))
                return false;
        }
        return true;
    }
};

uint32_t FaceColor(const DddaFace& face) {
    // Only the low byte of each component counts: 300 becomes 44 and -1 becomes 255. Red 255,
    // green 128 and blue 0 give 0x000080FF. The top byte stays 0, which keeps face colours clear
    // of the words from 0xFFFFFFFC up.
    return uint32_t(face.Red & 0xFF) | uint32_t(face.Green & 0xFF) << 8 |
           uint32_t(face.Blue & 0xFF) << 16;
}

} // namespace

bool ReadDddaFile(DddaModel& model, const char* name) {
    // Earlier content goes first, so a name that does not open leaves the lists empty. A refused
    // parse leaves what it had read until the next release.
    ReleaseDddaModel(model);
    model.OutOfMemory = false;
    FileStream stream;
    if (!OpenStreamForRead(stream, name))
        return false;
    DddaInput input;
    if (!StartDddaInput(input, stream)) {
        model.OutOfMemory = true;
        return false;
    }
    bool ok = DddaParser(model, input).Parse();
    CloseStream(stream);
    return ok;
}

bool BuildMeshFromDdda(const DddaModel& model, MeshObject& object) {
    ClearMeshObject(object, true);
    object.NormalsPresent = 1;
    const int32_t frameCount = model.Frames.Count;
    if (frameCount == 0)
        return true;
    // One start record per face plus one record per corner: two faces with 3 and 4 corners take 9
    // records in each frame. The sum is 64-bit so that it can be tested before it is narrowed.
    const int64_t perFrame = int64_t(model.Faces.Count) + model.NodeIndices.Count;
    // All frames together stay within the largest block the system asks
    // for, so that a small text of many frames cannot ask for terabytes.
    if (perFrame > INT32_MAX || !AllocationFits(perFrame * frameCount, sizeof(MeshVertex)) ||
        !ReserveMeshFrames(object.Frames, frameCount))
        return false;
    const bool withTexCoords = model.TexCoords.Count > 0;

    MeshVertex start{};
    start.Color = StartFan;
    start.Rgba[0] = start.Rgba[1] = start.Rgba[2] = start.Rgba[3] = 1.0f;

    for (int32_t f = 0; f < frameCount; ++f) {
        MeshFrame& frame = object.Frames.Items[f];
        object.Frames.Count = f + 1;
        if (!ReserveMeshVertices(frame.Nodes, static_cast<int32_t>(perFrame)))
            return false;
        const DddaNode* nodes = model.Frames[f].Nodes.Items;
        // The records are written through a bare pointer. It ends exactly at perFrame because each
        // entry of NodeIndices belongs to one face, and Count is set only after that.
        MeshVertex* out = frame.Nodes.Items;
        for (const DddaFace& face : model.Faces) {
            *out++ = start;
            MeshVertex corner{};
            corner.Color = FaceColor(face);
            corner.Rgba[0] = float(face.Red & 0xFF) / 255.0f;
            corner.Rgba[1] = float(face.Green & 0xFF) / 255.0f;
            corner.Rgba[2] = float(face.Blue & 0xFF) / 255.0f;
            corner.Rgba[3] = 1.0f;
            const int32_t* nodeIndex = model.NodeIndices.Items + face.FirstCorner;
            const int32_t* texIndex = model.TexCoordIndices.Items + face.FirstCorner;
            for (int32_t k = 0; k < face.CornerCount; ++k) {
                const DddaNode& n = nodes[nodeIndex[k]];
                corner.Position[0] = n.X;
                corner.Position[1] = n.Y;
                corner.Position[2] = n.Z;
                corner.Normal[0] = n.NX;
                corner.Normal[1] = n.NY;
                corner.Normal[2] = n.NZ;
                if (withTexCoords) {
                    const DddaTexCoord& t = model.TexCoords[texIndex[k]];
                    corner.TexCoord[0] = t.U;
                    // Only V changes sign: a stored 0.25 is kept as -0.25.
                    corner.TexCoord[1] = FlipSignBit(t.V);
                }
                *out++ = corner;
            }
        }
        frame.Nodes.Count = static_cast<int32_t>(perFrame);
    }
    // The palette comes last because it is built from the colours of the finished frames.
    if (!BuildColorPalette(object))
        return false;
    object.NormalsPresent = 1;
    return true;
}
