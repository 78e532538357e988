#include "framework/script/ApplicationBindings.h"

#include "foundation/ScriptBinding.h"
#include "foundation/ScriptEngine.h"
#include "framework/Application.h"
#include "framework/script/RegisteredClass.h"
#include "render/Animation.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

#include <vector>

namespace {

using wf::Application;

// Screen effects as the scripts know them: each entry holds an animation.
// Nothing in this program adds one, so every lookup finds nothing.
struct ScreenEffect {
    ph::Pointer<pr::Animation> animation;
};

std::vector<ScreenEffect>& ScreenEffects()
{
    static std::vector<ScreenEffect> effects;
    return effects;
}

// Kept for scripts that hand it over; nothing reads it. Not counted.
wf::Object* maskStencilElement = nullptr;

float GetMousePosX()
{
    return wf::GetMousePos().x;
}

float GetMousePosY()
{
    return wf::GetMousePos().y;
}

void SetMousePos(float x, float y)
{
    if (Application* application = Application::Instance())
        application->SetMousePos(x, y);
}

Application* GetApplication()
{
    return Application::Instance();
}

bool DoFile(const ph::string& path)
{
    return wf::ScriptEngine::Instance().DoFile(path);
}

void SetScreenEffect(wf::Object* effect)
{
    if (Application* application = Application::Instance())
        application->SetScreenEffect(effect);
}

void SetScreenException(wf::Object* object)
{
    // The object lets go of this link when it is destroyed.
    wf::SetScreenException(object);
}

// The flag is stored; the answer is the screen-effect animation, which
// nothing sets.
pr::Animation* SetMaskStencil(bool maskStencil)
{
    if (Application* application = Application::Instance())
        application->SetMaskStencil(maskStencil);
    return nullptr;
}

// An index outside the table (always, here) has no animation: nil.
pr::Animation* GetAnimForScreenEffect(int index)
{
    const std::vector<ScreenEffect>& effects = ScreenEffects();
    if (index < 0 || static_cast<size_t>(index) >= effects.size())
        return nullptr;
    return effects[static_cast<size_t>(index)].animation.Get();
}

void GetMaskStencilSpriteEl(wf::Object* element)
{
    maskStencilElement = element;
}

bool IsOpenGL()
{
    return false;
}

// The window layer's members, reached through the application (luabind only
// knows the classes registered with it). The application is taken by
// reference, as luabind passes self to a member function: a script that
// calls one of these without the object gets a script error, not a null.
ph::Vector<float> GetScale(Application& application)
{
    return application.GetScale();
}

void SetAsScreensaver(Application& application, bool on)
{
    application.setAsScreensaver(on);
}

void SetWallpaper(Application& application, const ph::string& path)
{
    application.setWallpaper(path);
}

void RunProcess(Application& application, const ph::string& program, const ph::string& arguments)
{
    application.runProcess(program, arguments);
}

bool SaveToDesktop(Application& application, const ph::string& path, bool failIfExists)
{
    return application.saveToDesktop(path, failIfExists);
}

bool SaveToDocuments(Application& application, const ph::string& path, bool failIfExists)
{
    return application.saveToDocuments(path, failIfExists);
}

ph::string GetSavePathToDocuments(Application& application, const ph::string& path)
{
    return application.getSavePathToDocuments(path);
}

ph::string GetContentSavePath(Application& application)
{
    return application.getContentSavePath();
}

} // namespace

bool RegisterApplicationBindings(lua_State* state)
{
    if (!wf::IsClassRegistered(state, typeid(wf::CompositeObject), "CompositeObject",
                               "RegisterApplicationBindings"))
        return false;
    using namespace luabind;
    module(state)[
        class_<Application, bases<wf::CompositeObject>, ph::Pointer<Application>>("Application")
            .def("PerformExit", &Application::PerformExit)
            .def("IsFullScreen", &Application::IsFullScreen)
            .def("SetFullScreen", &Application::SetFullScreen)
            .def("SetPreinitFullScreen", &Application::SetPreinitFullScreen)
            .def("DropTextureCache", &Application::DropTextureCache)
            .def("Minimize", &Application::Minimize)
            .def("GetScreenWidth", &Application::GetScreenWidth)
            .def("GetScreenHeight", &Application::GetScreenHeight)
            .def("GetSystemScreenHeight", &Application::GetSystemScreenHeight)
            .def("GetSystemScreenWidth", &Application::GetSystemScreenWidth)
            .def("GetCurrentScreenHeight", &Application::GetCurrentScreenHeight)
            .def("GetCurrentScreenWidth", &Application::GetCurrentScreenWidth)
            .def("setAsScreensaver", &SetAsScreensaver)
            .def("setWallpaper", &SetWallpaper)
            .def("runProcess", &RunProcess)
            .def("saveToDesktop", &SaveToDesktop)
            .def("saveToDocuments", &SaveToDocuments)
            .def("getSavePathToDocuments", &GetSavePathToDocuments)
            .def("getContentSavePath", &GetContentSavePath)
            .def("autohideCursor", &Application::autohideCursor)
            .def("GetScale", &GetScale),
        def("GetMousePosX", &GetMousePosX),
        def("GetMousePosY", &GetMousePosY),
        def("SetMousePos", &SetMousePos),
        def("GetApplication", &GetApplication),
        def("DoFile", &DoFile),
        def("SetScreenEffect", &SetScreenEffect),
        def("SetScreenExeption", &SetScreenException),
        def("SetMaskStencil", &SetMaskStencil),
        def("GetAnimForScreenEffect", &GetAnimForScreenEffect),
        def("GetMaskStencilSpriteEl", &GetMaskStencilSpriteEl),
        def("IsOpenGL", &IsOpenGL)
    ];
    return true;
}
