// Ogg Theora movies: the clip finds the Theora stream, reads its headers and
// decodes ahead; the frames are asked for at a few playback times, as the
// movie element does, and converted to pixels. The seed, tiny.ogv (32 x 16,
// a few frames, one of them repeated), was made with tools/moviegen's
// TheoraWriter.
#include "foundation/Data.h"
#include "foundation/MemoryReader.h"
#include "framework/media/TheoraVideoClip.h"
#include "fuzz/FuzzSupport.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ph::Pointer<ph::Data<char>> bytes = fuzz::CopyInput(data, size);
    ph::Pointer<ph::IInputStream> stream =
        ph::AdoptReference<ph::IInputStream>(new ph::MemoryReader(bytes.Get()));
    ph::Pointer<wf::TheoraVideoClip> clip = wf::TheoraVideoClip::Create(stream.Get(), false);
    if (!clip || !clip->IsValid())
        return 0;
    int width = 0, height = 0;
    clip->GetSize(width, height);
    if (width <= 0 || height <= 0)
        return 0;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    clip->GetFrameRate();
    for (float time : {0.0f, 0.04f, 0.1f, 1.0f, 1000.0f}) {
        clip->CopyFrameAt(time, pixels.data(), width * 4);
        clip->GetFrameAt(time + 0.02f);
        if (clip->IsFinished())
            break;
    }
    return 0;
}
