// The optional sound device: the default audio output opened paused, or
// nothing when the machine has none. The program plays no sound; nothing
// depends on the device being there.
//  [X] open, close, query
//  [ ] no mixing, no playback
#pragma once

// Opens the default output; false (and no device) when there is none. The
// sound library's own complaints are kept off the standard error, whose
// lines belong to the program.
bool OpenSoundDevice();
void CloseSoundDevice();
bool HasSoundDevice();
