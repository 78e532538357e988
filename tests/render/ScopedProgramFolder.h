#pragma once

// Points the file system's base path and the engine's program folder at a
// folder while it lives, and puts the old ones back afterwards.

#include "engine/Engine.h"
#include "foundation/FileSystem.h"

#include <string>

namespace test {

class ScopedProgramFolder {
public:
    explicit ScopedProgramFolder(const std::string& folder) : engine_(Engine_Create())
    {
        previousBase_ = ph::FileSystem::Instance()->GetBasePath();
        ph::FileSystem::Instance()->SetBasePath(folder);
        const char* programFolder = engine_->System_GetStateString(ENGINE_APPPATH);
        previousProgramFolder_ = programFolder ? programFolder : "";
        engine_->System_SetStateString(ENGINE_APPPATH, folder.c_str());
    }
    ~ScopedProgramFolder()
    {
        engine_->System_SetStateString(ENGINE_APPPATH, previousProgramFolder_.c_str());
        engine_->Release();
        ph::FileSystem::Instance()->SetBasePath(previousBase_);
    }
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

private:
    Engine* engine_;
    std::string previousBase_;
    std::string previousProgramFolder_;
};

} // namespace test
