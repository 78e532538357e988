// The engine core's own sound layer. The programs play all audio through the
// audio manager and switch this layer off before the window exists; a
// program that leaves it on gets its sound library loaded by name at start,
// and without it runs silent after posting why.
//
// The playing operations are not built: the library version this layer
// speaks was never made for this system. Every operation behaves as it does
// while no library is loaded: nothing happens, and the answers are 0, null,
// false or -1.

#include "engine/Engine_Impl.h"

#include <cstdint>

namespace {

const char* const kSoundLibraryName = "libbass.so";
// The high word of the library's version number that this layer speaks.
constexpr uint32_t kSoundLibraryVersion = 0x0203;

} // namespace

bool Engine_Impl::Sound_Init()
{
    if (!useSound_ || soundLibrary_)
        return true;
    std::unique_ptr<platform::SharedLibrary> library =
        platform::SharedLibrary::Open(kSoundLibraryName);
    if (!library) {
        System_PostError((std::string("Can't load ") + kSoundLibraryName).c_str());
        return false;
    }
    using VersionFunction = uint32_t (*)();
    const auto version = reinterpret_cast<VersionFunction>(library->Find("BASS_GetVersion"));
    if (!version || (version() >> 16) != kSoundLibraryVersion) {
        System_PostError((std::string("Incorrect ") + kSoundLibraryName + " version").c_str());
        return false;
    }
    soundLibrary_ = std::move(library);
    return true;
}

void Engine_Impl::Sound_Done()
{
    soundLibrary_.reset();
}

bool Engine_Impl::Sound_IsLoaded() const
{
    return soundLibrary_ != nullptr;
}

void Engine_Impl::Sound_ApplyVolume(Engine_IntState state) {}

Engine_Effect Engine_Impl::Effect_Load(const char* fileNameOrData, uint32_t size)
{
    return 0;
}

void Engine_Impl::Effect_Free(Engine_Effect effect) {}

Engine_Channel Engine_Impl::Effect_Play(Engine_Effect effect)
{
    return 0;
}

Engine_Channel Engine_Impl::Effect_PlayEx(Engine_Effect effect, int32_t volume, int32_t pan,
                                          float pitch, bool loop)
{
    return 0;
}

Engine_Music Engine_Impl::Music_Load(const char* fileNameOrData, uint32_t size)
{
    return 0;
}

void Engine_Impl::Music_Free(Engine_Music music) {}

Engine_Channel Engine_Impl::Music_Play(Engine_Music music, bool loop, int32_t order, int32_t row)
{
    return 0;
}

void Engine_Impl::Music_SetAmplification(Engine_Music music, int32_t amplification) {}

int32_t Engine_Impl::Music_GetAmplification(Engine_Music music)
{
    return -1;
}

int32_t Engine_Impl::Music_GetLength(Engine_Music music)
{
    return -1;
}

void Engine_Impl::Music_SetPos(Engine_Music music, int32_t order, int32_t row) {}

bool Engine_Impl::Music_GetPos(Engine_Music music, int32_t* order, int32_t* row)
{
    return false;
}

void Engine_Impl::Music_SetInstrVolume(Engine_Music music, int32_t instrument, int32_t volume) {}

int32_t Engine_Impl::Music_GetInstrVolume(Engine_Music music, int32_t instrument)
{
    return -1;
}

void Engine_Impl::Music_SetChannelVolume(Engine_Music music, int32_t channel, int32_t volume) {}

int32_t Engine_Impl::Music_GetChannelVolume(Engine_Music music, int32_t channel)
{
    return -1;
}

Engine_Stream Engine_Impl::Stream_Load(const char* fileNameOrData, uint32_t size)
{
    return 0;
}

void Engine_Impl::Stream_Free(Engine_Stream stream) {}

Engine_Channel Engine_Impl::Stream_Play(Engine_Stream stream, bool loop, int32_t volume)
{
    return 0;
}

void Engine_Impl::Channel_SetPanning(Engine_Channel channel, int32_t pan) {}
void Engine_Impl::Channel_SetVolume(Engine_Channel channel, int32_t volume) {}
void Engine_Impl::Channel_SetPitch(Engine_Channel channel, float pitch) {}
void Engine_Impl::Channel_Pause(Engine_Channel channel) {}
void Engine_Impl::Channel_Resume(Engine_Channel channel) {}
void Engine_Impl::Channel_Stop(Engine_Channel channel) {}
void Engine_Impl::Channel_PauseAll() {}
void Engine_Impl::Channel_ResumeAll() {}
void Engine_Impl::Channel_StopAll() {}

bool Engine_Impl::Channel_IsPlaying(Engine_Channel channel)
{
    return false;
}

float Engine_Impl::Channel_GetLength(Engine_Channel channel)
{
    return -1.0f;
}

float Engine_Impl::Channel_GetPos(Engine_Channel channel)
{
    return -1.0f;
}

void Engine_Impl::Channel_SetPos(Engine_Channel channel, float seconds) {}

void Engine_Impl::Channel_SlideTo(Engine_Channel channel, float time, int32_t volume, int32_t pan,
                                  float pitch)
{
}

bool Engine_Impl::Channel_IsSliding(Engine_Channel channel)
{
    return false;
}
