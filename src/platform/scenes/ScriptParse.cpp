// Scenario scripts: from text to steps. Every bad line is reported with why.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/core/Reflect.h"
#include "platform/input/InputState.h"
#include "platform/scenes/FieldJson.h"
#include "platform/scenes/NearestName.h"
#include "platform/scenes/ScenarioScript.h"
#include "platform/scenes/ScriptInternal.h"

namespace dusk {
namespace script {

const std::vector<std::string> kBuiltins = {"name",     "tag",           "active",   "shown",
                                            "position", "localPosition", "rotation", "scale"};

std::string trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

bool toNumber(std::string_view s, double& out) {
    if (s.empty()) return false;
    const std::string str(s);
    char* end = nullptr;
    out = std::strtod(str.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// "#7b9a5a" or "#7b9a5aff" as a whole word at `at`.
bool hexColourAt(std::string_view line, size_t at) {
    size_t n = 0;
    while (at + 1 + n < line.size() && std::isxdigit(static_cast<unsigned char>(line[at + 1 + n]))) ++n;
    const size_t end = at + 1 + n;
    return (n == 6 || n == 8) && (end == line.size() || std::isspace(static_cast<unsigned char>(line[end])));
}

// Cuts a trailing "# comment" that is not inside quotes. A colour written as a
// value ("= #7b9a5a") is not a comment.

}  // namespace script

namespace {
using namespace script;

const std::vector<std::string> kSteps = {"press", "hold", "stick", "gamepad", "scroll",  "expect",
                                         "print", "set",  "call",  "click",   "teleport"};
const std::vector<std::string> kVirtual = {"Start", "Hotbar", "Plant"};

std::string stripComment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
        if (line[i] != '#' || quoted) continue;
        const bool afterValueStart = i > 0 &&
                                     (std::isspace(static_cast<unsigned char>(line[i - 1])) || line[i - 1] == '=') &&
                                     !trim(line.substr(0, i)).empty();
        if (afterValueStart && hexColourAt(line, i)) continue;
        return std::string(line.substr(0, i));
    }
    return std::string(line);
}

struct BadLine {
    std::string why;
};

class Cursor {
public:
    explicit Cursor(std::string s) : s_(std::move(s)) {}
    bool done() {
        skip();
        return i_ >= s_.size();
    }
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
        if (w.size() > 1 && (w.back() == 's' || w.back() == 'S')) w.pop_back();
        if (!toNumber(w, d)) throw BadLine{std::string("expected ") + what + ", got \"" + w + "\""};
        return d;
    }
    // Lets the rest of the line write numbers as "10, 0, -3" or "[10, 0, -3]".
    void looseNumberLists() {
        for (size_t k = i_; k < s_.size(); ++k)
            if (s_[k] == ',' || s_[k] == '[' || s_[k] == ']' || s_[k] == '(' || s_[k] == ')') s_[k] = ' ';
    }
    // An object or field path, which may hold spaces without quotes
    // ("Main Camera/FollowCamera.fieldOfView"): it runs to the first of `stopAt`
    // or the end of the line. Spaces may only be in object names, so a field
    // part with a space ("a.count is 5") ends the path at the first space.
    std::string path(const char* what, std::string_view stopAt, bool objectOnly) {
        skip();
        if (i_ >= s_.size() || s_[i_] == '"') return word(what);
        const std::string_view r = std::string_view(s_).substr(i_);
        size_t k = stopAt.empty() ? r.size() : std::min(r.find_first_of(stopAt), r.size());
        while (k > 0 && std::isspace(static_cast<unsigned char>(r[k - 1]))) --k;
        const std::string_view cand = r.substr(0, k);
        bool ok = true;
        if (!objectOnly && cand.find_first_of(" \t") != std::string_view::npos) {
            const size_t slash = cand.rfind('/');
            const std::string_view seg = slash == std::string_view::npos ? cand : cand.substr(slash + 1);
            const size_t dot = seg.find('.');
            ok = dot != std::string_view::npos && seg.substr(dot).find_first_of(" \t") == std::string_view::npos;
        }
        if (!ok) {
            std::string stops(stopAt);
            stops += " \t";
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
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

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
        if (!toNumber(w, d)) return nlohmann::json(text);
        numbers.push_back(d);
    }
    return numbers.size() >= 2 && numbers.size() <= 4 ? numbers : nlohmann::json(text);
}

std::string quotedText(std::string_view text) {
    std::string s = trim(text);
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') throw BadLine{"expected a \"quoted text\""};
    auto j = tryJson(s);
    if (!j.is_string()) throw BadLine{"bad quoted text " + s};
    return j.get<std::string>();
}

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Other names writers use for our keys.
Key keyAlias(std::string_view name) {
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
    std::string padName;
    if (startsWithIgnoreCase(name, "pad."))
        padName = name.substr(4);
    else if (startsWithIgnoreCase(name, "gamepad."))
        padName = name.substr(8);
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
    if (!virtualName.empty() || name == "button.") {
        s.target = 2;
        for (size_t i = 0; i < kVirtual.size(); ++i)
            if (editDistance(virtualName, kVirtual[i]) == 0) {
                s.code = static_cast<int>(i);
                return;
            }
        throw BadLine{"unknown virtual button \"" + virtualName + "\"" + didYouMean(virtualName, kVirtual)};
    }
    s.target = 0;
    Key k = keyFromName(name);
    if (k == Key::Unknown) k = keyAlias(name);
    if (k != Key::Unknown) {
        s.code = static_cast<int>(k);
        return;
    }
    bool padOk = false;
    const PadButton b = padButtonFromName(name, &padOk);
    size_t virtualIndex = kVirtual.size();
    for (size_t i = 0; i < kVirtual.size(); ++i)
        if (editDistance(name, kVirtual[i]) == 0) virtualIndex = i;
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
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) names.push_back(keyName(static_cast<Key>(i)));
    for (auto& n : kVirtual) names.push_back("button." + n);
    for (auto& n : padNames()) names.push_back("pad." + n);
    throw BadLine{"unknown key \"" + name + "\"" + didYouMean(name, names)};
}

FieldPath fieldPath(const std::string& text) {
    FieldPath p;
    std::string why = parseFieldPath(text, p);
    if (!why.empty()) throw BadLine{why};
    return p;
}

void parseExpect(Cursor& c, ScriptStep& s) {
    Cursor afterFirst = c;
    std::string first = afterFirst.word("what to expect");
    // "expect no sound X", "expect no log ...", "expect not shown X".
    if (first == "no" || first == "not") {
        Cursor afterSecond = afterFirst;
        const std::string second = afterSecond.done() ? "" : afterSecond.word("what not to expect");
        if (second == "sound" || second == "log" || second == "shown" || second == "hidden") {
            s.negate = second == "sound" || second == "log";
            first = second == "shown" ? "hidden" : second == "hidden" ? "shown" : second;
            afterFirst = afterSecond;
        }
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
        // Quoted exactly, or the rest of the line as written.
        const std::string text = c.rest();
        if (text.empty()) throw BadLine{"expected the log line: expect log \"text\""};
        s.value = text.front() == '"' ? quotedText(text) : text;
        return;
    }
    if (first == "sound") {
        s.kind = ScriptStep::Kind::ExpectSound;
        s.clip = c.word("a clip name");
        while (!c.done()) {
            const std::string key = c.word("pitch or volume");
            // One value (within 0.001) or a range "0.8..1.2".
            auto valueOrRange = [&](const char* what, std::optional<double>& v, std::optional<double>& max) {
                const std::string w = c.word(what);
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
            if (key == "pitch")
                valueOrRange("a pitch", s.pitch, s.pitchMax);
            else if (key == "volume")
                valueOrRange("a volume", s.volume, s.volumeMax);
            else
                throw BadLine{"unknown sound detail \"" + key + "\"" + didYouMean(key, {"pitch", "volume"})};
        }
        return;
    }
    s.kind = ScriptStep::Kind::Expect;
    // The comparison may touch the path and the value: "count==500", "count >=1".
    const std::string pathText = c.path("what to expect", "=!<>~", false);
    std::string rest = c.rest();
    s.path = fieldPath(pathText);
    rest = trim(rest);
    if (rest.empty()) {
        // "expect Player/playerController.isDead": the value must be true.
        s.op.clear();
        s.value = true;
        return;
    }
    // Longest first, so "<=" is not read as "<".
    static const char* const ops[] = {"==", "!=", "<=", ">=", "~=", "<", ">", "="};
    s.op.clear();
    for (const char* op : ops)
        if (rest.starts_with(op)) {
            s.op = op;
            break;
        }
    if (s.op.empty()) {
        const std::string got = Cursor(rest).word("a comparison");
        throw BadLine{"unknown comparison \"" + got + "\" (use == != < <= > >= or ~=)"};
    }
    // "===", "=<" and the like are typos; after == and != a value may start with '<' ("<sprite=4>").
    const std::string_view typoNext = s.op == "==" || s.op == "!=" ? "=" : "=<>!~";
    if (rest.size() > s.op.size() && typoNext.find(rest[s.op.size()]) != std::string_view::npos) {
        const std::string got = Cursor(rest).word("a comparison");
        throw BadLine{"unknown comparison \"" + got + "\" (use == != < <= > >= or ~=)"};
    }
    rest = trim(rest.substr(s.op.size()));
    if (s.op == "=") s.op = "==";
    if (s.op != "~=") {
        s.value = parseValue(rest);
        s.valueText = rest;
        return;
    }
    // "~= VALUE TOLERANCE"; "tolerance", "+-" or "±" may stand between them.
    for (const char* sep : {"\u00b1", "+-"})
        if (const size_t at = rest.find(sep); at != std::string::npos)
            rest = rest.substr(0, at) + " tolerance " + rest.substr(at + std::string_view(sep).size());
    s.tolerance = 1e-3;
    // A number, a list of numbers, or a "#rrggbb" colour.
    auto approxValue = [](const std::string& text) {
        const std::string t =
            text.size() > 2 && text.front() == '"' && text.back() == '"' ? text.substr(1, text.size() - 2) : text;
        if ((t.size() == 7 || t.size() == 9) && hexColourAt(t, 0)) return nlohmann::json(t);
        return tryJson(text);
    };
    auto whole = approxValue(rest);
    if (whole.is_discarded()) {
        const size_t sp = rest.find_last_of(" \t");
        double tol = 0;
        if (sp == std::string::npos || !toNumber(rest.substr(sp + 1), tol) || tol < 0)
            throw BadLine{"expected ~= VALUE TOLERANCE"};
        s.tolerance = tol;
        rest = trim(rest.substr(0, sp));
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
    if (whole.is_discarded() || !numeric(whole)) throw BadLine{"~= compares numbers or [x, y, z] lists of numbers"};
    s.value = whole;
}

ScriptStep parseLine(const std::string& body, int line) {
    ScriptStep s;
    s.line = line;
    Cursor c(body);
    const std::string at = c.word("\"at SECONDS step ...\"");
    if (at != "at") throw BadLine{"expected \"at SECONDS step ...\", got \"" + at + "\""};
    s.at = c.seconds("a time in seconds after \"at\"");
    if (s.at < 0) throw BadLine{"times cannot be negative"};
    s.text = c.peekRest();
    const std::string step = c.word("a step after the time");
    using K = ScriptStep::Kind;
    if (step == "press" || step == "hold") {
        s.kind = step == "press" ? K::Press : K::Hold;
        inputTarget(c.word("a key (F, Space, pad.South, button.Hotbar ...)"), s);
        if (s.kind == K::Hold) {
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
        c.looseNumberLists();
        s.x = c.number("the stick's x");
        s.y = c.number("the stick's y");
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
        if (!rest.starts_with('=') || rest.starts_with("==")) throw BadLine{"expected \"set PATH = VALUE\""};
        s.valueText = trim(rest.substr(1));
        s.value = parseValue(s.valueText);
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
                if (parseFieldPath(all.substr(0, i), p).empty() && !p.component.empty()) {
                    op = all.substr(0, i);
                    arg = trim(all.substr(i));
                    break;
                }
            }
        }
        if (op.ends_with("()")) op.resize(op.size() - 2);
        if (op.size() > 2 && op.back() == ')' && op.find('(') != std::string::npos) {
            // "call X.Op(0.5)" as a binding writes it.
            const size_t open = op.find('(');
            if (!arg.empty()) throw BadLine{"give the argument once: call PATH.op VALUE"};
            arg = op.substr(open + 1, op.size() - open - 2);
            op.resize(open);
        }
        s.path = fieldPath(op);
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
        while (numbers < 3 && numbers < words.size() && toNumber(words[words.size() - 1 - numbers], xyz[2 - numbers]))
            ++numbers;
        if (numbers < 3 || words.size() == 3) {
            static const char* const axis[] = {"x", "y", "z"};
            throw BadLine{std::string("expected ") + (words.size() <= numbers ? "an object path" : axis[numbers]) +
                          " (teleport PATH X Y Z)"};
        }
        for (size_t i = 0; i + 3 < words.size(); ++i) s.object += (i ? " " : "") + words[i];
        s.x = xyz[0], s.y = xyz[1], s.z = xyz[2];
    } else {
        throw BadLine{"unknown step \"" + step + "\"" + didYouMean(step, kSteps)};
    }
    return s;
}

}  // namespace

std::string parseFieldPath(std::string_view text, FieldPath& out) {
    out = {};
    out.text = std::string(text);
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
    if (!prefix.empty() && TypeRegistry::find(head)) {
        out.object = prefix;
        out.component = head;
        return {};
    }
    if (std::find(kBuiltins.begin(), kBuiltins.end(), out.field) != kBuiltins.end()) {
        out.object = prefix.empty() ? head : prefix + "/" + head;
        return {};
    }
    if (prefix.empty())
        return "\"" + std::string(text) + "\": expected Path/component.field, or an object value" +
               didYouMean(out.field, kBuiltins);
    return "unknown component type \"" + head + "\"" + didYouMean(head, TypeRegistry::names());
}

std::optional<Script> parseScript(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
    Script script;
    script.file = file;
    std::istringstream in{std::string(text)};
    std::string raw;
    int line = 0;
    const size_t before = errors.size();
    while (std::getline(in, raw)) {
        ++line;
        const std::string body = trim(stripComment(raw));
        if (body.empty()) continue;
        try {
            script.steps.push_back(parseLine(body, line));
        } catch (const BadLine& b) {
            errors.push_back(file + ":" + std::to_string(line) + ": " + b.why);
        }
    }
    if (errors.size() != before) return std::nullopt;
    std::stable_sort(script.steps.begin(), script.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
    return script;
}

}  // namespace dusk
