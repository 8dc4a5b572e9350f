// EngineString storage rules.
#include "platform/engine_string.h"

#include "platform/run_status.h"

#include <cstdlib>
#include <cstring>

namespace {
// Keeps text either in this shared byte or in a malloc block the string owns; Capacity 0 marks the
// shared case and must never lead to a free. Assignments and appends end in AppendBytes, which
// gets space from EnsureRoom before it writes, so empty strings allocate nothing.
char SharedEmpty[1] = {0};

// Makes room for length bytes plus the NUL; keeps the current text. Out of
// memory leaves the string as it was and sets status 7.
bool EnsureRoom(EngineString& s, int64_t length) {
    // Strictly less, because the NUL needs a byte too: a capacity of 16 holds at most 15 bytes of
    // text.
    if (length < s.Capacity)
        return true;
    char* fresh = nullptr;
    int32_t cap = 0;
    // The margin keeps the rounded-up capacity within int32; longer requests take the
    // out-of-memory path.
    if (length < INT32_MAX - 32) {
        cap = EngineStringCapacityFor(static_cast<int32_t>(length));
        fresh = static_cast<char*>(std::malloc(static_cast<std::size_t>(cap)));
    }
    if (!fresh) {
        SetRunTimeError(StatusOutOfMemory);
        return false;
    }
    std::memcpy(fresh, s.Text, static_cast<std::size_t>(s.Length) + 1);
    if (s.Capacity > 0)
        std::free(s.Text);
    s.Text = fresh;
    s.Capacity = cap;
    return true;
}
} // namespace

// A length of 14 gives 16 and a length of 15 gives 32, so the result always exceeds length + 1.
int32_t EngineStringCapacityFor(int32_t length) { return (length + 1) / 16 * 16 + 16; }

EngineString::EngineString() : Text(SharedEmpty), Capacity(0), Length(0) {}

EngineString::EngineString(const char* text) : EngineString() { AssignText(*this, text); }

EngineString::EngineString(const EngineString& other) : EngineString() {
    AppendBytes(*this, other.Text, other.Length);
}

EngineString& EngineString::operator=(const EngineString& other) {
    if (this != &other) {
        // The owned block is kept for reuse; if growing it fails, the string stays empty.
        Length = 0;
        Text[0] = 0;
        AppendBytes(*this, other.Text, other.Length);
    }
    return *this;
}

EngineString& EngineString::operator=(const char* text) {
    AssignText(*this, text);
    return *this;
}

EngineString::~EngineString() {
    if (Capacity > 0)
        std::free(Text);
}

void AssignText(EngineString& s, const char* text) {
    // Text from the string's own buffer is copied first, since the truncation below would
    // overwrite its first byte.
    if (text && text >= s.Text && text < s.Text + s.Length + 1) {
        EngineString keep(text);
        s = keep;
        return;
    }
    if (s.Capacity > 0) {
        s.Length = 0;
        s.Text[0] = 0;
    }
    // Null appends nothing, which leaves the truncated string empty.
    AppendText(s, text);
}

void AppendBytes(EngineString& s, const char* text, int32_t n) {
    if (!text || n <= 0)
        return;
    // The text may lie inside s itself; keep its offset across the regrowth.
    bool inside = text >= s.Text && text <= s.Text + s.Length;
    std::ptrdiff_t offset = text - s.Text;
    if (!EnsureRoom(s, int64_t(s.Length) + n))
        return;
    if (inside)
        text = s.Text + offset;
    std::memmove(s.Text + s.Length, text, static_cast<std::size_t>(n));
    s.Length += n;
    s.Text[s.Length] = 0;
}

void AppendText(EngineString& s, const char* text) {
    if (text)
        AppendBytes(s, text, static_cast<int32_t>(std::strlen(text)));
}

bool IsStringEqualToText(const EngineString& s, const char* text) {
    return std::strcmp(s.Text, text ? text : "") == 0;
}
