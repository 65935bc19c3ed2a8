// What the fuzz targets share: a scratch folder that lives as long as the process, and the project's own
// folders. Each target defines LLVMFuzzerTestOneInput (and LLVMFuzzerInitialize); under clang's libFuzzer
// they fuzz, linked with replay_main.cpp they replay a corpus as a test.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fuzz {

// A folder under the system's temporary folder, removed when the process ends normally.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("busline-fuzz-" + name + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder " + pattern);
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::filesystem::path projectContent() {
    return BUSLINE_CONTENT_DIR;
}
inline std::filesystem::path testFixtures() {
    return BUSLINE_TEST_FIXTURES;
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
