#pragma once
// One reader for every file of outside data (scenes, prefabs, scripts, art,
// settings), so that a folder, a permission or an I/O error is reported the
// same way everywhere instead of escaping as a stream exception.
#include <cstddef>
#include <filesystem>
#include <string>

namespace dusk {

enum class ReadResult { Ok, Missing, Error };

// Reads the whole file into `out`. Missing: no such file. Error: anything else
// (a folder, no permission, EIO, larger than maxBytes); `why` then says what,
// as "cannot read PATH: reason", and `error` (when given) the errno (EFBIG when too large).
ReadResult readFileText(const std::filesystem::path& file, std::string& out, std::string& why,
                        std::size_t maxBytes = std::size_t{256} << 20, int* error = nullptr);

}  // namespace dusk
