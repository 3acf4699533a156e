/*
 * Reads a data file, parses it as JSON and hands out its fields checked for kind and range. Text
 * comes from ReadDataFileText, goes through ParseData, and the resulting object is wrapped in an
 * ObjectReader, which makes further readers for nested objects. Problems are thrown as a DataError
 * holding the field's path and a message, and LineOf joins these to the file's name for display. A
 * reader notes the keys it is asked for, so RejectUnknown belongs after all the other reads.
 */
#include "engine/core/DataReader.hpp"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace velmora {
namespace fs = std::filesystem;

// An empty field means the trouble is with the file as a whole. Callers rely on this never
// returning: ParseData, for one, has no return after its catch blocks.
void FailData(std::string field, std::string message) { throw DataError{std::move(field), std::move(message)}; }

// An empty result means a regular file. Symlinks are followed, so a link is judged by what it
// points to.
std::optional<std::string> RegularFileProblem(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error == std::errc::too_many_symbolic_link_levels) return "is a symlink loop";
    // A missing file can set the error code as well, so this is tested before the general error
    // below.
    if (status.type() == fs::file_type::not_found) return "does not exist";
    if (error) return "cannot be read (" + error.message() + ")";
    if (fs::is_directory(status)) return "is a folder, not a file";
    // A FIFO would block the reader until something writes to it; a device may never end.
    if (!fs::is_regular_file(status)) return "is not a regular file (a FIFO, a socket or a device)";
    return std::nullopt;
}

std::string ReadDataFileText(const fs::path& file) {
    if (const std::optional<std::string> problem = RegularFileProblem(file)) FailData("", *problem);
    std::error_code error;
    // Refuses a large file before any of it is read. A failure to get the size is let through,
    // since the loop below applies the same cap.
    const std::uintmax_t size = fs::file_size(file, error);
    if (!error && size > DataLimits::kMaxFileBytes)
        FailData("", "is " + std::to_string(size) + " bytes; no data file is larger than " +
                         std::to_string(DataLimits::kMaxFileBytes));
    std::ifstream in(file, std::ios::binary);
    if (!in) FailData("", "cannot be read");
    // Read no further than the cap whatever the size said: a file that grows, or one of the
    // kernel's that tells no size (under /proc), must not fill the memory.
    std::string text;
    char chunk[1 << 16];
    // The last read usually comes up short and fails the stream, yet still delivers bytes, hence
    // the gcount test. A file of 70,000 bytes arrives as 65,536 and then 4,464; the next read gets
    // none and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > DataLimits::kMaxFileBytes)
            FailData("", "is larger than " + std::to_string(DataLimits::kMaxFileBytes) + " bytes; no data file is");
    }
    // Reaching the end sets only the eof and fail bits, so bad() here means a real read error.
    if (in.bad()) FailData("", "cannot be read");
    return text;
}

// The form that does not throw for a DataError: `error` gets a finished line starting with the
// file's path, and is left alone on success.
std::optional<std::string> ReadDataFileText(const fs::path& file, std::string& error) {
    try {
        return ReadDataFileText(file);
    } catch (const DataError& e) {
        error = data_reader_detail::LineOf(file.string(), e);
    }
    return std::nullopt;
}

namespace {

// How deeply lists and objects nest in the text, counted in one pass outside strings. The
// library's own hook for this (a parser callback) walks each list again whenever an object in
// it ends, and 30,000 empty objects in a list (90 KB) took seconds to read.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 1, "[[]]" is refused at its second bracket; "[][]" passes, as the
            // depth falls back to 0 between the lists.
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Bracket kinds are not matched up, and a surplus closing bracket is passed over; both
            // are left for the parser to report.
            --depth;
        }
    }
    return false;
}

}  // namespace

Json ParseData(std::string_view text) {
    // Checked before the parse, so that no deep value is ever built (nor printed, nor destroyed).
    if (NestsDeeperThan(text, DataLimits::kMaxDepth))
        FailData("", "nested more than " + std::to_string(DataLimits::kMaxDepth) + " levels deep");
    // The two specific exceptions derive from Json::exception, so they must be caught before it or
    // their messages would never be used.
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        FailData("", "not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const Json::out_of_range&) {
        FailData("", "not valid JSON (a number too large for any field)");
    } catch (const Json::exception&) {
        FailData("", "not valid JSON");
    }
}

// The words are chosen to follow "expected ..., not " in the readers' messages.
std::string KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "a list";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "true or false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        case Json::value_t::number_float: return "a number";
        default: return "a value";
    }
}

// A stream prints up to six significant digits without trailing zeros: 0.5 stays "0.5", where
// std::to_string would give "0.500000".
std::string FormatNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Makes text fit for one line of a message by escaping control characters. `longest` counts bytes
// of output, so a newline uses two of them and other control characters four. The result can run
// past it by the rest of an escape or letter, and by the closing dots: "abcdef" with a longest of
// 3 gives "abc...".
std::string Shown(std::string_view text, std::size_t longest) {
    std::string shown;
    std::size_t i = 0;
    // A letter of several bytes is never cut in two.
    const auto continues = [&] { return (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80; };
    // The size test must come first, because continues() reads text[i]. Once the limit is reached,
    // only continuation bytes of a UTF-8 letter already begun are still taken.
    for (; i < text.size() && (shown.size() < longest || continues()); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            shown += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            // The two hex digits are the high and low four bits: 0x1b becomes \x1b.
            shown += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (i < text.size()) shown += "...";
    return shown;
}

std::string Quoted(std::string_view text, std::size_t longest) { return '"' + Shown(text, longest) + '"'; }

std::string FormatPoint(Vector2 point) {
    std::ostringstream out;
    out << '(' << point.x << ", " << point.y << ')';
    return out.str();
}

// Builds the path of a list entry, counting from 0: the third entry of "items" is "items[2]".
std::string ItemName(const std::string& listField, std::size_t index) {
    return listField + "[" + std::to_string(index) + "]";
}

namespace data_reader_detail {

// Gives "a.json: size: missing" for a field, and "a.json: does not exist" when the field is empty.
std::string LineOf(const std::string& displayName, const DataError& error) {
    return displayName + ": " + (error.field.empty() ? "" : error.field + ": ") + error.message;
}

// Nothing the reader does should get here; if a library error does, it still becomes a line,
// cut short, never a crash.
std::string LineOf(const std::string& displayName, const std::exception& error) {
    std::string what = error.what();
    if (what.size() > 160) what = what.substr(0, 160) + "...";
    return displayName + ": " + what;
}

}  // namespace data_reader_detail

// ---- ObjectReader ----------------------------------------------------------------------------

ObjectReader::ObjectReader(const Json& node, std::string path) : node_(node), path_(std::move(path)) {
    // Reads path_ because `path` has already been moved from. The lookups by key in the other
    // methods depend on the node being an object.
    if (!node_.is_object()) FailData(path_, "expected an object { ... }, not " + KindOf(node_));
}

std::string ObjectReader::FieldName(std::string_view key) const {
    // Keys are the code's own except where a reader names the author's (an unknown field).
    const std::string shown = Shown(key, 60);
    // Nested readers carry their parent's path, so a key "x" under "door" is reported as "door.x",
    // and a key of an unnamed root as just "x".
    return path_.empty() ? shown : path_ + "." + shown;
}

const Json& ObjectReader::Get(std::string_view key) const {
    // Marked before the lookup, so asking for a key is what makes it known to RejectUnknown.
    Mark(key);
    const auto found = node_.find(key);
    if (found == node_.end()) FailData(FieldName(key), "missing");
    return *found;
}

namespace {

double RawNumber(const Json& value, const std::string& field) {
    if (!value.is_number()) FailData(field, "expected a number, not " + KindOf(value));
    const double number = value.get<double>();
    // A NaN would slip through CheckRange, as both of its comparisons would be false.
    if (!std::isfinite(number)) FailData(field, "expected a finite number");
    return number;
}

// Both ends are allowed: with 0 to 10, 10 passes and 10.5 fails.
void CheckRange(double number, double min, double max, const std::string& field) {
    if (number < min || number > max)
        FailData(field, FormatNumber(number) + " is not between " + FormatNumber(min) + " and " + FormatNumber(max));
}

}  // namespace

float ObjectReader::Number(std::string_view key, double min, double max) const {
    const std::string field = FieldName(key);
    const double number = RawNumber(Get(key), field);
    // The range is checked on the double, before rounding to float can move a value across a
    // bound.
    CheckRange(number, min, max, field);
    return static_cast<float>(number);
}

float ObjectReader::NumberOr(std::string_view key, float fallback, double min, double max) const {
    // An absent key is marked too, since it is still a field the code knows. The fallback is
    // returned as given, without a range check.
    if (!Has(key)) return Mark(key), fallback;
    return Number(key, min, max);
}

// The parser stores numbers as float, unsigned or signed, and each needs its own comparison with
// the bounds. Nothing is rounded: a value stored as a float is refused even when it lies in range.
std::int64_t ObjectReader::Integer(std::string_view key, std::int64_t min, std::int64_t max) const {
    const Json& value = Get(key);
    const std::string field = FieldName(key);
    if (value.is_number_float()) {
        // The parser keeps a whole number past 64 bits (or written 1e30) as a float: too large
        // is what it is, and that is what the line says.
        const double number = value.get<double>();
        // With bounds 0 to 10, 1e30 is reported as out of range, while 2.5 passes here and is
        // refused below as not whole. The negated form would also catch a NaN.
        if (!(number >= static_cast<double>(min) && number <= static_cast<double>(max)))
            FailData(field, FormatNumber(number) + " is not between " + std::to_string(min) + " and " + std::to_string(max));
        FailData(field, "expected a whole number, not " + FormatNumber(number));
    }
    // True for unsigned values as well as signed ones, so both go on to the code below.
    if (!value.is_number_integer()) FailData(field, "expected a whole number, not " + KindOf(value));
    // Unsigned values past the signed range, and signed ones, are compared before any cast.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // `min` is cast only when above 0: a min of -5 would turn into a huge unsigned number and
        // refuse everything below it.
        if (number > static_cast<std::uint64_t>(max) || (min > 0 && number < static_cast<std::uint64_t>(min)))
            FailData(field, std::to_string(number) + " is not between " + std::to_string(min) + " and " + std::to_string(max));
        return static_cast<std::int64_t>(number);
    }
    // The parser stores numbers with a minus sign as signed, so negative values are compared here.
    const auto number = value.get<std::int64_t>();
    if (number < min || number > max)
        FailData(field, std::to_string(number) + " is not between " + std::to_string(min) + " and " + std::to_string(max));
    return number;
}

std::int64_t ObjectReader::IntegerOr(std::string_view key, std::int64_t fallback, std::int64_t min,
                                     std::int64_t max) const {
    if (!Has(key)) return Mark(key), fallback;
    return Integer(key, min, max);
}

// The fallback stands in only for an absent key. A value of the wrong kind, such as 1 or "true",
// is an error.
bool ObjectReader::Flag(std::string_view key, bool fallback) const {
    if (!Has(key)) return Mark(key), fallback;
    const Json& value = Get(key);
    if (!value.is_boolean()) FailData(FieldName(key), "expected true or false, not " + KindOf(value));
    return value.get<bool>();
}

std::string ObjectReader::Text(std::string_view key) const {
    const Json& value = Get(key);
    if (!value.is_string()) FailData(FieldName(key), "expected a string, not " + KindOf(value));
    return value.get<std::string>();
}

std::string ObjectReader::TextOr(std::string_view key, std::string fallback) const {
    if (!Has(key)) return Mark(key), std::move(fallback);
    return Text(key);
}

// The limit holds for each axis by itself, so the allowed area is a square: with a limit of 10,
// (10, 10) passes and (11, 0) does not.
Vector2 ObjectReader::Point(std::string_view key, double limit) const {
    const Json& value = Get(key);
    const std::string field = FieldName(key);
    // The list test comes first, so the entries are looked at only once there are known to be two.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        FailData(field, "expected [x, y]");
    const double x = RawNumber(value[0], field), y = RawNumber(value[1], field);
    if (std::abs(x) > limit || std::abs(y) > limit)
        FailData(field, "(" + FormatNumber(x) + ", " + FormatNumber(y) + ") lies beyond " + FormatNumber(limit) +
                            " from the centre");
    return {static_cast<float>(x), static_cast<float>(y)};
}

Vector2 ObjectReader::Extent(std::string_view key, double limit) const {
    const Json& value = Get(key);
    const std::string field = FieldName(key);
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        FailData(field, "expected [width, height]");
    // Compared at full width, so a size past a float's range names the size limit too.
    const double width = RawNumber(value[0], field), height = RawNumber(value[1], field);
    const std::string shown = "(" + FormatNumber(width) + ", " + FormatNumber(height) + ")";
    // Zero is refused along with negative sizes, while a size equal to the limit is accepted.
    if (width <= 0 || height <= 0) FailData(field, "width and height must be above 0, not " + shown);
    if (width > limit || height > limit)
        FailData(field, "width and height must be at most " + FormatNumber(limit) + ", not " + shown);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// Checks only that this is a list and how long it is; the entries are left to the caller, who can
// name them with ItemName.
const Json& ObjectReader::List(std::string_view key, std::size_t maxItems) const {
    const Json& value = Get(key);
    if (!value.is_array()) FailData(FieldName(key), "expected a list [ ... ], not " + KindOf(value));
    if (value.size() > maxItems)
        FailData(FieldName(key), "holds " + std::to_string(value.size()) + " entries; at most " +
                                     std::to_string(maxItems) + " are read");
    return value;
}

// The constructor refuses a value that is not an object. RejectUnknown looks only at its own
// reader's keys, so the nested reader needs a call of its own.
ObjectReader ObjectReader::Object(std::string_view key) const { return ObjectReader(Get(key), FieldName(key)); }

// Call it after the last read, optional fields included: a key present in the data but not yet
// asked for counts as unknown. It stops at the first such key.
void ObjectReader::RejectUnknown(std::string_view what) const {
    for (const auto& [key, value] : node_.items()) {
        // A field called "note" is accepted in any object, whatever it holds.
        if (key == "note" || read_.contains(key)) continue;
        FailData(FieldName(key), "not a field of " + std::string(what));
    }
}

}  // namespace velmora
