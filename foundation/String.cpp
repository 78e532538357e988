/*
 * Converts UTF-8 to UTF-16 and provides small byte-string helpers for paths, hexadecimal text,
 * splitting and printf-style formatting. ToWideString scans the input twice with the same AsciiRun
 * and DecodeUtf8 steps, first to count code units and then to fill them in, so the output is sized
 * once and a reused wstring keeps its storage. Only "/" counts as a path separator, and
 * GetBaseName and GetDirectory share LastSeparator, so both ignore one trailing slash in the same
 * way.
 */
#include "foundation/String.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace ph {

namespace {

bool IsContinuation(unsigned char byte)
{
    // Continuation bytes have the form 10xxxxxx, so masking the top two bits leaves exactly 0x80.
    return (byte & 0xC0) == 0x80;
}

// Classifies the sequence at `p` (with `left` bytes remaining). Returns the
// bytes consumed and writes 0, 1 or 2 code units into `units`.
inline size_t DecodeUtf8(const unsigned char* p, size_t left, char16_t units[2], int& unitCount)
{
    const unsigned char lead = p[0];
    unitCount = 0;
    if (lead < 0x80) {
        units[0] = lead;
        unitCount = 1;
        return 1;
    }
    if (lead >= 0xC0 && lead <= 0xDF && left >= 2 && IsContinuation(p[1])) {
        units[0] = static_cast<char16_t>(((lead & 0x1F) << 6) | (p[1] & 0x3F));
        unitCount = 1;
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF && left >= 3 && IsContinuation(p[1]) && IsContinuation(p[2])) {
        // Example: E2 82 AC gives (0x2 << 12) | (0x02 << 6) | 0x2C = 0x20AC.
        units[0] = static_cast<char16_t>(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
        unitCount = 1;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF7 && left >= 4 && IsContinuation(p[1]) && IsContinuation(p[2])
        && IsContinuation(p[3])) {
        const uint32_t c = ((lead & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6)
            | (p[3] & 0x3Fu);
        // Example: F0 9F 98 80 gives c = 0x1F600. c - 0x10000 = 0xF600; its top ten bits, 0x3D,
        // make the high unit 0xD83D, and its low ten bits, 0x200, make the low unit 0xDE00.
        units[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        units[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        unitCount = 2;
        return 4;
    }
    // A lone continuation byte, a lead byte of 0xF8 or more, or a sequence cut short by `left` or
    // by a non-continuation byte consumes one byte and writes no unit, so the next byte is tried
    // as a fresh lead.
    return 1; // stray or cut-short byte: skipped
}

// Length of the run of ASCII bytes at the start of [p, p + left), checked four
// bytes at a time once p is 4-byte aligned.
inline size_t AsciiRun(const unsigned char* p, size_t left)
{
    size_t n = 0;
    // Bytes are checked one at a time until p + n is 4-byte aligned, so the word loop reads
    // aligned words; memcpy keeps those reads within aliasing rules.
    while (n < left && (reinterpret_cast<uintptr_t>(p + n) & 3) != 0) {
        if (p[n] & 0x80)
            return n;
        ++n;
    }
    while (n + 4 <= left) {
        uint32_t word;
        std::memcpy(&word, p + n, 4);
        // 0x80808080 tests the high bit of all four bytes at once; on a hit, the byte loop below
        // finds the exact byte.
        if (word & 0x80808080u)
            break;
        n += 4;
    }
    // Handles the tail shorter than a word, and finds the first non-ASCII byte inside a word that
    // failed the test.
    while (n < left && !(p[n] & 0x80))
        ++n;
    return n;
}

} // namespace

void ToWideString(const char* utf8, size_t length, wstring& out)
{
    // clear() keeps the capacity, so a string reused every frame does not reallocate for text no
    // longer than before.
    out.clear();
    if (!utf8)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);

    size_t unitTotal = 0;
    char16_t units[2];
    int unitCount;
    // This pass only counts units. It must step exactly as the fill pass does, or the fill would
    // write past the resized string.
    for (size_t pos = 0; pos < length;) {
        const size_t run = AsciiRun(bytes + pos, length - pos);
        unitTotal += run;
        pos += run;
        // A run stops either at the end or at a byte with the high bit set, which DecodeUtf8 then
        // consumes.
        if (pos < length) {
            pos += DecodeUtf8(bytes + pos, length - pos, units, unitCount);
            unitTotal += unitCount;
        }
    }

    out.resize(unitTotal);
    size_t at = 0;
    for (size_t pos = 0; pos < length;) {
        const size_t run = AsciiRun(bytes + pos, length - pos);
        for (size_t i = 0; i < run; ++i)
            out[at++] = bytes[pos + i];
        pos += run;
        if (pos < length) {
            pos += DecodeUtf8(bytes + pos, length - pos, units, unitCount);
            for (int i = 0; i < unitCount; ++i)
                out[at++] = units[i];
        }
    }
}

wstring ToWideString(const char* utf8)
{
    wstring result;
    if (utf8)
        ToWideString(utf8, std::strlen(utf8), result);
    return result;
}

int CountLines(const string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

void ReverseString(string& text)
{
    std::reverse(text.begin(), text.end());
}

bool EqualsIgnoreCase(const string& a, const string& b)
{
    if (a.size() != b.size())
        return false;
    // Compares from the last byte backwards; the size check above keeps both indexes valid.
    for (size_t i = a.size(); i-- > 0;) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

uint32_t ParseHexInt(const string& text)
{
    uint32_t value = 0;
    std::istringstream stream(text);
    // Under C++11 stream rules a failed extraction stores 0, so text without a leading hex digit
    // returns 0.
    stream >> std::hex >> value;
    return value;
}

string ToHexString(uint32_t value)
{
    // Room for eight digits plus the terminating zero, the most %08X can print for a 32-bit value.
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08X", value);
    return buffer;
}

string GetExtension(const string& path)
{
    const size_t dot = path.rfind('.');
    return dot == string::npos ? string() : path.substr(dot + 1);
}

namespace {

// Position of the last "/", ignoring one trailing "/"; npos when none is left.
size_t LastSeparator(const string& path, bool& trailing)
{
    // Example "a/b/": rfind gives 3, the last character, so trailing is set and the search resumes
    // before it, giving 1. A path of just "/" gives npos.
    size_t slash = path.rfind('/');
    trailing = slash != string::npos && slash + 1 == path.size();
    if (trailing)
        slash = slash == 0 ? string::npos : path.rfind('/', slash - 1);
    return slash;
}

} // namespace

string GetBaseName(const string& path)
{
    if (path.empty())
        return {};
    bool trailing;
    const size_t slash = LastSeparator(path, trailing);
    const size_t start = slash == string::npos ? 0 : slash + 1;
    const size_t end = trailing ? path.size() - 1 : path.size();
    size_t dot = path.rfind('.');
    // A dot at or before the separator belongs to a directory and is ignored. Example
    // "data/fonts/x.fnt": start 11, end 16, dot 12, giving "x".
    if (dot == string::npos || dot < start)
        dot = end;
    return path.substr(start, std::min(dot, end) - start);
}

string GetDirectory(const string& path)
{
    bool trailing;
    const size_t slash = LastSeparator(path, trailing);
    return slash == string::npos ? string() : path.substr(0, slash);
}

void ToForwardSlashes(string& path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
}

std::vector<string> SplitString(const string& text, const string& separator)
{
    std::vector<string> pieces;
    // An empty separator would match at every position without advancing start, so the whole text
    // is returned as one piece.
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    for (size_t found; (found = text.find(separator, start)) != string::npos;) {
        pieces.push_back(text.substr(start, found - start));
        // Matches never overlap because the search resumes after the separator. Example: "a,,b"
        // split on "," gives "a", "", "b".
        start = found + separator.size();
    }
    // The remainder is always pushed, so a trailing separator yields an empty last piece and an
    // empty text yields one empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

string Format(const char* format, ...)
{
    // One pass into a stack buffer covers the common short line; a longer
    // result is formatted again at its exact size.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    va_list again;
    // vsnprintf consumes a va_list, so the second pass needs its own copy, taken before the first
    // pass.
    va_copy(again, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    string result;
    if (length < 0) {
        va_end(again);
        return result;
    }
    // The length excludes the terminator, so length < 1024 means the buffer held the whole result.
    if (static_cast<size_t>(length) < sizeof buffer) {
        result.assign(buffer, static_cast<size_t>(length));
    } else {
        result.resize(static_cast<size_t>(length));
        // After resize there is a terminator slot at data()[size()], so size() + 1 lets vsnprintf
        // write every character and its zero.
        std::vsnprintf(result.data(), result.size() + 1, format, again);
    }
    va_end(again);
    return result;
}

} // namespace ph
