// The demo game's pictures. Each function paints one texture file (or the
// colour and alpha pair) into the folder and returns false when writing fails.
#pragma once

#include "Canvas.h"

#include <string>
#include <utility>
#include <vector>

namespace artgen {

bool MakeTitleBackground(const std::string& folder);
bool MakeStudyBackground(const std::string& folder);
bool MakeFogBand(const std::string& folder);

bool MakeDoor(const std::string& folder);
bool MakeKey(const std::string& folder);
bool MakeChest(const std::string& folder);
bool MakeLamp(const std::string& folder);
bool MakeNote(const std::string& folder);
bool MakeButton(const std::string& folder);
bool MakeGlow(const std::string& folder);
bool MakeCursor(const std::string& folder);

bool MakeGardenBackground(const std::string& folder);
bool MakeLeaf(const std::string& folder);
bool MakeCloth(const std::string& folder);
bool MakeWater(const std::string& folder);
// gui/main_menu/Logo.png and gui/main_menu/lable2.png, for the credits.
bool MakeCreditsLogo(const std::string& folder);
bool MakeCreditsOrnament(const std::string& folder);

// Colour at `t` along stops given as (position, colour), positions ascending.
Colour Gradient(const std::vector<std::pair<float, Colour>>& stops, float t);

} // namespace artgen
