/*
 * Checks links and hands them, or folders, to the host's opener. OpenLink is the gate: it tests
 * the link with IsOpenableLink before the subclass's Launch sees it, so Launch does no check of
 * its own. RevealFolder takes a separate path and tests for an existing directory instead.
 */
#include "engine/services/SystemHandler.hpp"

#include <cctype>

#include "engine/core/Log.hpp"
#include "engine/platform/host/Host.hpp"

namespace velmora {

namespace {

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kMarket = "market://";
constexpr std::string_view kMarketWeb = "https://play.google.com/store/apps/";

bool StartsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool IsOpenableLink(std::string_view url) {
    for (const char c : url)
        if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ') return false;
    if (StartsWith(url, kHttps)) return url.size() > kHttps.size() && url[kHttps.size()] != '/';
    if (StartsWith(url, kMarket)) return url.size() > kMarket.size();
    return false;
}

bool SystemHandler::OpenLink(std::string_view url) {
    if (!IsOpenableLink(url)) {
        Log::Warning("Refused to open the link \"", url, "\": only https and market links are opened");
        return false;
    }
    return Launch(url);
}

bool DesktopSystemHandler::Launch(std::string_view url) {
    // The desktop has no store app: a store link opens the store's web page of the same product.
    std::string target(url);
    if (StartsWith(url, kMarket)) target = std::string(kMarketWeb) + std::string(url.substr(kMarket.size()));
    return host::OpenExternally(target);
}

bool DesktopSystemHandler::RevealFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // With the error code, a failed lookup counts as no directory instead of throwing.
    if (!std::filesystem::is_directory(folder, error)) {
        Log::Warning("cannot show the folder ", folder.string(), ": it does not exist");
        return false;
    }
    return host::OpenExternally(std::filesystem::absolute(folder, error).string());
}

}  // namespace velmora
