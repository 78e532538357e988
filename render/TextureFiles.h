#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"

namespace pr {

class Texture;

// How a texture name becomes an image file. Names use forward slashes
// (backslashes are turned into them) and are relative to the program folder.
// A name that is no file is tried with the extensions "png", "jpg",
// "rgb.jpg" and "jpeg"; a colour image found as "rgb.jpg" takes its
// transparency from the grey image "<base>.alpha.jpg" beside it.

// Probes directory/base.png, .jpg, .rgb.jpg and .jpeg; when several exist
// the last in that order wins. Writes the file and the extension found and
// returns true, or leaves them alone and returns false.
bool FindTextureFile(ph::string& path, ph::string& extension, const ph::string& directory,
                     const ph::string& base);

// The texture for a name, loaded through the renderer, or null. A name with
// no folder or no base name is only taken as it stands. alphaName, when not
// empty, replaces the alpha image's name for an "rgb.jpg" colour image. The
// flag is handed to the renderer, which does not use it.
ph::Pointer<Texture> LoadTexture(const ph::string& name, bool flag, const ph::string& alphaName);

// Writes the red channel of the alpha image into the alpha channel of the
// colour texture, sampling the alpha image by nearest neighbour when the
// sizes differ. Nothing is merged when either texture cannot be locked.
void MergeAlphaTexture(Texture* color, Texture* alpha);

} // namespace pr
