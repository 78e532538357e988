/*
 * Checks paths that scripts give, one segment at a time, and takes the file name from a checked
 * path. Both functions work on forward-slash text.
 */
#include "framework/ContentPath.h"

namespace wf {

bool ToContentPath(const ph::string& scriptPath, ph::string& contentPath)
{
    ph::string path = scriptPath;
    ph::ToForwardSlashes(path);
    if (!path.empty() && path[0] == '/')
        return false;
    size_t start = 0;
    // The test uses <= so that an empty last segment after a trailing slash is checked too. For
    // "a/.." the loop checks "a", then "..", and fails; contentPath is written only on success.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == ph::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    contentPath = path;
    return true;
}

ph::string ContentFileName(const ph::string& contentPath)
{
    const size_t slash = contentPath.rfind('/');
    ph::string name = slash == ph::string::npos ? contentPath : contentPath.substr(slash + 1);
    if (name == "." || name == "..")
        name.clear();
    return name;
}

} // namespace wf
