#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One running search for the files and folders of one folder that match a
// wildcard, as Resource_EnumFiles and Resource_EnumFolders walk it. The
// folder is read once when the search starts, in name order.
class ResourceSearch {
public:
    // `path` is a folder followed by a wildcard ("/game/data/*.png"); '*'
    // stands for any run of characters, '?' for one, letters match in either
    // case (data written for case-insensitive file systems names files in
    // any case), and "*.*" matches every name. "." and ".." are never listed.
    explicit ResourceSearch(const std::string& path);

    // The next entry of the kind asked for, or null at the end. The text
    // stays valid until the next call or the end of the search.
    const char* Next(bool folders);

    // True when `name` matches `wildcard` under the rules above.
    static bool Matches(const std::string& wildcard, const std::string& name);

private:
    struct Entry {
        std::string name;
        bool folder;
    };

    std::vector<Entry> entries_;
    size_t next_ = 0;
};
