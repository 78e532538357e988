#include "game/profiles/ProfilePath.h"

#include "foundation/FileWriter.h"
#include "foundation/Log.h"

namespace gf {

namespace {

const char* RefusalReason(const ph::string& name)
{
    if (name.empty())
        return "it is empty";
    if (name.find('\0') != ph::string::npos)
        return "it holds a zero byte";
    ph::string slashed = name;
    ph::ToForwardSlashes(slashed);
    if (slashed[0] == '/')
        return "it is absolute";
    for (const ph::string& segment : ph::SplitString(slashed, "/"))
        if (segment == "..")
            return "it leaves the player data folder";
    // A save of the profile without that suffix would take such a file for
    // its own abandoned temporary file and remove it.
    if (ph::FileWriter::IsTemporaryName(slashed.substr(slashed.rfind('/') + 1)))
        return "it ends like a save's temporary file (\".tmp-\" and six letters or digits)";
    return nullptr;
}

} // namespace

bool ResolveProfilePath(const ph::string& folder, const ph::string& name, const char* operation,
                        ph::string& path)
{
    if (const char* reason = RefusalReason(name)) {
        PH_LOG(ph::kLogError) << operation << ": profile name \"" << name.c_str()
                              << "\" refused: " << reason;
        return false;
    }
    path = folder + name;
    return true;
}

} // namespace gf
