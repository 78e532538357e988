#include "game/screens/ScreenStack.h"

#include "foundation/Log.h"
#include "framework/Application.h"
#include "game/script/GameScreenQuery.h"
#include "game/screens/Screen.h"
#include "game/script/ScriptCallbackError.h"

#include <algorithm>
#include <exception>

namespace gf {

namespace {

// The key responder follows the top screen of the main stack.
void UpdateApplicationKeyResponder()
{
    if (wf::Application* application = wf::Application::Instance())
        application->UpdateKeyResponder();
}

} // namespace

ScreenStack::ScreenStack(wf::Object* root) : root_(root)
{
    PH_LOG(ph::kLogInfo) << "++ created [" << LoggedAddress{this} << "] {ScreenStack}";
}

ScreenStack::~ScreenStack()
{
    try {
        Clear();
    } catch (...) {
        LogScriptCallbackError("ScreenStack", "onLeave");
    }
    // Screens off the stack may still link here (a script set the link).
    for (Screen* screen : linkedScreens_)
        screen->stack_ = nullptr;
    PH_LOG(ph::kLogInfo) << "-- deleted [" << LoggedAddress{this} << "] {ScreenStack}";
}

void ScreenStack::Push(Screen* screen)
{
    PushPause(screen, true);
}

void ScreenStack::PushPause(Screen* screen, bool stopTop)
{
    if (!screen)
        return;
    DropDestroyedScreens();
    if (screen->IsDead()) {
        // The root would drop it at its next update, leaving it stacked but
        // never drawn.
        PH_LOG(ph::kLogError) << "screen {" << screen->GetName()
                              << "} was destroyed; it is not pushed";
        return;
    }
    PH_LOG(ph::kLogInfo) << ">-- try push in stack(" << screens_.size() << ") screen ["
                         << LoggedAddress{screen} << "] {" << screen->GetName()
                         << "} (refCount=" << screen->GetRefCount() << ")";
    // The screen's own script may drop every other reference while it loads.
    const ph::Pointer<Screen> keepAlive(screen);
    if (!screen->IsLoaded()) {
        if (screen->loading_) {
            PH_LOG(ph::kLogError) << "screen {" << screen->GetName()
                                  << "} pushed from its own Load; that push is ignored";
            return;
        }
        // Cleared however Load ends (a script error leaves it as an exception).
        struct LoadingScope {
            Screen* screen;
            ~LoadingScope() { screen->loading_ = false; }
        } loading{screen};
        screen->loading_ = true;
        if (!screen->Load())
            return;
        screen->SetLoaded();
    }

    int z = 0;
    if (!screens_.empty()) {
        Screen* top = screens_.back().Get();
        if (stopTop)
            top->Stop();
        z = top->GetZ() + 1;
    }
    if (screen->GetZ() == 0 && z != 0)
        screen->SetZ(z);
    screen->SetScreenStack(this);
    screens_.push_back(screen);
    if (root_)
        root_->Add(screen);
    UpdateApplicationKeyResponder();
    PH_LOG(ph::kLogInfo) << "==> OK pushed (" << screens_.size() << ") screen ["
                         << LoggedAddress{screen} << "] {" << screen->GetName()
                         << "} (refCount=" << screen->GetRefCount() << ")";
}

Screen* ScreenStack::Top() const
{
    const auto top = std::find_if(screens_.rbegin(), screens_.rend(),
                                  [](const ph::Pointer<Screen>& screen) { return !screen->IsDead(); });
    return top == screens_.rend() ? nullptr : top->Get();
}

void ScreenStack::Pop()
{
    PopScreen(Top());
}

void ScreenStack::PopScreen(Screen* screen)
{
    if (!screen)
        return;
    // The stack's entries may hold the last references.
    const ph::Pointer<Screen> keepAlive(screen);
    DropDestroyedScreens();
    PH_LOG(ph::kLogInfo) << "--< pop from stack(" << screens_.size() << ") screen ["
                         << LoggedAddress{screen} << "] {" << screen->GetName()
                         << "} (refCount=" << screen->GetRefCount() << ")";
    screen->SetScreenStack(nullptr);
    if (screen == Top()) {
        screens_.pop_back();
        if (!screens_.empty())
            screens_.back()->Go();
    } else {
        screens_.erase(std::remove(screens_.begin(), screens_.end(), screen), screens_.end());
    }
    PH_LOG(ph::kLogInfo) << "<== OK popped (" << screens_.size() << ") screen ["
                         << LoggedAddress{screen} << "]";
    UpdateApplicationKeyResponder();
}

void ScreenStack::Clear()
{
    DropDestroyedScreens();
    std::exception_ptr firstError;
    while (!screens_.empty()) {
        const ph::Pointer<Screen> screen = screens_.back();
        try {
            screen->Leave();
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
        screen->SetScreenStack(nullptr);
        if (root_)
            root_->Remove(screen.Get());
        // onLeave may have popped it already; take off the entry that is
        // still this screen's, if any.
        if (!screens_.empty() && screens_.back() == screen)
            screens_.pop_back();
        else
            screens_.erase(std::remove(screens_.begin(), screens_.end(), screen), screens_.end());
    }
    // The key responder may have been one of the cleared screens, which the
    // next key event must not reach after they are gone.
    UpdateApplicationKeyResponder();
    if (firstError)
        std::rethrow_exception(firstError);
}

void ScreenStack::stopAllScreens(bool stop)
{
    DropDestroyedScreens();
    for (const ph::Pointer<Screen>& screen : screens_) {
        if (stop)
            screen->Stop();
        else
            screen->Go();
    }
}

Screen* ScreenStack::FindGameScreen() const
{
    // A copy: the script asked may change the stack.
    const std::vector<ph::Pointer<Screen>> screens = screens_;
    for (const ph::Pointer<Screen>& screen : screens) {
        if (!screen->IsDead() && IsGameScreen(screen))
            return screen.Get();
    }
    return nullptr;
}

void ScreenStack::NoteLinkedScreen(Screen* screen)
{
    linkedScreens_.push_back(screen);
}

void ScreenStack::ForgetLinkedScreen(Screen* screen)
{
    const auto found = std::find(linkedScreens_.begin(), linkedScreens_.end(), screen);
    if (found != linkedScreens_.end())
        linkedScreens_.erase(found);
}

bool ScreenStack::Contains(const Screen* screen) const
{
    return screen && !screen->IsDead() &&
           std::find(screens_.begin(), screens_.end(), screen) != screens_.end();
}

size_t ScreenStack::GetCount() const
{
    return static_cast<size_t>(
        std::count_if(screens_.begin(), screens_.end(),
                      [](const ph::Pointer<Screen>& screen) { return !screen->IsDead(); }));
}

void ScreenStack::DropDestroyedScreens()
{
    bool droppedTop = false;
    bool dropped = false;
    for (size_t i = screens_.size(); i-- > 0;) {
        if (i >= screens_.size() || !screens_[i]->IsDead())
            continue;
        // The entry may hold the last reference; the screen goes with this
        // holder, once the stack no longer lists it.
        const ph::Pointer<Screen> screen = screens_[i];
        droppedTop = droppedTop || i + 1 == screens_.size();
        dropped = true;
        screens_.erase(screens_.begin() + static_cast<std::ptrdiff_t>(i));
        PH_LOG(ph::kLogInfo) << "--< destroyed screen [" << LoggedAddress{screen.Get()} << "] {"
                             << screen->GetName() << "} leaves stack(" << screens_.size() + 1
                             << ")";
        if (screen->ScreenStackLink() == this)
            screen->SetScreenStack(nullptr);
    }
    if (droppedTop && !screens_.empty())
        screens_.back()->Go();
    if (dropped)
        UpdateApplicationKeyResponder();
}

} // namespace gf
