/*
 * Provides a screen for stack tests that appends one entry to a shared journal on each load,
 * enter, leave and destruction, so a test can read back the exact order of the stack's calls. The
 * destructor writes to the journal, so the journal must outlive every screen that points at it.
 */
#pragma once

// Screens for tests that record what the stack does to them.

#include "foundation/Pointer.h"
#include "game/screens/Screen.h"
#include "tests/framework/SceneTestSupport.h"

#include <string>
#include <vector>

namespace screentest {

using Journal = std::vector<std::string>;

// Entries "load:<name>", "enter:<name>", "leave:<name>", "deleted:<name>".
class RecordingScreen : public gf::Screen {
public:
    RecordingScreen(const std::string& name, Journal* journal) : Screen(name), journal_(journal) {}
    ~RecordingScreen() override { journal_->push_back("deleted:" + GetName()); }

    bool Load() override
    {
        journal_->push_back("load:" + GetName());
        return loadAnswer;
    }
    bool Enter() override
    {
        journal_->push_back("enter:" + GetName());
        return true;
    }
    bool Leave() override
    {
        journal_->push_back("leave:" + GetName());
        return true;
    }

    // What Load answers after recording. Set it to false to make the stack see a declined load;
    // Enter and Leave always answer true.
    bool loadAnswer = true;

private:
    Journal* journal_;
};

using scenetest::Make;

} // namespace screentest
