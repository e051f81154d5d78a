#!/usr/bin/env python3
"""Lays out the farm's edges in assets/scenes/Game.json: the ground past the farm, the fences
between the farm and its four gated areas, the woods walls around everything, the roads' corridors,
the lake along the south side, the lantern posts and the obstacles in the areas; and the rectangles
of the walkable-area map (assets/prefabs/WalkableMap.json). Rerun after changing the layout below,
then run scripts/format-scene on both files."""
import json, math, random, sys

SCENE = "assets/scenes/Game.json"
NAV_PREFAB = "assets/prefabs/WalkableMap.json"

# Walkable regions (x0, x1, z0, z1): the farm, then the areas behind gates 1..4.
FARM = (-17.5, 21.0, -9.4, 18.5)
AREAS = {
    1: (-22.0, -9.5, -22.0, -9.4),   # south-west, kind 2, gates on its north side
    2: (-9.5, 6.0, -22.0, -9.4),     # south, kind 3
    3: (-32.0, -17.5, 1.4, 18.5),    # west, kind 4, gates on its east side
    4: (21.0, 36.0, 1.4, 18.5),      # east, kind 5, gates on its west side
}
# Gate centres (axis of the fence line, position along it): the gates' own wings fill +-4 there.
GATES = {1: [("x", -9.4, -17.0), ("x", -9.4, -12.0)], 2: [("x", -9.4, -7.0), ("x", -9.4, -2.0)],
         3: [("z", -17.5, 5.0), ("z", -17.5, 12.0)], 4: [("z", 21.0, 6.5), ("z", 21.0, 13.0)]}
# Which way each area lies from its gates.
AREA_SIDE = {1: -1, 2: -1, 3: -1, 4: +1}
ROAD_Z = -1.4
ROAD_HALF = 1.6
ROAD_END = 80.0
GATE_HALF = 4.0
# The roads leave the farm itself: east from x = 21, west from x = -17.5.
ROADS = [(FARM[1], ROAD_END), (-ROAD_END, FARM[0])]
LAKE = (6.0, 80.0, -40.0, -9.4)

rng = random.Random(15)


def r3(v):
    return [round(float(a), 3) for a in v]


def wall(name, x0, z0, x1, z1, thick=0.6, kinematic=True):
    """An unseen box along a segment. Kinematic ones (the outer edges, just outside the walkable-area
    map's own rectangles) stop the player without being carved into the monsters' map; static ones
    (the fences between the farm and its areas) are carved, so monsters pass only where gates open."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sx = max(abs(x1 - x0), thick)
    sz = max(abs(z1 - z0), thick)
    fields = {"size": r3([sx, 2.5, sz]), "center": [0, 1.25, 0]}
    if kinematic:
        fields["kinematic"] = True
    return {"name": name, "position": r3([cx, 0, cz]), "components": [{"type": "BoxCollider", "fields": fields}]}


def subtract(lo, hi, holes):
    """Pieces of [lo, hi] left after cutting the given (a, b) holes."""
    pieces, cur = [], lo
    for a, b in sorted(holes):
        if a > cur:
            pieces.append((cur, min(a, hi)))
        cur = max(cur, b)
    if cur < hi:
        pieces.append((cur, hi))
    return [(a, b) for a, b in pieces if b - a > 0.05]


def side_fence(prefix, x, lo, hi):
    """Sprites of a fence running north-south: sprites always face the view, so such a fence is
    drawn as short pieces a unit apart, each narrowed as if seen from its end (as the field's is)."""
    n = max(1, int(round(hi - lo)))
    step = (hi - lo) / n
    return [{"name": f"{prefix}_{i}", "position": r3([x, 0, lo + step * (i + 0.5)]), "scale": [0.6, 1, 1],
             "components": [{"type": "SpriteRenderer", "fields": {"sprite": "fence"}}]} for i in range(n)]


def fence_run(prefix, axis, fixed, lo, hi, out_walls, out_sprites):
    """A visible fence: one collider, and sprites 3 units wide (east-west) or side pieces (north-south)."""
    if axis == "x":
        out_walls.append(wall(prefix, lo, fixed, hi, fixed, 0.4, kinematic=False))
    else:
        out_walls.append(wall(prefix, fixed, lo, fixed, hi, 0.4, kinematic=False))
        out_sprites += side_fence(prefix, fixed, lo, hi)
        return
    n = max(1, int(round((hi - lo) / 3)))
    step = (hi - lo) / n
    for i in range(n):
        c = lo + step * (i + 0.5)
        out_sprites.append({"name": f"{prefix}_{i}", "position": r3([c, 0, fixed]), "scale": r3([step, 1, 1]),
                            "components": [{"type": "SpriteRenderer", "fields": {"sprite": "fence"}}]})


def side_gate_fences():
    """The fence wings of the gates on north-south lines, drawn as side pieces (the prefab's wide wing
    sprites are switched off for these gates; their colliders stay)."""
    out = []
    for k, gl in GATES.items():
        for n, (ax, fixed, along) in enumerate(gl, start=1):
            if ax == "z":
                out += side_fence(f"Gate{k}_{n}WingSouth", fixed, along - GATE_HALF, along - 1.0)
                out += side_fence(f"Gate{k}_{n}WingNorth", fixed, along + 1.0, along + GATE_HALF)
    return out


def shrink_field(objs):
    """The field's tilled patch holds the one row of kind 1 plots (the other kinds grow in the areas)."""
    ground = next(o for o in objs if o["name"] == "Ground")
    for c in ground["children"]:
        for k in c.get("components", []):
            if c["name"] == "FieldBorder":
                c["position"] = [4, 0.01, 6]
                k["fields"]["size"] = [8, 0, 4]
            elif c["name"] == "FieldSoil":
                c["position"] = [4, 0.02, 5.9]
                k["fields"]["size"] = [6, 0, 2.2]
    surfaces = next(o for o in objs if o["name"] == "Surfaces")
    for c in surfaces["children"]:
        if c["name"] == "FieldSoil":
            c["position"] = [4, 0.5, 6]
            for k in c["components"]:
                if k["type"] == "BoxCollider":
                    k["fields"]["size"] = [8, 1, 4]
    field = next(o for o in objs if o["name"] == "Field")
    fence = next(c for c in field["children"] if c["name"] == "Fence")
    fence["children"] = [c for c in fence["children"] if not (c["name"].startswith("East") and c["position"][2] > 8)]


def tree(name, x, z, s, dark=False, low=False):
    # Low growth where it stands between the camera and the player (south of a walkable edge).
    sprite = rng.choice(["bush", "bush2"] if low else ["tree", "tree2", "tree3"])
    sx = s if rng.random() < 0.5 else -s
    f = {"sprite": sprite}
    if dark:
        f["color"] = "#8a9a8a"
    return {"name": name, "position": r3([x, 0, z]), "scale": r3([sx, s, 1]),
            "components": [{"type": "SpriteRenderer", "fields": f}]}


def regions():
    return [FARM] + [AREAS[k] for k in sorted(AREAS)]


def region_of(x, z):
    for i, (x0, x1, z0, z1) in enumerate(regions()):
        if x0 < x < x1 and z0 < z < z1:
            return i
    return None


def on_road(x, z, margin=0.0):
    return abs(z - ROAD_Z) < ROAD_HALF + margin and any(a - margin <= x <= b + margin for a, b in ROADS)


def inside_any(x, z, margin):
    for x0, x1, z0, z1 in regions():
        if x0 - margin < x < x1 + margin and z0 - margin < z < z1 + margin:
            return True
    return on_road(x, z, margin)


def runs(items):
    """Consecutive equal classes merged: [(cls, lo, hi)]."""
    out = []
    for cls, lo, hi in items:
        if out and out[-1][0] == cls and abs(out[-1][2] - lo) < 1e-6:
            out[-1] = (cls, out[-1][1], hi)
        else:
            out.append((cls, lo, hi))
    return out


def build():
    walls, fences, trees = [], [], []
    edges = []  # (axis, fixed, lo, hi, outward sign) of the outer boundary
    regs = regions()
    for ri, (x0, x1, z0, z1) in enumerate(regs):
        sides = [("x", z0, x0, x1, -1), ("x", z1, x0, x1, +1), ("z", x0, z0, z1, -1), ("z", x1, z0, z1, +1)]
        for axis, fixed, lo, hi, nrm in sides:
            cells, n = [], max(1, int(round((hi - lo) / 0.25)))
            for j in range(n):
                a, b = lo + (hi - lo) * j / n, lo + (hi - lo) * (j + 1) / n
                m = (a + b) / 2
                px, pz = (m, fixed + nrm * 0.3) if axis == "x" else (fixed + nrm * 0.3, m)
                other = region_of(px, pz)
                if on_road(px, pz):
                    cls = "open"
                elif other is None:
                    cls = "wall"
                elif other < ri:
                    cls = "open"  # the other region draws the shared line
                else:
                    gated = [g for k, gl in GATES.items() for g in gl if g[0] == axis and abs(g[1] - fixed) < 0.01]
                    cls = "open" if any(abs(m - g[2]) < GATE_HALF for g in gated) else "fence"
                cells.append((cls, a, b))
            for cls, a, b in runs(cells):
                if cls == "wall":
                    edges.append((axis, fixed, a, b, nrm))
                elif cls == "fence":
                    fence_run(f"Fence{len(walls)}", axis, fixed, a, b, walls, fences)
    # The roads' corridors out to the end of the road, closed there.
    for a, b in ROADS:
        edges.append(("x", ROAD_Z - ROAD_HALF, a, b, -1))
        edges.append(("x", ROAD_Z + ROAD_HALF, a, b, +1))
        end = b if b > 0 else a
        edges.append(("z", end, ROAD_Z - ROAD_HALF, ROAD_Z + ROAD_HALF, 1 if end > 0 else -1))

    lake = LAKE
    for i, (axis, fixed, lo, hi, nrm) in enumerate(edges):
        if axis == "x":
            walls.append(wall(f"Edge{i}", lo, fixed + nrm * 0.3, hi, fixed + nrm * 0.3))
        else:
            walls.append(wall(f"Edge{i}", fixed + nrm * 0.3, lo, fixed + nrm * 0.3, hi))
        # Two ragged rows of trees just outside the edge (bushes on south sides, none in the lake).
        length = hi - lo
        for row in range(2):
            n = max(1, int(length / 1.7))
            for j in range(n):
                t = lo + (j + rng.uniform(0.2, 0.8)) * length / n
                d = 0.7 + row * 1.5 + rng.uniform(-0.2, 0.3)
                if axis == "x":
                    x, z = t, fixed + nrm * d
                else:
                    x, z = fixed + nrm * d, t
                if inside_any(x, z, 0.3):
                    continue
                if lake[0] < x < lake[1] and lake[2] < z < lake[3]:
                    continue
                if nrm < 0 and axis == "x":
                    trees.append(tree(f"EdgeBush{len(trees)}", x, z, rng.uniform(1.0, 1.4), low=True))
                else:
                    trees.append(tree(f"EdgeTree{len(trees)}", x, z, rng.uniform(0.95, 1.35)))

    # Deep woods: big dark trees out to beyond what the camera sees, thinner with distance.
    deep = []
    step = 3.4
    ix = 0
    x = -ROAD_END - 36
    while x <= ROAD_END + 36:
        iz = 0
        z = -34.0
        while z <= 70:
            px, pz = x + rng.uniform(-1.1, 1.1), z + rng.uniform(-1.1, 1.1)
            in_lake = lake[0] - 1 < px < lake[1] and lake[2] < pz < lake[3] + 0.5
            # Nothing tall in the ten units south of a walkable place: the camera looks from there.
            shades = any(inside_any(px, pz + k, 1.0) for k in (2, 4, 6, 8, 10))
            if not inside_any(px, pz, 3.0) and not in_lake and not shades:
                near = inside_any(px, pz, 12)
                # Past a dozen units only every other tree, taller, still closing the view.
                if near:
                    deep.append(tree(f"Deep{len(deep)}", px, pz, rng.uniform(1.6, 2.4), True))
                elif ix % 2 == 0 and iz % 2 == 0 and inside_any(px, pz, 36):
                    deep.append(tree(f"Deep{len(deep)}", px, pz, rng.uniform(4.5, 6.5), True))
            z += step
            iz += 1
        x += step
        ix += 1

    # Ground past the farm: grass under the areas and roads, dark woods floor everywhere else.
    ground = []
    for k, (x0, x1, z0, z1) in AREAS.items():
        ground.append({"name": f"Area{k}Grass", "position": r3([(x0 + x1) / 2, -0.005, (z0 + z1) / 2]),
                       "components": [{"type": "MeshRenderer", "fields": {
                           "material": "grass2", "size": r3([x1 - x0 + 2, 0, z1 - z0 + 2]), "sortingOrder": -1}}]})
    for name, (a, b) in zip(("East", "West"), ROADS):
        ground.append({"name": "RoadVerge" + name, "position": r3([(a + b) / 2, -0.004, ROAD_Z]),
                       "components": [{"type": "MeshRenderer", "fields": {
                           "material": "grass2", "size": r3([b - a + 4, 0, 5]), "sortingOrder": -1}}]})
        far = b if b > 0 else a
        ground.append({"name": "RoadFar" + name, "position": r3([far - 7 * (1 if far > 0 else -1), 0.012, ROAD_Z]),
                       "components": [{"type": "MeshRenderer", "fields": {
                           "material": "path", "size": [16, 0, 1.6], "sortingOrder": 1}}]})
    # Woods floor in big pieces (lights rarely reach it, so it stays a few quads).
    for i, (x0, x1, z0, z1) in enumerate([(-130, 130, -70, -20), (-130, 130, 30, 110),
                                          (-130, -30, -20, 30), (30, 130, -20, 30), (-30, 30, -20, 30)]):
        ground.append({"name": f"WoodsFloor{i}", "position": r3([(x0 + x1) / 2, -0.02, (z0 + z1) / 2]),
                       "components": [{"type": "MeshRenderer", "fields": {
                           "material": "grass3", "size": r3([x1 - x0, 0, z1 - z0]), "sortingOrder": -2}}]})
    ground.append({"name": "Lake", "position": r3([(lake[0] + lake[1]) / 2, 0.01, (lake[2] + lake[3]) / 2]),
                   "components": [{"type": "MeshRenderer", "fields": {
                       "material": "water", "size": r3([lake[1] - lake[0], 0, lake[3] - lake[2]]), "sortingOrder": 1}},
                       {"type": "matScroll", "fields": {"ScrollX": 0.01, "ScrollY": 0.006}}]})
    walls.append(wall("LakeShore", lake[0], lake[3] - 0.2, lake[1], lake[3] - 0.2))
    return walls, fences, trees, deep, ground


# Obstacles inside the areas, by area: rocks and trees along the sides and back (never on the south
# edge, where a tree would stand between the camera and the player), and a low fence beyond the plots.
AREA_ROCKS = {1: [(-20.6, -11.0), (-10.6, -16.5), (-19.5, -20.6), (-13.0, -20.9)],
              2: [(3.8, -11.2), (-8.4, -19.8), (4.5, -20.5), (0.5, -17.8)],
              3: [(-30.8, 3.0), (-30.5, 16.8), (-24.0, 2.6), (-20.2, 17.3)],
              4: [(34.8, 2.8), (34.5, 16.8), (29.0, 3.0), (23.0, 17.2)]}
AREA_TREES = {1: [(-21.0, -14.0), (-10.4, -13.6)],
              2: [(4.8, -13.0), (-8.7, -16.0)],
              3: [(-31.0, 12.5), (-26.0, 17.6), (-31.2, 6.0)],
              4: [(35.0, 11.0), (31.5, 17.6), (35.2, 5.0)]}
# (x0, x1, z): a low fence along each row of plots, on a side the paths do not come from.
AREA_FENCES = {1: (-17.5, -11.5, -17.4), 2: (-7.5, -1.5, -17.4), 3: (-29.5, -23.5, 10.3), 4: (25.1, 31.1, 10.9)}


def area_obstacles():
    out = []
    for k in sorted(AREAS):
        for i, (x, z) in enumerate(AREA_ROCKS[k]):
            s = rng.uniform(1.05, 1.4)
            out.append({"name": f"Area{k}Rock{i}", "position": r3([x, 0, z]), "scale": r3([s, rng.uniform(0.95, 1.2), 1]),
                        "components": [{"type": "SpriteRenderer", "fields": {"sprite": "rock"}},
                                       {"type": "BoxCollider", "fields": {"size": [0.7, 0.5, 0.45],
                                                                          "center": [0, 0.25, 0]}}]})
        for i, (x, z) in enumerate(AREA_TREES[k]):
            t = tree(f"Area{k}Tree{i}", x, z, rng.uniform(0.95, 1.2))
            t["components"].append({"type": "BoxCollider", "fields": {"size": [0.6, 1.2, 0.5], "center": [0, 0.6, 0]}})
            out.append(t)
        x0, x1, z = AREA_FENCES[k]
        walls, sprites = [], []
        fence_run(f"Area{k}Fence", "x", z, x0, x1, walls, sprites)
        out += walls + sprites
    return out


def walkable_map():
    """The walkable-area map's ground: the farm, the four areas and the two roads' corridors, each the
    same rectangle the player walks in (the outer walls stand just outside it)."""
    def rect(name, x0, x1, z0, z1):
        return {"name": name, "position": r3([(x0 + x1) / 2, 0, (z0 + z1) / 2]),
                "components": [{"type": "NavWalkable", "fields": {"size": r3([x1 - x0, z1 - z0])}}]}
    out = [rect("Farm", *FARM)]
    out += [rect(f"Area{k}", *AREAS[k]) for k in sorted(AREAS)]
    for name, (a, b) in zip(("RoadEast", "RoadWest"), ROADS):
        out.append(rect(name, a, b, ROAD_Z - ROAD_HALF, ROAD_Z + ROAD_HALF))
    return out


def in_gateway(x, z):
    """The gate whose way (4.5 either side of the fence line, 1.8 along it from its middle) holds (x, z)."""
    for gl in GATES.values():
        for ax, fixed, along in gl:
            a, across = (x, z) if ax == "x" else (z, x)
            if abs(a - along) < 1.8 and abs(across - fixed) < 4.5:
                return ax, fixed, along
    return None


def clear_gateways(objs):
    """Moves the farm's own trees and rocks out of the ways to the gates: each slides along the gate's
    fence line to the nearest spot clear of every gateway, and off the line itself."""
    woods = next(o for o in objs if o["name"] == "Woods")
    moved = []
    placed = [(c["position"][0], c["position"][2]) for c in woods.get("children", [])
              if any(k["type"] == "BoxCollider" for k in c.get("components", []))
              and not in_gateway(c["position"][0], c["position"][2])]
    for c in woods.get("children", []):
        if not any(k["type"] == "BoxCollider" for k in c.get("components", [])):
            continue
        x, _, z = c["position"]
        hit = in_gateway(x, z)
        if not hit:
            continue
        ax, fixed, _ = hit
        a, across = (x, z) if ax == "x" else (z, x)
        if abs(across - fixed) < 0.8:
            across = fixed + (0.8 if across >= fixed else -0.8)
        for d in (0.1 * i for i in range(1, 200)):
            spots = [(a + d, across), (a - d, across)]
            spots = [(p, q) if ax == "x" else (q, p) for p, q in spots]
            free = [p for p in spots if not in_gateway(*p) and
                    all(math.hypot(p[0] - q[0], p[1] - q[1]) > 0.9 for q in placed)]
            if free:
                c["position"] = r3([free[0][0], 0, free[0][1]])
                placed.append(free[0])
                moved.append(c["name"])
                break
    return moved


def main():
    scene = json.load(open(SCENE))
    objs = scene["objects"]
    walls, fences, trees, deep, ground = build()
    names = {o["name"] for o in objs}
    for n in ("Edges", "DeepWoods"):
        if n in names:
            objs[:] = [o for o in objs if o["name"] != n]
    g = next(o for o in objs if o["name"] == "Ground")
    keep = {c["name"] for c in ground}
    g["children"] = [c for c in g["children"] if c["name"] not in keep] + ground
    i = next(i for i, o in enumerate(objs) if o["name"] == "Woods")
    objs.insert(i + 1, {"name": "Edges", "children": walls + fences + side_gate_fences() + trees + area_obstacles()})
    shrink_field(objs)
    objs.insert(i + 2, {"name": "DeepWoods", "children": deep})
    # Dirt paths from each area's gates to its plots.
    paths = []
    for k, gl in GATES.items():
        (ax, fixed, g1), (_, _, g2) = gl
        sd = AREA_SIDE[k]
        if ax == "x":  # gates on a south or north line: paths run into the area, then across
            paths += [(f"Area{k}Path1", g1, fixed + sd * 1.8, 1.4, 3.6),
                      (f"Area{k}Path2", g2, fixed + sd * 1.8, 1.4, 3.6),
                      (f"Area{k}PathCross", (g1 + g2) / 2, fixed + sd * 3.6, abs(g2 - g1) + 1.4, 1.4)]
        else:  # gates on a west or east line
            paths += [(f"Area{k}Path1", fixed + sd * 1.8, g1, 3.6, 1.4),
                      (f"Area{k}Path2", fixed + sd * 1.8, g2, 3.6, 1.4),
                      (f"Area{k}PathCross", fixed + sd * 3.6, (g1 + g2) / 2, 1.4, abs(g2 - g1) + 1.4)]
    g["children"] = [c for c in g["children"] if c["name"] not in {q[0] for q in paths}]
    for name, x, z, sx, sz in paths:
        g["children"].append({"name": name, "position": r3([x, 0.012, z]), "components": [
            {"type": "MeshRenderer", "fields": {"material": "path", "size": r3([sx, 0, sz]), "sortingOrder": 1}}]})
    # Lantern posts by the gates and in the areas; the shop's lantern purchase lights them with the others.
    posts = [(-14.5, -8.2), (-4.5, -8.2), (-16.3, 8.5), (19.7, 9.7), (19.3, -3.4), (-15.8, -3.4),
             (-18.4, -13.0), (-8.4, -13.0), (-22.2, 8.5), (26.2, 10.2)]
    lanterns = next(o for o in objs if o["name"] == "FarmLanterns")
    base = [c for c in lanterns["children"] if c["name"] in ("Post1", "Post2", "Post3")]
    template = base[0]
    lanterns["children"] = base
    shop = next(k for c in next(o for o in objs if o["name"] == "Cabin")["children"] if c["name"] == "Workbench"
                for k in c["components"] if k["type"] == "shopManager")["fields"]
    shop["lanterns"] = [x for x in shop["lanterns"] if not x.startswith("FarmLanterns/Post") or
                        x.split("/")[1] in ("Post1", "Post2", "Post3")]
    shop["lanternsOn"] = [x for x in shop["lanternsOn"] if x.split("/")[1] in ("Post1", "Post2", "Post3")]
    for i, (x, z) in enumerate(posts, start=4):
        post = json.loads(json.dumps(template))
        post["name"] = f"Post{i}"
        post["position"] = r3([x, 0, z])
        lanterns["children"].append(post)
        shop["lanterns"].append(f"FarmLanterns/Post{i}/Lit")
        shop["lanternsOn"].append(f"FarmLanterns/Post{i}/Lit")

    # The plots of kinds 2..5 stand in the areas behind gates 1..4.
    rows = {2: (-16.6, -15.6), 3: (-6.6, -15.6), 4: (-28.6, 8.5), 5: (26.0, 8.5)}
    field = next(o for o in objs if o["name"] == "Field")
    plots = next(c for c in field["children"] if c["name"] == "Plots")
    for c in plots["children"]:
        kind, n = c["name"][4:].split("_")
        if int(kind) in rows:
            x0, z = rows[int(kind)]
            c["position"] = r3([x0 + 1.4 * (int(n) - 1), 0, z])
    # Gates 3 on the west line, gates 4 on the east line, all off the roads and the ghoul's ways.
    gates = next(o for o in objs if o["name"] == "Gates")
    for c in gates["children"]:
        k, n = int(c["name"][4]), int(c["name"][6])
        ax, fixed, along = GATES[k][n - 1]
        c["position"] = r3([along, 0, fixed] if ax == "x" else [fixed, 0, along])
        if ax == "z":
            c["rotation"] = [0, 90, 0]
            c["overrides"] = [{"path": w, "component": "SpriteRenderer", "fields": {"enabled": False}}
                              for w in ("FenceLeft", "FenceRight")]
        else:
            c.pop("rotation", None)
            c.pop("overrides", None)
    moved = clear_gateways(objs)
    json.dump(scene, open(SCENE, "w"), indent=1)
    # The walkable-area map's rectangles; the dirt strips of the roads stay as they are.
    nav = json.load(open(NAV_PREFAB))
    nav["children"] = walkable_map() + [c for c in nav["children"] if c["name"].endswith(("Dirt", "Farm"))
                                        and not c["name"].startswith("Trail") and c["name"] != "Farm"]
    json.dump(nav, open(NAV_PREFAB, "w"), indent=1)
    if moved:
        print("moved out of the gateways: " + ", ".join(moved), file=sys.stderr)
    print(f"{len(walls)} walls, {len(fences)} fence pieces, {len(trees)} edge trees, {len(deep)} deep trees",
          file=sys.stderr)


main()
