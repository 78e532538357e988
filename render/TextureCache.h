#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"

#include <map>

namespace pr {

class Font;
class Texture;

// The one store of loaded textures and fonts, keyed by the name they were
// asked for exactly as given (a name with backslashes and the same name with
// slashes are two entries). Textures follow the naming rules of
// TextureFiles.h. The application creates the store after the renderer, so
// that the system font's pages can be made, and deletes it at exit; while it
// lives it is the texture lookup of sprites made from a texture name.
class TextureCache {
public:
    // The font every start needs; the console draws with it.
    static constexpr const char* kSystemFontName = "SystemFont";
    static constexpr const char* kSystemFontPath = "data/fonts/SystemFont.fnt";

    // Becomes the process-wide store and loads the system font.
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The process-wide store, or null.
    static TextureCache* Instance();

    // The texture for the name, loaded on first use; null when there is no
    // such image (tried again on the next request). The store keeps the
    // reference; a caller that keeps the texture takes its own.
    Texture* GetTexture(const ph::string& name, bool flag);
    // The font for the descriptor path, built on first use; never null (a
    // descriptor that cannot be read gives a font that draws nothing). The
    // store keeps the reference.
    Font* GetFont(const ph::string& name);

    // Releases every texture and font.
    void Clear();
    // Releases the textures only; fonts stay loaded. Textures still held
    // elsewhere live on, and the next request for their name loads a new
    // copy.
    void ClearTextures();

private:
    std::map<ph::string, ph::Pointer<Texture>> textures_;
    std::map<ph::string, ph::Pointer<Font>> fonts_;
};

} // namespace pr
