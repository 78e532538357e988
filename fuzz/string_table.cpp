// String tables: a file headed "[ENGSTRINGTABLE]" with name and value lines.
#include "engine/Engine_StringTable.h"
#include "foundation/FileSystem.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    ph::FileSystem::Instance()->SetBasePath(fuzz::ScratchFolder() + "/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WriteScratchFile("table.txt", data, size);
    Engine_StringTable table("table.txt");
    table.GetString("title");
    table.AddString("title", "x");
    return 0;
}
