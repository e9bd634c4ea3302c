#pragma once

#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/core/EngineFixture.h"

#include <string>

namespace engine::testing {

// A clean engine with input wired into the frame, a 540 × 960 screen and helpers that build
// user-interface objects the way the game's scene builder does.
class UiFixture : public EngineFixture {
protected:
    UiFixture() {
        Input::reset();
        Screen::setSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        EngineLoop::addInputHook([] { Input::beginFrame(); });
    }
    ~UiFixture() override {
        Input::reset();
        Screen::setSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    }

    // A root canvas scaled from the 1080 × 1920 reference resolution.
    static Canvas& makeCanvas(const std::string& name, int sortingOrder = 0) {
        RectTransform& root = RectTransform::create(name, nullptr);
        Canvas& canvas = root.gameObject().addComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        root.gameObject().addComponent<CanvasScaler>();
        return canvas;
    }

    // A rectangle centred on `center` (relative to the parent's centre) of `size`.
    static RectTransform& makeRect(const std::string& name, Transform& parent, Vec2 center, Vec2 size) {
        RectTransform& rect = RectTransform::create(name, &parent);
        rect.setSizeDelta(size);
        rect.setAnchoredPosition(center);
        return rect;
    }

    static Image& makeImage(const std::string& name, Transform& parent, Vec2 center, Vec2 size) {
        return makeRect(name, parent, center, size).gameObject().addComponent<Image>();
    }

    static Button& makeButton(const std::string& name, Transform& parent, Vec2 center, Vec2 size) {
        Image& image = makeImage(name, parent, center, size);
        return image.gameObject().addComponent<Button>();
    }

    static EventSystem& makeEventSystem() {
        return GameObject::create("EventSystem").addComponent<EventSystem>();
    }

    // The screen point of a canvas point on the 540 × 960 screen at scale 0.5.
    static Vec2 screenPointOf(Vec2 canvasPoint) { return Vec2(270, 480) + canvasPoint * 0.5f; }

    // A tap that has been fully handled once this returns.
    static void tapAt(Vec2 screenPoint) {
        Input::queuePress(screenPoint);
        tick(2);
    }
};

} // namespace engine::testing
