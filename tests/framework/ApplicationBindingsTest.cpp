// The "Application" script class and its free functions, called from Lua on
// a running application.
#include "RunningApplicationSupport.h"

#include "foundation/ScriptObjectViews.h"
#include "tests/foundation/ScriptTestUtil.h"

#include <luabind/object.hpp>

namespace apptest {
namespace {

using test::GlobalText;
using test::RunLua;

using ApplicationBindingsTest = RunningApplicationTest;

TEST_F(ApplicationBindingsTest, SizesModesAndScaleReadFromScripts)
{
    RunIsolated([&] {
        Start();
        ASSERT_TRUE(RunLua("local app = GetApplication()\n"
                           "DESIGN = app:GetScreenWidth() .. 'x' .. app:GetScreenHeight()\n"
                           "DESKTOP = app:GetSystemScreenWidth() .. 'x' .. app:GetSystemScreenHeight()\n"
                           "BUFFER = app:GetCurrentScreenWidth() .. 'x' .. app:GetCurrentScreenHeight()\n"
                           "FULL = app:IsFullScreen()\n"
                           "local scale = app:GetScale()\n"
                           "SCALE = scale.x .. ',' .. scale.y\n"
                           "OPENGL = IsOpenGL()\n"));
        // Windowed, the buffer matches the 1024x768 design size, so the scale reads 1 on both
        // axes; the desktop size is reported separately.
        EXPECT_EQ(GlobalText("DESIGN"), "1024x768");
        EXPECT_EQ(GlobalText("DESKTOP"), "1920x1080");
        EXPECT_EQ(GlobalText("BUFFER"), "1024x768");
        EXPECT_EQ(GlobalText("FULL"), "false");
        EXPECT_EQ(GlobalText("SCALE"), "1,1");
        EXPECT_EQ(GlobalText("OPENGL"), "false");
    });
}

TEST_F(ApplicationBindingsTest, ScriptsSwitchFullScreenAndHideTheCursor)
{
    RunIsolated([&] {
        Start();
        ASSERT_TRUE(RunLua("GetApplication():SetFullScreen(true)\n"
                           "GetApplication():autohideCursor()\n"));
        EXPECT_TRUE(application->IsFullScreen());
        // Going full screen from a script also turns scaling on.
        EXPECT_TRUE(application->IsScaling());
        // autohideCursor switches the cursor mode to hidden.
        EXPECT_EQ(application->GetCursorDisplayMode(), wf::kCursorHidden);
    });
}

TEST_F(ApplicationBindingsTest, PerformExitFromAScriptEndsTheRun)
{
    RunIsolated([&] {
        Start();
        // The callback runs once per frame for up to 100 frames. An exit requested in frame 2 ends
        // the loop after that frame, not at the limit.
        const int frames = RunUntilLoopEnds(*application, 100, [](int frame) {
            if (frame == 2)
                RunLua("GetApplication():PerformExit()");
        })->frames;
        EXPECT_EQ(frames, 2);
    });
}

TEST_F(ApplicationBindingsTest, TheMousePositionAndDoFileReachScripts)
{
    RunIsolated([&] {
        Start();
        // The file goes under program/, and the script names it relative to that folder.
        folder.AddFile("program/data/scripts/extra.lua", "EXTRA = 'ran'");
        PushMouse(platform::MessageType::MouseMove, 321, 123);
        RunFrames(1);
        ASSERT_TRUE(RunLua("X, Y = GetMousePosX(), GetMousePosY()\n"
                           "RAN = DoFile('data/scripts/extra.lua')\n"
                           "MISSING = DoFile('data/scripts/none.lua')\n"));
        EXPECT_EQ(GlobalText("X"), "321");
        EXPECT_EQ(GlobalText("Y"), "123");
        EXPECT_EQ(GlobalText("RAN"), "true");
        EXPECT_EQ(GlobalText("EXTRA"), "ran");
        EXPECT_EQ(GlobalText("MISSING"), "false");
        // Moving the mouse goes through the window system: accepted quietly.
        EXPECT_TRUE(RunLua("SetMousePos(10, 20)"));
    });
}

TEST_F(ApplicationBindingsTest, MousePositionsOutOfRangeAreAcceptedQuietly)
{
    RunIsolated([&] {
        Start();
        // Not numbers, and numbers beyond any pixel: each becomes some
        // position, with no overflow on the way to the window system.
        for (const char* call : {"SetMousePos(-2^31, -2^31)", "SetMousePos(2^31 - 1, 2^31 - 1)",
                                 "SetMousePos(2^31, 2^40)", "SetMousePos(-1e300, 1e300)",
                                 "SetMousePos(0/0, 1/0)", "SetMousePos(-1/0, 0/0)"}) {
            SCOPED_TRACE(call);
            EXPECT_TRUE(RunLua(call));
        }
        RunFrames(1);
    });
}

TEST_F(ApplicationBindingsTest, ScreenEffectLookupsFindNothingAndAnswerNil)
{
    RunIsolated([&] {
        Start();
        // Every effect index tried answers nil. SetMaskStencil returns nothing to Lua but still
        // sets the application's flag. The last two calls, given the application, only must not
        // raise.
        ASSERT_TRUE(RunLua("FIRST = tostring(GetAnimForScreenEffect(0))\n"
                           "NEGATIVE = tostring(GetAnimForScreenEffect(-1))\n"
                           "FAR = tostring(GetAnimForScreenEffect(100000))\n"
                           "STENCIL = tostring(SetMaskStencil(true))\n"
                           "SetScreenEffect(GetApplication())\n"
                           "GetMaskStencilSpriteEl(GetApplication())\n"));
        EXPECT_EQ(GlobalText("FIRST"), "nil");
        EXPECT_EQ(GlobalText("NEGATIVE"), "nil");
        EXPECT_EQ(GlobalText("FAR"), "nil");
        EXPECT_EQ(GlobalText("STENCIL"), "nil");
        EXPECT_TRUE(application->GetMaskStencil());
    });
}

TEST_F(ApplicationBindingsTest, TheScreenExceptionHidesItsNamesakeAndLetsGoWhenItDies)
{
    RunIsolated([&] {
        Start();
        BoxElement* shown = AddBox("menu", 0, 0, 10, 10);
        // The exception has the same name as the shown box. Release drops the reference from new,
        // leaving the ph::Pointer as its owner.
        ph::Pointer<BoxElement> exception(new BoxElement("menu", &journal, 0, 0, 10, 10));
        exception->Release();
        lua_State* L = wf::ScriptEngine::Instance().GetState();
        luabind::globals(L)["EXCEPTION"] = static_cast<wf::Object*>(exception.Get());
        // Clearing the global drops the Lua reference, so only the C++ pointer keeps the exception
        // alive.
        ASSERT_TRUE(RunLua("SetScreenExeption(EXCEPTION)\nEXCEPTION = nil"));
        EXPECT_EQ(wf::GetScreenException(), exception.Get());

        // A composite with that name is not drawn at all.
        RunFrames(1);
        // A transform stamp still at 0 after a frame means the box named like the exception was
        // skipped.
        EXPECT_EQ(shown->GetTransformStamp(), 0);

        // The object dies while set: nothing keeps pointing at it.
        exception.Reset();
        EXPECT_EQ(wf::GetScreenException(), nullptr);
        RunFrames(1);
        EXPECT_NE(shown->GetTransformStamp(), 0);
    });
}

TEST_F(ApplicationBindingsTest, DesktopServicesAreReachable)
{
    RunIsolated([&] {
        Start();
        ASSERT_TRUE(RunLua("local app = GetApplication()\n"
                           "SAVED = app:saveToDesktop('data/', false)\n"
                           "PATH = app:getSavePathToDocuments('data/')\n"
                           "CONTENT = type(app:getContentSavePath())\n"));
        // Here the desktop save reports failure and the documents path is empty; the content save
        // path is still a string.
        EXPECT_EQ(GlobalText("SAVED"), "false");
        EXPECT_EQ(GlobalText("PATH"), "");
        EXPECT_EQ(GlobalText("CONTENT"), "string");
    });
}

TEST_F(ApplicationBindingsTest, RegistrationNeedsTheSceneClassesFirst)
{
    RunIsolated([&] {
        testing::internal::CaptureStderr();
        // Registering before the scene classes fails and names the missing class on stderr.
        EXPECT_FALSE(RegisterApplicationBindings(wf::ScriptEngine::Instance().GetState()));
        EXPECT_NE(
            testing::internal::GetCapturedStderr().find("\"CompositeObject\" is not registered"),
            std::string::npos);
    });
}

} // namespace
} // namespace apptest
