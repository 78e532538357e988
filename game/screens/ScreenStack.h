#pragma once

#include "foundation/Pointer.h"
#include "foundation/RefCounter.h"

#include <vector>

namespace wf {
class Object;
} // namespace wf

namespace gf {

class Screen;

// The open screens, bottom first. Pushing loads a screen once, pauses the
// screen below (or not), stacks it and adds it to the root so that it is
// drawn and updated; popping takes it off the stack and resumes the one
// below, but leaves it in the scene (a fade-out destroys it later). After
// every push and pop the application chooses its key responder again.
//
// A screen destroyed while on the stack (a script's "Destroy") is no longer
// one of its screens: the queries skip it, and the next change of the stack
// drops it as a pop would.
class ScreenStack : public ph::RefCounter {
public:
    // root is not counted: it owns the stack (the application) or outlives it.
    explicit ScreenStack(wf::Object* root);
    // Clears the stack. A script error raised by a screen's "onLeave" is
    // logged here; every screen is still cleared.
    ~ScreenStack() override;

    // PushPause(screen, true).
    void Push(Screen* screen);
    // Loads the screen when it never was (a failed load cancels the push;
    // a push of the screen from its own Load, or of a destroyed screen, is
    // ignored, with a log line),
    // pauses the top screen when stopTop, gives the screen a z above the top
    // one unless it has its own, and adds it to the root.
    void PushPause(Screen* screen, bool stopTop);
    Screen* Top() const;
    void Pop();
    // Takes every entry of the screen off the stack; only popping the top
    // resumes the screen below it.
    void PopScreen(Screen* screen);
    // From the top down: each screen leaves, is taken off the stack and out
    // of the root. Nothing is resumed; the application chooses its key
    // responder again. When a screen's "onLeave" raises a script error, the
    // rest are cleared all the same and the first error is raised again at
    // the end.
    void Clear();
    wf::Object* GetRoot() const { return root_; }
    // Stop (or Go) every screen, bottom to top.
    void stopAllScreens(bool stop);
    // The first screen from the bottom that the game calls a game screen.
    Screen* FindGameScreen() const;

    bool Contains(const Screen* screen) const;
    size_t GetCount() const;

private:
    friend class Screen;

    // Takes the destroyed screens off the stack, resuming the one below a
    // destroyed top.
    void DropDestroyedScreens();

    // The screens whose stack link points here (Screen::SetScreenStack).
    void NoteLinkedScreen(Screen* screen);
    void ForgetLinkedScreen(Screen* screen);

    std::vector<ph::Pointer<Screen>> screens_;
    // Not counted: each screen leaves the list when it links elsewhere or
    // is destroyed; this stack clears the links left when it is destroyed.
    std::vector<Screen*> linkedScreens_;
    wf::Object* root_;
};

} // namespace gf
