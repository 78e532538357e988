/*
 * Splits command-line tokens into options and plain arguments in one pass. A short option needing
 * a value takes the rest of its cluster, or is held in pending so the next token becomes its
 * value.
 */
#include "foundation/OptionParser.h"

namespace ph {

string StripQuotes(const string& value, const string& quotes)
{
    // A lone quote character starts and ends with itself: it is not a pair.
    if (value.size() < 2)
        return value;
    const char first = value.front();
    if (quotes.find(first) == string::npos || value.back() != first)
        return value;
    return value.substr(1, value.size() - 2);
}

int ParseOptions(OptionMap& options, std::vector<string>& nonOptions,
                 const std::vector<string>& tokens, const string& spec, const string& quotes)
{
    const auto value = [&](const string& raw) { return quotes.empty() ? raw : StripQuotes(raw, quotes); };

    string pending;
    int count = 0;
    for (const string& token : tokens) {
        // A pending option consumes this token even if it starts with a dash: "-l --x" gives l =
        // "--x".
        if (!pending.empty()) {
            ++count;
            options.emplace(pending, value(token));
            pending.clear();
            continue;
        }
        if (token == "-" || token == "--")
            break;
        if (token.empty() || token[0] != '-') {
            nonOptions.push_back(token);
            continue;
        }
        // Index 1 exists here: a one-character dash token was handled above.
        if (token[1] == '-') {
            const size_t equals = token.find('=');
            ++count;
            if (equals == string::npos)
                options.emplace(token.substr(2), "true");
            else
                options.emplace(token.substr(2, equals - 2), value(token.substr(equals + 1)));
            continue;
        }
        for (size_t i = 1; i < token.size(); ++i) {
            const char letter = token[i];
            // ':' marks values in spec, so as a letter it counts as unknown.
            const size_t inSpec = letter == ':' ? string::npos : spec.find(letter);
            if (inSpec == string::npos) {
                // Unknown letters are not counted and scanning goes on: "-zx" with spec "x"
                // records "?" and then x.
                options.emplace("?", "true");
            } else if (inSpec + 1 < spec.size() && spec[inSpec + 1] == ':') {
                if (i + 1 < token.size()) {
                    ++count;
                    options.emplace(string(1, letter), value(token.substr(i + 1)));
                } else {
                    pending = string(1, letter);
                }
                // Nothing after a value option's letter is read as further letters.
                break;
            } else {
                ++count;
                options.emplace(string(1, letter), "true");
            }
        }
    }
    if (!pending.empty()) {
        options.emplace(":", "true");
        return -1;
    }
    return count;
}

} // namespace ph
