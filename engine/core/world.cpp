/*
 * Runs the life of scene objects and their components: creation, enabling, start, update,
 * disabling and deletion. Objects are owned through two root lists, one replaced by a scene load
 * and one that survives it, while the start and update lists hold raw component pointers that must
 * be nulled before their components are freed. Destruction has two stages: destroy() marks and
 * queues a subtree, and reapDestroyed() later runs its callbacks and deletes it. Callbacks can
 * re-enter the world, so flags are set before each call and checked again after it.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/script.h"

namespace engine {

World::World(Engine& engine) : engine_(engine) {}

// clear() runs disable and destroy callbacks through engine_, so the engine and its scheduler must
// still be usable when the world is destroyed.
World::~World() {
    clear();
}

// ---- scenes ----

void World::replaceScene(BuiltScene scene, int buildIndex) {
    // The queue holds raw pointers into the trees about to be deleted, so it is emptied before
    // they go.
    reapDestroyed();
    ++sceneCount_;
    auto old = std::move(roots_);
    // The old roots are walked from a local list, so a root created by one of their callbacks goes
    // into roots_ and not into the list being walked.
    roots_.clear();
    // Every old root is marked before the first callback runs, so references between old objects
    // already read null whichever tree is finalized first. With inWorld_ false, active and enabled
    // changes made by those callbacks are ignored.
    for (auto& root : old) {
        root->inWorld_ = false;
        markDestroyed(*root);
    }
    for (auto& root : old)
        finalize(*root);
    deleteRoots(old);

    sceneName_ = std::move(scene.name);
    sceneIndex_ = buildIndex;
    render_ = std::move(scene.render);
    std::vector<SceneObject*> added;
    added.reserve(scene.roots.size());
    // All roots are in the world before any is activated, so onCreated on the first root can
    // already find the last one.
    for (auto& root : scene.roots) {
        added.push_back(root.get());
        addRoot(std::move(root));
    }
    // Created and enabled per object, in file order. (A script may move its root to the surviving
    // objects meanwhile, so the list is walked from a copy.)
    for (SceneObject* root : added)
        activate(*root);
}

void World::clear() {
    reapDestroyed();
    ++sceneCount_;
    // The two lists are torn down one after the other, so callbacks of scene objects can still
    // look up surviving objects.
    for (auto* list : {&roots_, &surviving_}) {
        auto old = std::move(*list);
        list->clear();
        for (auto& root : old) {
            root->inWorld_ = false;
            markDestroyed(*root);
        }
        for (auto& root : old)
            finalize(*root);
        deleteRoots(old);
    }
    sceneName_.clear();
    sceneIndex_ = -1;
    render_ = RenderSettings();
    pendingStart_.clear();
    updateList_.clear();
    updateHoles_ = false;
}

void World::addRoot(std::unique_ptr<SceneObject> root) {
    root->inWorld_ = true;
    roots_.push_back(std::move(root));
}

// ---- objects ----

std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> out;
    for (auto* list : {&roots_, &surviving_})
        for (auto& r : *list)
            if (!r->destroyed()) out.push_back(r.get());
    return out;
}

// With no parent, onCreated and onEnable of active components run before this returns. With a
// parent, addChild() takes ownership and supplies the result.
SceneObject& World::createObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    if (parent) return parent->addChild(std::move(obj));
    SceneObject& ref = *obj;
    addRoot(std::move(obj));
    activate(ref);
    return ref;
}

void World::destroy(SceneObject& object) {
    if (object.destroyed_) return;
    // The whole subtree is marked at once, so destroying a child afterwards does nothing. A child
    // destroyed before its parent leaves both in the queue, which reapDestroyed() sorts out.
    markDestroyed(object);
    destroyQueue_.push_back(&object);
}

// Only roots move between lists, so keeping a child keeps its whole tree. The object's address
// does not change, as only the owning pointer moves. A root not found in roots_, such as one
// already surviving, just has its flag set.
void World::keepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    root->survivesLoads_ = true;
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == root) {
            surviving_.push_back(std::move(*it));
            roots_.erase(it);
            return;
        }
}

// "Bus/Door/Handle" splits into the root name "Bus" and the rest "Door/Handle". The first live
// root with that name decides the result: if the rest is not found under it, later roots of the
// same name are not tried.
SceneObject* World::find(const std::string& path) const {
    std::string first = path.substr(0, path.find('/'));
    // For "Bus" both sizes are 3, and substr(4) would throw, so a path without a slash takes the
    // empty string.
    std::string rest = path.size() > first.size() ? path.substr(first.size() + 1) : "";
    for (auto* list : {&roots_, &surviving_})
        for (auto& r : *list)
            if (!r->destroyed() && r->name() == first) return rest.empty() ? r.get() : r->findPath(rest);
    return nullptr;
}

// The walk cannot stop early, so later matches are ignored and the first in depth-first order
// wins, scene roots before surviving ones.
SceneObject* World::findWithTag(const std::string& tag) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found && o.activeInHierarchy() && o.tag() == tag) found = &o;
    });
    return found;
}

// Visits parents before children and skips everything below a destroyed object. Indexes are used
// because fn may add objects: iterators would break when a list grows, and the size is read again
// at each step.
void World::forEachObject(const std::function<void(SceneObject&)>& fn) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        if (o.destroyed()) return;
        fn(o);
        for (std::size_t i = 0; i < o.children().size(); ++i)
            walk(*o.children()[i]);
    };
    for (auto* list : {&roots_, &surviving_})
        for (std::size_t i = 0; i < list->size(); ++i)
            walk(*(*list)[i]);
}

bool World::isInWorld(const SceneObject& object) const {
    // The root knows whether it is one of the world's roots: no search of the roots, however many.
    const SceneObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    return root->inWorld_;
}

// ---- activation ----

void World::onActiveChanged(SceneObject& object) {
    // Outside the world only the flags change; no callback runs until the tree is added and
    // activated.
    if (!isInWorld(object)) return;
    bool parentActive = !object.parent_ || object.parent_->activeInHierarchy_;
    if (object.activeSelf_ && parentActive)
        activate(object);
    else
        deactivate(object);
}

void World::onEnabledChanged(Component& c) {
    SceneObject* o = c.object_;
    if (!o || o->destroyed_ || !o->activeInHierarchy_ || !isInWorld(*o)) return;
    if (c.enabled_) {
        // During activate(), an earlier component's onCreated may enable this one before its own
        // turn. It is then created here, and activate() skips it because created_ is set.
        if (!c.created_) {
            c.created_ = true;
            engine_.guarded(c, "created", [&] { c.onCreated(); });
        }
        // onCreated may have disabled the component or deactivated its object, so both are read
        // again.
        if (c.enabled_ && o->activeInHierarchy_) enableComponent(c);
    } else if (c.enableDelivered_) {
        disableComponent(c);
    }
}

void World::onComponentAttached(Component& c) {
    SceneObject* o = c.object_;
    // On an inactive object nothing happens yet: activate() will create the component along with
    // the others.
    if (!o->activeInHierarchy_ || !isInWorld(*o)) return;
    c.created_ = true;
    engine_.guarded(c, "created", [&] { c.onCreated(); });
    if (c.enabled_ && o->activeInHierarchy_) enableComponent(c);
}

// Every component gets onCreated before any gets onEnable, so onEnable can rely on its siblings
// having been created; children follow their parent. If a callback deactivates the object, the
// loops stop, and components not yet created get their turn at the next activation.
void World::activate(SceneObject& o) {
    if (o.destroyed_ || !o.activeSelf_ || o.activeInHierarchy_) return;
    if (o.parent_ && !o.parent_->activeInHierarchy_) return;
    o.activeInHierarchy_ = true;
    // The count is fixed here because components attached by the callbacks below are created and
    // enabled by onComponentAttached().
    std::size_t count = o.components_.size();
    for (std::size_t i = 0; i < count && o.activeInHierarchy_; ++i) {
        Component& c = *o.components_[i];
        if (c.created_ || !c.alive()) continue;
        c.created_ = true;
        engine_.guarded(c, "created", [&] { c.onCreated(); });
    }
    for (std::size_t i = 0; i < count && o.activeInHierarchy_; ++i) {
        Component& c = *o.components_[i];
        if (c.enabled_ && c.alive()) enableComponent(c);
    }
    for (std::size_t i = 0; i < o.children_.size() && o.activeInHierarchy_; ++i)
        activate(*o.children_[i]);
}

void World::deactivate(SceneObject& o) {
    if (!o.activeInHierarchy_) return;
    // Cleared before the callbacks, so a component enabled from an onDisable here is not enabled
    // on an object going inactive. The children's activeSelf_ is untouched, so reactivation brings
    // back only those that were active themselves.
    o.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.enableDelivered_) disableComponent(c);
        // Routines stop for disabled scripts too, since this does not depend on enableDelivered_.
        if (auto* s = dynamic_cast<Script*>(&c)) engine_.scheduler().stopRoutines(*s);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        deactivate(*o.children_[i]);
}

void World::enableComponent(Component& c) {
    // enableDelivered_ records that onEnable was delivered without a matching onDisable yet, which
    // keeps the two calls paired.
    if (c.enableDelivered_) return;
    c.enableDelivered_ = true;
    // A component disabled and enabled again before the list is compacted still has its entry;
    // adding another would update it twice a frame.
    if (!c.inUpdateList_) {
        c.inUpdateList_ = true;
        c.updateSlot_ = static_cast<std::uint32_t>(updateList_.size());
        updateList_.push_back(&c);
    }
    engine_.guarded(c, "enable", [&] { c.onEnable(); });
    // onEnable may have disabled the component again, in which case it is not queued.
    // pendingStart_ prevents a second entry when it is toggled before runStarts().
    if (!c.started_ && !c.pendingStart_ && c.enableDelivered_) {
        c.pendingStart_ = true;
        c.startSlot_ = static_cast<std::uint32_t>(pendingStart_.size());
        pendingStart_.push_back(&c);
    }
}

void World::disableComponent(Component& c) {
    // The update list entry stays; the next runUpdates() sees the cleared flag and has it removed.
    c.enableDelivered_ = false;
    engine_.guarded(c, "disable", [&] { c.onDisable(); });
}

// ---- frame steps ----

void World::runStarts() {
    // The list is taken out first, so components enabled by an onStart are queued for the next
    // call and do not grow the list being walked.
    auto list = std::move(pendingStart_);
    pendingStart_.clear();
    for (Component* c : list) {
        if (!c) continue;  // freed before its start
        c->pendingStart_ = false;
        if (c->started_ || !c->alive()) continue;
        // Disabled meanwhile: it starts when it is enabled again.
        if (!c->enableDelivered_) continue;
        c->started_ = true;
        engine_.guarded(*c, "start", [&] { c->onStart(); });
    }
}

void World::runUpdates() {
    // One pass over the list, reading only the components themselves (their flags sit beside the
    // pointer the call goes through).
    std::size_t count = updateList_.size();
    bool stale = updateHoles_;
    // Entries added by an onUpdate lie beyond count and wait for the next pass. Removal also waits
    // until after the loop, so indexes do not shift under it.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i];
        if (!c || !c->enableDelivered_ || !c->alive()) {
            stale = true;
            continue;
        }
        // A component enabled since the last runStarts() is listed but gets no update before its
        // onStart.
        if (!c->started_) continue;
        engine_.guarded(*c, "update", [&] { c->onUpdate(); });
    }
    if (stale) compactUpdateList();
}

// Closes gaps in place and keeps the order. With A, null, disabled B and C, A stays in slot 0, C
// moves to slot 1, B loses its inUpdateList_ flag and the size becomes 2. Slots must be rewritten
// here, as forgetComponents() relies on them.
void World::compactUpdateList() {
    std::size_t kept = 0;
    for (Component* c : updateList_) {
        if (!c) continue;
        if (!c->enableDelivered_) {
            c->inUpdateList_ = false;
            continue;
        }
        c->updateSlot_ = static_cast<std::uint32_t>(kept);
        updateList_[kept++] = c;
    }
    updateList_.resize(kept);
    updateHoles_ = false;
}

void World::broadcast(const std::function<void(Script&)>& fn) {
    // fn may enable components and so grow updateList_, which would invalidate iterators into it.
    std::vector<Component*> snapshot = updateList_;
    for (Component* c : snapshot) {
        if (!c || !c->enableDelivered_ || !c->alive()) continue;
        if (auto* s = dynamic_cast<Script*>(c)) fn(*s);
    }
}

// ---- destruction ----

void World::markDestroyed(SceneObject& o) {
    if (o.destroyed_) return;
    o.destroyed_ = true;
    ++destroyedCount_;
    o.invalidateHandle();
    for (auto& c : o.components_) {
        if (auto* s = dynamic_cast<Script*>(c.get())) engine_.scheduler().discardAll(*s);
        c->invalidateHandle();
    }
    for (auto& child : o.children_)
        markDestroyed(*child);
}

void World::finalize(SceneObject& o) {
    // Disabled moments for the whole subtree first, then destroyed moments.
    std::function<void(SceneObject&)> disableAll = [&](SceneObject& x) {
        // Clearing this first stops onEnabledChanged() from enabling anything in the subtree again
        // during its callbacks.
        x.activeInHierarchy_ = false;
        for (std::size_t i = 0; i < x.components_.size(); ++i)
            if (x.components_[i]->enableDelivered_) disableComponent(*x.components_[i]);
        for (std::size_t i = 0; i < x.children_.size(); ++i)
            disableAll(*x.children_[i]);
    };
    std::function<void(SceneObject&)> destroyAll = [&](SceneObject& x) {
        for (std::size_t i = 0; i < x.components_.size(); ++i) {
            Component& c = *x.components_[i];
            // Components whose object was never active had no onCreated, so they get no onDestroy
            // either.
            if (c.created_) engine_.guarded(c, "destroy", [&] { c.onDestroy(); });
            // Done again after markDestroyed(), because onDisable or onDestroy may have scheduled
            // more work for the script.
            if (auto* s = dynamic_cast<Script*>(&c)) engine_.scheduler().discardAll(*s);
        }
        for (std::size_t i = 0; i < x.children_.size(); ++i)
            destroyAll(*x.children_[i]);
    };
    disableAll(o);
    destroyAll(o);
}

// The raw pointers in the start and update lists must be cleared while the components still exist;
// after roots.clear() they would dangle.
void World::deleteRoots(std::vector<std::unique_ptr<SceneObject>>& roots) {
    for (auto& r : roots)
        forgetComponents(*r);
    roots.clear();
}

void World::forgetComponents(const SceneObject& x) {
    // Each component knows its places in the lists: the cost is the size of the subtree going, not of
    // the world. (A slot is checked before it is cleared: the start list is swapped out while it runs.)
    for (auto& owned : x.components_) {
        Component* c = owned.get();
        if (c->inUpdateList_ && c->updateSlot_ < updateList_.size() && updateList_[c->updateSlot_] == c) {
            // Set to null and not erased, because erasing would shift the slots that other
            // components remember.
            updateList_[c->updateSlot_] = nullptr;
            updateHoles_ = true;
        }
        if (c->pendingStart_ && c->startSlot_ < pendingStart_.size() && pendingStart_[c->startSlot_] == c)
            pendingStart_[c->startSlot_] = nullptr;
    }
    for (auto& child : x.children_)
        forgetComponents(*child);
}

void World::reapDestroyed() {
    // onDisable and onDestroy may destroy further objects. These enter the fresh queue and are
    // handled by another round, so the queue is empty on return.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        // An object under another destroyed object goes with it. (The queue holds each object once:
        // destroying an object twice does nothing.)
        std::vector<SceneObject*> tops;
        // If a door and then the bus holding it were destroyed, both are queued but only the bus
        // is a top. Finalizing the door separately would run its onDestroy twice.
        for (SceneObject* o : queue) {
            bool underDestroyed = false;
            for (SceneObject* p = o->parent_; p && !underDestroyed; p = p->parent_)
                underDestroyed = p->destroyed_;
            if (!underDestroyed) tops.push_back(o);
        }
        // Callbacks run while the objects are still attached, so they can reach their parents and
        // siblings.
        for (SceneObject* o : tops)
            finalize(*o);
        std::vector<std::unique_ptr<SceneObject>> doomed = takeReaped(tops);
        deleteRoots(doomed);
    }
}

std::vector<std::unique_ptr<SceneObject>> World::takeReaped(std::vector<SceneObject*>& tops) {
    // Marked first, then each list that holds any of them is filtered once: taking N objects out of the
    // roots (or out of one parent's children) costs one pass, not N searches.
    std::vector<SceneObject*> parents;
    bool fromRoots = false;
    for (SceneObject* o : tops) {
        o->reaping_ = true;
        if (!o->parent_) {
            fromRoots = true;
        } else if (!o->parent_->reaping_) {
            parents.push_back(o->parent_);
            o->parent_->reaping_ = true;  // as a parent: collected once
        }
    }
    std::vector<std::unique_ptr<SceneObject>> doomed;
    doomed.reserve(tops.size());
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // A parent collected above carries reaping_ as well, so destroyed_ is needed to tell
            // it from an object to take.
            if (list[i]->reaping_ && list[i]->destroyed_)
                doomed.push_back(std::move(list[i]));
            else if (kept++ != i)
                list[kept - 1] = std::move(list[i]);
        }
        list.resize(kept);
    };
    if (fromRoots) {
        // Nothing records which root list holds a top object, so both are filtered.
        take(roots_);
        take(surviving_);
    }
    for (SceneObject* p : parents) {
        p->reaping_ = false;
        take(p->children_);
    }
    for (auto& o : doomed) {
        o->inWorld_ = false;
        if (o->parent_) {
            o->parent_ = nullptr;
            o->transform_.invalidate(true);
        }
    }
    return doomed;
}

}  // namespace engine
