"""A small tree of scene objects that writes the engine's scene and prefab files.

Objects are built as `Node`s; component fields may hold other nodes (object references), `Sub` paths into
prefab instances, {"object": node, "component": "Type"} component references and `bind(...)` click bindings. They
are turned into the paths the scene loader expects when the file is written: paths from the scene root in
a scene, paths relative to the prefab's root ("." is the root itself) in a prefab.
"""

import json
import math


class Node:
    def __init__(self, name, pos=None, rot=None, scale=None, tag=None, active=True, comps=(), children=(),
                 prefab=None, overrides=()):
        self.name = name
        self.parent = None
        self.pos = pos
        self.rot = rot
        self.scale = scale
        self.tag = tag
        self.active = active
        self.comps = list(comps)
        self.children = []
        self.prefab = prefab
        self.overrides = list(overrides)
        for c in children:
            self.add(c)

    def add(self, child):
        if child.parent is not None:
            raise ValueError(f"{child.name} already has a parent")
        if any(c.name == child.name for c in self.children):
            raise ValueError(f"two children named {child.name!r} under {self.path()}")
        child.parent = self
        self.children.append(child)
        return child

    def child(self, name):
        for c in self.children:
            if c.name == name:
                return c
        raise KeyError(f"{self.path()} has no child {name!r}")

    def path(self):
        parts = []
        n = self
        while n is not None:
            parts.append(n.name)
            n = n.parent
        return "/".join(reversed(parts))

    def sub(self, rel):
        return Sub(self, rel)

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()


class Sub:
    """A path below a node that the generator did not build itself (the inside of a prefab instance)."""

    def __init__(self, node, rel):
        self.node = node
        self.rel = rel


def bind(target, script, action, arg=None):
    b = {"target": target, "script": script, "action": action}
    if arg is not None:
        b["arg"] = arg
    return b


def rnd(v):
    if isinstance(v, float):
        r = round(v, 3)
        if r == int(r):
            return int(r)
        return r
    return v


def vec(v):
    return [rnd(float(x)) for x in v]


class Writer:
    """Turns a node tree into the JSON structures of the scene format."""

    def __init__(self, prefab_root=None):
        self.root = prefab_root

    def path_of(self, target):
        if isinstance(target, Sub):
            base = self.path_of(target.node)
            return target.rel if base == "." else base + "/" + target.rel
        if self.root is None:
            return target.path()
        chain = []
        n = target
        while n is not self.root:
            if n is None:
                raise ValueError(f"{target.path()} is outside the prefab {self.root.name}")
            chain.append(n.name)
            n = n.parent
        return "." if not chain else "/".join(reversed(chain))

    def value(self, v):
        if isinstance(v, (Node, Sub)):
            return self.path_of(v)
        if isinstance(v, dict):
            return {k: self.value(x) for k, x in v.items()}
        if isinstance(v, (list, tuple)):
            return [self.value(x) for x in v]
        return rnd(v)

    def obj(self, n):
        d = {}
        if n.prefab:
            d["prefab"] = n.prefab
        d["name"] = n.name
        if n.tag:
            d["tag"] = n.tag
        if not n.active:
            d["active"] = False
        if n.pos is not None:
            d["position"] = vec(n.pos)
        if n.rot is not None and any(abs(a) > 1e-9 for a in n.rot):
            d["rotation"] = vec(n.rot)
        if n.scale is not None:
            d["scale"] = vec(n.scale)
        if n.comps:
            d["components"] = [self.value(c) for c in n.comps]
        if n.children:
            d["children"] = [self.obj(c) for c in n.children]
        if n.overrides:
            d["overrides"] = [self.value(o) for o in n.overrides]
        return d


# ---- a compact, readable JSON layout: short lists and small objects stay on one line ----

def dumps(value, width=116):
    out = []
    _emit(value, 0, out, width)
    return "".join(out) + "\n"


def _emit(v, indent, out, width):
    flat = json.dumps(v, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(v, (dict, list)) or not v:
        out.append(flat)
        return
    pad = " " * (indent + 2)
    if isinstance(v, dict):
        out.append("{\n")
        items = list(v.items())
        for i, (k, x) in enumerate(items):
            out.append(pad + json.dumps(k) + ": ")
            _emit(x, indent + 2, out, width)
            out.append(",\n" if i + 1 < len(items) else "\n")
        out.append(" " * indent + "}")
    else:
        out.append("[\n")
        for i, x in enumerate(v):
            out.append(pad)
            _emit(x, indent + 2, out, width)
            out.append(",\n" if i + 1 < len(v) else "\n")
        out.append(" " * indent + "]")


# ---- geometry helpers (the engine's world: Y up, forward is -Z, Euler angles Z then X then Y) ----

def yaw_of(direction):
    """The Y angle that turns an object's forward axis (-Z) toward a horizontal direction."""
    dx, dz = direction[0], direction[-1]
    return math.degrees(math.atan2(-dx, -dz))


def look_rotation(eye, target):
    """Euler angles (degrees) that point an object at `eye` toward `target`, without roll."""
    d = [target[i] - eye[i] for i in range(3)]
    length = math.sqrt(sum(c * c for c in d))
    pitch = math.degrees(math.asin(d[1] / length))
    yaw = math.degrees(math.atan2(-d[0], -d[2]))
    return [pitch, yaw, 0.0]


def normalized(v):
    length = math.hypot(*v)
    return tuple(c / length for c in v)


def right_of(direction):
    """The horizontal right of a heading (x, z): for north (0, -1) that is east (1, 0)."""
    return (-direction[1], direction[0])
