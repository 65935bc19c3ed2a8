/*
 * Picks the first visible level on each update, rebuilds the route, places and turn zones when
 * that level changes, then projects the bus onto the route to set the cue, the distance, the turn
 * prompts and the map. Positions are flattened to x and z, and routeAlong_ holds the running
 * length at each waypoint, so the bus and the places can be compared by one distance along the
 * route. follow() has to fill route_ and routeAlong_ together before guide() uses them, and
 * segment_ carries the bus's place on the route from one update to the next.
 */
#include "game/props/RouteGuide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/engine.h"

namespace game {

namespace {

// The places a bus is guided to, by the tag of their zone.
struct PlaceTag {
    // Several tags may share a kind and a label; the tag decides whether an object counts as a
    // place at all.
    const char* tag;
    const char* kind;
    const char* label;
};
constexpr PlaceTag kPlaces[] = {
    {"start_parking", "stop", "BUS STOP"},
    {"pickkk", "stop", "BUS STOP"},
    {"toolcube", "toll", "TOLL GATE"},
    {"toolo", "toll", "TOLL GATE"},
    {"traincube", "crossing", "RAILWAY CROSSING"},
    {"arrive", "destination", "DESTINATION"},
    {"parkingpark", "bay", "PARKING BAY"},
    {"Finishh", "finish", "FINISH"},
};

// A turn this many degrees or sharper is announced on routes without prompt zones, from kPromptFrom
// metres before the corner until kPromptUntil metres before it.
constexpr float kCornerDegrees = 30.0f;
// A corner exactly 40 or exactly 3 metres ahead still counts as in range.
constexpr float kPromptFrom = 40.0f;
constexpr float kPromptUntil = 3.0f;

// Drops the height: world x becomes x and world z becomes y, so a forward of -Z reads as (0, -1).
glm::vec2 flat(const glm::vec3& v) {
    return {v.x, v.z};
}

// The point of a route at a distance from its start; past the end the route goes straight on.
glm::vec2 pointAlong(const std::vector<glm::vec2>& route, const std::vector<float>& along, float s) {
    // One waypoint has no segment to interpolate. The route must hold at least one point.
    if (route.size() == 1) return route[0];
    std::size_t i = 1;
    // The loop stops at the last segment even if s lies beyond it, so the fraction below passes 1
    // and extends the line. With along 0, 10, 30 and s = 15, i ends at 2 and the result lies a
    // quarter of the way from waypoint 1 to waypoint 2.
    while (i + 1 < route.size() && along[i] < s)
        ++i;
    glm::vec2 a = route[i - 1], b = route[i];
    // Two waypoints on the same spot would otherwise divide by zero.
    float length = std::max(along[i] - along[i - 1], 1e-4f);
    return a + (b - a) * ((s - along[i - 1]) / length);
}

// The defaults are what project() returns for a route of fewer than two points: segment 0 and a
// huge distance.
struct Projection {
    int segment = 0;
    float along = 0;
    float distance = std::numeric_limits<float>::max();
};

// The nearest point of the route to `p`. Segments behind `from` cost a little extra, so that where the
// route passes near itself the bus keeps to the part it is driving.
Projection project(const std::vector<glm::vec2>& route, const std::vector<float>& along, glm::vec2 p,
                   int from = 0) {
    Projection best;
    float bestCost = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        glm::vec2 a = route[i], d = route[i + 1] - a;
        float length2 = std::max(glm::dot(d, d), 1e-6f);
        // The clamp keeps the nearest point on the segment: a point before its start gives 0, one
        // past its end gives 1.
        float t = std::clamp(glm::dot(p - a, d) / length2, 0.0f, 1.0f);
        float distance = glm::length(p - (a + d * t));
        // A segment behind `from` wins just when it is over 30 metres nearer: 5 metres away behind
        // costs 35, so a segment 20 metres away ahead is kept.
        float cost = distance + (static_cast<int>(i) < from ? 30.0f : 0.0f);
        // On a tie, as at a waypoint shared by two segments, the earlier segment stays.
        if (cost < bestCost) {
            bestCost = cost;
            best = {static_cast<int>(i), along[i] + t * std::sqrt(length2), distance};
        }
    }
    return best;
}

// Degrees from `forward` to `to`, positive to the left (seen from above, forward -Z and right +X).
float angleLeftOf(glm::vec2 forward, glm::vec2 to) {
    // For forward (0, -1) this is (-1, 0), the -X side; a `to` of (-1, -1) then gives atan2(1, 1),
    // 45 degrees to the left. `to` need not have unit length, as both dot products scale alike.
    glm::vec2 left(forward.y, -forward.x);
    return glm::degrees(std::atan2(glm::dot(to, left), glm::dot(to, forward)));
}

std::string distanceText(float metres) {
    char text[32];
    // Below 1000 the figure is rounded to tens: 234 gives "230 m", 4 gives "0 m" and 996 gives
    // "1000 m". From 1000 up, 1500 gives "1.5 km".
    if (metres >= 1000.0f)
        std::snprintf(text, sizeof text, "%.1f km", metres / 1000.0f);
    else
        std::snprintf(text, sizeof text, "%d m",
                      static_cast<int>(std::lround(std::max(metres, 0.0f) / 10.0f) * 10));
    return text;
}

// Walks the object and its children depth first. Places are recorded whether active or not, since
// guide() tests their visibility on each update.
void collectZones(engine::SceneObject& o, std::vector<RouteGuide::Place>& places,
                  std::vector<RouteGuide::TurnZone>& turns) {
    for (const PlaceTag& p : kPlaces)
        if (o.compareTag(p.tag)) places.push_back({engine::Ref<engine::SceneObject>(&o), p.kind, p.label, 0});
    // wasShown starts from the zone's present state, so a zone that is already hidden when the
    // level is taken up raises no prompt.
    if (o.compareTag("turnleft") || o.compareTag("turnright"))
        turns.push_back(
            {engine::Ref<engine::SceneObject>(&o), o.compareTag("turnleft"), o.activeInHierarchy()});
    for (auto& child : o.children())
        collectZones(*child, places, turns);
}

}  // namespace

void RouteGuide::togglemap() {
    if (auto* panel = mapPanel.get()) panel->setActive(!panel->activeSelf());
}

void RouteGuide::onUpdate() {
    engine::SceneObject* shown = nullptr;
    for (auto& l : levels)
        if (l && l->activeInHierarchy()) {
            shown = l.get();
            break;
        }
    // follow() walks the whole level, so it runs just on a change. A change to no level is stored
    // too, so showing the same level again rebuilds its data.
    if (shown != level_.get()) {
        level_ = engine::Ref<engine::SceneObject>(shown);
        if (shown) follow(*shown);
    }
    if (!shown || !bus) {
        clear();
        return;
    }
    guide(*bus);
}

// A newly shown level: its route, its places in driving order and its prompt zones.
void RouteGuide::follow(engine::SceneObject& level) {
    route_.clear();
    routeAlong_.clear();
    places_.clear();
    turnZones_.clear();
    // The old index belongs to the previous route and would penalise the wrong segments of the new
    // one.
    segment_ = 0;
    if (engine::SceneObject* way = level.findPath("Route"))
        for (auto& wp : way->children())
            route_.push_back(flat(wp->transform().position()));
    float total = 0;
    // Waypoints (0, 0), (0, -10) and (20, -10) give 0, 10 and 30.
    for (std::size_t i = 0; i < route_.size(); ++i) {
        if (i > 0) total += glm::length(route_[i] - route_[i - 1]);
        routeAlong_.push_back(total);
    }
    collectZones(level, places_, turnZones_);
    // With fewer than two waypoints each place gets 0, and the stable sort then leaves them in the
    // order of the level's object tree.
    for (Place& p : places_)
        p.along =
            route_.size() >= 2 ? project(route_, routeAlong_, flat(p.zone->transform().position())).along : 0;
    std::stable_sort(places_.begin(), places_.end(),
                     [](const Place& a, const Place& b) { return a.along < b.along; });
}

void RouteGuide::guide(const engine::SceneObject& busObject) {
    glm::vec2 at = flat(busObject.transform().position());
    glm::vec2 forward = flat(busObject.transform().forward());
    // A bus pointing straight up or down leaves no flat direction, and a zero vector cannot be
    // normalised.
    if (glm::length(forward) < 1e-4f) forward = {0, -1};
    forward = glm::normalize(forward);

    const Place* next = nullptr;
    // The places are sorted along the route, so the first one with an active zone is the next to
    // reach.
    for (const Place& p : places_)
        if (p.zone && p.zone->activeInHierarchy()) {
            next = &p;
            break;
        }

    float along = 0;
    // Without a usable route the cue aims straight at the place; with no place either it aims
    // ahead, which gives an angle of 0.
    glm::vec2 aim = next ? flat(next->zone->transform().position()) : at + forward;
    if (route_.size() >= 2) {
        Projection here = project(route_, routeAlong_, at, segment_);
        segment_ = here.segment;
        along = here.along;
        // Far off the route the cue first leads back to it.
        float ahead = here.distance > lookAhead ? 0.0f : lookAhead;
        // lookAhead is both the lead and the limit for being off the route: at 35 along, a lead of
        // 20 aims at 55, but a bus more than 20 metres away aims at the nearest point, 35.
        aim = pointAlong(route_, routeAlong_, along + ahead);
    }
    cueAngle = angleLeftOf(forward, aim - at);
    if (auto* arrow = cue.get()) arrow->transform().setLocalEulerAngles({0, 0, cueAngle});

    target = next ? next->zone->path() : "";
    targetKind = next ? next->kind : "";
    // A place the bus has already passed would give a negative figure, so it is held at 0. Without
    // a route, aim is still the place itself and the straight distance is used.
    targetDistance =
        next ? std::max(0.0f, route_.size() >= 2 ? next->along - along : glm::length(aim - at)) : 0.0f;
    if (auto* text = cueText.get())
        text->text = next ? next->label + "  " + distanceText(targetDistance) : "";
    showTurnPrompts(along);
    updateMap(at, forward, along, next);
}

// The prompts the route scene plays as sounds show as text at the same moment (their zone hides itself
// as it plays); on a route without prompt zones the corners ahead are announced.
void RouteGuide::showTurnPrompts(float along) {
    promptLeft_ = std::max(0.0, promptLeft_ - engine().time().delta());
    for (TurnZone& z : turnZones_) {
        bool shownNow = z.zone && z.zone->activeInHierarchy();
        // The prompt is raised on the change from shown to hidden, so it comes up once per hiding.
        if (z.wasShown && !shownNow)
            showPrompt(z.left ? "TURN LEFT AHEAD" : "TURN RIGHT AHEAD", promptSeconds);
        z.wasShown = shownNow;
    }
    if (turnZones_.empty())
        for (std::size_t i = 1; i + 1 < route_.size(); ++i) {
            // Negative for corners already passed, which the next test drops as well.
            float before = routeAlong_[i] - along;
            if (before < kPromptUntil || before > kPromptFrom) continue;
            glm::vec2 in = route_[i] - route_[i - 1], out = route_[i + 1] - route_[i];
            // Coming in along (0, -10) and going out along (-10, 0) gives +90, a left turn.
            float turn = angleLeftOf(glm::normalize(in), out);
            if (std::abs(turn) >= kCornerDegrees)
                showPrompt(turn > 0 ? "TURN LEFT AHEAD" : "TURN RIGHT AHEAD", 0.1);
        }
    if (promptLeft_ <= 0) promptShown.clear();
    if (auto* box = prompt.get()) box->setActive(!promptShown.empty());
    if (auto* text = promptText.get()) text->text = promptShown;
}

void RouteGuide::showPrompt(const std::string& text, double seconds) {
    promptShown = text;
    // A short call never cuts a longer prompt's remaining time, though it does replace the text.
    promptLeft_ = std::max(promptLeft_, seconds);
}

void RouteGuide::updateMap(glm::vec2 at, glm::vec2 forward, float along, const Place* next) {
    engine::Minimap* m = map.get();
    if (!m) return;
    m->centre = at;
    // Facing -Z gives 0 and facing -X gives 90, so the heading grows to the left like cueAngle.
    m->heading = glm::degrees(std::atan2(-forward.x, -forward.y));
    m->route.clear();
    if (route_.size() >= 2) {
        // The drawn line starts at the bus's projection on the route, followed by the waypoints
        // still ahead.
        m->route.push_back(pointAlong(route_, routeAlong_, along));
        for (std::size_t i = 0; i < route_.size(); ++i)
            if (routeAlong_[i] > along) m->route.push_back(route_[i]);
    }
    m->showTarget = next != nullptr;
    if (next) m->target = flat(next->zone->transform().position());
}

// Blanks the outputs but keeps the route, the places and segment_, so guidance can go on with the
// same level once the bus reference is back.
void RouteGuide::clear() {
    target.clear();
    targetKind.clear();
    targetDistance = 0;
    if (auto* text = cueText.get()) text->text.clear();
    if (auto* m = map.get()) {
        m->route.clear();
        m->showTarget = false;
    }
}

void RouteGuide::reflect(engine::TypeBuilder<RouteGuide>& t) {
    t.field("levels", &RouteGuide::levels)
        .field("bus", &RouteGuide::bus)
        .field("cue", &RouteGuide::cue)
        .field("cueText", &RouteGuide::cueText)
        .field("prompt", &RouteGuide::prompt)
        .field("promptText", &RouteGuide::promptText)
        .field("map", &RouteGuide::map)
        .field("mapPanel", &RouteGuide::mapPanel)
        .field("lookAhead", &RouteGuide::lookAhead)
        .field("promptSeconds", &RouteGuide::promptSeconds)
        .field("target", &RouteGuide::target)
        .field("targetKind", &RouteGuide::targetKind)
        .field("targetDistance", &RouteGuide::targetDistance)
        .field("cueAngle", &RouteGuide::cueAngle)
        .field("promptShown", &RouteGuide::promptShown)
        .action("togglemap", &RouteGuide::togglemap);
}

}  // namespace game
