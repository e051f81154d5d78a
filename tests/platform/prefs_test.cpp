/*
 * Checks that a Prefs store comes back from disk exactly as it was set, and that a bad file, a
 * failing system call or a crash during a save costs at most the newest changes. Values are set in
 * memory, and save() takes them through writeTemp, syncTemp, backup, replace and syncDir; a second
 * Prefs built on the same path then shows what the next start would load. Subclasses of
 * PrefsFileOps put faults into single steps of that path, while other tests write damaged bytes
 * straight to the file. Many tests also count log lines, and the log is shared by the whole
 * process, so it has to be cleared before the part being counted.
 */
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/Harness.h"

namespace dusk {
namespace {
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so this cannot tell a missing file from an
// empty one. valueInFile gets nullopt in both cases, because parse rejects empty input.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Rewrites the file in place instead of replacing it, so any other hard link to the same file
// would show the new bytes too.
void writeFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The value a store file on disk holds for `key`, if the file is good and has it.
std::optional<Prefs::Value> valueInFile(const fs::path& p, const std::string& key) {
    auto parsed = Prefs::parse(readFile(p));
    // The key is looked for first because at() throws when it is absent.
    if (!parsed || !parsed->count(key)) return std::nullopt;
    return parsed->at(key);
}

// Comparing bits is stricter than ==, which takes -0 and 0 as equal and never finds a NaN equal to
// itself.
std::uint32_t floatBits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Every test works in its own fresh temp folder, never the player's prefs.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogSink::captureOnly(true);
        // Lines left by an earlier test would upset the exact line counts below.
        LogSink::clear();
    }
    void TearDown() override { LogSink::clear(); }
    // Lists the names directly inside the folder, subfolders included. A set is used because
    // directory order is unspecified. Comparing the whole set also catches a leftover temp file.
    std::set<std::string> filesInDir() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
        return names;
    }

    // Members are initialised in the order they are declared, so tmp must stay above dir, and dir
    // above file.
    test::TempDir tmp;
    fs::path dir = tmp.path();
    fs::path file = dir / "prefs";
};

// ------------------------------------------------------------ round trips

struct OddEntry {
    // Shown only in the failure trace, since the key itself may be empty, unprintable or thousands
    // of bytes long.
    const char* name;
    std::string key;
    Prefs::Value value;
};

// The s suffix on the literals keeps the bytes after an embedded nul, where a plain literal would
// end at the first one. Keys must differ from each other, because the round trip test compares the
// number of stored values with the number of entries.
std::vector<OddEntry> oddEntries() {
    using namespace std::string_literals;
    std::string longValue(1 << 20, '\0');
    // The factor 31 is odd, so any 256 bytes in a row hold every byte value once: 7, 38, 69 and so
    // on, wrapping from 255 at i = 8 to 30 at i = 9.
    for (std::size_t i = 0; i < longValue.size(); ++i) longValue[i] = static_cast<char>(i * 31 + 7);
    return {
        {"empty key", "", Prefs::Value{"empty key's value"s}},
        {"empty value", "emptyValue", Prefs::Value{""s}},
        {"unicode", "r\xc3\xa9sum\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x8c\xbe",
         Prefs::Value{"\xe6\x97\xa5\xe6\x9c\xac \xd0\xbf\xd1\x80\xd0\xb8"s}},
        {"newlines", "line1\nline2\r\n", Prefs::Value{"a\nb\n\n"s}},
        {"equals", "a=b==", Prefs::Value{"=x=y="s}},
        {"nul bytes", "\0key\0"s, Prefs::Value{"\0\0val\0"s}},
        {"backslashes", "\\x41\\", Prefs::Value{"\\x3d\\\\"s}},
        {"looks like header", "dusk-acre-prefs 1 00000000 0", Prefs::Value{"i k=1\n"s}},
        {"path-like key", "../../etc/passwd", Prefs::Value{1}},
        {"absolute path key", "/tmp/x/prefs", Prefs::Value{2}},
        {"very long value", "long", Prefs::Value{longValue}},
        {"very long key", std::string(10000, 'k'), Prefs::Value{3}},
        {"INT_MIN", "intMin", Prefs::Value{INT_MIN}},
        {"INT_MAX", "intMax", Prefs::Value{INT_MAX}},
        {"zero int", "zero", Prefs::Value{0}},
        {"negative float", "negFloat", Prefs::Value{-0.1f}},
        {"negative zero", "negZero", Prefs::Value{-0.0f}},
        {"tiny denormal", "denormal", Prefs::Value{std::numeric_limits<float>::denorm_min()}},
        {"float max", "floatMax", Prefs::Value{-std::numeric_limits<float>::max()}},
        {"infinity", "inf", Prefs::Value{std::numeric_limits<float>::infinity()}},
        {"third", "third", Prefs::Value{1.0f / 3.0f}},
        {"all bytes", "bytes", Prefs::Value{[] {
             std::string s;
             for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
             return s;
         }()}},
    };
}

// The defaults passed to the getters match none of the entries, so a getter that falls back to its
// default is caught. The ASSERT leaves only this helper, and the caller's loop goes on with the
// next entry.
void expectHolds(const Prefs& p, const OddEntry& e) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(p.hasKey(e.key));
    if (auto* i = std::get_if<int>(&e.value)) {
        EXPECT_EQ(p.getInt(e.key, 12345), *i);
    } else if (auto* f = std::get_if<float>(&e.value)) {
        // Bit for bit, so -0 and denormals count too.
        EXPECT_EQ(floatBits(p.getFloat(e.key, 12345.f)), floatBits(*f));
    } else {
        // Only a string can be left here; std::get would throw for another type.
        EXPECT_EQ(p.getString(e.key, "default"), std::get<std::string>(e.value));
    }
}

// Picks the setter by the type the variant holds, so the stored type matches the one expectHolds
// looks for.
void setEntry(Prefs& p, const OddEntry& e) {
    if (auto* i = std::get_if<int>(&e.value)) {
        p.setInt(e.key, *i);
    } else if (auto* f = std::get_if<float>(&e.value)) {
        p.setFloat(e.key, *f);
    } else {
        p.setString(e.key, std::get<std::string>(e.value));
    }
}

TEST_F(PrefsTest, OddKeysAndValuesRoundTripThroughTheFile) {
    const auto entries = oddEntries();
    {
        Prefs p(file);
        for (const auto& e : entries) setEntry(p, e);
        // Checking before the save as well tells a fault in the setters or getters from one in the
        // file format.
        for (const auto& e : entries) expectHolds(p, e);
        ASSERT_TRUE(p.save());
    }
    Prefs reloaded(file);
    // Together with the loop below this shows that no two odd keys were merged and no extra one
    // appeared.
    EXPECT_EQ(reloaded.values().size(), entries.size());
    for (const auto& e : entries) expectHolds(reloaded, e);
    // Keys are data, never paths: the folder holds only the store itself.
    EXPECT_EQ(filesInDir(), (std::set<std::string>{"prefs"}));
    EXPECT_TRUE(LogSink::lines().empty());
}

TEST_F(PrefsTest, EveryFloatBitPatternSurvivesTheFormat) {
    // A spread of bit patterns incl. every exponent; NaNs keep their payload too.
    Prefs::Map m;
    for (std::uint32_t i = 0; i < 4096; ++i) {
        // The step is just under 2^20, and one exponent spans 2^23 patterns, so each exponent gets
        // about eight values. The largest product, 4095 * 1048573 = 4293906435, still fits in 32
        // bits, so nothing wraps and no pattern repeats.
        std::uint32_t bits = i * 1048573u;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        m.emplace("k" + std::to_string(i), f);
    }
    auto parsed = Prefs::parse(Prefs::serialize(m));
    ASSERT_TRUE(parsed);
    // The loop looks only at the keys of m, so this size check is what catches an extra key in the
    // parsed map.
    ASSERT_EQ(parsed->size(), m.size());
    for (const auto& [k, v] : m)
        EXPECT_EQ(floatBits(std::get<float>(parsed->at(k))), floatBits(std::get<float>(v))) << k;
}

// ------------------------------------------------------------ typed values

TEST_F(PrefsTest, GettersOfAnotherTypeReturnTheDefault) {
    // A getter does not convert: the int 7 read as a float gives the default -1, not 7.0, and the
    // number 2.5 read as a string gives "def", not its text.
    Prefs p(file);
    p.setInt("i", 7);
    p.setFloat("f", 2.5f);
    p.setString("s", "text");

    EXPECT_EQ(p.getInt("i", -1), 7);
    EXPECT_EQ(p.getFloat("i", -1.f), -1.f);
    EXPECT_EQ(p.getString("i", "def"), "def");

    EXPECT_EQ(p.getFloat("f", -1.f), 2.5f);
    EXPECT_EQ(p.getInt("f", -1), -1);
    EXPECT_EQ(p.getString("f", "def"), "def");

    EXPECT_EQ(p.getString("s", "def"), "text");
    EXPECT_EQ(p.getInt("s", -1), -1);
    EXPECT_EQ(p.getFloat("s", -1.f), -1.f);

    EXPECT_EQ(p.getInt("absent", 42), 42);
    // Without a default argument an absent key reads as 0, 0.0 or an empty string, so only hasKey
    // can tell it from a stored zero.
    EXPECT_EQ(p.getInt("absent"), 0);
    EXPECT_EQ(p.getFloat("absent"), 0.f);
    EXPECT_EQ(p.getString("absent"), "");
}

TEST_F(PrefsTest, SettingAnotherTypeReplacesTheValue) {
    // A key has one value whatever its type, so the last set wins and the map stays at one entry.
    Prefs p(file);
    p.setInt("k", 5);
    p.setString("k", "five");
    EXPECT_EQ(p.getInt("k", -1), -1);
    EXPECT_EQ(p.getString("k"), "five");
    p.setFloat("k", 5.5f);
    EXPECT_EQ(p.getString("k", "gone"), "gone");
    EXPECT_EQ(p.getFloat("k"), 5.5f);
    EXPECT_EQ(p.values().size(), 1u);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllPersist) {
    {
        Prefs p(file);
        p.setInt("FirstTime", 0);
        p.setInt("SelectedOption", 2);
        p.setString("totalMoney", "1200");
        ASSERT_TRUE(p.save());
        p.deleteKey("totalMoney");
        // Deleting a key that was never set does nothing, and the save after it still succeeds.
        p.deleteKey("never there");
        EXPECT_FALSE(p.hasKey("totalMoney"));
        EXPECT_TRUE(p.hasKey("FirstTime"));
        ASSERT_TRUE(p.save());
    }
    {
        Prefs p(file);
        EXPECT_FALSE(p.hasKey("totalMoney"));
        EXPECT_EQ(p.getInt("SelectedOption"), 2);
        // deleteAll changes only memory; without the save that follows, the next start would load
        // the old values again.
        p.deleteAll();
        EXPECT_FALSE(p.hasKey("FirstTime"));
        EXPECT_TRUE(p.values().empty());
        ASSERT_TRUE(p.save());
    }
    Prefs p(file);
    // An empty store must count as a good file. Falling back to the backup here would bring
    // SelectedOption back.
    EXPECT_TRUE(p.values().empty());
    EXPECT_EQ(p.getInt("FirstTime", 1), 1);
}

// ------------------------------------------------------------ locations

TEST_F(PrefsTest, DefaultPathFollowsXdgThenHome) {
    // Copies the value into a string, because the pointer from getenv may stop being valid once
    // setenv changes the variable.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = saved("XDG_DATA_HOME");
    const auto home = saved("HOME");

    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    ::setenv("HOME", "/home/player", 1);
    // XDG_DATA_HOME wins although HOME is set too. The path checks are EXPECT and not ASSERT so
    // that a failure still reaches the code that restores the environment.
    EXPECT_EQ(Prefs::defaultPath(), fs::path("/data/xdg/dusk-acre/prefs"));
    ::setenv("XDG_DATA_HOME", "", 1);
    // An empty variable counts as unset; joined as it is, it would give a path relative to the
    // working folder.
    EXPECT_EQ(Prefs::defaultPath(), fs::path("/home/player/.local/share/dusk-acre/prefs"));
    ::setenv("XDG_DATA_HOME", "relative/dir", 1);  // relative XDG values are ignored
    EXPECT_EQ(Prefs::defaultPath(), fs::path("/home/player/.local/share/dusk-acre/prefs"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Prefs::defaultPath(), fs::path("/home/player/.local/share/dusk-acre/prefs"));

    // The environment belongs to the whole process, so later tests would see these paths. A
    // variable that was unset is unset again, not left as an empty string.
    if (xdg)
        ::setenv("XDG_DATA_HOME", xdg->c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (home)
        ::setenv("HOME", home->c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST_F(PrefsTest, FirstRunIsEmptyQuietAndSaveCreatesTheFolder) {
    const fs::path nested = dir / "a" / "b" / "dusk-acre" / "prefs";
    Prefs p(nested);
    EXPECT_EQ(p.path(), nested);
    EXPECT_TRUE(p.values().empty());
    EXPECT_TRUE(LogSink::lines().empty()) << "a first run is not corruption";
    EXPECT_FALSE(fs::exists(nested.parent_path())) << "loading alone creates nothing";
    p.setInt("FirstTime", 0);
    ASSERT_TRUE(p.save());
    EXPECT_TRUE(fs::is_regular_file(nested));
    // The default of 1 differs from the stored 0, so the 0 must have come from the file.
    EXPECT_EQ(Prefs(nested).getInt("FirstTime", 1), 0);
    EXPECT_TRUE(LogSink::lines().empty());
}

TEST_F(PrefsTest, SavingKeepsThePreviousStoreAsBackup) {
    Prefs p(file);
    p.setInt("v", 1);
    ASSERT_TRUE(p.save());
    EXPECT_FALSE(fs::exists(p.backupPath())) << "nothing to back up on the first save";
    p.setInt("v", 2);
    ASSERT_TRUE(p.save());
    // valueInFile parses the backup, so this checks that it is a complete store of its own as well
    // as an older one.
    EXPECT_EQ(valueInFile(p.backupPath(), "v"), Prefs::Value{1});
    EXPECT_EQ(valueInFile(file, "v"), Prefs::Value{2});
    EXPECT_EQ(filesInDir(), (std::set<std::string>{"prefs", "prefs.bak"}));
}

// ------------------------------------------------------------ loading bad files

enum class Content { Missing, Valid, Garbage, Truncated, BadChecksum, Empty };

// Missing and Empty both give an empty string, so the caller must not write a file for Missing.
// The value v marks which file was loaded: the callers use 1 for the store and 2 for the backup.
std::string makeContent(Content c, int v) {
    const std::string good = Prefs::serialize(Prefs::Map{{"v", v}, {"name", std::string("n")}});
    switch (c) {
        case Content::Missing:
            return {};
        case Content::Valid:
            return good;
        case Content::Garbage:
            // The literal is split after \x7f because the E would otherwise be read as another hex
            // digit. The length 16 is given because the text holds a nul, where a plain conversion
            // to string would stop.
            return std::string(
                "\x7f"
                "ELF\0\1garbage\n=\n",
                16);
        case Content::Truncated:
            // The last line is "i v=1", so cutting four bytes leaves "i " and a body shorter than
            // the length in the header.
            return good.substr(0, good.size() - 4);
        case Content::BadChecksum: {
            std::string s = good;
            // The third byte from the end is the '=' of "v=1", which becomes '<'. The length in
            // the header still fits, which leaves the checksum to catch it.
            s[s.size() - 3] ^= 0x01;  // same length, one flipped bit
            return s;
        }
        case Content::Empty:
            return "";
    }
    return {};
}

// One row of the loading table: what stands at the two paths, and what the constructor must make
// of it.
struct LoadCase {
    const char* name;
    Content main;
    Content backup;
    std::optional<int> expected;  // the "v" loaded, or nullopt for defaults
    // True means exactly one line, even when both files are bad; false means none.
    bool logs;
    // The bad store must have been moved to corruptPath(). This holds only where a store file
    // exists and its contents are bad, not where it is missing.
    bool keptAside;
};

TEST_F(PrefsTest, LoadFallsBackToBackupThenDefaults) {
    using C = Content;
    const LoadCase cases[] = {
        {"first run", C::Missing, C::Missing, std::nullopt, false, false},
        {"good file", C::Valid, C::Garbage, 1, false, false},
        {"good file, no backup", C::Valid, C::Missing, 1, false, false},
        {"missing, backup good", C::Missing, C::Valid, 2, true, false},
        {"missing, backup bad", C::Missing, C::Garbage, std::nullopt, true, false},
        {"garbage, backup good", C::Garbage, C::Valid, 2, true, true},
        {"truncated, backup good", C::Truncated, C::Valid, 2, true, true},
        {"bad checksum, backup good", C::BadChecksum, C::Valid, 2, true, true},
        {"empty file, backup good", C::Empty, C::Valid, 2, true, true},
        {"garbage, no backup", C::Garbage, C::Missing, std::nullopt, true, true},
        {"truncated, backup truncated", C::Truncated, C::Truncated, std::nullopt, true, true},
        {"bad checksum, backup garbage", C::BadChecksum, C::Garbage, std::nullopt, true, true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::error_code ec;
        // All rows share one temp folder, so the files of the row before have to go; a leftover
        // prefs.corrupt would make the keptAside check wrong.
        for (const char* n : {"prefs", "prefs.bak", "prefs.corrupt"}) fs::remove(dir / n, ec);
        LogSink::clear();
        const std::string mainBytes = makeContent(tc.main, 1);
        if (tc.main != C::Missing) writeFile(file, mainBytes);
        if (tc.backup != C::Missing) writeFile(dir / "prefs.bak", makeContent(tc.backup, 2));

        Prefs p(file);
        if (tc.expected) {
            EXPECT_EQ(p.getInt("v", -1), *tc.expected);
            EXPECT_EQ(p.getString("name"), "n");
        } else {
            EXPECT_TRUE(p.values().empty());
        }
        EXPECT_EQ(LogSink::lines().size(), tc.logs ? 1u : 0u);
        EXPECT_EQ(fs::exists(p.corruptPath()), tc.keptAside);
        if (tc.keptAside) {
            EXPECT_EQ(readFile(p.corruptPath()), mainBytes) << "the bad file is kept byte for byte";
            // The bad file was moved and not copied, so its path is free for the next save.
            EXPECT_FALSE(fs::exists(file));
        }

        // The next save writes a good store again, without clobbering a good backup.
        p.setInt("after", 9);
        ASSERT_TRUE(p.save());
        Prefs again(file);
        EXPECT_EQ(again.getInt("after"), 9);
        // A value recovered from the backup must now be in the new store too. For rows that load
        // defaults, both sides are -1.
        EXPECT_EQ(again.getInt("v", -1), tc.expected.value_or(-1));
        // In these rows the backup was the only good copy, so the save must not replace it. Rows
        // with a good store are left out, because there the save rightly turns that store into the
        // backup.
        if (tc.backup == C::Valid && tc.main != C::Valid) {
            EXPECT_EQ(valueInFile(p.backupPath(), "v"), Prefs::Value{2});
        }
    }
}

TEST_F(PrefsTest, UnreadablePathFallsBackWithOneLine) {
    // A folder where the file should be cannot be read as a store.
    fs::create_directory(file);
    writeFile(dir / "prefs.bak", makeContent(Content::Valid, 2));
    Prefs p(file);
    // The value 2 comes from the backup, which is still used when the store's path cannot be read
    // at all.
    EXPECT_EQ(p.getInt("v", -1), 2);
    EXPECT_EQ(LogSink::lines().size(), 1u);
}

// A file system without hard links (some removable or phone storage).
class NoLinkOps : public PrefsFileOps {
public:
    // Only the link call is replaced and backup() itself stays real, so the test runs its way of
    // coping with the refusal.
    bool hardLink(const fs::path&, const fs::path&) override {
        errno = EPERM;
        return false;
    }
};

TEST_F(PrefsTest, BackupIsCopiedWhereHardLinksAreMissing) {
    Prefs p(file);
    p.setFileOps(std::make_unique<NoLinkOps>());
    // The length 9 keeps the nul and the five bytes after it.
    p.setString("v", std::string("old\0bytes", 9));
    ASSERT_TRUE(p.save());
    const std::string oldBytes = readFile(file);
    p.setString("v", "new");
    ASSERT_TRUE(p.save());
    // The backup must match the first store byte for byte, although it could not be made as a
    // link.
    EXPECT_EQ(readFile(p.backupPath()), oldBytes);
    EXPECT_EQ(fs::hard_link_count(p.backupPath()), 1u);
    EXPECT_EQ(filesInDir(), (std::set<std::string>{"prefs", "prefs.bak"}));
    EXPECT_EQ(Prefs(file).getString("v"), "new");
}

TEST_F(PrefsTest, ABadCurrentFileNeverReplacesTheBackup) {
    {
        Prefs p(file);
        p.setInt("v", 1);
        ASSERT_TRUE(p.save());
        p.setInt("v", 2);
        ASSERT_TRUE(p.save());  // backup now holds v=1
    }
    Prefs p(file);
    // This Prefs has already loaded v=2, so the damage can be noticed only by save(), when it is
    // about to turn the current file into the backup.
    writeFile(file, "scribbled over while running");
    p.setInt("v", 3);
    ASSERT_TRUE(p.save());
    // Were the scribbled file backed up without a check, it would have pushed out the last good
    // backup.
    EXPECT_EQ(valueInFile(p.backupPath(), "v"), Prefs::Value{1});
    EXPECT_EQ(Prefs(file).getInt("v"), 3);
}

// ------------------------------------------------------------ system errors while loading

// Reading one file fails with `err`, as a brief fault of the machine would; all else is real.
class FailingReadOps : public PrefsFileOps {
public:
    FailingReadOps(std::set<fs::path> failing, int err) : failing_(std::move(failing)), err_(err) {}
    // The error is the return value and is not left in errno. Paths are matched as they are
    // spelled, so the set must name a file the way Prefs does.
    int read(const fs::path& f, std::string& out) override {
        if (failing_.count(f)) return err_;
        return PrefsFileOps::read(f, out);
    }

private:
    std::set<fs::path> failing_;
    int err_;
};

// A read error says nothing about the contents, so the store must not be treated as corrupt: it is
// neither moved nor overwritten, and this run plays with the backup's values or the defaults.
TEST_F(PrefsTest, ASystemErrorReadingTheStoreLeavesItForTheNextStart) {
    struct Case {
        const char* name;
        int err;
        bool backupFails;
        // 1 is the backup's value while the store holds 2, so a 1 shows that the run is on older
        // data. This is why its saves have to be refused.
        std::optional<int> loaded;  // the "v" this run plays with
    };
    const Case cases[] = {
        {"I/O error", EIO, false, 1},
        {"no file handles left", EMFILE, false, 1},
        {"no permission", EACCES, false, 1},
        {"I/O error on the backup too", EIO, true, std::nullopt},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        {
            Prefs p(file);
            p.setInt("v", 1);
            ASSERT_TRUE(p.save());
            p.setInt("v", 2);
            ASSERT_TRUE(p.save());  // the store holds 2, the backup 1
        }
        const std::string storeBytes = readFile(file), backupBytes = readFile(dir / "prefs.bak");
        LogSink::clear();
        {
            std::set<fs::path> failing{file};
            if (tc.backupFails) failing.insert(dir / "prefs.bak");
            // The faulty operations go in through the constructor because loading happens there;
            // setFileOps would come too late.
            Prefs hit(file, std::make_unique<FailingReadOps>(failing, tc.err));
            EXPECT_EQ(hit.getInt("v", -1), tc.loaded.value_or(-1));
            ASSERT_EQ(LogSink::lines().size(), 1u);
            EXPECT_NE(LogSink::lines()[0].find(std::strerror(tc.err)), std::string::npos) << LogSink::lines()[0];
            EXPECT_NE(LogSink::lines()[0].find("the store is left as it is for the next start"), std::string::npos);
            EXPECT_EQ(hit.unreadable(), std::strerror(tc.err));
            hit.setInt("v", 7);
            EXPECT_FALSE(hit.save()) << "a save would put older values over the newer store";
            EXPECT_FALSE(hit.save());
            // The first line came from loading and the second from the first refused save; the
            // second refusal adds nothing.
            EXPECT_EQ(LogSink::lines().size(), 2u) << "one line for the refused saves";
            EXPECT_EQ(hit.getInt("v"), 7) << "the values stay in memory";
        }
        EXPECT_EQ(readFile(file), storeBytes);
        EXPECT_EQ(readFile(dir / "prefs.bak"), backupBytes);
        EXPECT_EQ(filesInDir(), (std::set<std::string>{"prefs", "prefs.bak"})) << "nothing moved aside";
        EXPECT_EQ(Prefs(file).getInt("v"), 2) << "the next start reads the newer store";
    }
}

TEST_F(PrefsTest, ASecondCorruptionKeepsTheFirstCopyAside) {
    const std::string corrupt[] = {"first scribble", "second scribble", "third scribble"};
    // The first free name is taken, with numbering from 2, so a later corruption does not
    // overwrite an earlier copy.
    const fs::path kept[] = {dir / "prefs.corrupt", dir / "prefs.corrupt.2", dir / "prefs.corrupt.3"};
    for (int i = 0; i < 3; ++i) {
        // From the second round on this overwrites the good store saved by the round before, so
        // each round starts with a fresh corruption.
        writeFile(file, corrupt[i]);
        LogSink::clear();
        Prefs p(file);
        ASSERT_EQ(LogSink::lines().size(), 1u);
        EXPECT_NE(LogSink::lines()[0].find("kept as " + kept[i].string()), std::string::npos) << LogSink::lines()[0];
        p.setInt("run", i);
        ASSERT_TRUE(p.save());
        // All earlier copies are read again in each round, not only the newest.
        for (int j = 0; j <= i; ++j) EXPECT_EQ(readFile(kept[j]), corrupt[j]) << "copy " << j;
    }
    EXPECT_EQ(Prefs(file).getInt("run"), 2);
}

// A folder is handled like a read error and not like corruption: it stays where it is, and the
// save is refused instead of renaming something over it.
TEST_F(PrefsTest, AFolderAtTheStorePathIsNeverMoved) {
    fs::create_directories(file / "photos");
    writeFile(file / "photos" / "lake.png", "the player's own file");
    Prefs p(file);
    EXPECT_TRUE(p.values().empty());
    ASSERT_EQ(LogSink::lines().size(), 1u);
    EXPECT_NE(LogSink::lines()[0].find("could not be read (Is a directory)"), std::string::npos) << LogSink::lines()[0];
    p.setInt("v", 3);
    EXPECT_FALSE(p.save());
    EXPECT_EQ(p.getInt("v"), 3);
    EXPECT_EQ(readFile(file / "photos" / "lake.png"), "the player's own file");
    EXPECT_EQ(filesInDir(), (std::set<std::string>{"prefs"})) << "no folder renamed aside, no temp file left";
}

// ------------------------------------------------------------ crash points

enum class Step { WriteTemp, SyncTemp, Backup, Replace, SyncDir };
// A fault applies at the one step chosen for FaultyOps. Torn has an effect only at WriteTemp; at
// another step that step simply runs.
enum class Fault {
    CrashBefore,  // the process dies just before the step
    CrashAfter,   // ... just after it
    Torn,         // dies halfway through writing the temp file
    Fail,         // the step reports an error (full disk, read-only folder)
};

// Thrown through save() to stand for a kill. It does not derive from std::exception, so a handler
// for that type would not stop it. Unlike a real kill it unwinds the stack and runs destructors;
// prefs_kill_test.cpp uses a real signal.
struct SimulatedCrash {};

// Real file operations with one fault injected at one step.
class FaultyOps : public PrefsFileOps {
public:
    // err matters only for Fail; the crash faults end in an exception and report no error.
    FaultyOps(Step step, Fault fault, int err = ENOSPC) : step_(step), fault_(fault), err_(err) {}
    // Clearing this makes every step real again, so a test can let the same Prefs recover from its
    // fault.
    bool armed = true;

    bool writeTemp(const fs::path& tmp, std::string_view bytes) override {
        if (hit(Step::WriteTemp) && fault_ == Fault::Torn) {
            // Writes the first half for real, so a cut-off temp file is on disk when the exception
            // leaves save().
            PrefsFileOps::writeTemp(tmp, bytes.substr(0, bytes.size() / 2));
            throw SimulatedCrash{};
        }
        return around(Step::WriteTemp, [&] { return PrefsFileOps::writeTemp(tmp, bytes); });
    }
    bool syncTemp() override {
        return around(Step::SyncTemp, [&] { return PrefsFileOps::syncTemp(); });
    }
    bool backup(const fs::path& current, const fs::path& bak) override {
        return around(Step::Backup, [&] { return PrefsFileOps::backup(current, bak); });
    }
    bool replace(const fs::path& from, const fs::path& to) override {
        return around(Step::Replace, [&] { return PrefsFileOps::replace(from, to); });
    }
    bool syncDir(const fs::path& dir) override {
        return around(Step::SyncDir, [&] { return PrefsFileOps::syncDir(dir); });
    }

private:
    bool hit(Step s) const { return armed && s == step_; }
    template <class F>
    bool around(Step s, F&& real) {
        // Steps other than the chosen one always run for real, so the files on disk are what a
        // real save would have made up to the fault.
        if (!hit(s)) return real();
        switch (fault_) {
            case Fault::CrashBefore:
                throw SimulatedCrash{};
            case Fault::CrashAfter:
                real();
                throw SimulatedCrash{};
            case Fault::Fail:
                // errno is set because the caller has only false to go on, and the tests look for
                // the text of this error in the log.
                errno = err_;
                return false;
            case Fault::Torn:
                return real();
        }
        return false;
    }
    Step step_;
    Fault fault_;
    int err_;
};

// Saves {v=1} twice ("old", so a backup exists) and then tries {v=2} ("new").
class CrashTest : public PrefsTest {
protected:
    // The saves hold v=0 and then v=1, so the store has v=1 and the backup v=0 without "old only".
    // isOld rejects that backup, so a start that wrongly read it would not pass for the old store.
    void SetUp() override {
        PrefsTest::SetUp();
        Prefs p(file);
        p.setInt("v", 0);
        ASSERT_TRUE(p.save());
        p.setInt("v", 1);
        p.setString("old only", "x");
        ASSERT_TRUE(p.save());
        LogSink::clear();
    }
    // Changes one key, removes one and adds one, so a mix of the two stores matches neither isOld
    // nor isNew. The newline and '=' in the new value also need care in the file format.
    static void makeNew(Prefs& p) {
        p.setInt("v", 2);
        p.deleteKey("old only");
        p.setString("new only", "y\n=");
    }
    static bool isOld(const Prefs& p) {
        return p.getInt("v") == 1 && p.getString("old only") == "x" && !p.hasKey("new only");
    }
    static bool isNew(const Prefs& p) {
        return p.getInt("v") == 2 && p.getString("new only") == "y\n=" && !p.hasKey("old only");
    }
};

// The expected result turns at the rename: until replace() has run the next start sees the old
// store, and from then on the new one, whether or not the folder was synced.
TEST_F(CrashTest, KilledAtAnyStepLeavesTheOldOrTheNewStore) {
    enum Expect { Old, New };
    struct Case {
        const char* name;
        Step step;
        Fault fault;
        Expect expect;
    };
    const Case cases[] = {
        {"before writing temp", Step::WriteTemp, Fault::CrashBefore, Old},
        {"halfway through temp", Step::WriteTemp, Fault::Torn, Old},
        {"after writing temp", Step::WriteTemp, Fault::CrashAfter, Old},
        {"before syncing temp", Step::SyncTemp, Fault::CrashBefore, Old},
        {"after syncing temp", Step::SyncTemp, Fault::CrashAfter, Old},
        {"before backup", Step::Backup, Fault::CrashBefore, Old},
        {"after backup", Step::Backup, Fault::CrashAfter, Old},
        {"before rename", Step::Replace, Fault::CrashBefore, Old},
        {"after rename", Step::Replace, Fault::CrashAfter, New},
        {"before syncing folder", Step::SyncDir, Fault::CrashBefore, New},
        {"after syncing folder", Step::SyncDir, Fault::CrashAfter, New},
    };
    const std::string oldBytes = readFile(file);
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each row ends with a save of its own, so the old store has to be put back before the
        // next one.
        writeFile(file, oldBytes);
        LogSink::clear();
        {
            Prefs p(file);
            ASSERT_TRUE(isOld(p));
            // Set after loading, so the fault can strike only the save.
            p.setFileOps(std::make_unique<FaultyOps>(tc.step, tc.fault));
            makeNew(p);
            EXPECT_THROW(p.save(), SimulatedCrash);
        }
        // The next start.
        Prefs restarted(file);
        EXPECT_TRUE(LogSink::lines().empty()) << "the main file is always whole";
        if (tc.expect == Old) {
            EXPECT_TRUE(isOld(restarted));
        } else {
            EXPECT_TRUE(isNew(restarted));
        }
        // A leftover temp file does not stop the next save.
        restarted.setInt("later", 3);
        ASSERT_TRUE(restarted.save());
        EXPECT_EQ(Prefs(file).getInt("later"), 3);
    }
}

TEST_F(CrashTest, PowerCutThatLosesTheNewFileFallsBackToTheBackup) {
    {
        Prefs p(file);
        // A crash just before the folder sync leaves the new store in place and the old one as the
        // backup, which is the state this test needs.
        p.setFileOps(std::make_unique<FaultyOps>(Step::SyncDir, Fault::CrashBefore));
        makeNew(p);
        EXPECT_THROW(p.save(), SimulatedCrash);
    }
    // The rename reached the disk but the new file's blocks did not.
    const std::string newBytes = readFile(file);
    // Keeps nothing, a third, or all but the last byte. The last case loses only the final newline
    // and must still be seen as damage.
    for (std::size_t keep : {std::size_t{0}, newBytes.size() / 3, newBytes.size() - 1}) {
        SCOPED_TRACE(keep);
        writeFile(file, newBytes.substr(0, keep));
        // Without this, a copy from the round before would satisfy the corruptPath() check below.
        // No round saves, so the backup stays the same for all three.
        fs::remove(dir / "prefs.corrupt");
        LogSink::clear();
        Prefs restarted(file);
        EXPECT_TRUE(isOld(restarted)) << "the backup holds the old store";
        EXPECT_EQ(LogSink::lines().size(), 1u);
        EXPECT_TRUE(fs::exists(restarted.corruptPath()));
    }
}

TEST_F(CrashTest, AFailedSaveKeepsValuesLogsOnceAndRetries) {
    struct Case {
        const char* name;
        Step step;
        int err;
        bool newOnDisk;  // the new store is already in place when the step fails
    };
    const Case cases[] = {
        {"full disk writing", Step::WriteTemp, ENOSPC, false}, {"full disk syncing", Step::SyncTemp, ENOSPC, false},
        {"read-only folder", Step::WriteTemp, EROFS, false},   {"backup fails", Step::Backup, EIO, false},
        {"rename fails", Step::Replace, EACCES, false},        {"folder sync fails", Step::SyncDir, EIO, true},
    };
    const std::string oldBytes = readFile(file);
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        writeFile(file, oldBytes);
        LogSink::clear();
        Prefs p(file);
        auto ops = std::make_unique<FaultyOps>(tc.step, Fault::Fail, tc.err);
        // The plain pointer stays valid after the move because only ownership passes to p; it must
        // not be used once p is gone or has been given other operations.
        FaultyOps* faulty = ops.get();
        p.setFileOps(std::move(ops));
        makeNew(p);

        EXPECT_FALSE(p.save());
        EXPECT_TRUE(isNew(p)) << "values stay in memory";
        ASSERT_EQ(LogSink::lines().size(), 1u);
        EXPECT_NE(LogSink::lines()[0].find(std::strerror(tc.err)), std::string::npos) << LogSink::lines()[0];
        EXPECT_FALSE(fs::exists(p.tempPath())) << "no temp file left behind";
        {
            Prefs onDisk(file);
            // When the folder sync fails, the rename is already done: save() returns false
            // although the new store is on disk.
            EXPECT_TRUE(tc.newOnDisk ? isNew(onDisk) : isOld(onDisk));
        }

        // Space freed: the next save retries without any new change.
        faulty->armed = false;
        LogSink::clear();
        // A failed save must not mark the values as saved, or this call would find nothing to do
        // and the old store would stay on disk.
        EXPECT_TRUE(p.save());
        EXPECT_TRUE(LogSink::lines().empty());
        EXPECT_TRUE(isNew(Prefs(file)));
    }
}

TEST_F(PrefsTest, RealWriteFailuresAreReportedAndRetried) {
    {
        // The temp file's name is taken by a folder: opening it for writing fails.
        Prefs p(file);
        fs::create_directory(p.tempPath());
        p.setInt("v", 5);
        EXPECT_FALSE(p.save());
        EXPECT_EQ(LogSink::lines().size(), 1u);
        // Opening the temp file failed before any later step, so nothing was put at the store's
        // path.
        EXPECT_FALSE(fs::exists(file));
        fs::remove(p.tempPath());
        EXPECT_TRUE(p.save());
        EXPECT_EQ(Prefs(file).getInt("v"), 5);
    }
    {
        // The folder cannot be created because a file stands in its way.
        LogSink::clear();
        writeFile(dir / "blocker", "x");
        // The parent of this path is a regular file, so no folder can be made there. Loading and
        // saving together may log just one line.
        Prefs p(dir / "blocker" / "prefs");
        p.setString("k", "v");
        EXPECT_FALSE(p.save());
        EXPECT_EQ(LogSink::lines().size(), 1u);
        EXPECT_EQ(p.getString("k"), "v");
    }
}

// ------------------------------------------------------------ the format

TEST_F(PrefsTest, ParseRejectsAnythingButTheCanonicalForm) {
    // Puts a matching checksum and length before the body: for "i a=1" and its newline the header
    // ends in 6. A rejection can then be blamed on the body alone.
    auto wrap = [](std::string_view body) {
        // A correct header around the given body, so only the body is judged.
        std::uint32_t crc = Prefs::crc32(body);
        // Eight lower-case digits and the final nul; the zero padding matters because the parser
        // wants the checksum in one fixed form.
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", crc);
        return "dusk-acre-prefs 1 " + std::string(hex) + " " + std::to_string(body.size()) + "\n" + std::string(body);
    };
    // A good body has to pass first, or every rejection below could be caused by a wrong header.
    // It also shows the escape for a newline, \x0a, and a float stored as its bits: 3f800000 is
    // 1.0.
    ASSERT_TRUE(Prefs::parse(wrap("i a=1\ns b=x\\x0ay\nf c=3f800000\n")));
    const auto one = Prefs::parse(wrap("f c=3f800000\n"));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->at("c"), Prefs::Value{1.0f});

    struct Bad {
        const char* name;
        std::string bytes;
    };
    // Each store may have only one spelling, which is why harmless variants such as +1, 01 or an
    // escaped plain letter are rejected. 2147483648 is one more than INT_MAX. The explicit lengths
    // of 6 keep the raw nul in its key.
    const Bad cases[] = {
        {"empty input", ""},
        {"wrong magic", "dusk-acre-prefs 2 00000000 0\n"},
        {"no header end", "dusk-acre-prefs 1 00000000 0"},
        {"length too long", "dusk-acre-prefs 1 00000000 1\n"},
        {"length with leading zero", "dusk-acre-prefs 1 00000000 00\n"},
        {"upper-case checksum", "dusk-acre-prefs 1 3F800000 0\n"},
        {"wrong checksum", "dusk-acre-prefs 1 00000001 0\n"},
        {"unknown type", wrap("x a=1\n")},
        {"no space after type", wrap("ia=1\n")},
        {"no equals", wrap("i a\n")},
        {"missing final newline", wrap("i a=1")},
        {"int with plus", wrap("i a=+1\n")},
        {"int with leading zero", wrap("i a=01\n")},
        {"negative zero int", wrap("i a=-0\n")},
        {"int overflow", wrap("i a=2147483648\n")},
        {"float too short", wrap("f a=3f80000\n")},
        {"float upper case", wrap("f a=3F800000\n")},
        {"raw control byte", wrap(std::string("s a=\x01\n", 6))},
        {"raw nul in key", wrap(std::string("s \0=v\n", 6))},
        {"bad escape", wrap("s a=\\q\n")},
        {"short escape", wrap("s a=\\x4\n")},
        {"needless escape", wrap("s a=\\x41\n")},
        {"duplicate key", wrap("i a=1\ni a=2\n")},
        {"unsorted keys", wrap("i b=1\ni a=2\n")},
        {"blank line", wrap("\n")},
    };
    for (const auto& tc : cases) EXPECT_FALSE(Prefs::parse(tc.bytes)) << tc.name;
}

TEST_F(PrefsTest, Crc32MatchesTheStandardCheckValue) {
    // This is the published check value for CRC-32. A change to the polynomial or bit order would
    // make every store already on disk fail its checksum.
    EXPECT_EQ(Prefs::crc32("123456789"), 0xCBF43926u);
    // The hand-written headers above rely on this: 00000000 is the right checksum for an empty
    // body.
    EXPECT_EQ(Prefs::crc32(""), 0u);
}

// Replays the fuzzer's corpus and every input it ever crashed on.
fs::path sourceDir() {
#ifdef DUSK_SOURCE_DIR
    return fs::path(DUSK_SOURCE_DIR);
#else
    // Goes up from tests/platform/prefs_test.cpp to tests/platform, then tests, then the folder
    // that holds tests.
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
#endif
}

TEST(PrefsFuzzRegression, CorpusAndCrashInputsParseSafely) {
    int files = 0;
    for (const char* sub : {"fuzz/corpus/prefs", "fuzz/regressions/prefs"}) {
        const fs::path d = sourceDir() / sub;
        // Git keeps no empty folder, so a clean regressions folder may be absent.
        if (!fs::is_directory(d)) continue;
        for (const auto& e : fs::directory_iterator(d)) {
            if (!e.is_regular_file()) continue;
            SCOPED_TRACE(e.path().string());
            const std::string bytes = readFile(e.path());
            if (auto parsed = Prefs::parse(bytes)) {
                // Input may be accepted or rejected, but whatever is accepted must serialize back
                // to the same bytes, or it was not in the one allowed form.
                EXPECT_EQ(Prefs::serialize(*parsed), bytes);
            }
            ++files;
        }
    }
    // Guards against a wrong source folder, where both loops would find nothing and the test would
    // pass without checking any input.
    EXPECT_GT(files, 0) << "no corpus found under " << sourceDir();
}

}  // namespace
}  // namespace dusk
