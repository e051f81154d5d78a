/*
 * Copies the pixels into top-down, opaque rows and hands them to stb_image_write.
 */
#include "platform/desktop/Png.h"

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace dusk::desktop {

bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              bool bottomUp) {
    // A buffer larger than needed is accepted; only the first width * height pixels count.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With height 720 and bottomUp, output row 0 comes from source row 719.
        const int src = bottomUp ? height - 1 - y : y;
        std::copy_n(&rgba[src * stride], stride, &rows[y * stride]);
        for (size_t x = 0; x < stride; x += 4) rows[y * stride + x + 3] = 255;
    }
    std::error_code ec;
    // An error here is not reported by itself; if the folder is missing, the write below fails and
    // returns false.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return stbi_write_png(file.c_str(), width, height, 4, rows.data(), static_cast<int>(stride)) != 0;
}

}  // namespace dusk::desktop
