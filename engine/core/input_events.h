// Input that reaches the game from outside it, as the window delivers it between frames: a button
// pressed, released or clicked, text submitted in a field, the app losing or regaining focus, going to
// the background and back, the player closing an advert. A listener (the session recorder) hears each
// one as it happens, before it takes effect.
//
// What the game's own code does while it runs (a frame's steps 1 to 6, a launch, a scene load) is not
// input and is not reported: a script clicking a button, an advert sending the app to the background.
// Neither is what one input does in turn: the focus and pause notifications of an advert being closed
// belong to that close.
#pragma once

#include <functional>
#include <string>

namespace engine {

class SceneObject;

struct InputEvent {
    enum class Kind { Press, Release, Click, Submit, Focus, Pause, CloseAdvert };
    Kind kind = Kind::Click;
    const SceneObject* object = nullptr;  // the button or the field
    std::string text;                     // the text submitted
    bool on = false;                      // focus gained, paused
};

class InputEvents {
public:
    using Listener = std::function<void(const InputEvent&)>;

    void setListener(Listener listener) { listener_ = std::move(listener); }

    // While one lives, the game's own code runs.
    class GameRuns {
    public:
        explicit GameRuns(InputEvents& events) : events_(events) { ++events_.gameDepth_; }
        ~GameRuns() { --events_.gameDepth_; }
        GameRuns(const GameRuns&) = delete;
        GameRuns& operator=(const GameRuns&) = delete;

    private:
        InputEvents& events_;
    };

    // One input being delivered, for as long as it lives; reported when it comes from outside the game.
    class Delivery {
    public:
        Delivery(InputEvents& events, const InputEvent& event) : events_(events) {
            if (events_.listener_ && events_.gameDepth_ == 0 && events_.deliveryDepth_ == 0)
                events_.listener_(event);
            ++events_.deliveryDepth_;
        }
        ~Delivery() { --events_.deliveryDepth_; }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

    private:
        InputEvents& events_;
    };

    bool gameRunning() const { return gameDepth_ > 0; }

private:
    Listener listener_;
    int gameDepth_ = 0;
    int deliveryDepth_ = 0;
};

}  // namespace engine
