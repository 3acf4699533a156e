// The fuzz targets as plain programs, for builds without libFuzzer (GCC, the dev preset): every
// file named, and every file under every folder named, goes through the target once. The run
// fails when an exception escapes the target; a crash or a finding kills the program by its
// signal, after a line naming the file that did it.
//
//   fuzz_level fuzz/corpus/level
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "fuzz/FuzzTarget.hpp"

namespace {

namespace fs = std::filesystem;

// The file being run, for the line the signal handler writes; set before each run.
char currentFile[4096];

void NameTheFileAndDie(int signal) {
    const char before[] = "corpus run: crashed on ";
    const char after[] = "\n";
    // Only async-signal-safe calls here: write, then die of the same signal.
    (void)!write(STDERR_FILENO, before, sizeof before - 1);
    (void)!write(STDERR_FILENO, currentFile, std::strlen(currentFile));
    (void)!write(STDERR_FILENO, after, sizeof after - 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::vector<fs::path> FilesOf(const std::vector<fs::path>& paths) {
    std::vector<fs::path> files;
    for (const fs::path& path : paths) {
        if (!fs::is_directory(path)) {
            files.push_back(path);
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(path))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, NameTheFileAndDie);

    const std::vector<fs::path> files = FilesOf(std::vector<fs::path>(argv + 1, argv + argc));
    if (files.empty()) {
        std::fprintf(stderr, "corpus run: no files under the paths given\n");
        return 2;
    }
    int escaped = 0;
    for (const fs::path& file : files) {
        std::snprintf(currentFile, sizeof currentFile, "%s", file.c_str());
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "corpus run: %s cannot be read\n", file.c_str());
            return 2;
        }
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        try {
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "corpus run: %s: an exception escaped: %.300s\n", file.c_str(), e.what());
            ++escaped;
        } catch (...) {
            std::fprintf(stderr, "corpus run: %s: an exception of no known kind escaped\n", file.c_str());
            ++escaped;
        }
    }
    std::printf("corpus run: %zu files, %d escaped\n", files.size(), escaped);
    return escaped == 0 ? 0 : 1;
}
