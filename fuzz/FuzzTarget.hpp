#pragma once
// What every fuzz target asks of a reader given bytes from outside: it reads them or refuses
// them with one short line naming the input. Anything else is a finding: a crash, a hang, an
// exception of another kind escaping (libFuzzer reports it as a crash; the corpus runner names
// the file), or an error that is not one clean line. A finding aborts with the reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// libFuzzer calls this once per input; the corpus runner (CorpusMain.cpp) once per file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace velmora::fuzz {

inline std::string_view TextOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Aborts unless `error` is one line of at most a few hundred characters that starts with
// `displayName` (the file it stands for).
void CheckErrorLine(std::string_view error, std::string_view displayName);

// Aborts with `what` on stderr.
[[noreturn]] void Finding(std::string_view what);

}  // namespace velmora::fuzz
