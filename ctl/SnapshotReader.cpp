#include "ctl/SnapshotReader.h"

#include "ctl/CardControls.h"
#include "device/MixerRecord.h"

#include <nlohmann/json.hpp>

#include <set>
#include <vector>

using namespace cardcontrols;
using Json = nlohmann::json;

namespace {

// A message quotes what it found in the file, which may be any bytes of any length; it is
// cut short and made printable so that it stays one readable line.
constexpr size_t kLongestMessage = 240;

CtlFailure notSnapshot(const std::string& message) {
    std::string line = printable(message);
    if (line.size() > kLongestMessage)
        line = line.substr(0, kLongestMessage) + "...";
    return CtlFailure::of(CtlExit::BadFile, "not a snapshot: " + line);
}

// A key of the file in a message: quoted, and no longer than any key of a snapshot.
std::string keyText(const std::string& key) {
    constexpr size_t kLongestKey = 40;
    return key.size() > kLongestKey ? quoted(key.substr(0, kLongestKey)) + "..." : quoted(key);
}

// A first pass over the text that builds nothing: it stops at the first syntax error, at
// nesting deeper than any snapshot and at a key given twice in one object (which the
// document parser would settle silently by keeping the last).
class Screening : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        keys_.emplace_back();
        return deeper();
    }
    bool key(string_t& key) override {
        if (!keys_.back().insert(key).second)
            return stop("the key " + keyText(key) + " is given twice in one object");
        return true;
    }
    bool end_object() override {
        keys_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        keys_.emplace_back();
        return deeper();
    }
    bool end_array() override {
        keys_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        // "[json.exception.parse_error.101] parse error at line 1, column 3: ..."
        std::string text = error.what();
        const size_t end = text.find("] ");
        return stop(end == std::string::npos ? text : text.substr(end + 2));
    }

    const std::string& problem() const { return problem_; }

private:
    bool deeper() {
        if (static_cast<int>(keys_.size()) > SnapshotReader::kDeepestNesting)
            return stop("nested deeper than any snapshot (more than " +
                        std::to_string(SnapshotReader::kDeepestNesting) + " levels)");
        return true;
    }
    bool stop(const std::string& problem) {
        if (problem_.empty())
            problem_ = problem;
        return false;
    }

    std::vector<std::set<std::string>> keys_;
    std::string problem_;
};

const char* typeName(const Json& value) {
    return value.is_number_integer() ? "a whole number" : value.type_name();
}

// Reads the fields of the document into the snapshot; where names each value in messages.
class Fields {
public:
    explicit Fields(Snapshot& snapshot) : snapshot_(snapshot) {}

    CtlFailure read(const Json& root) {
        if (!root.is_object())
            return notSnapshot(std::string("the file holds ") + root.type_name() +
                               ", not an object");
        const auto format = root.find("format");
        if (format == root.end() || !format->is_string() || *format != Snapshot::kFormat)
            return notSnapshot(std::string("it does not say \"format\": \"") + Snapshot::kFormat +
                               "\"");
        const auto version = root.find("version");
        if (version == root.end() || !version->is_number_integer())
            return notSnapshot("it gives no version as a whole number");
        if (*version != Snapshot::kVersion)
            return CtlFailure::of(CtlExit::BadFile,
                                  "the snapshot is of version " + version->dump() +
                                      ", and this program reads version " +
                                      std::to_string(Snapshot::kVersion) + " only");
        for (const auto& [key, value] : root.items()) {
            CtlFailure failure;
            if (key == "format" || key == "version")
                continue;
            if (key == "syncSource")
                failure =
                    name(value, key, snapshot_.syncSource.emplace(), snapshot_.syncSourceKnown);
            else if (key == "inputMonitor")
                failure = inputMonitor(value);
            else if (key == "inputMonitorSwitch")
                failure = onOff(value, key, snapshot_.inputMonitorSwitch);
            else if (key == "groups")
                failure = groups(value);
            else
                failure = notSnapshot("unknown key " + keyText(key));
            if (failure)
                return failure;
        }
        if (snapshot_.inputMonitorSwitch &&
            snapshot_.inputMonitor != mixerrecord::kInputMonitorAsio)
            return notSnapshot("inputMonitorSwitch belongs only with \"inputMonitor\": "
                               "\"ASIO controlled\"");
        return CtlFailure::none();
    }

private:
    static CtlFailure wrongType(const std::string& where, const Json& value, const char* wanted) {
        return notSnapshot(where + " is " + typeName(value) + ", not " + wanted);
    }

    static CtlFailure name(const Json& value, const std::string& where, std::string& bytes,
                           bool& known) {
        if (!value.is_string())
            return wrongType(where, value, "a name");
        const std::string& text = value.get_ref<const std::string&>();
        known = nameFromUtf8(text, bytes);
        if (!known)
            bytes = text;
        return CtlFailure::none();
    }

    static CtlFailure onOff(const Json& value, const std::string& where,
                            std::optional<bool>& setting) {
        if (!value.is_string() || (value != "on" && value != "off"))
            return notSnapshot(where + " is " + value.dump() + ", not \"on\" or \"off\"");
        setting = value == "on";
        return CtlFailure::none();
    }

    CtlFailure inputMonitor(const Json& value) {
        for (int mode = 0; mode < 3; ++mode)
            if (value.is_string() && value == mixerrecord::kInputMonitorChoices[mode]) {
                snapshot_.inputMonitor = mode;
                return CtlFailure::none();
            }
        return notSnapshot("inputMonitor is " + value.dump() +
                           ", not \"on\", \"off\" or \"ASIO controlled\"");
    }

    CtlFailure groups(const Json& value) {
        if (!value.is_object())
            return wrongType("groups", value, "an object");
        for (const auto& [key, channels] : value.items()) {
            int g = -1;
            for (int i = 0; i < 3; ++i)
                if (key == kGroups[i].title)
                    g = i;
            if (g < 0)
                return notSnapshot("unknown group " + keyText(key) +
                                   "; the groups are Monitor, Input and Output");
            const std::string where = "groups." + key;
            if (!channels.is_array())
                return wrongType(where, channels, "a list of channels");
            if (channels.size() > mixerrecord::kSlots)
                return notSnapshot(where + " lists " + std::to_string(channels.size()) +
                                   " channels; a card has at most 8 in a group");
            for (size_t i = 0; i < channels.size(); ++i)
                if (CtlFailure failure = channel(channels[i], where + "[" + std::to_string(i) + "]",
                                                 snapshot_.groups[g].emplace_back()))
                    return failure;
        }
        return CtlFailure::none();
    }

    static CtlFailure channel(const Json& value, const std::string& where,
                              SnapshotChannel& channel) {
        if (!value.is_object())
            return wrongType(where, value, "a channel");
        const auto name = value.find("channel");
        if (name == value.end())
            return notSnapshot(where + " has no \"channel\" name");
        for (const auto& [key, field] : value.items()) {
            const std::string at = where + "." + key;
            CtlFailure failure;
            if (key == "channel")
                failure = Fields::name(field, at, channel.name, channel.known);
            else if (key == "mute")
                failure = onOff(field, at, channel.mute);
            else if (key == "gang")
                failure = onOff(field, at, channel.gang);
            else if (key == "levels")
                failure = levels(field, at, channel.levels.emplace());
            else
                failure = notSnapshot("unknown key " + keyText(key) + " in " + where);
            if (failure)
                return failure;
        }
        return CtlFailure::none();
    }

    static CtlFailure levels(const Json& value, const std::string& where,
                             std::vector<int16_t>& levels) {
        if (!value.is_array())
            return wrongType(where, value, "a list of levels");
        if (value.size() > mixerrecord::kSlots)
            return notSnapshot(where + " lists " + std::to_string(value.size()) +
                               " levels; a channel has at most 8 faders");
        for (size_t i = 0; i < value.size(); ++i) {
            const Json& level = value[i];
            const std::string at = where + "[" + std::to_string(i) + "]";
            // Whole numbers only: a level has no fractions, and 1e3 is no way to write one.
            if (!level.is_number_integer())
                return wrongType(at, level, "a level (a whole number)");
            const bool fits = level.is_number_unsigned() ? level.get<uint64_t>() <= INT16_MAX
                                                         : level.get<int64_t>() >= INT16_MIN &&
                                                               level.get<int64_t>() <= INT16_MAX;
            if (!fits)
                return notSnapshot(at + " is " + level.dump() +
                                   ", beyond any level (-32768 to 32767)");
            levels.push_back(static_cast<int16_t>(level.get<int64_t>()));
        }
        return CtlFailure::none();
    }

    Snapshot& snapshot_;
};

} // namespace

CtlFailure SnapshotReader::read(const std::string& text, Snapshot& snapshot) {
    snapshot = Snapshot();
    if (text.size() > kLargestFile)
        return notSnapshot("the file is larger than any snapshot (more than " +
                           std::to_string(kLargestFile) + " bytes)");
    Screening screening;
    if (!Json::sax_parse(text, &screening))
        return notSnapshot(screening.problem().empty() ? "the file is not JSON"
                                                       : screening.problem());
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded())
        return notSnapshot("the file is not JSON");
    CtlFailure failure = Fields(snapshot).read(root);
    if (failure)
        snapshot = Snapshot();
    return failure;
}
