/*
 * Keeps the prefs files in the page's file system and copies them out to the browser's storage.
 * syncDir starts that copy and returns at once; the outcome arrives later in dusk_persist_done,
 * which updates the counters. A true from syncDir therefore does not mean the storage has the data
 * yet.
 */
#include "platform/web/WebPrefs.h"

#include <emscripten/emscripten.h>

#include <cerrno>

#include "platform/core/Log.h"

namespace dusk::web {
namespace {
int finished = 0, failed = 0;
}  // namespace

// C linkage and the keep-alive mark let the script find this as Module['_dusk_persist_done'].
extern "C" EMSCRIPTEN_KEEPALIVE void dusk_persist_done(int ok) {
    ++finished;
    if (ok) return;
    // Said once per outage: the values stay in memory and in the page's file system.
    if (failed++ == 0) log("the settings could not be kept in the browser's storage");
}

bool WebPrefsOps::syncDir(const std::filesystem::path& dir) {
    if (!PrefsFileOps::syncDir(dir)) return false;
    persistToBrowserStorage();
    return true;
}

bool WebPrefsOps::keepAside(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    // A check that fails counts as occupied, because the rename could otherwise replace a file.
    if (std::filesystem::exists(to, ec) || ec) {
        errno = EEXIST;
        return false;
    }
    std::filesystem::rename(from, to, ec);
    return !ec;
}

// Passing false to syncfs copies from memory to storage; true would load the other way.
void persistToBrowserStorage() {
    // clang-format off
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (err) console.error('dusk-acre: storage sync failed: ' + err);
            Module['_dusk_persist_done'](err ? 0 : 1);
        });
    });
    // clang-format on
}

int persistedCount() { return finished; }
int persistFailures() { return failed; }

}  // namespace dusk::web
