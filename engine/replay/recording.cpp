/*
 * Reads and writes the line-based text form of a recording. Each line starts with a tag; events
 * carry the frames since the event before, and a second's digest carries just the values that
 * differ from the previous second's. The writer keeps the last digest to find those differences,
 * and the reader replays them to rebuild each second's full set of values. The two halves mirror
 * each other, so a new tag, escape or field has to be added to both. Writing goes Open, then
 * events in frame order, then Close; a file without its closing line still reads.
 */
#include "engine/replay/recording.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace engine {
namespace {

constexpr const char* MAGIC = "merge-arena recording";

// The escape of a character that cannot stand in an item of a line, or null.
const char* EscapeOf(char c) {
    // A newline would end the line, a tab separates a digest's key from its value, a carriage
    // return at the end of a line is dropped on reading, and the backslash starts an escape.
    switch (c) {
    case '\\': return "\\\\";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\r': return "\\r";
    default: return nullptr;
    }
}

// Appends to the caller's buffer, so WriteSecond can build its whole text without a temporary
// string per field.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        if (const char* escape = EscapeOf(c))
            out += escape;
        else
            out += c;
    }
}

std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text);
    return out;
}

// A word among others on its line (a preferences key, a file path): spaces are escaped too.
std::string EscapeWord(std::string_view text) {
    std::string out;
    // Spaces are replaced after Escape, so the backslash of \s is not doubled. "a b" becomes a\sb,
    // while a backslash followed by s in the text becomes \\s and reads back as it was.
    for (char c : Escape(text)) {
        if (c == ' ')
            out += "\\s";
        else
            out += c;
    }
    return out;
}

// Works through the text once, taking an escape's two characters together, so an escaped backslash
// cannot start another escape. On false, `out` holds the part decoded so far.
bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 's': out += ' '; break;
        default: return false;
        }
    }
    return true;
}

// The inverse of TypeOfTag: a new event type needs a letter in both, and c, s, v and x are already
// used by other lines.
const char* TagOf(InputEvent::Type type) {
    switch (type) {
    case InputEvent::Type::PointerDown: return "d";
    case InputEvent::Type::PointerMove: return "m";
    case InputEvent::Type::PointerUp: return "u";
    case InputEvent::Type::PointerLeave: return "l";
    case InputEvent::Type::Key: return "k";
    case InputEvent::Type::ReleaseAll: return "r";
    }
    return "?";
}

std::optional<InputEvent::Type> TypeOfTag(std::string_view tag) {
    static const std::map<std::string_view, InputEvent::Type> tags = {
        {"d", InputEvent::Type::PointerDown}, {"m", InputEvent::Type::PointerMove},
        {"u", InputEvent::Type::PointerUp},   {"l", InputEvent::Type::PointerLeave},
        {"k", InputEvent::Type::Key},         {"r", InputEvent::Type::ReleaseAll}};
    auto it = tags.find(tag);
    if (it == tags.end()) return std::nullopt;
    return it->second;
}

// Splits at single spaces, at most `max` words; the last word takes the rest of the line.
std::vector<std::string_view> Words(std::string_view line, size_t max) {
    std::vector<std::string_view> words;
    // The +1 leaves room for the rest of the line: "5 give gold" with a max of 2 gives "5" and
    // "give gold". There is always at least one word, perhaps empty, so callers may read words[0].
    // A trailing space yields an empty last word, which is how an empty string preference still
    // counts as three words. The words are views into the line.
    while (!line.empty() && words.size() + 1 < max) {
        size_t space = line.find(' ');
        if (space == std::string_view::npos) break;
        words.push_back(line.substr(0, space));
        line.remove_prefix(space + 1);
    }
    words.push_back(line);
    return words;
}

// The whole text must be the number: "12x", an empty text and a value too large for T are all
// refused. from_chars also accepts "inf" and "nan", hence the isfinite test for floating-point
// types.
template <class T>
bool Number(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
    } else {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

// Parses one file, once, into `out`. The handlers return false through Fail, which keeps the
// reason, and Read puts the path and line number in front of it. Both constructor arguments are
// held by reference and must outlive the reader.
class Reader {
public:
    Reader(const std::string& path, Recording& out) : _path(path), _out(out) {}

    bool Read(std::string& error) {
        std::ifstream in(_path, std::ios::binary);
        if (!in) {
            error = _path + ": cannot open the recording: " + std::strerror(errno);
            return false;
        }
        std::string line;
        while (std::getline(in, line)) {
            ++_lineNumber;
            // Accepts files whose lines end in CRLF. No content is lost, since the writer stores a
            // carriage return as \r in two characters.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!Line(line)) {
                error = fmt::format("{}: line {}: {}", _path, _lineNumber, _error);
                return false;
            }
        }
        if (_lineNumber == 0) {
            error = _path + ": empty, not a recording";
            return false;
        }
        // Checked after the last line because the header's lines are not held to an order; a file
        // cut off right after its first line ends up here.
        if (_out.version.empty() || _out.contentHash.empty()) {
            error = _path + ": the recording has no version or content line (damaged header)";
            return false;
        }
        // Without an 'end' line, the last second's values have not been stored yet. After one,
        // this does nothing.
        CloseSecond();
        return true;
    }

private:
    bool Fail(std::string why) {
        _error = std::move(why);
        return false;
    }

    bool Line(std::string_view line) {
        if (_lineNumber == 1) {
            std::string expected = fmt::format("{} {}", MAGIC, Recording::FORMAT);
            if (line.substr(0, std::strlen(MAGIC)) != MAGIC)
                return Fail("not a merge-arena recording (it should start with '" + expected +
                            "')");
            if (line != expected) {
                // The min keeps substr within the line when it is the magic text alone: 21
                // characters, where the format would start at 22. The format is then empty and
                // shown as "?".
                std::string_view format =
                    line.substr(std::min(line.size(), std::strlen(MAGIC) + 1));
                return Fail(fmt::format("recorded with format {}; this program reads format {} "
                                        "only (record the run again)",
                                        format.empty() ? "?" : format, Recording::FORMAT));
            }
            return true;
        }
        if (_ended) return Fail("a line after 'end'");
        auto words = Words(line, 2);
        std::string_view tag = words[0];
        std::string_view rest = words.size() > 1 ? words[1] : std::string_view();
        if (tag == "version") return Text(rest, _out.version);
        if (tag == "content") return Text(rest, _out.contentHash);
        if (tag == "file") return File(rest);
        if (tag == "seed") {
            // Leaves the optional empty, which the writer turns back into "seed default".
            if (rest == "default") return true;
            return Number(rest, _out.seed.emplace()) || Fail("seed: expected a whole number");
        }
        if (tag == "dt")
            return (Number(rest, _out.dt) && _out.dt > 0) || Fail("dt: expected seconds above 0");
        if (tag == "wallclock") return Number(rest, _out.wallTicks) || Fail("wallclock: a number");
        if (tag == "option") return Option(rest);
        if (tag == "pref") return Pref(rest);
        // State values are taken before Event because they carry no frame count; they belong to
        // the 's' line above them.
        if (tag == "v" || tag == "x") return Value(tag, rest);
        if (tag == "end") {
            // `end` holds an absolute frame, not a difference. If the events add up to frame 120,
            // "end 120" is accepted and "end 119" refused.
            CloseSecond();
            _ended = true;
            return (Number(rest, _out.endFrame.emplace()) && *_out.endFrame >= _frame) ||
                   Fail("end: expected the last frame, at or after every event");
        }
        return Event(tag, rest);
    }

    bool Text(std::string_view rest, std::string& out) {
        return Unescape(rest, out) || Fail("a bad escape (\\ followed by other than \\ t n r s)");
    }

    bool File(std::string_view rest) {
        // The path comes last on the line, so its spaces need no escape.
        auto words = Words(rest, 2);
        ContentHash::File f{};
        auto [end, ec] =
            std::from_chars(words[0].data(), words[0].data() + words[0].size(), f.hash, 16);
        if (ec != std::errc() || end != words[0].data() + words[0].size() || words.size() < 2)
            return Fail("file: expected a hexadecimal hash and a path");
        if (!Text(words[1], f.path)) return false;
        _out.contentFiles.push_back(std::move(f));
        return true;
    }

    bool Option(std::string_view rest) {
        auto words = Words(rest, 2);
        std::string value;
        // An option without a value is kept with an empty one.
        if (!Text(words.size() > 1 ? words[1] : std::string_view(), value)) return false;
        _out.options.emplace_back(std::string(words[0]), std::move(value));
        return true;
    }

    bool Pref(std::string_view rest) {
        auto words = Words(rest, 3);
        if (words.size() < 3) return Fail("pref: expected a kind, a key and a value");
        std::string key;
        if (!Text(words[1], key)) return false;
        if (words[0] == "int") {
            // The type of `v` picks the kind stored in the preference as well as the accepted
            // range: 5000000000 is refused as an int.
            int32_t v;
            if (!Number(words[2], v)) return Fail("pref int " + key + ": not a 32-bit integer");
            _out.prefs.emplace_back(key, v);
        } else if (words[0] == "float") {
            float v;
            if (!Number(words[2], v)) return Fail("pref float " + key + ": not a number");
            _out.prefs.emplace_back(key, v);
        } else if (words[0] == "string") {
            std::string v;
            if (!Text(words[2], v)) return false;
            _out.prefs.emplace_back(key, std::move(v));
        } else {
            return Fail("pref: kind '" + std::string(words[0]) +
                        "', expected int, float or string");
        }
        return true;
    }

    bool Value(std::string_view tag, std::string_view rest) {
        // An input or command line closes the second, so values have to follow their 's' line
        // directly.
        if (!_inSecond) return Fail("a state value outside a second's digest");
        // Keys may contain spaces, so a tab separates them from the value. An 'x' line has no tab,
        // and substr with npos then takes the whole rest as the key.
        size_t tab = rest.find('\t');
        std::string key, value;
        if (!Text(rest.substr(0, tab), key)) return false;
        if (tag == "x") {
            // The key stays in _order until CloseSecond drops it.
            _shown.erase(key);
            return true;
        }
        if (tab == std::string_view::npos) return Fail("v: expected a key, a tab and a value");
        if (!Text(rest.substr(tab + 1), value)) return false;
        auto [it, added] = _shown.try_emplace(key, value);
        // A known key keeps its place in the order; only its value changes.
        if (added)
            _order.push_back(key);
        else
            it->second = value;
        return true;
    }

    // Every event line starts with the frames since the line before.
    bool Advance(std::string_view& rest) {
        // At frame 100, "3 10.5 20" moves to frame 103 and leaves "10.5 20". Zero means the same
        // frame as before; negatives are refused so that frames never run backwards.
        auto words = Words(rest, 2);
        int64_t frames;
        if (!Number(words[0], frames) || frames < 0)
            return Fail("expected the frames since the line before, a whole number from 0");
        _frame += frames;
        rest = words.size() > 1 ? words[1] : std::string_view();
        return true;
    }

    bool Event(std::string_view tag, std::string_view rest) {
        // Tested before the frame count, so that an unknown line is reported by its tag. It also
        // guarantees that TypeOfTag has a value where it is dereferenced below.
        if (tag != "c" && tag != "s" && !TypeOfTag(tag))
            return Fail("unknown line '" + std::string(tag) + "'");
        if (!Advance(rest)) return false;
        if (tag == "c") {
            CloseSecond();
            std::string command;
            if (!Text(rest, command)) return false;
            _out.commands.push_back({_frame, std::move(command)});
            return true;
        }
        if (tag == "s") return Second(rest);
        CloseSecond();
        InputEvent e{*TypeOfTag(tag)};
        auto words = Words(rest, 4);
        switch (e.type) {
        case InputEvent::Type::PointerDown:
        case InputEvent::Type::PointerMove:
        case InputEvent::Type::PointerUp:
            if (words.size() < 2 || !Number(words[0], e.position.x) ||
                !Number(words[1], e.position.y))
                return Fail("expected the pointer's x and y in pixels");
            // The third word is written for touches alone; its absence means a mouse.
            e.touch = words.size() > 2 && words[2] == "t";
            // Pointer lines do not store a key or a down flag; both follow from the event's type.
            e.key = e.type == InputEvent::Type::PointerMove ? KeyCode::None : KeyCode::Mouse0;
            e.down = e.type == InputEvent::Type::PointerDown;
            break;
        case InputEvent::Type::Key: {
            int code, down;
            // The range test comes before the cast to KeyCode: 0 and codes from KEY_CODE_COUNT up
            // are refused.
            if (words.size() < 2 || !Number(words[0], code) || !Number(words[1], down) ||
                code <= 0 || code >= KEY_CODE_COUNT || (down != 0 && down != 1))
                return Fail("expected a key code and 1 (down) or 0 (up)");
            e.key = static_cast<KeyCode>(code);
            e.down = down == 1;
            break;
        }
        default: break;
        }
        _out.inputs.push_back({_frame, e});
        return true;
    }

    bool Second(std::string_view rest) {
        // Stores the previous second's values before a new entry becomes the back of the list,
        // which CloseSecond fills.
        CloseSecond();
        auto words = Words(rest, 2);
        Recording::Second s{};
        s.frame = _frame;
        if (words.size() < 2 || !Number(words[0], s.second) || s.second < 0)
            return Fail("s: expected the second and the digest's hash");
        auto [end, ec] =
            std::from_chars(words[1].data(), words[1].data() + words[1].size(), s.hash, 16);
        if (ec != std::errc() || end != words[1].data() + words[1].size())
            return Fail("s: the digest's hash is not hexadecimal");
        // Seconds must increase but may skip: 4 then 6 is accepted, 4 then 4 is not.
        if (!_out.seconds.empty() && s.second <= _out.seconds.back().second)
            return Fail(fmt::format("second {} comes after second {}", s.second,
                                    _out.seconds.back().second));
        _out.seconds.push_back(std::move(s));
        _inSecond = true;
        return true;
    }

    // The shown values of a second are those of the second before with its changes.
    void CloseSecond() {
        // Callable at any point, since it acts once per 's' line. If second 1 showed hp 10 and
        // gold 5, and second 2 brings only hp 9, second 2 is stored with hp 9 and gold 5.
        if (!_inSecond) return;
        _inSecond = false;
        auto& fields = _out.seconds.back().fields;
        // Removed keys must go first, or the lookup below would put them back with empty values.
        std::erase_if(_order, [this](const std::string& k) { return !_shown.count(k); });
        for (const auto& key : _order) fields.push_back({key, _shown[key]});
    }

    const std::string& _path;
    Recording& _out;
    int _lineNumber = 0;
    // The sum of the frame differences read so far.
    int64_t _frame = 0;
    bool _inSecond = false;
    bool _ended = false;
    std::string _error;
    // Carried from one second to the next and not cleared in between, as the lines hold only
    // changes.
    std::map<std::string, std::string> _shown;
    std::vector<std::string> _order; // keys in the order they first came
};

} // namespace

int64_t Recording::LastFrame() const {
    // A run that stopped without Close has no end frame; the latest event or digest stands in.
    // Looking at the last entry of each list is enough because they are read in frame order.
    if (endFrame) return *endFrame;
    int64_t last = 0;
    if (!inputs.empty()) last = std::max(last, inputs.back().frame);
    if (!commands.empty()) last = std::max(last, commands.back().frame);
    if (!seconds.empty()) last = std::max(last, seconds.back().frame);
    return last;
}

bool Recording::Read(const std::string& path, Recording& out, std::string& error) {
    // Clears what an earlier read left, such as a seed that this file does not set. After a
    // failure, `out` keeps whatever was read up to the bad line.
    out = Recording{};
    return Reader(path, out).Read(error);
}

// ---------------------------------------------------------------- writing

RecordingWriter::~RecordingWriter() {
    // Closes without an 'end' line; only Close writes one.
    if (_file) std::fclose(_file);
}

bool RecordingWriter::Open(const std::string& path, const Recording& header, std::string& error) {
    // Replaces an existing file. Binary mode keeps line ends as a single newline on every
    // platform.
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) {
        error = path + ": cannot write the recording: " + std::strerror(errno);
        return false;
    }
    _path = path;
    fmt::print(_file, "{} {}\nversion {}\ncontent {}\n", MAGIC, Recording::FORMAT,
               Escape(header.version), Escape(header.contentHash));
    for (const auto& f : header.contentFiles)
        fmt::print(_file, "file {:08x} {}\n", f.hash, Escape(f.path));
    if (header.seed)
        fmt::print(_file, "seed {}\n", *header.seed);
    else
        fmt::print(_file, "seed default\n");
    // For floating-point values, fmt's plain {} writes the shortest digits that read back as the
    // same value, so nothing is lost to rounding.
    fmt::print(_file, "dt {}\nwallclock {}\n", header.dt, header.wallTicks);
    for (const auto& [name, value] : header.options)
        fmt::print(_file, "option {} {}\n", name, Escape(value));
    for (const auto& [key, value] : header.prefs) {
        if (auto* i = std::get_if<int32_t>(&value))
            fmt::print(_file, "pref int {} {}\n", EscapeWord(key), *i);
        else if (auto* f = std::get_if<float>(&value))
            fmt::print(_file, "pref float {} {}\n", EscapeWord(key), *f);
        else
            fmt::print(_file, "pref string {} {}\n", EscapeWord(key),
                       Escape(std::get<std::string>(value)));
    }
    // Puts the header in the file before the first event, so that a crash early in the run still
    // leaves a readable start.
    std::fflush(_file);
    return true;
}

// Goes right after the tag and brings its own leading space. Input, command and digest lines share
// _lastFrame, matching the single running frame in the reader, so any new line with a frame must
// use this too.
void RecordingWriter::Frame(int64_t frame) {
    fmt::print(_file, " {}", frame - _lastFrame);
    _lastFrame = frame;
}

void RecordingWriter::WriteInput(int64_t frame, const InputEvent& e) {
    if (!_file) return;
    std::fputs(TagOf(e.type), _file);
    Frame(frame);
    switch (e.type) {
    case InputEvent::Type::PointerDown:
    case InputEvent::Type::PointerMove:
    case InputEvent::Type::PointerUp:
        fmt::print(_file, " {} {}{}\n", e.position.x, e.position.y, e.touch ? " t" : "");
        break;
    case InputEvent::Type::Key:
        fmt::print(_file, " {} {}\n", static_cast<int>(e.key), e.down ? 1 : 0);
        break;
    default: std::fputc('\n', _file); break;
    }
}

// Stays in the stdio buffer until that fills or the next flush, normally the one in WriteSecond.
void RecordingWriter::WriteCommand(int64_t frame, std::string_view line) {
    if (!_file) return;
    std::fputc('c', _file);
    Frame(frame);
    fmt::print(_file, " {}\n", Escape(line));
}

void RecordingWriter::WriteSecond(int second, int64_t frame, const StateDigest& digest) {
    if (!_file) return;
    std::fputc('s', _file);
    Frame(frame);
    _text.clear();
    fmt::format_to(std::back_inserter(_text), " {} {:016x}\n", second, digest.Hash());
    // One mark per field of the previous digest; those still unmarked after the loop are gone and
    // get an 'x' line.
    _stillShown.assign(_shown.Fields().size(), 0);
    for (const auto& f : digest.Fields()) {
        int at = FindShown(f.key);
        // Marked before the comparison, or an unchanged field would be skipped and then reported
        // as removed.
        if (at >= 0) _stillShown[size_t(at)] = 1;
        if (at >= 0 && _shown.Fields()[size_t(at)].value == f.value) continue;
        _text += "v ";
        AppendEscaped(_text, f.key);
        _text += '\t';
        AppendEscaped(_text, f.value);
        _text += '\n';
    }
    for (uint32_t i : _shownByKey) {
        if (_stillShown[i]) continue;
        _text += "x ";
        AppendEscaped(_text, _shown.Fields()[i].key);
        _text += '\n';
    }
    std::fwrite(_text.data(), 1, _text.size(), _file);
    // Has to follow the 'x' loop, which still reads the previous digest and its index.
    Remember(digest);
    // Flushing with every digest limits what a crash can lose to the events since the last one.
    std::fflush(_file);
}

// Copies the fields, because the caller may refill its digest before the next second. _shownByKey
// then lists their indices in key order while the fields keep their own: keys b, a give the
// indices 1, 0.
void RecordingWriter::Remember(const StateDigest& digest) {
    _shown.Clear();
    for (const auto& f : digest.Fields()) _shown.Add(f.key, f.value);
    const auto fields = _shown.Fields();
    _shownByKey.resize(fields.size());
    for (uint32_t i = 0; i < _shownByKey.size(); ++i) _shownByKey[i] = i;
    std::sort(_shownByKey.begin(), _shownByKey.end(),
              [&](uint32_t a, uint32_t b) { return fields[a].key < fields[b].key; });
}

// A binary search that relies on the order Remember leaves. The result indexes _shown's fields,
// not _shownByKey, and is -1 for a key that was not shown.
int RecordingWriter::FindShown(std::string_view key) const {
    const auto fields = _shown.Fields();
    auto it = std::lower_bound(_shownByKey.begin(), _shownByKey.end(), key,
                               [&](uint32_t i, std::string_view k) { return fields[i].key < k; });
    // lower_bound stops at the first key not less than the one sought, which may be a different
    // key, hence the comparison.
    return it != _shownByKey.end() && fields[*it].key == key ? int(*it) : -1;
}

void RecordingWriter::Close(int64_t endFrame) {
    if (!_file) return;
    fmt::print(_file, "end {}\n", endFrame);
    std::fclose(_file);
    // Turns later writes and a second Close into no-ops, and keeps the destructor from closing the
    // file twice.
    _file = nullptr;
}

// Counts buffered bytes too, and is 0 before Open and after Close.
long RecordingWriter::Size() const { return _file ? std::ftell(_file) : 0; }

} // namespace engine
