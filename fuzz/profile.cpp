// Save profiles: the file read back field by field as the script functions
// read it (from the disk and from memory, as archive entries are), and the
// game's own progress reader from data/scripts/Progress.lua run on it.
#include "foundation/Data.h"
#include "foundation/FileSystem.h"
#include "foundation/IInputStream.h"
#include "foundation/MemoryReader.h"
#include "foundation/ScriptEngine.h"
#include "framework/script/ObjectBindings.h"
#include "fuzz/FuzzSupport.h"
#include "game/profiles/ProfileBindings.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Reads text and number fields in turn until neither can be read: every
// read consumes at least 4 bytes or fails, so this ends.
void ReadFields(ph::IInputStream& stream)
{
    stream.testCheckSum();
    for (;;) {
        ph::string text;
        float number = 0.0f;
        const bool gotText = ph::IInputStream::ReadString(&stream, text);
        const bool gotNumber = stream.ReadNumber(number);
        if (!gotText && !gotNumber)
            break;
    }
    stream.testCheckSum();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    lua_State* state = wf::ScriptEngine::Instance().GetState();
    if (!RegisterObjectBindings(state) || !RegisterProfileBindings(state))
        std::abort();
    std::ifstream file(VELLMOOR_SOURCE_DIR "/data/scripts/Progress.lua");
    std::stringstream progress;
    progress << file.rdbuf();
    if (!file || !wf::ScriptEngine::Instance().DoString(progress.str().c_str()))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteScratchFile("progress.sav", data, size);
    if (ph::Pointer<ph::IInputStream> stream = ph::FileSystem::Instance()->OpenRead(path, true))
        ReadFields(*stream);

    const ph::Pointer<ph::Data<char>> bytes = fuzz::CopyInput(data, size);
    ph::Pointer<ph::IInputStream> memory =
        ph::AdoptReference<ph::IInputStream>(new ph::MemoryReader(bytes.Get()));
    ReadFields(*memory);

    // Without an application the player data folder is the working folder;
    // it is the scratch folder only for this call, so that inputs given by
    // relative paths on the command line are still found.
    static const std::string kScratch = fuzz::ScratchFolder();
    char* back = getcwd(nullptr, 0);
    if (!back || chdir(kScratch.c_str()) != 0)
        std::abort();
    wf::ScriptEngine::Instance().DoString("Progress = nil GetProgress()");
    if (chdir(back) != 0)
        std::abort();
    std::free(back);
    return 0;
}
