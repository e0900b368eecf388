#!/usr/bin/env python3
"""Fills the translation sources from the two tables beside this script.

english.tsv: every German source text (with its disambiguation, usually empty)
and its English text; every message of translation_en.ts gets it.
german.tsv: the source texts that are keys rather than German sentences (tool
tips named after their control, preset ids, placeholders) and the German text
shown for them; translation_de_DE.ts gets those, every other message stays the
identity (no translation, so Qt shows the German source text).

Run after update_translations.sh. Prints the source texts that have no English
text yet and exits with 1 when there are any. Standard library only.
"""
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            out.append({"n": "\n", "t": "\t", "\\": "\\"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_table(name):
    table = {}
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) != 3:
                sys.exit("%s:%d: expected three tab-separated columns" % (name, number))
            source, comment, text = (unescape(p) for p in parts)
            table[(source, comment)] = text
    return table


def messages(root):
    for context in root.iter("context"):
        for message in context.iter("message"):
            comment = message.find("comment")
            key = (message.find("source").text or "", comment.text if comment is not None else "")
            yield context.find("name").text, message, key


def set_translation(message, text):
    translation = message.find("translation")
    if translation.get("type") in ("vanished", "obsolete"):
        return
    translation.attrib.pop("type", None)
    forms = translation.findall("numerusform")
    if message.get("numerus") == "yes":
        # Qt's numerus forms: English and German both have singular and plural.
        for form in forms:
            translation.remove(form)
        singular, plural = text.replace("(s)", ""), text.replace("(s)", "s")
        for value in (singular, plural):
            node = ET.SubElement(translation, "numerusform")
            node.text = value
        translation.text = None
    else:
        translation.text = text


def clear_translation(message):
    translation = message.find("translation")
    if translation.get("type") in ("vanished", "obsolete"):
        return
    for form in translation.findall("numerusform"):
        form.text = None
    translation.text = None
    translation.set("type", "unfinished")


def write(tree, path):
    ET.indent(tree, space="    ")
    body = ET.tostring(tree.getroot(), encoding="unicode")
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' + body + "\n")


def drop_vanished(root):
    for context in list(root.iter("context")):
        for message in list(context.iter("message")):
            if message.find("translation").get("type") in ("vanished", "obsolete"):
                context.remove(message)
        if not context.findall("message"):
            root.remove(context)


def main():
    english = read_table("english.tsv")
    german = read_table("german.tsv")
    missing = []

    path = os.path.join(HERE, "translation_en.ts")
    tree = ET.parse(path)
    drop_vanished(tree.getroot())
    for context, message, key in messages(tree.getroot()):
        if key in english:
            set_translation(message, english[key])
        else:
            clear_translation(message)
            missing.append((context, key))
    write(tree, path)

    path = os.path.join(HERE, "translation_de_DE.ts")
    tree = ET.parse(path)
    drop_vanished(tree.getroot())
    for context, message, key in messages(tree.getroot()):
        if key in german:
            set_translation(message, german[key])
        else:
            clear_translation(message)
    write(tree, path)

    for context, (source, comment) in missing:
        print("no English text: %s: %s%s" % (context, source, " (%s)" % comment if comment else ""))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
