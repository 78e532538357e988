// The dormant sound layer: its library does not exist on this system, so the
// engine posts why and runs silent.
#include "EngineFixture.h"

namespace {

using EngineSoundTest = EngineFixture;

TEST_F(EngineSoundTest, WithoutItsLibraryTheEngineStartsSilent)
{
    StartWindow(); // sound is on by default
    EXPECT_STREQ(engine->System_GetErrorMessage(), "Can't load libbass.so");
    EXPECT_FALSE(engine->Sound_IsLoaded());

    // Switching sound off and on again while the window exists tries again.
    engine->System_SetStateBool(ENGINE_USESOUND, false);
    engine->System_SetStateBool(ENGINE_USESOUND, true);
    EXPECT_STREQ(engine->System_GetErrorMessage(), "Can't load libbass.so");
    EXPECT_FALSE(engine->Sound_IsLoaded());

    // The sample rate is taken while no library is loaded.
    engine->System_SetStateInt(ENGINE_SAMPLERATE, 22050);
    EXPECT_EQ(engine->System_GetStateInt(ENGINE_SAMPLERATE), 22050);

    // Every operation does nothing and answers 0, false or -1.
    EXPECT_EQ(engine->Effect_Load("data/sounds/click.wav", 0), 0u);
    EXPECT_EQ(engine->Effect_PlayEx(1, 50, 0, 1.5f, true), 0u);
    EXPECT_EQ(engine->Music_Load("music.mod", 0), 0u);
    EXPECT_EQ(engine->Music_GetLength(1), -1);
    EXPECT_EQ(engine->Music_GetAmplification(1), -1);
    int32_t order = 3;
    int32_t row = 4;
    EXPECT_FALSE(engine->Music_GetPos(1, &order, &row));
    EXPECT_EQ(engine->Stream_Load("voice.ogg", 0), 0u);
    EXPECT_EQ(engine->Stream_Play(1, false, 100), 0u);
    EXPECT_FALSE(engine->Channel_IsPlaying(1));
    EXPECT_EQ(engine->Channel_GetLength(1), -1.0f);
    EXPECT_EQ(engine->Channel_GetPos(1), -1.0f);
    engine->Channel_StopAll();
}

TEST_F(EngineSoundTest, WithSoundOffNothingIsLoadedOrPosted)
{
    engine->System_SetStateBool(ENGINE_USESOUND, false);
    StartWindow();
    EXPECT_STREQ(engine->System_GetErrorMessage(), "");
    EXPECT_TRUE(engine->Sound_Init()); // nothing to do while sound is off
}

} // namespace
