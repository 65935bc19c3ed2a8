// UI components, laid out on a 1280x720 reference canvas: a canvas marks a UI tree; rect placement gives
// an element's anchor (0..1 of the parent rect), offset and size in reference pixels; texts, images,
// buttons and text input fields are the elements the scripts read and write.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/value.h"

namespace engine {

inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

// A click binding: a scene script's action, resolved once at load into a typed call.
class Binding {
public:
    Ref<Component> target;
    std::string script;
    std::string action;
    Value arg;

    // Runs the action inside the engine's error guard. A binding whose target is gone does nothing.
    void invoke() const;
    void invoke(const Value& dynamicArg) const;
};

template <>
struct FieldTraits<Binding> {
    static FieldType type() { return {FieldType::Kind::Binding}; }
    static Value get(const Binding& b);
    static void set(Binding& m, const Value& v);
};

class Canvas : public Component {
public:
    int order = 0;  // canvases with a higher order draw on top
    static void reflect(TypeBuilder<Canvas>& t);
};

class RectPlacement : public Component {
public:
    glm::vec2 anchor{0.5f, 0.5f};  // in the parent rect, (0,0) bottom-left, (1,1) top-right
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.0f};      // offset from the anchor, reference pixels
    glm::vec2 size{100.0f, 100.0f};
    bool stretch = false;           // fill the parent rect (panels, covers)
    static void reflect(TypeBuilder<RectPlacement>& t);
};

class Text : public Component {
public:
    std::string text;
    float fontSize = 24;
    glm::vec4 color{1.0f};
    std::string align = "center";  // left, center, right
    static void reflect(TypeBuilder<Text>& t);
};

class Image : public Component {
public:
    Ref<Sprite> sprite;
    glm::vec4 color{1.0f};
    static void reflect(TypeBuilder<Image>& t);
};

class Button : public Component {
public:
    bool interactable = true;
    std::vector<Binding> onClick;
    std::vector<Binding> onPress;    // pointer down (a held horn)
    std::vector<Binding> onRelease;  // pointer up

    // A player's press and release: bindings run only when interactable and active in the scene.
    bool click();
    bool press();
    bool release();
    bool pressed() const { return pressed_; }
    static void reflect(TypeBuilder<Button>& t);

private:
    bool pressed_ = false;
};

class InputField : public Component {
public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    std::vector<Binding> onEndEdit;  // string actions without an argument receive the text

    // Sets the text (cut to the limit) and runs the end-of-edit bindings.
    void submit(const std::string& typed);
    static void reflect(TypeBuilder<InputField>& t);
};

void registerUiTypes();

}  // namespace engine
