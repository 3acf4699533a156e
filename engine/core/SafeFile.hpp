#pragma once
// Writes a whole file so that a crash or a full disk never leaves it half written: the text goes
// to a temporary file beside it, is flushed to the disk, and only then takes the old file's name.
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

// False with `error` set (one line naming the file) when the file could not be written; the
// previous file, if any, is then untouched.
bool WriteFileReplacing(const std::filesystem::path& file, std::string_view text, std::string& error);

}  // namespace velmora
