#pragma once

struct SDL_Cursor;

namespace platform {

// A pointer shape. The window system makes it the first time it is shown.
class Cursor {
public:
    // The standard arrow; lives for the whole process.
    static Cursor* Arrow();

    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Makes it the pointer's shape (nothing where the window system has no
    // pointer shapes).
    void Apply();

private:
    explicit Cursor(int systemShape);

    int systemShape_;
    SDL_Cursor* cursor_ = nullptr;
    bool made_ = false;
};

} // namespace platform
