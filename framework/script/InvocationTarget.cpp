/*
 * Writes the error-level log line for a call that was skipped because its scene target was
 * destroyed.
 */
#include "framework/script/InvocationTarget.h"

#include "foundation/Log.h"

namespace wf {

void LogInvocationTargetGone()
{
    PH_LOG(ph::kLogError) << "an invocation's target object was destroyed before the call; "
                             "nothing was called";
}

} // namespace wf
