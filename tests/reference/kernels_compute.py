#!/usr/bin/env python3
"""The compute-expression language written out independently: a scanner and a recursive-descent
parser of one assignment (target '=' expression), and an evaluator in single precision (numpy
float32 for + - * /, the functions and powers formed in double and rounded once to single), with
the missing-value rules, the domain limits and the power rules for negative bases of our language.

Applies a table of expressions to a 4 x 4 block with two missing cells (all samples and variables
selected) and writes, for each, either the block afterwards or the error code the text must be
refused with.

Run from the repository root; writes tests/kernels/ComputeReference.inc."""
import math

import numpy as np

F = np.float32
MISS = F(-9.973e23)

TABLE = np.array([[1.5, -2.0, 0.0, 3.0],
                  [MISS, 0.25, -1.0, 10.0],
                  [0.0, 4.0, MISS, -0.5],
                  [-3.75, 1e-3, 2.0, 100.0]], dtype=np.float32)

CASES = [
    # precedence, associativity and the leading minus
    "V1 = V2 + V3 * V4", "V1 = (V2 + V3) * V4", "V1 = V2 - V3 - V4", "V1 = V2 / V4 / 2",
    "V1 = 2^3^2", "V1 = -2^2", "V1 = -V2 * V3", "V1 = -V2 + V3", "V1 = - -V2", "V1 = 2^(-1)",
    "V1 = V2 - (-V3)", "V1 = ((((V2))))", "  v1=v2*V3+v4  ", "V1 = V2 ; anything after the end",
    # numbers
    "V1 = 1e3 + .5 + 3.", "V1 = 2.5E1 * 1E-2", "V1 = 1E+2 - 0.1", "V1 = 1E-40", "V1 = 16777217",
    # powers
    "V1 = V2^V3", "V1 = V3^V2", "V1 = V4^0.5", "V1 = (-2)^3", "V1 = (-2)^(-1)", "V1 = (-8)^(1/3)",
    "V1 = 0^0", "V1 = 0^(-1)", "V1 = V4^V4", "V1 = 10^35", "V1 = 10^34", "V1 = 0.5^1000",
    # functions and their limits
    "V1 = ABS(V2) + SQRT(V4)", "V1 = LN(V2)", "V1 = LOG(V4)", "V1 = EXP(V4)", "V1 = EXP(-200)",
    "V1 = ACOS(V3)", "V1 = ASIN(V3 / 2)", "V1 = ATAN(V4)", "V1 = ATAN2(V2, V3)", "V1 = COS(PI * V4)",
    "V1 = SIN(V2) + TAN(V3)", "V1 = COSH(V4)", "V1 = SINH(V3)", "V1 = TANH(V4)", "V1 = SIGN(V3)",
    "V1 = AINT(V2 * 1.375)", "V1 = ANINT(V2 * 1.375)", "V1 = SQRT(1E-37)", "V1 = MAX(V1, V3, 0)",
    "V1 = MIN(V3)", "V1 = MIN(V1, V3)", "V1 = E^V3", "V1 = V2 / V3",
    # samples, the sample block and the cell block
    "S1 = S2 + S3", "S2 = S2 * LN(S4)", "S4 = (S1 + S2) / 2", "S = S * 2", "X = LN(ABS(X)) - e",
    "V = 1 / V",
    # refused texts
    "V1 = 2^-1", "V1 = V2--V3", "V1 = 3 + -V2", "", "V1 =", "= V2", "V1 = V2 V3", "V1 = V2)",
    "V1 = (V2", "V1 = 1.2.3", "V1 = 1E", "V1 = V2 = V3", "V1 = #", "V1 = FOO(V2)", "V1 = SIN(V2, V3)",
    "V1 = ATAN2(V2)", "V1 = V5", "V1 = V0", "V5 = V1", "V1 = Q", "V1 = 1E40",
    # numbers beyond 32 bits must not wrap onto a selected sample or variable
    "V1 = V4294967297", "V4294967299 = V2", "S1 = S8589934594", "V1 = V2 + V4294967296",
    # a product beyond the single-precision range fails the whole operation
    "V1 = V4 * 1E35 * 1E35",
]

OVERFLOW = 41


class Refused(Exception):
    def __init__(self, code):
        super().__init__(code)
        self.code = code


FUNCS = {"ABS": 1, "ACOS": 1, "AINT": 1, "ANINT": 1, "ASIN": 1, "ATAN": 1, "ATAN2": 2, "COS": 1,
         "COSH": 1, "EXP": 1, "LN": 1, "LOG": 1, "MAX": 0, "MIN": 0, "SIGN": 1, "SIN": 1,
         "SINH": 1, "SQRT": 1, "TAN": 1, "TANH": 1}


def is_letter(c):
    return c.isascii() and (c.isalpha() or c == "_")


def tokens(text):
    """(kind, text) pairs: name, func (a name before '('), num, char, end."""
    out, i, n = [], 0, len(text)
    while True:
        if i >= n or text[i] == ";":
            out.append(("end", ";"))
            return out
        c = text[i]
        if c == " ":
            i += 1
        elif is_letter(c):
            j = i
            while j < n and (is_letter(text[j]) or text[j].isdigit()):
                j += 1
            k = j
            while k < n and text[k] == " ":
                k += 1
            out.append(("func" if k < n and text[k] == "(" else "name", text[i:j]))
            i = j
        elif c.isdigit() or c == ".":
            j = i
            while j < n and text[j].isdigit():
                j += 1
            if j < n and text[j] == ".":
                j += 1
                while j < n and text[j].isdigit():
                    j += 1
            if text[i:j] == ".":
                raise Refused(5)
            if j < n and text[j] in "eE":
                k = j + 1
                if k < n and text[k] in "+-":
                    k += 1
                if not (k < n and text[k].isdigit()):
                    raise Refused(5)
                while k < n and text[k].isdigit():
                    k += 1
                j = k
            out.append(("num", text[i:j]))
            i = j
        else:
            out.append(("char", c))
            i += 1


def number(s):
    mant, _, exp = s.upper().partition("E")
    if exp and int(exp) < -35:
        return F(0.0)
    v = float(s)
    if v >= 1e36:
        raise Refused(4)
    return F(v)


class Parser:
    """target '=' expr; expr: ['-' signed] term {('+'|'-') term}; term: factor {('*'|'/') factor};
    factor: primary {'^' primary}; a minus only at the start of an expression."""

    def __init__(self, text, nrows, ncols):
        self.t = tokens(text)
        self.i = 0
        self.nrows, self.ncols = nrows, ncols
        self.first = True

    def peek_char(self, c):
        return self.t[self.i] == ("char", c)

    def take(self):
        self.i += 1
        return self.t[self.i - 1]

    def expect(self, c):
        if not self.peek_char(c):
            raise Refused(5)
        self.i += 1

    def operand(self, name):
        target, self.first = self.first, False
        undefined = 2 if target else 7
        u = name.upper()
        if not target and u in ("PI", "E"):
            return ("const", F(math.pi) if u == "PI" else F(math.e))
        if len(u) > 11:
            raise Refused(undefined)
        if u == "S":
            return ("sblock", None)
        if u in ("V", "X"):
            return ("vblock", None)
        if u[0] in "SV" and u[1:].isdigit():
            k = int(u[1:])  # exact: no 32-bit wrap
            count = self.nrows if u[0] == "S" else self.ncols
            if 1 <= k <= count:
                return ("sample" if u[0] == "S" else "var", k - 1)
        raise Refused(undefined)

    def statement(self):
        kind, name = self.take()
        if kind != "name":
            raise Refused(5)
        target = self.operand(name)
        self.expect("=")
        tree = self.expr()
        if self.t[self.i][0] != "end":
            raise Refused(5)
        return target, tree

    def expr(self):
        left = self.signed()
        while self.peek_char("+") or self.peek_char("-"):
            op = self.take()[1]
            left = (op, left, self.term())
        return left

    def signed(self):
        if self.peek_char("-"):
            self.i += 1
            return ("neg", self.signed())
        return self.term()

    def term(self):
        left = self.factor()
        while self.peek_char("*") or self.peek_char("/"):
            op = self.take()[1]
            left = (op, left, self.factor())
        return left

    def factor(self):
        left = self.primary()
        while self.peek_char("^"):
            self.i += 1
            left = ("^", left, self.primary())
        return left

    def primary(self):
        kind, s = self.take()
        if kind == "name":
            return ("opnd", self.operand(s))
        if kind == "num":
            return ("num", number(s))
        if kind == "func":
            self.expect("(")
            args = [self.expr()]
            while self.peek_char(","):
                self.i += 1
                args.append(self.expr())
            self.expect(")")
            f = s.upper()[:5]
            if f not in FUNCS:
                raise Refused(8)
            if FUNCS[f] and len(args) != FUNCS[f]:
                raise Refused(3)
            return ("call", f, args)
        if (kind, s) == ("char", "("):
            e = self.expr()
            self.expect(")")
            return e
        raise Refused(5)


def missing(v):
    return -9.9735e23 < float(v) < -9.9725e23


def single(x):
    with np.errstate(all="ignore"):
        return F(x)


BOUND = 80.5904769897461  # ln 1e35 in single precision
TINY = float(F(1e-36))


def power(a, b):
    if missing(a) or missing(b):
        return MISS
    if b == 0:
        return F(1.0)
    neg, a, ab = a < 0, abs(float(a)), abs(float(b))
    whole = math.floor(ab + 0.5)
    is_whole = abs(ab - whole) <= 2.0 ** -23
    if neg and not is_whole:
        return MISS
    if a == 0.0:
        if b < 0:
            return MISS
        r = 0.0
    else:
        if math.log(a) * float(b) > BOUND:
            return MISS
        r = a ** float(b)
    if neg and whole < 2 ** 31 and int(whole) % 2 == 1:
        r = -r
    return single(r)


class Overflow(Exception):
    pass


def evaluate(node, get):
    kind = node[0]
    if kind == "num":
        return node[1]
    if kind == "opnd":
        return get(node[1])
    if kind == "neg":
        v = evaluate(node[1], get)
        return v if missing(v) else F(-v)
    if kind in ("+", "-", "*", "/", "^"):
        a, b = evaluate(node[1], get), evaluate(node[2], get)
        if kind == "^":
            return power(a, b)
        if missing(a) or missing(b):
            return MISS
        if kind == "/":
            r = MISS if b == 0 else single(float(a) / float(b))
            return r if np.isfinite(r) else MISS
        with np.errstate(all="ignore"):
            r = {"+": a + b, "-": a - b, "*": a * b}[kind]
        if not np.isfinite(r):
            raise Overflow()
        return r
    f, args = node[1], [evaluate(x, get) for x in node[2]]
    if f in ("MAX", "MIN"):
        present = [v for v in args if not missing(v)]
        if not present:
            return MISS
        return F(max(present) if f == "MAX" else min(present))
    if any(missing(v) for v in args):
        return MISS
    x = float(args[0])
    if f == "ATAN2":
        return single(math.atan2(x, float(args[1])))
    if f == "ABS":
        return F(abs(x))
    if f in ("ACOS", "ASIN"):
        return MISS if abs(x) > 1 else single(math.acos(x) if f == "ACOS" else math.asin(x))
    if f == "AINT":  # the whole-number part
        return F(math.copysign(math.trunc(x), x))
    if f == "ANINT":  # the nearest whole number, halves away from zero
        return F(math.copysign(math.floor(abs(x) + 0.5), x))
    if f in ("COSH", "SINH", "TANH"):
        return MISS if abs(x) >= BOUND else single(getattr(math, f.lower())(x))
    if f == "EXP":
        return MISS if x >= BOUND else single(math.exp(x))
    if f in ("LN", "LOG"):
        return MISS if x < TINY else single(math.log(x) if f == "LN" else math.log10(x))
    if f == "SQRT":
        return MISS if x < 0 else F(0.0) if x <= TINY else single(math.sqrt(x))
    if f == "SIGN":
        return F(math.copysign(1.0, x))
    return single(getattr(math, f.lower())(x))  # ATAN, COS, SIN, TAN


def apply(text, table):
    """(0, block afterwards) or (code, None) for a refused text."""
    nrows, ncols = table.shape
    try:
        target, tree = Parser(text, nrows, ncols).statement()
    except Refused as e:
        return e.code, None
    out = table.copy()
    try:
        apply_tree(target, tree, table, out)
    except Overflow:
        return OVERFLOW, None
    return 0, out


def apply_tree(target, tree, table, out):
    nrows, ncols = table.shape

    def value(cell):
        return lambda o: o[1] if o[0] == "const" else table[cell(o)]
    if target[0] == "var":
        for i in range(nrows):
            out[i, target[1]] = evaluate(tree, value(lambda o, i=i: (i, o[1])))
    elif target[0] == "sample":
        for j in range(ncols):
            out[target[1], j] = evaluate(tree, value(lambda o, j=j: (o[1], j)))
    else:
        for i in range(nrows):
            for j in range(ncols):
                out[i, j] = evaluate(tree, value(lambda o, i=i, j=j: (i, j)))


def literal(v):
    if missing(v):
        return "fMissing"
    text = "%.9g" % float(v)
    return text + ("f" if "." in text or "e" in text else ".0f")


def main():
    lines = ["// Generated by tests/reference/kernels_compute.py; do not edit.",
             "// The 4 x 4 block (column-major) and, for each expression, the error code it is refused",
             "// with (its block unchanged; 41: the block must be discarded), or 0 and the block after it",
             "// was applied.",
             "static const float kComputeBlock[16] = {%s};"
             % ", ".join(literal(v) for v in TABLE.flatten(order="F")),
             "struct SComputeReference {",
             "    const char* text;",
             "    int32_t code;",
             "    float cells[16];",
             "};",
             "static const SComputeReference kComputeReference[] = {"]
    for text in CASES:
        assert len(text) <= 79
        code, out = apply(text, TABLE)
        cells = "" if out is None else ", ".join(literal(v) for v in out.flatten(order="F"))
        lines.append('    {"%s", %d, {%s}},' % (text, code, cells))
    lines.append("};")
    with open("tests/kernels/ComputeReference.inc", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
