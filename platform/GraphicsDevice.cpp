/*
 * Connects the abstract device to its OpenGL implementation: Create passes the window, settings
 * and error pointer straight through, and PaintWindowBlack paints only when ForWindow finds a
 * device for the window.
 */
#include "platform/GraphicsDevice.h"

#include "platform/GlGraphicsDevice.h"

namespace platform {

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(Window& window,
                                                       const PresentationSettings& settings,
                                                       std::string* error)
{
    return GlGraphicsDevice::Create(window, settings, error);
}

void GraphicsDevice::PaintWindowBlack(Window& window)
{
    if (GlGraphicsDevice* device = GlGraphicsDevice::ForWindow(window))
        device->PaintBlack();
}

} // namespace platform
