// Registered window messages: the numbers programs agree on by name, to talk to each
// other's windows without sharing a header of message numbers. On Windows they come from
// the session's atom table and outlive any one program, so a desktop reset keeps them too:
// a program that looked a number up before the reset still hears the same number after it.
#include "platform/host/user32_internal.h"

#include <strings.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;
// The longest name an atom holds.
constexpr size_t kLongestName = 255;

std::vector<std::string>& registeredNames() {
    static std::vector<std::string> names;
    return names;
}

} // namespace

UINT WINAPI RegisterWindowMessageA(LPCSTR name) {
    if (!name || !*name || std::char_traits<char>::length(name) > kLongestName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::vector<std::string>& names = registeredNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), name) == 0)
            return kFirstRegistered + static_cast<UINT>(i);
    if (names.size() > kLastRegistered - kFirstRegistered) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    names.emplace_back(name);
    return kFirstRegistered + static_cast<UINT>(names.size() - 1);
}
