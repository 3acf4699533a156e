#!/usr/bin/env python3
"""Writes the rigs in data/skeletons/*.json: the hero, the princess, the monster, the chest
and the short effects. The JSON files are committed; run this again after changing a rig:

    python3 scripts/gen_skeletons.py

Conventions every rig follows: skeleton space is the object's local space in world units,
y up, the figure facing +x (the game mirrors the object for the other side). Bone
rotations in animations are degrees added to the setup pose; positive turns
counter-clockwise, so for a limb hanging down a positive angle swings it forward.
"""
import json
import math
import os
from collections import OrderedDict

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "skeletons")


# --- rig building -------------------------------------------------------------------------

class Rig:
    def __init__(self, name, default_mix=0.0):
        self.name = name
        self.bones = []
        self.slots = []
        self.ik = []
        self.skins = OrderedDict()
        self.animations = OrderedDict()
        self.default_mix = default_mix
        self.default_skin = None

    def bone(self, name, parent=None, x=0.0, y=0.0, rotation=0.0, length=0.0, scale_x=1.0, scale_y=1.0):
        b = OrderedDict(name=name)
        if parent:
            b["parent"] = parent
        for key, value, default in (("x", x, 0), ("y", y, 0), ("rotation", rotation, 0), ("length", length, 0),
                                    ("scaleX", scale_x, 1), ("scaleY", scale_y, 1)):
            if value != default:
                b[key] = round(value, 4)
        self.bones.append(b)
        return name

    def slot(self, name, bone, color, attachments=None, shown=None):
        s = OrderedDict(name=name, bone=bone, color=color)
        if attachments:
            s["attachments"] = attachments
            s["attachment"] = shown if shown is not None else next(iter(attachments))
            if s["attachment"] == "":
                s["attachment"] = None
        self.slots.append(s)
        return name

    def skin(self, name, slots=None):
        self.skins[name] = slots or OrderedDict()

    def animation(self, name, anim):
        self.animations[name] = anim.to_json()

    def write(self):
        doc = OrderedDict()
        doc["version"] = 1
        if self.default_mix:
            doc["defaultMix"] = self.default_mix
        if self.default_skin:
            doc["defaultSkin"] = self.default_skin
        doc["bones"] = self.bones
        doc["slots"] = self.slots
        if self.ik:
            doc["ik"] = self.ik
        doc["skins"] = self.skins
        doc["animations"] = self.animations
        path = os.path.join(OUT, self.name + ".json")
        with open(path, "w") as f:
            f.write(Compact().encode(doc))
            f.write("\n")
        print("wrote", os.path.relpath(path))


class Compact(json.JSONEncoder):
    """Indented JSON whose short lists and keys stay on one line, so rigs read well in diffs."""

    def encode(self, o):
        return self._enc(o, 0)

    def _enc(self, o, depth):
        flat = json.dumps(o, separators=(", ", ": "))
        if len(flat) <= 100 or not isinstance(o, (dict, list)):
            return flat
        pad = "  " * (depth + 1)
        if isinstance(o, dict):
            items = [pad + json.dumps(k) + ": " + self._enc(v, depth + 1) for k, v in o.items()]
            return "{\n" + ",\n".join(items) + "\n" + "  " * depth + "}"
        items = [pad + self._enc(v, depth + 1) for v in o]
        return "[\n" + ",\n".join(items) + "\n" + "  " * depth + "]"


def r4(v):
    return round(v, 4)


def stroke(points, width, closed=False, color=None):
    a = OrderedDict(type="stroke", points=[[r4(x), r4(y)] for x, y in points], width=width)
    if closed:
        a["closed"] = True
    if color:
        a["color"] = color
    return a


def dot(width, x=0.0, y=0.0, color=None):
    return stroke([(x, y)], width, color=color)


def circle(x, y, radius, color=None, outline=0.0, outline_color=None):
    a = OrderedDict(type="circle", x=r4(x), y=r4(y), radius=r4(radius))
    if color:
        a["color"] = color
    if outline:
        a["outline"] = outline
        a["outlineColor"] = outline_color or "#000000"
    return a


def polygon(points, color=None, outline=0.0, outline_color=None):
    a = OrderedDict(type="polygon", points=[[r4(x), r4(y)] for x, y in points])
    if color:
        a["color"] = color
    if outline:
        a["outline"] = outline
        a["outlineColor"] = outline_color or "#000000"
    return a


def ellipse(x, y, rx, ry, rotation=0.0, color=None, outline=0.0, outline_color=None):
    a = OrderedDict(type="ellipse", x=r4(x), y=r4(y), rx=r4(rx), ry=r4(ry))
    if rotation:
        a["rotation"] = rotation
    if color:
        a["color"] = color
    if outline:
        a["outline"] = outline
        a["outlineColor"] = outline_color or "#000000"
    return a


def glow(x, y, radius, color, outer=None):
    a = OrderedDict(type="glow", x=r4(x), y=r4(y), radius=r4(radius), color=color)
    if outer:
        a["outerColor"] = outer
    return a


def upright(points):
    """Shapes drawn on a bone that points up (torso, head), given as (forward, up) pairs."""
    return [(up, -fwd) for fwd, up in points]


def arc_points(cx, cy, r, start_deg, end_deg, n=12):
    return [(cx + r * math.cos(math.radians(start_deg + (end_deg - start_deg) * i / n)),
             cy + r * math.sin(math.radians(start_deg + (end_deg - start_deg) * i / n))) for i in range(n + 1)]


# --- animations ---------------------------------------------------------------------------

def ease(t, curve):
    if curve == "stepped":
        return 0.0
    if curve == "smooth":
        return t * t * (3 - 2 * t)
    return t


class Anim:
    """Keys per bone and channel: rotate (degrees), translate and scale ((x, y) pairs)."""

    def __init__(self, duration, curve="smooth"):
        self.duration = duration
        self.curve = curve
        self.bones = OrderedDict()
        self.slots = OrderedDict()
        self.ik = OrderedDict()

    def key(self, bone, channel, keys, curve=None):
        self.bones.setdefault(bone, OrderedDict())[channel] = [(t, v, curve or self.curve) for t, v in keys]
        return self

    def rot(self, bone, keys, curve=None):
        return self.key(bone, "rotate", keys, curve)

    def move(self, bone, keys, curve=None):
        return self.key(bone, "translate", keys, curve)

    def scale(self, bone, keys, curve=None):
        return self.key(bone, "scale", keys, curve)

    def color(self, slot, keys, curve=None):
        self.slots.setdefault(slot, OrderedDict())["color"] = [(t, v, curve or "linear") for t, v in keys]
        return self

    def show(self, slot, keys):
        self.slots.setdefault(slot, OrderedDict())["attachment"] = keys
        return self

    def aim(self, chain, keys):
        self.ik[chain] = [(t, v, "linear") for t, v in keys]
        return self

    def sample(self, bone, channel, t, default):
        keys = self.bones.get(bone, {}).get(channel)
        if not keys:
            return default
        if t <= keys[0][0]:
            return keys[0][1]
        if t >= keys[-1][0]:
            return keys[-1][1]
        for (t0, v0, c0), (t1, v1, _) in zip(keys, keys[1:]):
            if t0 <= t <= t1:
                u = ease((t - t0) / (t1 - t0) if t1 > t0 else 1, c0)
                if isinstance(v0, tuple):
                    return tuple(a + (b - a) * u for a, b in zip(v0, v1))
                return v0 + (v1 - v0) * u
        return keys[-1][1]

    def to_json(self):
        out = OrderedDict(duration=self.duration)
        if self.bones:
            bones = OrderedDict()
            for bone, channels in self.bones.items():
                bones[bone] = OrderedDict()
                for channel, keys in channels.items():
                    bones[bone][channel] = [key_json(t, v, c) for t, v, c in keys]
            out["bones"] = bones
        if self.slots:
            slots = OrderedDict()
            for slot, channels in self.slots.items():
                slots[slot] = OrderedDict()
                if "color" in channels:
                    slots[slot]["color"] = [key_json(t, v, c) for t, v, c in channels["color"]]
                if "attachment" in channels:
                    slots[slot]["attachment"] = [OrderedDict(time=t, name=n) for t, n in channels["attachment"]]
            out["slots"] = slots
        if self.ik:
            out["ik"] = OrderedDict((k, [key_json(t, v, c) for t, v, c in keys]) for k, keys in self.ik.items())
        return out


def key_json(t, v, curve):
    k = OrderedDict(time=r4(t))
    k["value"] = [r4(v[0]), r4(v[1])] if isinstance(v, tuple) else (v if isinstance(v, str) else r4(v))
    if curve != "linear":
        k["curve"] = curve
    return k


def forward_kinematics(rig, anim, t):
    """World (skeleton space) origin and x axis of every bone at time t, as the runtime poses it."""
    world = {}
    for b in rig.bones:
        name = b["name"]
        rot = b.get("rotation", 0) + anim.sample(name, "rotate", t, 0)
        tx, ty = anim.sample(name, "translate", t, (0, 0))
        sx, sy = anim.sample(name, "scale", t, (1, 1))
        x, y = b.get("x", 0) + tx, b.get("y", 0) + ty
        sx *= b.get("scaleX", 1)
        sy *= b.get("scaleY", 1)
        c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        la, lb, lc, ld = c * sx, s * sx, -s * sy, c * sy
        if "parent" in b:
            pa, pb, pc, pd, px, py = world[b["parent"]]
            world[name] = (pa * la + pc * lb, pb * la + pd * lb, pa * lc + pc * ld, pb * lc + pd * ld,
                           pa * x + pc * y + px, pb * x + pd * y + py)
        else:
            world[name] = (la, lb, lc, ld, x, y)
    return world


def bone_point(world, bone, lx, ly=0.0):
    a, b, c, d, x, y = world[bone]
    return a * lx + c * ly + x, b * lx + d * ly + y


def plant(rig, anim, times, feet, body="bone", ground=-5.0, lift=None):
    """Keys `body`'s y so the lowest foot point rests on the ground at each time (plus lift)."""
    keys = []
    for t in times:
        saved = anim.bones.get(body, {}).pop("translate", None)
        world = forward_kinematics(rig, anim, t)
        if saved is not None:
            anim.bones[body]["translate"] = saved
        low = min(min(bone_point(world, f, 0)[1], bone_point(world, f, length)[1]) - half for f, length, half in feet)
        dx = anim.sample(body, "translate", t, (0, 0))[0]
        keys.append((t, (dx, ground - low + (lift(t) if lift else 0))))
    anim.move(body, keys)
    return anim


# --- the hero -----------------------------------------------------------------------------

INK = "#161616"
INK_BACK = "#3c3c3c"
EYE = "#ffffff"
LIMB = 0.5
TORSO = 0.56
FOOT = 0.42

HERO_FEET = (("foot L", 0.7, FOOT / 2), ("foot R", 0.7, FOOT / 2), ("shin L", 2.2, LIMB / 2), ("shin R", 2.2, LIMB / 2))


def hero_rig():
    rig = Rig("stickman", default_mix=0.1)
    rig.default_skin = "bo 0"
    rig.bone("root")
    rig.bone("bone", "root", y=-0.28)  # the body: hips, bobbing and falling
    rig.bone("hip", "bone", rotation=90)
    for side in ("R", "L"):
        rig.bone("thigh " + side, "hip", rotation=180, length=2.3)
        rig.bone("shin " + side, "thigh " + side, x=2.3, length=2.2)
        rig.bone("foot " + side, "shin " + side, x=2.2, rotation=90, length=0.7)
    rig.bone("spine", "hip", length=1.5)
    rig.bone("chest", "spine", x=1.5, length=1.45)
    rig.bone("neck", "chest", x=1.45, length=0.4)
    rig.bone("head", "neck", x=0.4, length=2.0)
    for side in ("R", "L"):
        rig.bone("arm " + side, "chest", x=1.3, rotation=180, length=1.35)
        rig.bone("forearm " + side, "arm " + side, x=1.35, length=1.95)
        rig.bone("hand " + side, "forearm " + side, x=1.95, length=0.3)
    rig.bone("dk cung2", "hand L", x=0.15)  # where arrows leave the bow
    rig.bone("target123", "root", y=2.5)    # the aim pivot, at shoulder height
    rig.bone("Aim", "target123", x=30)      # the bow hand reaches toward it
    rig.bone("Aim 2", "target123", x=30)    # the string hand draws back along it
    rig.ik.append(OrderedDict(name="bow arm", bones=["arm L", "forearm L"], target="Aim", bend="negative",
                              mix=0, maxReach=3.22))
    rig.ik.append(OrderedDict(name="draw arm", bones=["arm R", "forearm R"], target="Aim 2", bend="positive",
                              mix=0, maxReach=0.7))

    def limb(name, length, width=LIMB, color=INK):
        rig.slot(name, name, color, {"limb": stroke([(0, 0), (length, 0)], width)})

    # Back to front. The left side is the far one; the right arm, which draws the string,
    # is drawn over the body so the drawing hand stays in sight.
    rig.slot("cape", "chest", "#ffffff", {}, shown="")
    limb("arm L", 1.35, color=INK_BACK)
    limb("forearm L", 1.95, color=INK_BACK)
    rig.slot("hand L", "hand L", INK_BACK, {"hand": dot(0.62, 0.1)})
    rig.slot("glove", "hand L", "#ffffff", {}, shown="")
    limb("thigh L", 2.3, color=INK_BACK)
    limb("shin L", 2.2, color=INK_BACK)
    rig.slot("boot L", "shin L", "#ffffff", {}, shown="")
    limb("foot L", 0.7, FOOT, color=INK_BACK)
    limb("thigh R", 2.3)
    limb("shin R", 2.2)
    rig.slot("boot R", "shin R", "#ffffff", {}, shown="")
    limb("foot R", 0.7, FOOT)
    limb("spine", 1.5, TORSO)
    limb("chest", 1.45, TORSO)
    rig.slot("tunic low", "spine", "#ffffff", {}, shown="")
    rig.slot("tunic", "chest", "#ffffff", {}, shown="")
    rig.slot("belt", "spine", "#ffffff", {}, shown="")
    limb("neck", 0.4, TORSO)
    rig.slot("scarf", "neck", "#ffffff", {}, shown="")
    rig.slot("hair", "head", "#ffffff", {}, shown="")
    rig.slot("head", "head", INK, {"head": circle(1.0, 0, 1.0)})
    rig.slot("eye", "head", EYE, OrderedDict([
        ("open", circle(*upright([(0.46, 1.2)])[0], 0.24)),
        ("closed", stroke(upright([(0.26, 1.18), (0.66, 1.18)]), 0.12)),
        ("dead", stroke(upright([(0.25, 1.0), (0.67, 1.42), (0.46, 1.21), (0.25, 1.42), (0.67, 1.0)]), 0.13))]))
    rig.slot("pupil", "head", INK, {"pupil": circle(*upright([(0.55, 1.2)])[0], 0.12)})
    rig.slot("headband", "head", "#ffffff", {}, shown="")
    rig.slot("hat", "head", "#ffffff", {}, shown="")
    rig.slot("hat trim", "head", "#ffffff", {}, shown="")
    limb("arm R", 1.35)
    limb("forearm R", 1.95)
    rig.slot("hand R", "hand R", INK, {"hand": dot(0.62, 0.1)})

    hero_skins(rig)
    hero_animations(rig)
    return rig


def hero_animations(rig):
    feet = HERO_FEET

    # idle: weight on both feet, breathing through the chest, arms hanging loose.
    idle = Anim(2.0)
    idle.rot("thigh L", [(0, 9), (1.0, 10), (2.0, 9)]).rot("thigh R", [(0, -8), (1.0, -9), (2.0, -8)])
    idle.rot("shin L", [(0, -4), (1.0, -6), (2.0, -4)]).rot("shin R", [(0, -2), (1.0, -4), (2.0, -2)])
    idle.rot("foot L", [(0, -9), (1.0, -8), (2.0, -9)]).rot("foot R", [(0, 8), (1.0, 9), (2.0, 8)])
    idle.rot("spine", [(0, 1), (1.0, -1), (2.0, 1)]).rot("chest", [(0, 0), (1.0, -2.5), (2.0, 0)])
    idle.scale("chest", [(0, (1, 1)), (1.0, (1.035, 1)), (2.0, (1, 1))])
    idle.rot("head", [(0, 0), (1.0, 3), (2.0, 0)])
    idle.rot("arm L", [(0, 14), (1.0, 10), (2.0, 14)]).rot("forearm L", [(0, 20), (1.0, 26), (2.0, 20)])
    idle.rot("arm R", [(0, -12), (1.0, -8), (2.0, -12)]).rot("forearm R", [(0, 22), (1.0, 16), (2.0, 22)])
    plant(rig, idle, [0, 0.5, 1.0, 1.5, 2.0], feet)
    idle.show("eye", [(0, "open"), (1.35, "closed"), (1.47, "open")])
    rig.animation("idle", idle)

    # run up: a full stride every 0.64 s, arms pumping against the legs.
    run = Anim(0.64)
    T = 0.64
    q = T / 4
    run.rot("thigh L", [(0, 38), (2 * q, -42), (T, 38)])
    run.rot("shin L", [(0, -14), (q, -12), (2 * q, -34), (3 * q, -112), (T, -14)])
    run.rot("foot L", [(0, 8), (q, 0), (2 * q, -28), (3 * q, 10), (T, 8)])
    run.rot("thigh R", [(0, -42), (2 * q, 38), (T, -42)])
    run.rot("shin R", [(0, -34), (q, -112), (2 * q, -14), (3 * q, -12), (T, -34)])
    run.rot("foot R", [(0, -28), (q, 10), (2 * q, 8), (3 * q, 0), (T, -28)])
    run.rot("arm L", [(0, -52), (2 * q, 58), (T, -52)]).rot("forearm L", [(0, 48), (2 * q, 92), (T, 48)])
    run.rot("arm R", [(0, 58), (2 * q, -52), (T, 58)]).rot("forearm R", [(0, 92), (2 * q, 48), (T, 92)])
    run.rot("spine", [(0, -14), (q, -11), (2 * q, -14), (3 * q, -11), (T, -14)])
    run.rot("chest", [(0, -4), (q, -6), (2 * q, -4), (3 * q, -6), (T, -4)])
    run.rot("head", [(0, 10), (q, 8), (2 * q, 10), (3 * q, 8), (T, 10)])
    run.rot("bone", [(0, 0), (q, 2), (2 * q, 0), (3 * q, 2), (T, 0)])
    plant(rig, run, [i * T / 8 for i in range(9)], feet,
          lift=lambda t: 0.25 * math.sin(math.pi * ((t / (2 * q)) % 1.0)))
    rig.animation("run up", run)

    # truot xuong: sliding down a slope on the back foot, leaning back, arms out.
    slide = Anim(0.5)
    slide.rot("spine", [(0, 16), (0.25, 19), (0.5, 16)]).rot("chest", [(0, 6), (0.25, 4), (0.5, 6)])
    slide.rot("head", [(0, -12), (0.5, -12)])
    slide.rot("thigh L", [(0, 58), (0.5, 58)]).rot("shin L", [(0, -8), (0.5, -8)]).rot("foot L", [(0, 10)])
    slide.rot("thigh R", [(0, 38), (0.5, 38)]).rot("shin R", [(0, -104), (0.5, -104)]).rot("foot R", [(0, -20)])
    slide.rot("arm L", [(0, 104), (0.25, 96), (0.5, 104)]).rot("forearm L", [(0, 12), (0.25, 22), (0.5, 12)])
    slide.rot("arm R", [(0, -128), (0.25, -120), (0.5, -128)]).rot("forearm R", [(0, 18), (0.25, 8), (0.5, 18)])
    plant(rig, slide, [0, 0.25, 0.5], feet)
    rig.animation("truot xuong", slide)

    # jump: a quick crouch, the push with arms thrown up, knees tucked, legs out to land.
    jump = Anim(0.7)
    jump.rot("thigh L", [(0, 30), (0.1, 52), (0.22, -6), (0.42, 78), (0.7, 34)])
    jump.rot("shin L", [(0, -40), (0.1, -92), (0.22, -4), (0.42, -118), (0.7, -38)])
    jump.rot("thigh R", [(0, 20), (0.1, 40), (0.22, -16), (0.42, 58), (0.7, 14)])
    jump.rot("shin R", [(0, -40), (0.1, -88), (0.22, -10), (0.42, -110), (0.7, -30)])
    jump.rot("foot L", [(0, 0), (0.22, -40), (0.42, -10), (0.7, 0)])
    jump.rot("foot R", [(0, 0), (0.22, -40), (0.42, -10), (0.7, 0)])
    jump.rot("spine", [(0, -10), (0.1, -24), (0.22, 4), (0.42, -14), (0.7, -6)])
    jump.rot("arm L", [(0, -30), (0.1, -58), (0.22, 150), (0.42, 118), (0.7, 62)])
    jump.rot("forearm L", [(0, 20), (0.22, 10), (0.42, 40), (0.7, 30)])
    jump.rot("arm R", [(0, -40), (0.1, -66), (0.22, 138), (0.42, 100), (0.7, 40)])
    jump.rot("forearm R", [(0, 24), (0.22, 14), (0.42, 46), (0.7, 34)])
    jump.rot("head", [(0, -6), (0.1, -12), (0.22, 12), (0.42, 0), (0.7, 0)])
    jump.move("bone", [(0, (0, -0.5)), (0.1, (0, -1.35)), (0.22, (0, 0.2)), (0.42, (0, 0.5)), (0.7, (0, -0.2))])
    rig.animation("jump", jump)

    # win: hopping with both arms up, waving.
    win = Anim(0.8)
    win.rot("arm R", [(0, 138), (0.4, 150), (0.8, 138)]).rot("forearm R", [(0, 10), (0.4, 28), (0.8, 10)])
    win.rot("arm L", [(0, -140), (0.4, -152), (0.8, -140)]).rot("forearm L", [(0, -8), (0.4, -26), (0.8, -8)])
    win.rot("thigh L", [(0, 8), (0.2, 34), (0.4, 8), (0.6, 30), (0.8, 8)])
    win.rot("shin L", [(0, -6), (0.2, -58), (0.4, -6), (0.6, -52), (0.8, -6)])
    win.rot("thigh R", [(0, -8), (0.2, 22), (0.4, -8), (0.6, 26), (0.8, -8)])
    win.rot("shin R", [(0, -4), (0.2, -60), (0.4, -4), (0.6, -56), (0.8, -4)])
    win.rot("spine", [(0, 4), (0.2, 8), (0.4, 4), (0.6, 8), (0.8, 4)])
    win.rot("head", [(0, 14), (0.2, 20), (0.4, 14), (0.6, 20), (0.8, 14)])
    plant(rig, win, [0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8], feet,
          lift=lambda t: 1.1 * math.sin(math.pi * ((t / 0.4) % 1.0)))
    win.show("eye", [(0, "closed")])
    rig.animation("win", win)

    # lose: slumped, head hanging, arms limp, a slow sigh.
    lose = Anim(2.4)
    lose.rot("spine", [(0, -20), (1.2, -26), (2.4, -20)]).rot("chest", [(0, -14), (1.2, -18), (2.4, -14)])
    lose.rot("neck", [(0, -10), (2.4, -10)]).rot("head", [(0, -16), (1.2, -24), (2.4, -16)])
    lose.rot("arm L", [(0, 26), (1.2, 30), (2.4, 26)]).rot("forearm L", [(0, 6), (1.2, 4), (2.4, 6)])
    lose.rot("arm R", [(0, 18), (1.2, 22), (2.4, 18)]).rot("forearm R", [(0, 8), (1.2, 6), (2.4, 8)])
    lose.rot("thigh L", [(0, 22), (2.4, 22)]).rot("shin L", [(0, -34), (2.4, -34)]).rot("foot L", [(0, 12)])
    lose.rot("thigh R", [(0, 12), (2.4, 12)]).rot("shin R", [(0, -30), (2.4, -30)]).rot("foot R", [(0, 18)])
    plant(rig, lose, [0, 0.6, 1.2, 1.8, 2.4], feet)
    lose.show("eye", [(0, "closed")])
    rig.animation("lose", lose)

    # nhat bau vat: squat to pick the treasure up, rise and lift it overhead.
    pick = Anim(1.3)
    pick.rot("thigh L", [(0, 8), (0.35, 84), (0.6, 84), (0.95, 10), (1.3, 8)])
    pick.rot("shin L", [(0, -4), (0.35, -118), (0.6, -118), (0.95, -6), (1.3, -4)])
    pick.rot("foot L", [(0, -8), (0.35, 34), (0.6, 34), (0.95, -8)])
    pick.rot("thigh R", [(0, -8), (0.35, 54), (0.6, 54), (0.95, -8), (1.3, -8)])
    pick.rot("shin R", [(0, -2), (0.35, -122), (0.6, -122), (0.95, -2), (1.3, -2)])
    pick.rot("foot R", [(0, 8), (0.35, 62), (0.6, 62), (0.95, 8)])
    pick.rot("spine", [(0, 0), (0.35, -36), (0.6, -34), (0.95, 4), (1.3, 6)])
    pick.rot("chest", [(0, 0), (0.35, -16), (0.6, -14), (0.95, 0)])
    pick.rot("head", [(0, 0), (0.35, -20), (0.6, -16), (0.95, 16), (1.3, 20)])
    pick.rot("arm L", [(0, 12), (0.35, 58), (0.6, 52), (0.95, 168), (1.3, 172)])
    pick.rot("forearm L", [(0, 20), (0.35, 12), (0.6, 16), (0.95, -10), (1.3, -18)])
    pick.rot("arm R", [(0, -10), (0.35, 48), (0.6, 44), (0.95, 160), (1.3, 166)])
    pick.rot("forearm R", [(0, 20), (0.35, 18), (0.6, 20), (0.95, 4), (1.3, -6)])
    plant(rig, pick, [0, 0.1, 0.2, 0.35, 0.6, 0.7, 0.8, 0.95, 1.1, 1.3], feet)
    pick.show("eye", [(0, "open"), (1.0, "closed")])
    rig.animation("nhat bau vat", pick)

    # die: thrown back, arms flung up, falls flat on the back and bounces once.
    die = Anim(1.1)
    die.rot("bone", [(0, 0), (0.12, 8), (0.55, 92), (0.72, 84), (0.86, 90), (1.1, 90)])
    die.move("bone", [(0, (0, 0)), (0.12, (-0.2, 0.3)), (0.55, (-1.0, -3.7)), (0.72, (-1.0, -3.3)),
                      (0.86, (-1.0, -3.72)), (1.1, (-1.0, -3.72))])
    die.rot("spine", [(0, 0), (0.12, 18), (0.55, 6), (1.1, 2)]).rot("chest", [(0, 0), (0.12, 10), (0.55, 0)])
    die.rot("head", [(0, 0), (0.12, 30), (0.55, 10), (0.72, -8), (0.86, 4), (1.1, 4)])
    die.rot("arm L", [(0, 10), (0.12, 150), (0.55, 120), (0.86, 100), (1.1, 100)])
    die.rot("forearm L", [(0, 10), (0.12, 20), (0.55, 30), (1.1, 20)])
    die.rot("arm R", [(0, -10), (0.12, 170), (0.55, 150), (0.86, 140), (1.1, 140)])
    die.rot("forearm R", [(0, 10), (0.12, -20), (0.55, 10), (1.1, 8)])
    die.rot("thigh L", [(0, 6), (0.12, 30), (0.55, 16), (0.72, 30), (0.86, 12), (1.1, 12)])
    die.rot("shin L", [(0, -4), (0.12, -30), (0.55, -10), (0.72, -40), (0.86, -20), (1.1, -20)])
    die.rot("thigh R", [(0, -6), (0.12, 50), (0.55, 28), (0.72, 40), (0.86, 24), (1.1, 24)])
    die.rot("shin R", [(0, -4), (0.12, -70), (0.55, -50), (0.72, -60), (0.86, -44), (1.1, -44)])
    die.show("eye", [(0, "open"), (0.12, "dead")])
    die.show("pupil", [(0, "pupil"), (0.12, None)])
    rig.animation("die", die)

    # fire: the archer's stance; the arms come from the aim chains, set by the game's aim.
    fire = Anim(1.2)
    fire.rot("thigh L", [(0, 22), (1.2, 22)]).rot("shin L", [(0, -6), (1.2, -6)]).rot("foot L", [(0, -16)])
    fire.rot("thigh R", [(0, -20), (1.2, -20)]).rot("shin R", [(0, -10), (1.2, -10)]).rot("foot R", [(0, 22)])
    fire.rot("spine", [(0, 2), (0.6, 1), (1.2, 2)]).rot("chest", [(0, 0), (0.6, -1.5), (1.2, 0)])
    fire.rot("head", [(0, -4), (0.6, -3), (1.2, -4)])
    fire.rot("arm L", [(0, 90)]).rot("forearm L", [(0, 0)])
    fire.rot("arm R", [(0, 120)]).rot("forearm R", [(0, -150)])
    fire.rot("hand R", [(0, 0)])
    fire.aim("bow arm", [(0, 1)]).aim("draw arm", [(0, 1)])
    plant(rig, fire, [0, 0.6, 1.2], feet)
    rig.animation("fire", fire)

    # draw bow: the arms only, for the game's arm animator, which holds it at a point of its
    # timeline given by the pull: at 0 the right hand rests on the string by the bow, at 1 the
    # aim chains have drawn it to the chest.
    draw = Anim(1.0, curve="linear")
    draw.rot("arm L", [(0, 90)]).rot("forearm L", [(0, 0)])
    draw.rot("arm R", [(0, 92), (1, 120)]).rot("forearm R", [(0, -28), (1, -150)]).rot("hand R", [(0, 0)])
    draw.aim("bow arm", [(0, 1)]).aim("draw arm", [(0, 0), (1, 1)])
    rig.animation("draw bow", draw)


# Outfits: colours for limbs, torso and head, plus what they wear. Kept as data so that a
# new outfit is one row.
OUTFITS = [
    # limbs, back limbs, torso, head, eye, extras
    dict(limbs=INK, back=INK_BACK, torso=INK, head=INK, headband="#d62d2d"),
    dict(limbs="#2b3a67", back="#46557f", torso="#3c6fd1", head="#f1c9a5", hat="cap", hat_color="#e53935", hat_trim="#ffffff"),
    dict(limbs="#1d1d1d", back="#3a3a3a", torso="#1d1d1d", head="#1d1d1d", headband="#1d1d1d", mask="#b71c1c", scarf="#b71c1c"),
    dict(limbs="#5d4037", back="#795548", torso="#2e7d32", head="#f1c9a5", hat="feather cap", hat_color="#388e3c", hat_trim="#fdd835", cape="#1b5e20"),
    dict(limbs="#9e9e9e", back="#bdbdbd", torso="#b0bec5", head="#cfd8dc", hat="knight", hat_color="#90a4ae", hat_trim="#37474f", tunic="#78909c", cape="#c62828"),
    dict(limbs="#4a148c", back="#6a1b9a", torso="#7b1fa2", head="#f1c9a5", hat="wizard", hat_color="#5e35b1", hat_trim="#ffd54f", cape="#311b92", tunic="#6a1b9a"),
    dict(limbs="#212121", back="#424242", torso="#fafafa", head="#f1c9a5", hat="top hat", hat_color="#212121", hat_trim="#c62828", tunic="#212121"),
    dict(limbs="#3e2723", back="#5d4037", torso="#8d6e63", head="#e0ac69", hat="cowboy", hat_color="#8d5524", hat_trim="#3e2723", scarf="#d32f2f"),
    dict(limbs="#263238", back="#37474f", torso="#ff6f00", head="#263238", hat="viking", hat_color="#9e9e9e", hat_trim="#fff3e0", cape="#6d4c41"),
    dict(limbs="#0d47a1", back="#1565c0", torso="#e53935", head="#f1c9a5", cape="#e53935", mask="#0d47a1", belt="#fdd835"),
    dict(limbs="#1b5e20", back="#2e7d32", torso="#43a047", head="#a5d6a7", hat="leaf", hat_color="#66bb6a", hat_trim="#2e7d32"),
    dict(limbs="#fafafa", back="#e0e0e0", torso="#fafafa", head="#fafafa", eye="#212121", hat="halo", hat_color="#ffd54f", cape="#fff8e1"),
    dict(limbs="#b71c1c", back="#c62828", torso="#d32f2f", head="#b71c1c", hat="horns", hat_color="#212121", cape="#212121"),
    dict(limbs="#004d40", back="#00695c", torso="#00897b", head="#f1c9a5", hat="beanie", hat_color="#ff7043", hat_trim="#ffffff", scarf="#ff7043"),
    dict(limbs="#37474f", back="#546e7a", torso="#eceff1", head="#eceff1", eye="#00e5ff", hat="antenna", hat_color="#b0bec5", hat_trim="#ff1744", tunic="#90a4ae"),
    dict(limbs="#3e2723", back="#4e342e", torso="#fbc02d", head="#f1c9a5", hat="crown", hat_color="#ffca28", hat_trim="#e53935", cape="#8e24aa"),
    dict(limbs="#212121", back="#424242", torso="#212121", head="#f1c9a5", hat="pirate", hat_color="#212121", hat_trim="#fafafa", headband=None, belt="#c62828", tunic="#fafafa"),
    dict(limbs="#ff6f00", back="#ff8f00", torso="#fdd835", head="#ffe082", hat="spiky", hat_color="#ff6d00", hat_trim="#ffab00"),
    dict(limbs="#1a237e", back="#283593", torso="#3949ab", head="#1a237e", hat="ninja hood", hat_color="#1a237e", mask="#fafafa", scarf="#3949ab", headband="#3949ab"),
    dict(limbs="#424242", back="#616161", torso="#c0ca33", head="#f1c9a5", hat="bunny", hat_color="#fafafa", hat_trim="#f48fb1", cape="#ff80ab"),
]


def hat_shapes(style):
    """What an outfit wears on its head, as (behind the head, hat, trim) shapes in head space,
    drawn from (forward, up) points; the head is the unit circle around (0, 1)."""
    P = upright
    dome = lambda cy, r, a0=0, a1=180: polygon(P(arc_points(0, cy, r, a0, a1, 16)))
    if style == "cap":
        return (None, dome(1.25, 1.04), polygon(P([(0.55, 1.38), (1.85, 1.28), (1.85, 1.46), (0.55, 1.7)])))
    if style == "feather cap":
        return (None, polygon(P([(-1.2, 1.5), (1.15, 1.62), (0.3, 2.55), (-0.7, 2.35)])),
                polygon(P([(-0.6, 2.2), (-1.9, 3.3), (-1.5, 3.35), (-0.35, 2.3)])))
    if style == "knight":
        return (None, dome(1.0, 1.12, -20, 200), stroke(P([(0.2, 1.15), (1.05, 1.15)]), 0.16))
    if style == "wizard":
        return (None, polygon(P([(-1.3, 1.6), (1.3, 1.6), (0.9, 1.82), (-0.2, 4.1), (-1.6, 4.3), (-0.7, 1.82)])),
                stroke(P([(-1.25, 1.68), (1.25, 1.68)]), 0.22))
    if style == "top hat":
        return (None, polygon(P([(-0.75, 1.82), (0.75, 1.82), (0.8, 3.35), (-0.8, 3.35)])),
                polygon(P([(-1.3, 1.72), (1.3, 1.72), (1.3, 1.9), (-1.3, 1.9)])))
    if style == "cowboy":
        return (None, polygon(P([(-0.7, 1.85), (0.8, 1.85), (0.65, 2.75), (0.1, 2.55), (-0.55, 2.8)])),
                ellipse(*P([(0.05, 1.8)])[0], 0.16, 1.75))
    if style == "viking":
        horn = [(0.75, 1.9), (1.4, 2.4), (1.55, 3.2), (1.1, 2.55), (0.55, 2.25)]
        return (polygon(P([(-fx, fy) for fx, fy in horn])), dome(1.25, 1.05), polygon(P(horn)))
    if style == "leaf":
        return (None, polygon(P([(-0.2, 1.9), (0.5, 2.8), (0.2, 3.5), (-0.5, 2.9)])),
                stroke(P([(-0.15, 1.85), (0.05, 3.0)]), 0.1))
    if style == "halo":
        ring = [(math.cos(t) * 0.95, 2.65 + math.sin(t) * 0.28) for t in [i * math.pi / 10 for i in range(20)]]
        return (None, None, stroke(P(ring), 0.18, closed=True))
    if style == "horns":
        return (polygon(P([(-0.35, 1.85), (-0.9, 2.7), (-0.65, 1.7)])), None,
                polygon(P([(0.35, 1.85), (0.95, 2.7), (0.6, 1.75)])))
    if style == "beanie":
        return (None, dome(1.35, 1.05), circle(*P([(0, 2.5)])[0], 0.36))
    if style == "antenna":
        return (None, stroke(P([(0, 1.95), (0.35, 2.9)]), 0.14), circle(*P([(0.38, 2.98)])[0], 0.22))
    if style == "crown":
        return (None, polygon(P([(-0.75, 1.75), (0.75, 1.75), (0.9, 2.75), (0.45, 2.25), (0, 2.85), (-0.45, 2.25),
                                 (-0.9, 2.75)])), circle(*P([(0, 2.15)])[0], 0.13))
    if style == "pirate":
        return (None, polygon(P([(-1.35, 1.7), (1.35, 1.7), (0.8, 2.7), (0, 2.95), (-0.8, 2.7)])),
                polygon(P([(-0.18, 2.12), (0.18, 2.12), (0.18, 2.42), (-0.18, 2.42)])))
    if style == "spiky":
        pts = [(-1.0, 1.3)]
        for i in range(5):
            a, b = math.radians(170 - i * 38), math.radians(170 - i * 38 - 19)
            pts.append((math.cos(a) * 1.02, 1.0 + math.sin(a) * 1.02))
            pts.append((math.cos(b) * 1.65, 1.2 + math.sin(b) * 1.65))
        pts.append((1.0, 1.3))
        return (polygon(P(pts)), None, None)
    if style == "ninja hood":
        return (polygon(P([(-0.6, 1.7), (-1.9, 1.4), (-2.2, 0.7), (-0.7, 1.1)])), dome(1.0, 1.08, -15, 195), None)
    if style == "bunny":
        return (ellipse(*P([(-0.55, 2.85)])[0], 1.05, 0.28, rotation=10), ellipse(*P([(-0.05, 2.95)])[0], 1.1, 0.3, rotation=-8),
                ellipse(*P([(-0.05, 2.95)])[0], 0.75, 0.13, rotation=-8))
    raise ValueError(style)


def hero_skins(rig):
    rig.skin("bo 0")
    limbs_front = ["arm R", "forearm R", "hand R", "thigh R", "shin R", "foot R"]
    limbs_back = ["arm L", "forearm L", "hand L", "thigh L", "shin L", "foot L"]
    for index, o in enumerate(OUTFITS):
        s = OrderedDict()
        for name in limbs_front:
            s[name] = {"color": o["limbs"]}
        for name in limbs_back:
            s[name] = {"color": o["back"]}
        for name in ("spine", "chest", "neck"):
            s[name] = {"color": o["torso"]}
        s["head"] = {"color": o["head"]}
        if "eye" in o:
            s["eye"] = {"color": o["eye"]}
            s["pupil"] = {"color": o["limbs"]}
        if o.get("tunic"):
            s["tunic"] = {"color": o["tunic"], "attachment": "tunic", "attachments": {
                "tunic": polygon(upright([(-0.55, -0.1), (0.55, -0.1), (0.62, 1.35), (-0.62, 1.35)]))}}
            s["tunic low"] = {"color": o["tunic"], "attachment": "tunic", "attachments": {
                "tunic": polygon(upright([(-0.75, -0.35), (0.85, -0.35), (0.55, 1.6), (-0.55, 1.6)]))}}
        if o.get("cape"):
            s["cape"] = {"color": o["cape"], "attachment": "cape", "attachments": {
                "cape": polygon(upright([(-0.05, 1.5), (0.2, 1.42), (-0.7, -1.7), (-2.1, -2.2), (-1.5, -0.3)]))}}
        if o.get("belt"):
            s["belt"] = {"color": o["belt"], "attachment": "belt", "attachments": {
                "belt": stroke(upright([(-0.32, 0.2), (0.32, 0.2)]), 0.36)}}
        if o.get("scarf"):
            s["scarf"] = {"color": o["scarf"], "attachment": "scarf", "attachments": {
                "scarf": stroke(upright([(0.3, 0.15), (-0.3, 0.15), (-1.1, -0.2), (-1.7, 0.05)]), 0.34)}}
        if o.get("headband"):
            s["headband"] = {"color": o["headband"], "attachment": "band", "attachments": {
                "band": stroke(upright([(0.98, 1.38), (-0.98, 1.38), (-1.7, 0.95), (-1.25, 1.32), (-1.95, 1.45)]), 0.3)}}
        if o.get("mask"):
            s["hat trim"] = {"color": o["mask"], "attachment": "mask", "attachments": {
                "mask": stroke(upright([(0.95, 1.2), (-0.95, 1.2)]), 0.5)}}
        if o.get("hat"):
            back, hat, trim = hat_shapes(o["hat"])
            if back:
                s["hair"] = {"color": o["hat_color"], "attachment": "back", "attachments": {"back": back}}
            if hat:
                s["hat"] = {"color": o["hat_color"], "attachment": "hat", "attachments": {"hat": hat}}
            if trim and not o.get("mask"):
                s["hat trim"] = {"color": o.get("hat_trim") or o["hat_color"], "attachment": "trim",
                                 "attachments": {"trim": trim}}
        rig.skin("outfit %d" % index, s)


# --- the princess -------------------------------------------------------------------------

def princess_rig():
    rig = Rig("princess", default_mix=0.12)
    skin_tone, dress, dress_dark, hair, gold = "#f5cfb0", "#ec5f9b", "#c2407a", "#f2b634", "#ffd54a"
    rig.bone("root")
    rig.bone("bone", "root", y=-0.6)
    rig.bone("hip", "bone", rotation=90)
    for side in ("R", "L"):
        rig.bone("thigh " + side, "hip", rotation=180, length=2.1)
        rig.bone("shin " + side, "thigh " + side, x=2.1, length=2.0)
    rig.bone("spine", "hip", length=1.35)
    rig.bone("chest", "spine", x=1.35, length=1.3)
    rig.bone("neck", "chest", x=1.3, length=0.35)
    rig.bone("head", "neck", x=0.35, length=2.0)
    for side in ("R", "L"):
        rig.bone("arm " + side, "chest", x=1.15, rotation=180, length=1.35)
        rig.bone("forearm " + side, "arm " + side, x=1.35, length=1.35)
    rig.slot("hair back", "head", hair, {"hair": polygon(upright([(0.2, 2.0), (-0.9, 1.7), (-1.35, 0.3), (-1.55, -1.6),
                                                                    (-0.6, -1.3), (-0.2, 0.4)]))})
    rig.slot("arm R", "arm R", skin_tone, {"limb": stroke([(0, 0), (1.35, 0)], 0.42)})
    rig.slot("forearm R", "forearm R", skin_tone, {"limb": stroke([(0, 0), (1.35, 0)], 0.42)})
    for side in ("R", "L"):
        rig.slot("thigh " + side, "thigh " + side, skin_tone, {"limb": stroke([(0, 0), (2.1, 0)], 0.42)})
        rig.slot("shin " + side, "shin " + side, skin_tone, {"limb": stroke([(0, 0), (2.0, 0)], 0.42)})
        rig.slot("shoe " + side, "shin " + side, dress_dark, {"shoe": ellipse(2.05, -0.2, 0.22, 0.42)})
    rig.slot("skirt", "spine", dress, {"skirt": polygon(upright([(-0.45, 1.4), (0.45, 1.4), (1.55, -1.9), (0.6, -2.2),
                                                                 (-0.6, -2.2), (-1.55, -1.9)]),
                                                        outline=0.12, outline_color="#a0305f")})
    rig.slot("bodice", "chest", dress, {"bodice": polygon(upright([(-0.5, -0.1), (0.5, -0.1), (0.62, 1.35),
                                                                   (-0.62, 1.35)]), outline=0.12, outline_color="#a0305f")})
    rig.slot("sash", "spine", dress_dark, {"sash": stroke(upright([(-0.5, 1.3), (0.5, 1.3)]), 0.3)})
    rig.slot("neck", "neck", skin_tone, {"limb": stroke([(0, 0), (0.35, 0)], 0.4)})
    rig.slot("head", "head", skin_tone, {"head": circle(1.0, 0, 1.0)})
    rig.slot("hair front", "head", hair, {"fringe": polygon(upright(arc_points(0, 1.0, 1.06, 15, 180, 14) +
                                                                    [(-0.4, 1.3), (0.2, 1.55), (0.7, 1.45)]))})
    rig.slot("eye", "head", "#3b2a20", OrderedDict([
        ("open", circle(*upright([(0.5, 1.12)])[0], 0.14)),
        ("closed", stroke(upright([(0.35, 1.12), (0.68, 1.1)]), 0.1)),
        ("sad", stroke(upright([(0.36, 1.2), (0.66, 1.08)]), 0.1)),
        ("dead", stroke(upright([(0.34, 0.95), (0.66, 1.29), (0.5, 1.12), (0.34, 1.29), (0.66, 0.95)]), 0.1))]))
    rig.slot("mouth", "head", "#b33a4e", OrderedDict([
        ("smile", stroke(upright([(0.55, 0.62), (0.75, 0.55), (0.88, 0.68)]), 0.09)),
        ("open", ellipse(*upright([(0.78, 0.58)])[0], 0.14, 0.11)),
        ("sad", stroke(upright([(0.55, 0.55), (0.72, 0.63), (0.87, 0.55)]), 0.09))]))
    rig.slot("cheek", "head", "#f48fb1", {"blush": circle(*upright([(0.45, 0.78)])[0], 0.18)})
    rig.slot("tear", "head", "#64b5f6", {"tear": ellipse(*upright([(0.5, 0.8)])[0], 0.16, 0.1)}, shown="")
    rig.slot("crown", "head", gold, {"crown": polygon(upright([(-0.6, 1.85), (0.6, 1.85), (0.72, 2.7), (0.36, 2.28),
                                                               (0, 2.8), (-0.36, 2.28), (-0.72, 2.7)]),
                                                      outline=0.08, outline_color="#c79100")})
    rig.slot("jewel", "head", "#e53935", {"jewel": circle(*upright([(0, 2.15)])[0], 0.14)})
    rig.slot("arm L", "arm L", skin_tone, {"limb": stroke([(0, 0), (1.35, 0)], 0.42)})
    rig.slot("forearm L", "forearm L", skin_tone, {"limb": stroke([(0, 0), (1.35, 0)], 0.42)})

    charred = OrderedDict()
    for slot in rig.slots:
        charred[slot["name"]] = {"color": "#2b2420"}
    charred["eye"] = {"color": "#ffffff"}
    charred["mouth"] = {"color": "#5a4a40"}
    charred["cheek"] = {"attachment": None}
    charred["jewel"] = {"color": "#4a3a30"}
    rig.skin("normal")
    rig.skin("bo 0", charred)
    rig.skin("burnt", OrderedDict(charred))

    feet = (("shin L", 2.0, 0.42), ("shin R", 2.0, 0.42))
    idle = Anim(2.2)
    idle.rot("spine", [(0, 0), (1.1, 3), (2.2, 0)]).rot("head", [(0, 0), (1.1, -5), (2.2, 0)])
    idle.rot("arm L", [(0, 30), (1.1, 36), (2.2, 30)]).rot("forearm L", [(0, 95), (1.1, 100), (2.2, 95)])
    idle.rot("arm R", [(0, 24), (1.1, 30), (2.2, 24)]).rot("forearm R", [(0, 104), (1.1, 108), (2.2, 104)])
    idle.rot("thigh L", [(0, 5)]).rot("thigh R", [(0, -4)])
    idle.show("eye", [(0, "open"), (1.6, "closed"), (1.72, "open")])
    plant(rig, idle, [0, 1.1, 2.2], feet)
    rig.animation("idle", idle)

    win = Anim(0.8)
    win.rot("arm L", [(0, 150), (0.4, 165), (0.8, 150)]).rot("forearm L", [(0, 10), (0.4, -10), (0.8, 10)])
    win.rot("arm R", [(0, 165), (0.4, 150), (0.8, 165)]).rot("forearm R", [(0, -10), (0.4, 10), (0.8, -10)])
    win.rot("thigh L", [(0, 4), (0.2, 24), (0.4, 4), (0.6, 24), (0.8, 4)])
    win.rot("shin L", [(0, 0), (0.2, -50), (0.4, 0), (0.6, -50), (0.8, 0)])
    win.rot("thigh R", [(0, -4), (0.2, 14), (0.4, -4), (0.6, 14), (0.8, -4)])
    win.rot("shin R", [(0, 0), (0.2, -56), (0.4, 0), (0.6, -56), (0.8, 0)])
    win.rot("head", [(0, 10), (0.4, 16), (0.8, 10)])
    win.show("eye", [(0, "closed")]).show("mouth", [(0, "open")])
    plant(rig, win, [i * 0.1 for i in range(9)], feet, lift=lambda t: 0.9 * math.sin(math.pi * ((t / 0.4) % 1.0)))
    rig.animation("win", win)

    loser = Anim(1.6)
    loser.rot("spine", [(0, -12), (0.8, -16), (1.6, -12)]).rot("head", [(0, -22), (0.4, -18), (0.8, -24), (1.2, -18), (1.6, -22)])
    loser.rot("arm L", [(0, 150), (0.8, 146), (1.6, 150)]).rot("forearm L", [(0, 120), (0.8, 126), (1.6, 120)])
    loser.rot("arm R", [(0, 140), (0.8, 136), (1.6, 140)]).rot("forearm R", [(0, 128), (0.8, 132), (1.6, 128)])
    loser.rot("thigh L", [(0, 10)]).rot("shin L", [(0, -18)]).rot("thigh R", [(0, 2)]).rot("shin R", [(0, -14)])
    loser.show("eye", [(0, "sad")]).show("mouth", [(0, "sad")]).show("tear", [(0, "tear"), (0.8, None), (1.0, "tear")])
    plant(rig, loser, [0, 0.4, 0.8, 1.2, 1.6], feet)
    rig.animation("loser", loser)

    die = Anim(1.0)
    die.rot("bone", [(0, 0), (0.15, 6), (0.55, 90), (0.72, 84), (0.86, 90), (1.0, 90)])
    die.move("bone", [(0, (0, 0)), (0.15, (-0.2, 0.2)), (0.55, (-0.8, -3.95)), (0.72, (-0.8, -3.7)),
                      (0.86, (-0.8, -3.95)), (1.0, (-0.8, -3.95))])
    die.rot("head", [(0, 0), (0.15, 24), (0.55, 6), (1.0, 4)])
    die.rot("arm L", [(0, 30), (0.15, 150), (0.55, 110), (1.0, 100)]).rot("arm R", [(0, 24), (0.15, 160), (0.55, 140), (1.0, 130)])
    die.rot("thigh L", [(0, 5), (0.55, 14), (1.0, 10)]).rot("thigh R", [(0, -4), (0.55, 24), (1.0, 20)])
    die.rot("shin R", [(0, 0), (0.55, -30), (1.0, -24)])
    die.show("eye", [(0, "open"), (0.15, "dead")]).show("mouth", [(0, "smile"), (0.15, "open")])
    rig.animation("die", die)
    return rig


# --- the monster --------------------------------------------------------------------------

def monster_rig():
    """A chunky horned monster about 2 units tall (the game scales it by 5), feet at -1."""
    rig = Rig("monster", default_mix=0.1)
    body, belly, dark, horn, eye_white = "#7e57c2", "#b39ddb", "#4527a0", "#f5e6c8", "#ffffff"
    rig.bone("root")
    rig.bone("bone", "root", y=-0.46)   # the hips
    for side in ("R", "L"):
        rig.bone("leg " + side, "bone", x=0.14 if side == "L" else -0.14, rotation=-90, length=0.42)
        rig.bone("foot " + side, "leg " + side, x=0.42, rotation=90, length=0.26)
    rig.bone("body", "bone", rotation=90, length=1.0)
    rig.bone("head", "body", x=0.86, length=0.7)
    rig.bone("jaw", "head", x=0.1, y=-0.3, rotation=0, length=0.35)
    for side in ("R", "L"):
        rig.bone("arm " + side, "body", x=0.66, y=0.0 if side == "L" else 0.05, rotation=180, length=0.4)
        rig.bone("claw " + side, "arm " + side, x=0.4, length=0.18)
    rig.bone("horn L", "head", x=0.5, y=-0.18, rotation=-20, length=0.4)
    rig.bone("horn R", "head", x=0.5, y=0.28, rotation=25, length=0.4)

    rig.slot("horn R", "horn R", horn, {"horn": polygon([(0, -0.09), (0.0, 0.09), (0.3, 0.09), (0.45, 0.2), (0.33, -0.04)],
                                                         outline=0.03, outline_color="#8d7b5a")})
    rig.slot("arm R", "arm R", dark, {"arm": stroke([(0, 0), (0.4, 0)], 0.22)})
    rig.slot("claw R", "claw R", dark, {"claw": polygon([(0, -0.12), (0.2, -0.05), (0.08, 0), (0.2, 0.06), (0, 0.12)])})
    rig.slot("leg R", "leg R", dark, {"leg": stroke([(0, 0), (0.42, 0)], 0.27)})
    rig.slot("foot R", "foot R", dark, {"foot": ellipse(0.1, 0, 0.21, 0.12)})
    rig.slot("leg L", "leg L", body, {"leg": stroke([(0, 0), (0.42, 0)], 0.27, color="#ffffff")})
    rig.slot("foot L", "foot L", body, {"foot": ellipse(0.1, 0, 0.21, 0.12, outline=0.03, outline_color="#311b92")})
    rig.slot("body", "body", body, {"body": ellipse(*upright([(0.0, 0.55)])[0], 0.6, 0.6, outline=0.05,
                                                   outline_color="#311b92")})
    rig.slot("belly", "body", belly, {"belly": ellipse(*upright([(0.18, 0.45)])[0], 0.4, 0.34)})
    rig.slot("spots", "body", dark, {"spots": circle(*upright([(-0.38, 0.75)])[0], 0.09)})
    rig.slot("head", "head", body, {"head": ellipse(*upright([(0.08, 0.28)])[0], 0.38, 0.46, outline=0.05,
                                                   outline_color="#311b92")})
    rig.slot("jaw", "jaw", dark, {"jaw": polygon(upright([(0.0, 0.08), (0.46, 0.02), (0.4, -0.14), (-0.05, -0.1)]))})
    rig.slot("teeth", "jaw", eye_white, {"teeth": polygon(upright([(0.1, 0.08), (0.16, 0.2), (0.22, 0.07), (0.3, 0.19),
                                                                   (0.36, 0.05)]))})
    rig.slot("eye", "head", eye_white, OrderedDict([
        ("open", circle(*upright([(0.24, 0.4)])[0], 0.15, outline=0.03, outline_color="#311b92")),
        ("angry", polygon(upright([(0.1, 0.5), (0.4, 0.42), (0.38, 0.28), (0.12, 0.3)]))),
        ("dead", stroke(upright([(0.12, 0.28), (0.36, 0.52), (0.24, 0.4), (0.12, 0.52), (0.36, 0.28)]), 0.06))]))
    rig.slot("pupil", "head", "#1a1a1a", {"pupil": circle(*upright([(0.3, 0.38)])[0], 0.07)})
    rig.slot("brow", "head", dark, {"brow": stroke(upright([(0.08, 0.6), (0.42, 0.52)]), 0.07)})
    rig.slot("horn L", "horn L", horn, {"horn": polygon([(0, -0.09), (0.0, 0.09), (0.3, 0.09), (0.45, 0.2), (0.33, -0.04)],
                                                         outline=0.03, outline_color="#8d7b5a")})
    rig.slot("arm L", "arm L", body, {"arm": stroke([(0, 0), (0.4, 0)], 0.22, color="#ffffff")})
    rig.slot("claw L", "claw L", horn, {"claw": polygon([(0, -0.12), (0.2, -0.05), (0.08, 0), (0.2, 0.06), (0, 0.12)])})

    charred = OrderedDict((s["name"], {"color": "#2a221e"}) for s in rig.slots)
    charred["eye"] = {"color": "#bdbdbd"}
    charred["teeth"] = {"color": "#8a8078"}
    rig.skin("normal")
    rig.skin("bo 0", charred)
    rig.skin("burnt", OrderedDict(charred))

    feet = (("foot L", 0.2, 0.1), ("foot R", 0.2, 0.1))
    ground = -1.0

    idle = Anim(1.6)
    idle.scale("body", [(0, (1, 1)), (0.8, (0.96, 1.04)), (1.6, (1, 1))])
    idle.rot("head", [(0, 0), (0.8, 4), (1.6, 0)]).rot("jaw", [(0, 0), (0.8, -8), (1.6, 0)])
    idle.rot("arm L", [(0, 15), (0.8, 22), (1.6, 15)]).rot("arm R", [(0, -10), (0.8, -16), (1.6, -10)])
    idle.rot("leg L", [(0, 8)]).rot("leg R", [(0, -8)])
    idle.show("eye", [(0, "open"), (1.2, "angry"), (1.3, "open")])
    plant(rig, idle, [0, 0.8, 1.6], feet, ground=ground)
    rig.animation("idle", idle)

    walk = Anim(0.9)
    walk.rot("leg L", [(0, 34), (0.45, -34), (0.9, 34)]).rot("leg R", [(0, -34), (0.45, 34), (0.9, -34)])
    walk.rot("foot L", [(0, 10), (0.225, 0), (0.45, -25), (0.675, 10), (0.9, 10)])
    walk.rot("foot R", [(0, -25), (0.225, 10), (0.45, 10), (0.675, 0), (0.9, -25)])
    walk.rot("bone", [(0, 8), (0.45, -8), (0.9, 8)])
    walk.rot("body", [(0, -6), (0.225, -9), (0.45, -6), (0.675, -9), (0.9, -6)])
    walk.rot("head", [(0, 4), (0.45, -4), (0.9, 4)]).rot("jaw", [(0, 0), (0.225, -10), (0.45, 0), (0.675, -10), (0.9, 0)])
    walk.rot("arm L", [(0, -30), (0.45, 34), (0.9, -30)]).rot("arm R", [(0, 34), (0.45, -30), (0.9, 34)])
    plant(rig, walk, [i * 0.1125 for i in range(9)], feet, ground=ground,
          lift=lambda t: 0.1 * math.sin(math.pi * ((t / 0.45) % 1.0)))
    rig.animation("walk2", walk)

    run = Anim(0.5)
    run.rot("leg L", [(0, 50), (0.25, -45), (0.5, 50)]).rot("leg R", [(0, -45), (0.25, 50), (0.5, -45)])
    run.rot("foot L", [(0, 20), (0.25, -40), (0.5, 20)]).rot("foot R", [(0, -40), (0.25, 20), (0.5, -40)])
    run.rot("body", [(0, -22), (0.125, -26), (0.25, -22), (0.375, -26), (0.5, -22)])
    run.rot("head", [(0, 10), (0.25, 6), (0.5, 10)]).rot("jaw", [(0, -16), (0.125, -24), (0.25, -16), (0.375, -24), (0.5, -16)])
    run.rot("arm L", [(0, -60), (0.25, 70), (0.5, -60)]).rot("arm R", [(0, 70), (0.25, -60), (0.5, 70)])
    run.show("eye", [(0, "angry")])
    plant(rig, run, [i * 0.0625 for i in range(9)], feet, ground=ground,
          lift=lambda t: 0.16 * math.sin(math.pi * ((t / 0.25) % 1.0)))
    rig.animation("run", run)

    hit = Anim(0.6)
    hit.rot("body", [(0, 0), (0.15, 14), (0.3, -24), (0.6, -4)])
    hit.rot("head", [(0, 0), (0.15, 10), (0.3, -10), (0.6, 0)]).rot("jaw", [(0, 0), (0.15, -30), (0.3, -34), (0.6, -6)])
    hit.rot("arm L", [(0, 10), (0.15, 150), (0.3, 30), (0.6, 12)]).rot("arm R", [(0, -10), (0.15, 130), (0.3, 10), (0.6, -8)])
    hit.rot("leg L", [(0, 8), (0.3, 24), (0.6, 8)]).rot("leg R", [(0, -8), (0.3, -20), (0.6, -8)])
    hit.show("eye", [(0, "angry")])
    plant(rig, hit, [0, 0.15, 0.3, 0.45, 0.6], feet, ground=ground)
    rig.animation("hit", hit)

    die = Anim(0.9)
    die.rot("bone", [(0, 0), (0.12, 8), (0.5, 88), (0.65, 82), (0.78, 88), (0.9, 88)])
    die.move("bone", [(0, (0, 0)), (0.12, (0, 0.08)), (0.5, (-0.2, -0.12)), (0.65, (-0.2, -0.05)),
                      (0.78, (-0.2, -0.12)), (0.9, (-0.2, -0.12))])
    die.rot("arm L", [(0, 10), (0.12, 140), (0.5, 100), (0.9, 90)]).rot("arm R", [(0, -10), (0.12, 150), (0.5, 110), (0.9, 100)])
    die.rot("leg L", [(0, 8), (0.5, 40), (0.9, 30)]).rot("leg R", [(0, -8), (0.5, 20), (0.9, 14)])
    die.rot("jaw", [(0, 0), (0.12, -30), (0.9, -24)])
    die.show("eye", [(0, "open"), (0.12, "dead")]).show("pupil", [(0, "pupil"), (0.12, None)])
    rig.animation("die", die)
    return rig


# --- the treasure chest -------------------------------------------------------------------

def chest_rig():
    """About 5 units wide and 4 tall, resting on y = -2; the lid hinges at the back."""
    rig = Rig("chest", default_mix=0.0)
    wood, wood_dark, band, gold = "#9c5b2e", "#6d3b1b", "#f2b233", "#ffd54a"
    rig.bone("root")
    rig.bone("base", "root", y=-2.0)
    rig.bone("lid", "base", x=-2.4, y=2.6, length=4.8)  # the hinge, back top edge
    rig.bone("treasure", "base", y=2.2)
    rig.bone("shine", "base", y=2.6)
    rig.bone("coin 1", "treasure", x=-0.9)
    rig.bone("coin 2", "treasure", x=0.2)
    rig.bone("coin 3", "treasure", x=1.1)
    rig.bone("sparkle 1", "root", x=-1.6, y=1.0)
    rig.bone("sparkle 2", "root", x=1.7, y=1.6)

    rig.slot("glow", "shine", "#fff3b0", {"glow": glow(0, 0.6, 3.4, "#fff3b0cc", "#fff3b000")}, shown="")
    rig.slot("lid inside", "lid", wood_dark, {"inside": polygon([(2.4 + 2.3 * math.cos(math.radians(a)), 1.15 * math.sin(math.radians(a)))
                                                                 for a in range(180, -1, -15)])})
    rig.slot("coin 1", "coin 1", gold, {"coin": circle(0, 0, 0.45, outline=0.1, outline_color="#c78a00")}, shown="")
    rig.slot("coin 2", "coin 2", gold, {"coin": circle(0, 0, 0.5, outline=0.1, outline_color="#c78a00")}, shown="")
    rig.slot("coin 3", "coin 3", "#4fc3f7", {"gem": polygon([(0, -0.45), (0.4, 0), (0, 0.45), (-0.4, 0)],
                                                            outline=0.08, outline_color="#0277bd")}, shown="")
    rig.slot("box", "base", wood, {"box": polygon([(-2.5, 0), (2.5, 0), (2.5, 2.6), (-2.5, 2.6)],
                                                  outline=0.18, outline_color="#4e2a12")})
    rig.slot("planks", "base", wood_dark, {"planks": stroke([(-2.3, 1.3), (2.3, 1.3)], 0.1)})
    rig.slot("bands", "base", band, {"bands": stroke([(-1.6, 0.1), (-1.6, 2.5)], 0.32)})
    rig.slot("bands 2", "base", band, {"bands": stroke([(1.6, 0.1), (1.6, 2.5)], 0.32)})
    rig.slot("lid", "lid", wood, {"lid": polygon([(-0.1, 0)] + [(2.4 + 2.5 * math.cos(math.radians(a)),
                                                                 0.0 + 1.3 * math.sin(math.radians(a)))
                                                                for a in range(180, -1, -15)] + [(4.9, 0)],
                                                 outline=0.18, outline_color="#4e2a12")})
    rig.slot("lid bands", "lid", band, {"bands": stroke([(0.8, 0.1), (0.8, 1.12)], 0.32)})
    rig.slot("lid bands 2", "lid", band, {"bands": stroke([(4.0, 0.1), (4.0, 1.12)], 0.32)})
    rig.slot("lock", "base", gold, {"lock": polygon([(-0.4, 1.9), (0.4, 1.9), (0.4, 2.75), (-0.4, 2.75)],
                                                    outline=0.08, outline_color="#a86d00")})
    rig.slot("keyhole", "base", "#3e2410", {"keyhole": circle(0, 2.35, 0.13)})
    rig.slot("sparkle 1", "sparkle 1", "#ffffff", {"sparkle": polygon([(0, 0.4), (0.1, 0.1), (0.4, 0), (0.1, -0.1), (0, -0.4),
                                                                      (-0.1, -0.1), (-0.4, 0), (-0.1, 0.1)])}, shown="")
    rig.slot("sparkle 2", "sparkle 2", "#ffffff", {"sparkle": polygon([(0, 0.4), (0.1, 0.1), (0.4, 0), (0.1, -0.1), (0, -0.4),
                                                                      (-0.1, -0.1), (-0.4, 0), (-0.1, 0.1)])}, shown="")

    rig.skin("bo 0")
    charred = OrderedDict((s["name"], {"color": "#2d2621"}) for s in rig.slots)
    for name in ("bands", "bands 2", "lid bands", "lid bands 2", "lock"):
        charred[name] = {"color": "#4a403a"}
    charred["glow"] = {"attachment": None}
    rig.skin("burnt", charred)

    closed = Anim(2.0)
    closed.rot("lid", [(0, 0), (1.6, 0), (1.7, 3), (1.8, 0), (1.9, 2), (2.0, 0)])
    closed.scale("sparkle 2", [(0, (0.2, 0.2)), (1.0, (0.2, 0.2)), (1.2, (1.0, 1.0)), (1.4, (0.2, 0.2))])
    closed.show("sparkle 2", [(0, None), (1.0, "sparkle"), (1.4, None)])
    rig.animation("hom cho", closed)

    opening = Anim(0.6)
    opening.rot("lid", [(0, 0), (0.08, -4), (0.4, 118), (0.5, 104), (0.6, 110)])
    opening.move("treasure", [(0, (0, -0.6)), (0.3, (0, -0.6)), (0.5, (0, 0.95)), (0.6, (0, 0.75))])
    opening.scale("shine", [(0, (0.2, 0.2)), (0.25, (0.3, 0.3)), (0.6, (1, 1))])
    opening.show("glow", [(0, None), (0.2, "glow")])
    for name in ("coin 1", "coin 2", "coin 3"):
        opening.show(name, [(0, None), (0.3, "coin" if name != "coin 3" else "gem")])
    opening.scale("base", [(0, (1, 1)), (0.08, (1.04, 0.94)), (0.3, (0.98, 1.03)), (0.6, (1, 1))])
    rig.animation("hom mo", opening)

    opened = Anim(1.2)
    opened.rot("lid", [(0, 110), (0.6, 108), (1.2, 110)])
    opened.move("treasure", [(0, (0, 0.75)), (0.6, (0, 0.9)), (1.2, (0, 0.75))])
    opened.scale("shine", [(0, (1, 1)), (0.6, (1.12, 1.12)), (1.2, (1, 1))])
    opened.show("glow", [(0, "glow")])
    for name in ("coin 1", "coin 2"):
        opened.show(name, [(0, "coin")])
    opened.show("coin 3", [(0, "gem")])
    opened.rot("coin 3", [(0, -10), (0.6, 10), (1.2, -10)])
    for name, at in (("sparkle 1", 0.0), ("sparkle 2", 0.6)):
        opened.show(name, [(0, "sparkle")])
        opened.scale(name, [(0, (0.2 if at else 1, 0.2 if at else 1)), (0.3, (0.6, 0.6)),
                            (0.6, (1 if at else 0.2, 1 if at else 0.2)), (0.9, (0.6, 0.6)),
                            (1.2, (0.2 if at else 1, 0.2 if at else 1))])
        opened.rot(name, [(0, 0), (1.2, 90)], curve="linear")
    rig.animation("hom mo2", opened)
    return rig


# --- effects ------------------------------------------------------------------------------

def flame_points(height, width):
    """A teardrop flame standing on its bone's origin, pointing along +x (the bone)."""
    pts = [(-0.35 * width * math.sin(math.pi * i / 12), 0.5 * width * math.cos(math.pi * i / 12)) for i in range(13)]
    pts += [(height * 0.35, -0.42 * width), (height * 0.7, -0.18 * width), (height, 0.0),
            (height * 0.7, 0.16 * width), (height * 0.35, 0.42 * width)]
    return pts


def fire_rig():
    """Flames over a body 10 units tall: the base at y = -5, tips up to about +5."""
    rig = Rig("fire")
    rig.bone("root")
    rig.bone("glow", "root", y=-1.0)
    layout = [(-1.6, -5.0, 6.2, 2.4, "#e53935"), (1.5, -5.0, 6.8, 2.4, "#e53935"), (0.0, -5.0, 9.2, 3.2, "#fb8c00"),
              (-0.9, -4.8, 6.2, 2.2, "#ffb300"), (0.9, -4.8, 5.4, 2.0, "#ffb300"), (0.0, -4.8, 4.4, 1.8, "#fff176")]
    rig.slot("glow", "glow", "#ffffff", {"glow": glow(0, 0, 6.5, "#ff9800aa", "#ff572200")})
    for i, (x, y, h, w, colour) in enumerate(layout):
        name = "flame %d" % (i + 1)
        rig.bone(name, "root", x=x, y=y, rotation=90, length=h)
        rig.slot(name, name, colour, {"flame": polygon(flame_points(h, w))})
    rig.bone("ember 1", "root", x=-1.0, y=-2.0)
    rig.bone("ember 2", "root", x=1.2, y=-1.0)
    for n in (1, 2):
        rig.slot("ember %d" % n, "ember %d" % n, "#ffe082", {"ember": circle(0, 0, 0.28)})

    fire = Anim(0.6, curve="smooth")
    for i in range(len(layout)):
        name = "flame %d" % (i + 1)
        phase = (i * 0.37) % 1.0
        keys = []
        for k in range(5):
            t = 0.6 * k / 4
            s = 1.0 + 0.16 * math.sin(2 * math.pi * (k / 4 + phase))
            keys.append((t, (s, 2.0 - s)))
        fire.scale(name, keys)
        fire.rot(name, [(0.6 * k / 4, 6 * math.sin(2 * math.pi * (k / 4 + phase + 0.25))) for k in range(5)])
    fire.scale("glow", [(0, (1, 1)), (0.3, (1.1, 1.1)), (0.6, (1, 1))])
    fire.move("ember 1", [(0, (0, 0)), (0.6, (-0.6, 6.5))], curve="linear")
    fire.move("ember 2", [(0, (0, -1.5)), (0.6, (0.8, 5.0))], curve="linear")
    fire.color("ember 1", [(0, "#ffe082ff"), (0.6, "#ff6f0000")])
    fire.color("ember 2", [(0, "#ffe082ff"), (0.6, "#ff6f0000")])
    rig.animation("fire", fire)
    return rig


def star_points(outer, inner):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.pi / 2 + i * math.pi / 5
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


def stars_rig():
    """Stars circling over a dazed head: an orbit 4 units across, centred on the origin."""
    rig = Rig("stars")
    rig.bone("root")
    count = 4
    for i in range(count):
        rig.bone("star %d" % (i + 1), "root")
        rig.slot("star %d" % (i + 1), "star %d" % (i + 1), "#ffeb3b",
                 {"star": polygon(star_points(0.55, 0.24), outline=0.06, outline_color="#f57f17")})
    spin = Anim(0.8)
    steps = 16
    for i in range(count):
        name = "star %d" % (i + 1)
        keys = []
        for k in range(steps + 1):
            a = 2 * math.pi * (k / steps + i / count)
            keys.append((0.8 * k / steps, (2.0 * math.cos(a), 0.6 * math.sin(a))))
        spin.move(name, keys, curve="linear")
        spin.scale(name, [(0.8 * k / steps, (0.75 - 0.25 * math.sin(2 * math.pi * (k / steps + i / count)),) * 2)
                          for k in range(steps + 1)], curve="linear")
        spin.rot(name, [(0, 0), (0.8, -360)], curve="linear")
    rig.animation("stars", spin)
    return rig


def blast_rig():
    """A bomb blast around the origin: flash, fireball, shock ring, sparks, smoke; 0.7 s."""
    rig = Rig("blast")
    rig.bone("root")
    rig.bone("flash", "root")
    rig.bone("ball", "root")
    rig.bone("ring", "root")
    sparks = 8
    for i in range(sparks):
        rig.bone("spark %d" % (i + 1), "root", rotation=i * 360 / sparks + 10)
    for i in range(3):
        rig.bone("smoke %d" % (i + 1), "root", x=(-1.5, 0.3, 1.6)[i], y=(0.3, 1.2, -0.2)[i])

    for i in range(3):
        rig.slot("smoke %d" % (i + 1), "smoke %d" % (i + 1), "#5d5d5d", {"puff": circle(0, 0, 1.6)})
    rig.slot("flash", "flash", "#ffffff", {"flash": glow(0, 0, 9, "#fffde7ff", "#ffeb3b00")})
    rig.slot("ball", "ball", "#ffffff", {"ball": glow(0, 0, 4, "#ffeb3bff", "#ff5722cc")})
    rig.slot("ball core", "ball", "#fff9c4", {"core": circle(0, 0, 1.8)})
    for i in range(sparks):
        rig.slot("spark %d" % (i + 1), "spark %d" % (i + 1), "#ffca28", {"spark": stroke([(0, 0), (1.2, 0)], 0.35)})
    rig.slot("ring", "ring", "#fff3e0", {"ring": stroke([(math.cos(a) * 3, math.sin(a) * 3) for a in
                                                        [i * math.pi / 16 for i in range(32)]], 0.4, closed=True)})

    blast = Anim(0.7)
    blast.scale("flash", [(0, (0.3, 0.3)), (0.08, (1.0, 1.0)), (0.3, (1.2, 1.2))])
    blast.color("flash", [(0, "#ffffffff"), (0.08, "#ffffffff"), (0.3, "#ffffff00")])
    blast.scale("ball", [(0, (0.2, 0.2)), (0.12, (1.0, 1.0)), (0.45, (1.3, 1.3)), (0.7, (0.6, 0.6))])
    blast.color("ball", [(0, "#ffffffff"), (0.25, "#ffffffff"), (0.55, "#ffffff00")])
    blast.color("ball core", [(0, "#fff9c4ff"), (0.2, "#ffb300ff"), (0.5, "#e6510000")])
    blast.scale("ring", [(0, (0.2, 0.2)), (0.45, (2.6, 2.6))], curve="linear")
    blast.color("ring", [(0, "#fff3e0ff"), (0.45, "#fff3e000")])
    for i in range(sparks):
        name = "spark %d" % (i + 1)
        reach = 5.5 + (i % 3) * 1.2
        blast.move(name, [(0, (0, 0)), (0.5, (reach * math.cos(math.radians(i * 45 + 10)),
                                              reach * math.sin(math.radians(i * 45 + 10))))])
        blast.color(name, [(0, "#ffe082ff"), (0.35, "#ff8f00ff"), (0.55, "#ff6f0000")])
    for i in range(3):
        name = "smoke %d" % (i + 1)
        blast.scale(name, [(0, (0.2, 0.2)), (0.2, (0.5, 0.5)), (0.7, (1.5, 1.5))])
        blast.move(name, [(0, (0, 0)), (0.7, (0.3 * (i - 1), 2.2))])
        blast.color(name, [(0, "#4a4a4a00"), (0.3, "#4a4a4add"), (0.7, "#7a7a7a00")])
    rig.animation("blast", blast)
    return rig


def main():
    os.makedirs(OUT, exist_ok=True)
    for build in (hero_rig, princess_rig, monster_rig, chest_rig, fire_rig, stars_rig, blast_rig):
        build().write()


if __name__ == "__main__":
    main()
