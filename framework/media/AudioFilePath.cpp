/*
 * Keeps one process-wide base path in a function-local static and prepends it to each audio file
 * name.
 */
#include "framework/media/AudioFilePath.h"

namespace wf {

namespace {

ph::string& BasePath()
{
    static ph::string basePath;
    return basePath;
}

} // namespace

ph::string MakeAudioFilePath(const ph::string& file)
{
    return BasePath() + file;
}

void SetAudioBasePath(const ph::string& basePath)
{
    BasePath() = basePath;
}

} // namespace wf
