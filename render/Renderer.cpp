/*
 * Registers the newest renderer as the process-wide one; destruction clears it only while it is
 * still that one, then logs.
 */
#include "render/Renderer.h"

#include "foundation/Log.h"

namespace pr {

namespace {

Renderer* g_renderer = nullptr;

} // namespace

Renderer::Renderer()
{
    g_renderer = this;
}

Renderer::~Renderer()
{
    if (g_renderer == this)
        g_renderer = nullptr;
    PH_LOG(ph::kLogInfo) << "renderer destroyed.";
}

Renderer* Renderer::Instance()
{
    return g_renderer;
}

} // namespace pr
