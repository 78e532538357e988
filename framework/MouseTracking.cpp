#include "framework/MouseTracking.h"

#include "framework/Application.h"

namespace wf {

bool MouseTracking::Start(InvocationArg<ph::Vector<float>>* moveHandler,
                          InvocationArg<ph::Vector<float>>* endHandler)
{
    Application* application = Application::Instance();
    if (!application)
        return false;
    // Refused (0, tracking_ untouched) while another tracking runs. The
    // first move may already let this handle's owner go, so the result is
    // not read back through it.
    return application->TrackMouse(moveHandler, endHandler, &tracking_) != 0;
}

void MouseTracking::Cancel()
{
    if (tracking_ == 0)
        return;
    if (Application* application = Application::Instance())
        application->CancelMouseTracking(tracking_);
    tracking_ = 0;
}

bool MouseTracking::IsRunning() const
{
    const Application* application = Application::Instance();
    return application && application->IsTrackingMouse(tracking_);
}

} // namespace wf
