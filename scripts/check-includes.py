#!/usr/bin/env python3
"""Checks that the sub-folders of src/ include each other one way only.

Builds the graph of sub-folders from the #include "..." lines under src/ (a folder includes
another when one of its files includes a file of the other) and fails when the graph has a
cycle, naming it, or when a folder includes one that is not below it in the layer order of
docs/ARCHITECTURE.md ("Layers inside a component"), naming the files. Components without a row
there are not checked.

The files directly in a component's folder count twice: its headers (`render/*.h`) and its
sources (`render/*.cpp`) are separate layers, so the component's entry and shared state can be
the lowest layer while the pass that drives the sub-folders is the highest.

    scripts/check-includes.py              check the tree
    scripts/check-includes.py --self-test  check that a planted cycle and a planted upward
                                           include are caught
"""

import os
import re
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LAYER_ROW = re.compile(r"^\|\s*`([a-z_]+)`\s*\|(.*)\|\s*$")


def unit(path):
    """The folder a file (relative to src/) belongs to: `comp/sub`, `comp/*.h` or `comp/*.cpp`."""
    parts = path.split("/")
    if len(parts) >= 3:
        return parts[0] + "/" + parts[1]
    if len(parts) == 2:
        return parts[0] + ("/*.h" if parts[1].endswith(".h") else "/*.cpp")
    return path


def include_edges(src):
    """(from folder, to folder) -> the include lines that make the edge, within one component."""
    edges = {}
    for directory, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            with open(path, encoding="utf-8") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if not os.path.exists(os.path.join(src, target)):
                        continue  # a file of a library or of the build tree
                    a, b = unit(rel), unit(target)
                    if a != b and a.split("/")[0] == b.split("/")[0]:
                        edges.setdefault((a, b), []).append(f"{rel} includes {target}")
    return edges


def layer_orders(architecture):
    """component -> {folder: layer}, from the rows `| `comp` | a < b c < d |` of the section
    "Layers inside a component". A folder is named without its component (`text`), or as
    `*.h` / `*.cpp` for the files directly in the component's folder."""
    orders = {}
    in_section = False
    with open(architecture, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                in_section = "Layers inside a component" in line
                continue
            m = LAYER_ROW.match(line.strip()) if in_section else None
            if not m:
                continue
            component, cells = m.group(1), m.group(2).split("|")[0]
            order = {}
            for level, layer in enumerate(cells.split("<")):
                for folder in re.findall(r"`([^`]+)`", layer):
                    order[component + "/" + folder] = level
            orders[component] = order
    return orders


def find_cycle(nodes, edges):
    """One cycle of the graph as a list of folders (first repeated last), or None."""
    succ = {n: sorted(b for (a, b) in edges if a == n) for n in nodes}
    state = {}  # 1 on the current path, 2 done
    path = []

    def visit(n):
        state[n] = 1
        path.append(n)
        for m in succ.get(n, []):
            if state.get(m) == 1:
                return path[path.index(m):] + [m]
            if m not in state:
                found = visit(m)
                if found:
                    return found
        path.pop()
        state[n] = 2
        return None

    for n in sorted(nodes):
        if n not in state:
            found = visit(n)
            if found:
                return found
    return None


def check(src, architecture):
    """The faults of the tree, as lines; empty when it follows the rules."""
    orders = layer_orders(architecture)
    # Only the components whose layers the document gives are held to them.
    edges = {e: lines for e, lines in include_edges(src).items() if e[0].split("/")[0] in orders}
    faults = []
    nodes = {a for a, _ in edges} | {b for _, b in edges}
    cycle = find_cycle(nodes, edges)
    if cycle:
        faults.append("include cycle: " + " -> ".join(cycle))
        for a, b in zip(cycle, cycle[1:]):
            faults.append(f"  {edges[(a, b)][0]}")
    unplaced = set()
    for (a, b), lines in sorted(edges.items()):
        order = orders[a.split("/")[0]]
        unplaced.update(folder for folder in (a, b) if folder not in order)
        if a in order and b in order and order[b] >= order[a]:
            faults.append(f"{a} includes {b}, which is not below it:")
            faults.extend(f"  {line}" for line in lines)
    where = os.path.relpath(architecture, ROOT)
    faults.extend(f"{folder} has no layer in {where}" for folder in sorted(unplaced))
    return faults


def self_test():
    """Plants a cycle and an upward include in a small tree and checks both are reported."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "src")
        files = {
            "comp/top.h": "",
            "comp/low/a.h": '#include "comp/top.h"\n',
            "comp/high/b.h": '#include "comp/low/a.h"\n',
        }
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(src, rel)), exist_ok=True)
            with open(os.path.join(src, rel), "w", encoding="utf-8") as f:
                f.write(text)
        architecture = os.path.join(tmp, "ARCHITECTURE.md")
        with open(architecture, "w", encoding="utf-8") as f:
            f.write("## Layers inside a component\n\n| `comp` | `*.h` < `low` < `high` |\n")
        ok = True
        if check(src, architecture):
            print("self-test: a sound tree was reported:", check(src, architecture))
            ok = False
        with open(os.path.join(src, "comp/low/a.h"), "a", encoding="utf-8") as f:
            f.write('#include "comp/high/b.h"\n')
        faults = check(src, architecture)
        if not any(x.startswith("include cycle: comp/high -> comp/low -> comp/high") for x in faults):
            print("self-test: the planted cycle was not named:", faults)
            ok = False
        if "comp/low includes comp/high, which is not below it:" not in faults:
            print("self-test: the upward include was not named:", faults)
            ok = False
        print("self-test " + ("passed" if ok else "FAILED"))
        return 0 if ok else 1


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if sys.argv[1:]:
        print(__doc__)
        return 2
    faults = check(os.path.join(ROOT, "src"), os.path.join(ROOT, "docs", "ARCHITECTURE.md"))
    for line in faults:
        print(line)
    if faults:
        print("check-includes: the sub-folder includes do not follow docs/ARCHITECTURE.md")
        return 1
    print("check-includes: sub-folder includes follow the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
