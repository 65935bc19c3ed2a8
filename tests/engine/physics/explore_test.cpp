/*
 * Drives the shared test bus at full throttle for 40 seconds, brakes it, then steers right with
 * the throttle down, printing speed, gear and position along the way. It checks nothing, so it
 * only yields numbers to read.
 */
#include <cstdio>
#include "engine/physics/physics_test_support.h"
using namespace physics_test;
TEST_F(PhysicsTest, Explore) {
    ground();
    auto& b = bus();
    auto& vc = controller(b);
    // One second at 60 frames per second lets the springs settle before the rest height is read.
    frames(60);
    auto p = b.transform().position();
    printf("rest y=%.3f grounded=%d\n", p.y, vc.grounded());
    vc.engineRunning = true;
    drive().throttle = 1;
    for (int s = 1; s <= 40; ++s) {
        frames(60);
        p = b.transform().position();
        printf("t=%d kmh=%.1f gear=%d pos=(%.2f %.2f %.2f) rpm=%.2f\n", s, vc.speed(), vc.currentGear(), p.x, p.y, p.z, vc.engineLoad());
    }
    drive().throttle = 0; drive().brake = 1;
    for (int s = 1; s <= 5; ++s) { frames(30); printf("brake kmh=%.1f\n", vc.speed()); }
    drive().brake = 0; drive().throttle = 1; drive().steer = 1;
    for (int s = 1; s <= 8; ++s) { frames(60); p = b.transform().position(); auto e = b.transform().eulerAngles(); printf("steer right kmh=%.1f pos=(%.2f %.2f %.2f) euler=(%.1f %.1f %.1f)\n", vc.speed(), p.x,p.y,p.z,e.x,e.y,e.z); }
}
