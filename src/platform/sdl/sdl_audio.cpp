/*
 * Opens one SDL audio device whose callback runs the mixer on 16-bit stereo frames. If the open
 * fails, device stays 0 and the game is silent. While silent, SdlAudioAdvance calls the mixer with
 * no buffer, so the channels still move on with real time. Lock and Unlock guard the mixer against
 * the callback, and only when a device exists.
 */
#include "platform/sdl/sdl_audio.h"
#include "platform/mixer.h"

#include <SDL2/SDL.h>

static SDL_AudioDeviceID device;
static bool opened;
static int lastms = -1;
static double owedframes; // sample frames not yet advanced while silent

static void callback(void *, Uint8 *stream, int len)
{
    // len is in bytes and a 16-bit stereo frame takes 4, so 4096 bytes are 1024 frames.
    MixAudio(reinterpret_cast<int16_t *>(stream), len / 4, MIX_RATE);
}

void SdlAudioOpen()
{
    if (opened)
        return;
    // Set before anything can fail, so a failed open is not retried until SdlAudioClose clears it.
    opened = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec want{}, have{};
    want.freq = MIX_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    // No allowed changes: SDL converts, so the mixer always sees 44100 Hz stereo.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device)
        SDL_PauseAudioDevice(device, 0);
}

void SdlAudioClose()
{
    if (device)
        SDL_CloseAudioDevice(device);
    device = 0;
    opened = false;
    lastms = -1;
}

bool SdlAudioSilent() { return device == 0; }

void SdlAudioLock()
{
    if (device)
        SDL_LockAudioDevice(device);
}

void SdlAudioUnlock()
{
    if (device)
        SDL_UnlockAudioDevice(device);
}

void SdlAudioAdvance(int nowms)
{
    if (device)
        return;
    // The first call only records the time; a clock that has not moved on owes nothing.
    if (lastms >= 0 && nowms > lastms) {
        // At 44100 Hz, 10 ms owe 441 frames; 1 ms owes 44.1, so 44 are mixed and 0.1 waits for the
        // next call.
        owedframes += (nowms - lastms) * (double(MIX_RATE) / 1000);
        int n = int(owedframes);
        owedframes -= n;
        if (n > 0)
            MixAudio(nullptr, n, MIX_RATE);
    }
    lastms = nowms;
}
