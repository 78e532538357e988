// Font descriptors (.fnt XML): read, then measured and wrapped. Page images
// are not loaded (no renderer runs here); the glyph tables are what is read.
#include "fuzz/FuzzSupport.h"
#include "render/Font.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteScratchFile("font.fnt", data, size);
    ph::Pointer<pr::Font> font = ph::AdoptReference(new pr::Font(path.c_str()));
    font->GetStringWidth("Vellmoor \xc3\xa9\xe2\x82\xac\n\tx");
    font->GetTextBlockHeight(64.0f, "the quick brown fox jumps over the lazy dog");
    return 0;
}
