"""Writes Jet SQL as the template tool reads it.

One statement per line except CREATE TABLE, every statement ends with ";" at
the end of its last line, text in single quotes with apostrophes doubled,
dates as #mm/dd/yyyy hh:nn:ss#.
"""

import datetime


def text(s):
    assert "\n" not in s and "\r" not in s, s
    return "'" + s.replace("'", "''") + "'"


def date(d):
    if isinstance(d, datetime.datetime) and d.time() != datetime.time():
        return d.strftime("#%m/%d/%Y %H:%M:%S#")
    return d.strftime("#%m/%d/%Y#")


def value(v):
    if v is None:
        return "Null"
    if isinstance(v, bool):
        raise TypeError("flags are written as 0, 1 or 2")
    if isinstance(v, int):
        return str(v)
    if isinstance(v, float):
        return repr(v)
    if isinstance(v, (datetime.date, datetime.datetime)):
        return date(v)
    return text(v)


def insert(table, names, values):
    assert len(names) == len(values)
    return "Insert Into %s (%s) Values (%s);" % (
        table, ", ".join(names), ", ".join(value(v) for v in values))


def comment(line):
    return "-- " + line if line else "--"


def create_table(name, columns, key):
    """columns: (column name, Jet type, default text or "", not-null flag)."""
    lines = ["Create Table %s (" % name]
    single_key = len(key) == 1
    body = []
    for col, jet, default, not_null in columns:
        item = "  %s %s" % (col, jet)
        if not_null:
            item += " Not Null"
        if single_key and col == key[0]:
            item += " Constraint PrimaryKey Primary Key"
        elif default:
            item += " Default " + default
        body.append(item)
    if len(key) > 1:
        body.append("  Constraint PrimaryKey Primary Key (%s)" % ", ".join(key))
    lines += [b + "," for b in body[:-1]] + [body[-1]]
    lines.append(");")
    return lines


def create_index(name, table, columns):
    return "Create Index %s On %s (%s);" % (name, table, ", ".join(columns))
