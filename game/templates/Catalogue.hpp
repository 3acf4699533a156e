#pragma once
// What data/catalogue.json holds: the hero outfits (look, arrow bonus, weapon, price), the
// weapons, the arrow skin of each outfit and the stickmen of the other side. Read once at
// start-up; the templates of the game data hub are built from it.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.hpp"
#include "game/core/GameTypes.hpp"

namespace velmora {

// A catalogue that cannot be used; the message is one line naming the file and the field.
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OutfitData {
    int id = 0;
    std::string name;
    std::string skin;  // of the stickman rig
    int number_arow_bonus = 0;
    int weapon = 0;    // the weapon id this outfit carries
    int priceGold = 0;
    int priceDiamond = 0;
};

struct WeaponData {
    int id = 0;
    std::string name;
    WEAPON_TYPE type = WEAPON_TYPE::BOW;
    int numArrow = 1;
    int repeatArrow = 1;
    int aimRange = 5;
    float bowMaxVelocity = 70;
    float spread = 6;  // degrees between neighbouring shoot points
    Color body, trim, accent;
};

struct ArrowSkinData {
    enum class Look { Arrow, Bullet, Rocket, Bolt };
    int outfit = 0;
    Look look = Look::Arrow;
    float length = 3.4f;  // world units, nose to tail
    Color shaft, head, fletching, impact;
    float destroyTimeOnContact = 2;  // seconds an arrow stays after landing
};

struct PeopleData {
    int id = 0;
    std::string skin;
};

struct Catalogue {
    static constexpr int kVersion = 1;

    std::vector<OutfitData> outfits;    // by id, 0 up
    std::vector<WeaponData> weapons;
    std::vector<ArrowSkinData> arrows;  // by outfit id
    std::vector<PeopleData> people;

    const OutfitData* FindOutfit(int id) const;
    const WeaponData* FindWeapon(int id) const;
    const ArrowSkinData* FindArrow(int outfitId) const;

    // Throws CatalogueError naming `sourceName` and the field.
    static Catalogue Parse(std::string_view jsonText, std::string_view sourceName);
    static Catalogue LoadFile(const std::filesystem::path& file);
    // <game data>/catalogue.json
    static std::filesystem::path DefaultFile();
};

}  // namespace velmora
