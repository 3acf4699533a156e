/*
 * Turns a broken reader contract into an abort, which the fuzzer or the corpus runner's signal
 * handler then reports.
 */
#include "fuzz/FuzzTarget.hpp"

#include <cstdio>
#include <cstdlib>

namespace velmora::fuzz {

namespace {
// Longer than any line a reader should give: a longer one prints the input back.
constexpr std::size_t kLongestErrorLine = 400;
}  // namespace

void Finding(std::string_view what) {
    std::fprintf(stderr, "fuzz finding: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

// Checks run in order and the first failure ends the process. A line of 400 characters passes, 401
// aborts; quoted errors are cut to 200.
void CheckErrorLine(std::string_view error, std::string_view displayName) {
    if (error.empty()) Finding("refused without an error line");
    if (!error.starts_with(displayName)) Finding("the error line does not name the file: " + std::string(error.substr(0, 200)));
    if (error.find_first_of("\n\r") != std::string_view::npos)
        Finding("the error is more than one line: " + std::string(error.substr(0, 200)));
    if (error.size() > kLongestErrorLine)
        Finding("the error line is " + std::to_string(error.size()) + " characters: " + std::string(error.substr(0, 200)));
}

}  // namespace velmora::fuzz
