"""The package's own grammar for the peer recognizer.

    package_grammar.py jsgf GRAMMAR_TEXT > package.jsgf
    package_grammar.py sentences FSG > sentences.txt

`jsgf` turns the grammar text the compiler saves with -g into a JSGF grammar:
every rule `NAME ---> body .` becomes `<NAME> = body;` (a leading underscore
dropped), the rule named by `start( NAME ).` public, words lower case, groups
`( )`, optional groups `[ ]` and alternatives `|` kept as they are. A rule is
called by its name, with or without the underscore (the extension rules, such
as ANYNUMBER, have none).

`sentences` prints every word sequence that a finite-state grammar in the
peer's FSG format accepts (as sphinx_jsgf2fsg writes it), upper case, one a
line, sorted: the bench compares them with the package's sentences, so that
the peer hears the package's network and no other.

Run with Debian's python3; the standard library only.
"""

import re
import sys

TOKEN = re.compile(r"--->|[()\[\]|]|[^\s()\[\]|]+")
GROUPING = {"(", ")", "[", "]", "|"}


class GrammarTextError(Exception):
    pass


def rules_of(text):
    """(start rule, [(name, body tokens)]) of the compiler's grammar text."""
    tokens = TOKEN.findall(text)
    start = None
    rules = []
    i = 0
    while i < len(tokens):
        if tokens[i] == "start":
            if tokens[i + 1:i + 2] != ["("] or tokens[i + 3:i + 5] != [")", "."]:
                raise GrammarTextError("a start line other than 'start( NAME ).'")
            start = tokens[i + 2]
            i += 5
            continue
        name = tokens[i]
        if tokens[i + 1:i + 2] != ["--->"]:
            raise GrammarTextError("expected '--->' after %r" % name)
        i += 2
        body = []
        while i < len(tokens) and tokens[i] != ".":
            body.append(tokens[i])
            i += 1
        if i == len(tokens):
            raise GrammarTextError("rule %r has no closing '.'" % name)
        i += 1
        rules.append((name, body))
    if start is None:
        raise GrammarTextError("no start line")
    if start not in {name for name, _ in rules}:
        raise GrammarTextError("the start rule %r is not defined" % start)
    return start, rules


def jsgf(text):
    start, rules = rules_of(text)
    names = {name for name, _ in rules}

    def rule_name(name):
        return "<" + name.lstrip("_") + ">"

    def token(t):
        if t in GROUPING:
            return t
        if t in names:
            return rule_name(t)
        if t.startswith("_"):
            raise GrammarTextError("rule %s is called but not defined" % t)
        return t.lower()

    lines = ["#JSGF V1.0;", "grammar package;"]
    for name, body in rules:
        if not [t for t in body if t not in GROUPING]:
            raise GrammarTextError("rule %s has no word" % name)
        public = "public " if name == start else ""
        lines.append("%s%s = %s;" % (public, rule_name(name), " ".join(token(t) for t in body)))
    return "\n".join(lines) + "\n"


def fsg_sentences(text):
    """Every word sequence from the start state to the final state."""
    arcs = {}
    start = final = None
    for line in text.splitlines():
        field = line.split()
        if not field:
            continue
        if field[0] == "START_STATE":
            start = int(field[1])
        elif field[0] == "FINAL_STATE":
            final = int(field[1])
        elif field[0] == "TRANSITION":
            word = field[4].upper() if len(field) > 4 else None
            arcs.setdefault(int(field[1]), []).append((int(field[2]), word))
    if start is None or final is None:
        raise GrammarTextError("no START_STATE or FINAL_STATE")
    sentences = set()
    # The grammars are finite: a path that comes back to a state it has
    # passed would be a loop, which no package grammar has.
    stack = [(start, (), frozenset([start]))]
    while stack:
        state, words, seen = stack.pop()
        if state == final:
            sentences.add(" ".join(words))
        for to, word in arcs.get(state, ()):
            if to in seen:
                raise GrammarTextError("the grammar loops at state %d" % to)
            stack.append((to, words + ((word,) if word else ()), seen | {to}))
    return sorted(sentences)


def main(argv):
    if len(argv) != 3 or argv[1] not in ("jsgf", "sentences"):
        sys.stderr.write("usage: package_grammar.py jsgf GRAMMAR_TEXT | sentences FSG\n")
        return 3
    with open(argv[2], encoding="latin-1") as f:
        text = f.read()
    try:
        if argv[1] == "jsgf":
            sys.stdout.write(jsgf(text))
        else:
            sys.stdout.write("".join(s + "\n" for s in fsg_sentences(text)))
    except GrammarTextError as e:
        sys.stderr.write("package_grammar.py: %s: %s\n" % (argv[2], e))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
