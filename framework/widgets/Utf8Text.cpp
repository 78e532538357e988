#include "framework/widgets/Utf8Text.h"

namespace wf {
namespace {

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

ph::string DropLastUtf8Character(const ph::string& text)
{
    size_t end = text.size();
    while (end > 0 && IsContinuationByte(text[end - 1]))
        --end;
    // A run of stray continuation bytes counts as one character.
    if (end == 0)
        return ph::string();
    return text.substr(0, end - 1);
}

} // namespace wf
