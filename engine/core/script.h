// The base of the game's scene scripts. Besides the component moments (component.h) a script receives:
//   onTriggerEnter / onTriggerExit   a collider entered or left a trigger of its object (or its object's
//                                    trigger entered another's), with the other object
//   onCollisionEnter                 a solid contact began, with the other object
//   onApplicationPause(paused)       the game went to the background (true) or came back (false)
//   onApplicationFocus(focused)      the game lost or gained focus; gained once on the first frame
// and can run routines and delayed calls that belong to it.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

class Script : public Component {
public:
    static constexpr bool kIsScript = true;

    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onTriggerExit(SceneObject& /*other*/) {}
    virtual void onCollisionEnter(SceneObject& /*other*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}

    void startRoutine(Routine routine);
    void stopRoutines();

    // Calls `method` after `seconds` of game time, even if the object is deactivated meanwhile.
    template <class C>
    void invoke(double seconds, void (C::*method)()) {
        invoke(seconds, [this, method] { (static_cast<C*>(this)->*method)(); });
    }
    void invoke(double seconds, std::function<void()> call);
    void cancelInvokes();

protected:
    static WaitAwaiter wait(double seconds) { return {{WaitRequest::Clock::Game, seconds}}; }
    static WaitAwaiter waitRealtime(double seconds) { return {{WaitRequest::Clock::Real, seconds}}; }
    static WaitAwaiter nextFrame() { return {{WaitRequest::Clock::Frame, 0}}; }
};

}  // namespace engine
