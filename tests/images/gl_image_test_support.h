// Helpers of the GL image tests: a fresh 2D context per test in the shared
// hidden window, and read-backs of textures and of the window's pixels in
// 2D coordinates (origin top-left, y down).
#pragma once

#include "image_test_support.h"
#include "images/context_2d.h"
#include "platform/draw_2d.h"
#include "support/gl_test_context.h"

#include <GL/gl.h>

class Gl2DTest : public TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RequireGlContext();
        DestroyContext2D();
        ASSERT_TRUE(CreateContext2D());
        BeginDrawing2D();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        DestroyContext2D();
        TempFolderTest::TearDown();
    }
    DuzaVEVazodure& Context() { return *Context2D; }
};

struct TextureImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Bytes;
    // Texture pixel (column, row), row 0 at v = 0.
    Rgba At(int c, int r) const {
        const uint8_t* p = &Bytes[(size_t(r) * size_t(Width) + size_t(c)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

inline TextureImage ReadTexture(int32_t name, int level = 0) {
    TextureImage t;
    glBindTexture(GL_TEXTURE_2D, GLuint(name));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &t.Width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &t.Height);
    t.Bytes.resize(size_t(t.Width) * size_t(t.Height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (!t.Bytes.empty())
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, t.Bytes.data());
    return t;
}

inline int TextureParameter(int32_t name, GLenum parameter) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, GLuint(name));
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

// The window's pixel at 2D (x, y), alpha left out (the window has none to
// speak of).
inline Rgba ScreenPixel(int x, int y) {
    uint8_t p[4] = {};
    glFinish();
    glReadBuffer(GL_BACK);
    glReadPixels(x, 480 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], 255};
}

inline Rgba Opaque(int32_t colour) {
    return {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, 255};
}
