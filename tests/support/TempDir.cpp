// Temporary folders for tests.
#include "TempDir.h"

#include <cstdlib>
#include <string>

namespace testing_support {

// Asks mkdtemp for a uniquely named folder under the system temp directory on construction, and
// deletes path_ recursively on destruction, ignoring errors.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lanedash-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    path_ = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace testing_support
