// Reads a snapshot file's text back into a Snapshot. The text is outside input: it may be
// damaged, truncated, of another format or version, or made to hurt (huge numbers, deep
// nesting, long texts, repeated keys, wrong types). Every such text is refused with one
// line that names the first problem and where it is; none of it reaches a card.
#pragma once

#include "ctl/CtlFailure.h"
#include "ctl/Snapshot.h"

#include <cstddef>
#include <string>

class SnapshotReader {
public:
    // Far beyond the largest snapshot (three groups of eight channels of eight levels with
    // 63-character names is under 16 KiB), and small enough to read whole.
    static constexpr size_t kLargestFile = 1 << 20;
    // A snapshot nests five deep: the file, its groups, a group, a channel, its levels.
    static constexpr int kDeepestNesting = 8;

    // On a failure the message says what is wrong with the text, without a file name.
    static CtlFailure read(const std::string& text, Snapshot& snapshot);
};
