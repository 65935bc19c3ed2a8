"""Component records of the engine types the route scene uses, with the field names of their reflection
tables."""


def mesh(shape, size, material, tint=None):
    c = {"type": "MeshRenderer", "shape": shape, "size": list(size), "material": material}
    if tint is not None:
        c["tint"] = tint
    return c


def model_mesh(model, material, size=None):
    """A MeshRenderer drawing a model of content/models; `material` gives its painted parts their skin."""
    c = {"type": "MeshRenderer", "model": model, "material": material}
    if size is not None:
        c["size"] = list(size)
    return c


def box_collider(size, trigger=False, center=None):
    c = {"type": "BoxCollider", "size": list(size)}
    if trigger:
        c["isTrigger"] = True
    if center is not None:
        c["center"] = list(center)
    return c


def cylinder_collider(radius, height, trigger=False, center=None):
    c = {"type": "CylinderCollider", "radius": radius, "height": height}
    if trigger:
        c["isTrigger"] = True
    if center is not None:
        c["center"] = list(center)
    return c


def rigidbody(mass, kinematic=False, **fields):
    c = {"type": "Rigidbody", "mass": mass}
    if kinematic:
        c["kinematic"] = True
    c.update(fields)
    return c


def audio(clip, loop=False, awake=False, volume=None, pitch=None, spatial=False):
    # A spatial sound is heard from where its object is; the others beside the listener.
    c = {"type": "AudioSource", "clip": clip}
    if spatial:
        c["spatial"] = True
    if loop:
        c["loop"] = True
    if awake:
        c["playOnAwake"] = True
    if volume is not None:
        c["volume"] = volume
    if pitch is not None:
        c["pitch"] = pitch
    return c


def animator(clip, axis, amount, duration, loop=False, ping_pong=False, enabled=True):
    c = {"type": "Animator", "clip": clip, "axis": list(axis), "amount": amount, "duration": duration}
    if loop:
        c["loop"] = True
    if ping_pong:
        c["pingPong"] = True
    if not enabled:
        c["enabled"] = False
    return c


def camera(fov=60, far=300, near=0.3, depth=0, viewport=None, background=None):
    c = {"type": "Camera", "fov": fov, "nearClip": near, "farClip": far, "depth": depth}
    if viewport is not None:
        c["viewport"] = list(viewport)
    if background is not None:
        c["background"] = list(background)
    return c


def light(kind, color=(1, 1, 1, 1), intensity=1.0, range_=None, spot=None):
    c = {"type": "Light", "kind": kind, "color": list(color), "intensity": intensity}
    if range_ is not None:
        c["range"] = range_
    if spot is not None:
        c["spotAngle"] = spot
    return c


# ---- UI ----

def canvas(order=0):
    return {"type": "Canvas", "order": order}


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    c = {"type": "RectPlacement"}
    if stretch:
        c["stretch"] = True
        return c
    c["anchor"] = list(anchor)
    c["position"] = list(pos)
    c["size"] = list(size)
    if pivot is not None:
        c["pivot"] = list(pivot)
    return c


def image(sprite, color=None):
    c = {"type": "Image", "sprite": sprite}
    if color is not None:
        c["color"] = list(color)
    return c


def text(content, size=24, color=None, align=None, enabled=True):
    c = {"type": "Text", "text": content, "fontSize": size}
    if color is not None:
        c["color"] = list(color)
    if align is not None:
        c["align"] = align
    if not enabled:
        c["enabled"] = False
    return c


def button(on_click=(), on_press=(), on_release=(), interactable=True):
    c = {"type": "Button"}
    if not interactable:
        c["interactable"] = False
    if on_click:
        c["onClick"] = list(on_click)
    if on_press:
        c["onPress"] = list(on_press)
    if on_release:
        c["onRelease"] = list(on_release)
    return c
