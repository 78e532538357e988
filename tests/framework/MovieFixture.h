#pragma once

// Movie elements played for real: the engine's window and renderer (offscreen
// OpenGL, frames read back), the audio manager playing into a loopback
// device, and a temporary program folder holding the movies and soundtracks.

#include "DrawingTestSupport.h"
#include "tests/framework/MovieTestSupport.h"
#include "tests/support/AudioTestFiles.h"

#include "foundation/AutoreleasePool.h"
#include "framework/media/AudioManagerImpl.h"
#include "framework/media/MovieElement.h"
#include "render/EngineRenderer.h"

#include <cmath>
#include <string>

namespace movietest {

class MovieFixture : public DrawingFixture {
protected:
    static constexpr int kRate = 44100;
    static constexpr double kAmplitude = 0.5;
    // Where tests place the element: its picture's centre.
    static constexpr int kX = 100;
    static constexpr int kY = 100;

    void SetUp() override
    {
        DrawingFixture::SetUp();
        renderer = ph::AdoptReference<pr::Renderer>(new pr::EngineRenderer());
        device = ph::AdoptReference(AudioDevice::OpenLoopback(kRate));
        ASSERT_TRUE(device);
        ASSERT_TRUE(Manager()->OpenDevice(device.Get()));
        folder.AddFolder("movies");
        WriteMovie("movies/ramp.ogv", RampMovie(30));
        audiotest::Tone tone;
        tone.seconds = 3.0;
        tone.amplitude = kAmplitude;
        ASSERT_TRUE(audiotest::WriteTone(folder / "movies/ramp.wav", tone));
        movie = ph::AdoptReference(new wf::MovieElement());
        movie->SetXY(kX, kY);
    }

    void TearDown() override
    {
        movie = nullptr;
        renderer = nullptr;
        Manager()->RemoveAll();
        Manager()->Close();
        device = nullptr;
        DrawingFixture::TearDown();
    }

    static wf::AudioManagerImpl* Manager()
    {
        return static_cast<wf::AudioManagerImpl*>(wf::AudioManager::Instance());
    }

    void WriteMovie(const std::string& name, const Bytes& bytes)
    {
        folder.AddFile(name, std::string(bytes.begin(), bytes.end()));
    }

    // One frame of the game for the movie: its update, then dt seconds of
    // sound output.
    std::vector<float> Step(float dt)
    {
        ph::AutoreleasePool pool;
        movie->update(dt);
        return audiotest::Render(device.Get(), dt);
    }

    // The colour at the element's centre in a frame that draws it.
    uint32_t Shown()
    {
        Frame([&] { movie->Render(++stamp); });
        return At(kX, kY);
    }

    // The colour a flat grey frame of this luma is drawn with.
    static uint32_t Grey(int luma)
    {
        const int c = std::clamp((298 * (luma - 16) + 128) >> 8, 0, 255);
        return uint32_t(c) * 0x010101u;
    }

    // Level of rendered sound relative to the full test tone, leaving out the
    // mixer's first 40 ms of easing into a new gain.
    static double Level(const std::vector<float>& out)
    {
        const double full = kAmplitude / std::sqrt(2.0);
        const size_t skip = kRate / 25;
        return audiotest::Rms(out, skip, out.size() / 2 - skip) / full;
    }

    testfiles::TempFolder folder;
    audiotest::BasePathScope basePath{folder.path()};
    ph::Pointer<pr::Renderer> renderer;
    ph::Pointer<AudioDevice> device;
    ph::Pointer<wf::MovieElement> movie;
    int stamp = 0;
};

} // namespace movietest
