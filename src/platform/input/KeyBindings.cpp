/*
 * Keeps one list of physical keys and one of pad buttons, each parallel to a fixed table of slots:
 * entry i is what stands for slot i now. Lookups go through the index in that table, in either
 * direction. A single rebind swaps two entries, while text is parsed into a fresh copy of the
 * defaults that replaces the list only once all of it has passed. Both ways keep the entries free
 * of duplicates, which the reverse lookup relies on. The version counter is shared by keys and
 * pads and moves only when a list really changes.
 */
#include "platform/input/KeyBindings.h"

#include <algorithm>
#include <sstream>

namespace dusk {
namespace {
// The position in this table is the index into keys_, and the table is also the default binding,
// so a new slot starts out bound to itself. An entry must not appear twice: indexIn would find
// only the first, and readPairs would refuse every text because two slots share a key.
constexpr Key kKeySlots[] = {Key::W,    Key::S,      Key::A, Key::D,        Key::Up,        Key::Down,
                             Key::Left, Key::Right,  Key::F, Key::Space,    Key::LeftShift, Key::R,
                             Key::Tab,  Key::Escape, Key::P, Key::Backspace};
constexpr PadButton kPadSlots[] = {PadButton::South, PadButton::West,   PadButton::East,
                                   PadButton::North, PadButton::Select, PadButton::Start};

template <class T, size_t N>
int indexIn(const T (&table)[N], T v) {
    // A linear scan is enough for tables this small; -1 tells callers that the value is no slot.
    for (size_t i = 0; i < N; ++i)
        if (table[i] == v) return static_cast<int>(i);
    return -1;
}

// Binds slot i of `current` to `physical`, swapping with the slot that held it.
template <class T, size_t N>
std::optional<T> bindIn(const T (&slots)[N], std::vector<T>& current, int i, T physical, unsigned& version) {
    // A negative index comes from indexIn when the caller's slot is not in the table; it must be
    // caught before the casts to size_t below.
    if (i < 0) return std::nullopt;
    std::optional<T> other;
    for (size_t j = 0; j < N; ++j)
        if (static_cast<int>(j) != i && current[j] == physical) {
            // The other slot takes slot i's old key, so this must run before slot i is
            // overwritten. With defaults, binding F to Space puts F in the Space entry, returns
            // Space, and then puts Space in the F entry.
            current[j] = current[static_cast<size_t>(i)];
            other = slots[j];
        }
    // Binding a slot to the key it already has changes nothing, and a swap counts as one change.
    if (current[static_cast<size_t>(i)] != physical) {
        current[static_cast<size_t>(i)] = physical;
        ++version;
    }
    return other;
}

// "A=B C=D" into pairs of names; false on a malformed word.
bool splitPairs(std::string_view text, std::vector<std::pair<std::string, std::string>>& out, std::string& error) {
    std::istringstream in{std::string(text)};
    std::string word;
    while (in >> word) {
        const auto eq = word.find('=');
        // Refuses a word with no '=', with nothing before it, or with nothing after it, such as
        // "F", "=E" and "F=". The split is at the first '=', so "F=E=R" gives the key name "E=R",
        // which is left to the name lookup.
        if (eq == std::string::npos || eq == 0 || eq + 1 == word.size()) {
            error = "\"" + word + "\" is not SLOT=KEY";
            return false;
        }
        out.emplace_back(word.substr(0, eq), word.substr(eq + 1));
    }
    return true;
}

// Applies the pairs to a copy of the defaults; every physical key at most once.
template <class T, size_t N, class FromName, class Name>
bool readPairs(std::string_view text, const T (&slots)[N], std::vector<T>& current, FromName fromName, Name name,
               std::string& error) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!splitPairs(text, pairs, error)) return false;
    // Starting from the defaults rather than from `current` means that the text describes the
    // whole binding: slots it leaves out go back to their own keys.
    std::vector<T> next(slots, slots + N);
    std::vector<bool> set(N, false);
    for (auto& [slotName, keyName] : pairs) {
        std::optional<T> slot = fromName(slotName), physical = fromName(keyName);
        const int i = slot ? indexIn(slots, *slot) : -1;
        if (i < 0) {
            error = "\"" + slotName + "\" is not a bindable input";
            return false;
        }
        if (!physical) {
            error = "\"" + keyName + "\" is not a key or button name";
            return false;
        }
        // Catches one slot named twice, as in "F=E F=R", where the later pair would otherwise
        // silently win.
        if (set[static_cast<size_t>(i)]) {
            error = std::string(name(*slot)) + " is bound twice";
            return false;
        }
        set[static_cast<size_t>(i)] = true;
        next[static_cast<size_t>(i)] = *physical;
    }
    // Slots not named keep their own key unless a named one took it: that would stand for two.
    for (size_t a = 0; a < N; ++a)
        for (size_t b = a + 1; b < N; ++b)
            if (next[a] == next[b]) {
                // Checked only after all pairs are in, so a swap like "F=Space Space=F" passes
                // although its first half alone clashes. "F=Space" by itself fails, because the
                // Space slot still holds Space; "F=E R=E" fails as well.
                error = std::string(name(next[a])) + " stands for both " + name(slots[a]) + " and " + name(slots[b]);
                return false;
            }
    // The only write to `current`; each failure above returns before it, which leaves the old
    // bindings whole.
    current = std::move(next);
    return true;
}

template <class T, size_t N, class Name>
std::string writePairs(const T (&slots)[N], const std::vector<T>& current, Name name) {
    std::string out;
    for (size_t i = 0; i < N; ++i) {
        // Defaults can be left out because readPairs fills them in again. A swap changes two
        // entries, so both halves are written and the text reads back without a clash.
        if (current[i] == slots[i]) continue;
        if (!out.empty()) out += ' ';
        out += std::string(name(slots[i])) + "=" + name(current[i]);
    }
    return out;
}

std::optional<Key> keyNamed(const std::string& n) {
    const Key k = keyFromName(n);
    return k == Key::Unknown ? std::nullopt : std::optional<Key>(k);
}
// PadButton has no Unknown value to signal failure, so success comes through a separate flag.
std::optional<PadButton> padNamed(const std::string& n) {
    bool ok = false;
    const PadButton b = padButtonFromName(n, &ok);
    return ok ? std::optional<PadButton>(b) : std::nullopt;
}
}  // namespace

std::span<const Key> KeyBindings::keySlots() { return kKeySlots; }
std::span<const PadButton> KeyBindings::padSlots() { return kPadSlots; }
bool KeyBindings::isSlot(Key k) { return indexIn(kKeySlots, k) >= 0; }
bool KeyBindings::isSlot(PadButton b) { return indexIn(kPadSlots, b) >= 0; }
std::vector<Key> KeyBindings::defaultKeys() { return {std::begin(kKeySlots), std::end(kKeySlots)}; }
std::vector<PadButton> KeyBindings::defaultPads() { return {std::begin(kPadSlots), std::end(kPadSlots)}; }

Key KeyBindings::key(Key slot) const {
    const int i = indexIn(kKeySlots, slot);
    // Passing other keys through lets callers ask for any key: Enter is no slot and comes back as
    // Enter.
    return i < 0 ? slot : keys_[static_cast<size_t>(i)];
}

PadButton KeyBindings::pad(PadButton slot) const {
    const int i = indexIn(kPadSlots, slot);
    return i < 0 ? slot : pads_[static_cast<size_t>(i)];
}

// The reverse of key(). Once F is bound to E, E gives F, while F itself gives nothing unless
// another slot has taken it.
std::optional<Key> KeyBindings::slotOf(Key physical) const {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == physical) return kKeySlots[i];
    return std::nullopt;
}

std::optional<PadButton> KeyBindings::slotOf(PadButton physical) const {
    for (size_t i = 0; i < pads_.size(); ++i)
        if (pads_[i] == physical) return kPadSlots[i];
    return std::nullopt;
}

std::optional<Key> KeyBindings::bind(Key slot, Key physical) {
    // These two enum values are no real keys. Stored in a slot, they would leave it with nothing
    // to press.
    if (physical == Key::Unknown || physical == Key::Count) return std::nullopt;
    return bindIn(kKeySlots, keys_, indexIn(kKeySlots, slot), physical, version_);
}

std::optional<PadButton> KeyBindings::bind(PadButton slot, PadButton physical) {
    if (physical == PadButton::Count) return std::nullopt;
    return bindIn(kPadSlots, pads_, indexIn(kPadSlots, slot), physical, version_);
}

void KeyBindings::resetKeys() {
    // Returning early keeps the version still, so labels that watch it are not rebuilt for
    // nothing.
    if (keysAreDefault()) return;
    keys_ = defaultKeys();
    ++version_;
}

void KeyBindings::resetPads() {
    if (padsAreDefault()) return;
    pads_ = defaultPads();
    ++version_;
}

bool KeyBindings::keysAreDefault() const { return keys_ == defaultKeys(); }
bool KeyBindings::padsAreDefault() const { return pads_ == defaultPads(); }

std::string KeyBindings::keysText() const { return writePairs(kKeySlots, keys_, keyName); }
std::string KeyBindings::padsText() const { return writePairs(kPadSlots, pads_, padButtonName); }

bool KeyBindings::setKeysText(std::string_view text, std::string& error) {
    // readPairs replaces the whole list even when the text says what is already bound, so the old
    // list is kept to tell whether the version must rise.
    const auto before = keys_;
    if (!readPairs(text, kKeySlots, keys_, keyNamed, keyName, error)) return false;
    if (keys_ != before) ++version_;
    return true;
}

bool KeyBindings::setPadsText(std::string_view text, std::string& error) {
    const auto before = pads_;
    if (!readPairs(text, kPadSlots, pads_, padNamed, padButtonName, error)) return false;
    if (pads_ != before) ++version_;
    return true;
}

std::string keyLabel(Key k) {
    switch (k) {
        case Key::Escape:
            return "ESC";
        case Key::LeftShift:
            return "L-SHIFT";
        case Key::RightShift:
            return "R-SHIFT";
        case Key::LeftCtrl:
            return "L-CTRL";
        case Key::RightCtrl:
            return "R-CTRL";
        case Key::LeftAlt:
            return "L-ALT";
        case Key::RightAlt:
            return "R-ALT";
        case Key::Backspace:
            return "BACKSPACE";
        case Key::Unknown:
        case Key::Count:
            return "?";
        default:
            break;
    }
    // Relies on Num0 to Num9 being consecutive in the enum: Num7 is 7 past Num0 and gives "7".
    if (k >= Key::Num0 && k <= Key::Num9)
        return std::string(1, static_cast<char>('0' + (static_cast<int>(k) - static_cast<int>(Key::Num0))));
    std::string s = keyName(k);
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string padLabel(PadButton b) {
    switch (b) {
        case PadButton::DpadUp:
            return "D-PAD UP";
        case PadButton::DpadDown:
            return "D-PAD DOWN";
        case PadButton::DpadLeft:
            return "D-PAD LEFT";
        case PadButton::DpadRight:
            return "D-PAD RIGHT";
        case PadButton::LeftShoulder:
            return "L-SHOULDER";
        case PadButton::RightShoulder:
            return "R-SHOULDER";
        case PadButton::LeftStick:
            return "L-STICK";
        case PadButton::RightStick:
            return "R-STICK";
        default:
            break;
    }
    // Buttons without a case above use their stored name in capitals, so South reads "SOUTH".
    std::string s = padButtonName(b);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace dusk
