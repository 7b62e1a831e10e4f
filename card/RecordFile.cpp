/*
 * Copies a record to and from disk as raw memory, without conversion, so reader and writer must
 * share the same MixerState layout.
 */
#include "card/RecordFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

std::optional<MixerState> loadRecordFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
    // A file one byte short or long is refused, but the counts and ranges inside are not checked.
    if (bytes.size() != sizeof(MixerState))
        return std::nullopt;
    MixerState state;
    std::memcpy(&state, bytes.data(), sizeof state);
    return state;
}

bool saveRecordFile(const MixerState& state, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(&state), sizeof state);
    // Flushing brings out a failed write before the result is taken. A file that did not open also
    // gives false.
    return static_cast<bool>(file.flush());
}
