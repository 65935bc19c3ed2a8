// A level designer's probe: counts the contacts of its object and, when asked, logs each one. Put it on
// a trigger zone to see what passes through it, or on the bus to see what it touches; the runner's
// scenarios read its counts.
#pragma once

#include <string>

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace engine {

class ContactCounter : public Script {
public:
    int enters = 0;
    int exits = 0;
    int collisions = 0;
    std::string last;     // the other object of the latest counted contact
    std::string onlyTag;  // count only contacts with objects of this tag; empty counts all
    bool logContacts = false;

    void onTriggerEnter(SceneObject& other) override;
    void onTriggerExit(SceneObject& other) override;
    void onCollisionEnter(SceneObject& other) override;
    void reset();
    static void reflect(TypeBuilder<ContactCounter>& t);

private:
    bool counts(SceneObject& other, const char* what);
};

}  // namespace engine
