#include "engine/Engine_StringTable.h"

#include "engine/Engine.h"
#include "foundation/FileSystem.h"
#include "foundation/Log.h"

#include <algorithm>
#include <cstring>

namespace {

const char kHeader[] = "[ENGSTRINGTABLE]";
constexpr size_t kHeaderLength = sizeof kHeader - 1;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

Engine_StringTable::Engine_StringTable(const char* fileName) : engine_(Engine_Create())
{
    const std::string name = fileName ? fileName : "";
    // A missing file is reported by the file system and leaves the table empty.
    const ph::Pointer<ph::IInputStream> stream = ph::FileSystem::Instance()->OpenRead(name, false);
    if (!stream)
        return;
    std::string text;
    const int size = stream->GetSize();
    if (size > 0) {
        text.resize(static_cast<size_t>(size));
        text.resize(static_cast<size_t>(std::max(stream->Read(&text[0], size), 0)));
    }
    Parse(text, name.c_str());
}

Engine_StringTable::~Engine_StringTable()
{
    if (engine_)
        engine_->Release();
}

const char* Engine_StringTable::GetString(const char* name) const
{
    if (!name)
        return nullptr;
    const auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : found->second.c_str();
}

void Engine_StringTable::AddString(const char* name, const char* value)
{
    if (!name)
        return;
    entries_[std::string(name, strnlen(name, kNameLimit))] = value ? value : "";
}

void Engine_StringTable::Parse(const std::string& text, const char* fileName)
{
    const auto incorrectFormat = [&] {
        if (engine_)
            engine_->System_Log("String table %s has incorrect format.", fileName);
        // The engine's own log is usually closed; the program's log must
        // still say why texts are missing.
        PH_LOG(ph::kLogError) << "String table " << fileName << " has incorrect format.";
    };
    if (text.compare(0, kHeaderLength, kHeader) != 0) {
        incorrectFormat();
        return;
    }

    const size_t end = text.size();
    // The header's line break (one character) is skipped with it.
    size_t i = std::min(end, kHeaderLength + 1);
    std::string value;
    const auto append = [&value](char c) {
        if (value.size() < kValueLimit)
            value += c;
    };
    const auto skipSpace = [&] {
        while (i < end && IsSpace(text[i]))
            ++i;
    };

    for (;;) {
        skipSpace();
        if (i >= end)
            return;
        if (text[i] == ';') {
            while (i < end && text[i] != '\n' && text[i] != '\r')
                ++i;
            continue;
        }

        const size_t nameStart = i;
        while (i < end && text[i] != '=' && !IsSpace(text[i]))
            ++i;
        const std::string name = text.substr(nameStart, std::min(i - nameStart, kNameLimit));
        if (i >= end)
            return;
        skipSpace();
        if (i >= end || text[i] != '=') {
            incorrectFormat();
            return;
        }
        ++i;
        skipSpace();
        if (i >= end || text[i] != '"') {
            incorrectFormat();
            return;
        }
        ++i;

        value.clear();
        // Characters written as escapes are text, never trailing blanks of a
        // folded line.
        size_t escapedLength = 0;
        while (i < end && text[i] != '"') {
            const char c = text[i];
            if (c == '\\') {
                if (i + 1 >= end) {
                    // A backslash that ends the file escapes nothing.
                    i = end;
                    break;
                }
                append(text[i + 1] == 'n' ? '\n' : text[i + 1]);
                escapedLength = value.size();
                i += 2;
            } else if (c == '\r' || c == '\n') {
                // A value continued on the next line: the break and the
                // indentation around it become one blank.
                while (value.size() > escapedLength && IsSpace(value.back()))
                    value.pop_back();
                skipSpace();
                append(' ');
            } else {
                append(c);
                ++i;
            }
        }
        if (i < end)
            ++i; // the closing quote
        entries_[name] = value;
    }
}
