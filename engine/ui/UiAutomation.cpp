/*
 * Looks buttons up by walking the active objects of the loaded scenes, tests a button by asking
 * what lies topmost at its centre, and queues a press in Input at that same point. clickButton
 * starts with findButton, which collects the matches and brings the canvases up to date before
 * check measures them; clickButton then checks the chosen button again for the outcome it reports.
 * Nothing is kept between calls, so each one searches the scenes anew.
 */
#include "engine/ui/UiAutomation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A leading "/" asks for the whole path: "/Canvas/Play" matches only "Canvas/Play". Otherwise the
// query must end the path at a name boundary, so "Continue" matches "Results/Continue" but not
// "Results/AutoContinue". The size test keeps the index of the preceding character from going
// below zero.
bool matches(const std::string& path, std::string_view query) {
    if (query.starts_with('/')) {
        return path == query.substr(1);
    }
    return path == query || (path.size() > query.size() && path.ends_with(query) &&
                             path[path.size() - query.size() - 1] == '/');
}

void collectButtons(const GameObject& object, const std::string& parentPath, std::string_view query,
                    std::vector<Button*>& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
    // A disabled button is left out, but the walk still goes on into its children.
    if (Button* button = object.getComponent<Button>(); button && button->enabled() && matches(path, query)) {
        out.push_back(button);
    }
    for (const Transform* child : object.transform().children()) {
        collectButtons(child->gameObject(), path, query, out);
    }
}

} // namespace

std::vector<Button*> UiAutomation::findButtons(std::string_view nameOrPath) {
    std::vector<Button*> buttons;
    for (Scene* scene : Scene::loadedScenes()) {
        for (GameObject* root : scene->rootGameObjects()) {
            collectButtons(*root, "", nameOrPath, buttons);
        }
    }
    return buttons;
}

Button* UiAutomation::findButton(std::string_view nameOrPath) {
    std::vector<Button*> buttons = findButtons(nameOrPath);
    if (buttons.empty()) {
        return nullptr;
    }
    Canvas::forceUpdateCanvases();
    for (Button* button : buttons) {
        if (check(*button) == ClickOutcome::Queued) {
            return button;
        }
    }
    // No match can be reached; returning the first lets clickButton's own check say why.
    return buttons.front();
}

ClickOutcome UiAutomation::check(const Button& button) {
    if (!button.isInteractable()) {
        return ClickOutcome::NotInteractable;
    }
    // Queued is possible only past this null test, which is what lets clickButton cast the
    // transform without testing it.
    const RectTransform* rectTransform = button.transform().asRectTransform();
    if (rectTransform == nullptr) {
        return ClickOutcome::Covered;
    }
    GameObject* hit = topmostAt(screenCenter(*rectTransform));
    // Compares the object that handles the hit's clicks, not the hit itself, so another object may
    // lie on top as long as its clicks go to the button.
    bool reaches = ExecuteEvents::getEventHandler<IPointerClickHandler>(hit) == &button.gameObject();
    return reaches ? ClickOutcome::Queued : ClickOutcome::Covered;
}

ClickOutcome UiAutomation::clickButton(std::string_view nameOrPath) {
    Button* button = findButton(nameOrPath);
    if (button == nullptr) {
        return ClickOutcome::NotFound;
    }
    ClickOutcome outcome = check(*button);
    if (outcome == ClickOutcome::Queued) {
        Input::queuePress(screenCenter(static_cast<const RectTransform&>(button->transform())));
    }
    return outcome;
}

const char* UiAutomation::describe(ClickOutcome outcome) {
    switch (outcome) {
    case ClickOutcome::Queued:
        return "queued";
    case ClickOutcome::NotFound:
        return "no active button by that name";
    case ClickOutcome::NotInteractable:
        return "the button is not interactable";
    case ClickOutcome::Covered:
        return "something else lies over the button";
    }
    return "unknown";
}

Vec2 UiAutomation::screenCenter(const RectTransform& rectTransform) {
    Vec2 localCenter = rectTransform.rect().center();
    Vec3 world = rectTransform.transformPoint({localCenter.x, localCenter.y, 0});
    // With no canvas above, world x and y are taken as the screen point.
    if (const Canvas* canvas = rectTransform.gameObject().getComponentInParent<Canvas>()) {
        return canvas->worldToScreenPoint(world);
    }
    return Vec2(world);
}

GameObject* UiAutomation::topmostAt(Vec2 screenPoint) {
    std::vector<RaycastResult> hits = EventSystem::raycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
}

std::string UiAutomation::pathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

} // namespace engine
