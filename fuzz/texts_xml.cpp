// The texts document: root "Texts", entries by "Id", one child per language.
#include "fuzz/FuzzSupport.h"
#include "render/LocalizationManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteScratchFile("texts.xml", data, size);
    wf::LocalizationManager& texts = wf::LocalizationManager::Instance();
    if (texts.SetTextXml(path.c_str())) {
        texts.GetStringFromXml("game_title");
        texts.GetStringFromXml("");
    }
    return 0;
}
