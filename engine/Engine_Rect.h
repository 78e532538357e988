#pragma once

// An axis-aligned bounding box that grows to take in points; it starts clean
// (empty) and becomes the first point extended into it.
struct Engine_Rect {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    bool clean = true;

    void Extend(float x, float y)
    {
        if (clean) {
            x1 = x2 = x;
            y1 = y2 = y;
            clean = false;
            return;
        }
        if (x < x1)
            x1 = x;
        if (x > x2)
            x2 = x;
        if (y < y1)
            y1 = y;
        if (y > y2)
            y2 = y;
    }
};
