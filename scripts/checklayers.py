#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder that is not below its own.

Headers are included by their bare name, so each name is looked up in the folder that
holds it. A folder may include its own headers and those of the folders below it.

    scripts/checklayers.py [root]
"""
import pathlib
import re
import sys

# Each folder with the folders right below it; what lies below those is below it too. A
# file belongs to the deepest folder listed here that holds it.
BELOW = {
    "core": [],
    "vision": [],
    "net": ["core", "vision"],
    "engine/circles": ["core", "vision"],
    "engine/compare": ["engine/circles"],
    "engine/library": ["engine/compare"],
    "viewer": ["net", "engine/library"],
    "interfaces/modules": ["viewer"],
    "interfaces/station": ["interfaces/modules"],
    "modelui": ["interfaces/station"],
    "settings": ["modelui"],
    "app": ["settings"],
    "platform": ["interfaces/station"],
    "host": ["app"],
}
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folders_below():
    below = {}

    def collect(folder):
        if folder not in below:
            below[folder] = set()
            for lower in BELOW[folder]:
                below[folder] |= {lower} | collect(lower)
        return below[folder]

    for folder in BELOW:
        collect(folder)
    return below


def folder_of(relative, below):
    parts = relative.parts[:-1]
    for depth in range(len(parts), 0, -1):
        candidate = "/".join(parts[:depth])
        if candidate in below:
            return candidate
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    below = folders_below()
    sources = {}
    for path in root.rglob("*"):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        folder = folder_of(path.relative_to(root), below)
        if folder is not None:
            sources[path] = folder
    header_folder = {path.name: folder for path, folder in sources.items() if path.suffix != ".cpp"}

    faults = []
    for path, folder in sorted(sources.items()):
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = header_folder.get(pathlib.PurePosixPath(match.group(1)).name)
            if target is None or target == folder:
                continue
            if target not in below[folder]:
                faults.append(f"{path.relative_to(root)}:{number}: {folder}/ includes "
                              f"{match.group(1)} of {target}/, which is not below it")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) reach a folder not below their own", file=sys.stderr)
        return 1
    print(f"{len(sources)} files include only their own folder and the folders below it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
