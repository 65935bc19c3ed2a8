/*
 * Turns one pointer's presses, moves and releases into touches for the game and, at the same time,
 * into presses, turns and text edits of UI elements. Window pixels feed the touch; canvas points
 * are matched against the layout to find the element. press() remembers what it took hold of,
 * move() and release() work on that wherever the pointer has gone, and update() lets go of what
 * has left the layout. takeTouches() hands out the gathered touch one phase at a time.
 */
#include "engine/window/pointer_input.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/ui/ui.h"

namespace engine::window {

namespace {

// The pointer's angle around a point, clockwise positive in degrees (a wheel turned right is positive).
float clockwiseAngle(glm::vec2 centre, glm::vec2 p) {
    glm::vec2 d = p - centre;
    return -glm::degrees(std::atan2(d.y, d.x));
}

// Keeps a step across the seam at 180 degrees short: from 170 to -170 the difference is -340,
// which becomes 20.
float wrapDegrees(float a) {
    while (a > 180.0f)
        a -= 360.0f;
    while (a < -180.0f)
        a += 360.0f;
    return a;
}

}  // namespace

// Bytes of the form 10xxxxxx continue a character, so stepping back over them lands on its first
// byte: from index 2, just after a two-byte character, the result is 0.
std::size_t utf8Previous(const std::string& s, std::size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

std::size_t utf8Next(const std::string& s, std::size_t at) {
    if (at >= s.size()) return s.size();
    ++at;
    while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80)
        ++at;
    return at;
}

std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// ---- the pointer ----

void PointerInput::press(glm::vec2 windowPixel, glm::vec2 canvasPoint, const UiLayout& layout) {
    // A second press while the pointer is down leaves the running touch alone but still reaches
    // the UI below.
    if (!down_) {
        down_ = true;
        beganUnreported_ = true;
        position_ = windowPixel;
        delta_ = {0, 0};
    }
    int handler = layout.handlerFor(layout.hit(canvasPoint));
    const UiElement* e = handler >= 0 ? &layout.elements()[handler] : nullptr;
    // A press anywhere but on the edited field ends that edit first; a press on the field itself
    // keeps the edit and its caret.
    if (editing() && !(e && e->field == field_.get())) endEdit();
    if (!e) return;
    if (e->field) {
        if (e->field->interactable && !e->insideDisabledButton && !editing()) beginEdit(*e->field);
        return;
    }
    if (e->wheel) {
        wheel_ = Ref<SteeringWheel>(e->wheel);
        wheelPointerAngle_ = clockwiseAngle(e->centre(), canvasPoint);
        // Hands the wheel its own angle, so that taking hold of it asks for no turn.
        e->wheel->drag(e->wheel->angle);
    }
    if (e->button) {
        // A button that is not interactable ignores the press (Button::press says so).
        if (e->button->press()) pressedButton_ = Ref<Button>(e->button);
    } else if (e->hold) {
        e->hold->press();
        heldButton_ = Ref<HoldButton>(e->hold);
    }
}

void PointerInput::move(glm::vec2 windowPixel, glm::vec2 canvasPoint, const UiLayout& layout) {
    if (down_) {
        delta_ += windowPixel - position_;
        position_ = windowPixel;
    }
    int handler = layout.handlerFor(layout.hit(canvasPoint));
    hovered_ = handler >= 0 ? Ref<SceneObject>(layout.elements()[handler].object) : Ref<SceneObject>();
    if (SteeringWheel* wheel = wheel_.get()) {
        int index = layout.find(wheel->object());
        if (index < 0) return;
        float angle = clockwiseAngle(layout.elements()[index].centre(), canvasPoint);
        // Only the change since the last move is passed on, so a pointer that circles on past 180
        // degrees keeps turning the wheel the same way.
        wheel->turnBy(wrapDegrees(angle - wheelPointerAngle_));
        wheelPointerAngle_ = angle;
    }
}

void PointerInput::release(glm::vec2 windowPixel, glm::vec2 canvasPoint, const UiLayout& layout) {
    if (down_) {
        delta_ += windowPixel - position_;
        position_ = windowPixel;
        down_ = false;
        endPending_ = true;
    }
    if (SteeringWheel* wheel = wheel_.get()) wheel->release();
    wheel_.reset();
    if (HoldButton* hold = heldButton_.get()) hold->release();
    heldButton_.reset();
    if (Button* button = pressedButton_.get()) {
        pressedButton_.reset();
        int handler = layout.handlerFor(layout.hit(canvasPoint));
        bool over = handler >= 0 && layout.elements()[handler].button == button;
        // The release may hide the button (a held horn's panel); the click happens only over it.
        bool wasDown = button->release();
        if (over && wasDown && button->alive()) button->click();
    }
}

// Lets go of everything as release() does but never clicks. The touch still ends, so the game is
// not left with a finger down.
void PointerInput::cancel() {
    if (down_) {
        down_ = false;
        endPending_ = true;
    }
    if (SteeringWheel* wheel = wheel_.get()) wheel->release();
    wheel_.reset();
    if (HoldButton* hold = heldButton_.get()) hold->release();
    heldButton_.reset();
    if (Button* button = pressedButton_.get()) button->release();
    pressedButton_.reset();
}

std::vector<Touch> PointerInput::takeTouches(float windowHeight) {
    // Window y counts down from the top, touch y up from the bottom: in a window 600 high, 100
    // becomes 500. The deltas below change sign for the same reason.
    auto flip = [&](glm::vec2 p) { return glm::vec2(p.x, windowHeight - p.y); };
    Touch t;
    t.position = flip(position_);
    if (beganUnreported_) {
        // A press and release within one frame still shows as a touch that began, then one that ended.
        beganUnreported_ = false;
        t.phase = Touch::Phase::Began;
        // Movement gathered before this call stays in delta_ and goes out with the next phase.
        return {t};
    }
    if (endPending_) {
        endPending_ = false;
        t.phase = Touch::Phase::Ended;
        t.delta = {delta_.x, -delta_.y};
        delta_ = {0, 0};
        return {t};
    }
    if (!down_) return {};
    t.phase = (delta_.x != 0 || delta_.y != 0) ? Touch::Phase::Moved : Touch::Phase::Stationary;
    t.delta = {delta_.x, -delta_.y};
    delta_ = {0, 0};
    return {t};
}

void PointerInput::update(const UiLayout& layout) {
    // Something held that is no longer on screen (its panel was hidden) is let go.
    auto gone = [&](const SceneObject& o) { return layout.find(o) < 0; };
    if (Button* b = pressedButton_.get(); b && gone(b->object())) {
        b->release();
        pressedButton_.reset();
    }
    if (HoldButton* h = heldButton_.get(); h && gone(h->object())) {
        h->release();
        heldButton_.reset();
    }
    if (SteeringWheel* w = wheel_.get(); w && gone(w->object())) {
        w->release();
        wheel_.reset();
    }
    // A field that leaves the screen ends its edit without submit(). It keeps what was typed so
    // far, since type() and editKey() write the text to it at once.
    if (InputField* f = field_.get(); f && gone(f->object())) field_.reset();
    if (!field_) editText_.clear();
}

UiState PointerInput::state(double time) const {
    UiState s;
    s.hovered = hovered_.get();
    s.pressed = pressedButton_ ? &pressedButton_->object() : nullptr;
    s.editing = field_ ? &field_->object() : nullptr;
    s.editText = editText_;
    s.caret = caret_;
    s.time = time;
    return s;
}

// ---- text editing ----

bool PointerInput::editing() const {
    return field_.get() != nullptr;
}

void PointerInput::beginEdit(InputField& field) {
    field_ = Ref<InputField>(&field);
    editText_ = field.text;
    originalText_ = field.text;
    caret_ = editText_.size();
}

void PointerInput::type(const std::string& utf8) {
    InputField* f = field_.get();
    if (!f) return;
    for (std::size_t i = 0; i < utf8.size(); i = utf8Next(utf8, i)) {
        // The limit counts characters, not bytes, and 0 or less means none. With a limit of 5 and
        // 4 characters in place, typing "ab" adds the a and drops the rest.
        if (f->characterLimit > 0 && static_cast<int>(utf8Length(editText_)) >= f->characterLimit) break;
        std::string ch = utf8.substr(i, utf8Next(utf8, i) - i);
        editText_.insert(caret_, ch);
        caret_ += ch.size();
    }
    f->text = editText_;
}

// True tells the caller that a field was being edited and took the key, even if nothing changed,
// as with Backspace at the start.
bool PointerInput::editKey(EditKey key) {
    InputField* f = field_.get();
    if (!f) return false;
    switch (key) {
        case EditKey::Backspace:
            if (caret_ > 0) {
                std::size_t from = utf8Previous(editText_, caret_);
                editText_.erase(from, caret_ - from);
                caret_ = from;
            }
            break;
        case EditKey::Delete:
            if (caret_ < editText_.size()) editText_.erase(caret_, utf8Next(editText_, caret_) - caret_);
            break;
        case EditKey::Left:
            caret_ = utf8Previous(editText_, caret_);
            break;
        case EditKey::Right:
            caret_ = utf8Next(editText_, caret_);
            break;
        case EditKey::Home:
            caret_ = 0;
            break;
        case EditKey::End:
            caret_ = editText_.size();
            break;
        case EditKey::Enter:
            endEdit();
            // Leaves at once: endEdit() has emptied editText_, and the assignment after the switch
            // would wipe the field's text.
            return true;
        case EditKey::Escape:
            // Escape gives the field its text back and ends the edit without the end-of-edit bindings.
            f->text = originalText_;
            field_.reset();
            editText_.clear();
            return true;
    }
    f->text = editText_;
    return true;
}

// The edit is over before submit() runs, so code called from there finds editing() false, and the
// text lives on in a local copy. A field that is not active and enabled keeps its typed text but
// is not submitted.
void PointerInput::endEdit() {
    InputField* f = field_.get();
    field_.reset();
    std::string text = std::move(editText_);
    editText_.clear();
    if (f && f->isActiveAndEnabled()) f->submit(text);
}

}  // namespace engine::window
