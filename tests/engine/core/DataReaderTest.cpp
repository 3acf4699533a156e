// The one reader behind every data file: each kind of bad input becomes one short line naming
// the file and the field, never a crash.
#include "engine/core/DataReader.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "engine/core/Paths.hpp"

namespace velmora {
namespace {
namespace fs = std::filesystem;

// The fields of a small test document: {"t": number 0..60, "count": whole 0..99,
// "at": [x, y] within 100, "size": extent within 50, "name": text, "on": flag, "items": list}.
struct Doc {
    // Only these three values are kept for comparing; ReadDoc reads the other fields just for the
    // checks that come with reading them.
    float t = 0;
    std::int64_t count = 0;
    std::string name;
};

// Only t is required, and it is read first, so an empty object complains about t. Readers ending
// in Or take a fallback, while at, size and items are asked for only when present, since reading
// them has no fallback here.
Doc ReadDoc(const Json& document) {
    ObjectReader top(document, "");
    Doc doc;
    doc.t = top.Number("t", 0, 60);
    doc.count = top.IntegerOr("count", 0, 0, 99);
    doc.name = top.TextOr("name", "");
    if (top.Has("at")) top.Point("at", 100);
    // Unlike a point, which may have negative parts, an extent must be above 0 both ways.
    if (top.Has("size")) top.Extent("size", 50);
    top.Flag("on", false);
    if (top.Has("items")) {
        const Json& items = top.List("items", 3);
        // ItemName puts the list's name and index in front of the field, so an error inside the
        // second item reads items[1].x.
        for (std::size_t i = 0; i < items.size(); ++i) ObjectReader(items[i], ItemName("items", i)).Number("x");
    }
    // Comes last, after every field has been asked for. It is given no list of names, only the
    // words that describe the document in the message.
    top.RejectUnknown("a test document");
    return doc;
}

// Returns the one line that a bad document gives. The text is cut to 80 characters in the failure
// output because some cases run to hundreds of thousands.
std::string ErrorOf(const std::string& text) {
    std::string error;
    const auto doc = ReadDataText<Doc>(text, "doc.json", ReadDoc, error);
    EXPECT_FALSE(doc) << "read without an error: " << text.substr(0, 80);
    return error;
}

TEST(DataReaderTest, AGoodDocumentReads) {
    // The document also holds a "note" that ReadDoc never asks for. It is accepted, while another
    // unread field such as "speed" is refused in the test below.
    std::string error;
    const auto doc = ReadDataText<Doc>(R"({"t": 1.5, "count": 7, "name": "x", "at": [1, -2], "size": [3, 4],
                                           "on": true, "items": [{"x": 1}], "note": "free text"})",
                                       "doc.json", ReadDoc, error);
    ASSERT_TRUE(doc) << error;
    EXPECT_FLOAT_EQ(doc->t, 1.5f);
    EXPECT_EQ(doc->count, 7);
    EXPECT_EQ(doc->name, "x");
}

TEST(DataReaderTest, EveryKindOfBadInputIsOneLineNamingTheField) {
    // Nested deeply enough to exhaust the stack of a parser that calls itself for each level, so
    // the depth has to be refused before that.
    const std::string deep = "{\"t\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::string longText = std::string(1 << 20, 'q');
    // Several numbers would slip through if narrowed before the range check: 4294967299 is 2^32 +
    // 3 and would become 3 in 32 bits, inside 0 to 99, and 18446744073709551615 would become -1 as
    // a signed 64-bit number. 99999999999999999999 fits no 64-bit integer and is shown as 1e+20.
    // 1e39 is beyond a float but not a double, whereas 1e400 is beyond both and fails as JSON.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"{\"t\": 1", "doc.json: not valid JSON (at byte"},
        {"{\"t\": 1e400}", "doc.json: not valid JSON (a number too large"},
        {deep, "doc.json: nested more than 64 levels deep"},
        {"[1, 2]", "doc.json: expected an object { ... }, not a list"},
        {"{}", "doc.json: t: missing"},
        {"{\"t\": \"soon\"}", "doc.json: t: expected a number, not a string"},
        {"{\"t\": 61}", "doc.json: t: 61 is not between 0 and 60"},
        {"{\"t\": 1, \"count\": 4294967299}", "doc.json: count: 4294967299 is not between 0 and 99"},
        {"{\"t\": 1, \"count\": 2147483648}", "doc.json: count: 2147483648 is not between 0 and 99"},
        {"{\"t\": 1, \"count\": 18446744073709551615}", "doc.json: count: 18446744073709551615 is not between"},
        {"{\"t\": 1, \"count\": -1}", "doc.json: count: -1 is not between 0 and 99"},
        {"{\"t\": 1, \"count\": 2.5}", "doc.json: count: expected a whole number, not 2.5"},
        {"{\"t\": 1, \"count\": 1e30}", "doc.json: count: 1e+30 is not between 0 and 99"},
        {"{\"t\": 1, \"count\": 99999999999999999999}", "doc.json: count: 1e+20 is not between 0 and 99"},
        {"{\"t\": 1, \"size\": [1e39, 2]}", "doc.json: size: width and height must be at most 50, not (1e+39, 2)"},
        {"{\"t\": 1, \"at\": [1e30, 0]}", "doc.json: at: (1e+30, 0) lies beyond 100"},
        {"{\"t\": 1, \"at\": [1]}", "doc.json: at: expected [x, y]"},
        {"{\"t\": 1, \"size\": [0, 3]}", "doc.json: size: width and height must be above 0"},
        {"{\"t\": 1, \"size\": [1e8, 6]}", "doc.json: size: width and height must be at most 50"},
        {"{\"t\": 1, \"on\": 1}", "doc.json: on: expected true or false, not a whole number"},
        {"{\"t\": 1, \"items\": [{}, {}, {}, {}]}", "doc.json: items: holds 4 entries; at most 3"},
        {"{\"t\": 1, \"items\": [{\"x\": 1}, {\"y\": 2}]}", "doc.json: items[1].x: missing"},
        {"{\"t\": 1, \"speed\": 2}", "doc.json: speed: not a field of a test document"},
        {"{\"t\": 1, \"sp\\ned\": 2}", "doc.json: sp\\ned: not a field of a test document"},
        {"{\"t\": [\"" + longText + "\"]}", "doc.json: t: expected a number, not a list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const std::string error = ErrorOf(c.text);
        // Only the start is compared, so a row may stop before the parser's own wording or a byte
        // position.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error.substr(0, 200);
        EXPECT_LT(error.size(), 200u) << "a whole value was printed";
        // One row has a key with a real line break in it, which the message must show as \n to
        // stay on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// Nesting is counted outside strings only, and a long flat list costs no more than its length.
TEST(DataReaderTest, BracketsInTextAndLongFlatListsRead) {
    std::string error;
    // In the JSON the middle part is an escaped quote. A depth counter that took it for the end of
    // the string would count the 101 braces after it and refuse the document for passing 64
    // levels.
    const std::string brackets = std::string(100, '[') + "\\\"{" + std::string(100, '{');
    const auto doc = ReadDataText<Doc>("{\"t\": 1, \"name\": \"" + brackets + "\"}", "doc.json", ReadDoc, error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->name, std::string(100, '[') + "\"{" + std::string(100, '{'));

    std::string flat = "[";
    // Each object closes before the next opens, so the depth never passes 2 however long the list
    // gets; the one added last makes 200001.
    for (int i = 0; i < 200000; ++i) flat += "{},";
    flat += "{}]";
    EXPECT_EQ(ParseData(flat).size(), 200001u);
}

// What an error line shows of the author's text: one line, short, no letter cut in two.
TEST(DataReaderTest, TextInAnErrorIsShownOnOneShortLine) {
    const std::string e = "\xc3\xa9";  // é
    // Text is cut after 40 letters, and exactly 40 get no dots. In the fifth row a cut at 40 bytes
    // would split the two-byte é, so it is kept whole. A line break is shown as \n, other control
    // characters as hex, such as \x0d.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"ledeg", "\"ledeg\""},
        {"two\nlines", "\"two\\nlines\""},
        {"back\rspace\ttab\x7f", "\"back\\x0dspace\\x09tab\\x7f\""},
        {std::string(50, 'q'), "\"" + std::string(40, 'q') + "...\""},
        {std::string(39, 'q') + e + "tail", "\"" + std::string(39, 'q') + e + "...\""},
        {std::string(40, 'q'), "\"" + std::string(40, 'q') + "\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Quoted(c.text), c.shown);
}

TEST(DataReaderTest, FilesThatCannotBeReadSaySo) {
    const fs::path folder = Paths::UserDataDir() / "data-reader-tests";
    // Clears what an earlier run may have left: mkfifo and create_symlink both fail when the name
    // is already taken.
    fs::remove_all(folder);
    fs::create_directories(folder / "a-folder.json");
    std::ofstream(folder / "good.json") << R"({"t": 2})";
    ASSERT_EQ(::mkfifo((folder / "a-fifo.json").c_str(), 0600), 0);  // reading it would wait for a writer
    // A symlink may point at a name that does not exist yet, so the pair can be made one after the
    // other; following either then never reaches a file.
    fs::create_symlink(folder / "loop-b.json", folder / "loop-a.json");
    fs::create_symlink(folder / "loop-a.json", folder / "loop-b.json");
    // The kind of file has to be checked before reading: the fifo would block and /dev/zero never
    // ends, so a reader that simply opened them would hang the test.
    const struct {
        fs::path file;
        std::string expected;
    } cases[] = {
        {folder / "missing.json", "missing.json: does not exist"},
        {folder / "a-folder.json", "a-folder.json: is a folder, not a file"},
        {folder / "a-fifo.json", "a-fifo.json: is not a regular file"},
        {"/dev/zero", "/dev/zero: is not a regular file"},
        {folder / "loop-a.json", "loop-a.json: is a symlink loop"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadDataFile<Doc>(c.file, ReadDoc, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // The message starts with the whole path as it was passed in, not just the file name that
        // the rows look for.
        EXPECT_EQ(error.rfind(c.file.string(), 0), 0u) << error;
    }
    std::string error;
    // A good file in the same folder shows that the refusals above come from the files themselves,
    // not from where they are.
    const auto doc = ReadDataFile<Doc>(folder / "good.json", ReadDoc, error);
    ASSERT_TRUE(doc) << error;
    EXPECT_FLOAT_EQ(doc->t, 2);
}

}  // namespace
}  // namespace velmora
