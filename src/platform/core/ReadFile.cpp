/*
 * Reads a file into memory through POSIX calls in 64 KiB chunks and sorts the outcome into three
 * results. Failures leave the output empty and word the reason; the optional errno is written only
 * for ReadResult::Error.
 */
#include "platform/core/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dusk {

ReadResult readFileText(const std::filesystem::path& file, std::string& out, std::string& why, std::size_t maxBytes,
                        int* error) {
    out.clear();
    why.clear();
    auto failed = [&](int err) {
        if (error) *error = err;
        why = "cannot read " + file.string() + ": " + std::strerror(err);
        out.clear();
        return ReadResult::Error;
    };
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because building the message can change errno.
        const int err = errno;
        if (err == ENOENT) {
            why = "cannot read " + file.string() + ": no such file";
            return ReadResult::Missing;
        }
        return failed(err);
    }
    struct stat st {};
    // A folder can be opened read-only, so it is caught here; if fstat itself fails, the read
    // below decides.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return failed(EISDIR);
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is tried again.
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return failed(err);
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        // Checked after each chunk rather than from the file's reported size, so the text
        // overshoots the limit by at most one buffer.
        if (out.size() > maxBytes) {
            ::close(fd);
            if (error) *error = EFBIG;
            why = "cannot read " + file.string() + ": larger than " + std::to_string(maxBytes >> 20) + " MiB";
            out.clear();
            return ReadResult::Error;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

}  // namespace dusk
