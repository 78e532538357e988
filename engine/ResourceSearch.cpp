/*
 * Lists the entries of one folder whose names match a wildcard, reading the folder once in the
 * constructor into a name-sorted list that Next hands out. Next uses one cursor for files and
 * folders alike: asking for files steps over folders for good, so a later request for folders
 * starts after that point.
 */
#include "engine/ResourceSearch.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>

namespace {

bool SameLetter(char a, char b)
{
    // Converts through unsigned char because tolower on a negative char value is undefined.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

} // namespace

ResourceSearch::ResourceSearch(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    const std::string wildcard = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path ending in '/' has no wildcard and lists nothing.
    if (wildcard.empty())
        return;

    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !Matches(wildcard, name))
            continue;
        // stat follows links, so a link to a folder counts as a folder.
        struct stat info;
        if (stat((folder + name).c_str(), &info) != 0)
            continue;
        entries_.push_back({name, S_ISDIR(info.st_mode)});
    }
    closedir(dir);
    // Sorting by byte order fixes the sequence, since readdir returns names in no set order.
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

const char* ResourceSearch::Next(bool folders)
{
    while (next_ < entries_.size()) {
        const Entry& entry = entries_[next_++];
        if (entry.folder == folders)
            return entry.name.c_str();
    }
    return nullptr;
}

bool ResourceSearch::Matches(const std::string& wildcard, const std::string& name)
{
    // "*.*" matches every name, including names without a dot.
    if (wildcard == "*.*")
        return true;
    // Greedy matching with one point of return: the last '*' seen.
    size_t w = 0;
    size_t n = 0;
    size_t starW = std::string::npos;
    size_t starN = 0;
    while (n < name.size()) {
        if (w < wildcard.size() && wildcard[w] == '*') {
            starW = w++;
            starN = n;
        } else if (w < wildcard.size() && (wildcard[w] == '?' || SameLetter(wildcard[w], name[n]))) {
            ++w;
            ++n;
        } else if (starW != std::string::npos) {
            // On a mismatch the last '*' takes one more name character and matching resumes after
            // it. Example: "a*c" against "abc": '*' first takes nothing, 'c' fails on 'b', then
            // '*' takes 'b' and 'c' matches.
            w = starW + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "ab*" matches "ab".
    while (w < wildcard.size() && wildcard[w] == '*')
        ++w;
    return w == wildcard.size();
}
