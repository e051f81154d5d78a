#include "support/Harness.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace dusk::test {

TempDir::TempDir() {
    // mkdtemp makes the folder atomically, so two test programs never share one.
    std::string tmpl = (std::filesystem::temp_directory_path() / "dusk-test-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("cannot make a temp folder in " + tmpl);
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace dusk::test
