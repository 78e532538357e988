#include "engine/Engine.h"

#include <cstddef>

// Layouts callers and the device rely on: the vertex is uploaded as it is and
// the input record is copied field by field into the framework's event.
static_assert(sizeof(Engine_Vertex) == 32, "Engine_Vertex is uploaded to the device as 32 bytes");
static_assert(offsetof(Engine_Vertex, col) == 12, "colour follows x, y, z");
static_assert(sizeof(Engine_InputEvent) == 7 * 4, "seven 32-bit fields");
