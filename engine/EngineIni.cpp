/*
 * Stores and reads typed settings in the ini file named by iniFile_. Ints and floats are written
 * as text through Ini_SetString and read back with atoi or atof. Each call does nothing, or gives
 * back its default, while iniFile_ is empty or the section or key is null.
 */
#include "engine/Engine_Impl.h"

#include "engine/IniFile.h"
#include "foundation/String.h"

#include <cstdlib>

void Engine_Impl::Ini_SetInt(const char* section, const char* key, int32_t value)
{
    // The value is written as decimal text through Ini_SetString, so it is subject to the same
    // checks.
    Ini_SetString(section, key, ph::Format("%d", value).c_str());
}

int32_t Engine_Impl::Ini_GetInt(const char* section, const char* key, int32_t defaultValue)
{
    std::string text;
    // An empty value counts as missing, so "key=" gives the default. Text that is no number, such
    // as "abc", still reads as 0 through atoi.
    if (iniFile_.empty() || !section || !key || !IniFile::Read(iniFile_, section, key, text) ||
        text.empty())
        return defaultValue;
    return std::atoi(text.c_str());
}

void Engine_Impl::Ini_SetFloat(const char* section, const char* key, float value)
{
    // "%f" writes six decimals: 0.5 is stored as "0.500000".
    Ini_SetString(section, key, ph::Format("%f", value).c_str());
}

float Engine_Impl::Ini_GetFloat(const char* section, const char* key, float defaultValue)
{
    std::string text;
    if (iniFile_.empty() || !section || !key || !IniFile::Read(iniFile_, section, key, text) ||
        text.empty())
        return defaultValue;
    return static_cast<float>(std::atof(text.c_str()));
}

void Engine_Impl::Ini_SetString(const char* section, const char* key, const char* value)
{
    if (iniFile_.empty() || !section || !key || !value)
        return;
    IniFile::Write(iniFile_, section, key, value);
}

const char* Engine_Impl::Ini_GetString(const char* section, const char* key,
                                       const char* defaultValue)
{
    // The result points into iniBuffer_, so it holds only until the next Ini_GetString call
    // replaces it. A null default reads as "".
    if (iniFile_.empty() || !section || !key || !IniFile::Read(iniFile_, section, key, iniBuffer_))
        iniBuffer_ = defaultValue ? defaultValue : "";
    return iniBuffer_.c_str();
}
