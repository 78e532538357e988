#pragma once
// The process-wide audio manager playing into a loopback device, with tone
// files in a temporary folder that stands for the program's folder.

#include "framework/media/AudioManagerImpl.h"
#include "tests/support/AudioTestFiles.h"

#include <gtest/gtest.h>

namespace audiotest {

class ProcessManagerTest : public ::testing::Test {
protected:
    static constexpr int kRate = 44100;
    static constexpr double kAmplitude = 0.5;

    void SetUp() override
    {
        device_ = Adopt(AudioDevice::OpenLoopback(kRate));
        ASSERT_TRUE(device_);
        ASSERT_TRUE(Manager()->OpenDevice(device_.Get()));
        WriteSound("beep.wav", 1.0);
        WriteSound("theme.wav", 2.0);
        WriteSound("line.wav", 1.0);
    }

    // The manager is shared by every test: leave it as a fresh start finds it.
    void TearDown() override
    {
        Manager()->RemoveAll();
        Manager()->Close();
        Manager()->SetSoundVolume(1.0f);
        Manager()->SetMusicVolume(1.0f);
        Manager()->SetVoiceVolume(1.0f);
    }

    static wf::AudioManagerImpl* Manager()
    {
        return static_cast<wf::AudioManagerImpl*>(wf::AudioManager::Instance());
    }

    void WriteSound(const std::string& name, double seconds)
    {
        Tone tone;
        tone.seconds = seconds;
        tone.amplitude = kAmplitude;
        ASSERT_TRUE(WriteTone(folder_.Path(name), tone));
    }

    // One frame of the game: the manager's update, then dt seconds of output.
    std::vector<float> Frame(float dt)
    {
        Manager()->Update(dt);
        return Render(device_.Get(), dt);
    }

    // Level of a rendered stretch relative to the full test tone, leaving out
    // the first 40 ms in which the mixer eases into a new gain (a large step
    // takes longer than 10 ms).
    static double Level(const std::vector<float>& out)
    {
        const double full = kAmplitude / std::sqrt(2.0);
        const size_t skip = kRate / 25;
        return Rms(out, skip, out.size() / 2 - skip) / full;
    }

    TempFolder folder_;
    BasePathScope basePath_{folder_.Base()};
    ph::Pointer<AudioDevice> device_;
};

} // namespace audiotest
