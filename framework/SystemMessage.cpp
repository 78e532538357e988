#include "framework/SystemMessage.h"

#include "engine/Engine_Impl.h"
#include "foundation/Log.h"
#include "platform/MessageBox.h"

namespace wf {

int DisplaySystemMessage(const ph::string& caption, const ph::string& text)
{
    PH_LOG(ph::kLogInfo) << "Displaying system message " << caption << " : " << text;
    // Over the engine window when there is one; the engine is not started
    // just for a message.
    Engine_Impl* engine = Engine_Impl::Instance();
    platform::Window* window = engine ? engine->System_GetStateHwnd(ENGINE_HWND) : nullptr;
    const bool shown =
        platform::ShowMessageBox(caption, text, platform::MessageBoxKind::Warning, window);
    if (!shown) {
        // Nobody saw it (no display): the log is where the player's report
        // will find it.
        PH_LOG(ph::kLogError) << "message not shown: " << caption << ": " << text;
    }
    return shown ? 1 : 0;
}

} // namespace wf
