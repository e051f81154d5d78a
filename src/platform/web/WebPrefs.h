#pragma once
// The prefs store in the browser: the same crash-safe file steps on the page's
// file system, whose folder lives in the browser's storage (IndexedDB); each
// save ends by copying that folder out to the storage.
#include <filesystem>

#include "platform/prefs/Prefs.h"

namespace dusk::web {

// Where the page mounts the persisted folder (web/pre.js fills it before main runs).
inline const std::filesystem::path kPersistDir = "/persist";

class WebPrefsOps final : public PrefsFileOps {
public:
    bool syncDir(const std::filesystem::path& dir) override;
    // The page's file system has neither a no-replace rename nor hard links; one
    // thread, one page: nothing can appear at `to` between the look and the move.
    bool keepAside(const std::filesystem::path& from, const std::filesystem::path& to) override;
};

// Copies the persisted folder out to the browser's storage now (asynchronously;
// a failure is logged once it is known).
void persistToBrowserStorage();
// How many of those copies have finished, and how many failed.
int persistedCount();
int persistFailures();

}  // namespace dusk::web
