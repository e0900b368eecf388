#!/usr/bin/env python3
"""Lists every icon name the program's sources ask the icon theme for.

Usage: theme_names.py SOURCE_ROOT. Prints "name<TAB>file" lines, each name once.
A name counts where it is
- an argument of the theme look-up (fromTheme, ThemeIcon, FromTheme), both sides
  of a choice included;
- an argument of a function or lambda at a parameter named for an icon
  (groupButton(text, icon, ...));
- a field named for an icon in a table of structs, or the entries (or a
  column) of a string array indexed in such a place (kIcons[i], kCategories[k][1]);
- given to a variable named for an icon, or returned by a function named for one;
- the icon of a tool-tip table entry ({"name", QT_TR_NOOP("tooltip ...")}).
A number formatted into a name ("Farbtonung%1", "Gradient" + number) is
expanded over the loop that counts it, or its first value where the bound is
not a number. Texts for the translator are no names. Standard library only.
"""
import os
import re
import sys

LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
NAME = re.compile(r'^[A-Za-z][A-Za-z0-9_]*(?:%1[A-Za-z0-9_]*)?$')
ICON = re.compile(r'icon', re.I)
STRING_TYPE = re.compile(r'\bchar\b|QString|QLatin1String|QStringView|QByteArray')
LOOKUP = re.compile(r'\b(?:fromTheme|ThemeIcon|FromTheme)\s*\(')
KEYWORDS = {'if', 'for', 'while', 'switch', 'return', 'sizeof', 'catch', 'static_cast', 'decltype'}
TRANSLATED = re.compile(r'\b(?:QT_TR_NOOP|QT_TRANSLATE_NOOP|QT_TRANSLATE_NOOP3|tr|translate|trUtf8)\s*\(')


_TOKENS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)


def strip_comments(text):
    # A comment becomes a blank, its line breaks stay (lines keep their numbers).
    return _TOKENS.sub(lambda m: ' ' + '\n' * m.group(0).count('\n') if m.group(0)[0] == '/' else m.group(0), text)


def closing(text, i, o='(', c=')'):
    """Index of the bracket closing the one at i, -1 when none."""
    depth, j, n = 0, i, len(text)
    while j < n:
        ch = text[j]
        if ch == '"' or ch == "'":
            k = j + 1
            while k < n and text[k] != ch:
                k += 2 if text[k] == '\\' else 1
            j = k + 1
            continue
        if ch == o:
            depth += 1
        elif ch == c:
            depth -= 1
            if depth == 0:
                return j
        j += 1
    return -1


def split_top(s, sep=','):
    """s split at sep outside brackets and strings."""
    out, depth, cur, i, n = [], 0, [], 0, len(s)
    while i < n:
        ch = s[i]
        if ch == '"' or ch == "'":
            k = i + 1
            while k < n and s[k] != ch:
                k += 2 if s[k] == '\\' else 1
            cur.append(s[i:k + 1])
            i = k + 1
            continue
        if ch in '([{':
            depth += 1
        elif ch in ')]}':
            depth -= 1
        elif ch == '<' and re.search(r'(?:std::\w+|Q\w+|array|vector|initializer_list)\s*$', ''.join(cur[-40:])):
            depth += 1
        elif ch == '>' and depth > 0 and '<' in ''.join(cur) and ''.join(cur).count('<') > ''.join(cur).count('>'):
            depth -= 1
        if ch == sep and depth == 0:
            out.append(''.join(cur))
            cur = []
        else:
            cur.append(ch)
        i += 1
    out.append(''.join(cur))
    return out


def untranslated(s):
    """s without the texts it hands to the translator."""
    while True:
        m = TRANSLATED.search(s)
        if not m:
            return s
        e = closing(s, m.end() - 1)
        s = s[:m.start()] + ' ' + (s[e + 1:] if e >= 0 else '')


def last_identifier(decl):
    decl = re.sub(r'\[[^\]]*\]', '', decl.split('=')[0])
    ids = re.findall(r'[A-Za-z_]\w*', decl)
    return ids[-1] if ids else ''


class Scan:
    def __init__(self, root):
        self.root = root
        self.files = {}
        for folder in ('app', 'gui'):
            for dirpath, _, names in os.walk(os.path.join(root, folder)):
                for f in sorted(names):
                    if f.endswith(('.cpp', '.h')):
                        path = os.path.join(dirpath, f)
                        with open(path, encoding='utf-8', errors='replace') as fh:
                            self.files[os.path.relpath(path, root)] = strip_comments(fh.read())
        self.names = {}

    # ---- names and numbers ----

    def add_from(self, path, text, pos):
        """The names in an expression of the file at pos (for the loop bounds)."""
        text = untranslated(text)
        if not LITERAL.search(text):
            self.arrays(path, text)
        for m in LITERAL.finditer(text):
            name = m.group(1)
            after = text[m.end():]
            number = re.match(r'\s*\)?\s*(?:\.arg\(|\+\s*(?:QString|QByteArray)::number\()', after)
            if number:
                start = m.end() + number.end() - 1
                e = closing(text, start)
                args = split_top(text[start + 1:e]) if e > 0 else ['']
                if '%1' not in name:
                    name += '%1'
                for value in self.values(path, pos, args):
                    self.add(name.replace('%1', value), path)
            elif '%' not in name and not re.match(r'\s*\+', after):
                self.add(name, path)

    def add(self, name, path):
        if NAME.match(name) and '%1' not in name:
            self.names.setdefault(name, path)

    def values(self, path, pos, args):
        """The numbers an .arg(expr[, width, base, fill]) gives inside its loop."""
        expr = args[0].strip()
        width = int(args[1]) if len(args) > 2 and args[1].strip().isdigit() and "'0'" in ''.join(args[2:]) else 0
        m = re.match(r'^(\w+)\s*(?:([+-])\s*(\d+))?$', expr)
        numbers = []
        if m:
            var, sign, off = m.group(1), m.group(2), int(m.group(3) or 0)
            off = -off if sign == '-' else off
            text = self.files[path][:pos]
            loops = list(re.finditer(r'for\s*\(\s*(?:int|size_t|unsigned)\s+' + re.escape(var) +
                                     r'\s*=\s*(\d+)\s*;\s*' + re.escape(var) + r'\s*(<=?)\s*([^;]+);', text))
            if loops:
                lo, op, hi = int(loops[-1].group(1)), loops[-1].group(2), self.constant(path, loops[-1].group(3))
                if hi is None:
                    numbers = [lo + off]
                else:
                    numbers = [v + off for v in range(lo, hi + (1 if op == '<=' else 0))]
            elif var.isdigit():
                numbers = [int(var) + off]
            else:
                numbers = [1]
        else:
            numbers = [1]
        return [str(v).rjust(width, '0') for v in numbers]

    def constant(self, path, expr):
        expr = expr.strip()
        if expr.isdigit():
            return int(expr)
        name = expr.split('::')[-1]
        for text in [self.files[path]] + list(self.files.values()):
            m = re.search(r'\b' + re.escape(name) + r'\s*=\s*(\d+)\s*[;,]', text)
            if m:
                return int(m.group(1))
        return None

    # ---- where names stand ----

    def lookups(self):
        for path, text in self.files.items():
            for m in LOOKUP.finditer(text):
                e = closing(text, m.end() - 1)
                self.add_from(path, split_top(text[m.end():e])[0], m.start())

    def icon_parameters(self):
        """Functions and lambdas with a string parameter named for an icon: {name: {file or None: indices}}."""
        found = {}
        for path, text in self.files.items():
            for m in re.finditer(r'\b(\w+)\s*=\s*\[[^\]]*\]\s*\(|\b(\w+)\s*\(', text):
                name = m.group(1) or m.group(2)
                if name in KEYWORDS or not ICON.search(text, m.end(), m.end() + 300):
                    continue
                e = closing(text, m.end() - 1)
                if e < 0:
                    continue
                for i, prm in enumerate(split_top(text[m.end():e])):
                    decl = prm.split('=')[0]
                    ident = last_identifier(decl)
                    if (STRING_TYPE.search(decl) and 'QIcon' not in decl and ICON.search(ident) and
                            re.search(r'[\w*&>]\s*[*&]*\s*' + ident + r'\s*$', decl.strip())):
                        scope = path if m.group(1) or path.endswith('.cpp') else None
                        found.setdefault(name, {}).setdefault(scope, set()).add(i)
        calls = re.compile(r'\b(' + '|'.join(sorted(found)) + r')\s*\(')
        for path, text in self.files.items():
            for m in calls.finditer(text):
                scopes = found.get(m.group(1))
                if not scopes:
                    continue
                indices = scopes.get(path, scopes.get(None))
                if indices is None:
                    continue
                e = closing(text, m.end() - 1)
                args = split_top(text[m.end():e])
                for i in indices:
                    if i < len(args):
                        self.add_from(path, args[i], m.start())

    def struct_tables(self):
        definitions = []   # (file, position, name, icon indices, index of a bool "text" member)
        for path, text in self.files.items():
            for m in re.finditer(r'\bstruct\s*(\w*)\s*(?:final\s*)?\{', text):
                e = closing(text, m.end() - 1, '{', '}')
                members = []
                for decl in split_top(text[m.end():e], ';'):
                    decl = decl.strip()
                    if not decl or '(' in decl.split('=')[0] or decl.startswith(('static', 'using', 'enum')):
                        continue
                    for part in split_top(decl):
                        members.append((last_identifier(part), bool(STRING_TYPE.search(decl)), decl.startswith('bool')))
                icons = [i for i, (n, s, _) in enumerate(members) if s and ICON.search(n)]
                texts = [i for i, (n, _, b) in enumerate(members) if b and n == 'text']
                if icons:
                    definitions.append((path, e + 1 if not m.group(1) else m.start(), m.group(1), icons,
                                        texts[0] if texts else None))
        named = {}
        for d in definitions:
            if d[2]:
                named.setdefault(d[2], []).append(d)
        for path, pos, name, icons, textflag in definitions:
            if not name:
                t = re.compile(r'\s*[\w\s]*(?:\[[^\]]*\])*\s*=?\s*\{').match(self.files[path], pos)
                if t:
                    self.table(path, t.end() - 1, icons, textflag)
        if not named:
            return
        tables = re.compile(r'\b(' + '|'.join(sorted(named)) + r')\b[^;{}()]*?[=\w\]>]\s*\{')
        for path, text in self.files.items():
            for t in tables.finditer(text):
                # the nearest definition of that name before the table in its file, else one in a header
                here = [d for d in named[t.group(1)] if d[0] == path and d[1] <= t.start()]
                owners = [max(here, key=lambda d: d[1])] if here else [d for d in named[t.group(1)] if d[0].endswith('.h')]
                for _, _, _, icons, textflag in owners:
                    self.table(path, t.end() - 1, icons, textflag)

    def table(self, path, brace, icons, textflag):
        text = self.files[path]
        e = closing(text, brace, '{', '}')
        body = text[brace + 1:e]
        entries = split_top(body)
        if not any(x.strip().startswith('{') or re.match(r'\s*\w+\s*\{', x) for x in entries):
            entries = ['{' + body + '}']   # a single struct's initializer
        for entry in entries:
            entry = entry.strip()
            m = re.match(r'^\w*\s*\{', entry)
            if not m:
                continue
            parts = split_top(entry[m.end():entry.rfind('}')])
            designated = [x for x in parts if re.match(r'\s*\.\w+\s*=', x)]
            if designated:
                for x in designated:
                    if ICON.search(re.match(r'\s*\.(\w+)', x).group(1)):
                        self.add_from(path, x, brace)
                continue
            if textflag is not None and textflag < len(parts) and parts[textflag].strip() == 'true':
                continue
            for i in icons:
                if i < len(parts):
                    self.add_from(path, parts[i], brace)

    def arrays(self, path, expression):
        """The names of a string array of the file the expression indexes (kIcons[i], or kTable[k][1] for a column)."""
        text = self.files[path]
        for a in re.finditer(r'\b(\w+)\s*\[[^\]]*\](?:\s*\[\s*(\d+)\s*\])?(?!\s*[.\[])', expression):
            d = re.search(r'\b' + a.group(1) + r'\s*(?:\[[^\]]*\])+\s*=?\s*\{', text)
            if not d:
                continue
            b = d.end() - 1
            body = text[b + 1:closing(text, b, '{', '}')]
            if a.group(2) is None:
                self.add_from(path, body, b)
                continue
            for entry in split_top(body):
                entry = entry.strip()
                if entry.startswith('{'):
                    parts = split_top(entry[1:entry.rfind('}')])
                    if int(a.group(2)) < len(parts):
                        self.add_from(path, parts[int(a.group(2))], b)

    def icon_variables(self):
        for path, text in self.files.items():
            # a variable named for an icon given a name
            for m in re.finditer(r'\b(\w*[iI]con\w*)\s*(\+?=)(?!=)\s*([^;{}]*);', text):
                if 'QIcon' not in m.group(3):
                    self.add_from(path, m.group(3), m.start())
            # a function named for an icon name: what it returns
            for m in re.finditer(r'\b\w*IconName\s*\([^()]*\)\s*(?:const\s*)?\{', text):
                body = text[m.end() - 1:closing(text, m.end() - 1, '{', '}')]
                for r in re.finditer(r'\breturn\s+([^;]*);', body):
                    self.add_from(path, r.group(1), m.start())

    def tip_tables(self):
        entry = re.compile(r'\{\s*"([A-Za-z0-9_]+)",\s*QT_(?:TR_NOOP\(|TRANSLATE_NOOP\("\w+",\s*)"[Tt]ooltip [^"]*"\)(, true\})?')
        for path, text in self.files.items():
            for m in entry.finditer(text):
                if not m.group(2):
                    self.add(m.group(1), path)


def main():
    scan = Scan(sys.argv[1] if len(sys.argv) > 1 else '.')
    scan.lookups()
    scan.icon_parameters()
    scan.struct_tables()
    scan.icon_variables()
    scan.tip_tables()
    for name in sorted(scan.names):
        print('%s\t%s' % (name, scan.names[name]))


if __name__ == '__main__':
    main()
