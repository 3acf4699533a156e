/*
 * Feeds made-up pointer events to the UI and checks which element hears them, in which order.
 * Events are queued with Input::PushPointer and delivered by the UIEventSystem during engine.Step,
 * so each test pushes, steps and then compares. Recorder components write what they hear into one
 * shared log, which Take empties, so every comparison covers what happened since the one before.
 * Other tests ask Raycast directly, which needs no step. Positions are given as canvas points and
 * turned into screen pixels by Screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/ui/UI.hpp"

using namespace velmora;

namespace {

// Writes down every pointer event it hears, as "name:event".
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler {
    // Has to be set before the first event arrives, as Note uses it unchecked; the fixture's
    // Record does so.
    std::vector<std::string>* log = nullptr;
    // Copies of the event data, since the log keeps names alone and positions and deltas are
    // checked after the release.
    std::vector<PointerEventData> drags;

    // The object's name goes in front so that several recorders can share one log and the order
    // between them can be checked too.
    void Note(const char* what) { log->push_back(gameObject().name() + ":" + what); }
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    void OnBeginDrag(const PointerEventData&) override { Note("begin"); }
    void OnDrag(const PointerEventData& e) override {
        Note("drag");
        drags.push_back(e);
    }
    void OnEndDrag(const PointerEventData&) override { Note("end"); }
    void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("exit"); }
};

// Hears only hover, like a button that grows while the mouse is over it.
struct HoverRecorder : Component, IPointerEnterHandler, IPointerExitHandler {
    // Set by each test right after adding the component, before the pointer reaches the element.
    std::vector<std::string>* log = nullptr;
    void OnPointerEnter(const PointerEventData&) override { log->push_back(gameObject().name() + ":enter"); }
    void OnPointerExit(const PointerEventData&) override { log->push_back(gameObject().name() + ":exit"); }
};

// Screen pixels (origin bottom left) of a canvas point (origin at the centre).
Vector2 Screen(float canvasX, float canvasY) { return Canvas::CanvasToScreen({canvasX, canvasY}); }

class UIEventTest : public ::testing::Test {
protected:
    UIEventTest() {
        // Input is reached through static calls and not owned by the engine, so it is emptied
        // before and after each test to keep one test's events out of the next.
        Input::Clear();
        engine.AddSystem<UIEventSystem>();
        canvas = &UIFactory::CreateCanvas(scene(), "Canvas");
    }
    ~UIEventTest() override { Input::Clear(); }

    Scene& scene() { return engine.scenes().GetActiveScene(); }

    Recorder& Record(GameObject& object) {
        auto& recorder = object.AddComponent<Recorder>();
        recorder.log = &log;
        return recorder;
    }
    // Queues the event and nothing more. Several can be pushed before one Step to put them all in
    // the same frame.
    void Push(PointerEvent::Type type, Vector2 at, int pointer = 0) { Input::PushPointer({type, pointer, at}); }
    void Press(Vector2 at, int pointer = 0) {
        Push(PointerEvent::Type::Down, at, pointer);
        engine.Step();
    }
    void MoveTo(Vector2 at, int pointer = 0) {
        Push(PointerEvent::Type::Move, at, pointer);
        engine.Step();
    }
    void Release(Vector2 at, int pointer = 0) {
        Push(PointerEvent::Type::Up, at, pointer);
        engine.Step();
    }
    // The press and the release fall in two separate frames, as Press and Release each step the
    // engine.
    void Tap(Vector2 at, int pointer = 0) {
        Press(at, pointer);
        Release(at, pointer);
    }
    // Everything logged since the last call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    Engine engine;
    Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// The button lies over the panel, so the topmost element alone gets the tap.
TEST_F(UIEventTest, AClickOnAButtonOverAScreenPanelReachesTheButtonOnly) {
    Image& panel = UIFactory::CreateScreenPanel(canvas->gameObject(), "Panel");
    Record(panel.gameObject());
    Button& button = UIFactory::CreateButton(canvas->gameObject(), "Play", "Play", {300, 120}, {0, -200});
    int clicks = 0;
    button.onClick.Subscribe([&clicks] { ++clicks; });

    Tap(Screen(0, -200), 1);
    EXPECT_EQ(clicks, 1);
    // An empty log means the panel saw no hover either, though it lies under the same point.
    EXPECT_EQ(Take(), Log{});

    // Beside the button, the clear panel takes it.
    Tap(Screen(400, -200), 1);
    // The button reaches 150 to each side of the centre, so x = 400 is well clear of it.
    EXPECT_EQ(clicks, 1);
    // Pointer 1 acts as a finger: once lifted it is nowhere, hence the exit at the end. Pointer 0,
    // the mouse, would stay.
    EXPECT_EQ(Take(), (Log{"Panel:enter", "Panel:down", "Panel:up", "Panel:click", "Panel:exit"}));
}

TEST_F(UIEventTest, ALaterPanelCoversWhatIsDrawnBeforeIt) {
    Button& button = UIFactory::CreateButton(canvas->gameObject(), "Play", "", {300, 120});
    int clicks = 0;
    button.onClick.Subscribe([&clicks] { ++clicks; });
    // Made after the button under the same parent, so it is drawn over it and is hit first.
    Image& cover = UIFactory::CreateScreenPanel(canvas->gameObject(), "Cover");
    Record(cover.gameObject());
    Tap(Screen(0, 0));
    EXPECT_EQ(clicks, 0);
    // No exit at the end: the tap uses pointer 0, which goes on resting over the cover after the
    // release.
    EXPECT_EQ(Take(), (Log{"Cover:enter", "Cover:down", "Cover:up", "Cover:click"}));

    // Once the cover is gone, the button is reachable again.
    cover.gameObject().SetActive(false);
    Tap(Screen(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIEventTest, ADragThatStartsOnThePanelKeepsGoingToIt) {
    Image& panel = UIFactory::CreateScreenPanel(canvas->gameObject(), "Panel");
    Recorder& drag = Record(panel.gameObject());
    Button& button = UIFactory::CreateButton(canvas->gameObject(), "Play", "", {300, 120});
    int clicks = 0;
    button.onClick.Subscribe([&clicks] { ++clicks; });

    // Outside the button, which spans -150 to 150 by -60 to 60 around the centre, so the panel
    // owns this press.
    Press(Screen(-600, -300), 1);
    MoveTo(Screen(-500, -300), 1);
    MoveTo(Screen(0, 0), 1);          // over the button
    MoveTo(Screen(1500, 900), 1);     // off the canvas altogether
    Release(Screen(0, 0), 1);         // lifted over the button
    EXPECT_EQ(clicks, 0);
    // Hover and drag part ways here. The panel is exited when the pointer moves onto the button,
    // yet it keeps getting the drags, the up and the end. No click follows, neither on the panel
    // nor on the button under the release.
    EXPECT_EQ(Take(), (Log{"Panel:enter", "Panel:down", "Panel:begin", "Panel:drag", "Panel:exit", "Panel:drag",
                           "Panel:drag", "Panel:up", "Panel:end"}));
    ASSERT_EQ(drag.drags.size(), 3u);
    EXPECT_EQ(drag.drags[0].position, Screen(-500, -300));
    // Measured from the press, -500 - (-600) = 100, so the distance covered before the drag was
    // recognised is not lost.
    EXPECT_EQ(drag.drags[0].delta, Vector2(100, 0));
    EXPECT_EQ(drag.drags[0].pressPosition, Screen(-600, -300));
    // A point outside the canvas is passed on as it is, not pulled back to the edge.
    EXPECT_EQ(drag.drags[2].position, Screen(1500, 900));
    EXPECT_EQ(drag.drags[2].pointerId, 1);
    EXPECT_TRUE(drag.drags[2].dragging);
}

TEST_F(UIEventTest, ATapOrATremorIsNoDrag) {
    Image& panel = UIFactory::CreateScreenPanel(canvas->gameObject(), "Panel");
    Record(panel.gameObject());
    Press(Screen(0, 0), 1);
    MoveTo(Screen(2, 3), 1);  // under the drag threshold
    Release(Screen(2, 3), 1);
    // The pointer moved by about 3.6 units, too little to begin a drag, so the click survives.
    EXPECT_EQ(Take(), (Log{"Panel:enter", "Panel:down", "Panel:up", "Panel:click", "Panel:exit"}));
}

TEST_F(UIEventTest, ManyEventsInOneFrameAreDeliveredInOrder) {
    Image& panel = UIFactory::CreateScreenPanel(canvas->gameObject(), "Panel");
    Record(panel.gameObject());
    // Down, move and up wait in the queue together; handling just the latest state of the pointer
    // would lose the press and the drag.
    Push(PointerEvent::Type::Down, Screen(0, 0), 1);
    Push(PointerEvent::Type::Move, Screen(50, 0), 1);
    Push(PointerEvent::Type::Up, Screen(50, 0), 1);
    engine.Step();
    // The same order as over several frames, and a drag still suppresses the click.
    EXPECT_EQ(Take(), (Log{"Panel:enter", "Panel:down", "Panel:begin", "Panel:drag", "Panel:up", "Panel:end",
                           "Panel:exit"}));
}

TEST_F(UIEventTest, ChildrenWithoutHandlersPassEventsToTheirParent) {
    Image& card = UIFactory::CreateImage(canvas->gameObject(), "Card", {400, 400});
    Record(card.gameObject());
    // The icon covers the centre and is hit first. With no handler of its own, it leaves the event
    // to the nearest parent that has one.
    Image& icon = UIFactory::CreateImage(card.gameObject(), "Icon", {100, 100});
    (void)icon;
    Tap(Screen(0, 0), 1);
    EXPECT_EQ(Take(), (Log{"Card:enter", "Card:down", "Card:up", "Card:click", "Card:exit"}));
}

TEST_F(UIEventTest, HoverEntersAndExitsTheElementAndItsParents) {
    // A bare element with no image: it takes part in hover through its children and is not hit
    // itself.
    RectTransform& row = UIFactory::CreateElement(canvas->gameObject(), "Row", {1000, 200});
    auto& rowHover = row.gameObject().AddComponent<HoverRecorder>();
    rowHover.log = &log;
    Button& left = UIFactory::CreateButton(row.gameObject(), "Left", "", {200, 200}, {-300, 0});
    Button& right = UIFactory::CreateButton(row.gameObject(), "Right", "", {200, 200}, {300, 0});
    for (Button* b : {&left, &right}) b->gameObject().AddComponent<HoverRecorder>().log = &log;

    MoveTo(Screen(-300, 0));
    // Entering runs from the inside out, the element hit first and then its parents.
    EXPECT_EQ(Take(), (Log{"Left:enter", "Row:enter"}));
    EXPECT_TRUE(left.hovered());
    MoveTo(Screen(300, 0));  // within the row: it is not left
    // Both buttons share the row, so it hears neither an exit nor a second enter.
    EXPECT_EQ(Take(), (Log{"Left:exit", "Right:enter"}));
    MoveTo(Screen(300, 400));  // off everything
    EXPECT_EQ(Take(), (Log{"Right:exit", "Row:exit"}));
    EXPECT_FALSE(right.hovered());

    // What vanishes from under the resting mouse is left without a move.
    MoveTo(Screen(-300, 0));
    // Throws away the enter events, so that the next check shows the vanishing alone.
    Take();
    left.gameObject().SetActive(false);
    // No event is pushed; the system has to look again at what lies under the resting mouse.
    engine.Step();
    // The row is exited because nothing in it is hit any more. The button is silent, as an
    // inactive object gets no events.
    EXPECT_EQ(Take(), (Log{"Row:exit"}));
}

TEST_F(UIEventTest, ALiftedFingerLeavesWhatItHovered) {
    Button& button = UIFactory::CreateButton(canvas->gameObject(), "Play", "", {300, 120});
    button.gameObject().AddComponent<HoverRecorder>().log = &log;
    // A pointer other than 0 stops hovering on release, whereas the mouse would leave the log at
    // the enter.
    Tap(Screen(0, 0), 3);
    EXPECT_EQ(Take(), (Log{"Play:enter", "Play:exit"}));
}

TEST_F(UIEventTest, AButtonClicksOnlyWhenReleasedOverItAndInteractable) {
    Button& button = UIFactory::CreateButton(canvas->gameObject(), "Play", "", {300, 120});
    int clicks = 0;
    button.onClick.Subscribe([&clicks] { ++clicks; });

    Press(Screen(0, 0));
    EXPECT_TRUE(button.pressed());
    // The tint follows the state at once, so the press is visible in the frame it arrives.
    EXPECT_EQ(button.targetGraphic->tint(), button.pressedTint);
    // The button spans 60 up from the centre, so y = 400 is off it and the release there must not
    // click.
    MoveTo(Screen(0, 400));  // slid off before lifting
    Release(Screen(0, 400));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.pressed());

    button.interactable = false;
    Tap(Screen(0, 0));
    EXPECT_EQ(clicks, 0);
    // The disabled tint has taken the place of the pressed one, although the pointer went down on
    // the button.
    EXPECT_EQ(button.targetGraphic->tint(), button.disabledTint);

    button.interactable = true;
    Tap(Screen(0, 0));
    EXPECT_EQ(clicks, 1);
}

// Three ways of switching an element off, with different results: inactive or not a raycast
// target, it lets the pointer through; with just its handler disabled, it still blocks.
TEST_F(UIEventTest, InactiveAndDisabledElementsNeitherHearNorBlock) {
    Image& panel = UIFactory::CreateScreenPanel(canvas->gameObject(), "Panel");
    Record(panel.gameObject());
    Image& top = UIFactory::CreateImage(canvas->gameObject(), "Top", {300, 300});
    Record(top.gameObject());

    // Inactive, the image drops out of the hit test altogether and the panel beneath gets the full
    // tap.
    top.gameObject().SetActive(false);
    Tap(Screen(0, 0), 1);
    EXPECT_EQ(Take(), (Log{"Panel:enter", "Panel:down", "Panel:up", "Panel:click", "Panel:exit"}));

    top.gameObject().SetActive(true);
    top.raycastTarget = false;
    Tap(Screen(0, 0), 1);
    EXPECT_EQ(Take(), (Log{"Panel:enter", "Panel:down", "Panel:up", "Panel:click", "Panel:exit"}));

    top.raycastTarget = true;
    // Only the listener is off. The image is still a raycast target, so it goes on covering the
    // panel.
    top.gameObject().GetComponent<Recorder>()->SetEnabled(false);
    Tap(Screen(0, 0), 1);  // hit, but nobody on it listens, and the panel is not its parent
    EXPECT_EQ(Take(), Log{});
}

TEST_F(UIEventTest, ElementsScaledToNothingOrOutsideTheirMaskCannotBeHit) {
    Image& panel = UIFactory::CreateScreenPanel(canvas->gameObject(), "Panel");
    Record(panel.gameObject());
    Image& popped = UIFactory::CreateImage(canvas->gameObject(), "Popped", {300, 300});
    Record(popped.gameObject());
    popped.transform().SetLocalScale({0, 0, 0});  // before its entrance tween
    // Scaled to zero it has no area, so even its exact centre belongs to the panel.
    EXPECT_EQ(engine.GetSystem<UIEventSystem>()->Raycast(Screen(0, 0)), &panel.gameObject());
    popped.transform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(engine.GetSystem<UIEventSystem>()->Raycast(Screen(0, 0)), &popped.gameObject());
    // Turned by 45 degrees: the corner region of its unturned square is empty now.
    popped.transform().SetLocalEulerAngles({0, 0, 45});
    // The half side is 150, and turned by 45 degrees the square's edge crosses the diagonal at
    // that distance. (140, 140) is about 198 away, outside now though inside before.
    EXPECT_EQ(engine.GetSystem<UIEventSystem>()->Raycast(Screen(140, 140)), &panel.gameObject());
    // The turned corner reaches 150 * 1.414, about 212, straight up, so 200 is inside now though
    // outside before.
    EXPECT_EQ(engine.GetSystem<UIEventSystem>()->Raycast(Screen(0, 200)), &popped.gameObject());

    ScrollStrip& strip = UIFactory::CreateScrollStrip(canvas->gameObject(), "Strip", {400, 200}, {0, -400});
    Image& far = UIFactory::CreateImage(strip.content->gameObject(), "Far", {100, 100}, {600, 0});
    // The strip shows x from -200 to 200; the image at 600 lies in its content but beyond the
    // mask.
    EXPECT_NE(engine.GetSystem<UIEventSystem>()->Raycast(Screen(600, -400)), &far.gameObject());
    strip.SetContentX(-600);
    // Moving the content by -600 brings the image to 600 - 600 = 0, inside the mask.
    EXPECT_EQ(engine.GetSystem<UIEventSystem>()->Raycast(Screen(0, -400)), &far.gameObject());
}

TEST_F(UIEventTest, HigherSortOrderThenLaterHierarchyIsOnTop) {
    Canvas& popups = UIFactory::CreateCanvas(scene(), "Popups", 10);
    Canvas& later = UIFactory::CreateCanvas(scene(), "Later", 0);
    // Made before the others but sorted above them all.
    GameObject& popupsPanel = UIFactory::CreateScreenPanel(popups.gameObject(), "PopupPanel").gameObject();
    UIFactory::CreateScreenPanel(canvas->gameObject(), "Base");
    GameObject& laterPanel = UIFactory::CreateScreenPanel(later.gameObject(), "LaterPanel").gameObject();
    auto* events = engine.GetSystem<UIEventSystem>();
    // Sort order counts first: 10 beats 0, although the other two panels were made later.
    EXPECT_EQ(events->Raycast(Screen(0, 0)), &popupsPanel);
    // Now the two canvases at equal order are the highest, and the later one of them wins. The
    // change is read on the next Raycast, with no frame in between.
    popups.sortOrder = -1;
    EXPECT_EQ(events->Raycast(Screen(0, 0)), &laterPanel);
    later.SetEnabled(false);
    EXPECT_EQ(events->Raycast(Screen(0, 0))->name(), "Base");
    // Listed from bottom to top, the order of drawing: -1 first, then the fixture's canvas. The
    // disabled canvas is left out.
    EXPECT_EQ(events->CanvasesInDrawOrder(), (std::vector<Canvas*>{&popups, canvas}));
}

TEST_F(UIEventTest, AGroupThatDoesNotBlockLetsThePointerThrough) {
    Image& panel = UIFactory::CreateScreenPanel(canvas->gameObject(), "Panel");
    RectTransform& hud = UIFactory::CreateElement(canvas->gameObject(), "Hud", {1920, 1080});
    UIFactory::CreateImage(hud.gameObject(), "Coins", {300, 100});
    auto& group = hud.gameObject().AddComponent<CanvasGroup>();
    auto* events = engine.GetSystem<UIEventSystem>();
    EXPECT_EQ(events->Raycast(Screen(0, 0))->name(), "Coins");
    // The flag on the group covers its children too: the coins' own raycastTarget is untouched,
    // yet the hit goes to the panel.
    group.blocksRaycasts = false;
    EXPECT_EQ(events->Raycast(Screen(0, 0)), &panel.gameObject());
}

TEST_F(UIEventTest, TheStripFollowsTheDragAndTellsItsBeginAndEnd) {
    ScrollStrip& strip = UIFactory::CreateScrollStrip(canvas->gameObject(), "Strip", {1920, 800});
    // The level sits at 320 in the content, so moving the content to -320 puts it at the screen's
    // centre, where the taps land.
    strip.SetContentX(-320);
    Button& level = UIFactory::CreateButton(strip.content->gameObject(), "Level1", "1", {160, 160}, {320, 0});
    int clicks = 0, begins = 0, ends = 0;
    float xAtBegin = 0, xAtEnd = 0;
    level.onClick.Subscribe([&clicks] { ++clicks; });
    strip.onBeginDrag.Subscribe([&] {
        ++begins;
        // Read inside the handler, to show where the content stands at the moment the drag is
        // announced.
        xAtBegin = strip.contentX();
    });
    strip.onEndDrag.Subscribe([&] {
        ++ends;
        xAtEnd = strip.contentX();
    });

    // A tap on a level inside the strip is a click, and the strip stays.
    Tap(Screen(0, 0), 1);
    EXPECT_EQ(clicks, 1);
    // The strip must not take a plain tap as the start of a drag, or the levels inside it could
    // not be clicked.
    EXPECT_EQ(begins, 0);

    // A swipe that starts on the level moves the strip, and the level lets go of the press.
    Press(Screen(0, 0), 1);
    MoveTo(Screen(-100, 0), 1);
    // Once the strip takes over the drag, the level gives up its press, so the release cannot
    // click it.
    EXPECT_FALSE(level.pressed());
    MoveTo(Screen(-420, 30), 1);
    Release(Screen(-420, 30), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    // Begin is announced before the content moves; a handler sees the resting place, not one
    // shifted by the first 100.
    EXPECT_FLOAT_EQ(xAtBegin, -320);
    // -320 - 420 = -740: the whole way from the press counts, including the part before the drag
    // began.
    EXPECT_FLOAT_EQ(xAtEnd, -740);
    EXPECT_FLOAT_EQ(strip.contentX(), -740);
    // The pointer also rose by 30, but the strip moves sideways alone.
    EXPECT_FLOAT_EQ(strip.content->anchoredPosition().y, 0);

    // Snapping is the caller's: it may place the content at once.
    strip.SetContentX(-1620);
    // 320 - 1620 = -1300. World positions follow at once, with no engine step needed.
    EXPECT_FLOAT_EQ(level.transform().position().x - strip.transform().position().x, -1300);
}

TEST_F(UIEventTest, TheStripDragsInItsParentsUnits) {
    RectTransform& zoomed = UIFactory::CreateElement(canvas->gameObject(), "Zoomed", {1920, 1080});
    zoomed.transform().SetLocalScale({0.5f, 0.5f, 1});
    // Twice the canvas size under a parent at half scale, so it just fills the screen and the drag
    // starts on it.
    ScrollStrip& strip = UIFactory::CreateScrollStrip(zoomed.gameObject(), "Strip", {3840, 2160});
    strip.clampContent = true;
    strip.minContentX = -500;
    strip.maxContentX = 0;
    Press(Screen(0, 0), 1);
    MoveTo(Screen(-100, 0), 1);
    // 100 units on the canvas are 100 / 0.5 = 200 in the halved parent. Without the division the
    // content would lag behind the finger.
    EXPECT_FLOAT_EQ(strip.contentX(), -200);
    MoveTo(Screen(-800, 0), 1);
    // 800 / 0.5 = 1600 would carry it to -1600, but the clamp stops it at minContentX.
    EXPECT_FLOAT_EQ(strip.contentX(), -500);  // held at its end
    Release(Screen(-800, 0), 1);
}

}  // namespace

// The hit test keeps its element lists while it handles an event; a handler that closes a
// card changes what lies under the pointer, so the next tap of the same frame (and the
// release after it) must see the button beneath, not the card.
TEST_F(UIEventTest, ATapInTheSameFrameAsAClickThatClosesACardReachesWhatWasBeneath) {
    Button& beneath = UIFactory::CreateButton(canvas->gameObject(), "Beneath", "", {300, 120});
    Button& close = UIFactory::CreateButton(canvas->gameObject(), "Close", "", {300, 120});
    // The handler changes the hierarchy while events of the same frame are still waiting to be
    // handled.
    close.onClick.Subscribe([&close] { close.gameObject().SetActive(false); });
    int clicks = 0;
    beneath.onClick.Subscribe([&clicks] { ++clicks; });
    // Two full taps in one frame: the first closes the upper button, the second has to be
    // hit-tested afresh.
    for (PointerEvent::Type type : {PointerEvent::Type::Down, PointerEvent::Type::Up, PointerEvent::Type::Down, PointerEvent::Type::Up}) {
        Push(type, Screen(0, 0), 1);
    }
    engine.Step();
    EXPECT_FALSE(close.gameObject().activeSelf());
    // Exactly one: the first tap belonged to the upper button, the second to this one. An outdated
    // list would leave this at 0.
    EXPECT_EQ(clicks, 1);
}
