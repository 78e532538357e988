#pragma once

#include "foundation/String.h"

#include <map>
#include <vector>

namespace ph {

// Option name (without dashes) -> value. The first occurrence of a name wins.
// Two names are reserved: "?" records an unknown short option (or a ":" in a
// cluster), ":" a short option that still waited for its value at the end.
using OptionMap = std::map<string, string>;

// Removes one pair of enclosing quotes: only when the value starts with one of
// the quote characters and ends with the same character (so '"ab"' -> 'ab',
// '""' -> '', while 'a"b"' and '"ab' stay as they are).
string StripQuotes(const string& value, const string& quotes);

// getopt-like reading of command-line tokens. spec lists the short option
// letters; a letter followed by ':' takes a value, either the rest of its
// cluster ("-l5") or the next token ("-l 5", whatever that token looks like).
// "--name" is a flag (value "true"), "--name=value" carries its value; a long
// option never takes the next token. A lone "-" or "--" ends the options:
// later tokens are ignored. Tokens that are not options go to nonOptions.
// Every value passes through StripQuotes when quotes is not empty.
// Returns how many options and values were accepted, or -1 when the last
// token was a short option still waiting for its value.
int ParseOptions(OptionMap& options, std::vector<string>& nonOptions,
                 const std::vector<string>& tokens, const string& spec, const string& quotes);

} // namespace ph
