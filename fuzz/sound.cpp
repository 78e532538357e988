// Sound files (WAV, FLAC, Ogg Vorbis) opened and decoded to the end.
#include "fuzz/FuzzSupport.h"
#include "platform/AudioSampleSource.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteScratchFile("sound", data, size);
    AudioSampleSource* source = AudioSampleSource::Open(path.c_str());
    if (!source)
        return 0;
    int16_t frames[4096 * 8];
    const int64_t room = int64_t(sizeof frames / sizeof frames[0]) /
                         (source->GetChannelCount() > 0 ? source->GetChannelCount() : 1);
    // Bounded: a header may claim billions of frames.
    for (int reads = 0; reads < 64 && source->ReadFrames(frames, room) > 0; ++reads) {
    }
    source->Seek(0);
    source->Release();
    return 0;
}
