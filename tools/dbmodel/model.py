"""Every column name (domain) and table of the three databases, in one place.

The schema scripts, the metadata rows and both naming modes are written from
this model by generate.py, so a column added here reaches the tables, dbDomn
and dbField together.
"""

from dataclasses import dataclass, field

# Flags are Byte rather than YesNo: the greeting flags hold 0, 1 and 2, and a
# Jet YesNo column would turn every non-zero value into -1.
_NUMERIC_TYPES = {
    "bo": "Byte", "yk": "Byte", "ik": "Integer", "in": "Integer",
    "nk": "Long", "no": "Long", "ns": "Long", "cs": "Currency",
    "gs": "Single", "ws": "Double",
}
_OTHER_TYPES = {"dy": "DateTime", "ob": "LongBinary", "st": "Memo", "sm": "Memo"}

SYSTEM = ("gs並順", "sa排他", "dy更新")


@dataclass(frozen=True)
class Domain:
    name: str        # the column name with its type prefix (boPfx 1)
    plain: str       # the column name without it (boPfx 0)
    label: str       # default caption (dbDomn.sLabel)
    fmt: str         # entry and display format (dbDomn.sFrmt)
    ime: int = 0     # IME on entry: 1 and 4 open in hiragana, 2 closed, 0 left as it is
    length: int = 0  # characters of a Text column
    prefix: str = ""  # for names whose first two letters are no prefix (sMsg)
    jet: str = ""    # a type other than the prefix gives (Counter)
    described: bool = True  # False for the dictionary's own columns: no dbDomn row

    @property
    def pfx(self):
        return self.prefix or self.name[:2]

    def jet_type(self):
        if self.jet:
            return self.jet
        p = self.pfx
        if p in _NUMERIC_TYPES:
            return _NUMERIC_TYPES[p]
        if p in _OTHER_TYPES:
            return _OTHER_TYPES[p]
        assert p.startswith("s") and self.length, self.name
        return "Text(%d)" % self.length

    def numeric(self):
        return self.jet_type() in ("Byte", "Integer", "Long", "Single", "Double", "Currency")

    def text(self):
        return self.jet_type().startswith("Text") or self.jet_type() == "Memo"


DOMAINS = {}


def _d(name, plain, label, fmt, ime=0, length=0, **kw):
    assert name not in DOMAINS, name
    DOMAINS[name] = Domain(name, plain or name, label, fmt, ime, length, **kw)


# The order below is dbDomn.gSort. With boPfx 0 the program finds a name's
# prefix by searching "name:" in the joined domain list and takes the first hit,
# so a name must come before every longer name that ends with it (更新 before
# no更新, 補足 before 住所補足); generate.py checks this.

# System columns.
_d("gs並順", "並順", "並順", "9,999")
_d("sa排他", "排他", "排他", "X * 32", length=32)
_d("dy更新", "更新", "更新日", "yyyy/MM/dd")

# Persons, contacts and greeting history.
_d("no個人", "個人No", "No", "9,999,999")
_d("sz個人", "氏名", "お名前", "Z * 30", 1, 30)
_d("sa個人", "フリガナ", "ｶﾅ", "Z * 30", 4, 30)
_d("sk敬称", "敬称", "敬称", "Z * 10", 1, 10)
_d("sz補足", "補足", "補足", "Z * 100", 1, 100)
_d("sz勤務先", "勤務先", "勤務先", "Z * 40", 1, 40)
_d("sz事業所", "事業所", "事業所", "Z * 40", 1, 40)
_d("sz肩書", "肩書", "肩書", "Z * 30", 1, 30)
_d("sa郵便", "郵便番号", "郵便番号", "X * 8", 2, 8)
_d("sz住所1", "住所1", "住所1", "Z * 50", 1, 50)
_d("sz住所2", "住所2", "住所2", "Z * 50", 1, 50)
_d("sz住所補足", "住所補足", "住所補足", "Z * 50", 1, 50)
_d("sa電話", "電話", "電話", "X * 20", 2, 20)
_d("saFAX", "FAX", "Fax", "X * 20", 2, 20)
_d("saMAIL", "MAIL", "MAIL", "X * 80", 2, 80)
_d("saMap", "地図URL", "地図URL", "X * 255", 2, 255)
_d("sk担当", "担当", "ｺｰﾄﾞ", "X * 10", 2, 10)
_d("sz担当", "担当名", "担当名", "Z * 30", 1, 30)
_d("sk区分1", "区分1", "区分1", "Z * 20", 1, 20)
_d("sk区分2", "区分2", "区分2", "Z * 20", 1, 20)
_d("sb継承", "継承", "継承", "Z * 6", 1, 12)
_d("sz継承", "継承補足", "継承補足", "Z * 50", 1, 50)
_d("bo確認", "要確認", "要確認", "1")
_d("saKwd", "キーワード", "ｷｰﾜｰﾄﾞ", "Z * 50", 1, 50)
_d("sz登録補足", "登録補足", "登録補足", "Z * 100", 1, 100)
# Format "2" makes the check box three-state: 0 none, 1 planned, 2 done.
for _kind in ("中元", "歳暮", "年賀", "暑中"):
    _d("bo" + _kind, _kind, _kind + "出", "2")
    _d("bo" + _kind + "U", _kind + "U", _kind + "受", "2")
_d("bo喪中", "喪中", "喪中", "1")
_d("sa喪中", "喪中補足", "喪中補足", "Z * 50", 1, 50)
_d("sz賀状補足", "賀状補足", "賀状補足", "Z * 100", 1, 100)
_d("no備考", "備考No", "備考No", "9,999,999")
_d("no連絡先", "連絡先No", "No", "9,999,999")
_d("sk連絡", "連絡区分", "連絡区分", "Z * 20", 1, 20)
_d("bo届先G", "届先G", "進物届先", "1")
_d("bo届先L", "届先L", "賀状届先", "1")
_d("nk年次", "年次", "年次", "####")

# Attached documents and their messages; the program reads and creates these
# tables with fixed names, so they keep them in both naming modes.
_d("ob備考", "", "備考", "")
_d("noMbx", "", "No", "9,999,999")
_d("sa文書", "", "文書種別", "X * 1", 2, 1)
_d("no文書", "", "文書No", "9,999,999")
_d("sz表題", "", "表題", "Z * 50", 1, 50)
_d("st文書", "", "本文", "Z * 255", 1)
_d("dy登録", "", "登録日", "yyyy/MM/dd")

# Counters, change log, shared settings and category codes.
_d("sk伝票", "", "テーブル", "X * 50", 2, 50)
_d("no伝票", "", "最終番号", "9,999,999")
_d("no更新", "", "更新No", "9,999,999")
_d("sb更新", "", "更新区分", "Z * 2", 1, 4)
_d("sa表名", "", "テーブル名", "X * 50", 2, 50)
_d("sk登録", "", "登録キー", "X * 50", 2, 50)
_d("sa条件", "", "条件", "X * 255", 2, 255)
_d("no同期", "", "同期No", "9,999,999")
_d("sa更新", "", "更新日付", "X * 20", 2, 20)
_d("no管理", "", "No", "9")
_d("bo記号統一", "", "記号統一", "1")
_d("sz重複敬称", "", "重複しない敬称", "Z * 255", 1, 255)
_d("sa敬称SPC", "", "敬称前の空白", "X * 1", 2, 1)
_d("sk群", "", "群", "Z * 20", 1, 20)
_d("no区分", "", "", "99")
_d("sb区分", "", "区分", "Z * 6", 1, 12)
_d("sz区分", "", "補足", "Z * 10", 1, 20)

# Local settings, layouts, filters and the batch log.
_d("no共有", "", "No", "9")
_d("sa端末", "", "端末名", "X * 32", 2, 32)
_d("boSync", "", "起動時に同期を確認", "1")
_d("boCmpct", "", "終了時に最適化", "1")
_d("boAskLC", "", "ﾛｰｶﾙの参照表を使う", "1")
_d("inTimeOut", "", "ﾀｲﾑｱｳﾄ秒", "999")
_d("saSyDB", "", "同期元", "X * 255", 2, 255)
_d("nsLcSz", "", "ﾛｰｶﾙDBｻｲｽﾞ", "9,999,999,999")
_d("skJob", "", "業務", "Z * 50", 1, 50)
_d("saDnp", "", "伝票部", "X * 10", 2, 10)
_d("saCrry", "", "繰越項目", "X * 255", 2, 255)
_d("sk表", "", "表示ｷｰ", "Z * 100", 1, 100)
_d("sm巾設定", "", "巾設定", "X * 255")
_d("smXML", "", "設定XML", "X * 255")
_d("skFds", "", "参照ｷｰ", "X * 255", 2, 255)
_d("saJob", "", "業務", "Z * 50", 1, 50)
_d("saFilter", "", "ﾌｨﾙﾀｰ名", "Z * 50", 1, 50)
_d("smJkn", "", "条件", "X * 255")
_d("smFds", "", "項目", "X * 255")
_d("boDef", "", "既定", "1")
_d("saPrin", "", "ﾌﾟﾘﾝﾀｰ", "X * 255", 2, 255)
_d("sa用紙", "", "用紙", "X * 50", 2, 50)
_d("sa余白", "", "余白", "X * 50", 2, 50)
_d("in方向", "", "印刷方向", "9")
_d("in調整", "", "調整", "9")
_d("noMsg", "", "No", "9,999,999", jet="Counter")
_d("sMsg", "", "ﾛｸﾞ", "Z * 255", 1, 255, prefix="sa")
# Where the terminal name was made: a data folder found elsewhere was moved or copied. The
# folder's identity is what a copy cannot carry along (the machine's id, the folder's device and
# inode); its id is what a main database registers its names under; the databases are those it
# has held records on.
_d("sa端末PC", "", "端末名のPC", "X * 255", 2, 255)
_d("sm端末場所", "", "端末名のﾌｫﾙﾀﾞ", "X * 255")
_d("sa端末所在", "", "ﾌｫﾙﾀﾞの実体", "X * 255", 2, 255)
_d("sa端末ID", "", "ﾌｫﾙﾀﾞのID", "X * 64", 2, 64)
_d("sm端末歴", "", "使用したﾃﾞｰﾀｰﾍﾞｰｽ", "X * 255")

# A record's stamp: a new row starts at a number drawn at random, every write adds one, and a
# keyed write or delete names the stamp it read, so that a window showing a record deleted,
# replaced or changed since reaches nothing. One name in both naming modes and every table.
_d("no版", "no版", "版", "9,999,999,999")

# The dictionary's own columns: fixed names, described by no dbDomn row.
for _name, _len in (("sTbl", 50), ("sKey", 50), ("sFlds", 255), ("sName", 50),
                    ("sField", 50), ("sPkey", 2), ("sFKey", 50), ("sLabel", 50),
                    ("sLnh", 4), ("sDomn", 50), ("sPfx", 2), ("sFrmt", 50)):
    _d(_name, "", "", "", 0, _len, prefix="sa", described=False)
_d("gSort", "", "", "", prefix="gs", described=False)
_d("iIME", "", "", "", prefix="in", described=False)
_d("boPfx", "", "", "", described=False)
for _name in ("sm参照", "sm外部", "sm配置"):
    _d(_name, "", "", "", described=False)


@dataclass
class Column:
    domain: str
    key: str = ""        # "①" first key column, "②" second
    fkey: str = ""       # the master table the column refers to
    label: str = ""      # caption in this table, when it differs from the domain's
    entry: str = "任意"  # "必須", "保護" or "任意"
    default: str = ""    # a default other than '' or 0 ("Now()", "30")
    listed: bool = True  # False: no dbField row and no sample value; no window lists or enters it


@dataclass
class Table:
    name: str
    naming: str          # "roster": every column follows boPfx; "stamp": only the
                         # system columns do; "fixed": the program names them literally
    columns: list
    note: str
    indexes: list = field(default_factory=list)  # (index name, [column domains])
    name_col: str = ""   # dbTable.sName: the column holding a row's display name
    local_copy: list = field(default_factory=list)  # dbTable.sFlds: columns kept locally

    def key(self):
        return [c.domain for c in self.columns if c.key]


def _cols(*specs):
    return [s if isinstance(s, Column) else Column(s) for s in specs]


_FLAGS = ["bo中元", "bo中元U", "bo歳暮", "bo歳暮U", "bo年賀", "bo年賀U", "bo暑中", "bo暑中U"]

# New rows take the time they were added; every UPDATE the program builds sets it again.
_STAMP = Column("dy更新", entry="保護", default="Now()")
_VERSION = Column("no版", listed=False)


def _master(name, note, extra=(), copy=(), name_col=""):
    keycol = "sk" + name[2:]
    cols = [Column(keycol, key="①", entry="必須")] + list(extra)
    cols += _cols("sz補足", "gs並順")
    cols += [_STAMP, _VERSION]
    return Table(name, "roster", cols, note, name_col=name_col,
                 local_copy=list(copy) or [keycol, "gs並順"])


PERSON = Table(
    "ms個人", "roster",
    [Column("no個人", key="①", entry="保護")]
    + _cols("sz個人", "sa個人", "sz勤務先", "sz事業所", "sz肩書",
            Column("sk敬称", fkey="ms敬称"), "sa郵便", "sz住所1", "sz住所2", "sz住所補足",
            "sa電話", "saFAX", "saMAIL", "saMap",
            # Required: the person queries join ms担当, so a person without a
            # valid staff code could not be opened again.
            Column("sk担当", fkey="ms担当", entry="必須"),
            Column("sk区分1", fkey="ms区分1"), Column("sk区分2", fkey="ms区分2"),
            "sb継承", "sz継承", "bo確認", "saKwd", "sz登録補足", "sz補足")
    + _cols(*_FLAGS)
    + _cols("bo喪中", "sa喪中", "sz賀状補足", "no備考",
            Column("sa排他", entry="保護"), _STAMP, _VERSION),
    "Persons; one row each, numbered from 1001.",
    # Every person opened releases this terminal's locks by the lock column.
    # The reading search looks readings up by their hiragana form, whatever kana they are stored in.
    indexes=[("個人_かな", ["sa個人"]), ("個人_ふりがな", ["KanaFold(sa個人)"]), ("個人_排他", ["sa排他"])],
    name_col="sz個人")

CONTACT = Table(
    "tb連絡先", "roster",
    [Column("no連絡先", key="①", entry="保護"),
     Column("no個人", fkey="ms個人", entry="必須", label="個人No"),
     Column("sk連絡", fkey="ms連絡")]
    + _cols("sz勤務先", "sz事業所", "sz肩書", "sa電話", "sa郵便", "sz住所1", "sz住所2",
            "bo届先G", "bo届先L", "gs並順", _STAMP, _VERSION),
    "Further addresses of a person; deleted with the person.",
    indexes=[("連絡先_個人", ["no個人"])])

HISTORY = Table(
    "tb賀状履歴", "roster",
    [Column("nk年次", key="①", entry="必須"),
     Column("no個人", key="②", fkey="ms個人", entry="必須", label="個人No")]
    + _cols(*_FLAGS, "bo喪中", "sa喪中", "sz賀状補足"),
    "Greeting flags as they stood at each annual update; deleted with the person.",
    indexes=[("賀状履歴_個人", ["no個人"])])

STAFF = _master("ms担当", "Staff in charge of persons.",
                extra=[Column("sz担当", entry="必須")],
                copy=["sk担当", "sz担当", "gs並順"], name_col="sz担当")
MASTERS = [STAFF] + [_master(n, "Codes of %s; a code is its own display text." % n[2:])
                     for n in ("ms区分1", "ms区分2", "ms敬称", "ms連絡")]

MEMO = Table(
    "rt備考", "fixed",
    [Column("no備考", key="①", entry="保護"), Column("ob備考"), _VERSION],
    "The memo document of a record, as bytes.")

MESSAGES = Table(
    "msMbx", "fixed",
    [Column("noMbx", key="①", entry="保護"), Column("sa文書", entry="保護"),
     Column("no文書", entry="保護")]
    + _cols("sz表題", "st文書", Column("dy登録", entry="保護"), _STAMP, _VERSION),
    "Messages kept per document; the same columns as the program creates when it is missing.",
    indexes=[("saDoc", ["sa文書", "no文書"])])

COUNTERS = Table(
    "ka伝票", "fixed",
    [Column("sk伝票", key="①"), Column("no伝票")],
    "Number counters: the last number handed out per table; a missing row counts as 1000.")

CHANGE_LOG = Table(
    "km更新", "fixed",
    [Column("no更新", key="①")] + _cols("sb更新", "sa表名", "sk登録", "sa条件")
    # The log's insert names no time: the row takes it from the default.
    + [Column("dy更新", default="Now()")],
    "Change log of the reference tables, replayed by every terminal.")

SYNC_LOG = Table(
    "km同期", "fixed",
    [Column("no同期", key="①")] + _cols("sb更新", "sa表名", "sk登録", "sa更新", "dy登録"),
    "Synchronisation log.")

SETTINGS = Table(
    "ka管理", "stamp",
    [Column("no管理", key="①")] + _cols("bo記号統一", "sz重複敬称", "sa敬称SPC", "dy更新"),
    "Installation settings shared by all terminals: one row, one column per setting.")

TERMINALS = Table(
    "ka端末", "fixed",
    [Column("sa端末", key="①"), Column("sa端末ID")],
    "Terminal names in use on this database: a data folder registers its name (with its id) when "
    "it first connects, so that no two terminals hold records under one name; a name it no longer "
    "uses is let go once no record is held under it.")

CODES = Table(
    "kb区分", "fixed",
    [Column("sk群", key="①"), Column("no区分"), Column("sb区分", key="②"), Column("sz区分")],
    "Category codes of every sb column; the group is the column name without its prefix.")

TERMINAL = Table(
    "ka共有", "fixed",
    [Column("no共有", key="①")]
    + _cols("sa端末", "boSync", "boCmpct", "boAskLC", Column("inTimeOut", default="30"),
            "saSyDB", "no更新", "nsLcSz", "sa端末PC", "sm端末場所", "sa端末所在", "sa端末ID", "sm端末歴"),
    "Settings of this terminal: one row, written by the database settings window.")

LOCAL_TABLES = [
    TERMINAL,
    Table("ka繰越", "fixed",
          [Column("skJob", key="①"), Column("saDnp", key="②"), Column("saCrry")],
          "Carry-over and pass-through fields per job and slip part."),
    Table("ka表示巾", "fixed",
          [Column("sk表", key="①"), Column("sm巾設定"), Column("smXML")],
          "Stored layouts and settings per window key."),
    Table("ka参照巾", "fixed",
          [Column("skFds", key="①"), Column("sm巾設定")],
          "Stored column widths per reference list."),
    Table("kaFilter", "fixed",
          [Column("saJob", key="①"), Column("saFilter", key="②")]
          + _cols("smJkn", "smFds", "boDef", "sm巾設定"),
          "Named filters of the list windows."),
    Table("ka帳票", "fixed",
          [Column("skJob", key="①")] + _cols("saPrin", "sa用紙", "sa余白", "in方向", "in調整"),
          "Print settings per job."),
    Table("zLOG", "fixed",
          [Column("noMsg", key="①"), Column("sMsg")],
          "The batch log; each line begins with its date, so old lines are found by text."),
]

DB_USR = Table("dbUsr", "fixed",
               # A missing boPfx counts as 1, so the default must not say 0.
               [Column("boPfx", default="1")] + _cols("sm参照", "sm外部", "sm配置"),
               "Installation options: one row.")
DB_TABLE = Table("dbTable", "fixed",
                 [Column("sTbl", key="①")] + _cols("sKey", "sFlds", "sName", "gSort"),
                 "One row per business table; a non-empty sFlds makes it a reference table.")
DB_FIELD = Table("dbField", "fixed",
                 [Column("sTbl", key="①"), Column("sField", key="②")]
                 + _cols("sPkey", "sFKey", "sLabel", "sLnh", "gSort"),
                 "One row per table and column: caption, key mark, master, entry attribute.")
DB_DOMN = Table("dbDomn", "fixed",
                [Column("sDomn", key="①")] + _cols("sPfx", "sLabel", "sFrmt", "iIME", "gSort"),
                "One row per column name: prefix, default caption, format, IME mode.")

ROSTER = [PERSON, CONTACT, HISTORY] + MASTERS

# dbTable order, which is also the order of the dbField blocks.
LISTED = [PERSON, CONTACT, HISTORY, MEMO, MESSAGES] + MASTERS

# A main database keeps copies of dbField and dbDomn: the lock-column width and
# the Null check read them through the main-database service.
MAIN_TABLES = ([COUNTERS, CHANGE_LOG, SYNC_LOG, SETTINGS, TERMINALS, CODES, MEMO, MESSAGES]
               + ROSTER + [DB_FIELD, DB_DOMN])

REFERENCE = [t.name for t in MASTERS]


def local_copy(master):
    """The local copy of a reference table: the columns of its sFlds, same key."""
    cols = [c for c in master.columns if c.domain in master.local_copy]
    cols = [Column(c.domain, key=c.key) for c in cols]
    return Table(master.name, master.naming, cols,
                 "Local copy of %s, refilled by the client synchronisation." % master.name)


LOCAL_TABLES_ALL = ([DB_USR, DB_TABLE, DB_FIELD, DB_DOMN] + LOCAL_TABLES + [CODES]
                    + [local_copy(m) for m in MASTERS])


# Category codes (kb区分). 継承 tells what becomes of the relation when the
# person leaves the post; 更新 are the edit kinds of the change log.
CATEGORY_CODES = [
    ("継承", 1, "継続", "関係を継続"),
    ("継承", 2, "後任", "後任者へ引継ぎ"),
    ("継承", 3, "家族", "ご家族へ引継ぎ"),
    ("継承", 4, "終了", "引継ぎなし"),
    ("更新", 1, "追加", ""),
    ("更新", 2, "修正", ""),
    ("更新", 3, "削除", ""),
]

# Honorifics and contact kinds every installation starts with; staff and the
# two free categories are the office's own and start empty.
STARTER_MASTERS = {
    "ms敬称": ["様", "殿", "先生", "御中"],
    "ms連絡": ["自宅", "勤務先", "実家"],
}

SETTINGS_ROW = {"no管理": 1, "bo記号統一": 0, "sz重複敬称": "様,殿,先生,御中", "sa敬称SPC": "1"}
