/*
 * Turns the catalogue's JSON into a checked Catalogue, or throws a CatalogueError carrying the
 * reader's message. Parse and LoadFile both hand ParseCatalogue to the shared data reader, which
 * gives back a result or an error text. ParseCatalogue checks the version, has one function per
 * kind of entry read its fields through Fields, and only then compares the lists with each other,
 * since an outfit's weapon and arrow can be checked only once those lists are in. The Find methods
 * search the lists by id, and FindWeapon already serves those checks.
 */
#include "game/templates/Catalogue.hpp"

#include <set>

#include "engine/core/DataReader.hpp"
#include "engine/core/Paths.hpp"

namespace velmora {

namespace {


// Does not return, which lets functions such as ParseWeaponType end on it without a return value.
[[noreturn]] void Fail(std::string field, std::string message) { FailData(std::move(field), std::move(message)); }

// The shared field reader, with the two kinds of field only the catalogue has: names that must
// not be empty, and colours.
class Fields {
public:
    Fields(const Json& node, std::string path) : reader_(node, std::move(path)) {}

    std::string Name(std::string_view key) const { return reader_.FieldName(key); }
    bool Has(std::string_view key) const { return reader_.Has(key); }

    int Int(std::string_view key, int min, int max) { return static_cast<int>(reader_.Integer(key, min, max)); }
    // The fallback is used only when the key is absent and is not held to min and max; a key that
    // is present but bad still fails.
    int Int(std::string_view key, int min, int max, int fallback) { return Has(key) ? Int(key, min, max) : fallback; }
    float Number(std::string_view key, float min, float max) { return reader_.Number(key, min, max); }
    float Number(std::string_view key, float min, float max, float fallback) {
        return Has(key) ? Number(key, min, max) : fallback;
    }

    std::string String(std::string_view key) {
        std::string text = reader_.Text(key);
        if (text.empty()) Fail(Name(key), "expected a non-empty string");
        return text;
    }

    // "#rrggbb" or "#rrggbbaa".
    Color Colour(std::string_view key) {
        const Json& v = reader_.Get(key);
        // Anything but a string becomes an empty text and so fails the shape test below with the
        // same message.
        const std::string text = v.is_string() ? v.get<std::string>() : std::string();
        // The digits are checked before std::stoi sees them, because stoi would also accept a sign
        // or a leading space in a pair.
        const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shaped) Fail(Name(key), "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        // Reads the two hex digits at a position: "#ff8000" gives 255, 128 and 0, and with only 7
        // characters the alpha is 255.
        auto byte = [&](std::size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16); };
        return Color::FromBytes(byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 255);
    }
    Color Colour(std::string_view key, Color fallback) { return Has(key) ? Colour(key) : fallback; }

    const Json& List(std::string_view key) { return reader_.List(key); }
    // It is given no list of allowed keys, so call it after the last field has been read.
    void RejectUnknown() const { reader_.RejectUnknown("this entry"); }

private:
    ObjectReader reader_;
};

// Matching is exact and case-sensitive, so "bow" is refused. A new type needs a line here and a
// place in the message.
WEAPON_TYPE ParseWeaponType(Fields& fields) {
    const std::string text = fields.String("type");
    if (text == "BOW") return WEAPON_TYPE::BOW;
    if (text == "GUN") return WEAPON_TYPE::GUN;
    if (text == "SNIPER") return WEAPON_TYPE::SNIPER;
    if (text == "LAUNCHER") return WEAPON_TYPE::LAUNCHER;
    if (text == "VIP") return WEAPON_TYPE::VIP;
    Fail(fields.Name("type"), "expected BOW, GUN, SNIPER, LAUNCHER or VIP, not " + Quoted(text));
}

ArrowSkinData::Look ParseLook(Fields& fields) {
    const std::string text = fields.String("look");
    if (text == "arrow") return ArrowSkinData::Look::Arrow;
    if (text == "bullet") return ArrowSkinData::Look::Bullet;
    if (text == "rocket") return ArrowSkinData::Look::Rocket;
    if (text == "bolt") return ArrowSkinData::Look::Bolt;
    Fail(fields.Name("look"), "expected arrow, bullet, rocket or bolt, not " + Quoted(text));
}

std::string Item(std::string_view list, std::size_t index) { return ItemName(std::string(list), index); }

OutfitData ParseOutfit(const Json& node, const std::string& path) {
    Fields f(node, path);
    OutfitData outfit;
    outfit.id = f.Int("id", 0, 999);
    outfit.name = f.String("name");
    outfit.skin = f.String("skin");
    outfit.number_arow_bonus = f.Int("number_arow_bonus", 0, 99);
    // Only the range is checked here; ParseCatalogue makes sure the weapon exists once both lists
    // are read.
    outfit.weapon = f.Int("weapon", 0, 999);
    outfit.priceGold = f.Int("gold", 0, 10'000'000, 0);
    outfit.priceDiamond = f.Int("diamond", 0, 10'000'000, 0);
    f.RejectUnknown();
    return outfit;
}

WeaponData ParseWeapon(const Json& node, const std::string& path) {
    Fields f(node, path);
    WeaponData weapon;
    weapon.id = f.Int("id", 0, 999);
    weapon.name = f.String("name");
    weapon.type = ParseWeaponType(f);
    weapon.numArrow = f.Int("numArrow", 1, 5);
    weapon.repeatArrow = f.Int("repeatArrow", 1, 10);
    // A guide line has 20 dots.
    weapon.aimRange = f.Int("aimRange", 1, 20);
    weapon.bowMaxVelocity = f.Number("bowMaxVelocity", 1, 500);
    weapon.spread = f.Number("spread", 0, 45, 6);
    weapon.body = f.Colour("body");
    weapon.trim = f.Colour("trim");
    // The fallback is trim, which must be read before this line.
    weapon.accent = f.Colour("accent", weapon.trim);
    f.RejectUnknown();
    return weapon;
}

ArrowSkinData ParseArrow(const Json& node, const std::string& path) {
    Fields f(node, path);
    ArrowSkinData arrow;
    arrow.outfit = f.Int("outfit", 0, 999);
    arrow.look = ParseLook(f);
    arrow.length = f.Number("length", 0.5f, 10, arrow.length);
    arrow.shaft = f.Colour("shaft");
    arrow.head = f.Colour("head");
    // This fallback and the next copy head, so head has to be parsed first.
    arrow.fletching = f.Colour("fletching", arrow.head);
    arrow.impact = f.Colour("impact", arrow.head);
    // A pin's movement runs on the arrow that struck it and takes 1.2 s.
    arrow.destroyTimeOnContact = f.Number("destroyTimeOnContact", 1.25f, 60);
    f.RejectUnknown();
    return arrow;
}

PeopleData ParsePeople(const Json& node, const std::string& path) {
    Fields f(node, path);
    PeopleData people;
    people.id = f.Int("id", 0, 999);
    people.skin = f.String("skin");
    f.RejectUnknown();
    return people;
}

// Runs parse over a list in file order, passing each entry its own name for error messages. The
// first bad entry ends the whole read, so no partly filled list is returned.
template <typename T, typename Parse>
std::vector<T> ParseList(Fields& root, std::string_view key, Parse parse) {
    std::vector<T> items;
    const Json& list = root.List(key);
    for (std::size_t i = 0; i < list.size(); ++i) items.push_back(parse(list[i], Item(key, i)));
    return items;
}

// Ids must be unique; `contiguous` lists must hold 0, 1, 2 ... in order, since the profile
// can hold any of them and the arrows are read by position.
template <typename T, typename IdOf>
void CheckIds(const std::vector<T>& items, std::string_view list, std::string_view idField, IdOf idOf, bool contiguous) {
    std::set<int> seen;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int id = idOf(items[i]);
        const std::string field = Item(list, i) + "." + std::string(idField);
        // Tested before the order, so ids 0, 1, 1 are reported as a duplicate, while 0, 2 pass
        // this test and fail the next one, which expects 1 at index 1.
        if (!seen.insert(id).second) Fail(field, "the id " + std::to_string(id) + " is given twice");
        if (contiguous && id != static_cast<int>(i)) {
            Fail(field, "expected " + std::to_string(i) + ": the list must run 0, 1, 2 ... in order");
        }
    }
}

Catalogue ParseCatalogue(const Json& document) {
    Fields root(document, "");
    // Read with a wide range so that another version reaches the clearer message below, and
    // checked first so that such a file is not refused over some field instead.
    const int version = root.Int("version", 0, 1'000'000);
    if (version != Catalogue::kVersion) {
        Fail("version", "this game reads version " + std::to_string(Catalogue::kVersion) + ", not " + std::to_string(version));
    }
    Catalogue catalogue;
    catalogue.weapons = ParseList<WeaponData>(root, "weapons", ParseWeapon);
    catalogue.outfits = ParseList<OutfitData>(root, "outfits", ParseOutfit);
    catalogue.arrows = ParseList<ArrowSkinData>(root, "arrows", ParseArrow);
    catalogue.people = ParseList<PeopleData>(root, "people", ParsePeople);
    root.RejectUnknown();

    // CheckIds accepts an empty list, so this case needs its own test.
    if (catalogue.outfits.empty()) Fail("outfits", "at least the outfit with id 0 is needed");
    CheckIds(catalogue.outfits, "outfits", "id", [](const OutfitData& o) { return o.id; }, true);
    CheckIds(catalogue.weapons, "weapons", "id", [](const WeaponData& w) { return w.id; }, false);
    CheckIds(catalogue.arrows, "arrows", "outfit", [](const ArrowSkinData& a) { return a.outfit; }, true);
    CheckIds(catalogue.people, "people", "id", [](const PeopleData& p) { return p.id; }, false);
    if (!catalogue.FindWeapon(0)) Fail("weapons", "the weapon with id 0 is needed: every level spawns the hero with it");
    for (std::size_t i = 0; i < catalogue.outfits.size(); ++i) {
        const OutfitData& outfit = catalogue.outfits[i];
        if (!catalogue.FindWeapon(outfit.weapon)) {
            Fail(Item("outfits", i) + ".weapon", "no weapon has the id " + std::to_string(outfit.weapon));
        }
    }
    // Both lists are already known to run 0, 1, 2 ..., so equal lengths prove that each outfit has
    // its arrow: 3 outfits need exactly the arrows 0, 1 and 2.
    if (catalogue.arrows.size() != catalogue.outfits.size()) {
        Fail("arrows", "expected one arrow skin per outfit (" + std::to_string(catalogue.outfits.size()) + "), not " +
                           std::to_string(catalogue.arrows.size()));
    }
    return catalogue;
}

// Compares the member that field points to, so one function serves id and outfit alike. The result
// is null when nothing matches; otherwise it points into the vector and must not be used after the
// vector changes or is gone.
template <typename T>
const T* FindBy(const std::vector<T>& items, int id, int T::*field) {
    for (const T& item : items) {
        if (item.*field == id) return &item;
    }
    return nullptr;
}

}  // namespace

const OutfitData* Catalogue::FindOutfit(int id) const { return FindBy(outfits, id, &OutfitData::id); }
const WeaponData* Catalogue::FindWeapon(int id) const { return FindBy(weapons, id, &WeaponData::id); }
const ArrowSkinData* Catalogue::FindArrow(int outfitId) const { return FindBy(arrows, outfitId, &ArrowSkinData::outfit); }

// The reader reports failure as an empty optional with the text in error, which becomes an
// exception here.
Catalogue Catalogue::Parse(std::string_view jsonText, std::string_view sourceName) {
    std::string error;
    std::optional<Catalogue> catalogue = ReadDataText<Catalogue>(jsonText, std::string(sourceName), ParseCatalogue, error);
    if (!catalogue) throw CatalogueError(error);
    return std::move(*catalogue);
}

Catalogue Catalogue::LoadFile(const std::filesystem::path& file) {
    std::string error;
    std::optional<Catalogue> catalogue = ReadDataFile<Catalogue>(file, ParseCatalogue, error);
    if (!catalogue) throw CatalogueError(error);
    return std::move(*catalogue);
}

std::filesystem::path Catalogue::DefaultFile() { return Paths::GameDataDir() / "catalogue.json"; }

}  // namespace velmora
