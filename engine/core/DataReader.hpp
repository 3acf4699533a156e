#pragma once
// One reader for every data file the game loads (levels, replays, the catalogue, rigs, remote
// values): the text read whole and parsed with its nesting capped, each field read through an
// `ObjectReader` that names it by its place in the file ("pins[3].target"), checks its type and
// range and refuses fields it was not asked about. Whatever is wrong becomes one line,
// "FILE: FIELD: what was expected", and never a crash: every JSON error kind is caught, no
// whole value is ever printed, and no number is cast to a type it does not fit.
//
//   ObjectReader r(entry, "inputs[3]");
//   input.t = r.Number("t", 0, 3600);
//   r.RejectUnknown("an input");
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math/Vector.hpp"

namespace velmora {

using Json = nlohmann::json;

// What a reader throws; `ReadDataFile` and `ReadDataText` turn it into the line.
struct DataError {
    std::string field;    // empty: the file as a whole
    std::string message;
};
[[noreturn]] void FailData(std::string field, std::string message);

struct DataLimits {
    static constexpr int kMaxDepth = 64;                          // objects and lists inside each other
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;  // no data file of ours comes near
};

// What keeps `file` from being read as a file of data, in words that follow its name ("does not
// exist", "is a symlink loop", "is a folder, not a file", "is not a regular file (a FIFO or a
// device)"), or nothing when it is a regular file.
std::optional<std::string> RegularFileProblem(const std::filesystem::path& file);

// The file's text; a folder, a missing or unreadable file, or one past the size cap fails.
std::string ReadDataFileText(const std::filesystem::path& file);
// The same, giving nothing with `error` holding the line ("FILE: is a folder, not a file").
std::optional<std::string> ReadDataFileText(const std::filesystem::path& file, std::string& error);
// Parses JSON with the nesting capped; fails with the byte where the text goes wrong.
Json ParseData(std::string_view text);

// Reads `file` with `read` and gives its result, or nothing with `error` holding the one line.
template <typename T>
std::optional<T> ReadDataFile(const std::filesystem::path& file, const std::function<T(const Json&)>& read,
                              std::string& error);
// The same for text already in memory, named `displayName` in the error line.
template <typename T>
std::optional<T> ReadDataText(std::string_view text, const std::string& displayName,
                              const std::function<T(const Json&)>& read, std::string& error);

// A short word for a value's kind, for error lines ("a list", "a string" ...).
std::string KindOf(const Json& value);
std::string FormatNumber(double value);
// The author's text as an error line may show it: control characters written out ("\\n"), cut
// short past `longest` characters, so that a message stays one short line whatever the file held.
std::string Shown(std::string_view text, std::size_t longest = 40);
// The same in double quotes: "ledeg".
std::string Quoted(std::string_view text, std::size_t longest = 40);
std::string FormatPoint(Vector2 point);

class ObjectReader {
public:
    // Fails unless `node` is an object; `path` names it in errors ("" for the top of the file).
    ObjectReader(const Json& node, std::string path);

    bool Has(std::string_view key) const { return node_.contains(key); }
    std::string FieldName(std::string_view key) const;
    const std::string& path() const { return path_; }

    const Json& Get(std::string_view key) const;
    // A finite number within [min, max].
    float Number(std::string_view key, double min = -kLargest, double max = kLargest) const;
    float NumberOr(std::string_view key, float fallback, double min = -kLargest, double max = kLargest) const;
    // A whole number within [min, max], read at full width so nothing is cut off on the way.
    std::int64_t Integer(std::string_view key, std::int64_t min, std::int64_t max) const;
    std::int64_t IntegerOr(std::string_view key, std::int64_t fallback, std::int64_t min, std::int64_t max) const;
    bool Flag(std::string_view key, bool fallback) const;
    std::string Text(std::string_view key) const;
    std::string TextOr(std::string_view key, std::string fallback) const;
    // [x, y], each finite and within [-limit, limit].
    Vector2 Point(std::string_view key, double limit = kLargest) const;
    // [width, height], each above 0 and at most `limit`.
    Vector2 Extent(std::string_view key, double limit = kLargest) const;
    const Json& List(std::string_view key, std::size_t maxItems = kMaxItems) const;
    ObjectReader Object(std::string_view key) const;

    // Every field of the object must have been asked for ("note" is free text for authors).
    void RejectUnknown(std::string_view what) const;

    static constexpr double kLargest = 3.0e38;  // within float
    static constexpr std::size_t kMaxItems = 100000;

private:
    void Mark(std::string_view key) const { read_.insert(std::string(key)); }

    const Json& node_;
    std::string path_;
    mutable std::set<std::string, std::less<>> read_;
};

// A list's element name: "pins[3]".
std::string ItemName(const std::string& listField, std::size_t index);

// ---- templates ---------------------------------------------------------------------------

namespace data_reader_detail {
std::string LineOf(const std::string& displayName, const DataError& error);
std::string LineOf(const std::string& displayName, const std::exception& error);
}  // namespace data_reader_detail

template <typename T>
std::optional<T> ReadDataText(std::string_view text, const std::string& displayName,
                              const std::function<T(const Json&)>& read, std::string& error) {
    try {
        const Json document = ParseData(text);
        return read(document);
    } catch (const DataError& e) {
        error = data_reader_detail::LineOf(displayName, e);
    } catch (const std::exception& e) {
        error = data_reader_detail::LineOf(displayName, e);
    }
    return std::nullopt;
}

template <typename T>
std::optional<T> ReadDataFile(const std::filesystem::path& file, const std::function<T(const Json&)>& read,
                              std::string& error) {
    const std::optional<std::string> text = ReadDataFileText(file, error);
    if (!text) return std::nullopt;
    return ReadDataText<T>(*text, file.string(), read, error);
}

}  // namespace velmora
