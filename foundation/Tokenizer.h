#pragma once

#include "foundation/String.h"

#include <vector>

namespace ph {

// Splits text into tokens. Runs of separators never give empty tokens; a
// quoted run keeps its separators. A quote that opens a token is dropped with
// its closing partner ("a b" -> a b) and the token ends at the closing quote,
// even when empty (""); a quote that opens in the middle of a token stays in
// it, together with its partner, and the token still ends there (x"a b"y ->
// x"a b" and y). Inside a quote, the other quote characters are ordinary.
// A quote left open runs to the end of the text; with trimSeparators its
// trailing separators are cut. A character that is both a separator and a
// quote counts as a quote.
std::vector<string> Tokenize(const string& text, string separators, const string& quotes,
                             bool trimSeparators);

} // namespace ph
