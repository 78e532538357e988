/*
 * Turns the exception currently being handled into one error log line that names the failed script
 * callback and its owner and ends with "treated as declined". It must be called inside a catch
 * block, because it rethrows the active exception to find out what kind it is.
 */
#include "game/script/ScriptCallbackError.h"

#include "foundation/Log.h"

#include <luabind/error.hpp>

#include <exception>

namespace gf {

void LogScriptCallbackError(const ph::string& owner, const char* callback)
{
    const char* reason = "runtime error";
    ph::string detail;
    try {
        // Rethrows the exception in flight so the handlers below can sort it by type. Called with
        // no exception active, this ends the program through std::terminate.
        throw;
    } catch (const ScriptCallbackFailure&) {
        // The message handler wrote the Lua message already.
    } catch (const luabind::cast_failed&) {
        reason = "cast failed error";
        detail = "the callback must answer true or false";
    } catch (const std::exception& e) {
        detail = e.what();
    } catch (...) {
        detail = "unknown failure";
    }
    // For example, owner "menu", callback "OnClick" and a std::exception "boom" log "script call
    // method OnClick of menu runtime error: boom; treated as declined". A ScriptCallbackFailure
    // leaves detail empty, so no colon is written.
    PH_LOG(ph::kLogError) << "script call method " << callback << " of " << owner << " " << reason
                          << (detail.empty() ? "" : ": ") << detail << "; treated as declined";
}

} // namespace gf
