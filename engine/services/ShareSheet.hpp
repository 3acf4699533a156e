#pragma once
// The system's share sheet: hands a file with a subject and a text to whatever the player picks.
// Main thread only; it reports nothing back.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/SystemHandler.hpp"

namespace velmora {

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Share(const std::filesystem::path& file, std::string_view subject, std::string_view text) = 0;
};

// A desktop has no share sheet: this one says where the file was written (through the notice the
// UI installs, else the log) and shows its folder with the system's handler.
class DesktopShareSheet final : public ShareSheet {
public:
    explicit DesktopShareSheet(std::shared_ptr<SystemHandler> system) : system_(std::move(system)) {}

    // Shows one line to the player; the UI installs it, the log serves until then.
    void SetNotice(std::function<void(const std::string&)> notice) { notice_ = std::move(notice); }

    void Share(const std::filesystem::path& file, std::string_view subject, std::string_view text) override;

private:
    std::shared_ptr<SystemHandler> system_;
    std::function<void(const std::string&)> notice_;
};

}  // namespace velmora
