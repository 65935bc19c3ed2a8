// Replays fuzz corpora without fuzzing: every file of the folders (or files) named on the command line
// goes once through the target's LLVMFuzzerTestOneInput. A crash, a sanitizer report or a failed check
// inside the target fails the run, so each corpus entry (seeds and found crashes alike) is a regression
// case of the normal test build.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path where = argv[i];
        if (std::filesystem::is_directory(where)) {
            for (auto& entry : std::filesystem::recursive_directory_iterator(where))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.push_back(where);
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "replay: no corpus files given\n");
        return 2;
    }
    for (auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replayed %zu corpus files\n", files.size());
    return 0;
}
