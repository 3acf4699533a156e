// Larger text on every screen, in the shipped program's scenes: at 100 %, 125 % and 150 % every
// label a player can see keeps its letters inside its box and clear of every other label.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/GameplayFixture.hpp"
#include "engine/ui/CanvasDrawList.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/TextSize.hpp"
#include "game/ui/UICampain.hpp"
#include "game/ui/UIHint.hpp"
#include "game/ui/UILeaveLevel.hpp"
#include "game/ui/UIRootGame.hpp"
#include "game/ui/UIShop.hpp"
#include "game/ui/UIStartGame.hpp"

namespace velmora {
namespace {

struct SeenLabel {
    const Text* text;
    Rect box;  // its letters on the canvas (origin at the centre, y up)
};

// A rect of an element's own space on the canvas, through the element's canvas matrix.
Rect ToCanvas(const Affine2D& toCanvas, const Rect& local) {
    const Vector3 a = toCanvas.Apply(Vector3{local.xMin(), local.yMin(), 0});
    const Vector3 b = toCanvas.Apply(Vector3{local.xMax(), local.yMax(), 0});
    return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

bool Overlap(const Rect& a, const Rect& b, float by) {
    return std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin()) > by &&
           std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin()) > by;
}

std::string Describe(const Text& text) {
    std::ostringstream out;
    out << "\"" << text.text << "\" (" << text.gameObject().name();
    if (const Transform* parent = text.transform().parent()) out << " in " << parent->gameObject().name();
    out << ")";
    return out.str();
}

class LargerTextLayoutTest : public testing::GameplayTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        text_size::Choose(GetParam());
    }
    void TearDown() override {
        text_size::Choose(100);
        GameplayTest::TearDown();
    }

    // The labels a player sees: on the screen, inside their list's clip, and with nothing that
    // takes the pointer drawn after them over their middle but see-through elements (a card's
    // dim backdrop covers the screen under it; the level's clear drag area does not).
    std::vector<SeenLabel> SeenLabels() const {
        RenderContext& context = engine->GetSystem<RenderSystem>()->context();
        struct Drawn {
            const Graphic* graphic;
            Rect box;
            std::optional<Rect> clip;
            float alpha;
            bool covers;  // takes the pointer, so it hides what is under it from a finger too
        };
        std::vector<Drawn> drawn;
        for (const Canvas* canvas : UIEventSystem::Current()->CanvasesInDrawOrder()) {
            for (const CanvasDrawItem& item : BuildCanvasDrawList(*canvas)) {
                drawn.push_back({item.graphic, ToCanvas(item.matrix, item.graphic->rectTransform().rect()),
                                 item.clip, item.alpha * item.graphic->drawColor().a,
                                 item.graphic->raycastTarget && item.blocksRaycasts && !dynamic_cast<const Text*>(item.graphic)});
            }
        }
        std::vector<SeenLabel> seen;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const auto* text = dynamic_cast<const Text*>(drawn[i].graphic);
            if (!text || text->text.empty() || drawn[i].alpha < 0.05f) continue;
            const Rect box = ToCanvas(text->GetComponent<RectTransform>()->localToCanvasMatrix(), text->DrawnBox(context));
            const Vector2 middle = box.center();
            if (std::abs(middle.x) > 960 || std::abs(middle.y) > 540) continue;
            if (drawn[i].clip && !drawn[i].clip->Contains(middle)) continue;
            const bool covered = std::any_of(drawn.begin() + static_cast<long>(i) + 1, drawn.end(), [&](const Drawn& over) {
                return over.covers && over.alpha > 0.3f && over.box.Contains(middle) &&
                       (!over.clip || over.clip->Contains(middle));
            });
            if (!covered) seen.push_back({text, box});
        }
        return seen;
    }

    // Every label seen keeps its letters in its box and off the others.
    void CheckScreen(const std::string& screen) {
        SCOPED_TRACE(screen + " at " + std::to_string(GetParam()) + " %");
        MaybeSave("text-" + std::to_string(GetParam()) + "-" + screen);
        RenderContext& context = engine->GetSystem<RenderSystem>()->context();
        const std::vector<SeenLabel> seen = SeenLabels();
        EXPECT_FALSE(seen.empty());
        for (const SeenLabel& label : seen) {
            const Rect own = label.text->GetComponent<RectTransform>()->rect();
            const Rect letters = label.text->DrawnBox(context);
            EXPECT_TRUE(letters.xMin() >= own.xMin() - 1 && letters.xMax() <= own.xMax() + 1 && letters.yMin() >= own.yMin() - 1 &&
                        letters.yMax() <= own.yMax() + 1)
                << Describe(*label.text) << " overflows its box: " << letters.width << " x " << letters.height << " in " << own.width << " x "
                << own.height;
        }
        for (std::size_t i = 0; i < seen.size(); ++i) {
            for (std::size_t j = i + 1; j < seen.size(); ++j) {
                EXPECT_FALSE(Overlap(seen[i].box, seen[j].box, 2)) << Describe(*seen[i].text) << " overlaps " << Describe(*seen[j].text);
            }
        }
    }

    void Settle(float seconds = 1.5f) { StepSeconds(seconds); }
    static UIRootGame& Root() { return *UIRootGame::instance; }
    static UIStartGame& Start() { return *Root().star_game->GetComponent<UIStartGame>(); }
};

TEST_P(LargerTextLayoutTest, EveryMenuScreenFits) {
    PlayerData::gold = 123456;
    PlayerData::diamond = 9999;
    engine->scenes().LoadSceneNow("menu");
    StepSeconds(5);
    CheckScreen("start");

    Start().OnClickSetting();
    Settle();
    CheckScreen("settings");
    Root().setting->SetActive(false);

    Start().OnClickDaily();
    Settle();
    CheckScreen("missions");
    Root().mission->SetActive(false);
    Root().star_game->SetActive(true);

    Start().OnClickAchivement();
    Settle();
    CheckScreen("achievements");
    Root().achivement->SetActive(false);
    Root().star_game->SetActive(true);

    Start().OnClickShop();
    Settle();
    CheckScreen("shop-outfits");
    Root().uiShop->ToShopCoin();
    Settle();
    CheckScreen("shop-coins");
    Root().uiShop->ToShopDiamond();
    Settle();
    CheckScreen("shop-diamonds");
    Root().shop->SetActive(false);
    Root().star_game->SetActive(true);

    Start().OnClickSavePeople();
    Settle();
    CheckScreen("map");

    // A new player's first question, over the start screen.
    Root().campain->SetActive(false);
    Root().star_game->SetActive(true);
    Prefs::Instance().SetInt("AdConsent", -1);  // no answer yet
    engine->scenes().LoadSceneNow("menu");
    StepSeconds(5);
    CheckScreen("consent");
}

TEST_P(LargerTextLayoutTest, EveryLevelScreenFits) {
    const ReplayFile win = Replay("01.solution.json");
    OpenLevel(win);
    StepSeconds(0.3f);  // before the first shot
    CheckScreen("level");
    // The cards over a level: the hint's offer and the leave question, each closed again.
    UIHintButton& hint = *Scene::FindObjectOfType<UIHintButton>(true);
    hint.OnClickHint();
    StepSeconds(1);
    CheckScreen("hint-card");
    hint.OnClickClose();
    StepSeconds(0.5f);
    Input::OnBack().Raise();
    StepSeconds(1);
    CheckScreen("leave-card");
    Scene::FindObjectOfType<UILeaveLevel>(true)->OnClickStay();
    StepSeconds(0.5f);
    // Played again from the start, the level is as it was.
    OpenLevel(win);
    PlayUntilResultScreen(win);
    StepSeconds(3);
    CheckScreen("win");

    const ReplayFile lose = Replay("02.lose.json");
    OpenLevel(lose);
    PlayUntilResultScreen(lose);
    StepSeconds(3);
    CheckScreen("lose");
}

INSTANTIATE_TEST_SUITE_P(TextSizes, LargerTextLayoutTest, ::testing::Values(100, 125, 150),
                         [](const ::testing::TestParamInfo<int>& info) { return "Percent" + std::to_string(info.param); });

}  // namespace
}  // namespace velmora
