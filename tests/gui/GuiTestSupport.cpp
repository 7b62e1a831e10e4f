/*
 * Records what widgets and dialogs receive as entries in a shared log, and compares logs and
 * pictures with what a test expects. Input events pass through one helper that logs them, runs the
 * test's reaction and then answers from the widget's consume bits. Notifications are either logged
 * and stopped at the widget or handed to the base class. The log is held by reference and widgets
 * write to it even from their destructor, so it has to outlive them.
 */
#include "GuiTestSupport.h"

#include "gui/TRPainter.h"

#include <cstdio>
#include <sstream>

namespace guitest {

std::vector<Call> CallLog::only(const std::string& what) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.what == what)
            out.push_back(c);
    return out;
}

// Entries print in nearly the brace form of the expected list; zero flags are left out, and others
// get a label.
std::string describe(const std::vector<Call>& calls) {
    std::ostringstream s;
    for (const Call& c : calls)
        s << "    {\"" << c.who << "\", \"" << c.what << "\", " << c.a << ", " << c.b
          << (c.flags ? ", flags " + std::to_string(c.flags) : std::string()) << "},\n";
    if (calls.empty())
        s << "    (nothing)\n";
    return s.str();
}

void expectCalls(const CallLog& log, const std::vector<Call>& expected, const char* name,
                 const char* file, int line) {
    if (log.calls == expected)
        return;
    // Ends at the first differing entry, or at the shorter length when one list is a prefix of the
    // other: 3 logged against 5 expected reports entry 3.
    size_t first = 0;
    while (first < log.calls.size() && first < expected.size() &&
           log.calls[first] == expected[first])
        ++first;
    ADD_FAILURE_AT(file, line) << "calls differ from " << name << " at entry " << first
                               << "\nexpected:\n"
                               << describe(expected) << "actual:\n"
                               << describe(log.calls);
}

// Virtual calls made while the base class is being built do not reach this class yet, so they
// leave no entry.
RecordingWidget::RecordingWidget(CallLog& log, std::string name, const TRRect& rect, int textId)
    : TRWidget(textId, rect), log_(log), name_(std::move(name)) {}

RecordingWidget::~RecordingWidget() {
    log_.add(name_, "destroyed");
}

void RecordingWidget::record(const std::string& what, int a, int b, int flags) {
    // Logged before the reaction runs, so calls the reaction sets off appear after the one that
    // caused them.
    log_.add(name_, what, a, b, flags);
    if (reaction)
        reaction(*this, what);
}

bool RecordingWidget::input(unsigned kind, const std::string& what, int a, int b, int flags) {
    // With logsModifiers off the flags are stored as 0, so expected entries need not mention
    // buttons or modifier keys.
    record(what, a, b, logsModifiers ? flags : 0);
    // Read after the reaction: a widget that removed itself must still be alive here.
    return (consumes & kind) != 0;
}

std::string nameOf(TRWidget* w) {
    // dynamic_cast turns a null pointer into null, so null falls through to the last line and is
    // told apart there from widgets of other types.
    if (auto* r = dynamic_cast<RecordingWidget*>(w))
        return r->name();
    return w ? "dialog" : "null";
}

void RecordingWidget::onValueChanged(TRWidget* sender) {
    if (!stopsNotifications)
        return TRWidget::onValueChanged(sender);
    // The entry names the sender, but the reaction receives the bare "valueChanged", so it can
    // compare a fixed string.
    log_.add(name_, "valueChanged from " + nameOf(sender));
    if (reaction)
        reaction(*this, "valueChanged");
}

void RecordingWidget::onSelectionChanged(TRWidget* sender) {
    if (!stopsNotifications)
        return TRWidget::onSelectionChanged(sender);
    log_.add(name_, "selectionChanged from " + nameOf(sender));
}

void RecordingWidget::onToggled(TRWidget* sender) {
    if (!stopsNotifications)
        return TRWidget::onToggled(sender);
    log_.add(name_, "toggled from " + nameOf(sender));
}

void RecordingWidget::onButtonEvent(int event, TRWidget* sender, int a, int b) {
    if (!stopsNotifications)
        return TRWidget::onButtonEvent(event, sender, a, b);
    // The event code takes the first number, so both arguments are packed into the second: 3 and
    // 42 give 3042. The pair can be read back only while b stays within 0 to 999.
    log_.add(name_, "buttonEvent from " + nameOf(sender), event, a * 1000 + b);
}

bool RecordingWidget::onPostedNotify(int param) {
    record("postedNotify", param);
    return true;
}

void RecordingWidget::onFocusGained() {
    record("focusGained");
}

void RecordingWidget::onFocusLost() {
    record("focusLost");
}

void RecordingWidget::onVisibleChanged(bool visible) {
    record("visibleChanged", visible);
}

void RecordingWidget::onRectChanged() {
    // Only the size the widget has at this moment is logged; its position is not.
    record("rectChanged", getRect().width, getRect().height);
}

void RecordingWidget::paint(TRPainter& p) {
    // Logs the painter's origin rather than the widget's own rectangle, which shows the offset the
    // painter arrived with.
    if (logsPaint)
        record("paint", p.origin().x, p.origin().y);
}

namespace {

int keyFlags(bool shift, bool ctrl, bool alt) {
    // The flags are separate bits, so combinations add up: shift with alt is 4 + 16 = 20.
    return (shift ? FlagShift : 0) | (ctrl ? FlagCtrl : 0) | (alt ? FlagAlt : 0);
}

int mouseFlags(bool left, bool right, bool shift, bool ctrl) {
    return (left ? FlagLeft : 0) | (right ? FlagRight : 0) | (shift ? FlagShift : 0) |
           (ctrl ? FlagCtrl : 0);
}

} // namespace

bool RecordingWidget::onChar(char ch, bool shift, bool ctrl, bool alt) {
    // Where char is signed, the byte 0xE9 would be logged as -23; the cast makes it 233.
    return input(ConsumeChar, "char", static_cast<unsigned char>(ch), 0,
                 keyFlags(shift, ctrl, alt));
}

bool RecordingWidget::onKeyUp(unsigned char virtualKey, bool shift, bool ctrl, bool alt) {
    return input(ConsumeKeyUp, "keyUp", virtualKey, 0, keyFlags(shift, ctrl, alt));
}

bool RecordingWidget::onKeyDown(int key, bool shift, bool ctrl, bool alt) {
    return input(ConsumeKeyDown, "keyDown", key, 0, keyFlags(shift, ctrl, alt));
}

bool RecordingWidget::onMouseMove(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    return input(ConsumeMouseMove, "mouseMove", x, y, mouseFlags(left, right, shift, ctrl));
}

bool RecordingWidget::onMouseDown(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    return input(ConsumeMouseDown, "mouseDown", x, y, mouseFlags(left, right, shift, ctrl));
}

bool RecordingWidget::onMouseUp(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    return input(ConsumeMouseUp, "mouseUp", x, y, mouseFlags(left, right, shift, ctrl));
}

bool RecordingWidget::onDoubleClick(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    return input(ConsumeDoubleClick, "doubleClick", x, y, mouseFlags(left, right, shift, ctrl));
}

void RecordingWidget::onCaptureLost() {
    record("captureLost");
}

RecordingDialog::RecordingDialog(CallLog& log, TRResourceStore* resources, const TRRect& windowRect,
                                 int titleTextId, HWND owner)
    : TRModalDialog(resources, owner, titleTextId, windowRect), log_(log) {}

void RecordingDialog::onValueChanged(TRWidget* sender) {
    log_.add("dialog", "valueChanged from " + nameOf(sender));
    if (reaction)
        reaction("valueChanged");
}

void RecordingDialog::onToggled(TRWidget* sender) {
    log_.add("dialog", "toggled from " + nameOf(sender));
    if (reaction)
        reaction("toggled");
}

void RecordingDialog::onButtonEvent(int event, TRWidget* sender, int a, int b) {
    log_.add("dialog", "buttonEvent from " + nameOf(sender), event, a * 1000 + b);
    if (reaction)
        reaction("buttonEvent");
}

bool RecordingDialog::onPostedNotify(int param) {
    log_.add("dialog", "postedNotify", param);
    if (reaction)
        reaction("postedNotify");
    return true;
}

// The actual rendering is built while comparing, and the scan does not stop at a mismatch, so a
// failure can print the whole area.
void expectArt(const host::Picture& picture, int x0, int y0, const std::vector<std::string>& rows,
               const std::map<char, uint32_t>& legend, const char* file, int line) {
    bool same = true;
    std::ostringstream actual;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const int x = x0 + int(c), y = y0 + int(r);
            const bool inside = x >= 0 && y >= 0 && x < picture.width && y < picture.height;
            char shown = '!'; // outside the picture
            if (inside) {
                shown = '*';
                // If two characters share a colour, the dump shows the lower one in the map's
                // order. The verdict is not affected, since it looks up the wanted character's own
                // colour.
                for (const auto& [ch, colour] : legend)
                    if (colour == picture.at(x, y)) {
                        shown = ch;
                        break;
                    }
            }
            actual << shown;
            const char want = rows[r][c];
            // Skipped only after the cell has been added to the dump; a space therefore also
            // accepts a cell outside the picture.
            if (want == ' ')
                continue;
            const auto it = legend.find(want);
            // A character missing from the legend counts as a mismatch. The earlier conditions
            // keep at() from being called outside the picture and the end iterator from being
            // dereferenced.
            if (!inside || it == legend.end() || picture.at(x, y) != it->second)
                same = false;
        }
        actual << '\n';
    }
    if (same)
        return;
    std::ostringstream expected;
    for (const std::string& row : rows)
        expected << row << '\n';
    ADD_FAILURE_AT(file, line) << "pixels from (" << x0 << ", " << y0 << ") differ\nexpected:\n"
                               << expected.str() << "actual:\n"
                               << actual.str();
}

} // namespace guitest
