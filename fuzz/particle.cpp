// Particle definitions: the 128-byte file read by the emitter, which then
// fires, moves and draws its particles for a few steps of varied length.
#include "framework/media/ParticleEmitter.h"
#include "fuzz/FuzzSupport.h"
#include "render/Animation.h"
#include "tests/render/MemoryTexture.h"

namespace {

// The sprite every particle is drawn with; nothing needs a device.
pr::Animation* Sprite()
{
    static ph::Pointer<test::MemoryTexture> texture =
        ph::AdoptReference(new test::MemoryTexture(8, 8, 8, 8));
    static ph::Pointer<pr::Animation> sprite =
        ph::AdoptReference(new pr::Animation(texture.Get(), 1, 1.0f, 0, 0, 8, 8));
    return sprite.Get();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    Sprite();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteScratchFile("effect.particle", data, size);
    wf::ParticleEmitter emitter(path, Sprite());
    emitter.SetAge(0.0f);
    const float steps[] = {0.0f, 0.016f, 0.016f, 0.5f, 0.016f, 3.0f, 0.016f};
    float x = 0.0f;
    for (float dt : steps) {
        x += 10.0f;
        emitter.MoveTo(x, x / 2.0f, dt > 0.1f);
        emitter.Update(dt);
        emitter.Render();
    }
    return 0;
}
