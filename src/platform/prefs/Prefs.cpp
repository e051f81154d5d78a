#include "platform/prefs/Prefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/ReadFile.h"

namespace dusk {
namespace fs = std::filesystem;

namespace {

// "dusk-acre-prefs 1 <crc32 of body, 8 hex> <body length>\n" then the body.
constexpr std::string_view kMagic = "dusk-acre-prefs 1 ";
// Anything bigger was not written by us; refuse it rather than eat memory.
constexpr std::size_t kMaxFileBytes = 64u << 20;
// prefs.corrupt, prefs.corrupt.2, ...: enough for any run of bad luck, not a disk full of them.
constexpr int kMaxCorruptCopies = 20;

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto kCrcTable = makeCrcTable();

bool needsEscape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '\\' || c == '='; }

constexpr char kHex[] = "0123456789abcdef";

void appendEscaped(std::string& out, std::string_view s) {
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (needsEscape(c)) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;  // upper case is not canonical
}

// Strict inverse of appendEscaped: rejects raw bytes that should have been
// escaped and escapes of bytes that should have been raw.
std::optional<std::string> unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == '\\') {
            if (s.size() - i < 4 || s[i + 1] != 'x') return std::nullopt;
            int hi = hexDigit(s[i + 2]), lo = hexDigit(s[i + 3]);
            if (hi < 0 || lo < 0) return std::nullopt;
            auto b = static_cast<unsigned char>(hi * 16 + lo);
            if (!needsEscape(b)) return std::nullopt;
            out += static_cast<char>(b);
            i += 3;
        } else if (needsEscape(c)) {
            return std::nullopt;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string formatInt(int v) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string formatHex32(std::uint32_t v) {
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = kHex[v & 15];
    return s;
}

std::optional<std::uint32_t> parseHex32(std::string_view s) {
    if (s.size() != 8) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : s) {
        int d = hexDigit(c);
        if (d < 0) return std::nullopt;
        v = v << 4 | static_cast<std::uint32_t>(d);
    }
    return v;
}

std::optional<int> parseCanonicalInt(std::string_view s) {
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    if (formatInt(v) != s) return std::nullopt;  // no "+1", "01" or "-0"
    return v;
}

std::optional<Prefs::Value> parseValue(char type, std::string_view text) {
    switch (type) {
        case 'i':
            if (auto v = parseCanonicalInt(text)) return Prefs::Value{*v};
            return std::nullopt;
        case 'f': {
            // Stored as the IEEE bits so every float comes back exactly.
            auto bits = parseHex32(text);
            if (!bits) return std::nullopt;
            float f;
            std::memcpy(&f, &*bits, sizeof f);
            return Prefs::Value{f};
        }
        case 's':
            if (auto v = unescape(text)) return Prefs::Value{std::move(*v)};
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The store's own reading: a path through a plain file (ENOTDIR) holds no store either.
ReadResult readWholeFile(const fs::path& p, std::string& out, int* error = nullptr) {
    std::string why;
    int err = 0;
    const ReadResult r = readFileText(p, out, why, kMaxFileBytes, &err);
    if (r == ReadResult::Error && err == ENOTDIR) return ReadResult::Missing;
    if (error) *error = err;
    return r;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

fs::path withSuffix(const fs::path& p, const char* suffix) {
    fs::path r = p;
    r += suffix;
    return r;
}

}  // namespace

// ---------------------------------------------------------------- file ops

PrefsFileOps::~PrefsFileOps() {
    if (tempFd_ >= 0) ::close(tempFd_);
}

bool PrefsFileOps::writeTemp(const fs::path& tmp, std::string_view bytes) {
    if (tempFd_ >= 0) ::close(tempFd_);
    tempFd_ = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (tempFd_ < 0) return false;
    return writeAll(tempFd_, bytes);
}

bool PrefsFileOps::syncTemp() {
    if (tempFd_ < 0) return false;
    bool ok = ::fsync(tempFd_) == 0;
    ok = (::close(tempFd_) == 0) && ok;
    tempFd_ = -1;
    return ok;
}

bool PrefsFileOps::backup(const fs::path& current, const fs::path& bak) {
    std::string bytes;
    switch (readWholeFile(current, bytes)) {
        case ReadResult::Missing:
            return true;  // first save: nothing to keep
        case ReadResult::Error:
            // An unreadable store is no good store: keep the older backup rather than block every save.
            return true;
        case ReadResult::Ok:
            break;
    }
    // Never let a bad store replace a good backup.
    if (!Prefs::parse(bytes)) return true;
    fs::path staging = withSuffix(bak, ".tmp");
    ::unlink(staging.c_str());
    if (!hardLink(current, staging)) {
        // No hard links on this file system: copy the bytes instead.
        int fd = ::open(staging.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        if (!ok) {
            ::unlink(staging.c_str());
            return false;
        }
    }
    if (::rename(staging.c_str(), bak.c_str()) != 0) {
        ::unlink(staging.c_str());
        return false;
    }
    return true;
}

int PrefsFileOps::read(const fs::path& file, std::string& out) {
    int err = 0;
    switch (readWholeFile(file, out, &err)) {
        case ReadResult::Ok:
            return 0;
        case ReadResult::Missing:
            return ENOENT;
        case ReadResult::Error:
            break;
    }
    return err ? err : EIO;
}

bool PrefsFileOps::keepAside(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE  // not in every C library (the browser's has none)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system without that rename: a hard link never replaces what is there either.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    return ::unlink(from.c_str()) == 0;
}

bool PrefsFileOps::hardLink(const fs::path& from, const fs::path& to) { return ::link(from.c_str(), to.c_str()) == 0; }

bool PrefsFileOps::replace(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool PrefsFileOps::syncDir(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void PrefsFileOps::discard(const fs::path& tmp) {
    if (tempFd_ >= 0) {
        ::close(tempFd_);
        tempFd_ = -1;
    }
    ::unlink(tmp.c_str());
}

// ---------------------------------------------------------------- format

std::uint32_t Prefs::crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string Prefs::serialize(const Map& values) {
    // One record per line: "<type> <key>=<value>", keys in byte order.
    std::string body;
    for (const auto& [key, value] : values) {
        if (std::holds_alternative<int>(value)) {
            body += "i ";
        } else if (std::holds_alternative<float>(value)) {
            body += "f ";
        } else {
            body += "s ";
        }
        appendEscaped(body, key);
        body += '=';
        if (auto* i = std::get_if<int>(&value)) {
            body += formatInt(*i);
        } else if (auto* f = std::get_if<float>(&value)) {
            std::uint32_t bits;
            std::memcpy(&bits, f, sizeof bits);
            body += formatHex32(bits);
        } else {
            appendEscaped(body, std::get<std::string>(value));
        }
        body += '\n';
    }
    std::string out(kMagic);
    out += formatHex32(crc32(body));
    out += ' ';
    out += std::to_string(body.size());
    out += '\n';
    out += body;
    return out;
}

std::optional<Prefs::Map> Prefs::parse(std::string_view bytes) {
    if (bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    bytes.remove_prefix(kMagic.size());
    std::size_t eol = bytes.find('\n');
    if (eol == std::string_view::npos) return std::nullopt;
    std::string_view header = bytes.substr(0, eol);
    std::string_view body = bytes.substr(eol + 1);
    if (header.size() < 10 || header[8] != ' ') return std::nullopt;
    auto crc = parseHex32(header.substr(0, 8));
    std::string_view lenText = header.substr(9);
    std::size_t len = 0;
    auto r = std::from_chars(lenText.data(), lenText.data() + lenText.size(), len);
    if (!crc || r.ec != std::errc() || r.ptr != lenText.data() + lenText.size() || std::to_string(len) != lenText)
        return std::nullopt;
    // A torn write shows up as a short body or a checksum mismatch.
    if (body.size() != len || crc32(body) != *crc) return std::nullopt;

    Map values;
    const std::string* lastKey = nullptr;
    while (!body.empty()) {
        std::size_t end = body.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view line = body.substr(0, end);
        body.remove_prefix(end + 1);
        if (line.size() < 3 || line[1] != ' ') return std::nullopt;
        std::string_view rest = line.substr(2);
        std::size_t eq = rest.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        auto key = unescape(rest.substr(0, eq));
        if (!key) return std::nullopt;
        auto value = parseValue(line[0], rest.substr(eq + 1));
        if (!value) return std::nullopt;
        // Strictly increasing keys: no duplicates, and one canonical form.
        if (lastKey && !(*lastKey < *key)) return std::nullopt;
        auto it = values.emplace_hint(values.end(), std::move(*key), std::move(*value));
        lastKey = &it->first;
    }
    return values;
}

// ---------------------------------------------------------------- store

Prefs::Prefs(fs::path file) : Prefs(std::move(file), std::make_unique<PrefsFileOps>()) {}

Prefs::Prefs(fs::path file, std::unique_ptr<PrefsFileOps> ops) : path_(std::move(file)), ops_(std::move(ops)) {
    load();
}

Prefs::~Prefs() = default;

fs::path Prefs::defaultPath() {
    // Relative XDG paths are invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "dusk-acre" / "prefs";
    const char* home = std::getenv("HOME");
    fs::path base;
    if (home && *home) {
        base = home;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        base = pw->pw_dir;
    } else {
        base = ".";
    }
    return base / ".local" / "share" / "dusk-acre" / "prefs";
}

const fs::path& Prefs::path() const { return path_; }
fs::path Prefs::backupPath() const { return withSuffix(path_, ".bak"); }
fs::path Prefs::corruptPath() const { return withSuffix(path_, ".corrupt"); }
fs::path Prefs::tempPath() const { return withSuffix(path_, ".tmp"); }

void Prefs::setFileOps(std::unique_ptr<PrefsFileOps> ops) { ops_ = std::move(ops); }

// Only content that fails its checks is corrupt. A store that cannot be read (an I/O
// error, no file handles left, no permission, a folder in its place) stays where it
// is, untouched, and the next start reads it again.
void Prefs::load() {
    values_.clear();
    unreadable_.clear();
    std::string bytes;
    const int mainErr = ops_->read(path_, bytes);
    if (mainErr == 0) {
        if (auto parsed = parse(bytes)) {
            values_ = std::move(*parsed);
            return;
        }
    }

    std::string what;
    if (mainErr == 0) {
        const std::optional<fs::path> aside = keepCorruptAside();
        what = "Prefs " + path_.string() + " corrupt" +
               (aside ? ", kept as " + aside->string() : std::string(" (could not keep it aside)"));
    } else if (mainErr != ENOENT) {
        unreadable_ = std::strerror(mainErr);
        what = "Prefs " + path_.string() + " could not be read (" + unreadable_ + ")";
    }

    std::string backupBytes;
    const int bakErr = ops_->read(backupPath(), backupBytes);
    if (bakErr == ENOENT && mainErr == ENOENT) return;  // a first run
    std::optional<Map> fromBackup;
    if (bakErr == 0) fromBackup = parse(backupBytes);
    if (what.empty()) what = "Prefs " + path_.string() + " missing";
    const char* forRun = unreadable_.empty() ? "" : " for this run; the store is left as it is for the next start";
    if (fromBackup) {
        values_ = std::move(*fromBackup);
        log(what + "; loaded the backup " + backupPath().string() + forRun);
    } else {
        log(what + "; backup " + (bakErr == ENOENT ? "missing" : "bad") + ", using defaults" + forRun);
    }
    // Write a good main file again at the next save, unless the store is only unreadable for now.
    dirty_ = unreadable_.empty();
}

std::optional<fs::path> Prefs::keepCorruptAside() {
    // Never over an earlier corrupt copy: it may be the only one of what was lost.
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        fs::path aside = corruptPath();
        if (n > 1) aside += "." + std::to_string(n);
        if (ops_->keepAside(path_, aside)) return aside;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

void Prefs::set(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(v));
    } else {
        it->second = std::move(v);
    }
    dirty_ = true;
}

int Prefs::getInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float Prefs::getFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

void Prefs::setInt(std::string_view key, int v) { set(key, Value{v}); }
void Prefs::setFloat(std::string_view key, float v) { set(key, Value{v}); }
void Prefs::setString(std::string_view key, std::string_view v) { set(key, Value{std::string(v)}); }

bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Prefs::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool Prefs::save() {
    if (!dirty_) return true;
    if (!unreadable_.empty()) {
        // Saving now would put this run's values over a newer store that only failed to read.
        if (!refusedLogged_)
            log("Prefs " + path_.string() + " could not be read at start (" + unreadable_ +
                "); not saving over it, this run's values are kept in memory only");
        refusedLogged_ = true;
        return false;
    }
    const fs::path dir = path_.parent_path();
    const fs::path tmp = tempPath();
    const char* step = nullptr;
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (ec) {
        step = "creating the folder";
    } else if (!ops_->writeTemp(tmp, serialize(values_))) {
        step = "writing";
    } else if (!ops_->syncTemp()) {
        step = "syncing";
    } else if (!ops_->backup(path_, backupPath())) {
        step = "keeping the backup";
    } else if (!ops_->replace(tmp, path_)) {
        step = "replacing";
    }
    if (step) {
        int err = ec ? ec.value() : errno;
        ops_->discard(tmp);
        log("Prefs save to " + path_.string() + " failed while " + step + " (" + std::strerror(err) +
            "); keeping values in memory, will retry at the next save");
        return false;
    }
    // The new store is in place; without the folder sync a power cut could still undo the rename.
    if (!ops_->syncDir(dir)) {
        log("Prefs save to " + path_.string() + " could not sync the folder (" + std::strerror(errno) +
            "); will retry at the next save");
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace dusk
