#!/usr/bin/env python3
"""Generates the mechanical mutants of the product code, for run_mutants.sh.

    tests/mutation/mechanical.py [--root DIR] [--out FILE] [--summary]
    tests/mutation/mechanical.py --results LOG... [--sample N] [--table FILE] [--commit C] [--out FILE]

Every .cpp and .h file of the product's folders (console and its rooms,
session, gasdata, eos, dialogue, cli, app) is read, and one mutant written
for each token-level slip found in its code (in a git work tree the
tracked files only: a file not yet added is left out):

  cmp    a comparison to its neighbour: < and <=, > and >=, == and !=
  arith  + and -, * and /, between two operands
  int    an integer constant one more and one less (0 only one more)
  float  a floating constant's last digit one more and one less
  logic  && and ||
  bool   true and false
  ret    the value returned by a function of bool negated: return !(x);
  call   a statement that is a bare call (Foo(...); obj.Foo(...);) deleted;
         the only statement of a body without braces becomes {}

An operator counts when it stands between two operands, spaced alike on
both sides (< > <= >= && || with a space on each), so that template
brackets, ++, +=, ->, unary signs, pointers and references are left alone,
and so is the joining of strings by +. A 0 that is a whole index ([0]) is
left alone.

Nothing is taken from comments, string and character literals, preprocessor
lines and the code between #if and #endif (compiled or not by the build's
configuration), or from the lines of a static_assert, an assert or an asm
statement.
The `from` of a mutant is the whole line; where the line is not unique in
its file, the line and the next, then the line before and the line; a slip
whose text is unique in none of these is left out.

The ids are mech-<file>-<line>-<kind>-<n>, <file> the file's stem (with _h
for a header), <n> counting the slips of that kind on that line from 1. The
output depends only on the files' text: the same tree gives the same table.
"""

import argparse
import collections
import os
import re
import subprocess
import sys

FOLDERS = ["console", "session", "gasdata", "eos", "dialogue", "cli", "app"]

# The runner reads these at a line's start as fields; a continued `from`
# or `to` line must not look like one.
FIELD_PREFIXES = ("id: ", "file: ", "slip: ", "from: ", "to: ", "equivalent: ")

SKIPPED_CALLS = {
    "assert", "static_assert", "asm", "__asm__", "return", "if", "while",
    "for", "switch", "sizeof", "alignof", "decltype", "throw", "delete",
    "static_cast", "reinterpret_cast", "const_cast", "dynamic_cast",
    "co_return", "co_await", "case", "do", "else", "new", "typeid",
}

NUMBER = re.compile(
    r"0[xX](?:[0-9a-fA-F]|'(?=[0-9a-fA-F]))*(?:\.[0-9a-fA-F']*)?(?:[pP][+-]?\d+)?[uUlLfFzZ]*"
    r"|(?:\d(?:\d|'(?=\d))*\.?(?:\d|'(?=\d))*|\.\d(?:\d|'(?=\d))*)(?:[eE][+-]?\d+)?[uUlLfFzZ]*"
)
IDENT = re.compile(r"[A-Za-z_]\w*")
RAW_STRING = re.compile(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(')
# The punctuators, longest first, so that a token is never part of a longer one.
PUNCT = sorted(
    [
        "<=>", "<<=", ">>=", "->*", "...", "::", "->", "++", "--", "<<", ">>",
        "<=", ">=", "==", "!=", "&&", "||", "+=", "-=", "*=", "/=", "%=",
        "&=", "|=", "^=", ".*",
    ],
    key=len,
    reverse=True,
)


def mask_file(text):
    """The text with comments and literals' contents blanked (lengths kept),
    and the set of line numbers (0-based) that are preprocessor lines."""
    out = list(text)
    n = len(text)
    i = 0
    preprocessor = set()
    line = 0
    at_line_start = True

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            at_line_start = True
            i += 1
            continue
        if at_line_start and c in " \t":
            i += 1
            continue
        if at_line_start and c == "#":
            # A preprocessor line, with its continuations.
            j = i
            while True:
                e = text.find("\n", j)
                if e < 0:
                    e = n
                preprocessor.add(line)
                if e > 0 and text[e - 1] == "\\" and e < n:
                    line += 1
                    j = e + 1
                    continue
                break
            blank(i, e)
            i = e
            at_line_start = False
            continue
        at_line_start = False
        if text.startswith("//", i):
            e = text.find("\n", i)
            e = n if e < 0 else e
            blank(i, e)
            i = e
            continue
        if text.startswith("/*", i):
            e = text.find("*/", i + 2)
            e = n if e < 0 else e + 2
            line += text.count("\n", i, e)
            blank(i, e)
            i = e
            continue
        m = RAW_STRING.match(text, i)
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + m.group(1) + '"'
            e = text.find(close, m.end())
            e = n if e < 0 else e + len(close)
            line += text.count("\n", i, e)
            blank(m.end(), e - len(close))
            i = e
            continue
        if c == '"' or (c == "'" and not (i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_"))):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            e = min(j + 1, n)
            blank(i + 1, e - 1)
            i = e
            continue
        if c.isdigit() or (c == "." and i + 1 < n and text[i + 1].isdigit()):
            # A number's digit separators are not character literals.
            m = NUMBER.match(text, i)
            if m and m.end() > i and not (i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_")):
                i = m.end()
                continue
        if c.isalpha() or c == "_":
            m = IDENT.match(text, i)
            i = m.end()
            continue
        i += 1
    return "".join(out), preprocessor


def tokens(masked_line):
    """(start, end, kind, text) of each token of a masked line."""
    result = []
    i = 0
    n = len(masked_line)
    while i < n:
        c = masked_line[i]
        if c in " \t\r":
            i += 1
            continue
        if c.isalpha() or c == "_":
            m = IDENT.match(masked_line, i)
            result.append((i, m.end(), "ident", m.group()))
            i = m.end()
            continue
        if c.isdigit() or (c == "." and i + 1 < n and masked_line[i + 1].isdigit()):
            m = NUMBER.match(masked_line, i)
            result.append((i, m.end(), "number", m.group()))
            i = m.end()
            continue
        if c in "\"'":
            j = masked_line.find(c, i + 1)
            j = n - 1 if j < 0 else j
            result.append((i, j + 1, "literal", masked_line[i:j + 1]))
            i = j + 1
            continue
        for p in PUNCT:
            if masked_line.startswith(p, i):
                result.append((i, i + len(p), "punct", p))
                i += len(p)
                break
        else:
            result.append((i, i + 1, "punct", c))
            i += 1
    return result


def is_operand_end(tok):
    return tok is not None and (tok[2] in ("ident", "number", "literal") or tok[3] in (")", "]"))


def is_operand_start(tok):
    return tok is not None and (tok[2] in ("ident", "number", "literal") or tok[3] in ("(", "!", "~"))


KEYWORDS_NOT_OPERANDS = {
    "return", "case", "const", "constexpr", "auto", "class", "typename",
    "struct", "operator", "new", "delete", "throw", "else", "co_return",
}


def binary_operator(toks, k, spaced_only):
    """Whether toks[k] stands between two operands: spaces on both sides (or,
    unless spaced_only, none on either), an operand before and after."""
    s, e, _, text = toks[k]
    prev = toks[k - 1] if k > 0 else None
    nxt = toks[k + 1] if k + 1 < len(toks) else None
    if prev is None or nxt is None:
        return False
    if prev[2] == "ident" and prev[3] in KEYWORDS_NOT_OPERANDS:
        return False
    if k > 1 and toks[k - 2][3] == "operator":
        return False
    space_before = prev[1] < s
    space_after = nxt[0] > e
    if spaced_only and not (space_before and space_after):
        return False
    if space_before != space_after:
        return False
    return is_operand_end(prev) and is_operand_start(nxt)


def change_integer(text, delta):
    body = text.rstrip("uUlLzZ")
    suffix = text[len(body):]
    clean = body.replace("'", "")
    if clean[:2] in ("0x", "0X"):
        digits = clean[2:]
        value = int(digits, 16) + delta
        if value < 0:
            return None
        upper = any(ch in "ABCDEF" for ch in digits)
        new = format(value, "X" if upper else "x").rjust(len(digits), "0")
        return clean[:2] + new + suffix
    if len(clean) > 1 and clean.startswith("0"):
        value = int(clean, 8) + delta
        if value < 0:
            return None
        return "0" + format(value, "o") + suffix
    value = int(clean) + delta
    if value < 0:
        return None
    return str(value) + suffix


def change_float(text, delta):
    """The constant with its mantissa's last digit moved by delta (a carry
    or a borrow taken as in counting), or None where that leaves zero."""
    clean = text.replace("'", "")
    hexa = clean[:2] in ("0x", "0X")
    body = clean[2:] if hexa else clean
    m = re.match(r"([0-9a-fA-F]*)(\.?)([0-9a-fA-F]*)(.*)$" if hexa else r"(\d*)(\.?)(\d*)(.*)$", body)
    whole, point, fraction, rest = m.groups()
    digits = whole + fraction
    if not digits:
        return None
    base = 16 if hexa else 10
    value = int(digits, base) + delta
    if value <= 0:
        return None
    new = (format(value, "X" if any(ch in "ABCDEF" for ch in digits) else "x") if hexa else str(value))
    new = new.rjust(len(digits), "0")
    cut = len(new) - len(fraction)
    new_whole, new_fraction = new[:cut], new[cut:]
    if whole == "" and new_whole.strip("0") == "":
        new_whole = ""
    elif len(new_whole) > len(whole):
        new_whole = new_whole[len(new_whole) - max(len(whole), len(new_whole.lstrip("0")) or 1):]
    return (clean[:2] if hexa else "") + new_whole + point + new_fraction + rest


def is_float(text):
    clean = text.replace("'", "")
    if clean[:2] in ("0x", "0X"):
        return "." in clean or "p" in clean or "P" in clean
    body = clean.rstrip("uUlLfFzZ")
    return "." in body or "e" in body or "E" in body


HEADER_QUALIFIERS = r"(?:\s*(?:const|noexcept(?:\s*\([^()]*\))?|override|final|mutable|constexpr|&&|&))*"


def classify_block(header):
    """What a '{' opens, from the code before it since the last ; { or }:
    'fn' (a function or lambda), 'boolfn' (one returning bool), 'scope'
    (namespace, class, enum), 'init' (a brace initialiser) or 'block'."""
    h = " ".join(header.split())
    if not h:
        return "block"
    if re.match(r"^(?:if|else|for|while|do|switch|try|catch|case|default)\b", h) or h.endswith(
        (" else", " do", " try", "else", ":")
    ) and not re.search(r"\)\s*:", h):
        return "block"
    if re.match(r"^(?:(?:inline|export)\s+)?namespace\b", h) or re.match(r'^extern\s+"', h):
        return "scope"
    if re.search(r"\b(?:class|struct|union|enum)\b(?:\s+(?:class|struct))?\s*[\w:]*[^()=]*$", h):
        return "scope"
    lam = re.search(
        r"\[[^\[\]]*\]\s*(?:\((?:[^()]|\([^()]*\))*\))?" + HEADER_QUALIFIERS + r"\s*(?:->\s*([^(){};]+?))?\s*$", h
    )
    if lam and not h.startswith("[[", lam.start()) and not h.startswith("]", lam.start() - 1 if lam.start() else 0):
        return "boolfn" if (lam.group(1) or "").strip() == "bool" else "fn"
    fn = re.search(
        r"^(?P<head>[^()]*?)(?P<name>(?:[\w:~]+|operator\s*(?:\(\)|[^\s(]+)))\s*\((?:[^()]|\((?:[^()]|\([^()]*\))*\))*\)"
        + HEADER_QUALIFIERS
        + r"\s*(?:->\s*(?P<trailing>[^(){};]+?))?\s*(?::.*)?$",
        h,
    )
    if fn:
        head = fn.group("head")
        trailing = (fn.group("trailing") or "").strip()
        if trailing == "bool" or re.search(r"(?:^|[\s>])bool\s*$", head):
            return "boolfn"
        if re.search(r"=\s*$", head):
            return "init"
        return "fn"
    if re.search(r"(?:=|\w|>|\]|\(|,|return)\s*$", h) or h.endswith(("(", ",", "=")):
        return "init"
    return "block"


class Generator:
    def __init__(self, root):
        self.root = root
        self.counts = collections.Counter()  # (kind, outcome)
        self.mutants = []

    def product_files(self):
        """The product's files: in a git work tree the tracked ones (a file
        not yet added is left for later), elsewhere every one."""
        try:
            listed = subprocess.run(
                ["git", "-C", self.root, "ls-files", "-z", "--"] + FOLDERS,
                check=True, capture_output=True, text=True,
            ).stdout.split("\0")
            inside = subprocess.run(
                ["git", "-C", self.root, "rev-parse", "--show-prefix"],
                check=True, capture_output=True, text=True,
            ).stdout.strip()
        except (OSError, subprocess.CalledProcessError):
            listed, inside = None, None
        if listed is not None and inside == "":
            return sorted(p for p in listed if p.endswith((".cpp", ".h")) and os.path.isfile(os.path.join(self.root, p)))
        found = []
        for folder in FOLDERS:
            base = os.path.join(self.root, folder)
            for dirpath, dirnames, filenames in os.walk(base):
                dirnames.sort()
                for name in filenames:
                    if name.endswith((".cpp", ".h")):
                        found.append(os.path.relpath(os.path.join(dirpath, name), self.root))
        return sorted(found)

    def run(self):
        for path in self.product_files():
            with open(os.path.join(self.root, path), encoding="utf-8") as f:
                text = f.read()
            self.file(path, text)
        return self.mutants

    def file(self, path, text):
        masked, preprocessor = mask_file(text)
        lines = text.split("\n")
        mlines = masked.split("\n")
        assert len(lines) == len(mlines)
        skipped = set(preprocessor)
        # The code between #if and #endif is compiled or not by the build's
        # configuration: a slip there may never reach the suite's build.
        depth = 0
        for number in sorted(preprocessor):
            directive = lines[number].strip()[1:].strip()
            if re.match(r"if(?:def|ndef)?\b", directive):
                if depth == 0:
                    opened = number
                depth += 1
            elif re.match(r"endif\b", directive) and depth > 0:
                depth -= 1
                if depth == 0:
                    skipped.update(range(opened, number + 1))
        # The statements of static_assert, assert and asm, by their parentheses.
        for m in re.finditer(r"\b(?:static_assert|assert|asm|__asm__|__asm)\b(?:\s+(?:volatile|goto|inline))*\s*\(", masked):
            depth = 0
            j = m.end() - 1
            while j < len(masked):
                if masked[j] == "(":
                    depth += 1
                elif masked[j] == ")":
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            first = masked.count("\n", 0, m.start())
            last = masked.count("\n", 0, j)
            skipped.update(range(first, last + 1))

        stem = os.path.splitext(os.path.basename(path))[0]
        if path.endswith(".h"):
            stem += "_h"
        stack = []  # kinds of the open braces
        header = []  # code since the last ; { or }
        last_code_token = ""
        for number, (line, mline) in enumerate(zip(lines, mlines)):
            toks = tokens(mline)
            # The block kinds at each token, for the returns and the calls.
            kinds_at = []
            before = last_code_token
            end = 0
            for tok in toks:
                kinds_at.append(list(stack))
                t = tok[3]
                if t == "{":
                    stack.append(classify_block("".join(header)))
                    header = []
                elif t == "}":
                    if stack:
                        stack.pop()
                    header = []
                elif t == ";":
                    header = []
                else:
                    header.append((" " if tok[0] > end else "") + t)
                end = tok[1]
            header.append(" ")
            if toks:
                last_code_token = toks[-1][3]
            if number in skipped or not toks:
                continue
            self.line(path, stem, lines, number, toks, kinds_at, before)

    def line(self, path, stem, lines, number, toks, kinds_at, before):
        line = lines[number]
        found = []  # (kind, slip, new line)

        def replace(tok, new):
            return line[:tok[0]] + new + line[tok[1]:]

        for k, tok in enumerate(toks):
            s, e, kind, t = tok
            if kind == "punct":
                if t in ("<", "<=", ">", ">="):
                    if binary_operator(toks, k, spaced_only=True):
                        other = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}[t]
                        found.append(("cmp", f"the comparison {t} written {other}", replace(tok, other)))
                elif t in ("==", "!="):
                    if binary_operator(toks, k, spaced_only=False):
                        other = "!=" if t == "==" else "=="
                        found.append(("cmp", f"the comparison {t} written {other}", replace(tok, other)))
                elif t in ("+", "-", "*", "/"):
                    # Not the joining of strings.
                    beside_string = toks[k - 1][3].startswith('"') or (k + 1 < len(toks) and toks[k + 1][3].startswith('"'))
                    if binary_operator(toks, k, spaced_only=False) and not beside_string:
                        other = {"+": "-", "-": "+", "*": "/", "/": "*"}[t]
                        found.append(("arith", f"the operator {t} written {other}", replace(tok, other)))
                elif t in ("&&", "||"):
                    if binary_operator(toks, k, spaced_only=True):
                        other = "||" if t == "&&" else "&&"
                        found.append(("logic", f"the operator {t} written {other}", replace(tok, other)))
            elif kind == "ident":
                if t in ("true", "false"):
                    other = "false" if t == "true" else "true"
                    found.append(("bool", f"{t} written {other}", replace(tok, other)))
                elif t == "return" and kinds_at[k] and self.innermost_function(kinds_at[k]) == "boolfn":
                    value = self.returned(toks, k, line)
                    if value is not None:
                        start, end, expr = value
                        if expr not in ("true", "false"):
                            new = line[:start] + "!(" + expr + ")" + line[end:]
                            found.append(("ret", f"the bool returned negated: return !({expr})", new))
            elif kind == "number":
                if k > 0 and toks[k - 1][3] == "[" and k + 1 < len(toks) and toks[k + 1][3] == "]" and \
                        t.replace("'", "").rstrip("uUlLzZ") == "0":
                    continue
                if is_float(t):
                    for delta in (-1, 1):
                        new = change_float(t, delta)
                        if new is not None and new != t:
                            found.append(("float", f"the constant {t} written {new}", replace(tok, new)))
                else:
                    for delta in (-1, 1):
                        new = change_integer(t, delta)
                        if new is not None and new != t:
                            found.append(("int", f"the constant {t} written {new}", replace(tok, new)))
        call = self.bare_call(toks, kinds_at, before, line)
        if call is not None:
            found.append(call)

        per_kind = collections.Counter()
        for kind, slip, new_line in found:
            per_kind[kind] += 1
            mutant_id = f"mech-{stem}-{number + 1}-{kind}-{per_kind[kind]}"
            self.add(path, lines, number, mutant_id, kind, slip, new_line)

    @staticmethod
    def innermost_function(kinds):
        for kind in reversed(kinds):
            if kind in ("fn", "boolfn", "scope"):
                return kind
        return None

    @staticmethod
    def returned(toks, k, line):
        """The expression of `return x;` when the statement lies on this line."""
        depth = 0
        for j in range(k + 1, len(toks)):
            t = toks[j][3]
            if t in ("(", "[", "{"):
                depth += 1
            elif t in (")", "]", "}"):
                depth -= 1
                if depth < 0:
                    return None
            elif t == ";" and depth == 0:
                if j == k + 1:
                    return None
                start, end = toks[k + 1][0], toks[j - 1][1]
                return start, end, line[start:end]
        return None

    def bare_call(self, toks, kinds_at, before, line):
        """A line that is one statement, a call whose value is not used."""
        if not toks or toks[-1][3] != ";":
            return None
        if self.innermost_function(kinds_at[0]) not in ("fn", "boolfn"):
            return None
        k = 0
        # A name, perhaps qualified or a member, perhaps with template
        # arguments, then the arguments, then the ';' and nothing else.
        while True:
            if k >= len(toks) or toks[k][2] != "ident":
                return None
            if toks[k][3] in SKIPPED_CALLS or toks[k][3] in KEYWORDS_NOT_OPERANDS:
                return None
            k += 1
            if k < len(toks) and toks[k][3] == "<":
                depth = 0
                while k < len(toks):
                    if toks[k][3] == "<":
                        depth += 1
                    elif toks[k][3] == ">":
                        depth -= 1
                    elif toks[k][3] == ">>":
                        depth -= 2
                    elif toks[k][3] in (";", "(", ")"):
                        return None
                    k += 1
                    if depth <= 0:
                        break
                if depth != 0:
                    return None
            if k < len(toks) and toks[k][3] in (".", "->", "::"):
                k += 1
                continue
            break
        if k >= len(toks) or toks[k][3] != "(":
            return None
        depth = 0
        while k < len(toks):
            if toks[k][3] == "(":
                depth += 1
            elif toks[k][3] == ")":
                depth -= 1
                if depth == 0:
                    break
            k += 1
        if k + 2 != len(toks) or toks[k + 1][3] != ";":
            return None
        text = line.strip()
        indent = line[:len(line) - len(line.lstrip())]
        if before in (";", "{", "}", ":"):
            new = ""
        elif before in (")", "else"):
            new = indent + "{}"  # the only statement of a braceless body
        else:
            return None
        return ("call", f"the call {text} left out", new)

    def add(self, path, lines, number, mutant_id, kind, slip, new_line):
        text = "\n".join(lines)
        line = lines[number]
        choices = [(number, number)]
        if number + 1 < len(lines):
            choices.append((number, number + 1))
        if number > 0:
            choices.append((number - 1, number))
        for first, last in choices:
            old = "\n".join(lines[first:last + 1])
            if text.count(old) != 1:
                continue
            span_new = lines[first:last + 1]
            span_new[number - first] = new_line
            if new_line == "" and last > first:
                del span_new[number - first]
            new = "\n".join(span_new)
            if not (self.fits(old) and self.fits(new)):
                continue
            # The mutated file differs from the unmutated one (a sanity check).
            if old == new:
                continue
            self.mutants.append((mutant_id, path, slip, old, new, kind, number + 1))
            self.counts[(kind, "written")] += 1
            return
        self.counts[(kind, "not unique")] += 1

    @staticmethod
    def fits(text):
        """Whether the runner reads the text back as it is: its first line
        follows the field's name, every other line must not end the block,
        start a comment or look like a field."""
        rest = text.split("\n")[1:]
        for continued in rest:
            if continued == "" or continued.startswith("#") or continued.startswith(FIELD_PREFIXES) or continued == "to:":
                return False
        return "\r" not in text


def write_table(mutants, out):
    out.write(
        "# Generated by tests/mutation/mechanical.py; do not edit: run it again.\n"
        "# The mechanical mutants of the product code, one block each, for\n"
        "#   tests/mutation/run_mutants.sh [options] tests/mutation/mechanical/all.txt\n"
        f"# {len(mutants)} mutants.\n"
    )
    for mutant_id, path, slip, old, new, _kind, _line in mutants:
        out.write("\n")
        out.write(f"id: {mutant_id}\n")
        out.write(f"file: {path}\n")
        out.write(f"slip: {slip}\n")
        out.write(f"from: {old}\n")
        out.write(f"to: {new}\n" if new != "" else "to:\n")


LIBRARIES = ["console_number", "console_output", "console_input", "console_terminal", "console",
             "session", "gasdata", "eos", "dialogue", "cli", "app"]


def library(path):
    parts = path.split("/")
    if parts[0] == "console" and len(parts) > 2:
        return "console_" + parts[1]
    return parts[0]


def read_table(path):
    """The mutants of a table as run_mutants.sh reads it: id to fields."""
    mutants = {}
    order = []
    block, field = {}, None

    def done():
        if block.get("id"):
            mutants[block["id"]] = dict(block)
            order.append(block["id"])

    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith("#"):
                continue
            if line == "":
                done()
                block, field = {}, None
                continue
            for name in ("id", "file", "slip", "from", "to", "equivalent"):
                if line.startswith(name + ": ") or (name == "to" and line == "to:"):
                    field = name
                    block[name] = line[len(name) + 2:]
                    break
            else:
                block[field] += "\n" + line
    done()
    return mutants, order


def write_results(table, logs, commit, sample, out):
    """A plain table of a run's outcomes by library, and every survivor: the
    runner's output of one run or of several (a later one has the last
    word on a mutant), kept to the mutants that `-s sample` selects."""
    mutants, order = read_table(table)
    selected = set(order[::sample])
    verdicts = {}
    seconds = None
    for log in logs:
        with open(log, encoding="utf-8") as f:
            for line in f:
                m = re.match(r"^(killed-equivalent|killed|survived|not-applicable|does-not-build|missing)\s+(\S+)\s+(\S+)(.*)$", line)
                if m and m.group(2) in selected:
                    detail = m.group(4)
                    killer = detail[len(" by "):].strip() if detail.startswith(" by ") else ""
                    verdicts[m.group(2)] = (m.group(1), killer)
                m = re.search(r"; (\d+) s$", line.strip())
                if m:
                    seconds = (seconds or 0) + int(m.group(1))
    rows = collections.OrderedDict((name, collections.Counter()) for name in LIBRARIES)
    for mutant_id, (verdict, _) in verdicts.items():
        rows.setdefault(library(mutants[mutant_id]["file"]), collections.Counter())[verdict] += 1
    total = collections.Counter()
    for counter in rows.values():
        total.update(counter)

    def line_of(mutant_id):
        return int(mutant_id.split("-")[-3])

    w = out.write
    w(f"# The mechanical pass (tests/mutation/mechanical.py), measured at commit {commit}:\n")
    w(f"# {len(verdicts)} mutants of {len(mutants)} in {os.path.relpath(table)} (every {sample}th)")
    w(f", {seconds} s.\n" if seconds is not None else ".\n")
    w("# score = killed / (killed + survived)\n\n")
    w(f"{'library':18} {'run':>5} {'killed':>7} {'survived':>9} {'no-build':>9} {'n/a':>5} {'score':>7}\n")
    for name, c in list(rows.items()) + [("all", total)]:
        scored = c["killed"] + c["survived"]
        score = f"{100 * c['killed'] / scored:.1f} %" if scored else "-"
        run = sum(c.values())
        w(f"{name:18} {run:5} {c['killed']:7} {c['survived']:9} {c['does-not-build']:9} {c['not-applicable']:5} {score:>7}\n")
    kinds = collections.OrderedDict()
    for mutant_id, (verdict, _) in verdicts.items():
        kinds.setdefault(mutant_id.split("-")[-2], collections.Counter())[verdict] += 1
    w(f"\n{'kind':18} {'run':>5} {'killed':>7} {'survived':>9} {'no-build':>9} {'n/a':>5} {'score':>7}\n")
    for name in sorted(kinds):
        c = kinds[name]
        scored = c["killed"] + c["survived"]
        score = f"{100 * c['killed'] / scored:.1f} %" if scored else "-"
        w(f"{name:18} {sum(c.values()):5} {c['killed']:7} {c['survived']:9} {c['does-not-build']:9} {c['not-applicable']:5} {score:>7}\n")
    survivors = [i for i in verdicts if verdicts[i][0] == "survived"]
    survivors.sort(key=lambda i: (LIBRARIES.index(library(mutants[i]["file"])) if library(mutants[i]["file"]) in LIBRARIES else 99,
                                  mutants[i]["file"], line_of(i), i))
    w(f"\n# The {len(survivors)} survivors: id, file:line, slip; then the text before and after.\n")
    for i in survivors:
        m = mutants[i]
        w(f"\n{i}  {m['file']}:{line_of(i)}  {m['slip']}\n")
        w("  from: " + m["from"].replace("\n", "\n        ") + "\n")
        w("  to:   " + m.get("to", "").replace("\n", "\n        ") + "\n")
    w("\n# Every mutant run: verdict, id, file:line, the first failing test.\n\n")
    for i in sorted(verdicts, key=lambda i: (mutants[i]["file"], line_of(i), i)):
        verdict, killer = verdicts[i]
        w(f"{verdict:15} {i:48} {mutants[i]['file']}:{line_of(i)}  {killer}\n".rstrip() + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(here)), help="the tree to read")
    parser.add_argument("--out", default=os.path.join(here, "mechanical", "all.txt"), help="the table to write ('-': standard output)")
    parser.add_argument("--summary", action="store_true", help="print the count of each kind to standard error")
    parser.add_argument("--results", metavar="LOG", nargs="+",
                        help="no generation: write the outcomes of a run (the runner's output, LOG; several runs "
                             "of parts of one sample, the later last) by library to --out")
    parser.add_argument("--sample", type=int, default=1, help="the -s of the run (with --results)")
    parser.add_argument("--table", default=os.path.join(here, "mechanical", "all.txt"), help="the table that was run (with --results)")
    parser.add_argument("--commit", default="", help="the commit the run measured (with --results)")
    args = parser.parse_args()
    if args.results:
        out = sys.stdout if args.out in ("-", parser.get_default("out")) else open(args.out, "w", encoding="utf-8")
        write_results(args.table, args.results, args.commit or "?", args.sample, out)
        return
    generator = Generator(args.root)
    mutants = generator.run()
    ids = [m[0] for m in mutants]
    if len(ids) != len(set(ids)):
        dup = [i for i, c in collections.Counter(ids).items() if c > 1]
        sys.exit(f"ids twice: {dup[:5]}")
    if args.out == "-":
        write_table(mutants, sys.stdout)
    else:
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        with open(args.out, "w", encoding="utf-8", newline="\n") as f:
            write_table(mutants, f)
    if args.summary:
        kinds = sorted({k for k, _ in generator.counts})
        for kind in kinds:
            print(f"{kind:6} written {generator.counts[(kind, 'written')]:5}, not unique {generator.counts[(kind, 'not unique')]:4}",
                  file=sys.stderr)
        print(f"total  {len(mutants)}", file=sys.stderr)


if __name__ == "__main__":
    main()
