// Small pieces of the session's messages, shared by the script reader, the runner and the
// narrator: a word in quotes, and a list of items "a, b, c".
#pragma once

#include <string>
#include <vector>

inline std::string inQuotes(const std::string& word) {
    return "\"" + word + "\"";
}

// The items joined with ", ", each as text(item) gives it.
template <class Items, class Text>
std::string itemList(const Items& items, Text text) {
    std::string list;
    for (const auto& item : items)
        list += (list.empty() ? "" : ", ") + std::string(text(item));
    return list;
}

inline std::string itemList(const std::vector<std::string>& items) {
    return itemList(items, [](const std::string& item) { return item; });
}
