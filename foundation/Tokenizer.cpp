/*
 * Splits text in a single pass, tracking which quote character is open and whether that quote
 * began the current token.
 */
#include "foundation/Tokenizer.h"

namespace ph {

std::vector<string> Tokenize(const string& text, string separators, const string& quotes,
                             bool trimSeparators)
{
    // A character listed in both sets is removed from this local copy of the separators, so it
    // acts as a quote.
    for (char quote : quotes) {
        const size_t at = separators.find(quote);
        if (at != string::npos)
            separators.erase(at, 1);
    }
    const auto isSeparator = [&](char c) { return separators.find(c) != string::npos; };
    const auto isQuote = [&](char c) { return quotes.find(c) != string::npos; };

    std::vector<string> tokens;
    size_t start = 0;
    char openQuote = 0;
    bool quoteOpensToken = false;
    for (size_t j = 0; j < text.size(); ++j) {
        const char c = text[j];
        // Example: `"a b" c` with separator " ". The space inside the quotes is skipped here, the
        // quote at index 4 closes the token "a b", and the space at index 5 only moves start past
        // itself.
        if (!openQuote && isSeparator(c)) {
            if (start < j)
                tokens.push_back(text.substr(start, j - start));
            start = j + 1;
        } else if (isQuote(c)) {
            if (!openQuote) {
                openQuote = c;
                if (start == j) {
                    quoteOpensToken = true;
                    start = j + 1;
                }
            } else if (c == openQuote) {
                const size_t end = quoteOpensToken ? j : j + 1;
                tokens.push_back(text.substr(start, end - start));
                openQuote = 0;
                quoteOpensToken = false;
                start = j + 1;
            }
        }
    }
    if (start < text.size()) {
        size_t end = text.size();
        // Trailing separators need trimming only for an unclosed quote; outside quotes, a
        // separator would already have ended the token.
        if (openQuote && trimSeparators) {
            while (end > start && isSeparator(text[end - 1]))
                --end;
        }
        tokens.push_back(text.substr(start, end - start));
    }
    return tokens;
}

} // namespace ph
