// The mouse as a finger on a phone screen. A press, drag and release becomes one touch for the engine
// (began, moved or stationary, ended), with positions in window pixels from the bottom left and deltas in
// pixels, as scripts such as the orbit camera expect. The same press also works the UI under it: buttons
// press and release (a click when released over the same button), held buttons (pedals) stay down while
// the button is held, the steering wheel turns with the pointer's angle around its centre, and an input
// field takes the keyboard's text, with a caret, until Enter (or a press elsewhere) ends the edit.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/input.h"
#include "engine/core/ref.h"
#include "engine/window/ui_layout.h"
#include "engine/window/ui_painter.h"

namespace engine {
class Button;
class HoldButton;
class InputField;
class SteeringWheel;
}  // namespace engine

namespace engine::window {

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, Escape };

class PointerInput {
public:
    // Pointer events, in window pixels (from the top left) and canvas units, against the layout on
    // screen. A press on an advert never reaches here: the advert covers the game.
    void press(glm::vec2 windowPixel, glm::vec2 canvasPoint, const UiLayout& layout);
    void move(glm::vec2 windowPixel, glm::vec2 canvasPoint, const UiLayout& layout);
    void release(glm::vec2 windowPixel, glm::vec2 canvasPoint, const UiLayout& layout);
    // Lets go of everything without a click (the window lost focus, an advert covered the game).
    void cancel();

    // Text editing; keys return true when an edit consumed them.
    bool editing() const;
    void type(const std::string& utf8);
    bool editKey(EditKey key);
    // Ends an edit as a press elsewhere would: the field's end-of-edit bindings run.
    void endEdit();

    // Once a frame, before the engine's frame: the touch of this frame (none, or one).
    std::vector<Touch> takeTouches(float windowHeight);
    // Once a frame, after the layout was rebuilt: lets go of things that left the screen.
    void update(const UiLayout& layout);
    UiState state(double time) const;
    // The pointer is turning the steering wheel.
    bool holdsWheel() const { return wheel_.get() != nullptr; }

private:
    void beginEdit(InputField& field);

    // The touch of the pointer.
    bool down_ = false;
    bool beganUnreported_ = false;
    bool endPending_ = false;
    glm::vec2 position_{0.0f};
    glm::vec2 delta_{0.0f};

    // The UI under the pointer.
    Ref<SceneObject> hovered_;
    Ref<Button> pressedButton_;
    Ref<HoldButton> heldButton_;  // a held button without a Button of its own
    Ref<SteeringWheel> wheel_;
    float wheelPointerAngle_ = 0;

    // The input field being edited.
    Ref<InputField> field_;
    std::string editText_;
    std::string originalText_;
    std::size_t caret_ = 0;
};

// UTF-8 helpers for the caret.
std::size_t utf8Previous(const std::string& s, std::size_t at);
std::size_t utf8Next(const std::string& s, std::size_t at);
std::size_t utf8Length(const std::string& s);

}  // namespace engine::window
