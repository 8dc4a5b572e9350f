// EngineString: the platform's dynamic text. An empty string points at one
// shared empty buffer that is never freed; when more room is needed the
// capacity becomes trunc((length + 1) / 16) * 16 + 16 bytes.
//  [X] assign, append, compare, copy
//  [ ] no encoding awareness: bytes in, bytes out
#pragma once
#include <cstdint>

struct EngineString {
    char* Text;       // NUL-terminated; the shared empty buffer when Capacity is 0
    int32_t Capacity; // bytes owned (0 for the shared buffer)
    int32_t Length;   // bytes before the NUL

    EngineString();
    EngineString(const char* text);
    EngineString(const EngineString& other);
    EngineString& operator=(const EngineString& other);
    EngineString& operator=(const char* text);
    ~EngineString();

    const char* c_str() const { return Text; }
};

// The capacity a string of this many bytes is given when it must grow.
int32_t EngineStringCapacityFor(int32_t length);

// Replaces the text (null counts as empty).
void AssignText(EngineString& s, const char* text);
// Appends bytes [text, text + n) / a NUL-terminated text.
void AppendBytes(EngineString& s, const char* text, int32_t n);
void AppendText(EngineString& s, const char* text);
// Byte-for-byte equality with a NUL-terminated text (null counts as empty).
bool IsStringEqualToText(const EngineString& s, const char* text);
