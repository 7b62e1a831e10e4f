/*
 * Turns a text list of resources into the files that a resource store writes. runResourceGenerator
 * reads the list, fills a store from it and saves the store, stopping at the first step that
 * fails, so nothing is saved from a faulty list. The small readers share one position that moves
 * forward through the line, which makes the order of their calls matter: kind, name, id, value.
 * Errors come back as text, with the line number in front where the fault belongs to an entry.
 */
#include "tools/ResourceList.h"

#include "resources/TRResourceStore.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

bool isSpace(char c) {
    // The carriage return counts as space because read opens the file in binary and getline leaves
    // it at the end of a Windows line.
    return c == ' ' || c == '\t' || c == '\r';
}

void skipSpace(const std::string& s, size_t& pos) {
    while (pos < s.size() && isSpace(s[pos]))
        ++pos;
}

// Empty when the line has no more words, which is how parse notices a missing field.
std::string word(const std::string& s, size_t& pos) {
    skipSpace(s, pos);
    const size_t start = pos;
    while (pos < s.size() && !isSpace(s[pos]))
        ++pos;
    return s.substr(start, pos - start);
}

// False without an opening quote and also when the line ends before the closing one; out may then
// hold part of the text.
bool quoted(const std::string& s, size_t& pos, std::string& out) {
    skipSpace(s, pos);
    if (pos >= s.size() || s[pos] != '"')
        return false;
    out.clear();
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        // Only a quote or a backslash can be escaped; in front of another character, as in C:\new,
        // the backslash stays in the text.
        if (c == '\\' && pos + 1 < s.size() && (s[pos + 1] == '"' || s[pos + 1] == '\\'))
            c = s[++pos];
        out.push_back(c);
    }
    return false;
}

bool parseId(const std::string& text, uint32_t& id) {
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // At most ten digits get here, so the value cannot overflow 64 bits; 4294967296 passes the
    // length test and is turned down by the range.
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (value == 0 || value > UINT32_MAX)
        return false;
    id = static_cast<uint32_t>(value);
    return true;
}

std::string at(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

} // namespace

bool ResourceList::parse(const std::string& text, std::string& error) {
    // Entries before a bad line stay in the list after a failure, so entries() is complete only
    // when this returns true.
    entries_.clear();
    std::set<uint32_t> ids;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        size_t pos = 0;
        skipSpace(line, pos);
        if (pos == line.size() || line[pos] == '#')
            continue;

        ResourceEntry entry;
        entry.line = number;
        const std::string kind = word(line, pos);
        if (kind == "string") {
            entry.kind = ResourceEntry::Kind::String;
        } else if (kind == "bitmap") {
            entry.kind = ResourceEntry::Kind::Bitmap;
        } else {
            error = at(number, "unknown kind \"" + kind + "\" (string or bitmap)");
            return false;
        }
        entry.name = word(line, pos);
        if (entry.name.empty()) {
            error = at(number, "a symbolic name is missing");
            return false;
        }
        const std::string id = word(line, pos);
        if (!parseId(id, entry.id)) {
            error = at(number, "the id \"" + id + "\" is not a number from 1 to 4294967295");
            return false;
        }
        if (!ids.insert(entry.id).second) {
            error = at(number, "the id " + id + " is used twice");
            return false;
        }
        if (entry.kind == ResourceEntry::Kind::String) {
            if (!quoted(line, pos, entry.value)) {
                error = at(number, "the text must stand in double quotes");
                return false;
            }
        } else {
            entry.value = word(line, pos);
            if (entry.value.empty()) {
                error = at(number, "the image file is missing");
                return false;
            }
        }
        skipSpace(line, pos);
        if (pos < line.size() && line[pos] != '#') {
            error = at(number, "unexpected text after the entry");
            return false;
        }
        entries_.push_back(entry);
    }
    return true;
}

bool ResourceList::read(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const size_t slash = path.find_last_of("/\\");
    // Keeps the slash: res/list.txt gives res/. A bare file name gives an empty folder, and images
    // are then looked for in the working directory.
    folder_ = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (!parse(text.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool ResourceList::fill(TRResourceStore& store, std::string& error) const {
    for (const ResourceEntry& entry : entries_) {
        // Has to come before the add, which draws its id from the store's counter.
        store.setNextId(entry.id);
        if (entry.kind == ResourceEntry::Kind::String) {
            TRStringResource* s = store.addString(entry.name.c_str());
            if (!s) {
                error = at(entry.line, "the string cannot be added");
                return false;
            }
            s->setText(entry.value.c_str());
            continue;
        }
        const std::string path = folder_ + entry.value;
        TRBitmap* b = store.addBitmap(entry.name.c_str());
        // The null test comes first, as the other two calls go through b.
        if (!b || !b->loadFile(path.c_str()) || !b->pixels()) {
            error = at(entry.line, path + " is not a bitmap that can be read");
            return false;
        }
    }
    return true;
}

int runResourceGenerator(int argc, const char* const* argv, std::string& err) {
    // A wrong call gives 2; a list that cannot be used or files that cannot be written give 1.
    if (argc != 3) {
        err = "usage: velmar-rc <resource list> <base name of the generated files>\n";
        return 2;
    }
    ResourceList list;
    std::string error;
    TRResourceStore store;
    if (!list.read(argv[1], error) || !list.fill(store, error)) {
        err = "velmar-rc: " + error + "\n";
        return 1;
    }
    if (!store.save(argv[2])) {
        err = std::string("velmar-rc: cannot write ") + argv[2] + ".h, .xrc and .cpp\n";
        return 1;
    }
    return 0;
}
