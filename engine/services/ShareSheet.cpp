/*
 * Logs the request, tells the player where the file is and opens its folder; the subject and text
 * go to the log alone.
 */
#include "engine/services/ShareSheet.hpp"

#include "engine/core/Log.hpp"

namespace velmora {

void DesktopShareSheet::Share(const std::filesystem::path& file, std::string_view subject, std::string_view text) {
    Log::Info("share: \"", subject, "\" with ", file.string(), " and the text ", text);
    const std::string notice = "Screenshot saved to " + file.string();
    if (notice_) {
        notice_(notice);
    } else {
        Log::Info(notice);
    }
    if (system_) system_->RevealFolder(file.parent_path());
}

}  // namespace velmora
