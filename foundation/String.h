#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ph {

// The engine's byte string: UTF-8 where text is shown, ASCII for paths and
// keys. An alias, so the binding layer converts it as a Lua string directly.
using string = std::string;

// UTF-16 text for rendering. char16_t keeps surrogate pairs as two units on
// every platform (wchar_t is 32 bits on Linux).
using wstring = std::u16string;

// UTF-8 to UTF-16. Bytes that do not start a complete sequence are skipped one
// at a time; there is no check for overlong forms or encoded surrogates.
wstring ToWideString(const char* utf8);
inline wstring ToWideString(const string& utf8) { return ToWideString(utf8.c_str()); }
// The same conversion of the first `length` bytes into `out`, whose storage is
// reused: for text converted every frame.
void ToWideString(const char* utf8, size_t length, wstring& out);

// Number of "\n" characters plus one; an empty text has one line.
int CountLines(const string& text);

void ReverseString(string& text);

// Same length and equal bytes after the C library's lower-case mapping.
bool EqualsIgnoreCase(const string& a, const string& b);

// Reads a hexadecimal number as stream extraction does (leading white space
// skipped, either case, stops at the first non-digit); no number gives 0.
uint32_t ParseHexInt(const string& text);

// Exactly eight upper-case hexadecimal digits.
string ToHexString(uint32_t value);

// Text after the last "."; empty when there is none.
string GetExtension(const string& path);

// "data/fonts/SystemFont.fnt" -> "SystemFont", "a/b/" -> "b".
string GetBaseName(const string& path);

// "data/fonts/x.fnt" -> "data/fonts", "a/b/" -> "a", "x" -> "".
string GetDirectory(const string& path);

void ToForwardSlashes(string& path);

// Pieces between separators, empty pieces included; text without a separator
// (or an empty separator) gives one piece.
std::vector<string> SplitString(const string& text, const string& separator);

// printf-style formatting. The result may have any length.
string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace ph
