// A target that misbehaves on purpose, to show that the corpus runner fails loudly: it throws
// on an input starting "throw" and aborts on one starting "abort".
#include <stdexcept>

#include "fuzz/FuzzTarget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velmora::fuzz::TextOf(data, size);
    if (text.starts_with("throw")) throw std::runtime_error("thrown on purpose");
    if (text.starts_with("abort")) velmora::fuzz::Finding("aborted on purpose");
    return 0;
}
