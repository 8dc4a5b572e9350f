// SDL audio device, opened paused.
#include "platform/sound_device.h"

#include "platform/quiet_stderr.h"

#include <SDL.h>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {
// Opens and closes one SDL audio output, with the device id 0 standing for "not open". Opening
// first looks for signs of sound on the machine and starts SDL's audio subsystem only when it
// finds one. A failed attempt leaves the id at 0, so a later call tries again, while a call with
// the device open returns at once.
SDL_AudioDeviceID Device = 0;

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A sound card, a sound server socket, or a driver the user chose.
bool MachineMayHaveSound() {
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    if (chosen && *chosen)
        return true;
    if (Exists("/dev/snd"))
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        std::string dir(runtime);
        if (Exists(dir + "/pulse/native") || Exists(dir + "/pipewire-0"))
            return true;
    }
    const char* pulse = std::getenv("PULSE_SERVER");
    return pulse && *pulse;
}

} // namespace

bool OpenSoundDevice() {
    if (Device)
        return true;
    if (!MachineMayHaveSound())
        return false;
    Device = WithStandardErrorQuiet([] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return SDL_AudioDeviceID(0);
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        SDL_AudioSpec have{};
        SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        // The subsystem was started just above, so a failed open must stop it again.
        if (!id)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return id;
    });
    return Device != 0;
}

void CloseSoundDevice() {
    if (!Device)
        return;
    SDL_CloseAudioDevice(Device);
    Device = 0;
    // Balances the SDL_InitSubSystem of the successful open, after the device itself is closed.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool HasSoundDevice() {
    return Device != 0;
}
