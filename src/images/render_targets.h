// Off-screen render targets: a sprite whose texture is the colour buffer
// of a framebuffer object. While a target is selected, 2D drawing goes into
// it in pixels of the target, and what is drawn at row y becomes row y
// (from the top) of the sprite's image, as every sprite texture holds it.
//  [X] 32 targets, each over one sprite
//  [ ] no depth buffer: targets take 2D drawing only
#pragma once
#include "images/context_2d.h"

#include <cstdint>

// Makes sprite id a zeroed, linear-filtered texture of the next power-of-two
// size of width x height with a record of width x height (UMax = width /
// TextureWidth, VMax = height / TextureHeight). False, the id free, when
// it cannot be made.
bool MakeRenderTargetSprite(DuzaVEVazodure& context, int32_t id, int32_t width, int32_t height);

// Target 0 to 31 draws into sprite id from now on, width x height pixels.
// A target number or sprite id outside its table: status 7, nothing made.
// False when the sprite or the framebuffer object cannot be made (a GL
// without framebuffer objects is written to the run log once).
bool CreateRenderTarget(DuzaVEVazodure& context, int32_t target, int32_t spriteId, int32_t width,
                        int32_t height);

// A made target: following 2D drawing goes into it. -1: the target is
// finished and 2D drawing goes to the window again. A number outside -1
// to 31: status 7; a target not made: nothing, false.
bool SelectRenderTarget(DuzaVEVazodure& context, int32_t target);

// Drops every target over sprite id (its sprite is being freed).
void DropRenderTargetsOf(DuzaVEVazodure& context, int32_t spriteId);
// Drops every target.
void DropRenderTargets(DuzaVEVazodure& context);

bool CreateRenderTarget(int32_t target, int32_t spriteId, int32_t width, int32_t height);
bool SelectRenderTarget(int32_t target);
