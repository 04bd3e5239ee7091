#!/usr/bin/env python3
"""Keeps the key texts of a translation source as they stand, and lists what is untranslated.

    tskeys.py FILE.ts --update   write every key text's translation as its source text
    tskeys.py FILE.ts --check    the same, then list the messages without a finished
                                 translation; exit status 1 when there are any

The code reads some translated texts back as keys (the model table's column keys, the
form property naming the zoom window's form), so a translation of them would break it.
"""
import sys
import xml.etree.ElementTree as ET

KEY_TEXTS = {"modelID", "modelID_detect", "count", "image_zoom.ui"}


def keep_keys(root):
    changed = False
    for message in root.iter("message"):
        source = message.findtext("source")
        if source not in KEY_TEXTS:
            continue
        translation = message.find("translation")
        if translation.text != source or translation.attrib:
            translation.text = source
            translation.attrib.clear()
            changed = True
    return changed


def untranslated(root):
    missing = []
    for context in root.iter("context"):
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type")
            if kind in ("vanished", "obsolete"):
                continue
            if kind == "unfinished" or not (translation.text or "").strip():
                missing.append((context.findtext("name"), message.findtext("source")))
    return missing


def main(argv):
    if len(argv) != 3 or argv[2] not in ("--update", "--check"):
        print(__doc__, file=sys.stderr)
        return 2
    path, mode = argv[1], argv[2]
    tree = ET.parse(path)
    root = tree.getroot()
    # scripts/lupdate.sh brings a rewritten file back into Qt's own layout (lconvert).
    if keep_keys(root):
        with open(path, "wb") as out:
            out.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
            tree.write(out, encoding="utf-8", xml_declaration=False)
    if mode == "--check":
        missing = untranslated(root)
        for context, source in missing:
            print(f"{path}: {context}: untranslated: {source}")
        return 1 if missing else 0
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
