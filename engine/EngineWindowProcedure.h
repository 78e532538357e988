#pragma once

#include "platform/WindowProcedure.h"

class Engine_Impl;

// The engine's own window procedure, for a program that lets the engine
// make its window (System_Initiate). It turns the window's messages into
// queued input events, focus changes and the Alt key commands.
class EngineWindowProcedure final : public platform::WindowProcedure {
public:
    // The engine owns this procedure, so the link never outlives it.
    explicit EngineWindowProcedure(Engine_Impl& engine) : engine_(engine) {}

    void HandleMessage(platform::Window& window, const platform::WindowMessage& message) override;

private:
    // Asks the exit callback; absent or true lets the window close.
    void CloseIfAllowed();

    Engine_Impl& engine_;
};
