// The command line: split into tokens, then read as options, as the program
// entry does with its own option letters.
#include "foundation/OptionParser.h"
#include "foundation/Tokenizer.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ph::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<ph::string> tokens = ph::Tokenize(text, " \t", "\"'", true);
    ph::OptionMap options;
    std::vector<ph::string> operands;
    ph::ParseOptions(options, operands, tokens, "nl:e:", "\"'");
    return 0;
}
