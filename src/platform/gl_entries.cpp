// GL entry lookup through SDL.
#include "platform/gl_entries.h"

#include <SDL.h>

// Keeps the table of GL functions that are fetched at run time, together with a flag telling
// whether a load succeeded. LoadGlEntries needs a current context and fills the table through
// Look; the Has functions then tell callers which groups they may use. ResetGlEntries returns both
// the table and the flag to the empty state.
GlEntryTable GlEntries;

namespace {
bool ContextLoaded = false;

template <typename F> void Look(F& entry, const char* name, const char* alternative = nullptr) {
    void* p = SDL_GL_GetProcAddress(name);
    // The alternative is the extension's name for the same function, tried only when the first
    // name yields nothing.
    if (!p && alternative)
        p = SDL_GL_GetProcAddress(alternative);
    entry = reinterpret_cast<F>(p);
}
} // namespace

bool LoadGlEntries() {
    // Emptying the table first means a failed load leaves no pointers from an earlier context.
    ResetGlEntries();
    if (!SDL_GL_GetCurrentContext())
        return false;
    Look(GlEntries.DeleteTextures, "glDeleteTextures");
    Look(GlEntries.BindBufferARB, "glBindBufferARB");
    Look(GlEntries.DeleteBuffersARB, "glDeleteBuffersARB");
    Look(GlEntries.GenBuffersARB, "glGenBuffersARB");
    Look(GlEntries.BufferDataARB, "glBufferDataARB");
    Look(GlEntries.GetBufferParameterivARB, "glGetBufferParameterivARB");
    // HasBufferObjects looks at BindBufferARB alone, so one missing partner must clear it. The
    // other entries may stay set.
    if (!GlEntries.DeleteBuffersARB || !GlEntries.GenBuffersARB || !GlEntries.BufferDataARB ||
        !GlEntries.GetBufferParameterivARB)
        GlEntries.BindBufferARB = nullptr;
    Look(GlEntries.ActiveTexture, "glActiveTexture", "glActiveTextureARB");
    Look(GlEntries.ClientActiveTexture, "glClientActiveTexture", "glClientActiveTextureARB");
    // The two selectors are kept as a pair: if either is missing, both become null.
    if (!GlEntries.ActiveTexture || !GlEntries.ClientActiveTexture)
        GlEntries.ActiveTexture = GlEntries.ClientActiveTexture = nullptr;
    Look(GlEntries.GenFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT");
    Look(GlEntries.DeleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT");
    Look(GlEntries.BindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT");
    Look(GlEntries.FramebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT");
    Look(GlEntries.CheckFramebufferStatus, "glCheckFramebufferStatus",
         "glCheckFramebufferStatusEXT");
    // The flag records that a context was current, not that the optional entries were found.
    ContextLoaded = true;
    return true;
}

void ResetGlEntries() {
    GlEntries = GlEntryTable{};
    ContextLoaded = false;
}

bool HasGlContext() { return ContextLoaded; }

bool HasBufferObjects() { return GlEntries.BindBufferARB != nullptr; }

bool HasFramebufferObjects() {
    // Loading does not null a partial framebuffer group, so all five entries are tested here.
    return GlEntries.GenFramebuffers && GlEntries.DeleteFramebuffers && GlEntries.BindFramebuffer &&
           GlEntries.FramebufferTexture2D && GlEntries.CheckFramebufferStatus;
}
