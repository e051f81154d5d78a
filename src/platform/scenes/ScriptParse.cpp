// Scenario scripts: from text to steps. Every bad line is reported with why.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/core/NearestName.h"
#include "platform/core/Reflect.h"
#include "platform/input/InputState.h"
#include "platform/scenes/FieldJson.h"
#include "platform/scenes/ScenarioScript.h"
#include "platform/scenes/ScriptInternal.h"

namespace dusk {
namespace script {

// parseFieldPath() accepts a path without a component only when its field is one of these.
// "Player.position" then gives object "Player" and field "position".
const std::vector<std::string> kBuiltins = {"name",          "tag",      "active", "shown", "position",
                                            "localPosition", "rotation", "scale",  "parent"};

// These are matched whole, before a path is split at its dots, so "ads.showing" is not taken for a
// value of an object called "ads".
const std::vector<std::string> kEngineValues = {
    "timeScale",   "time",       "realtime", "masterVolume", "audioPaused", "pointerVisible",   "pointerLocked",
    "scene",       "sceneIndex", "focus",    "displayMode",  "fullScreen",  "gamepadConnected", "ads.initialized",
    "ads.showing", "stateHash"};
const std::vector<std::string> kAdValues = {"loads",  "shows",   "hides",   "loaded", "failed", "displayed",
                                            "hidden", "clicked", "rewards", "ready",  "visible"};

// For "ads.interstitial.loads" the rest after "ads." is "interstitial.loads" and the value is
// "loads". The ad kind between the dots is not checked, only the value after it. A further dot
// would become part of the value and match nothing.
bool isEngineValue(std::string_view text) {
    if (std::find(kEngineValues.begin(), kEngineValues.end(), text) != kEngineValues.end()) return true;
    // "ads.interstitial.loads"
    if (!text.starts_with("ads.")) return false;
    const std::string_view rest = text.substr(4);
    const size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view value = rest.substr(dot + 1);
    return std::find(kAdValues.begin(), kAdValues.end(), value) != kAdValues.end();
}

std::string trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

bool toNumber(std::string_view s, double& out) {
    if (s.empty()) return false;
    // strtod() needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string str(s);
    char* end = nullptr;
    out = std::strtod(str.c_str(), &end);
    // The whole text must be used up, so "5x" fails, and "inf", "nan" and an overflow such as
    // "1e999" are refused as not finite. `out` may have been written even when the result is
    // false.
    return end && *end == '\0' && std::isfinite(out);
}

// "#7b9a5a" or "#7b9a5aff" as a whole word at `at`.
bool hexColourAt(std::string_view line, size_t at) {
    size_t n = 0;
    while (at + 1 + n < line.size() && std::isxdigit(static_cast<unsigned char>(line[at + 1 + n]))) ++n;
    // "#7b9a5a" gives 6 digits and ends the line, so it is a colour. "#bed time" gives only 3, and
    // "#7b9a5a," is followed by a comma, so neither counts.
    const size_t end = at + 1 + n;
    return (n == 6 || n == 8) && (end == line.size() || std::isspace(static_cast<unsigned char>(line[end])));
}

// Cuts a trailing "# comment" that is not inside quotes. A colour written as a
// value ("= #7b9a5a") is not a comment.

}  // namespace script

namespace {
using namespace script;

// Used only to suggest a name for an unknown step. A new step needs its own branch in parseLine()
// and an entry here.
const std::vector<std::string> kSteps = {"press",    "hold",  "stick", "gamepad", "scroll",
                                         "expect",   "print", "set",   "call",    "click",
                                         "teleport", "keep",  "prefs", "spawn",   "screenshot"};
// Two-character operators come first because countOrSince() takes the first one that fits. With
// "<" ahead of "<=", the text "<= 3" would leave "= 3", which is no number.
const std::vector<std::string> kComparisons = {"==", "!=", "<=", ">=", "<", ">", "="};
// inputTarget() stores the index into this list in the step's code ("Hotbar" is 1), so the order
// is part of the meaning and new names belong at the end.
const std::vector<std::string> kVirtual = {"Start", "Hotbar", "Plant"};

// Returns the line up to the first '#' that starts a comment. In "set A.b = #7b9a5a # tint" the
// first '#' begins a colour and is passed over, and the second cuts the line. Outside quotes a '#'
// needs no space before it to start a comment, so a name holding one has to be quoted.
std::string stripComment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
        if (line[i] != '#' || quoted) continue;
        // Something other than blanks must stand before the '#'. A line that is only "#7b9a5a",
        // indented or not, therefore remains a comment.
        const bool afterValueStart = i > 0 &&
                                     (std::isspace(static_cast<unsigned char>(line[i - 1])) || line[i - 1] == '=') &&
                                     !trim(line.substr(0, i)).empty();
        if (afterValueStart && hexColourAt(line, i)) continue;
        return std::string(line.substr(0, i));
    }
    return std::string(line);
}

// Thrown by the line parsers below with only the reason. parseScript() catches it and puts the
// file and line number in front, so one bad line does not stop the rest from being read.
struct BadLine {
    std::string why;
};

// Reads one line from left to right. It owns its text and position, so a copy is a saved place:
// parseExpect() tries a reading on a copy and assigns the copy back once that reading is settled.
class Cursor {
public:
    explicit Cursor(std::string s) : s_(std::move(s)) {}
    bool done() {
        skip();
        return i_ >= s_.size();
    }
    // Throws when the line is used up, naming what was wanted. The result is empty only for a
    // quoted "", since an unquoted word has at least one character.
    std::string word(const char* what) {
        skip();
        if (i_ >= s_.size()) throw BadLine{std::string("expected ") + what};
        if (s_[i_] == '"') {
            // A quoted word may hold spaces: "Main Camera/FollowCamera.follow".
            const size_t close = s_.find('"', i_ + 1);
            if (close == std::string::npos) throw BadLine{"missing closing '\"'"};
            std::string w = s_.substr(i_ + 1, close - i_ - 1);
            i_ = close + 1;
            return w;
        }
        const size_t start = i_;
        while (i_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
        return s_.substr(start, i_ - start);
    }
    double number(const char* what) {
        const std::string w = word(what);
        double d = 0;
        if (!toNumber(w, d)) throw BadLine{std::string("expected ") + what + ", got \"" + w + "\""};
        return d;
    }
    // A time or a duration: "1.5", also written "1.5s".
    double seconds(const char* what) {
        std::string w = word(what);
        double d = 0;
        // The suffix goes only when something stands before it, so a lone "s" is reported as it
        // was written.
        if (w.size() > 1 && (w.back() == 's' || w.back() == 'S')) w.pop_back();
        if (!toNumber(w, d)) throw BadLine{std::string("expected ") + what + ", got \"" + w + "\""};
        return d;
    }
    // Lets the rest of the line write numbers as "10, 0, -3" or "[10, 0, -3]".
    void looseNumberLists() {
        // Each mark is replaced by one blank, so the length stays the same and i_ remains valid.
        // It has to run before the numbers are read: word() would otherwise return "10," with its
        // comma, which toNumber() refuses.
        for (size_t k = i_; k < s_.size(); ++k)
            if (s_[k] == ',' || s_[k] == '[' || s_[k] == ']' || s_[k] == '(' || s_[k] == ')') s_[k] = ' ';
    }
    // An object or field path, which may hold spaces without quotes
    // ("Main Camera/FollowCamera.fieldOfView"): it runs to the first of `stopAt`
    // or the end of the line. Spaces may only be in object names, so a field
    // part with a space ("a.count is 5") ends the path at the first space.
    std::string path(const char* what, std::string_view stopAt, bool objectOnly) {
        skip();
        // A quoted path goes through word(), and so does an empty rest, which makes word() throw
        // the "expected" error.
        if (i_ >= s_.size() || s_[i_] == '"') return word(what);
        const std::string_view r = std::string_view(s_).substr(i_);
        // find_first_of() gives npos when no stop character occurs, and std::min turns that into
        // the end of the line.
        size_t k = stopAt.empty() ? r.size() : std::min(r.find_first_of(stopAt), r.size());
        while (k > 0 && std::isspace(static_cast<unsigned char>(r[k - 1]))) --k;
        const std::string_view cand = r.substr(0, k);
        bool ok = true;
        // Checks whether the blanks lie in object names only. In "Main
        // Camera/FollowCamera.fieldOfView" the last segment has no blank after its dot, so the
        // whole text is kept. In "a.count is 5" there is a blank after the dot, so the candidate
        // is refused.
        if (!objectOnly && cand.find_first_of(" \t") != std::string_view::npos) {
            const size_t slash = cand.rfind('/');
            const std::string_view seg = slash == std::string_view::npos ? cand : cand.substr(slash + 1);
            const size_t dot = seg.find('.');
            ok = dot != std::string_view::npos && seg.substr(dot).find_first_of(" \t") == std::string_view::npos;
        }
        if (!ok) {
            std::string stops(stopAt);
            stops += " \t";
            // Second try with blanks as stops too: "a.count is 5" now yields "a.count" and leaves
            // " is 5" for the caller to report.
            k = std::min(r.find_first_of(stops), r.size());
        }
        std::string out(r.substr(0, k));
        i_ += k;
        return out;
    }
    // Takes the next word only when it is `w`.
    bool accept(std::string_view w) {
        skip();
        const size_t e = i_ + w.size();
        // The word must end here as well, so accept("at") does not take the start of "attic".
        // Nothing but leading blanks is consumed when it fails.
        if (s_.compare(i_, w.size(), w) != 0 || (e < s_.size() && !std::isspace(static_cast<unsigned char>(s_[e]))))
            return false;
        i_ = e;
        return true;
    }
    std::string peekRest() {
        skip();
        return trim(std::string_view(s_).substr(std::min(i_, s_.size())));
    }
    std::string rest() {
        skip();
        std::string r = trim(std::string_view(s_).substr(std::min(i_, s_.size())));
        i_ = s_.size();
        return r;
    }
    // Called once a step has all it needs, so that a surplus or misspelt word is an error instead
    // of being dropped silently.
    void end() {
        if (!done()) throw BadLine{"unexpected \"" + rest() + "\" at the end of the line"};
    }

private:
    void skip() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    std::string s_;
    size_t i_ = 0;
};

// A JSON value, or a bare word taken as a string ("Lantern").
// JSON, or discarded when the text is not JSON (or nested absurdly deep).
nlohmann::json tryJson(const std::string& text) {
    try {
        return parseJson(text, 16);
    } catch (const std::exception&) {
        // Not being JSON is an ordinary outcome here, since parseValue() goes on to try other
        // readings. Callers must test is_discarded() before using the value.
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

// JSON is tried first, so 5 is a number, true a boolean and "5" in quotes a text. What is not JSON
// is tried as a row of numbers and otherwise kept as plain text, so only an empty value is an
// error.
nlohmann::json parseValue(const std::string& text) {
    if (text.empty()) throw BadLine{"expected a value"};
    auto j = tryJson(text);
    if (!j.is_discarded()) return j;
    // "1 0 -3" or "1, 0, -3": a vector written without brackets.
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::istringstream words(spaced);
    nlohmann::json numbers = nlohmann::json::array();
    for (std::string w; words >> w;) {
        double d = 0;
        // One word that is no number makes the whole text a string: "3 old crows" stays as
        // written, not a list cut short.
        if (!toNumber(w, d)) return nlohmann::json(text);
        numbers.push_back(d);
    }
    // Two to four numbers make a list, so "1 0 -3" becomes [1, 0, -3], while five numbers stay
    // text.
    return numbers.size() >= 2 && numbers.size() <= 4 ? numbers : nlohmann::json(text);
}

std::string quotedText(std::string_view text) {
    std::string s = trim(text);
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') throw BadLine{"expected a \"quoted text\""};
    auto j = tryJson(s);
    // JSON decodes the escapes, so \" inside the quotes becomes a plain quote. Text such as "a"
    // "b" passes the check of its two ends but is not one JSON string, and is refused here.
    if (!j.is_string()) throw BadLine{"bad quoted text " + s};
    return j.get<std::string>();
}

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    // The casts matter because std::tolower() is undefined for negative values, which a plain char
    // can hold for bytes outside ASCII.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Other names writers use for our keys.
Key keyAlias(std::string_view name) {
    // inputTarget() asks for an alias only after keyFromName() has failed, so an alias cannot hide
    // a key's own name. The digit branch further down adds to Key::Num0 ("Alpha7" is Num0 + 7) and
    // so relies on the ten digit keys being consecutive in the enum.
    static const std::pair<const char*, Key> aliases[] = {
        {"LShift", Key::LeftShift}, {"RShift", Key::RightShift}, {"Ctrl", Key::LeftCtrl},  {"LCtrl", Key::LeftCtrl},
        {"RCtrl", Key::RightCtrl},  {"Control", Key::LeftCtrl},  {"Alt", Key::LeftAlt},    {"LAlt", Key::LeftAlt},
        {"RAlt", Key::RightAlt},    {"UpArrow", Key::Up},        {"DownArrow", Key::Down}, {"LeftArrow", Key::Left},
        {"RightArrow", Key::Right}, {"ArrowUp", Key::Up},        {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right}, {"Spacebar", Key::Space},    {"Del", Key::Delete},
    };
    for (const auto& [alias, key] : aliases)
        if (editDistance(name, alias) == 0) return key;
    // "Alpha1" for the digit keys.
    if (name.size() == 6 && startsWithIgnoreCase(name, "Alpha") && name[5] >= '0' && name[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (name[5] - '0'));
    return Key::Unknown;
}

std::vector<std::string> padNames() {
    std::vector<std::string> names;
    // Walks the enum by value from 0 up to Count, so the buttons must be numbered without gaps and
    // Count must remain last.
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
        names.emplace_back(padButtonName(static_cast<PadButton>(i)));
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// A key ("F"), a gamepad button ("pad.South", or "South" alone, which no key is
// called) or a virtual button ("button.Hotbar", or "Hotbar" alone). "Start" alone
// could be either and must say which.
void inputTarget(const std::string& name, ScriptStep& s) {
    // Fills s.target with 0 for a key, 1 for a gamepad button or 2 for a virtual button, and
    // s.code with the enum value or the index in kVirtual. A prefix settles the kind at once; a
    // bare name is tried as each kind in turn.
    std::string padName;
    if (startsWithIgnoreCase(name, "pad."))
        padName = name.substr(4);
    else if (startsWithIgnoreCase(name, "gamepad."))
        padName = name.substr(8);
    // A bare "pad." leaves padName empty. The extra tests keep it in this branch, so the error
    // speaks of gamepad buttons and lists them.
    if (!padName.empty() || name == "pad." || name == "gamepad.") {
        bool ok = false;
        s.target = 1;
        s.code = static_cast<int>(padButtonFromName(padName, &ok));
        if (ok) return;
        throw BadLine{"unknown gamepad button \"" + padName + "\"" + didYouMean(padName, padNames()) +
                      " (buttons: " + joined(padNames()) + ")"};
    }
    std::string virtualName;
    if (startsWithIgnoreCase(name, "button."))
        virtualName = name.substr(7);
    else if (name.find('.') != std::string::npos)
        throw BadLine{"unknown input \"" + name + "\" (use a key, pad.BUTTON or button.Start/Hotbar/Plant)"};
    // As with "pad.", a bare "button." stays in this branch to get the message about virtual
    // buttons.
    if (!virtualName.empty() || name == "button.") {
        s.target = 2;
        for (size_t i = 0; i < kVirtual.size(); ++i)
            if (editDistance(virtualName, kVirtual[i]) == 0) {
                s.code = static_cast<int>(i);
                return;
            }
        throw BadLine{"unknown virtual button \"" + virtualName + "\"" + didYouMean(virtualName, kVirtual)};
    }
    // Keys are tried first, by name and then by alias. A bare name that is also a gamepad or
    // virtual button therefore means the key, and the other meaning needs its prefix.
    s.target = 0;
    Key k = keyFromName(name);
    if (k == Key::Unknown) k = keyAlias(name);
    if (k != Key::Unknown) {
        s.code = static_cast<int>(k);
        return;
    }
    bool padOk = false;
    const PadButton b = padButtonFromName(name, &padOk);
    // The list's size stands for "not found", so the tests below compare with it before using the
    // index.
    size_t virtualIndex = kVirtual.size();
    for (size_t i = 0; i < kVirtual.size(); ++i)
        if (editDistance(name, kVirtual[i]) == 0) virtualIndex = i;
    // Neither meaning is preferred silently. With "Start" known to both kinds, the writer is told
    // the two spellings that settle it.
    if (padOk && virtualIndex < kVirtual.size())
        throw BadLine{"\"" + name + "\" is both a gamepad button and a virtual button: write pad." + name +
                      " or button." + name};
    if (padOk) {
        s.target = 1;
        s.code = static_cast<int>(b);
        return;
    }
    if (virtualIndex < kVirtual.size()) {
        s.target = 2;
        s.code = static_cast<int>(virtualIndex);
        return;
    }
    std::vector<std::string> names;
    // The candidates carry their prefixes, so a suggested button can be copied into the script as
    // it stands. The loop starts at 1, leaving out the key with value 0.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) names.push_back(keyName(static_cast<Key>(i)));
    for (auto& n : kVirtual) names.push_back("button." + n);
    for (auto& n : padNames()) names.push_back("pad." + n);
    throw BadLine{"unknown key \"" + name + "\"" + didYouMean(name, names)};
}

FieldPath fieldPath(const std::string& text) {
    FieldPath p;
    // parseFieldPath() reports through its return value; this wrapper turns a message into the
    // BadLine the line parsers use.
    std::string why = parseFieldPath(text, p);
    if (!why.empty()) throw BadLine{why};
    return p;
}

// "== 5", "~= 5 0.1", ">=3" after a path.
void parseComparison(std::string rest, ScriptStep& s) {
    // Longest first, so "<=" is not read as "<".
    static const char* const ops[] = {"==", "!=", "<=", ">=", "~=", "<", ">", "="};
    s.op.clear();
    for (const char* op : ops)
        if (rest.starts_with(op)) {
            s.op = op;
            break;
        }
    // No operator fits, so the first word of the text is quoted back in the error.
    if (s.op.empty()) {
        const std::string got = Cursor(rest).word("a comparison");
        throw BadLine{"unknown comparison \"" + got + "\" (use == != < <= > >= or ~=)"};
    }
    // "===", "=<" and the like are typos; after == and != a value may start with '<' ("<sprite=4>").
    const std::string_view typoNext = s.op == "==" || s.op == "!=" ? "=" : "=<>!~";
    // Only the character touching the operator is tested. "===" and "=<5" are refused, while
    // "==<sprite=4>" passes because '=' is the only character barred after "==".
    if (rest.size() > s.op.size() && typoNext.find(rest[s.op.size()]) != std::string_view::npos) {
        const std::string got = Cursor(rest).word("a comparison");
        throw BadLine{"unknown comparison \"" + got + "\" (use == != < <= > >= or ~=)"};
    }
    rest = trim(rest.substr(s.op.size()));
    // Both spellings mean equality, and from here on the step holds only "==".
    if (s.op == "=") s.op = "==";
    if (s.op != "~=") {
        s.value = parseValue(rest);
        // The text as written is kept beside the parsed value because parseScript() later looks in
        // it for a kept name: "A + 3" is a mere string at this point.
        s.valueText = rest;
        return;
    }
    // "~= VALUE TOLERANCE"; "tolerance", "+-" or "±" may stand between them.
    for (const char* sep : {"\u00b1", "+-"})
        if (const size_t at = rest.find(sep); at != std::string::npos)
            rest = rest.substr(0, at) + " tolerance " + rest.substr(at + std::string_view(sep).size());
    // Holds when the line gives no tolerance of its own, so "~= 5" means 5 within 0.001.
    s.tolerance = 1e-3;
    // A number, a list of numbers, or a "#rrggbb" colour.
    auto approxValue = [](const std::string& text) {
        const std::string t =
            text.size() > 2 && text.front() == '"' && text.back() == '"' ? text.substr(1, text.size() - 2) : text;
        // A colour is not JSON, so it must be recognised before tryJson() is asked. The length
        // test makes sure the colour is the entire text: "#7b9a5a 0.1" is longer, falls through,
        // and has its tolerance split off below.
        if ((t.size() == 7 || t.size() == 9) && hexColourAt(t, 0)) return nlohmann::json(t);
        return tryJson(text);
    };
    // First read as a value alone. "5 0.1" is not JSON as a whole, so it is split at its last
    // blank into tolerance 0.1 and value 5. "[1, 2, 3]" is JSON already and keeps the default
    // tolerance, although it holds blanks.
    auto whole = approxValue(rest);
    if (whole.is_discarded()) {
        const size_t sp = rest.find_last_of(" \t");
        double tol = 0;
        if (sp == std::string::npos || !toNumber(rest.substr(sp + 1), tol) || tol < 0)
            throw BadLine{"expected ~= VALUE TOLERANCE"};
        s.tolerance = tol;
        rest = trim(rest.substr(0, sp));
        // 9 is the length of "tolerance". "5 +- 0.1" was rewritten with that word above, so after
        // the split "5 tolerance" is left and is cut back to "5".
        if (rest.ends_with("tolerance")) rest = trim(rest.substr(0, rest.size() - 9));
        whole = approxValue(rest);
    }
    auto numeric = [](const nlohmann::json& j) {
        if (j.is_number()) return true;
        if (j.is_string()) {
            const std::string h = j.get<std::string>();
            return (h.size() == 7 || h.size() == 9) && hexColourAt(h, 0);
        }
        if (!j.is_array() || j.empty()) return false;
        for (auto& e : j)
            if (!e.is_number()) return false;
        return true;
    };
    // Being within a tolerance has a meaning only for numbers and colours. Other text, booleans,
    // empty lists and lists with anything but numbers in them are refused.
    if (whole.is_discarded() || !numeric(whole)) throw BadLine{"~= compares numbers or [x, y, z] lists of numbers"};
    // valueText stays empty for "~=", so parseScript() does not look for a kept name in such a
    // step.
    s.value = whole;
}

// "count >= 2" and "since 10" after a sound or a log line; false when the word is neither.
bool countOrSince(Cursor& c, const std::string& key, ScriptStep& s) {
    if (key == "count") {
        const std::string rest = c.rest();
        std::string op;
        for (const auto& o : kComparisons)
            if (rest.starts_with(o)) {
                op = o;
                break;
            }
        if (op.empty()) throw BadLine{"expected count == N (or != < <= > >=)"};
        // The remainder gets a Cursor of its own so that reading can go on after the number. For
        // "count >= 2 since 10" it holds "2 since 10", and after the count only "since 10" is
        // left.
        Cursor after(trim(rest.substr(op.size())));
        s.countOp = op == "=" ? "==" : op;
        s.countValue = after.number("a count");
        // floor() differs from the value for 2.5 and the like, which no number of events can
        // equal.
        if (s.countValue < 0 || std::floor(s.countValue) != s.countValue)
            throw BadLine{"a count is a whole number >= 0"};
        // Hands the caller the new text and position together, so its loop carries on with the
        // next detail.
        c = after;
        return true;
    }
    if (key == "since") {
        s.since = c.seconds("a time after \"since\"");
        return true;
    }
    return false;
}

// The first word chooses the form. It is read on copies, and `c` moves only when a form is
// settled, so the general case at the end can read a field path again from its very first word.
void parseExpect(Cursor& c, ScriptStep& s) {
    Cursor afterFirst = c;
    std::string first = afterFirst.word("what to expect");
    // "expect no sound X", "expect no log ...", "expect not shown X", "expect no object X".
    bool notFlag = false;
    if (first == "no" || first == "not") {
        Cursor afterSecond = afterFirst;
        const std::string second = afterSecond.done() ? "" : afterSecond.word("what not to expect");
        if (second == "sound" || second == "log" || second == "shown" || second == "hidden" || second == "object" ||
            second == "exists" || second == "prefs") {
            // Only forms without an opposite kind are marked as negated. "not shown X" becomes
            // "hidden X" and "not hidden X" becomes "shown X", with negate left false; setting
            // both would reverse the check twice.
            s.negate =
                second == "sound" || second == "log" || second == "object" || second == "exists" || second == "prefs";
            first = second == "shown"    ? "hidden"
                    : second == "hidden" ? "shown"
                    : second == "object" ? "exists"
                                         : second;
            afterFirst = afterSecond;
        } else if (first == "not") {
            // "expect not Player/playerController.isDead": the flag must be false.
            notFlag = true;
            // Moves past "not" so that the path starts after it. notFlag then bars the special
            // forms below, and a first word such as "scene" is read as part of the path.
            c = afterFirst;
        }
    }
    if (!notFlag && (first == "exists" || first == "object")) {
        c = afterFirst;
        s.kind = ScriptStep::Kind::ExpectExists;
        s.object = c.path("an object path", "", true);
        if (s.object.empty()) throw BadLine{"expected an object path"};
        // This matters for a quoted path, which may have words after it. An unquoted one has
        // already run to the end of the line.
        c.end();
        return;
    }
    if (!notFlag && first == "prefs") {
        c = afterFirst;
        s.kind = ScriptStep::Kind::ExpectPrefs;
        s.key = c.word("a prefs key");
        std::string rest = c.rest();
        // Without a comparison the step asks only whether the key exists, and "no" reverses that.
        // A value after "no" would leave unclear which of the two is denied, so it is an error.
        if (rest.empty()) return;  // the key is there
        if (s.negate) throw BadLine{"expect no prefs KEY takes no value"};
        parseComparison(rest, s);
        return;
    }
    // "expect scene MainMenu", "expect focus Canvas/PauseMenu/Resume": the value is the rest.
    if (!notFlag && (first == "scene" || first == "focus")) {
        Cursor rest = afterFirst;
        const std::string r = rest.peekRest();
        bool compares = false;
        for (const auto& o : kComparisons) compares = compares || r.starts_with(o);
        // When an operator follows, as in "expect scene == MainMenu", nothing is taken here and
        // `c` has not moved. The general case then reads "scene" as a path and compares it.
        if (!compares) {
            s.kind = ScriptStep::Kind::Expect;
            s.path = FieldPath{};
            s.path.field = first;
            s.path.text = first;
            s.op = "==";
            std::string v = rest.rest();
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = quotedText(v);
            // "expect focus none" is stored as a comparison with an empty text. A scene has no
            // such form, so an empty name there is an error.
            if (v == "none" && first == "focus") v.clear();
            if (v.empty() && first == "scene") throw BadLine{"expected a scene name: expect scene NAME"};
            s.value = v;
            // Filling valueText lets a kept name stand here as it may after "==".
            s.valueText = v;
            c = rest;
            return;
        }
    }
    // "expect pointer shown" / "expect pointer hidden".
    if (!notFlag && first == "pointer") {
        // Rewritten as a comparison of the engine value pointerVisible, so the step is an ordinary
        // Expect and needs no kind of its own.
        Cursor rest = afterFirst;
        const std::string w = rest.word("shown or hidden");
        if (w != "shown" && w != "hidden" && w != "visible")
            throw BadLine{"expected expect pointer shown (or hidden)" + didYouMean(w, {"shown", "hidden"})};
        rest.end();
        s.kind = ScriptStep::Kind::Expect;
        s.path = FieldPath{};
        s.path.field = "pointerVisible";
        s.path.text = "pointerVisible";
        s.op = "==";
        // "shown" and "visible" both give true; the test above has left "hidden" as the only other
        // word.
        s.value = w != "hidden";
        c = rest;
        return;
    }
    // "expect ads interstitial loads == 2" is "expect ads.interstitial.loads == 2".
    if (!notFlag && first == "ads") {
        Cursor rest = afterFirst;
        std::string what = rest.word("an ad kind or initialized / showing");
        // "initialized" and "showing" belong to the ads as a whole and stand alone. Any other word
        // is an ad kind and needs one more: "interstitial" and "loads" join to
        // "interstitial.loads".
        if (what != "initialized" && what != "showing") what += "." + rest.word("what of the ad kind");
        s.kind = ScriptStep::Kind::Expect;
        s.path = fieldPath("ads." + what);
        const std::string r = rest.rest();
        if (r.empty()) {
            s.value = true;
            return;
        }
        parseComparison(r, s);
        return;
    }
    if (first == "shown" || first == "hidden") {
        c = afterFirst;
        s.kind = first == "shown" ? ScriptStep::Kind::ExpectShown : ScriptStep::Kind::ExpectHidden;
        s.object = c.path("an object path", "", true);
        c.end();
        return;
    }
    if (first == "log" || first == "sound") c = afterFirst;
    if (first == "log") {
        s.kind = ScriptStep::Kind::ExpectLog;
        // Quoted exactly, or the rest of the line as written; then count, since, before/after.
        const std::string text = c.rest();
        if (text.empty()) throw BadLine{"expected the log line: expect log \"text\""};
        // Reads the details after the log text into whichever step it is given. The unquoted case
        // uses this to try a reading on a copy.
        auto options = [](ScriptStep& st, const std::string& tail) {
            Cursor o(tail);
            while (!o.done()) {
                const std::string key = o.word("count, since, before or after");
                if (countOrSince(o, key, st)) continue;
                if (key == "before" || key == "after") {
                    if (!st.before.empty()) throw BadLine{"one before/after per line"};
                    // Takes everything left on the line, so "count" and "since" have to stand
                    // ahead of "before" or "after".
                    const std::string other = trim(o.rest());
                    const std::string t = other.starts_with('"') ? quotedText(other) : other;
                    if (t.empty()) throw BadLine{"expected the other log line after " + key};
                    if (key == "before") {
                        st.before = t;
                    } else {
                        // "B after A" is stored as "A before B": the line named first moves to
                        // `before` and the other becomes the value. One order is then enough to
                        // express both.
                        st.before = st.value.get<std::string>();
                        st.value = t;
                    }
                    continue;
                }
                throw BadLine{"unknown log detail \"" + key + "\"" +
                              didYouMean(key, {"count", "since", "before", "after"})};
            }
        };
        if (text.front() == '"') {
            size_t close = std::string::npos;
            // Looks for the first quote without a backslash before it, so an escaped quote may be
            // part of the log text.
            for (size_t i = 1; i < text.size(); ++i)
                if (text[i] == '"' && text[i - 1] != '\\') {
                    close = i;
                    break;
                }
            if (close == std::string::npos) throw BadLine{"expected a \"quoted text\""};
            s.value = quotedText(text.substr(0, close + 1));
            options(s, text.substr(close + 1));
            return;
        }
        // Unquoted: the details start at the first of their words after which the rest reads.
        s.value = text;
        // Tries each blank as the end of the text. For "Wave count 3 done count == 2" the first
        // "count" has no operator after it and is passed over. The second one reads to the end, so
        // the text is "Wave count 3 done".
        for (size_t pos = text.find(' '); pos != std::string::npos; pos = text.find(' ', pos + 1)) {
            const std::string tail = trim(text.substr(pos));
            if (!tail.starts_with("count") && !tail.starts_with("since") && !tail.starts_with("before") &&
                !tail.starts_with("after"))
                continue;
            // options() may change a step before it throws, so each try works on a copy and `s` is
            // replaced only by one that succeeded.
            ScriptStep trial = s;
            trial.value = trim(text.substr(0, pos));
            try {
                options(trial, tail);
            } catch (const BadLine&) {
                continue;
            }
            s = std::move(trial);
            return;
        }
        // No tail read as details, so the whole text set above is the log line to look for.
        return;
    }
    if (first == "sound") {
        s.kind = ScriptStep::Kind::ExpectSound;
        s.clip = c.word("a clip name");
        while (!c.done()) {
            const std::string key = c.word("pitch, volume, count or since");
            // One value (within 0.001) or a range "0.8..1.2".
            auto valueOrRange = [&](const char* what, std::optional<double>& v, std::optional<double>& max) {
                const std::string w = c.word(what);
                // "0.8..1.2" splits at the two dots into 0.8 and 1.2. A single value leaves `max`
                // empty, which is how a range is told apart from it. A range with its ends
                // reversed is refused.
                const size_t dots = w.find("..");
                double a = 0, b = 0;
                if (dots == std::string::npos) {
                    if (!toNumber(w, a)) throw BadLine{std::string("expected ") + what + ", got \"" + w + "\""};
                    v = a;
                    return;
                }
                if (!toNumber(w.substr(0, dots), a) || !toNumber(w.substr(dots + 2), b) || b < a)
                    throw BadLine{std::string("expected ") + what + " range LOW..HIGH, got \"" + w + "\""};
                v = a;
                max = b;
            };
            if (countOrSince(c, key, s)) continue;
            if (key == "pitch")
                valueOrRange("a pitch", s.pitch, s.pitchMax);
            else if (key == "volume")
                valueOrRange("a volume", s.volume, s.volumeMax);
            else
                throw BadLine{"unknown sound detail \"" + key + "\"" +
                              didYouMean(key, {"pitch", "volume", "count", "since"})};
        }
        return;
    }
    s.kind = ScriptStep::Kind::Expect;
    // The comparison may touch the path and the value: "count==500", "count >=1".
    const std::string pathText = c.path("what to expect", "=!<>~", false);
    // What path() left over starts with the operator, or is empty for a bare flag.
    std::string rest = c.rest();
    s.path = fieldPath(pathText);
    rest = trim(rest);
    if (rest.empty()) {
        // "expect Player/playerController.isDead": the value must be true ("expect not ...": false).
        s.op.clear();
        // The wanted boolean goes into the value and op stays empty: true for a bare path, false
        // after "not".
        s.value = !notFlag;
        return;
    }
    if (notFlag) throw BadLine{"expect not PATH takes no comparison: it checks that the flag is false"};
    parseComparison(rest, s);
}

// "prefs set KEY VALUE", "prefs delete KEY", "prefs clear".
void parsePrefs(Cursor& c, ScriptStep& s) {
    // prefsAction is 0 for set, 1 for delete and 2 for clear. parseLine() uses this for timed
    // steps and parseSetupLine() for those without a time.
    s.kind = ScriptStep::Kind::Prefs;
    const std::string what = c.word("set, delete or clear");
    if (what == "set") {
        s.prefsAction = 0;
        s.key = c.word("a prefs key");
        // The '=' is optional, and is recognised only as a word by itself.
        c.accept("=");
        s.valueText = c.rest();
        s.value = parseValue(s.valueText);
        // parseValue() turns 1 2 3 into a list, which is refused here. Written in quotes it stays
        // a text and is accepted.
        if (!s.value.is_number() && !s.value.is_string() && !s.value.is_boolean())
            throw BadLine{"a prefs value is a whole number, a real or a text"};
    } else if (what == "delete") {
        s.prefsAction = 1;
        s.key = c.word("a prefs key");
        c.end();
    } else if (what == "clear") {
        s.prefsAction = 2;
        c.end();
    } else {
        throw BadLine{"expected prefs set KEY VALUE, prefs delete KEY or prefs clear" +
                      didYouMean(what, {"set", "delete", "clear"})};
    }
}

// Reads one timed step. Every branch either takes the whole line or throws BadLine, and a
// half-filled step is dropped with the exception, so callers see only complete ones.
ScriptStep parseLine(const std::string& body, int line) {
    ScriptStep s;
    s.line = line;
    Cursor c(body);
    const std::string at = c.word("\"at SECONDS step ...\"");
    if (at != "at") throw BadLine{"expected \"at SECONDS step ...\", got \"" + at + "\""};
    s.at = c.seconds("a time in seconds after \"at\"");
    if (s.at < 0) throw BadLine{"times cannot be negative"};
    // Kept without the "at SECONDS" part and before the step word is consumed, so it holds the
    // step as it was written.
    s.text = c.peekRest();
    const std::string step = c.word("a step after the time");
    using K = ScriptStep::Kind;
    if (step == "press" || step == "hold") {
        s.kind = step == "press" ? K::Press : K::Hold;
        inputTarget(c.word("a key (F, Space, pad.South, button.Hotbar ...)"), s);
        if (s.kind == K::Hold) {
            // The word "for" may be left out: "hold F 2" and "hold F for 2s" give the same step.
            c.accept("for");
            s.duration = c.seconds("how many seconds to hold");
            if (s.duration <= 0) throw BadLine{"a hold needs a positive time"};
        }
        c.end();
    } else if (step == "stick") {
        s.kind = K::Stick;
        const std::string which = c.word("left, right or touch");
        if (which == "left")
            s.stick = 0;
        else if (which == "right")
            s.stick = 1;
        else if (which == "touch")
            s.stick = 2;
        else
            throw BadLine{"unknown stick \"" + which + "\"" + didYouMean(which, {"left", "right", "touch"})};
        // Must come before the two numbers, so that "[0.5, 1]" reads as 0.5 and 1.
        c.looseNumberLists();
        s.x = c.number("the stick's x");
        s.y = c.number("the stick's y");
        // Tested separately so the message can show the missing "for SECONDS"; seconds() alone
        // would only say that a number was expected.
        if (c.done()) throw BadLine{"expected \"for SECONDS\" after the stick values"};
        c.accept("for");
        s.duration = c.seconds("how many seconds");
        if (s.duration <= 0) throw BadLine{"a stick needs a positive time"};
        c.end();
    } else if (step == "gamepad") {
        s.kind = K::Gamepad;
        const std::string w = c.word("connect or disconnect");
        if (w != "connect" && w != "disconnect")
            throw BadLine{"expected connect or disconnect" + didYouMean(w, {"connect", "disconnect"})};
        s.connect = w == "connect";
        c.end();
    } else if (step == "scroll") {
        s.kind = K::Scroll;
        s.y = c.number("a scroll amount");
        if (!c.done()) {
            // One number is the vertical amount. With two the first turns out to be horizontal, so
            // "scroll 1 -3" moves 1 from y to x and then reads -3 into y.
            s.x = s.y;
            s.y = c.number("a vertical scroll amount");
        }
        c.end();
    } else if (step == "expect") {
        parseExpect(c, s);
    } else if (step == "print") {
        s.kind = K::Print;
        s.path = fieldPath(c.path("a field path", "", false));
        c.end();
    } else if (step == "set") {
        s.kind = K::Set;
        // "PATH = VALUE", also written "PATH=VALUE".
        s.path = fieldPath(c.path("a field path", "=", false));
        const std::string rest = c.rest();
        // path() stops at the '=' without taking it, so it must be the first character here. "=="
        // is a comparison, and is refused so that an "expect" typed as "set" does not assign.
        if (!rest.starts_with('=') || rest.starts_with("==")) throw BadLine{"expected \"set PATH = VALUE\""};
        s.valueText = trim(rest.substr(1));
        s.value = parseValue(s.valueText);
        // Applies only to an object's own value. A component may have a field called "shown", and
        // that can be set.
        if (s.path.component.empty() && s.path.field == "shown")
            throw BadLine{"\"shown\" follows the parents; set \"active\" instead"};
    } else if (step == "call") {
        s.kind = K::Call;
        // "call Path/component.operation", then perhaps one argument: 0.5, true, "text" or a word.
        std::string op, arg;
        if (c.peekRest().starts_with('"')) {
            op = c.word("Path/component.operation");
            arg = c.rest();
        } else {
            const std::string all = c.rest();
            op = all;
            for (size_t i = 0; i < all.size(); ++i) {
                if (!std::isspace(static_cast<unsigned char>(all[i]))) continue;
                FieldPath p;
                // Object names may hold blanks, so the operation ends at the first blank before
                // which the text is a valid component path. In "Main Camera/FollowCamera.follow
                // 0.5" the text "Main" fails and the longer one up to "follow" fits, provided that
                // component type is registered. If none fits, `op` stays the entire text and
                // fieldPath() below reports it.
                if (parseFieldPath(all.substr(0, i), p).empty() && !p.component.empty()) {
                    op = all.substr(0, i);
                    arg = trim(all.substr(i));
                    break;
                }
            }
        }
        // Removed first, so that empty brackets mean no argument and do not reach the branch
        // below.
        if (op.ends_with("()")) op.resize(op.size() - 2);
        if (op.size() > 2 && op.back() == ')' && op.find('(') != std::string::npos) {
            // "call X.Op(0.5)" as a binding writes it.
            const size_t open = op.find('(');
            if (!arg.empty()) throw BadLine{"give the argument once: call PATH.op VALUE"};
            // For "X.Op(0.5)" the bracket is at 4 and the length is 9, so 3 characters from
            // position 5 are taken: "0.5".
            arg = op.substr(open + 1, op.size() - open - 2);
            op.resize(open);
        }
        s.path = fieldPath(op);
        // An operation belongs to a component and has no parts, so object values such as
        // "Player.position" and a trailing ".x" are refused.
        if (s.path.component.empty() || !s.path.parts.empty()) throw BadLine{"expected call Path/component.operation"};
        if (!arg.empty()) {
            s.valueText = arg;
            s.value = parseValue(arg);
            if (!s.value.is_boolean() && !s.value.is_number() && !s.value.is_string())
                throw BadLine{"an operation takes one number, true/false or text, got " + arg};
        }
    } else if (step == "click") {
        s.kind = K::Click;
        s.object = c.path("a UI element path", "", true);
        c.end();
    } else if (step == "teleport") {
        s.kind = K::Teleport;
        // The object path (spaces allowed), then the last three numbers.
        c.looseNumberLists();
        std::vector<std::string> words;
        for (Cursor w(c.rest()); !w.done();) words.push_back(w.word("a word"));
        double xyz[3] = {};
        size_t numbers = 0;
        // Counts numbers from the end of the line, filling z, then y, then x. "Crow 2 10 0 -3"
        // therefore gives 10, 0, -3 and leaves "Crow 2" as the object, although that name ends in
        // a digit.
        while (numbers < 3 && numbers < words.size() && toNumber(words[words.size() - 1 - numbers], xyz[2 - numbers]))
            ++numbers;
        // The message names the first thing missing. "Player 1 2" has two numbers, so z is asked
        // for. "1 2 3" has all three but nothing before them, so the object path is.
        if (numbers < 3 || words.size() == 3) {
            static const char* const axis[] = {"x", "y", "z"};
            throw BadLine{std::string("expected ") + (words.size() <= numbers ? "an object path" : axis[numbers]) +
                          " (teleport PATH X Y Z)"};
        }
        // The words before the three numbers are joined again with single blanks.
        for (size_t i = 0; i + 3 < words.size(); ++i) s.object += (i ? " " : "") + words[i];
        s.x = xyz[0], s.y = xyz[1], s.z = xyz[2];
    } else if (step == "keep") {
        // "keep A = PATH": the value now, for later values "A", "A + 3".
        s.kind = K::Keep;
        s.keepName = c.word("a name: keep NAME = PATH");
        // parseScript() compares the first word of a value with the kept names. A name must
        // therefore be one word, and as it cannot start with a digit, a number is not mistaken for
        // it.
        if (s.keepName.empty() || !(std::isalpha(static_cast<unsigned char>(s.keepName[0])) || s.keepName[0] == '_') ||
            !std::all_of(s.keepName.begin(), s.keepName.end(),
                         [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; }))
            throw BadLine{"a kept name is a word of letters, digits and _: keep A = PATH"};
        // accept() takes whole words only, so the '=' needs blanks on both sides.
        if (!c.accept("=")) throw BadLine{"expected keep NAME = PATH"};
        s.path = fieldPath(c.path("a field path", "", false));
        c.end();
    } else if (step == "prefs") {
        parsePrefs(c, s);
    } else if (step == "spawn") {
        // "spawn Crow at 3 0 1", "spawn Crow as Crow2 at 3 0 1 under Farm".
        s.kind = K::Spawn;
        s.prefab = c.word("a prefab name");
        if (c.accept("as")) s.object = c.word("the new object's name");
        if (!c.accept("at")) throw BadLine{"expected spawn PREFAB at X Y Z"};
        std::string rest = c.rest();
        // The parent is cut off before the numbers are read, and its name may hold blanks. 7 is
        // the length of " under ", so "3 0 1 under Farm" leaves "3 0 1" and the parent "Farm".
        if (const size_t under = rest.find(" under "); under != std::string::npos) {
            s.parent = trim(rest.substr(under + 7));
            rest = rest.substr(0, under);
            if (s.parent.empty()) throw BadLine{"expected a parent path after \"under\""};
        }
        Cursor xyz(rest);
        xyz.looseNumberLists();
        s.x = xyz.number("x");
        s.y = xyz.number("y");
        s.z = xyz.number("z");
        // Reports anything after z, such as a fourth number.
        xyz.end();
    } else if (step == "screenshot") {
        s.kind = K::Screenshot;
        s.file = c.rest();
        if (s.file.size() >= 2 && s.file.front() == '"' && s.file.back() == '"') s.file = quotedText(s.file);
        if (s.file.empty()) throw BadLine{"expected a file: screenshot FILE.png"};
    } else {
        throw BadLine{"unknown step \"" + step + "\"" + didYouMean(step, kSteps)};
    }
    return s;
}

// A step written without a time: "prefs set KEY VALUE", done before the scene loads.
ScriptStep parseSetupLine(const std::string& body, int line) {
    ScriptStep s;
    s.line = line;
    s.text = body;
    Cursor c(body);
    const std::string step = c.word("a step");
    // parseScript() sends every line here that does not start with "at", so a forgotten time is
    // the likely cause and the message shows the timed form.
    if (step != "prefs") throw BadLine{"expected \"at SECONDS step ...\", got \"" + step + "\""};
    parsePrefs(c, s);
    return s;
}

}  // namespace

// Returns an empty string on success and otherwise the reason; `out` may be partly filled then.
// "Main Camera/FollowCamera.offset[2]" gives object "Main Camera", component "FollowCamera", field
// "offset" and part "2" when that component type is registered. Engine values are tried first,
// then component fields, then an object's own values.
std::string parseFieldPath(std::string_view text, FieldPath& out) {
    out = {};
    out.text = std::string(text);
    if (isEngineValue(text)) {
        out.field = std::string(text);
        return {};
    }
    // The valid ads values have returned above, so this one is misspelt. With a slash in it the
    // text could still be an object path and goes on.
    if (text.starts_with("ads.") && text.find('/') == std::string_view::npos)
        return "\"" + std::string(text) + "\": expected ads.KIND.VALUE, ads.initialized or ads.showing" +
               didYouMean(text.substr(text.rfind('.') + 1), kAdValues);
    // The last slash ends the parents, and the first dot after it ends the object or component
    // name. Parent names may thus hold dots: "Lv.2/Crow.position" means the object "Lv.2/Crow".
    const size_t slash = text.rfind('/');
    const std::string prefix(slash == std::string_view::npos ? std::string_view() : text.substr(0, slash));
    const std::string_view seg = slash == std::string_view::npos ? text : text.substr(slash + 1);
    const size_t dot = seg.find('.');
    if (dot == std::string_view::npos || dot == 0)
        return "expected Path/component.field or Path.position, got \"" + std::string(text) + "\"";
    const std::string head(seg.substr(0, dot));
    std::string_view tail = seg.substr(dot + 1);
    // The field name, then .x / [2] parts.
    size_t end = 0;
    while (end < tail.size() && tail[end] != '.' && tail[end] != '[') ++end;
    out.field = std::string(tail.substr(0, end));
    tail.remove_prefix(end);
    // Each turn removes one ".x" or "[2]" from the front and stores it without its dot or
    // brackets. A part that asIndex() cannot turn into an index is an error, so nested field names
    // are not accepted.
    while (!tail.empty()) {
        if (tail[0] == '.') {
            size_t e = 1;
            while (e < tail.size() && tail[e] != '.' && tail[e] != '[') ++e;
            out.parts.emplace_back(tail.substr(1, e - 1));
            tail.remove_prefix(e);
        } else {
            const size_t close = tail.find(']');
            if (close == std::string_view::npos) return "missing ']' in \"" + std::string(text) + "\"";
            out.parts.emplace_back(tail.substr(1, close - 1));
            tail.remove_prefix(close + 1);
        }
        size_t ignored = 0;
        if (out.parts.back().empty() || !asIndex(out.parts.back(), ignored))
            return "bad part \"" + out.parts.back() + "\" in \"" + std::string(text) +
                   "\" (use .x .y .z .r .g .b .a or [N])";
    }
    if (out.field.empty()) return "expected a field name after '.' in \"" + std::string(text) + "\"";
    // A component needs an object path before it. This is tested before the object values, so
    // where the last name is a registered type, "position" means that component's field.
    if (!prefix.empty() && TypeRegistry::find(head)) {
        out.object = prefix;
        out.component = head;
        return {};
    }
    if (std::find(kBuiltins.begin(), kBuiltins.end(), out.field) != kBuiltins.end()) {
        // The last name was no component type, so it belongs to the object: "Farm/Crow.position"
        // gives "Farm/Crow", and component stays empty.
        out.object = prefix.empty() ? head : prefix + "/" + head;
        return {};
    }
    if (prefix.empty()) {
        if (head == "ads")
            return "\"" + std::string(text) + "\": expected ads.KIND.VALUE" + didYouMean(out.field, kAdValues);
        return "\"" + std::string(text) + "\": expected Path/component.field, or an object value" +
               didYouMean(out.field, kBuiltins);
    }
    return "unknown component type \"" + head + "\"" + didYouMean(head, TypeRegistry::names());
}

namespace {
// "# scene: Game", "# frame-time: 0.02", "# seed: 7", "# ads-config: ads-fail.json" in the comments at the top.
void headerLine(const std::string& raw, Script& script) {
    if (!raw.starts_with('#')) return;
    const std::string body = trim(std::string_view(raw).substr(1));
    const size_t colon = body.find(':');
    // A comment without a colon is plain prose. Unknown keys are ignored further down as well, so
    // "# note: ..." does no harm.
    if (colon == std::string::npos) return;
    std::string key = trim(std::string_view(body).substr(0, colon));
    const std::string value = trim(std::string_view(body).substr(colon + 1));
    // Case, dashes and blanks do not count in a key: "Frame-Time" and "frame time" both become
    // "frametime".
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::tolower(ch); });
    std::erase(key, '-');
    std::erase(key, ' ');
    if (key == "scene") {
        script.scene = value;
    } else if (key == "frametime") {
        double d = 0;
        std::string v = value;
        if (v.size() > 1 && v.back() == 's') v.pop_back();
        if (!toNumber(v, d) || d <= 0) throw BadLine{"# frame-time: needs a positive number of seconds"};
        script.frameTime = d;
    } else if (key == "seed") {
        unsigned long long n = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // from_chars() into an unsigned number refuses an empty value, a minus sign and an
        // overflow. Comparing `p` with the end refuses "7x", of which only the 7 was read.
        if (ec != std::errc() || p != value.data() + value.size()) throw BadLine{"# seed: needs a whole number"};
        script.seed = n;
    } else if (key == "adsconfig") {
        script.adsConfig = value;
    }
}
}  // namespace

// Reads setup lines and timed steps, then resolves kept names, then sorts by time. Errors are
// collected over the whole text, so a writer sees all of them at once, and any error means no
// script is returned.
std::optional<Script> parseScript(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
    Script script;
    script.file = file;
    std::istringstream in{std::string(text)};
    std::string raw;
    int line = 0;
    // The caller's list may already hold errors from elsewhere; only those added after this point
    // make this script fail.
    const size_t before = errors.size();
    bool header = true;
    while (std::getline(in, raw)) {
        ++line;
        const std::string body = trim(stripComment(raw));
        try {
            if (body.empty()) {
                // Empty after stripping means blank or a comment, so the raw line is passed on.
                // Blank lines do not end the header; the first real line does, even if it turns
                // out to be bad.
                if (header) headerLine(trim(raw), script);
                continue;
            }
            header = false;
            if (body.starts_with("at ") || body == "at")
                script.steps.push_back(parseLine(body, line));
            else
                script.setup.push_back(parseSetupLine(body, line));
        } catch (const BadLine& b) {
            errors.push_back(file + ":" + std::to_string(line) + ": " + b.why);
        }
    }
    // Values that name a kept one: "A", "A + 3".
    std::vector<std::string> kept;
    // Names are gathered before any value is looked at, because a step lower in the file may have
    // an earlier time than one above it.
    for (const auto& st : script.steps)
        if (st.kind == ScriptStep::Kind::Keep) kept.push_back(st.keepName);
    for (auto& st : script.steps) {
        if (st.kind != ScriptStep::Kind::Expect && st.kind != ScriptStep::Kind::Set) continue;
        // Steps without a written value, such as a bare flag check, have nothing to resolve.
        if (kept.empty() || st.valueText.empty()) continue;
        Cursor v(st.valueText);
        std::string name;
        try {
            name = v.word("a name");
        } catch (const BadLine& b) {  // a value such as a lone '"': an error of its line, not a crash
            errors.push_back(file + ":" + std::to_string(st.line) + ": " + b.why);
            continue;
        }
        // Not a kept name, so the value stays as parsed. The name must be a word by itself: "A +
        // 3" is recognised but "A+3" is not.
        if (std::find(kept.begin(), kept.end(), name) == kept.end()) continue;
        st.valueRef = name;
        if (v.done()) continue;
        std::string rest = v.rest();
        // done() was false, so the rest has at least one character. For "A + 3" it is "+ 3",
        // giving the operator '+' and the operand 3.
        const char op = rest[0];
        double operand = 0;
        if (std::string_view("+-*/").find(op) == std::string_view::npos || !toNumber(trim(rest.substr(1)), operand)) {
            errors.push_back(file + ":" + std::to_string(st.line) + ": expected " + name + ", or " + name +
                             " + - * / a number, got \"" + st.valueText + "\"");
            continue;
        }
        st.refOp = op;
        st.refOperand = operand;
    }
    if (errors.size() != before) return std::nullopt;
    // A stable sort keeps steps with equal times in file order, so "set" and then "expect" at the
    // same second stay that way round. Setup steps have no time and are left in the order written.
    std::stable_sort(script.steps.begin(), script.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
    return script;
}

}  // namespace dusk
