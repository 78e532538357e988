#pragma once

#include <string>

// An attached zip pack: its absolute path and the password of its entries
// (empty: none).
struct ResourcePack {
    std::string path;
    std::string password;
};
