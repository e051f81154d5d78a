#pragma once
// Tools for looking at and listening to our own art outside the game: a contact
// sheet of every sprite and animation frame, one recipe to a WAV file, and the
// figures that tell a quiet, clipped or clicking sound apart.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dusk {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
};

// PNG (stored deflate, no compression library needed) and 16-bit WAV (mono, or
// stereo with the samples interleaved left, right).
std::vector<uint8_t> encodePng(const RgbaImage& image);
std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int rate, int channels = 1);

// Every sprite of assets/sprites/ grouped by file, then every animation state's
// frames in order, each labelled with its name. Art lines that do not parse are
// listed in `problems` ("file:line: what"); an unreadable file fails the sheet.
bool buildContactSheet(const std::filesystem::path& assetsDir, RgbaImage& out, std::vector<std::string>& problems,
                       std::string& error);

struct SoundFigures {
    double seconds = 0;
    double peakDb = -120, rmsDb = -120;  // dBFS
    int clipped = 0;                     // samples at or past full scale
    // How much larger the step from the last sample back to the first is than the steps beside it:
    // a click at the loop point when large.
    double loopJump = 0;
};
SoundFigures measureSound(const std::vector<float>& samples, int rate);

// The recipe named `name` in assets/sounds/, rendered. False with why when no
// recipe has that name (the nearest one is named) or a file cannot be read.
bool renderNamedSound(const std::filesystem::path& assetsDir, const std::string& name, std::vector<float>& samples,
                      int& rate, std::string& error);

bool writeBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace dusk
