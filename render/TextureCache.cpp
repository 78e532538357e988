/*
 * Keeps the program's single texture and font store and makes it the source of the texture lookup.
 * The constructor records itself in a file-local pointer and installs LookUpInCache, so sprites
 * built from a name resolve through GetTexture; the destructor empties the maps and undoes both
 * only while it is still the recorded store. Textures are loaded on demand and cached under their
 * exact name, but a failed load is not cached.
 */
#include "render/TextureCache.h"

#include "foundation/Log.h"
#include "render/Font.h"
#include "render/Texture.h"
#include "render/TextureFiles.h"
#include "render/TextureLookup.h"

namespace pr {

namespace {

TextureCache* g_cache = nullptr;

// Without a live store every name gives null.
Texture* LookUpInCache(const ph::string& name, bool flag)
{
    return g_cache ? g_cache->GetTexture(name, flag) : nullptr;
}

} // namespace

TextureCache::TextureCache()
{
    g_cache = this;
    SetTextureLookup(&LookUpInCache);
    Font* systemFont = new Font(kSystemFontPath);
    fonts_[kSystemFontName] = systemFont;
    // The map's Pointer now holds a reference, so this Release drops the one taken by new and
    // leaves the map as the font's owner.
    systemFont->Release();
}

TextureCache::~TextureCache()
{
    Clear();
    // Another store may have become the recorded one since; only that one may clear the pointer
    // and the lookup.
    if (g_cache == this) {
        g_cache = nullptr;
        SetTextureLookup(nullptr);
    }
}

TextureCache* TextureCache::Instance()
{
    return g_cache;
}

Texture* TextureCache::GetTexture(const ph::string& name, bool flag)
{
    const auto found = textures_.find(name);
    // An entry whose pointer is null counts as missing and is loaded again.
    if (found != textures_.end() && found->second)
        return found->second.Get();
    // An empty alpha name lets LoadTexture derive the alpha image's name itself.
    ph::Pointer<Texture> texture = LoadTexture(name, flag, ph::string());
    if (!texture) {
        PH_LOG(ph::kLogInfo) << "Texture not found: " << name;
        return nullptr;
    }
    Texture* loaded = texture.Get();
    textures_[name] = std::move(texture);
    return loaded;
}

Font* TextureCache::GetFont(const ph::string& name)
{
    // operator[] inserts an empty entry for a new name, which the check below then fills.
    ph::Pointer<Font>& entry = fonts_[name];
    if (!entry) {
        Font* font = new Font(name.c_str());
        entry = font;
        font->Release();
    }
    return entry.Get();
}

void TextureCache::Clear()
{
    // Moved out first: a texture or font that goes away while the maps are
    // being emptied must not find them half-cleared.
    std::map<ph::string, ph::Pointer<Texture>> textures;
    std::map<ph::string, ph::Pointer<Font>> fonts;
    textures.swap(textures_);
    fonts.swap(fonts_);
}

void TextureCache::ClearTextures()
{
    std::map<ph::string, ph::Pointer<Texture>> textures;
    textures.swap(textures_);
}

} // namespace pr
