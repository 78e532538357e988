#pragma once

namespace platform {

// Pixel layouts of back buffers, render targets and textures. The numbers
// rank the formats from the poorest to the richest; the engine's mode search
// relies on that order.
enum class PixelFormat : int {
    Unknown = 0,
    R5G6B5 = 1,
    X1R5G5B5 = 2,
    A1R5G5B5 = 3,
    X8R8G8B8 = 4, // 32-bit, the alpha byte is not used
    A8R8G8B8 = 5, // 32-bit ARGB
};

// Formats with 8-bit colour channels: 32 bits a pixel.
inline bool HasEightBitChannels(PixelFormat format)
{
    return format == PixelFormat::X8R8G8B8 || format == PixelFormat::A8R8G8B8;
}

} // namespace platform
