#pragma once

#include "foundation/String.h"

namespace pr {

class Texture;

// Where sprites and animations made from a texture name get their texture:
// the process-wide texture store installs its lookup when it is created and
// removes it (null) when it goes. The lookup keeps the texture's reference;
// a caller that keeps the texture takes its own. Without a lookup every name
// gives null, which makes a sprite without a texture.
using TextureLookupFunction = Texture* (*)(const ph::string& name, bool flag);

void SetTextureLookup(TextureLookupFunction lookup);

// The texture for the name, or null.
Texture* LookUpTexture(const ph::string& name, bool flag);

} // namespace pr
