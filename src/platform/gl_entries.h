// The GL entry points the system calls beyond plain GL 1.1 drawing, looked
// up once the context exists. With no context every entry is null and the
// object store still runs: there is then nothing to delete. Tests replace
// entries with counting fakes.
//  [X] texture and buffer deletion, buffer objects, framebuffer objects,
//      the second texture unit
//  [ ] no other extensions
#pragma once
#include <cstdint>

struct GlEntryTable {
    // GL 1.1
    void (*DeleteTextures)(int32_t n, const uint32_t* names) = nullptr;
    // ARB_vertex_buffer_object; BindBufferARB tells whether they exist.
    void (*BindBufferARB)(uint32_t target, uint32_t buffer) = nullptr;
    void (*DeleteBuffersARB)(int32_t n, const uint32_t* buffers) = nullptr;
    void (*GenBuffersARB)(int32_t n, uint32_t* buffers) = nullptr;
    void (*BufferDataARB)(uint32_t target, intptr_t size, const void* data,
                          uint32_t usage) = nullptr;
    void (*GetBufferParameterivARB)(uint32_t target, uint32_t name, int32_t* value) = nullptr;
    // Multitexture (GL 1.3 or ARB_multitexture): the second texture unit.
    void (*ActiveTexture)(uint32_t unit) = nullptr;
    void (*ClientActiveTexture)(uint32_t unit) = nullptr;
    // Framebuffer objects (GL 3.0 or EXT_framebuffer_object).
    void (*GenFramebuffers)(int32_t n, uint32_t* ids) = nullptr;
    void (*DeleteFramebuffers)(int32_t n, const uint32_t* ids) = nullptr;
    void (*BindFramebuffer)(uint32_t target, uint32_t id) = nullptr;
    void (*FramebufferTexture2D)(uint32_t target, uint32_t attachment, uint32_t texTarget,
                                 uint32_t texture, int32_t level) = nullptr;
    uint32_t (*CheckFramebufferStatus)(uint32_t target) = nullptr;
};

extern GlEntryTable GlEntries;

// Fills the table from the current GL context; false when no context is
// current (the table is then left all null).
bool LoadGlEntries();
// Back to all null, as with no context.
void ResetGlEntries();
// True between a successful LoadGlEntries and the next reset: a context is
// current and GL calls reach it.
bool HasGlContext();
bool HasBufferObjects();
bool HasFramebufferObjects();
