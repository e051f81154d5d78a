#pragma once
// The key/value store for the few settings and results that outlive a run.
// Saving is crash-safe: a crash, power cut or full disk at any moment leaves
// either the old or the new store on disk, never a half-written one.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace dusk {

// The file-system steps of a save, in order. Overridable so tests can fail or
// "kill the process" at any step; the defaults do the real POSIX calls.
class PrefsFileOps {
public:
    virtual ~PrefsFileOps();
    // Creates or truncates `tmp` and writes all of `bytes`; the file stays open.
    virtual bool writeTemp(const std::filesystem::path& tmp, std::string_view bytes);
    // Flushes the temp file to disk and closes it.
    virtual bool syncTemp();
    // Keeps `current` (if it is a good store) as `bak`, replacing `bak` atomically.
    virtual bool backup(const std::filesystem::path& current, const std::filesystem::path& bak);
    // Atomically renames `from` over `to`.
    virtual bool replace(const std::filesystem::path& from, const std::filesystem::path& to);
    // Flushes the folder so the renames themselves survive a power cut.
    virtual bool syncDir(const std::filesystem::path& dir);
    // Cleans up after a failed save (closes and removes the temp file).
    virtual void discard(const std::filesystem::path& tmp);
    // Reads a whole file: 0, or the errno of the failure (ENOENT when there is no file).
    virtual int read(const std::filesystem::path& file, std::string& out);
    // Moves `from` to `to` only if nothing is at `to` (else false with errno EEXIST).
    virtual bool keepAside(const std::filesystem::path& from, const std::filesystem::path& to);
    // Used by backup(); where the file system has no hard links it copies instead.
    virtual bool hardLink(const std::filesystem::path& from, const std::filesystem::path& to);

private:
    int tempFd_ = -1;
};

class Prefs {
public:
    using Value = std::variant<int, float, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    // Loads the store now; falls back to the backup or to empty defaults.
    explicit Prefs(std::filesystem::path file);
    // With other file-system steps from the start, loading included (tests only).
    Prefs(std::filesystem::path file, std::unique_ptr<PrefsFileOps> ops);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    Prefs(Prefs&&) = default;
    Prefs& operator=(Prefs&&) = default;

    // $XDG_DATA_HOME/dusk-acre/prefs, else ~/.local/share/dusk-acre/prefs.
    static std::filesystem::path defaultPath();

    // A getter of another type than the key holds returns the default.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    void setInt(std::string_view key, int v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Flushes to disk. On failure the values stay in memory, one line is
    // logged, and the next save() tries again.
    bool save();

    const std::filesystem::path& path() const;
    std::filesystem::path backupPath() const;
    // Where a corrupt store is kept aside; later ones go to corruptPath() + ".2", ".3", ...
    std::filesystem::path corruptPath() const;
    std::filesystem::path tempPath() const;
    const Map& values() const { return values_; }
    // Set when the store could not be read at start (why): saves leave it alone this run.
    const std::string& unreadable() const { return unreadable_; }

    // Replaces the file-system steps (tests only).
    void setFileOps(std::unique_ptr<PrefsFileOps> ops);

    // The file format. parse() accepts exactly what serialize() produces and
    // returns nullopt for anything else; it never crashes on any input.
    static std::string serialize(const Map& values);
    static std::optional<Map> parse(std::string_view bytes);
    static std::uint32_t crc32(std::string_view bytes);

private:
    void load();
    std::optional<std::filesystem::path> keepCorruptAside();
    void set(std::string_view key, Value v);

    std::filesystem::path path_;
    Map values_;
    std::unique_ptr<PrefsFileOps> ops_;
    bool dirty_ = false;
    std::string unreadable_;
    bool refusedLogged_ = false;
};

}  // namespace dusk
