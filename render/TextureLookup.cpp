/*
 * Holds the one installed lookup function in a file-local pointer; without one, every lookup
 * returns null.
 */
#include "render/TextureLookup.h"

namespace pr {

namespace {

TextureLookupFunction g_lookup = nullptr;

} // namespace

void SetTextureLookup(TextureLookupFunction lookup)
{
    g_lookup = lookup;
}

Texture* LookUpTexture(const ph::string& name, bool flag)
{
    return g_lookup ? g_lookup(name, flag) : nullptr;
}

} // namespace pr
