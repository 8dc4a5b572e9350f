// Fixed-function drawing of object slots and surfaces.
#include "objects/object_draw.h"

#include "objects/object_table.h"
#include "platform/gl_entries.h"
#include "platform/gl_window.h"
#include "platform/scene3d.h"

#include <GL/gl.h>
#include <cstddef>

#ifndef GL_ARRAY_BUFFER_ARB
#define GL_ARRAY_BUFFER_ARB 0x8892
#define GL_STATIC_DRAW_ARB 0x88E4
#define GL_BUFFER_SIZE_ARB 0x8764
#endif

namespace {
constexpr GLsizei Stride = sizeof(MeshVertex);

// The surface's frame-0 records in its static buffer, made (or remade when
// the draw list's size changed) from the draw list. False when no buffer
// could be made: the caller then draws from client memory.
bool BindStaticBuffer(MeshObjectX& surface) {
    if (!HasBufferObjects() || !GlEntries.GetBufferParameterivARB)
        return false;
    intptr_t bytes = intptr_t(surface.DrawList.Count) * Stride;
    if (surface.StaticBuffer == 0) {
        GlEntries.GenBuffersARB(1, &surface.StaticBuffer);
        if (surface.StaticBuffer == 0)
            return false;
    } else {
        GlEntries.BindBufferARB(GL_ARRAY_BUFFER_ARB, surface.StaticBuffer);
        int32_t size = -1;
        GlEntries.GetBufferParameterivARB(GL_ARRAY_BUFFER_ARB, GL_BUFFER_SIZE_ARB, &size);
        if (size == bytes)
            return true;
    }
    GlEntries.BindBufferARB(GL_ARRAY_BUFFER_ARB, surface.StaticBuffer);
    for (int k = 0; k < 16 && glGetError() != GL_NO_ERROR; ++k) {
    }
    GlEntries.BufferDataARB(GL_ARRAY_BUFFER_ARB, bytes, surface.DrawList.Items, GL_STATIC_DRAW_ARB);
    if (glGetError() == GL_NO_ERROR)
        return true;
    // No room on the GPU: forget the buffer, draw from client memory.
    GlEntries.BindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    GlEntries.DeleteBuffersARB(1, &surface.StaticBuffer);
    surface.StaticBuffer = 0;
    return false;
}

void SetTexCoordArray(GLenum unit, const char* base) {
    if (GlEntries.ClientActiveTexture)
        GlEntries.ClientActiveTexture(unit);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, Stride, base + offsetof(MeshVertex, TexCoord));
}

void ClearArrays() {
    if (GlEntries.ClientActiveTexture) {
        GlEntries.ClientActiveTexture(GL_TEXTURE1);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        GlEntries.ClientActiveTexture(GL_TEXTURE0);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (HasBufferObjects())
        GlEntries.BindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

// The surface's material: white, lit diffusely at 0.55 by each light over a
// ground light of 0.25, so that the two white lights of a scene together
// stay near full brightness on level ground and slopes still show by their
// shading instead of saturating. A surface with colours feeds its vertex
// colours into the ambient and diffuse terms.
void SetMaterial(bool vertexColors) {
    const float ground[4] = {0.25f, 0.25f, 0.25f, 1.0f};
    const float ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float diffuse[4] = {0.55f, 0.55f, 0.55f, 1.0f};
    const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ground);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    if (vertexColors) {
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_COLOR_MATERIAL);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
}
} // namespace

void DrawSurface(MeshObjectX& surface, int32_t frame, uint32_t texture0, bool smooth0,
                 uint32_t texture1, bool smooth1) {
    if (!HasGlWindow() || frame < 0 || frame >= surface.Frames.Count)
        return;
    const GrowArray<MeshVertex>* records = &surface.Frames[frame].Triangles;
    if (frame == 0) {
        if (surface.DrawList.Count == 0 && surface.Frames[0].Nodes.Count > 0)
            static_cast<MeshObject&>(surface).BuildTriangleLists(); // through the virtual slot
        records = &surface.DrawList;
    }
    // Whole triangles only, and never more than the storage holds.
    GLsizei count = records->Count - records->Count % 3;
    if (count <= 0 || !records->Items)
        return;

    ApplyScene3DState();
    SetMaterial(surface.HasColors != 0);
    BindSceneTexture(0, texture0, smooth0);
    BindSceneTexture(1, texture1, smooth1);

    const char* base = reinterpret_cast<const char*>(records->Items);
    if (frame == 0 && BindStaticBuffer(surface))
        base = nullptr; // offsets into the bound buffer
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, Stride, base + offsetof(MeshVertex, Position));
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, Stride, base + offsetof(MeshVertex, Normal));
    if (surface.HasColors) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, Stride, base + offsetof(MeshVertex, Rgba));
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    if (texture1 != 0 && GlEntries.ClientActiveTexture)
        SetTexCoordArray(GL_TEXTURE1, base);
    SetTexCoordArray(GL_TEXTURE0, base);
    glDrawArrays(GL_TRIANGLES, 0, count);
    ClearArrays();
    BindSceneTexture(1, 0, false);
    BindSceneTexture(0, 0, false);
}

void DrawObjectSurfaces(ObjectSlot& slot, int32_t frame) {
    if (!slot.InUse || slot.Surfaces.Count == 0)
        return;
    if (!slot.OwnsTextures) {
        DrawSurface(slot.Surfaces[0], frame, Scene3D.BoundTexture[0], Scene3D.BoundTextureSmooth[0],
                    Scene3D.BoundTexture[1], Scene3D.BoundTextureSmooth[1]);
        return;
    }
    auto textureAt = [&](int32_t index) -> uint32_t {
        return index >= 0 && index < slot.Textures.Count ? slot.Textures[index] : 0;
    };
    for (MeshObjectX& surface : slot.Surfaces)
        DrawSurface(surface, frame, textureAt(surface.TextureA), Scene3D.TextureSmoothing,
                    textureAt(surface.TextureB), Scene3D.TextureSmoothing);
}

void RenderObjectFrame(int32_t slot, int32_t frame) {
    if (ObjectSlot* s = ObjectSlotAt(slot))
        DrawObjectSurfaces(*s, frame);
}
