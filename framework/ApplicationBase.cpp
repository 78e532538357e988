/*
 * Keeps the platform-neutral application state. SetName stores the name and, on a change, calls
 * UpdateTitle. UpdateTitle puts name plus version into the engine's title state, and derived
 * classes may override it.
 */
#include "framework/ApplicationBase.h"

#include "engine/Engine_Impl.h"
#include "foundation/Log.h"
#include "render/Renderer.h"

namespace wf {

ApplicationBase::ApplicationBase() = default;

ApplicationBase::~ApplicationBase()
{
    renderer_ = nullptr;
    PH_LOG(ph::kLogInfo) << "Application: " << name_ << " exiting.";
}

bool ApplicationBase::CanExit()
{
    return true;
}

void ApplicationBase::UpdateTitle()
{
    // With no engine instance the title goes nowhere, though SetName has still stored the new
    // name.
    if (Engine_Impl* engine = Engine_Impl::Instance())
        engine->System_SetStateString(ENGINE_TITLE, GetTitle().c_str());
}

void ApplicationBase::SetName(const ph::string& name)
{
    if (name == name_)
        return;
    name_ = name;
    UpdateTitle();
}

void ApplicationBase::SetDesignSize(int32_t width, int32_t height)
{
    designWidth_ = width;
    designHeight_ = height;
}

void ApplicationBase::SetDesktopSize(int32_t width, int32_t height)
{
    desktopWidth_ = width;
    desktopHeight_ = height;
}

ph::string ApplicationBase::GetTitle() const
{
    // For example, name "Game" and an empty version give "Game " with a trailing space.
    return name_ + " " + version_;
}

} // namespace wf
