#!/usr/bin/env python3
"""Lists the texts the program translates at run time through a helper.

Usage: translated_literals.py SOURCE_ROOT. Prints "context<TAB>source<TAB>file:line"
lines. A helper is a function, constructor or lambda with a "const char*" (or
"std::initializer_list<const char*>") parameter that reaches
QCoreApplication::translate("context", parameter), directly, through a loop over
the list or through another helper. Every string literal given to such a
parameter is listed with the helper's context, marked for the translation tools
or not: the translator finds it at run time only where the extracted sources
hold it in that context. A helper defined in a source file is looked for in
that file, one defined in a header everywhere. Standard library only.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from theme_names import closing, split_top, strip_comments  # noqa: E402

FOLDERS = ('app', 'engine', 'foundation', 'gui', 'model', 'pipeline')
KEYWORDS = {'if', 'for', 'while', 'switch', 'return', 'sizeof', 'catch', 'static_cast', 'decltype', 'defined'}
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
PARAM = re.compile(r'^(?:const\s+char\s*\*|std::initializer_list\s*<\s*const\s+char\s*\*\s*>)\s*(?:const\s*)?(\w+)$')
# A parameter list without brackets inside that holds a text parameter.
_TEXT_PARAMS = r'\(((?:[^()]*?)\bconst\s+char\s*\*[^()]*)\)'
FUNCTION = re.compile(r'\b(\w+)\s*' + _TEXT_PARAMS)
LAMBDA = re.compile(r'\bauto\s+(\w+)\s*=\s*\[[^\]]*\]\s*' + _TEXT_PARAMS)
MARK = re.compile(r'^(?:QT_TRANSLATE_NOOP\s*\(\s*"[^"]*"\s*,|QT_TR_NOOP\s*\()\s*(.*)\)$', re.S)
BODY = re.compile(r'\s*(?:const\s*)?(?:->\s*[\w:<>]+\s*)?(?::[^{;]*)?\{')
DEFINED = re.compile(r'\s*(?:const\s*)?(?::[^{;]*)?\{')


def split_arguments(text):
    """The top-level comma-separated parts of an argument list."""
    return [part.strip() for part in split_top(text)]


def unescape(text):
    return re.sub(r'\\(.)', lambda m: {'n': '\n', 't': '\t'}.get(m.group(1), m.group(1)), text)


def literals(argument):
    """The texts of an argument that is a literal, a marked literal or a list of them."""
    argument = argument.strip()
    if argument.startswith('{') and argument.endswith('}'):
        return [t for part in split_arguments(argument[1:-1]) for t in literals(part)]
    marked = MARK.match(argument)
    if marked:
        argument = marked.group(1).strip()
    pieces = LITERAL.findall(argument)
    if pieces and LITERAL.sub('', argument).strip() == '':
        return [unescape(''.join(pieces))]
    return []


def definitions(path, text):
    """(name, parameter names by position, body) of the callables with a text parameter."""
    out = []
    for pattern in (FUNCTION, LAMBDA):
        for m in pattern.finditer(text):
            name = m.group(1)
            if name in KEYWORDS:
                continue
            close_at = m.end() - 1
            params = [PARAM.match(re.sub(r'\s*=.*$', '', p)) for p in split_arguments(m.group(2))]
            if not any(params):
                continue
            # The body follows the parameters, after "const", "-> type" or a constructor's initialisers.
            rest = BODY.match(text, close_at + 1)
            if not rest:
                continue
            body_at = rest.end()
            body_end = closing(text, body_at - 1, '{', '}')
            if body_end < 0:
                continue
            out.append((name, [p.group(1) if p else None for p in params], text[body_at:body_end]))
    return out


def reached_context(body, param, helpers):
    """The context in which the body translates the parameter, or None."""
    names = {param}
    for m in re.finditer(r'for\s*\(\s*const\s+char\s*\*\s*(\w+)\s*:\s*' + param + r'\s*\)', body):
        names.add(m.group(1))
    for name in names:
        m = re.search(r'\btranslate\s*\(\s*"([^"]+)"\s*,\s*' + name + r'\b\s*[,)]', body)
        if m:
            return m.group(1)
        for helper, uses in helpers.items():
            for call in re.finditer(r'\b' + helper + r'\s*\(', body):
                end = closing(body, call.end() - 1, '(', ')')
                arguments = split_arguments(body[call.end():end]) if end > 0 else []
                for position, context in uses:
                    if position < len(arguments) and arguments[position] == name:
                        return context
    return None


def merged(shared, local):
    out = {name: set(uses) for name, uses in shared.items()}
    for name, uses in local.items():
        out.setdefault(name, set()).update(uses)
    return out


def main():
    root = sys.argv[1]
    files = {}
    for folder in FOLDERS:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith(('.cpp', '.h')):
                    path = os.path.join(base, name)
                    with open(path, encoding='utf-8', errors='replace') as f:
                        files[os.path.relpath(path, root)] = strip_comments(f.read())
    # Helpers by file: name -> {(parameter position, context)}; grown until nothing is added.
    found = {path: definitions(path, text) for path, text in files.items()}
    helpers = {path: {} for path in files}
    shared = {}
    changed = True
    while changed:
        changed = False
        for path, defs in found.items():
            for name, params, body in defs:
                for position, param in enumerate(params):
                    if param is None:
                        continue
                    context = reached_context(body, param, merged(shared, helpers[path]))
                    table = shared if path.endswith('.h') else helpers[path]
                    if context and (position, context) not in table.setdefault(name, set()):
                        table[name].add((position, context))
                        changed = True
    seen = set()
    for path, text in sorted(files.items()):
        for name, uses in merged(shared, helpers[path]).items():
            # Calls and constructions: name(...) and name var(...).
            for m in re.finditer(r'\b' + name + r'(?:\s+\w+)?\s*\(', text):
                end = closing(text, m.end() - 1, '(', ')')
                if end < 0 or DEFINED.match(text, end + 1) and re.search(r'\bchar\s*\*', text[m.end():end]):
                    continue   # the definition itself
                arguments = split_arguments(text[m.end():end])
                line = text.count('\n', 0, m.start()) + 1
                for position, context in sorted(uses):
                    if position >= len(arguments):
                        continue
                    for source in literals(arguments[position]):
                        key = (context, source, path, line)
                        if key not in seen:
                            seen.add(key)
                            print('%s\t%s\t%s:%d' % (context, source.replace('\n', '\\n'), path, line))
    return 0


if __name__ == '__main__':
    sys.exit(main())
