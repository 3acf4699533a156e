/*
 * Follows the catalogue of weapons, outfits, arrows and people from JSON text to the prefabs made
 * from it. The shipped file is loaded and checked for coverage, a tiny valid text is broken in one
 * place at a time to see how Parse complains, and the shared templates are compared field by field
 * with the catalogue they were built from. Ids tie the parts together: an outfit names its weapon
 * by id, and its arrow is looked up by the outfit's own id.
 */
#include "game/templates/Catalogue.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/SkeletonData.hpp"
#include "engine/physics/Layers.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/characters/Stickman.hpp"
#include "game/templates/HeroTemplates.hpp"
#include "game/shooting/Arrow.hpp"
#include "game/shooting/Bow.hpp"

namespace velmora {
namespace {

// The smallest catalogue that holds together.
const char* kMinimal = R"({
  "version": 1,
  "weapons": [{"id": 0, "name": "Bow", "type": "BOW", "numArrow": 1, "repeatArrow": 1, "aimRange": 5,
               "bowMaxVelocity": 70, "body": "#8d5a2b", "trim": "#e0c080"}],
  "outfits": [{"id": 0, "name": "Ink", "skin": "outfit 0", "number_arow_bonus": 0, "weapon": 0}],
  "arrows": [{"outfit": 0, "look": "arrow", "shaft": "#8d5a2b", "head": "#5f6570", "destroyTimeOnContact": 2.5}],
  "people": []
})";

// Changes only the first match, in a copy, so the source text can be reused for the next row. A
// pattern that is not found fails the test, because otherwise a row would quietly parse the
// unbroken catalogue.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(CatalogueTest, TheShippedCatalogueCoversEveryOutfitTheProfileCanHold) {
    const Catalogue catalogue = Catalogue::LoadFile(Catalogue::DefaultFile());
    ASSERT_EQ(catalogue.outfits.size(), 20u);
    ASSERT_EQ(catalogue.arrows.size(), 20u);
    // The skins are looked up in the real rig, since a catalogue can be well formed and still name
    // a skin that the rig lacks.
    const auto rig = SkeletonDataCache::Get("stickman");
    ASSERT_TRUE(rig);
    std::set<WEAPON_TYPE> types;
    bool volleyOfSeveral = false, repeats = false;
    for (const OutfitData& outfit : catalogue.outfits) {
        SCOPED_TRACE(outfit.name);
        EXPECT_NE(rig->FindSkin(outfit.skin), nullptr) << "the rig has the outfit's skin";
        const WeaponData* weapon = catalogue.FindWeapon(outfit.weapon);
        ASSERT_NE(weapon, nullptr);
        types.insert(weapon->type);
        // One outfit with a volley of two or more and one with a repeat of two or more are enough;
        // they need not be the same outfit.
        volleyOfSeveral |= weapon->numArrow >= 2;
        repeats |= weapon->repeatArrow >= 2;
        // An arrow has to outlast the movement of the pin it struck, so its time after contact
        // must exceed 1.2; the 1.0 in the broken rows below is refused for the same reason.
        EXPECT_GT(catalogue.FindArrow(outfit.id)->destroyTimeOnContact, 1.2f);
    }
    EXPECT_EQ(types.size(), 5u) << "every weapon type is worn by some outfit";
    EXPECT_TRUE(volleyOfSeveral);
    EXPECT_TRUE(repeats);
}

TEST(CatalogueTest, ABrokenCatalogueIsReportedInOneLineNamingTheField) {
    // `why` labels the row in failure output, and `field` is the text that the error message must
    // contain.
    struct Row {
        const char* why;
        std::string text;
        const char* field;
    };
    const std::string minimal = kMinimal;
    // Apart from the first, each row spoils the minimal catalogue with a single edit, so the error
    // can only come from that edit. An aimRange of 21, for instance, is refused, and weapon 3 is
    // refused because the only weapon has id 0.
    const Row rows[] = {
        {"not JSON", "{ \"version\": 1,", "not valid JSON"},
        {"another version", Replace(minimal, "\"version\": 1", "\"version\": 2"), "version"},
        {"missing field", Replace(minimal, "\"skin\": \"outfit 0\", ", ""), "outfits[0].skin"},
        {"unknown field", Replace(minimal, "\"weapon\": 0}", "\"weapon\": 0, \"wepaon\": 1}"), "outfits[0].wepaon"},
        {"unknown weapon", Replace(minimal, "\"weapon\": 0}", "\"weapon\": 3}"), "outfits[0].weapon"},
        {"bad type", Replace(minimal, "\"BOW\"", "\"SLINGSHOT\""), "weapons[0].type"},
        {"bad colour", Replace(minimal, "\"#e0c080\"", "\"gold\""), "weapons[0].trim"},
        {"too many dots", Replace(minimal, "\"aimRange\": 5", "\"aimRange\": 21"), "weapons[0].aimRange"},
        {"gone before the pin moves", Replace(minimal, "2.5", "1.0"), "arrows[0].destroyTimeOnContact"},
        {"ids out of order", Replace(minimal, "\"id\": 0, \"name\": \"Ink\"", "\"id\": 1, \"name\": \"Ink\""), "outfits[0].id"},
        {"no arrow for an outfit", Replace(minimal, R"([{"outfit": 0, "look": "arrow", "shaft": "#8d5a2b", "head": "#5f6570", "destroyTimeOnContact": 2.5}])", "[]"),
         "arrows"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        try {
            Catalogue::Parse(row.text, "catalogue.json");
            // Reached only when Parse returns normally, which means that a broken text was taken
            // as good.
            ADD_FAILURE() << "accepted";
        } catch (const CatalogueError& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the message begins with the source name given to Parse.
            EXPECT_EQ(message.rfind("catalogue.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(row.field), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
    // The unedited text has to pass, or the rows above could be failing for a reason they all
    // share.
    EXPECT_NO_THROW(Catalogue::Parse(kMinimal, "catalogue.json"));
}

TEST(CatalogueTest, TheTemplatesCarryTheCataloguesValues) {
    const HeroTemplates* templates = HeroTemplates::Shared();
    ASSERT_NE(templates, nullptr);
    const Catalogue& catalogue = templates->catalogue();
    for (const OutfitData& outfit : catalogue.outfits) {
        SCOPED_TRACE(outfit.name);
        // The components are read straight from the prefabs, so no engine or scene is needed.
        const Stickman* hero = templates->Hero(outfit.id)->GetComponent<Stickman>();
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->ID, outfit.id);
        EXPECT_EQ(hero->number_arow_bonus, outfit.number_arow_bonus);

        const Arrow* arrow = templates->Arrow(outfit.id)->GetComponent<Arrow>();
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->skinid, outfit.id);
        // Every arrow prefab carries the looks and contact times of all the arrows, and skinid
        // picks its own among them.
        ASSERT_EQ(arrow->skins.size(), catalogue.arrows.size());
        ASSERT_EQ(arrow->destroyTimeOnContact.size(), catalogue.arrows.size());
        EXPECT_TRUE(arrow->impact_hit[static_cast<std::size_t>(outfit.id)]);
        // The predictor's test uses the same factor of 2.5 on gravity. Changing one without the
        // other would make arrows leave the line drawn for them.
        EXPECT_FLOAT_EQ(arrow->GetComponent<Rigidbody2D>()->gravityScale(), 2.5f) << "what the guide line predicts";
        EXPECT_EQ(arrow->gameObject().layer(), LayerMask::NameToLayer("Arrow"));
    }
    for (const WeaponData& data : catalogue.weapons) {
        SCOPED_TRACE(data.name);
        const Bow* bow = templates->Weapon(data.id)->GetComponent<Bow>();
        ASSERT_NE(bow, nullptr);
        EXPECT_EQ(bow->ID, data.id);
        EXPECT_EQ(bow->WeaponType, data.type);
        EXPECT_EQ(bow->numArrow, data.numArrow);
        EXPECT_EQ(bow->repeatArrow, data.repeatArrow);
        EXPECT_EQ(bow->aimRange, data.aimRange);
        // A volley needs a shoot position for each of its arrows, and each shoot position needs a
        // fake arrow; spare ones are allowed.
        EXPECT_GE(static_cast<int>(bow->shootPositions.size()), bow->numArrow);
        EXPECT_GE(bow->fakeArrow.size(), bow->shootPositions.size());
        EXPECT_TRUE(bow->stringStartPos && bow->stringMidPos && bow->stringEndPos && bow->bowString);
    }
    // Must stop the test when the list is empty, as the next line reads its first entry.
    ASSERT_FALSE(catalogue.people.empty());
    EXPECT_NE(templates->People(catalogue.people[0].id), nullptr);
}

}  // namespace
}  // namespace velmora
