#pragma once
// A level layout as read from data/levels/<mode>/NN.json: the terrain, the pins and the
// markers, each entry naming its piece, plus the level's settings (facing, arrows, the pins
// that block the way, the path graph's rectangle). Plain values, checked by the loader.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.hpp"
#include "game/core/GameTypes.hpp"
#include "game/core/PlayerData.hpp"

namespace velmora {

class GameObject;

// The fields a piece entry may carry. Which ones a piece needs is said by its row of the
// piece table; the loader reads exactly those and rejects an entry that lacks one.
enum class PieceField : std::uint32_t {
    None = 0,
    At = 1u << 0,           // "at" [x, y]: a block's centre, a rotating pin's pivot, a marker
    Size = 1u << 1,         // "size" [w, h]: a block's extent; a pin's bar as [length, thickness]
    Angle = 1u << 2,        // "angle" degrees: a block's or a sliding pin's turn
    To = 1u << 3,           // "to" [x, y]: the far end of a moving wall's run
    Start = 1u << 4,        // "start" [x, y]: a sliding pin before its slide
    Target = 1u << 5,       // "target" [x, y]: a sliding pin after its slide
    StartAngle = 1u << 6,   // "start" degrees: a rotating pin before its swing
    TargetAngle = 1u << 7,  // "target" degrees: a rotating pin after its swing
    Duration = 1u << 8,     // "duration" seconds of a pin's tween or of one run of a moving wall
    Curve = 1u << 9,        // "curve": "linear" | "ease_in_out"
    MoveBack = 1u << 10,    // "isMoveBack"
    RotateBack = 1u << 11,  // "isRotateBack"
    NotSetAstar = 1u << 12,  // "isNotSetAstar"
    Style = 1u << 13,       // "style": the look of a block, "stone" | "earth" | "grass" | "wood"
    Id = 1u << 14,          // "id": a name the level's nailFinal refers to
};
constexpr PieceField operator|(PieceField a, PieceField b) {
    return static_cast<PieceField>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool Has(PieceField set, PieceField field) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(field)) != 0;
}

// Which list of the file an entry belongs in.
enum class PieceList { Terrain, Pins, Markers };

enum class TweenCurve { Linear, EaseInOut };

// The role a marker plays for the level controller.
enum class MarkerKind { None, Hero, Goal, Lava, Water, Bomb, Monster };

// One entry of the file, as read. Fields the piece does not use keep their defaults.
struct PieceDesc {
    std::string piece;  // the factory name: "wall", "nail", "lava", ...
    std::string field;  // where it stands in the file, e.g. "pins[2]", for messages
    MarkerKind marker = MarkerKind::None;
    std::string id;
    Vector2 at;
    Vector2 size{1, 1};
    float angle = 0;
    Vector2 to;
    Vector2 start;        // sliding pin
    Vector2 target;       // sliding pin
    float startAngle = 0;   // rotating pin
    float targetAngle = 0;  // rotating pin
    float duration = 0.6f;
    TweenCurve curve = TweenCurve::EaseInOut;
    bool moveBack = false;
    bool notSetAstar = false;
    std::string style = "stone";
    std::string theme;  // the level's setting, for the look of the ground; set by the layout template
};

// One row of the piece table: a name the files use, the list it belongs in, the fields it
// needs and may have, and the builder that makes its object under the layout's root.
struct PieceRow {
    using Builder = GameObject& (*)(GameObject& layout, const PieceDesc& desc);

    std::string_view name;
    PieceList list;
    PieceField required;
    PieceField optional;
    Builder build;
    MarkerKind marker = MarkerKind::None;  // markers only
    bool slidingPin = false;               // may be named in nailFinal
};

// The rectangle the path graph covers, in world units, and its cell size.
struct GraphRect {
    Vector2 center{0, 0};
    Vector2 size{112, 64};
    float cell = 1;

    bool Contains(Vector2 p) const {
        return p.x >= center.x - size.x / 2 && p.x <= center.x + size.x / 2 && p.y >= center.y - size.y / 2 &&
               p.y <= center.y + size.y / 2;
    }
};

struct LevelFile {
    static constexpr int kVersion = 1;

    std::string path;  // the file it came from, for messages
    std::string name;  // a title for tools and logs; may be empty
    std::string theme;  // the setting it is drawn in ("meadow", ...); empty: its page's
    PlayerData::MODE_GAME mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
    Player_Side side = Player_Side::Right;
    Player_Side side_people = Player_Side::Left;
    int number_arrow = 1;
    std::vector<std::string> nailFinal;  // ids of sliding pins
    bool isWaitGoldFall = false;
    float time = 0;
    GraphRect graph;
    std::vector<PieceDesc> terrain;
    std::vector<PieceDesc> pins;
    std::vector<PieceDesc> markers;
    // What the loader noticed that is allowed but probably not meant (a pool that will not
    // pour, or pours into something): one line each, naming the file and the field.
    std::vector<std::string> warnings;

    // The first marker of that kind, or null.
    const PieceDesc* FindMarker(MarkerKind kind) const;
    // The pin with that id, or null.
    const PieceDesc* FindPin(std::string_view id) const;
};

// The row of the table with that name, or null.
const PieceRow* FindPieceRow(std::span<const PieceRow> table, std::string_view name);

}  // namespace velmora
