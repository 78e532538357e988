#pragma once

// What the tests that play the demo in data/ headless do alike: ask which
// screen is on top.

#include "tests/game/RunningGameSupport.h"

#include "game/screens/Screen.h"
#include "game/screens/ScreenStack.h"

#include <string>

namespace gametest {

class DemoPlayTest : public RunningGameTest {
protected:
    gf::Screen* Top() { return application->getMainScreenStack()->Top(); }

    std::string TopScreen()
    {
        gf::Screen* top = Top();
        return top ? top->GetName() : "none";
    }
};

} // namespace gametest
