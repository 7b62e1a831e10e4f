// Message boxes of the simulated desktop. The person in front of the screen is HostShell's
// script: a box takes its answer from there at once, so no modal loop runs while it is
// "shown".
#include "platform/host/menus.h"

#include "platform/host/HostDesktop.h"
#include "platform/host/HostShell.h"
#include "platform/host/user32_internal.h"

#include <deque>
#include <string>
#include <vector>

namespace host {

namespace {

struct BoxState {
    std::deque<int> boxScript;
    std::vector<ShownMessageBox> shownBoxes;
};

BoxState& state() {
    return resettableState<BoxState>();
}

// The buttons of a box, left to right; empty for a type Windows rejects.
std::vector<int> buttonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return {IDOK};
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
        return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
        return {};
    }
}

} // namespace

// ---- HostShell: message boxes ----

void answerMessageBox(int button) {
    state().boxScript.push_back(button);
}

std::vector<ShownMessageBox> shownMessageBoxes() {
    return state().shownBoxes;
}

} // namespace host

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::vector<int> buttons = host::buttonsOf(type);
    if (buttons.empty()) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    host::ShownMessageBox box;
    box.owner = owner;
    box.text = text ? text : "";
    box.caption = caption ? caption : "Error";
    box.type = type;

    size_t defaultIndex = (type & MB_DEFMASK) >> 8;
    int answer = buttons[defaultIndex < buttons.size() ? defaultIndex : 0];
    auto& s = host::state();
    if (!s.boxScript.empty()) {
        int wanted = s.boxScript.front();
        s.boxScript.pop_front();
        bool present = false;
        for (int b : buttons)
            present = present || b == wanted;
        if (present)
            answer = wanted;
        else if (wanted == IDCANCEL && (type & MB_TYPEMASK) == MB_OK)
            answer = IDOK;
        else
            host::detail::failLoudly("MessageBoxA: the box \"" + box.text + "\" has no button " +
                                     std::to_string(wanted) + " to press");
    }
    box.answer = answer;
    s.shownBoxes.push_back(box);
    return answer;
}
