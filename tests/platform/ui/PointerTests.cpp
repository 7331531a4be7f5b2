/*
 * Plays scripted pointer input through the engine and checks which element it reaches, which
 * events and clicks come out, and in what order and tint elements are drawn. Input queued on Front
 * takes effect only as Play runs frames, so results are read after Play; Raycast, Press and
 * CollectDrawList are called directly and need none. PointerProbe writes raw events to the
 * fixture's journal, while Clicks and ClicksOf count button clicks. AtCanvas takes offsets from
 * the canvas centre, which is 540,960 on the screen, and journal entries hold screen pixels.
 */
#include "UiFixture.h"

#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDrawList.h"

#include <gmock/gmock.h>

namespace vanta::ui::testing {
namespace {

using ::testing::ElementsAre;

// Writes every pointer event it receives as "Name.Event@x,y".
class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    // The journal is held by reference, so entries land in the test's own vector and clearing that
    // starts a fresh record.
    explicit PointerProbe(std::vector<std::string>& journal) : _journal(journal) {}
    void OnPointerDown(PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("Up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("Click", e); }
    void OnPointerEnter(PointerEventData& e) override { Note("Enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("Exit", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override { Note("Drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("EndDrag", e); }

private:
    // Coordinates are cut to whole pixels, which keeps the expected strings short and free of
    // float formatting.
    void Note(const char* what, const PointerEventData& e) {
        _journal.push_back(Name() + "." + what + "@" + std::to_string(static_cast<int>(e.Position.x)) + "," +
                           std::to_string(static_cast<int>(e.Position.y)));
    }
    std::vector<std::string>& _journal;
};

class PointerTest : public UiTest {
protected:
    // Runs frames until the scripted input has been used up.
    void Play() {
        while (!Front.FeedEmpty()) {
            engine->Frame();
        }
        // One more frame after the last input, so that whatever follows from it a frame later has
        // happened too.
        engine->Frame();
    }
    std::string HitName(Vector2 position) {
        Graphic* hit = events->Raycast(position);
        // A miss gets a name as well, so hits and misses are compared the same way.
        return hit ? hit->Name() : "none";
    }
    // Adds a listener that counts clicks and returns an index to pass to ClicksOf. Listener and
    // fixture share ownership of the count, so it stays valid whichever of them goes first.
    int Clicks(Button& button) {
        auto count = std::make_shared<int>(0);
        button.OnClick.AddListener([count] { ++*count; });
        _clickCounts.push_back(count);
        return static_cast<int>(_clickCounts.size()) - 1;
    }
    int ClicksOf(int counter) const { return *_clickCounts[static_cast<std::size_t>(counter)]; }

    std::vector<std::string> journal;

private:
    std::vector<std::shared_ptr<int>> _clickCounts;
};

TEST_F(PointerTest, TheTopmostRaycastTargetIsHit) {
    SceneObject& back = MakeCanvas("Back", 0);
    SceneObject& front = MakeCanvas("Front", 5);
    MakeImage(back, "Floor", {}, {1080, 1920});
    MakeImage(back, "Low", {0, 0}, {200, 200});
    // High spans -50 to 150 across and Low -100 to 100, so -80 lies on Low alone and 0 on both.
    MakeImage(back, "High", {50, 0}, {200, 200});
    SceneObject& panel = MakeElement(front, "Panel", {0, 500}, {400, 400});
    MakeImage(panel, "Card", {}, {400, 400});
    auto& group = panel.AddComponent<CanvasGroup>();
    // Glass, Hidden and Off are passed over for three different reasons: the raycast flag, an
    // inactive object and a disabled component. Each lies over Floor alone, so Floor is what
    // should be hit.
    Image& glass = MakeImage(back, "Glass", {0, -500}, {400, 400});
    glass.SetRaycastTarget(false);
    Image& hidden = MakeImage(back, "Hidden", {-300, 0}, {200, 200});
    hidden.GetSceneObject().SetActive(false);
    Image& off = MakeImage(back, "Off", {300, 0}, {200, 200});
    off.SetEnabled(false);

    // A later sibling covers an earlier one; a canvas of higher order covers a lower one even
    // when it comes first in the scene.
    EXPECT_EQ(HitName(AtCanvas(-80, 0)), "Low");
    EXPECT_EQ(HitName(AtCanvas(0, 0)), "High");
    EXPECT_EQ(HitName(AtCanvas(0, 500)), "Card");
    // What does not take raycasts lets the pointer through to what is behind.
    EXPECT_EQ(HitName(AtCanvas(0, -500)), "Floor");
    EXPECT_EQ(HitName(AtCanvas(-300, 0)), "Floor");
    EXPECT_EQ(HitName(AtCanvas(300, 0)), "Floor");
    // The group sits on the panel, yet it takes the card below it out of raycasts, and the hit
    // falls through to the other canvas.
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(HitName(AtCanvas(0, 500)), "Floor");
    // Off the floor nothing is hit.
    back.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(HitName(AtCanvas(0, 0)), "none");
}

TEST_F(PointerTest, DrawListFollowsCanvasOrderThenHierarchyWithGroupAlpha) {
    SceneObject& top = MakeCanvas("Top", 2);
    SceneObject& base = MakeCanvas("Base", 1);
    MakeImage(top, "Badge", {}, {10, 10});
    SceneObject& panel = MakeElement(base, "Panel", {}, {100, 100});
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    MakeImage(panel, "Back", {}, {100, 100}).SetColor({1, 1, 1, 0.5f});
    MakeImage(panel, "Icon", {}, {10, 10});
    MakeImage(base, "Frame", {}, {10, 10});

    std::vector<std::string> names;
    std::vector<float> alphas;
    for (const UiDrawItem& item : CollectDrawList(*engine)) {
        names.push_back(item.Source->Name());
        alphas.push_back(item.Tint.a);
    }
    // Base comes first through its lower order, although Top was made first. Within Base the
    // panel's children come before Frame, its later sibling.
    EXPECT_THAT(names, ElementsAre("Back", "Icon", "Frame", "Badge"));
    // Group alpha multiplies the image's own: 0.5 * 0.5 = 0.25 for Back and 1 * 0.5 for Icon.
    // Frame and Badge are outside the group.
    EXPECT_THAT(alphas, ElementsAre(0.25f, 0.5f, 1.0f, 1.0f));
}

// A control that cannot be pressed dims everything drawn on it or below it, at any depth.
TEST_F(PointerTest, AControlThatCannotBePressedDimsAllItCarries) {
    SceneObject& canvas = MakeCanvas("Canvas");
    Button& buy = MakeButton(canvas, "Buy", {}, {200, 100});
    SceneObject& price = MakeElement(buy.GetSceneObject(), "Price", {}, {100, 50});
    MakeImage(price, "Coin", {}, {20, 20});
    MakeImage(canvas, "Beside", {}, {10, 10});
    // The images are white, so the red channel of the tint shows the dimming factor directly.
    const auto brightness = [&] {
        std::vector<float> red;
        for (const UiDrawItem& item : CollectDrawList(*engine)) {
            red.push_back(item.Tint.r);
        }
        return red;
    };
    EXPECT_THAT(brightness(), ElementsAre(1.0f, 1.0f, 1.0f));
    buy.SetInteractable(false);
    // In drawing order: the button, the coin two levels below it, and the image beside it, which
    // keeps its full brightness.
    EXPECT_THAT(brightness(), ElementsAre(0.55f, 0.55f, 1.0f));
}

TEST_F(PointerTest, APressAndReleaseOnTheSameButtonIsAClick) {
    SceneObject& canvas = MakeCanvas("Canvas");
    Button& ok = MakeButton(canvas, "Ok", {0, 0}, {200, 100});
    Button& cancel = MakeButton(canvas, "Cancel", {0, -300}, {200, 100});
    int okClicks = Clicks(ok), cancelClicks = Clicks(cancel);

    Front.Tap(AtCanvas(10, 10));
    Play();
    EXPECT_EQ(ClicksOf(okClicks), 1);
    // Pressed on one, released on the other: neither clicks.
    Front.Down(AtCanvas(0, 0)).Move(AtCanvas(0, -300)).Up();
    // Queued behind the first gesture; the one Play below runs both.
    Front.Down(AtCanvas(0, -300)).Move(AtCanvas(0, 0)).Up();
    Play();
    EXPECT_EQ(ClicksOf(okClicks), 1);
    EXPECT_EQ(ClicksOf(cancelClicks), 0);
    // Sliding off and back on before release is still a click.
    Front.Down(AtCanvas(0, 0)).Move(AtCanvas(400, 0)).Move(AtCanvas(5, 0)).Up();
    Play();
    EXPECT_EQ(ClicksOf(okClicks), 2);
}

TEST_F(PointerTest, AControlThatIsNotInteractableCatchesThePointerButDoesNothing) {
    SceneObject& canvas = MakeCanvas("Canvas");
    Button& under = MakeButton(canvas, "Under", {}, {400, 400});
    Button& locked = MakeButton(canvas, "Locked", {}, {200, 200});
    int underClicks = Clicks(under), lockedClicks = Clicks(locked);
    locked.SetInteractable(false);

    Front.Tap(AtCanvas(0, 0));
    Play();
    EXPECT_EQ(ClicksOf(lockedClicks), 0);
    // The locked button still covers the one below, so the tap must not fall through to it.
    EXPECT_EQ(ClicksOf(underClicks), 0);

    // A group that is not interactable locks the buttons under it the same way.
    locked.SetInteractable(true);
    canvas.AddComponent<CanvasGroup>().SetInteractable(false);
    Front.Tap(AtCanvas(0, 0));
    Play();
    EXPECT_EQ(ClicksOf(lockedClicks), 0);
    // Unlocking and tapping again shows that the group alone was holding the button back.
    canvas.GetComponent<CanvasGroup>()->SetInteractable(true);
    Front.Tap(AtCanvas(0, 0));
    Play();
    EXPECT_EQ(ClicksOf(lockedClicks), 1);
}

TEST_F(PointerTest, EventsGoToTheNearestHandlerUpTheHierarchy) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& card = MakeElement(canvas, "Card", {}, {400, 400});
    card.AddComponent<PointerProbe>(journal);
    // The picture is what the pointer hits, but it has no handler, so the events climb to the
    // card, which has no graphic of its own.
    MakeImage(card, "Picture", {}, {200, 200});

    Front.Tap(AtCanvas(0, 0));
    Play();
    // The click follows the release, and the exit comes last, once the pointer is up.
    EXPECT_THAT(journal, ElementsAre("Card.Enter@540,960", "Card.Down@540,960", "Card.Up@540,960",
                                     "Card.Click@540,960", "Card.Exit@540,960"));
}

TEST_F(PointerTest, ADragBeginsPastTheThresholdAndCancelsTheClick) {
    SceneObject& canvas = MakeCanvas("Canvas");
    Image& pad = MakeImage(canvas, "Pad", {}, {600, 600});
    pad.GetSceneObject().AddComponent<PointerProbe>(journal);
    events->SetDragThreshold(10);

    // Under the threshold: a click, no drag.
    Front.Down({540, 960}).Move({546, 960}).Up();
    Play();
    EXPECT_THAT(journal, ElementsAre("Pad.Enter@540,960", "Pad.Down@540,960", "Pad.Up@546,960",
                                     "Pad.Click@546,960", "Pad.Exit@546,960"));
    journal.clear();

    // Past it: begin and drag in the frame it is crossed, drags while moving (also off the pad),
    // none while still, and the end at the release, with no click even back on the pad.
    Front.Down({540, 960}).Move({552, 960}).Wait(2).Move({560, 970}).Move({1000, 970}).Move({600, 970}).Up();
    Play();
    EXPECT_THAT(journal, ElementsAre("Pad.Enter@540,960", "Pad.Down@540,960", "Pad.BeginDrag@552,960",
                                     "Pad.Drag@552,960", "Pad.Drag@560,970", "Pad.Exit@1000,970",
                                     "Pad.Drag@1000,970", "Pad.Enter@600,970", "Pad.Drag@600,970",
                                     "Pad.Up@600,970", "Pad.EndDrag@600,970", "Pad.Exit@600,970"));
}

TEST_F(PointerTest, AButtonIsPressedByPathAsATapWouldAndRefusedWhenItCannotBe) {
    SceneObject& canvas = MakeCanvas("Canvas");
    Button& play = MakeButton(canvas, "Play", {}, {200, 100});
    Button& shop = MakeButton(canvas, "Shop", {0, 300}, {200, 100});
    MakeImage(canvas, "Logo", {0, -300}, {200, 100});
    int playClicks = Clicks(play), shopClicks = Clicks(shop);

    // Takes a full path or a bare name, and the click is counted at once, without running a frame.
    events->Press("Canvas/Play");
    events->Press("Shop");
    EXPECT_EQ(ClicksOf(playClicks), 1);
    EXPECT_EQ(ClicksOf(shopClicks), 1);

    play.SetInteractable(false);
    // A button that is there but locked or inactive gives InvalidOperationError. ArgumentError is
    // for a path that leads to no object, or to one with nothing to press, such as the logo.
    EXPECT_THROW(events->Press("Canvas/Play"), InvalidOperationError);
    shop.GetSceneObject().SetActive(false);
    EXPECT_THROW(events->Press("Canvas/Shop"), InvalidOperationError);
    EXPECT_THROW(events->Press("Shop"), InvalidOperationError);
    EXPECT_THROW(events->Press("Canvas/Logo"), ArgumentError);
    EXPECT_THROW(events->Press("Canvas/Missing"), ArgumentError);
    // The refused presses must not have reached any listener.
    EXPECT_EQ(ClicksOf(playClicks), 1);
    EXPECT_EQ(ClicksOf(shopClicks), 1);
    // By name, an active object wins over an inactive one of the same name.
    Button& otherShop = MakeButton(canvas, "Shop", {0, 600}, {200, 100});
    int otherClicks = Clicks(otherShop);
    // The first Shop is still inactive here, so the name leads to the new one.
    events->Press("Shop");
    EXPECT_EQ(ClicksOf(otherClicks), 1);
}

TEST_F(PointerTest, ListenersAreRemovedOneByOneOrAllAtOnce) {
    SceneObject& canvas = MakeCanvas("Canvas");
    Button& button = MakeButton(canvas, "Go", {}, {200, 100});
    std::vector<std::string> heard;
    SubscriptionId first = button.OnClick.AddListener([&] { heard.push_back("first"); });
    button.OnClick.AddListener([&] { heard.push_back("second"); });
    events->Press("Go");
    button.OnClick.RemoveListener(first);
    events->Press("Go");
    button.OnClick.RemoveAllListeners();
    events->Press("Go");
    // The three presses reach both listeners, then only the second, then none. A press without
    // listeners still goes through.
    EXPECT_THAT(heard, ElementsAre("first", "second", "second"));
}

TEST_F(PointerTest, AToggleFlipsOnClickAndReportsTheNewState) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& sound = MakeElement(canvas, "Sound", {}, {200, 100});
    // Gives the toggle an area of its own to hit, which remains when the check mark is disabled.
    sound.AddComponent<Image>();
    Image& check = MakeImage(sound, "Check", {}, {50, 50});
    auto& toggle = sound.AddComponent<Toggle>();
    toggle.SetGraphic(&check);
    std::vector<bool> changes;
    toggle.OnValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    Front.Tap(AtCanvas(0, 0));
    Play();
    // A new toggle starts on, so the first tap turns it off and its graphic with it.
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(check.Enabled());
    events->Press("Sound");
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.Enabled());
    // Setting the state it already has, or setting it quietly, raises nothing.
    toggle.SetIsOn(true);
    // The quiet setter skips the listeners but still updates the graphic.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check.Enabled());
    toggle.SetInteractable(false);
    Front.Tap(AtCanvas(0, 0));
    Play();
    EXPECT_FALSE(toggle.IsOn());
    // Only the first tap and the press are reported; the two setters and the tap on the locked
    // toggle add nothing.
    EXPECT_THAT(changes, ElementsAre(false, true));
}

TEST_F(PointerTest, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    SceneObject& canvas = MakeCanvas("Canvas");
    Button& button = MakeButton(canvas, "Go", {}, {200, 100});
    // Added after the button on the same object, so it would miss the click if the exception below
    // stopped the delivery.
    button.GetSceneObject().AddComponent<PointerProbe>(journal);
    button.OnClick.AddListener([] { throw InvalidOperationError("broken screen"); });

    Front.Tap(AtCanvas(0, 0));
    Play();
    EXPECT_THAT(journal, ::testing::Contains("Go.Click@540,960"));
    // The exception ends up in the log and does not leave Play.
    EXPECT_THAT(Logged, ::testing::Contains(::testing::HasSubstr("broken screen")));
}

} // namespace
} // namespace vanta::ui::testing
