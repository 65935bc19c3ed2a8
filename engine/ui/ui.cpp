/*
 * Connects UI components to script actions and to the scene data. A player's action on a button or
 * input field first builds an input event, then runs the matching bindings, each of which looks up
 * its target's type and calls the action by name inside the engine's error guard. The reflection
 * functions list the fields under their data names, and the registration function makes the types
 * known to the type registry.
 */
#include "engine/ui/ui.h"

#include "engine/ui/minimap.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace engine {

void Binding::invoke() const { invoke(arg); }

// The argument given here replaces the stored one for this call. Nothing runs if the target is
// gone or the registry has no type information for it.
void Binding::invoke(const Value& callArg) const {
    Component* c = target.get();
    if (!c) return;
    const TypeInfo* info = types().typeOf(*c);
    if (!info) return;
    c->engine().guarded(*c, action.c_str(), [&] { info->callAction(*c, action, callArg); });
}

Value FieldTraits<Binding>::get(const Binding& b) {
    return Value(ValueRecord{{"target", Value::reference(b.target.rawHandle())},
                             {"script", Value(b.script)},
                             {"action", Value(b.action)},
                             {"arg", b.arg}});
}

// Starts from an empty binding, so a key absent from the record ends up at its default and not at
// the previous value. Unknown keys are ignored, and a target that is not a reference becomes null.
void FieldTraits<Binding>::set(Binding& m, const Value& v) {
    m = Binding();
    for (auto& [key, value] : v.asRecord()) {
        if (key == "target") m.target.setRawHandle(value.isReference() ? value.asReference() : nullptr);
        if (key == "script") m.script = value.asString();
        if (key == "action") m.action = value.asString();
        if (key == "arg") m.arg = value;
    }
}

void Canvas::reflect(TypeBuilder<Canvas>& t) { t.field("order", &Canvas::order); }

void RectPlacement::reflect(TypeBuilder<RectPlacement>& t) {
    t.field("anchor", &RectPlacement::anchor)
        .field("pivot", &RectPlacement::pivot)
        .field("position", &RectPlacement::position)
        .field("size", &RectPlacement::size)
        .field("stretch", &RectPlacement::stretch);
}

void Text::reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color).field("align", &Text::align);
}

void Image::reflect(TypeBuilder<Image>& t) { t.field("sprite", &Image::sprite).field("color", &Image::color); }

namespace {
bool canUse(const Component& c, bool interactable) { return interactable && c.isActiveAndEnabled(); }
// Tells the engine's input listener about a player's use of a UI element (see input_events.h).
InputEvent inputOf(InputEvent::Kind kind, const Component& c, std::string text = {}) {
    InputEvent e;
    e.kind = kind;
    e.object = &c.object();
    e.text = std::move(text);
    return e;
}
void runAll(const std::vector<Binding>& bindings) {
    // A binding may load a scene or hide this button; the list is copied so that it stays valid.
    std::vector<Binding> copy = bindings;
    for (auto& b : copy) b.invoke();
}
}  // namespace

bool Button::click() {
    if (!canUse(*this, interactable)) return false;
    // Created before the bindings run and destroyed on return, so the delivery object spans
    // everything the click sets off.
    InputEvents::Delivery delivery(engine().inputEvents(), inputOf(InputEvent::Kind::Click, *this));
    runAll(onClick);
    return true;
}

bool Button::press() {
    if (!canUse(*this, interactable)) return false;
    InputEvents::Delivery delivery(engine().inputEvents(), inputOf(InputEvent::Kind::Press, *this));
    // Set before the bindings run, so one that asks whether the button is held, or releases it,
    // sees the press.
    pressed_ = true;
    runAll(onPress);
    return true;
}

bool Button::release() {
    // A release without an accepted press does nothing, not even an input event.
    if (!pressed_) return false;
    InputEvents::Delivery delivery(engine().inputEvents(), inputOf(InputEvent::Kind::Release, *this));
    // Cleared before the activity check, so a button hidden while held does not stay pressed; only
    // its release bindings are skipped. The interactable flag is not consulted here, so switching
    // it off during a hold still lets them run.
    pressed_ = false;
    if (!isActiveAndEnabled()) return false;
    runAll(onRelease);
    return true;
}

void Button::reflect(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("onPress", &Button::onPress)
        .field("onRelease", &Button::onRelease);
}

void InputField::submit(const std::string& typed) {
    // The event carries the text as typed, before the limit is applied.
    InputEvents::Delivery delivery(engine().inputEvents(), inputOf(InputEvent::Kind::Submit, *this, typed));
    text = typed;
    // Compares bytes, of which there are never fewer than characters, so text that passes needs no
    // counting. Longer text is counted below and may still turn out to fit.
    if (characterLimit > 0 && static_cast<int>(text.size()) > characterLimit) {
        // Cut on a character boundary, never inside a UTF-8 sequence.
        std::size_t cut = 0;
        int count = 0;
        // With a limit of 3, "héllo" advances by 1, 2 and 1 bytes, so the cut falls at 4 and
        // leaves "hél".
        while (cut < text.size() && count < characterLimit) {
            unsigned char ch = static_cast<unsigned char>(text[cut]);
            // The lead byte gives the length of the whole UTF-8 sequence.
            cut += ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
            ++count;
        }
        // A sequence broken off at the end of the text can push the cut past its size; without the
        // minimum, resize would append zero bytes.
        text.resize(std::min(cut, text.size()));
    }
    // Copied for the same reason as in runAll: a binding may change the list while it is being
    // walked.
    std::vector<Binding> copy = onEndEdit;
    for (auto& b : copy) {
        // A null argument marks a binding that wants the text; a stored argument is passed
        // unchanged.
        bool takesText = b.arg.isNull();
        b.invoke(takesText ? Value(text) : b.arg);
    }
}

void InputField::reflect(TypeBuilder<InputField>& t) {
    t.field("text", &InputField::text)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .field("interactable", &InputField::interactable)
        .field("onEndEdit", &InputField::onEndEdit);
}

void registerUiTypes() {
    types().add<Canvas>("Canvas");
    types().add<RectPlacement>("RectPlacement");
    types().add<Text>("Text");
    types().add<Image>("Image");
    types().add<Button>("Button");
    types().add<InputField>("InputField");
    types().add<Minimap>("Minimap");
}

}  // namespace engine
