// The resource generator's input: a plain list of the program's resources, one a line:
//
//     # comment
//     string  IDS_PANEL_TITLE   1   "Velmar Control Panel"
//     bitmap  IDB_HEADER       72   header.bmp
//
// kind, symbolic name, id, then the text in double quotes (\" and \\ escape) or the path
// of a .bmp file relative to the list. Ids are unique across both kinds, since the store
// draws them from one counter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TRResourceStore;

struct ResourceEntry {
    enum class Kind { String, Bitmap };
    Kind kind = Kind::String;
    std::string name;
    uint32_t id = 0;
    std::string value; // the text, or the image path as written in the list
    int line = 0;
};

class ResourceList {
public:
    // False with a message naming the line on the first malformed line.
    bool parse(const std::string& text, std::string& error);
    bool read(const std::string& path, std::string& error);

    // Adds every entry under its own id; images are read from files relative to the
    // list's folder.
    bool fill(TRResourceStore& store, std::string& error) const;

    const std::vector<ResourceEntry>& entries() const { return entries_; }
    const std::string& folder() const { return folder_; }

private:
    std::vector<ResourceEntry> entries_;
    std::string folder_;
};

// The generator's command line: velmar-rc <list> <base name>. Returns the exit code and
// writes what went wrong to err.
int runResourceGenerator(int argc, const char* const* argv, std::string& err);
