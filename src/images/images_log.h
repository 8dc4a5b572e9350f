// Every run-log line the images subsystem writes.
#pragma once

constexpr const char* LogNoFramebufferObjects =
    "Render targets: this GL has no framebuffer objects; off-screen drawing is off\n";
