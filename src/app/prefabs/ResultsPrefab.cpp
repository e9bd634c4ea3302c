/*
 * Builds the screens shown after a race and hands back the components that run them. Each builder
 * lays out rects, pictures and texts through UiRootPrefab, adds the screen's component, points its
 * fields at those pieces and returns it, or wraps the same work in a template to be run later. The
 * result card, the house advert and the rating prompt are wired while inactive and then woken,
 * whereas the offer panel and the revive button are left inactive. skinProgressBar serves both the
 * results panel and the offer screen, and gives each bar the preview template.
 */
#include "src/app/prefabs/ResultsPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/app/prefabs/UiRootPrefab.h"
#include "src/presentation/CharacterPreviewCameraSetup.h"
#include "src/presentation/GameOverCanvas.h"
#include "src/presentation/HouseAdPanel.h"
#include "src/presentation/OneTimeOfferCanvas.h"
#include "src/presentation/PlayerPositionCard.h"
#include "src/presentation/RatingPanel.h"
#include "src/presentation/ReviveButton.h"
#include "src/presentation/ScreenShortcuts.h"
#include "src/presentation/SkinProgressBar.h"
#include "src/presentation/UiController.h"
#include "src/services/WatchVideoButton.h"

namespace lanes {

namespace {

constexpr engine::Color WHITE = UiRootPrefab::PAPER;
constexpr engine::Color CARD{0.2f, 0.23f, 0.33f, 0.92f};
constexpr engine::Color DIAMOND_BLUE = UiRootPrefab::DIAMOND_BLUE;
constexpr engine::Color VIDEO_PURPLE = UiRootPrefab::VIDEO_PURPLE;
constexpr engine::Color GREY_PICTURE{0.45f, 0.45f, 0.5f, 1};
constexpr engine::Color LINK = UiRootPrefab::SOFT_TEXT;
constexpr engine::Color PREVIEW_BACKGROUND{0.86f, 0.9f, 0.97f, 1};
constexpr float PREVIEW_CAMERA_DISTANCE = 3.2f;
constexpr float PREVIEW_CAMERA_HEIGHT = 1.0f;

// Turns raycastTarget off, so that an icon laid over a button does not take the presses meant for
// the button.
engine::Image& decoration(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                          engine::Vec2 size, engine::Color color, std::string sprite = "") {
    engine::Image& image = UiRootPrefab::image(name, parent, anchor, size, color, std::move(sprite));
    image.raycastTarget = false;
    return image;
}

// With the default anchors the panel covers its whole parent. The CanvasGroup is returned because
// callers store it as their component's canvasGroup, and reach the panel's object through it.
engine::CanvasGroup& panel(const std::string& name, engine::Transform& parent,
                           engine::Vec2 anchorMin = {0, 0}, engine::Vec2 anchorMax = {1, 1}) {
    return UiRootPrefab::stretched(name, parent, anchorMin, anchorMax)
        .gameObject()
        .addComponent<engine::CanvasGroup>();
}

engine::AnimationCurve curve(std::initializer_list<engine::Keyframe> keys) {
    return engine::AnimationCurve(std::vector<engine::Keyframe>(keys));
}

// There and back: 0 at both ends, 1 half-way.
engine::AnimationCurve pingPong() {
    return curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
}

// A small overshoot before settling at 1.
engine::AnimationCurve popIn() {
    // The first two numbers of a key are time and value: the curve climbs past 1 to reach 1.1 at
    // time 0.7, then comes back to 1 at the end.
    return curve({{0, 0, 0, 4}, {0.7f, 1.1f, 0, 0}, {1, 1, 0, 0}});
}

// Keeps `text` on one line inside its box: a long name or amount shrinks (down to `smallest`)
// instead of wrapping out of the card. Returns the text.
engine::Text& oneLine(engine::Text& text, int smallest) {
    text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = smallest;
    // The size the text was created with becomes the upper limit, so fontSize must be final before
    // this call. A name made at 54 with a smallest size of 20 is drawn somewhere between those
    // two.
    text.resizeTextMaxSize = text.fontSize;
    return text;
}

// The diamond icon and amount of a reward button; returns the icon, where the swarm starts.
engine::Transform& rewardLabel(engine::Transform& button, engine::Ref<engine::Text>& amount) {
    // Icon and amount sit at 0.62 of the button's height, which is 24 above the middle of a button
    // 200 high, leaving the lower part free for a caption. The text is handed back through the
    // amount reference and the icon through the return value.
    engine::Image& icon = decoration("DiamondIcon", button, {0.2f, 0.62f}, {56, 56}, DIAMOND_BLUE, "diamond");
    amount = &UiRootPrefab::text("Amount", button, {0.55f, 0.62f}, {220, 70}, "0", 56, WHITE,
                                 engine::TextAnchor::MiddleLeft);
    return icon.transform();
}

} // namespace

engine::Template<PlayerPositionCard> ResultsPrefab::resultCardTemplate(const GameUiPrefab::Looks& looks) {
    // Copied out of looks and captured by value, because the template can be run long after this
    // call and must not refer back to the caller's object.
    const engine::AnimationCurve wobble = looks.diamondWobbleCurve;
    return engine::Template<PlayerPositionCard>([wobble](engine::Transform* parent) -> PlayerPositionCard& {
        // A card needs a parent, since the pointer is dereferenced here; previewTemplate, by
        // contrast, passes its parent pointer on as it is.
        engine::RectTransform& holder =
            UiRootPrefab::stretched("PlayerPositionCard", *parent, {0, 1}, {1, 1});
        // Wired while asleep: the card reads its fields when it wakes.
        holder.gameObject().setActive(false);
        // The rect is anchored to both top corners, so a width delta of 0 means the full width of
        // the parent, and 130 is the actual height. With the pivot on the top edge the card hangs
        // down from its position, so whoever places cards is moving their top edges.
        holder.setPivot({0.5f, 1});
        holder.setSizeDelta({0, 130});
        auto& background = holder.gameObject().addComponent<engine::Image>();
        background.color = CARD;
        background.sprite = "panel_rounded";
        UiRootPrefab::sliced(background);
        background.raycastTarget = false;
        auto& card = holder.gameObject().addComponent<PlayerPositionCard>();
        card.backgroundImage = &background;
        card.positionText = &oneLine(
            UiRootPrefab::text("PositionText", holder, {0.09f, 0.5f}, {120, 100}, "", 60, WHITE), 28);
        card.nameText = &oneLine(UiRootPrefab::text("NameText", holder, {0.45f, 0.5f}, {440, 100}, "", 54,
                                                    WHITE, engine::TextAnchor::MiddleLeft),
                                 20);
        card.diamondPivot =
            &decoration("DiamondPivot", holder, {0.74f, 0.5f}, {56, 56}, DIAMOND_BLUE, "diamond").transform();
        card.diamondsReceivedText = &oneLine(
            UiRootPrefab::text("DiamondsReceivedText", holder, {0.88f, 0.5f}, {200, 100}, "0", 56, WHITE),
            28);
        card.wobbleScoreCurve = wobble;
        holder.gameObject().setActive(true);
        return card;
    });
}

engine::Template<CharacterPreviewCameraSetup> ResultsPrefab::previewTemplate() {
    return engine::Template<CharacterPreviewCameraSetup>(
        [](engine::Transform* parent) -> CharacterPreviewCameraSetup& {
            auto& root = engine::GameObject::create("CharacterPreview", parent);
            root.setLayer(PREVIEW_LAYER);
            // The body hangs under the pivot, while the camera is a sibling of the pivot. Turning
            // the pivot therefore turns the character in front of a camera that stays still;
            // putting the camera under the pivot would make both turn together and the skin would
            // seem not to move.
            auto& pivot = engine::GameObject::create("Pivot", &root.transform());
            auto& body = engine::GameObject::create("DisplayCharacter", &pivot.transform());
            auto& cameraObject = engine::GameObject::create("PreviewCamera", &root.transform());
            cameraObject.transform().setLocalPosition({0, PREVIEW_CAMERA_HEIGHT, -PREVIEW_CAMERA_DISTANCE});
            auto& camera = cameraObject.addComponent<engine::Camera>();
            camera.fieldOfView = 40;
            // The mask is one bit per layer: 1 << 8 is 256, so this camera draws layer 8 and
            // nothing else. Anything meant to appear in the preview has to be on PREVIEW_LAYER.
            camera.cullingMask = 1 << PREVIEW_LAYER;
            camera.clearFlags = engine::CameraClearFlags::SolidColor;
            camera.backgroundColor = PREVIEW_BACKGROUND;
            auto& preview = root.addComponent<CharacterPreviewCameraSetup>();
            preview.character = &body.transform();
            preview.previewCamera = &camera;
            preview.pivot = &pivot.transform();
            return preview;
        });
}

SkinProgressBar& ResultsPrefab::skinProgressBar(const std::string& name, engine::Transform& parent,
                                                engine::Vec2 anchor, engine::Vec2 size,
                                                const GameUiPrefab::Looks& looks) {
    engine::RectTransform& holder = UiRootPrefab::pinned(name, parent, anchor, size);
    auto& group = holder.gameObject().addComponent<engine::CanvasGroup>();
    // The picture is a square as wide as the bar, and what is left of the height goes to the
    // percentage near the bottom. For a size of 220 by 290 the picture is 220 by 220, the text box
    // is 58 high and the font size is 40, cut down from 40.6.
    engine::RectTransform& frame = UiRootPrefab::pinned("Picture", holder, {0.5f, 0.58f}, {size.x, size.x});
    auto& background =
        UiRootPrefab::stretched("ProgressBackground", frame).gameObject().addComponent<engine::RawImage>();
    // Both pictures fill the same square frame. This one is tinted grey, and the inner one keeps
    // its own colour, which makes the filled part stand out.
    background.color = GREY_PICTURE;
    background.raycastTarget = false;
    auto& inner =
        UiRootPrefab::stretched("ProgressInner", frame).gameObject().addComponent<engine::RawImage>();
    inner.raycastTarget = false;
    engine::Text& percentage =
        UiRootPrefab::text("PercentageText", holder, {0.5f, 0.08f}, {size.x, size.y * 0.2f}, "0%",
                           static_cast<int>(size.y * 0.14f), WHITE);
    UiRootPrefab::outlined(percentage);

    auto& bar = holder.gameObject().addComponent<SkinProgressBar>();
    bar.canvasGroup = &group;
    // Only the template is stored. No display body or camera exists until the bar runs it.
    bar.characterPreviewCameraSetupTemplate = previewTemplate();
    bar.progressBackground = &background;
    bar.progressInner = &inner;
    // Each call creates a material for its own bar, so the bar on the results panel and the one on
    // the offer screen need not show the same fill.
    bar.progressInnerMaterial = engine::Material::create("SkinProgressFill", engine::ShaderKind::SplitColor);
    bar.percentageText = &percentage;
    bar.fillCurve = engine::AnimationCurve::linear();
    bar.wobbleCurve = looks.diamondWobbleCurve;
    return bar;
}

// Two kinds of result leave this method: the texts and diamond points are written straight into
// ui, while the buttons are returned. No click listener is added here, so the caller has to
// connect the returned buttons. The method adds new children on each call and is meant to run once
// for a given pair of panels.
ResultsPrefab::ResultButtons ResultsPrefab::resultButtons(UiController& ui, engine::Transform& continuePanel,
                                                          engine::Transform& eliminatedContainer,
                                                          const GameUiPrefab::Looks& looks,
                                                          std::vector<engine::Color> reviveColors) {
    // Side by side under the cards, within their width at every window shape.
    constexpr engine::Vec2 size{420, 200};
    // Half the free width is the distance of each button's centre from the middle, so the outer
    // edges line up with the cards. If the cards were 1000 wide, the spread would be (1000 - 420)
    // / 2 = 290: the claim button would cover -500 to -80 and the double reward 80 to 500.
    const float spread = (GameUiPrefab::RESULT_CARDS_WIDTH - size.x) / 2;
    engine::Button& claim = UiRootPrefab::button("ClaimButton", continuePanel, {0.5f, 0.5f}, size, "Claim",
                                                 UiRootPrefab::BUTTON, 48);
    claim.rectTransform().setAnchoredPosition({-spread, 0});
    // Moves the caption below the middle to make room for the icon and amount that rewardLabel
    // puts above it. The child must be named "Label", as the result of find is used directly.
    claim.transform().find("Label")->setLocalPosition({0, -50, 0});
    ui.diamondUnmodifiedPivot = &rewardLabel(claim.transform(), ui.diamondsReceivedUnmodifiedText);
    // Yellow on the buttons' green and purple: rimmed.
    ui.skipBoostersOnClaimButtonText = &UiRootPrefab::outlined(UiRootPrefab::text(
        "SkipBoosters", claim.transform(), {0.88f, 0.85f}, {120, 60}, "", 36, UiRootPrefab::ACCENT));

    WatchVideoButton& doubleReward = GameUiPrefab::videoButton("DoubleRewardButton", continuePanel,
                                                               {0.5f, 0.5f}, size, "", VIDEO_PURPLE, looks);
    // The cast holds only as long as videoButton builds its object with a RectTransform.
    static_cast<engine::RectTransform&>(doubleReward.transform()).setAnchoredPosition({spread, 0});
    ui.diamondModifiedPivot = &rewardLabel(doubleReward.transform(), ui.diamondsReceivedModifiedText);
    // "X3" is just the starting text; ui keeps a reference and can replace it when the multiplier
    // is known.
    ui.rewardedAdMultiplierText = &UiRootPrefab::outlined(UiRootPrefab::text(
        "Multiplier", doubleReward.transform(), {0.72f, 0.24f}, {160, 70}, "X3", 52, UiRootPrefab::ACCENT));

    // The eliminated screen: the revive offer and the way back to the start screen.
    engine::RectTransform& reviveHolder =
        UiRootPrefab::pinned("ReviveButton", eliminatedContainer, {0.3f, 0.15f}, {440, 440});
    // Hidden until an elimination shows it; wired while asleep.
    reviveHolder.gameObject().setActive(false);
    auto& revive = reviveHolder.gameObject().addComponent<ReviveButton>();
    // Three nested rects split the animation: container, rotation and scale can each be driven
    // without disturbing the other two. The badge and the video button both hang under the
    // innermost one, so they follow all three.
    engine::RectTransform& container = UiRootPrefab::stretched("Container", reviveHolder);
    engine::RectTransform& rotation = UiRootPrefab::stretched("Rotation", container);
    engine::RectTransform& scale = UiRootPrefab::stretched("Scale", rotation);
    // Starts with the last revive colour, or white for an empty list, where back() would be
    // undefined. For a list of green, yellow and red the badge starts red. This has to be read
    // before the list is moved into the component further down.
    engine::Image& badge = decoration("Badge", scale, {0.5f, 0.6f}, {320, 320},
                                      reviveColors.empty() ? WHITE : reviveColors.back(), "circle");
    UiRootPrefab::outlined(
        UiRootPrefab::text("ReviveText", badge.transform(), {0.5f, 0.64f}, {320, 110}, "Revive", 72, WHITE));
    WatchVideoButton& reviveVideo = GameUiPrefab::videoButton("ReviveVideoButton", scale, {0.5f, 0.1f},
                                                              {380, 130}, "Watch", VIDEO_PURPLE, looks);
    engine::Image& videoIcon =
        decoration("VideoIcon", badge.transform(), {0.5f, 0.32f}, {90, 90}, WHITE, "video");
    revive.badge = &badge;
    // Takes the badge's colour at this moment, so material and image start out alike.
    revive.material = engine::Material::create("ReviveBadge", engine::ShaderKind::Unlit, badge.color);
    revive.animationCurve = pingPong();
    revive.animationCurveFadeIn = popIn();
    revive.animationCurveFadeOut = engine::AnimationCurve::easeInOut();
    revive.containerTransform = &container;
    revive.rotationTransform = &rotation;
    revive.scaleTransform = &scale;
    revive.watchVideoButton = &reviveVideo;
    revive.videoIcon = &videoIcon;
    // The list was passed by value and is given away here, so reviveColors must not be read after
    // this line.
    revive.colors = std::move(reviveColors);

    engine::Button& continueButton =
        UiRootPrefab::button("ContinueButton", eliminatedContainer, {0.74f, 0.15f}, {400, 150}, "Continue",
                             UiRootPrefab::BUTTON, 60);
    // The struct is filled in the order its members are declared. The claim and continue buttons
    // have the same type, so swapping them would still compile and would connect each to the
    // other's action.
    return ResultButtons{claim, doubleReward, continueButton, revive};
}

GameOverCanvas& ResultsPrefab::gameOverCanvas(engine::Transform& resultsRoot,
                                              const GameUiPrefab::Looks& looks) {
    // Adds its components to an object the caller already has, instead of making a canvas, and
    // leaves that object's active state alone. Call it once for a given root, since each call
    // would add another group, bar and GameOverCanvas.
    auto& group = resultsRoot.gameObject().addComponent<engine::CanvasGroup>();
    SkinProgressBar& bar = skinProgressBar("SkinProgressBar", resultsRoot, {0.88f, 0.8f}, {220, 290}, looks);
    auto& canvas = resultsRoot.gameObject().addComponent<GameOverCanvas>();
    canvas.canvasGroup = &group;
    canvas.skinProgressBar = &bar;
    return canvas;
}

OneTimeOfferCanvas& ResultsPrefab::oneTimeOfferCanvas(const GameUiPrefab::Looks& looks) {
    engine::Canvas& root = UiRootPrefab::overlayCanvas("OneTimeOfferCanvas", OFFER_SORTING_ORDER);
    engine::CanvasGroup& group = panel("OneTimeOffer", root.transform());
    // The panel is switched off, not the canvas around it, and this method does not switch it on
    // again. The offer is thus wired while asleep and returned that way, and showing it means
    // activating this object.
    group.gameObject().setActive(false);
    // The shade fills the panel and is left able to receive raycasts, so a press that misses the
    // buttons ends here instead of reaching a screen below. That is why the card on top of it can
    // have its own raycastTarget off.
    auto& shade = group.gameObject().addComponent<engine::Image>();
    shade.color = UiRootPrefab::SHADE;
    engine::Image& card = UiRootPrefab::image("Panel", group.transform(), {0.5f, 0.5f}, {940, 1500},
                                              UiRootPrefab::INK, "panel_rounded");
    card.raycastTarget = false;
    UiRootPrefab::text("Heading", card.transform(), {0.5f, 0.93f}, {860, 90}, "New skin unlocked!", 60,
                       UiRootPrefab::ACCENT);
    engine::Text& title =
        UiRootPrefab::text("Title", card.transform(), {0.5f, 0.85f}, {860, 110}, "", 84, WHITE);
    engine::Image& shimmer =
        decoration("Shimmer", card.transform(), {0.5f, 0.55f}, {720, 720}, {1, 0.95f, 0.6f, 0.35f}, "circle");
    engine::RectTransform& picture =
        UiRootPrefab::pinned("PreviewImage", card.transform(), {0.5f, 0.55f}, {560, 700});
    // The bar is a child of the picture, centred and of the same 560 by 700 size, so whatever
    // movement the offer gives previewImage carries the bar along.
    SkinProgressBar& bar = skinProgressBar("SkinProgressBar", picture, {0.5f, 0.5f}, {560, 700}, looks);
    WatchVideoButton& claim = GameUiPrefab::videoButton("ClaimOfferButton", card.transform(), {0.5f, 0.17f},
                                                        {600, 170}, "Claim", VIDEO_PURPLE, looks);
    // This button is only a press area: its colour has alpha 0 and its label is empty. The visible
    // words are a separate text on the same 420 by 90 rect, which lets the offer handle the words
    // and the button separately.
    engine::Button& noThanks = UiRootPrefab::button("NoThanksButton", card.transform(), {0.5f, 0.05f},
                                                    {420, 90}, "", {0, 0, 0, 0}, 40);
    engine::Text& noThanksText =
        UiRootPrefab::text("NoThanksText", card.transform(), {0.5f, 0.05f}, {420, 90}, "No thanks", 44, LINK);

    auto& offer = group.gameObject().addComponent<OneTimeOfferCanvas>();
    offer.canvasGroup = &group;
    offer.title = &title;
    offer.previewImage = &picture;
    offer.imageWobbleCurve = looks.diamondWobbleCurve;
    offer.claimButton = &claim;
    offer.noThanksText = &noThanksText;
    offer.noThanksTextButton = &noThanks;
    offer.skinProgressBar = &bar;
    offer.shimmer = &shimmer.gameObject();
    // The listener captures a Ref instead of a raw pointer or the local reference, and tests it
    // before the call, so a press after the offer is gone does nothing.
    engine::Ref<OneTimeOfferCanvas> offerRef(&offer);
    noThanks.onClick.addListener([offerRef] {
        if (offerRef) {
            offerRef->noThanksPressed();
        }
    });

    auto& keys = group.gameObject().addComponent<ScreenShortcuts>();
    // The video button is a wrapper, and the shortcuts need the plain button inside it, so
    // videoButton must have set that field by now.
    keys.primaryButtons = {engine::Ref<engine::Button>(claim.button.get())};
    keys.cancelButtons = {engine::Ref<engine::Button>(&noThanks)};
    // Using the canvas's sorting order as the priority keeps the ranking of the keys in step with
    // the drawing order. The offer has 40, the rating prompt 50 and the house advert 100, so
    // changing one of these constants changes both rankings together.
    keys.priority = OFFER_SORTING_ORDER;
    return offer;
}

HouseAdPanel& ResultsPrefab::houseAdPanel() {
    engine::Canvas& root = UiRootPrefab::overlayCanvas("HouseAdCanvas", HOUSE_AD_SORTING_ORDER);
    // Wired while asleep: the panel hides itself when it wakes.
    root.gameObject().setActive(false);
    engine::CanvasGroup& group = panel("HouseAd", root.transform());
    auto& shade = group.gameObject().addComponent<engine::Image>();
    shade.color = {0.05f, 0.06f, 0.1f, 0.96f};
    engine::Text& kind =
        UiRootPrefab::text("KindText", group.transform(), {0.5f, 0.72f}, {900, 120}, "", 72, WHITE);
    UiRootPrefab::text("HouseText", group.transform(), {0.5f, 0.58f}, {900, 200},
                       "Letter Lanes\nhouse advert", 64, UiRootPrefab::ACCENT);
    engine::Text& countdown =
        UiRootPrefab::text("CountdownText", group.transform(), {0.5f, 0.42f}, {400, 200}, "", 150, WHITE);
    // The wording comes from the panel class's own constant, so the text has one place to be
    // changed.
    engine::Text& reward = UiRootPrefab::text("RewardText", group.transform(), {0.5f, 0.3f}, {900, 120},
                                              HouseAdPanel::REWARD_EARNED, 72, UiRootPrefab::ACCENT);
    engine::Button& close = UiRootPrefab::button("HouseAdCloseButton", group.transform(), {0.9f, 0.95f},
                                                 {120, 120}, "X", {0.3f, 0.3f, 0.35f, 1}, 64);

    // The component sits on the canvas root, while the CanvasGroup and the shortcuts sit on the
    // child panel. Root and child can therefore be handled apart: hiding the child does not by
    // itself stop the component.
    auto& houseAd = root.gameObject().addComponent<HouseAdPanel>();
    houseAd.canvasGroup = &group;
    houseAd.kindText = &kind;
    houseAd.countdownText = &countdown;
    houseAd.rewardText = &reward;
    houseAd.closeButton = &close;
    engine::Ref<HouseAdPanel> panelRef(&houseAd);
    close.onClick.addListener([panelRef] {
        if (panelRef) {
            panelRef->closePressed();
        }
    });
    auto& keys = group.gameObject().addComponent<ScreenShortcuts>();
    // There is only one way out of the advert, so the primary and the cancel keys both lead to the
    // close button, and closePressed decides what a press does.
    keys.primaryButtons = {engine::Ref<engine::Button>(&close)};
    keys.cancelButtons = {engine::Ref<engine::Button>(&close)};
    keys.priority = HOUSE_AD_SORTING_ORDER;
    // The order matters: all fields are set first, then waking the root lets the panel hide
    // itself, and only then is it attached to the advert manager. Attaching earlier would expose a
    // panel that is not yet awake, and waking it earlier would run it with empty fields.
    root.gameObject().setActive(true);
    houseAd.attachToAdvertManager();
    return houseAd;
}

RatingPanel& ResultsPrefab::ratingPanel() {
    engine::Canvas& root = UiRootPrefab::overlayCanvas("RatingCanvas", RATING_SORTING_ORDER);
    // Wired while asleep: the panel hides itself when it wakes.
    root.gameObject().setActive(false);
    // Same layout as the house advert: the group and shade are on a child panel, and the component
    // goes on the canvas root.
    engine::CanvasGroup& group = panel("RatingPrompt", root.transform());
    auto& shade = group.gameObject().addComponent<engine::Image>();
    shade.color = UiRootPrefab::SHADE;
    engine::Image& card = UiRootPrefab::image("Panel", group.transform(), {0.5f, 0.5f}, {900, 620},
                                              UiRootPrefab::PAPER, "panel_rounded");
    card.raycastTarget = false;
    UiRootPrefab::text("Question", card.transform(), {0.5f, 0.7f}, {820, 220},
                       "Enjoying Letter Lanes?\nRate it!", 68, UiRootPrefab::INK);
    engine::Button& rate = UiRootPrefab::button("ReviewRateButton", card.transform(), {0.72f, 0.22f},
                                                {340, 140}, "Rate", UiRootPrefab::BUTTON);
    engine::Button& cancel = UiRootPrefab::button("ReviewCancelButton", card.transform(), {0.28f, 0.22f},
                                                  {340, 140}, "Not now", {0.45f, 0.47f, 0.55f, 1});
    auto& rating = root.gameObject().addComponent<RatingPanel>();
    rating.canvasGroup = &group;
    rating.rateButton = &rate;
    rating.cancelButton = &cancel;
    // One Ref is copied into both listeners, so each button checks for itself that the panel still
    // exists before calling it.
    engine::Ref<RatingPanel> panelRef(&rating);
    rate.onClick.addListener([panelRef] {
        if (panelRef) {
            panelRef->ratePressed();
        }
    });
    cancel.onClick.addListener([panelRef] {
        if (panelRef) {
            panelRef->cancelPressed();
        }
    });
    auto& keys = group.gameObject().addComponent<ScreenShortcuts>();
    // Here the two key lists differ: the primary keys accept the prompt and the cancel keys
    // decline it, going through the same buttons, and so the same listeners, as a press.
    keys.primaryButtons = {engine::Ref<engine::Button>(&rate)};
    keys.cancelButtons = {engine::Ref<engine::Button>(&cancel)};
    keys.priority = RATING_SORTING_ORDER;
    root.gameObject().setActive(true);
    // Comes last for the same reason as in houseAdPanel: the panel must be wired and awake before
    // the review view can ask it to show a prompt.
    rating.attachToReviewView();
    return rating;
}

} // namespace lanes
