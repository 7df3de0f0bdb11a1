"""Invented practice data for the lesson database.

Every person, workplace and address is a random combination from the pools
below, drawn with a fixed seed so that the script comes out the same on every
run. Prefectures and cities are real, town, building and company names are
made up. Telephone numbers have a local part that begins with 0, which no
Japanese subscriber number does (0 is the trunk prefix), and mail addresses
use the reserved domains example.com and example.net.
"""

import datetime
import random

import jetsql
import model
from model import DOMAINS

SEED = 20250301
PERSONS_AT_WORK = 300
PERSONS_PRIVATE = 120
HISTORY_YEARS = (2022, 2023, 2024)

FAMILY = [
    ("佐藤", "さとう", "sato"), ("鈴木", "すずき", "suzuki"), ("高橋", "たかはし", "takahashi"),
    ("田中", "たなか", "tanaka"), ("伊藤", "いとう", "ito"), ("渡辺", "わたなべ", "watanabe"),
    ("山本", "やまもと", "yamamoto"), ("中村", "なかむら", "nakamura"), ("小林", "こばやし", "kobayashi"),
    ("加藤", "かとう", "kato"), ("吉田", "よしだ", "yoshida"), ("山田", "やまだ", "yamada"),
    ("佐々木", "ささき", "sasaki"), ("山口", "やまぐち", "yamaguchi"), ("松本", "まつもと", "matsumoto"),
    ("井上", "いのうえ", "inoue"), ("木村", "きむら", "kimura"), ("林", "はやし", "hayashi"),
    ("斎藤", "さいとう", "saito"), ("清水", "しみず", "shimizu"), ("山崎", "やまざき", "yamazaki"),
    ("森", "もり", "mori"), ("池田", "いけだ", "ikeda"), ("橋本", "はしもと", "hashimoto"),
    ("阿部", "あべ", "abe"), ("石川", "いしかわ", "ishikawa"), ("山下", "やました", "yamashita"),
    ("中島", "なかじま", "nakajima"), ("石井", "いしい", "ishii"), ("小川", "おがわ", "ogawa"),
    ("前田", "まえだ", "maeda"), ("岡田", "おかだ", "okada"), ("長谷川", "はせがわ", "hasegawa"),
    ("藤田", "ふじた", "fujita"), ("後藤", "ごとう", "goto"), ("近藤", "こんどう", "kondo"),
    ("村上", "むらかみ", "murakami"), ("遠藤", "えんどう", "endo"), ("青木", "あおき", "aoki"),
    ("坂本", "さかもと", "sakamoto"), ("西村", "にしむら", "nishimura"), ("福田", "ふくだ", "fukuda"),
    ("太田", "おおた", "ota"), ("三浦", "みうら", "miura"), ("藤井", "ふじい", "fujii"),
    ("岡本", "おかもと", "okamoto"), ("松田", "まつだ", "matsuda"), ("中川", "なかがわ", "nakagawa"),
    ("原田", "はらだ", "harada"), ("小野", "おの", "ono"), ("竹内", "たけうち", "takeuchi"),
    ("金子", "かねこ", "kaneko"), ("和田", "わだ", "wada"), ("中山", "なかやま", "nakayama"),
    ("石田", "いしだ", "ishida"), ("上田", "うえだ", "ueda"), ("森田", "もりた", "morita"),
    ("柴田", "しばた", "shibata"), ("酒井", "さかい", "sakai"), ("工藤", "くどう", "kudo"),
    ("横山", "よこやま", "yokoyama"), ("宮崎", "みやざき", "miyazaki"), ("内田", "うちだ", "uchida"),
    ("高木", "たかぎ", "takagi"), ("安藤", "あんどう", "ando"), ("谷口", "たにぐち", "taniguchi"),
    ("丸山", "まるやま", "maruyama"), ("今井", "いまい", "imai"), ("河野", "こうの", "kono"),
    ("藤原", "ふじわら", "fujiwara"), ("村田", "むらた", "murata"), ("杉山", "すぎやま", "sugiyama"),
    ("増田", "ますだ", "masuda"), ("平野", "ひらの", "hirano"), ("菅原", "すがわら", "sugawara"),
    ("久保", "くぼ", "kubo"), ("千葉", "ちば", "chiba"), ("桜井", "さくらい", "sakurai"),
    ("野口", "のぐち", "noguchi"), ("江口", "えぐち", "eguchi"),
]

GIVEN = [
    ("健一", "けんいち", "kenichi"), ("誠", "まこと", "makoto"), ("浩", "ひろし", "hiroshi"),
    ("大輔", "だいすけ", "daisuke"), ("剛", "つよし", "tsuyoshi"), ("直樹", "なおき", "naoki"),
    ("哲也", "てつや", "tetsuya"), ("隆", "たかし", "takashi"), ("亮", "りょう", "ryo"),
    ("拓也", "たくや", "takuya"), ("翔太", "しょうた", "shota"), ("和彦", "かずひこ", "kazuhiko"),
    ("修", "おさむ", "osamu"), ("雅人", "まさと", "masato"), ("俊介", "しゅんすけ", "shunsuke"),
    ("賢治", "けんじ", "kenji"), ("洋平", "ようへい", "yohei"), ("光男", "みつお", "mitsuo"),
    ("正樹", "まさき", "masaki"), ("悠斗", "ゆうと", "yuto"), ("康弘", "やすひろ", "yasuhiro"),
    ("信也", "しんや", "shinya"), ("啓介", "けいすけ", "keisuke"), ("達也", "たつや", "tatsuya"),
    ("昌平", "しょうへい", "shohei"), ("義男", "よしお", "yoshio"), ("晴彦", "はるひこ", "haruhiko"),
    ("克己", "かつみ", "katsumi"), ("恵子", "けいこ", "keiko"), ("裕子", "ゆうこ", "yuko"),
    ("美穂", "みほ", "miho"), ("由美", "ゆみ", "yumi"), ("陽子", "ようこ", "yoko"),
    ("真理子", "まりこ", "mariko"), ("智子", "ともこ", "tomoko"), ("直美", "なおみ", "naomi"),
    ("香織", "かおり", "kaori"), ("明美", "あけみ", "akemi"), ("麻衣", "まい", "mai"),
    ("彩", "あや", "aya"), ("沙織", "さおり", "saori"), ("千尋", "ちひろ", "chihiro"),
    ("奈々", "なな", "nana"), ("美咲", "みさき", "misaki"), ("久美子", "くみこ", "kumiko"),
    ("幸子", "さちこ", "sachiko"), ("典子", "のりこ", "noriko"), ("和美", "かずみ", "kazumi"),
    ("聡子", "さとこ", "satoko"), ("瑞穂", "みずほ", "mizuho"), ("里美", "さとみ", "satomi"),
    ("友美", "ともみ", "tomomi"),
]

# Prefecture, city, area code, first three postcode digits, weight.
CITIES = [
    ("東京都", "千代田区", "03", ("100", "101", "102"), 6),
    ("東京都", "中央区", "03", ("103", "104"), 6),
    ("東京都", "港区", "03", ("105", "106", "107", "108"), 6),
    ("東京都", "新宿区", "03", ("160", "162", "169"), 5),
    ("東京都", "世田谷区", "03", ("154", "156", "157"), 5),
    ("東京都", "杉並区", "03", ("166", "167", "168"), 4),
    ("東京都", "八王子市", "042", ("192", "193"), 2),
    ("神奈川県", "横浜市中区", "045", ("231",), 4),
    ("神奈川県", "横浜市港北区", "045", ("222", "223"), 3),
    ("神奈川県", "川崎市中原区", "044", ("211",), 3),
    ("神奈川県", "藤沢市", "0466", ("251",), 2),
    ("埼玉県", "さいたま市浦和区", "048", ("330",), 3),
    ("埼玉県", "川越市", "049", ("350",), 1),
    ("千葉県", "千葉市中央区", "043", ("260",), 2),
    ("千葉県", "船橋市", "047", ("273",), 2),
    ("大阪府", "大阪市北区", "06", ("530",), 4),
    ("大阪府", "大阪市中央区", "06", ("540", "541"), 3),
    ("大阪府", "豊中市", "06", ("560",), 1),
    ("愛知県", "名古屋市中区", "052", ("460",), 3),
    ("愛知県", "名古屋市千種区", "052", ("464",), 1),
    ("京都府", "京都市中京区", "075", ("604",), 2),
    ("兵庫県", "神戸市中央区", "078", ("650", "651"), 2),
    ("福岡県", "福岡市博多区", "092", ("812",), 2),
    ("北海道", "札幌市中央区", "011", ("060", "064"), 2),
    ("宮城県", "仙台市青葉区", "022", ("980",), 1),
    ("広島県", "広島市中区", "082", ("730",), 1),
    ("静岡県", "静岡市葵区", "054", ("420",), 1),
]

TOWNS = ["みどり野", "星見台", "風見町", "月見ケ丘", "鈴蘭台", "若葉町", "桜木台", "朝凪町",
         "白鷺", "青葉台", "柳原", "旭ケ丘", "松風町", "梅ノ木", "清水台", "花園町", "東雲",
         "紅葉台", "千鳥町", "琴平台"]

OFFICE_BUILDINGS = ["青葉", "第一朝凪", "第二朝凪", "グランド星見", "サンライズ", "みどり",
                    "白鷺", "風見", "紅葉", "千鳥"]
OFFICE_KINDS = ["ビル", "ビルディング", "タワー", "センター"]
HOMES = ["コーポ", "ハイツ", "メゾン", "パレス", "レジデンス"]
HOME_NAMES = ["風見", "若葉", "桜木", "星見", "朝凪", "鈴蘭", "月見"]

COMPANY_STEMS = [
    ("朝凪", "asanagi"), ("白樺", "shirakaba"), ("青嵐", "seiran"), ("若松", "wakamatsu"),
    ("双葉", "futaba"), ("日向", "hinata"), ("銀河", "ginga"), ("千鳥", "chidori"),
    ("菖蒲", "ayame"), ("東雲", "shinonome"), ("翠嵐", "suiran"), ("葵", "aoi"),
    ("槙野", "makino"), ("丸高", "marutaka"), ("大和田", "owada"), ("新栄", "shinei"),
    ("梢", "kozue"), ("朱雀", "suzaku"), ("鳴海", "narumi"), ("津雲", "tsukumo"),
    ("飛鳥", "asuka"), ("杉浦", "sugiura"), ("岬", "misaki"), ("星見", "hoshimi"),
]
# Business, its romaji, the titles and departments its people have, honorific.
BUSINESSES = [
    ("商事", "shoji", "company"), ("物産", "bussan", "company"), ("工業", "kogyo", "company"),
    ("建設", "kensetsu", "company"), ("電機", "denki", "company"), ("精機", "seiki", "company"),
    ("印刷", "insatsu", "company"), ("運輸", "unyu", "company"), ("食品", "shokuhin", "company"),
    ("不動産", "fudosan", "company"), ("システム", "system", "company"),
    ("製作所", "seisakusho", "company"), ("設計事務所", "sekkei", "office"),
    ("会計事務所", "kaikei", "accountant"), ("法律事務所", "law", "lawyer"),
    ("クリニック", "clinic", "clinic"),
]
STAFF_TITLES = {
    "company": [("代表取締役", 2), ("取締役", 3), ("部長", 8), ("次長", 3), ("課長", 10),
                ("係長", 6), ("主任", 6), ("支店長", 2), ("顧問", 1), ("", 8)],
    "office": [("所長", 2), ("一級建築士", 3), ("", 4)],
    "accountant": [("所長", 1), ("税理士", 3), ("", 2)],
    "lawyer": [("所長", 1), ("弁護士", 4), ("", 1)],
    "clinic": [("院長", 1), ("医師", 2), ("事務長", 1), ("", 2)],
}
DEPARTMENTS = {
    "company": [("本社", 3), ("営業部", 6), ("総務部", 4), ("経理部", 2), ("技術部", 3),
                ("企画室", 2), ("東京支店", 2), ("大阪支店", 2), ("名古屋営業所", 1), ("", 4)],
}
# Titles addressed as 先生 on labels.
SENSEI = {"一級建築士", "税理士", "弁護士", "院長", "医師"}

STAFF = [("01", "佐伯　美紀"), ("02", "大島　拓海"), ("03", "三宅　茂"), ("04", "片山　玲奈"),
         ("05", "堀内　浩二"), ("06", "須藤　千夏"), ("07", "野村　隼人"), ("08", "川端　由香")]
CATEGORY1_WORK = ["取引先", "顧客", "協力会社", "業界団体"]
CATEGORY1_PRIVATE = ["友人・知人", "親族", "学校関係"]
CATEGORY2 = [("最重要", 1), ("重要", 4), ("通常", 12), ("休眠", 2), ("", 1)]
HONORIFICS_EXTRA = ["さん"]
CONTACT_KINDS_EXTRA = ["別宅", "支店"]

KEYWORDS = ["ゴルフ", "同窓会", "商工会", "展示会", "釣り", "囲碁", "ＯＢ会", "講演依頼", "年始挨拶"]
MEETINGS = ["展示会", "新年会", "セミナー", "ご紹介", "ご来社", "訪問"]
NOTES = ["贈答品は品物指定なし", "甘い物は控えめに", "アルコール不可", "贈答品は辞退の意向"]
ADDRESS_NOTES = ["受付は２階", "郵便物は総務部経由", "旧住所からの移転あり"]
GREETING_NOTES = ["年賀状は自宅宛", "贈答品は会社宛", "お歳暮は辞退", "カレンダー同封"]
MOURNING = ["ご尊父ご逝去", "ご母堂ご逝去", "祖母様ご逝去", "ご家族ご逝去"]
SUCCESSION = [("後任", "後任者へ引継ぎ予定"), ("家族", "ご家族が事業を承継"),
              ("終了", "退職のため"), ("継続", "退職後もお付き合い")]


class Rng:
    """Draws only through random(), whose sequence for a seed is stable."""

    def __init__(self, seed):
        self._r = random.Random(seed)

    def below(self, n):
        return int(self._r.random() * n)

    def pick(self, seq):
        return seq[self.below(len(seq))]

    def chance(self, p):
        return self._r.random() < p

    def weighted(self, pairs):
        total = sum(w for _, w in pairs)
        x = self._r.random() * total
        for item, w in pairs:
            x -= w
            if x < 0:
                return item
        return pairs[-1][0]

    def between(self, lo, hi):
        return lo + self.below(hi - lo + 1)


def wide(text):
    """Digits and hyphens of an address in full width, as addresses are typed."""
    return text.translate(str.maketrans("0123456789-", "０１２３４５６７８９－"))


class Place:
    def __init__(self, rng, city=None):
        self.pref, self.city, self.area, posts, _ = city or rng.weighted([(c, c[4]) for c in CITIES])
        self.postcode = "%s-%04d" % (rng.pick(posts), rng.below(10000))
        self.street = "%s%s%s%d丁目%d番%d号" % (self.pref, self.city, rng.pick(TOWNS),
                                           rng.between(1, 5), rng.between(1, 30), rng.between(1, 20))
        self.street = wide(self.street)

    def phone(self, rng):
        # 0 after the area code: a number nobody can be reached on.
        local = 10 - len(self.area)
        exchange = "0" + "".join(str(rng.below(10)) for _ in range(local - 5))
        return "%s-%s-%04d" % (self.area, exchange, rng.below(10000))


class Workplace:
    def __init__(self, rng, name, romaji, kind):
        self.name, self.kind = name, kind
        self.domain = romaji + ".example.com"
        self.place = Place(rng)
        self.building = ("%s%s%d階" % (rng.pick(OFFICE_BUILDINGS), rng.pick(OFFICE_KINDS), rng.between(2, 12))
                         if rng.chance(0.6) else "")
        self.building = wide(self.building)
        self.phone = self.place.phone(rng)
        self.fax = self.place.phone(rng) if rng.chance(0.7) else ""
        self.category = rng.pick(CATEGORY1_WORK)
        self.staff = rng.pick(STAFF)[0]


def workplaces(rng):
    out, seen = [], set()
    while len(out) < 70:
        stem, stem_r = rng.pick(COMPANY_STEMS)
        business, business_r, kind = rng.pick(BUSINESSES)
        name = stem + business
        if name in seen:
            continue
        seen.add(name)
        if kind == "company":
            name = rng.weighted([("株式会社" + name, 5), (name + "株式会社", 4), ("有限会社" + name, 1)])
        out.append(Workplace(rng, name, "%s-%s" % (stem_r, business_r), kind))
    return out


def flags(rng, p_sent, p_done):
    """A sent flag and its received twin: 0 none, 1 planned, 2 done."""
    if not rng.chance(p_sent):
        return 0, 0
    sent = 2 if rng.chance(p_done) else 1
    received = rng.weighted([(2, 5), (1, 3), (0, 2)])
    return sent, received


def moment(rng, first, last):
    span = (last - first).days
    day = first + datetime.timedelta(days=rng.below(span + 1))
    return datetime.datetime(day.year, day.month, day.day, rng.between(9, 18), rng.below(60), rng.below(60))


def people(rng, work):
    names, persons = set(), []

    def new_name():
        while True:
            f, g = rng.pick(FAMILY), rng.pick(GIVEN)
            if (f[0], g[0]) not in names:
                names.add((f[0], g[0]))
                return f, g

    for i in range(PERSONS_AT_WORK + PERSONS_PRIVATE):
        f, g = new_name()
        p = {"sz個人": f[0] + "　" + g[0], "sa個人": f[1] + "　" + g[1]}
        if i < PERSONS_AT_WORK:
            w = rng.pick(work)
            title = rng.weighted(STAFF_TITLES[w.kind])
            dept = rng.weighted(DEPARTMENTS[w.kind]) if w.kind in DEPARTMENTS else ""
            p.update({
                "sz勤務先": w.name, "sz事業所": dept, "sz肩書": title,
                "sk敬称": "先生" if title in SENSEI else rng.weighted([("様", 19), ("殿", 1)]),
                "sa郵便": w.place.postcode, "sz住所1": w.place.street, "sz住所2": w.building,
                "sa電話": w.phone, "saFAX": w.fax,
                "saMAIL": "%s.%s@%s" % (g[2][0], f[2], w.domain) if rng.chance(0.8) else "",
                "sk担当": w.staff if rng.chance(0.8) else rng.pick(STAFF)[0],
                "sk区分1": w.category,
                "sz登録補足": ("%d年 %sにて名刺交換" % (rng.between(2012, 2024), rng.pick(MEETINGS))
                            if rng.chance(0.3) else ""),
            })
            gifts, cards, summer = 0.4, 0.9, 0.3
            p["_work"] = w
        else:
            home = Place(rng)
            p.update({
                "sk敬称": rng.weighted([("様", 19), ("さん", 1)]),
                "sa郵便": home.postcode, "sz住所1": home.street,
                "sz住所2": wide("%s%s%d%02d" % (rng.pick(HOMES), rng.pick(HOME_NAMES), rng.between(1, 4), rng.between(1, 8)))
                if rng.chance(0.4) else "",
                "sa電話": home.phone(rng),
                "saMAIL": "%s%s%02d@mail.example.net" % (f[2], g[2], rng.below(100)) if rng.chance(0.5) else "",
                "sk担当": rng.pick(STAFF)[0],
                "sk区分1": rng.pick(CATEGORY1_PRIVATE),
            })
            gifts, cards, summer = 0.2, 0.95, 0.4
        p["sk区分2"] = rng.weighted(CATEGORY2)
        if rng.chance(0.04):
            p["sb継承"], p["sz継承"] = rng.pick(SUCCESSION)
        p["bo確認"] = 1 if rng.chance(0.05) else 0
        if rng.chance(0.2):
            p["saKwd"] = " ".join(dict.fromkeys(rng.pick(KEYWORDS) for _ in range(rng.between(1, 2))))
        if rng.chance(0.1):
            p["sz補足"] = rng.pick(NOTES)
        if rng.chance(0.05):
            p["sz住所補足"] = rng.pick(ADDRESS_NOTES)
        gift = rng.chance(gifts)
        for kind, p_sent, p_done in (("中元", 1.0 if gift else 0.0, 0.3), ("歳暮", 1.0 if gift else 0.0, 0.9),
                                     ("年賀", cards, 0.9), ("暑中", summer, 0.2)):
            p["bo" + kind], p["bo" + kind + "U"] = flags(rng, p_sent, p_done)
        if rng.chance(0.03):
            p["bo喪中"], p["sa喪中"] = 1, rng.pick(MOURNING) + "（喪中はがき受領）"
        if rng.chance(0.1):
            p["sz賀状補足"] = rng.pick(GREETING_NOTES)
        p["dy更新"] = moment(rng, datetime.date(2023, 1, 10), datetime.date(2025, 2, 28))
        p["_since"] = rng.between(2015, 2024)
        persons.append(p)
    return persons


def contacts(rng, person):
    """A person's further addresses; at most one gift (G) and one card (L) address."""
    rows = []
    w = person.get("_work")
    if w and rng.chance(0.35):
        home = Place(rng)
        rows.append({"sk連絡": "自宅", "sa郵便": home.postcode, "sz住所1": home.street,
                     "sa電話": home.phone(rng), "bo届先L": 1 if rng.chance(0.5) else 0,
                     "bo届先G": 1 if rng.chance(0.3) else 0})
    if w and w.kind == "company" and rng.chance(0.1):
        branch = Place(rng)
        rows.append({"sk連絡": "支店", "sz勤務先": w.name, "sz事業所": rng.pick(["大阪支店", "名古屋営業所", "福岡営業所"]),
                     "sz肩書": person["sz肩書"], "sa郵便": branch.postcode, "sz住所1": branch.street,
                     "sa電話": branch.phone(rng)})
    if not w and rng.chance(0.15):
        home = Place(rng)
        rows.append({"sk連絡": rng.pick(["実家", "別宅"]), "sa郵便": home.postcode, "sz住所1": home.street,
                     "sa電話": home.phone(rng), "bo届先G": 1 if rng.chance(0.3) else 0})
    for i, r in enumerate(rows, 1):
        r["gs並順"] = i
        r["dy更新"] = person["dy更新"]
    return rows


def history(rng, person, year):
    row = {"nk年次": year}
    for kind in ("中元", "歳暮", "年賀", "暑中"):
        planned = person["bo" + kind] > 0 or rng.chance(0.05)
        row["bo" + kind] = (2 if rng.chance(0.85) else 1) if planned else 0
        row["bo" + kind + "U"] = rng.weighted([(2, 6), (1, 2), (0, 2)]) if planned else 0
    if rng.chance(0.02):
        row["bo喪中"], row["sa喪中"] = 1, rng.pick(MOURNING)
    row["sz賀状補足"] = person.get("sz賀状補足", "")
    return row


def full_row(table, values):
    """Every column of the table, '' or 0 where the data say nothing: the
    roster keeps empty text, not Null."""
    row = {}
    for c in (c for c in table.columns if c.listed):
        d = DOMAINS[c.domain]
        if c.domain in values:
            row[c.domain] = values[c.domain]
        elif d.text():
            row[c.domain] = ""
        elif d.numeric():
            row[c.domain] = 0
        else:
            row[c.domain] = None
    return row


def script(naming, Script):
    rng = Rng(SEED)
    s = Script("Practice data of Lesson$$$: invented persons, workplaces and addresses.")
    masters = {m.name: m for m in model.MASTERS}
    stamp = datetime.datetime(2023, 4, 1, 9, 0, 0)

    def put(table, values):
        row = full_row(table, values)
        s.statement(jetsql.insert(table.name, [naming.col(table, c) for c in row], list(row.values())))

    s.note("Masters.")
    for i, (code, name) in enumerate(STAFF, 1):
        put(masters["ms担当"], {"sk担当": code, "sz担当": name, "gs並順": i * 10, "dy更新": stamp})
    codes = {
        "ms区分1": CATEGORY1_WORK + CATEGORY1_PRIVATE,
        "ms区分2": [c for c, _ in CATEGORY2 if c],
        "ms敬称": model.STARTER_MASTERS["ms敬称"] + HONORIFICS_EXTRA,
        "ms連絡": model.STARTER_MASTERS["ms連絡"] + CONTACT_KINDS_EXTRA,
    }
    for name, values in codes.items():
        t = masters[name]
        for i, code in enumerate(values, 1):
            put(t, {t.key()[0]: code, "gs並順": i * 10, "dy更新": stamp})
    s.blank()

    work = workplaces(rng)
    persons = people(rng, work)
    s.note("Persons.")
    for no, p in enumerate(persons, 1001):
        p["no個人"] = no
        put(model.PERSON, {k: v for k, v in p.items() if not k.startswith("_")})
    s.blank()

    s.note("Contacts.")
    no = 1000
    for p in persons:
        for c in contacts(rng, p):
            no += 1
            c.update({"no連絡先": no, "no個人": p["no個人"]})
            put(model.CONTACT, c)
    last_contact = no
    s.blank()

    s.note("Greeting history of the last years.")
    for year in HISTORY_YEARS:
        for p in persons:
            if p["_since"] <= year:
                h = history(rng, p, year)
                h["no個人"] = p["no個人"]
                put(model.HISTORY, h)
    s.blank()

    s.note("Counters: the last numbers handed out above.")
    for table, last in (("ms個人", persons[-1]["no個人"]), ("tb連絡先", last_contact)):
        s.statement(jetsql.insert("ka伝票", ["sk伝票", "no伝票"], [table, last]))
    return s
