#!/usr/bin/env python3
"""Writes the SQL scripts of apdata/sql from model.py and sample.py.

    tools/dbmodel/generate.py          rewrite the scripts
    tools/dbmodel/generate.py --check  exit 1 when a committed script is stale

The scripts are committed, so building the templates never needs Python.
apdata/sql holds the prefixed naming (boPfx 1, what ships); apdata/sql/plain
the same schema and metadata with plain column names (boPfx 0) for tests.
Only the standard library is used, and the output depends on nothing but
these sources: the sample data come from a fixed seed.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

import jetsql  # noqa: E402
import model  # noqa: E402
import sample  # noqa: E402
from model import DOMAINS, SYSTEM  # noqa: E402

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(TOP, "apdata", "sql")

BANNER = "Written by tools/dbmodel/generate.py; change model.py or sample.py there and run it again."


class Naming:
    """Column names under one value of dbUsr.boPfx."""

    def __init__(self, plain):
        self.plain = plain
        self.pfx = 0 if plain else 1

    def col(self, table, domain):
        d = DOMAINS[domain]
        if self.plain and (table.naming == "roster"
                           or (table.naming == "stamp" and domain in SYSTEM)):
            return d.plain
        return d.name


class Script:
    def __init__(self, purpose):
        self.lines = [jetsql.comment(BANNER), jetsql.comment(purpose), ""]

    def note(self, text):
        self.lines.append(jetsql.comment(text))

    def blank(self):
        self.lines.append("")

    def statement(self, lines):
        if isinstance(lines, str):
            lines = [lines]
        # The tool ends a statement at the first line ending in ";".
        assert lines[-1].endswith(";") and not any(l.endswith(";") for l in lines[:-1])
        assert not any(l.startswith("--") for l in lines)
        self.lines += lines

    def text(self):
        return "\n".join(self.lines).rstrip("\n") + "\n"


def _default(column):
    d = DOMAINS[column.domain]
    if column.key:
        return ""
    if column.default:
        return column.default
    if d.text():
        return "''"
    if d.numeric():
        return "0"
    return ""


def index_item(naming, table, item):
    """An index column, or "KanaFold(column)": the column's reading folded to hiragana."""
    if item.endswith(")"):
        function, column = item[:-1].split("(")
        return "%s(%s)" % (function, naming.col(table, column))
    return naming.col(table, item)


def schema(tables, naming, purpose):
    s = Script(purpose)
    for t in tables:
        s.note(t.note)
        cols = [(naming.col(t, c.domain), DOMAINS[c.domain].jet_type(), _default(c), bool(c.key))
                for c in t.columns]
        key = [naming.col(t, k) for k in t.key()]
        s.statement(jetsql.create_table(t.name, cols, key))
        for name, ixcols in t.indexes:
            s.statement(jetsql.create_index(name, t.name, [index_item(naming, t, c) for c in ixcols]))
        s.blank()
    return s


def all_tables():
    return model.MAIN_TABLES + model.LOCAL_TABLES_ALL


def domain_rows(naming):
    """dbDomn rows: every column name the databases use, in model order."""
    used = set()
    for t in all_tables():
        for c in t.columns:
            if DOMAINS[c.domain].described:
                used.add((c.domain, naming.col(t, c.domain)))
    rows = []
    for d in DOMAINS.values():
        if not d.described:
            continue
        names = [n for n in (d.plain, d.name) if (d.name, n) in used]
        assert names, "domain %s is used by no table" % d.name
        for n in dict.fromkeys(names):
            rows.append((n, d.pfx, d.label, d.fmt, d.ime))
    taken = [r[0] for r in rows]
    assert len(taken) == len(set(taken)), "two domains share a column name"
    check_domain_map(rows)
    return rows


def check_domain_map(rows):
    """With boPfx 0 the program looks a name up by searching "name:" in the
    joined "name:prefix," list and takes the first hit; every name must hit
    its own entry."""
    joined = "".join("%s:%s," % (r[0], r[1]) for r in rows)
    for name, pfx, *_ in rows:
        at = joined.find(name + ":")
        assert joined.startswith("%s:%s," % (name, pfx), at) and (at == 0 or joined[at - 1] == ","), \
            "%s is found inside an earlier domain name" % name


def dictionary(naming):
    s = Script("Rows of dbDomn and dbField: in the local database and, as copies, in every main database.")
    s.note("Domains: type prefix, default caption, entry format, IME mode (1 and 4 open, 2 closed).")
    for i, (name, pfx, label, fmt, ime) in enumerate(domain_rows(naming), 1):
        s.statement(jetsql.insert("dbDomn", ["sDomn", "sPfx", "sLabel", "sFrmt", "iIME", "gSort"],
                                  [name, pfx, label, fmt, ime, i]))
    s.blank()
    s.note("Fields of the business tables; gSort keeps each table's rows together.")
    for ti, t in enumerate(model.LISTED, 1):
        for ci, c in enumerate([c for c in t.columns if c.listed], 1):
            d = DOMAINS[c.domain]
            s.statement(jetsql.insert(
                "dbField", ["sTbl", "sField", "sPkey", "sFKey", "sLabel", "sLnh", "gSort"],
                [t.name, naming.col(t, c.domain), c.key, c.fkey, c.label or d.label, c.entry,
                 ti * 100 + ci]))
    return s


def local_dictionary(naming):
    s = Script("Rows of dbUsr and dbTable: local database only.")
    placement = "".join(
        "%s=%s:" % (m.name, "".join(naming.col(m, c) + "," for c in m.local_copy))
        for m in model.MASTERS)
    s.note("sm配置 lists the columns of each local copy; the staff name is found there.")
    s.statement(jetsql.insert("dbUsr", ["boPfx", "sm参照", "sm外部", "sm配置"],
                              [naming.pfx, ",".join(model.REFERENCE), "", placement]))
    s.blank()
    s.note("A non-empty sFlds makes the table a reference table copied to every terminal.")
    for i, t in enumerate(model.LISTED, 1):
        flds = ",".join(naming.col(t, c) for c in t.local_copy) if t.name in model.REFERENCE else ""
        name_col = naming.col(t, t.name_col) if t.name_col else ""
        s.statement(jetsql.insert("dbTable", ["sTbl", "sKey", "sFlds", "sName", "gSort"],
                                  [t.name, naming.col(t, t.key()[0]), flds, name_col, i]))
    return s


def codes():
    s = Script("Category codes (kb区分): in every main database and in the local one.")
    for group, no, code, name in model.CATEGORY_CODES:
        s.statement(jetsql.insert("kb区分", ["sk群", "no区分", "sb区分", "sz区分"], [group, no, code, name]))
    return s


def settings(naming):
    s = Script("The one row of ka管理 in every main database.")
    row = model.SETTINGS_ROW
    s.statement(jetsql.insert("ka管理", [naming.col(model.SETTINGS, c) for c in row], list(row.values())))
    return s


def master_row(naming, table, code, order, note=""):
    keycol = table.key()[0]
    return jetsql.insert(table.name, [naming.col(table, c) for c in (keycol, "sz補足", "gs並順")],
                         [code, note, order])


def starter(naming):
    s = Script("Masters an empty main database starts with (Zelta, Moto); the practice database has its own.")
    masters = {m.name: m for m in model.MASTERS}
    for name, codes_ in model.STARTER_MASTERS.items():
        for i, code in enumerate(codes_, 1):
            s.statement(master_row(naming, masters[name], code, i * 10))
    return s


def scripts():
    """File name (relative to apdata/sql) -> text."""
    out = {}
    for folder, naming in (("", Naming(False)), ("plain", Naming(True))):
        mode = "boPfx %d" % naming.pfx
        files = {
            "main.sql": schema(model.MAIN_TABLES, naming,
                               "Schema of a main database (%s): Zelta, Moto and the practice database." % mode),
            "local.sql": schema(model.LOCAL_TABLES_ALL, naming,
                                "Schema of the local database uLocal (%s)." % mode),
            "dict.sql": dictionary(naming),
            "dict-local.sql": local_dictionary(naming),
            "codes.sql": codes(),
            "settings.sql": settings(naming),
            "starter.sql": starter(naming),
        }
        for name, script in files.items():
            out[os.path.join(folder, name)] = script.text()
    out["lesson.sql"] = sample.script(Naming(False), Script).text()
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    stale = []
    for rel, text in scripts().items():
        path = os.path.join(OUT, rel)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        if args.check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, TOP))
    if stale:
        print("stale, run tools/dbmodel/generate.py:", ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
