#pragma once

// The display name of a virtual-key code ("Left Arrow", "F1", "A"); "?" for
// codes without a name and for anything outside 0..255.
const char* KeyName(int key);
