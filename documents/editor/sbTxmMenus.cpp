// The companion form's popup menus: built once with every entry at its index, shown by the
// document type, and answered through the caption mapper, which also keeps the edit menu's
// second entry as undo's redo or the last command's repeat.
#include "documents/editor/sbTxm.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "documents/editor/Blanks.h"
#include "platform/richtext/TxControl.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>

#include <span>
#include <tuple>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// The ideographic space after "(&R)" belongs to the repeat entry's caption.
const QString kRepeatPrefix = u"繰り返し(&R)\u3000"_s;
// fnJbCap recognises the repeat entry by this word, so kRepeatPrefix has to contain it.
const QString kRepeat = u"繰り返し"_s;

// The index is the slot in the MenuArray and the number the handler receives, not the place on
// screen, which follows the order of adding. Gaps in the numbering stay null unless a submenu
// fills them.
struct Entry {
    int index;
    const char16_t *caption;
};

constexpr Entry kEdit[] = {{0, u"元に戻す(&U)"}, {1, u"やり直し(&R)"}, {2, u"-"}, {3, u"切り取り(&T)"},
                           {4, u"ｺﾋﾟｰ(&C)"}, {7, u"-"}, {8, u"初期化"}, {9, u"ｸﾘｱ(&A)"},
                           {10, u"全て選択(&L)"}, {11, u"-"}, {12, u"検索(&F)"}, {13, u"置換(&R)"},
                           {14, u"-"}, {15, u"他のﾍﾟｰｼﾞを参照"}, {16, u"整形"}, {17, u"-"},
                           {18, u"文書を更新"}};
// Entries 0 to 4 are the bars, each with a check mark; 6 and 7 switch all five at once.
// mnDisp_Click depends on this split.
constexpr Entry kDisp[] = {{0, u"ﾂｰﾙﾊﾞｰ"}, {1, u"文字色指定"}, {2, u"書式指定"}, {3, u"ｽﾃｰﾀｽﾊﾞｰ"},
                           {4, u"ﾙｰﾗｰ"}, {5, u"-"}, {6, u"全て表示"}, {7, u"全て非表示"}};
// buildMenus adds this list in slices of 6, 13 and the remaining 4 entries, so that the submenus
// 0, 7, 23 and 24 land between them. An entry added or removed here shifts those cuts, which must
// then be changed too.
constexpr Entry kLocal[] = {{1, u"ﾃｷｽﾄ(&T)"}, {2, u"-"}, {3, u"画像(&P)"}, {4, u"画像(ｻｲｽﾞを指定して取込)"},
                            {5, u"画像 WMF形式 (&W)"}, {6, u"-"}, {8, u"ﾃｷｽﾄﾌﾚｰﾑ(&F)"},
                            {9, u"OLEｵﾌﾞｼﾞｪｸﾄ(&O)"}, {10, u"-"}, {11, u"ﾊｲﾊﾟｰﾘﾝｸ(&L)"},
                            {12, u"ﾊｲﾊﾟｰﾘﾝｸの修正"}, {13, u"ﾊｲﾊﾟｰﾘﾝｸの削除"}, {14, u"ﾀｸﾞ(&G)"},
                            {15, u"ﾀｸﾞの修正"}, {16, u"ﾀｸﾞの削除"}, {19, u"ﾂｰﾙﾁｯﾌﾟ(&T)"},
                            {20, u"ﾂｰﾙﾁｯﾌﾟの修正"}, {21, u"ﾂｰﾙﾁｯﾌﾟの削除"}, {22, u"-"},
                            {25, u"改頁(&B)"}, {26, u"-"}, {27, u"ｲﾝﾗｲﾝﾌﾚｰﾑ"}, {28, u"javascript"}};
// The indexes 0 to 5 are passed on as style numbers by mnSelc_Click; the entries after them are
// mapped by their captions.
constexpr Entry kSelc[] = {{0, u"表題1"}, {1, u"表題2"}, {2, u"表題3"}, {3, u"本文"}, {4, u"本文強調"},
                           {5, u"補足"}, {6, u"-"}, {9, u"ﾌｫﾝﾄ(&F)"}, {10, u"段落(&P)"},
                           {11, u"ﾘｽﾄ(&L)"}, {13, u"-"}, {14, u"書式のｺﾋﾟｰ"}, {15, u"書式の貼り付け"},
                           {16, u"-"}, {17, u"字下げ(１文字分)"}, {18, u"文字数を指定して字下げ"}};
constexpr Entry kUser[] = {{0, u"文書ﾍﾟｰｼﾞ(&P)"}, {1, u"ﾍﾟｰｼﾞ表示"}, {2, u"ﾕｰｻﾞｰｽﾀｲﾙ"},
                           {3, u"画像ﾚｲｱｳﾄの既定値"}, {4, u"初期頁・IME･更新確認"}, {6, u"-"},
                           {7, u"既定のﾌﾞﾘﾝﾀ設定"}};
// These entries bypass the caption mapper: a click just stores the index in iOndx, so their
// captions can change without touching kVocabulary.
constexpr Entry kObjct[] = {{0, u"切り取り(&T)"}, {1, u"ｺﾋﾟｰ(&C)"}, {2, u"-"}, {3, u"編集"}, {4, u"-"},
                            {5, u"削除"}, {6, u"-"}, {7, u"ﾊｲﾊﾟｰﾘﾝｸ(&L)"}, {8, u"ﾊｲﾊﾟｰﾘﾝｸの修正"},
                            {9, u"ﾊｲﾊﾟｰﾘﾝｸの削除"}, {10, u"-"}, {11, u"ﾀｸﾞ(&G)"}, {12, u"ﾀｸﾞの修正"},
                            {13, u"ﾀｸﾞの削除"}, {14, u"-"}, {15, u"拡大画像へのﾘﾝｸ(最新)"},
                            {16, u"拡大画像へのﾘﾝｸ(選択)"}, {17, u"-"}, {18, u"直前のﾘﾝｸを複写"},
                            {19, u"直後のﾘﾝｸを複写"}, {20, u"-"}, {21, u"ﾌﾟﾛﾊﾟﾃｨ"}};

// A table submenu: its entries with their words, and the caption the mapper gets.
struct TableMenu {
    // Serves as the object name of the menu and as its key for menu().
    const char16_t *name;
    const char16_t *caption;
    // Has to be a caption in kVocabulary. The visible caption would not do: it lacks the 表 that
    // the vocabulary's words for table jobs start with.
    const char16_t *mapperCaption;
    std::vector<std::pair<const char16_t *, const char16_t *>> entries;  // caption, word ("-" separator)
};

const TableMenu kTableMenus[] = {
    {u"mnTins", u"挿入", u"表挿入",
     {{u"表", u"表"}, {u"-", u""}, {u"左側に列", u"左"}, {u"右側に列", u"右"}, {u"-", u""}, {u"上に行", u"上"},
      {u"下に行", u"下"}}},
    {u"mnTsp", u"分割", u"表分割", {{u"現在行の上で分割", u"上"}, {u"現在行の下で分割", u"下"}}},
    {u"mnTdel", u"削除", u"表削除", {{u"表", u"表"}, {u"列", u"列"}, {u"行", u"行"}}},
    {u"mnTslc", u"選択", u"表選択", {{u"表", u"表"}, {u"行", u"行"}, {u"ｾﾙ", u"ｾﾙ"}}},
    {u"mnProp", u"ﾌﾟﾛﾊﾟﾃｨ", u"表属性", {{u"表", u"表"}, {u"行", u"行"}, {u"ｾﾙ", u"ｾﾙ"}}},
};

// How the mapper's vocabulary sets vOpt beside the job code.
enum class Opt { Argument, ByTail, Zero, One, Picture, Question };

// One caption the mapper knows. It is compared after the cut at the first parenthesis and the
// trimming, so it must be written without a shortcut letter such as (&T).
struct Word {
    const char16_t *caption;
    std::int32_t job;
    Opt opt;
};

// Captions must match exactly, and the first match wins. Cutting at the parenthesis makes 画像(&P)
// and 画像(ｻｲｽﾞを指定して取込) both 画像, which is why that word needs Opt::Picture; 字下げ(１文字分) is found as
// 字下げ.
constexpr Word kVocabulary[] = {
    {u"元に戻す", 11, Opt::Argument}, {u"やり直し", 12, Opt::Argument}, {u"切り取り", 13, Opt::Argument},
    {u"ｺﾋﾟｰ", 14, Opt::Argument}, {u"初期化", 2, Opt::Question}, {u"ｸﾘｱ", 20, Opt::Argument},
    {u"全て選択", 21, Opt::Argument}, {u"検索", 22, Opt::Argument}, {u"置換", 23, Opt::Argument},
    {u"整形", 24, Opt::Argument}, {u"文書を更新", 4, Opt::Argument}, {u"ﾂｰﾙﾊﾞｰ", 27, Opt::Argument},
    {u"文字色指定", 27, Opt::Argument}, {u"書式指定", 27, Opt::Argument}, {u"ｽﾃｰﾀｽﾊﾞｰ", 27, Opt::Argument},
    {u"ﾙｰﾗｰ", 27, Opt::Argument}, {u"全て表示", 27, Opt::Argument}, {u"全て非表示", 27, Opt::Argument},
    {u"ﾃｷｽﾄ", 32, Opt::Argument}, {u"画像", 33, Opt::Picture}, {u"画像 WMF形式", 35, Opt::Argument},
    {u"ﾃｷｽﾄﾌﾚｰﾑ", 40, Opt::Argument}, {u"OLEｵﾌﾞｼﾞｪｸﾄ", 41, Opt::Argument},
    {u"ｲﾝﾗｲﾝﾌﾚｰﾑ", 44, Opt::Argument}, {u"javascript", 45, Opt::Argument},
    {u"ﾊｲﾊﾟｰﾘﾝｸ", 50, Opt::ByTail}, {u"ﾊｲﾊﾟｰﾘﾝｸの修正", 50, Opt::ByTail},
    {u"ﾊｲﾊﾟｰﾘﾝｸの削除", 50, Opt::ByTail}, {u"ﾀｸﾞ", 51, Opt::ByTail}, {u"ﾀｸﾞの修正", 51, Opt::ByTail},
    {u"ﾀｸﾞの削除", 51, Opt::ByTail}, {u"ﾂｰﾙﾁｯﾌﾟ", 52, Opt::ByTail}, {u"ﾂｰﾙﾁｯﾌﾟの修正", 52, Opt::ByTail},
    {u"ﾂｰﾙﾁｯﾌﾟの削除", 52, Opt::ByTail}, {u"改頁", 53, Opt::Argument}, {u"字下げ", 54, Opt::Zero},
    {u"文字数を指定して字下げ", 54, Opt::One}, {u"ｽﾀｲﾙ", 60, Opt::Argument}, {u"ﾌｫﾝﾄ", 61, Opt::Argument},
    {u"段落", 63, Opt::Argument}, {u"ﾘｽﾄ", 64, Opt::Argument}, {u"書式のｺﾋﾟｰ", 70, Opt::Argument},
    {u"書式の貼り付け", 71, Opt::Argument}, {u"表挿入", 80, Opt::Argument}, {u"表分割", 81, Opt::Argument},
    {u"表削除", 82, Opt::Argument}, {u"表選択", 83, Opt::Argument}, {u"表属性", 85, Opt::Argument},
    {u"文書ﾍﾟｰｼﾞ", 65, Opt::Argument}, {u"ﾍﾟｰｼﾞ表示", 26, Opt::Argument}, {u"ﾕｰｻﾞｰｽﾀｲﾙ", 66, Opt::Argument},
    {u"画像ﾚｲｱｳﾄの既定値", 67, Opt::Argument}, {u"初期頁・IME･更新確認", 68, Opt::Argument},
    {u"既定のﾌﾞﾘﾝﾀ設定", 69, Opt::Argument},
};

// A file-name pattern with "*", "?", "#" and bracketed lists ("[!...]" negated), matched with
// regard to letter case.
QRegularExpression likePattern(const QString &pattern)
{
    QString expression;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'*') {
            expression += u".*"_s;
        } else if (c == u'?') {
            expression += u'.';
        } else if (c == u'#') {
            expression += u"[0-9]"_s;
        } else if (c == u'[' && pattern.indexOf(u']', i + 1) > i) {
            // A bracket without a closing one never gets here; it falls to the last branch and
            // stands for itself.
            const qsizetype close = pattern.indexOf(u']', i + 1);
            QString list = pattern.mid(i + 1, close - i - 1);
            const bool negated = list.startsWith(u'!');
            if (negated)
                list.remove(0, 1);
            // Everything in the list but the hyphen is escaped, so ranges keep their meaning:
            // "[!a-c]*.rtf" becomes "[^a-c].*\.rtf".
            QString set;
            for (const QChar m : list)
                set += m == u'-' ? QString(m) : QRegularExpression::escape(QString(m));
            expression += (negated ? u"[^"_s : u"["_s) + set + u']';
            // The loop's own increment then steps past the closing bracket.
            i = close;
        } else {
            expression += QRegularExpression::escape(QString(c));
        }
    }
    // The whole name must match, so "*.rtf" does not accept "a.rtf.bak".
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::DotMatchesEverythingOption);
}

}  // namespace

// Gives null for an index out of range and for a gap in the numbering. Most callers use the result
// unchecked, so they must pass indexes that buildMenus has filled.
QAction *sbTxm::MenuArray::at(int index) const
{
    return index >= 0 && std::size_t(index) < items.size() ? items[std::size_t(index)] : nullptr;
}

// Searches the arrays by name. An unknown name gives a shared empty array, whose at() returns null
// for every index.
const sbTxm::MenuArray &sbTxm::menu(const QString &name) const
{
    for (const auto &[key, array] : m_arrays)
        if (key == name)
            return array;
    static const MenuArray none;
    return none;
}

// The returned reference points into m_arrays and is valid only while that does not reallocate.
// buildMenus keeps such references, and the header and footer handlers keep pointers for as long
// as the menus live. It adds 19 arrays against the 24 reserved; go beyond that and the reserve
// must grow.
sbTxm::MenuArray &sbTxm::addArray(const QString &name, QMenu *menu)
{
    m_arrays.push_back({name, MenuArray{menu, {}}});
    return m_arrays.back().second;
}

// Puts the action at the end of the menu and into the slot of its index, growing the array with
// null entries up to it.
QAction *sbTxm::addEntry(MenuArray &array, int index, const QString &caption)
{
    QAction *action = caption == u"-"_s ? array.menu->addSeparator() : array.menu->addAction(caption);
    if (array.items.size() <= std::size_t(index))
        array.items.resize(std::size_t(index) + 1, nullptr);
    array.items[std::size_t(index)] = action;
    return action;
}

void sbTxm::buildMenus()
{
    // The arrays are looked up by name while they are built; keep their addresses fixed.
    m_arrays.reserve(24);
    m_mnRtf = new QMenu(u"Rtf"_s, this);
    m_mnRtf->setObjectName(u"mnRtf"_s);
    MenuArray &jobs = addArray(u"mnJb"_s, m_mnRtf);
    const auto submenu = [&](MenuArray &parent, int index, const QString &name, const QString &caption) -> MenuArray & {
        auto *menu = new QMenu(caption, parent.menu);
        menu->setObjectName(name);
        parent.menu->addMenu(menu);
        if (parent.items.size() <= std::size_t(index))
            parent.items.resize(std::size_t(index) + 1, nullptr);
        // The submenu's own action takes the slot in the parent, so hiding that entry, as cTyp
        // does with the document submenu, hides the whole submenu.
        parent.items[std::size_t(index)] = menu->menuAction();
        return addArray(name, menu);
    };
    const auto fill = [&](MenuArray &array, const auto &entries, auto handler) {
        for (const Entry &entry : entries) {
            QAction *action = addEntry(array, entry.index, QString::fromUtf16(entry.caption));
            const int index = entry.index;
            // Captures the index by value and calls the handler through the member pointer, so one
            // lambda serves several menus.
            connect(action, &QAction::triggered, this, [this, handler, index] { (this->*handler)(index); });
        }
    };

    MenuArray &edit = submenu(jobs, 1, u"mnEdit"_s, u"編集(&E)"_s);
    MenuArray &disp = submenu(jobs, 2, u"mnDisp"_s, u"表示"_s);
    MenuArray &local = submenu(jobs, 3, u"mnLocal"_s, u"挿入(&I)"_s);
    MenuArray &selc = submenu(jobs, 4, u"mnSelc"_s, u"書式(&S)"_s);
    MenuArray &tbl = submenu(jobs, 5, u"mnTbl"_s, u"表(&T)"_s);
    MenuArray &user = submenu(jobs, 6, u"mnUser"_s, u"設定(&U)"_s);

    // 編集: the paste submenu sits at index 5, between ｺﾋﾟｰ and the separator 7.
    for (const Entry &entry : kEdit) {
        if (entry.index == 7) {
            MenuArray &past = submenu(edit, 5, u"mnPast"_s, u"貼り付け"_s);
            const std::pair<int, const char16_t *> pastes[] = {{0, u"OBJ"}, {2, u"PIC"}, {3, u"TXT"}};
            const QKeySequence keys[] = {QKeySequence(u"Ctrl+V"_s), QKeySequence(u"Ctrl+B"_s), QKeySequence(u"Ctrl+T"_s)};
            const char16_t *captions[] = {u"ｵﾌﾞｼﾞｪｸﾄとして貼り付け", u"画像として貼り付け", u"ﾃｷｽﾄとして貼り付け"};
            for (int k = 0; k < 3; ++k) {
                if (k == 1)
                    addEntry(past, 1, u"-"_s);
                QAction *action = addEntry(past, pastes[k].first, QString::fromUtf16(captions[k]));
                action->setShortcut(keys[k]);
                const QString word = QString::fromUtf16(pastes[k].second);
                // The job and its argument are set directly, without fnJbCap, so a paste leaves
                // the repeat entry as it was.
                connect(action, &QAction::triggered, this, [this, word] {
                    iRJb = 15;
                    vOpt = word;
                });
            }
        }
        QAction *action = addEntry(edit, entry.index, QString::fromUtf16(entry.caption));
        const int index = entry.index;
        connect(action, &QAction::triggered, this, [this, index] { mnEdit_Click(index); });
    }
    // Hides the separator together with the entry below it, so that no double line remains.
    edit.at(14)->setVisible(false);
    edit.at(15)->setVisible(false);

    fill(disp, kDisp, &sbTxm::mnDisp_Click);
    for (int i = 0; i <= 4; ++i) {
        disp.at(i)->setCheckable(true);
        // All bars but the ruler start out checked. setBarChecked changes the marks later without
        // starting a job.
        disp.at(i)->setChecked(i < 4);
    }

    // 挿入: four entries open submenus; their captions reach the mapper as the submenu opens.
    const auto openingSubmenu = [&](int index, const QString &name, const QString &caption) -> MenuArray & {
        MenuArray &array = submenu(local, index, name, caption);
        // These submenu captions are not in the vocabulary, so opening one sets vOpt to its index
        // and renames the repeat entry but leaves iRJb alone. The document and chart entries then
        // set only iRJb.
        connect(array.menu, &QMenu::aboutToShow, this, [this, caption, index] { fnJbCap(caption, std::int16_t(index)); });
        return array;
    };
    MenuArray &insDc = openingSubmenu(0, u"mnInsDc"_s, u"文書(&D)"_s);
    for (const auto &[index, caption, job] : {std::tuple{0, u"ﾜｰﾄﾞ・ﾜｰﾄﾞﾊﾟｯﾄ文書", 30}, std::tuple{1, u"他ﾍﾟｰｼﾞの文書", 31}}) {
        const int code = job;
        connect(addEntry(insDc, index, QString::fromUtf16(caption)), &QAction::triggered, this, [this, code] { iRJb = code; });
    }
    // The separator and the template submenu stay hidden until SetInsTmplt finds matching files.
    addEntry(insDc, 2, u"-"_s)->setVisible(false);
    MenuArray &insDcTp = submenu(insDc, 3, u"mnInsDcTp"_s, u"ﾃﾝﾌﾟﾚｰﾄ"_s);
    insDc.at(3)->setVisible(false);
    // A placeholder until SetInsTmplt fills the submenu; with no template folder set, its handler
    // returns without doing anything.
    connect(addEntry(insDcTp, 0, u"?"_s), &QAction::triggered, this, [this] { mnInsDcTp_Click(0); });
    fill(local, std::span(kLocal).first(6), &sbTxm::mnLocal_Click);
    MenuArray &chart = openingSubmenu(7, u"mnChart"_s, u"ｸﾞﾗﾌ･ﾁｬｰﾄ(&G)"_s);
    for (const auto &[index, caption, job] : {std::tuple{0, u"ｸﾞﾗﾌ", 42}, std::tuple{1, u"ﾁｬｰﾄ", 43}}) {
        const int code = job;
        connect(addEntry(chart, index, QString::fromUtf16(caption)), &QAction::triggered, this, [this, code] { iRJb = code; });
    }
    fill(local, std::span(kLocal).subspan(6, 13), &sbTxm::mnLocal_Click);
    // Embedded programs cannot run on this system; documents show their preview pictures.
    local.at(9)->setEnabled(false);
    local.at(9)->setStatusTip(kNoOle);
    local.at(9)->setToolTip(kNoOle);
    MenuArray &header = openingSubmenu(23, u"mnHeader"_s, u"ﾍｯﾀﾞｰ"_s);
    MenuArray &footer = openingSubmenu(24, u"mnFooter"_s, u"ﾌｯﾀｰ"_s);
    for (MenuArray *array : {&header, &footer}) {
        // Each of the four header and footer entries has its own bit: header 1 and 2, footer 4 and
        // 8.
        const int first = array == &header ? 1 : 4;
        for (int i = 0; i < 2; ++i) {
            QAction *action = addEntry(*array, i, i == 0 ? u"各頁"_s : u"先頭頁"_s);
            action->setCheckable(true);
            const int bit = first << i;
            connect(action, &QAction::triggered, this, [this, array, i, bit] { mnHdFt_Click(*array, i, bit); });
        }
    }
    fill(local, std::span(kLocal).subspan(19), &sbTxm::mnLocal_Click);
    for (int hidden : {12, 13, 15, 16, 19, 20, 21})
        local.at(hidden)->setVisible(false);

    fill(selc, kSelc, &sbTxm::mnSelc_Click);

    // Counts the submenus in the order of kTableMenus, which therefore fixes their slots in the
    // table menu.
    int tableIndex = 0;
    for (const TableMenu &table : kTableMenus) {
        MenuArray &array = submenu(tbl, tableIndex++, QString::fromUtf16(table.name), QString::fromUtf16(table.caption));
        int index = 0;
        for (const auto &[caption, word] : table.entries) {
            QAction *action = addEntry(array, index++, QString::fromUtf16(caption));
            // A separator uses up an index but gets no handler.
            if (QStringView(caption) == u"-")
                continue;
            const QString mapperCaption = QString::fromUtf16(table.mapperCaption);
            const QString argument = QString::fromUtf16(word);
            // The argument is the word, not the index: 左側に列 gives job 80 with vOpt 左.
            connect(action, &QAction::triggered, this, [this, mapperCaption, argument] { fnJbCap(mapperCaption, argument); });
        }
    }

    fill(user, kUser, &sbTxm::mnUser_Click);

    m_mnObj = new QMenu(u"Obj"_s, this);
    m_mnObj->setObjectName(u"mnObj"_s);
    MenuArray &objct = addArray(u"mnObjct"_s, m_mnObj);
    for (const Entry &entry : kObjct) {
        const int index = entry.index;
        connect(addEntry(objct, index, QString::fromUtf16(entry.caption)), &QAction::triggered, this,
                [this, index] { iOndx = std::int16_t(index); });
    }
    // The range includes the separators 10 and 14 around the tag entries.
    for (int hidden = 10; hidden <= 16; ++hidden)
        objct.at(hidden)->setVisible(false);
}

// Shows the entries that suit the document type. Type 4 loses the document, header and footer
// submenus; above 1 the inline frame and script entries appear with their separator; above 0 the
// heading, emphasis and note styles and the user style do. The body style is untouched, so it
// stays for every type, and the tag entry shows for -2 alone.
void sbTxm::cTyp(int iTy)
{
    m_iDocTy = std::int16_t(iTy);
    const MenuArray &local = menu(u"mnLocal"_s);
    for (int entry : {0, 23, 24})
        local.at(entry)->setVisible(iTy != 4);
    local.at(14)->setVisible(iTy == -2);
    for (int entry : {26, 27, 28})
        local.at(entry)->setVisible(iTy > 1);
    const MenuArray &selc = menu(u"mnSelc"_s);
    for (int entry : {0, 1, 2, 4, 5, 6})
        selc.at(entry)->setVisible(iTy > 0);
    menu(u"mnUser"_s).at(2)->setVisible(iTy > 0);
}

// Ties the form to a view: the control the handlers work on, and the suffix of the settings group
// fnDpSave writes to.
void sbTxm::cOn(platform::richtext::TxControl *vTx, const QString &sFmGrp)
{
    m_txCtl = vTx;
    m_sFmGrp = sFmGrp;
}

void sbTxm::cOff()
{
    // The display, find, undo and template handlers test this pointer first, so after this call
    // they do nothing instead of using a control that may be gone.
    m_txCtl = nullptr;
    m_sFrmCd.clear();
}

// The entry's caption is the only memory of the last command, so repeating means handing that text
// back to fnJbCap, which decides between redo and repeat.
void sbTxm::RepertJb()
{
    QAction *repeat = menu(u"mnEdit"_s).at(1);
    if (repeat->isEnabled())
        fnJbCap(repeat->text());
}

void sbTxm::setBarChecked(int entry, bool on)
{
    // setChecked does not emit triggered, so mnDisp_Click does not run and no job is set.
    menu(u"mnDisp"_s).at(entry)->setChecked(on);
}

bool sbTxm::barChecked(int entry) const
{
    return menu(u"mnDisp"_s).at(entry)->isChecked();
}

// Turns a menu caption into a job code in iRJb and an argument in vOpt, and updates the second
// edit entry on the way. The caption is taken by value because it is cut here and may come from
// the very entry whose text changes.
void sbTxm::fnJbCap(QString sCap, const core::Variant &vArg)
{
    // Set before the lookup, so it holds the caller's argument even if the caption is unknown;
    // ByTail, Zero and One overwrite it below.
    vOpt = vArg;
    if (sCap.contains(kRepeat)) {
        // Has to come before the cut at the parenthesis, which would leave just 繰り返し and lose the
        // command. From the prefix followed by 表挿入 it keeps 表挿入.
        m_repeated = trimBlanks(QString(sCap).remove(kRepeatPrefix));
        sCap = kRepeat;
    } else if (const qsizetype paren = sCap.indexOf(u'('); paren >= 0) {
        sCap.truncate(paren);
    }
    sCap = trimBlanks(sCap);

    // Undo makes this entry redo, and redo makes it say that nothing can be redone. A repeat
    // leaves its text alone, so it can be used again, and any other command puts its own caption
    // after the prefix. This happens before the lookup, so captions without a job rename it too.
    QAction *second = menu(u"mnEdit"_s).at(1);
    if (sCap == u"元に戻す"_s)
        second->setText(u"やり直し(&R)"_s);
    else if (sCap == u"やり直し"_s)
        second->setText(u"やり直しできません"_s);
    else if (sCap == kRepeat)
        sCap = m_repeated;
    else
        second->setText(kRepeatPrefix + sCap);

    // A caption not found here leaves iRJb unchanged.
    for (const Word &word : kVocabulary) {
        if (sCap != QStringView(word.caption))
            continue;
        switch (word.opt) {
        case Opt::Argument:
            iRJb = word.job;
            break;
        case Opt::ByTail:
            iRJb = word.job;
            // The tail tells the three variants of one job apart: ﾊｲﾊﾟｰﾘﾝｸ gives 0, with の修正 it
            // gives 1, and with の削除 it gives 2.
            vOpt = std::int16_t(sCap.endsWith(u"修正"_s) ? 1 : sCap.endsWith(u"削除"_s) ? 2 : 0);
            break;
        case Opt::Zero:
        case Opt::One:
            iRJb = word.job;
            vOpt = std::int16_t(word.opt == Opt::One ? 1 : 0);
            break;
        case Opt::Picture:
            // Without an argument (the repeat entry) the two picture jobs cannot be told apart.
            if (vArg.isEmpty())
                return;
            // The argument is the index from mnLocal_Click: 3 gives job 33, and 4, the entry with
            // a size, gives 34.
            iRJb = core::Val(vArg) == 3 ? 33 : 34;
            break;
        case Opt::Question: {
            // Initialising replaces the whole document, so it needs a confirmation; if the user
            // refuses, iRJb keeps its value and no job is set.
            bool refused = false;
            Sys::syMsgBox(u"問合:文書全体を初期化して良いですか"_s, &refused);
            if (!refused)
                iRJb = word.job;
            break;
        }
        }
        return;
    }
}

void sbTxm::mnEdit_Click(int index)
{
    // The caption is read at the click, not at build time, because entry 1 changes between redo
    // and repeat.
    fnJbCap(menu(u"mnEdit"_s).at(index)->text());
}

void sbTxm::mnDisp_Click(int index)
{
    const MenuArray &disp = menu(u"mnDisp"_s);
    // The sign carries on or off. Counting from 1 gives the first bar a sign too: toolbar off is
    // -1, ruler on is 5, all on is 7 and all off is -8.
    int bar = 0;
    if (index <= 4) {
        // The action has toggled its own check already.
        bar = disp.at(index)->isChecked() ? index + 1 : -(index + 1);
    } else {
        // Checking by code emits no triggered signal, so this loop does not call the handler again
        // for each bar.
        for (int i = 0; i <= 4; ++i)
            disp.at(i)->setChecked(index == 6);
        bar = index == 6 ? 7 : -8;
    }
    fnJbCap(disp.at(index)->text(), std::int16_t(bar));
}

void sbTxm::mnLocal_Click(int index)
{
    // The index goes along as the argument because the two picture entries share one word after
    // the cut.
    fnJbCap(menu(u"mnLocal"_s).at(index)->text(), std::int16_t(index));
}

void sbTxm::mnHdFt_Click(MenuArray &array, int index, int bit)
{
    iRJb = 56;
    // The action has toggled before the handler runs, so the check mark shows the new state: the
    // footer of the first page gives 8 when switched on and -8 when switched off.
    vOpt = std::int16_t(array.at(index)->isChecked() ? bit : -bit);
}

void sbTxm::mnSelc_Click(int index)
{
    // All styles share one word, so the index is what tells them apart. The repeat entry then
    // shows just ｽﾀｲﾙ, not the name of the chosen style.
    if (index <= 5)
        fnJbCap(u"ｽﾀｲﾙ"_s, std::int16_t(index));
    else
        fnJbCap(menu(u"mnSelc"_s).at(index)->text());
}

void sbTxm::mnUser_Click(int index)
{
    fnJbCap(menu(u"mnUser"_s).at(index)->text());
}

void sbTxm::SetInsTmplt(const QString &sFd, const QString &sFlt)
{
    QStringList names;
    const QDir folder(sFd);
    if (!sFd.isEmpty() && folder.exists()) {
        const QRegularExpression pattern = likePattern(sFlt);
        // Takes files only, sorted by name; a folder that is empty or does not exist leaves the
        // list empty and hides the submenu below.
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
            if (pattern.match(name).hasMatch())
                names << name;
    }
    const MenuArray &insDc = menu(u"mnInsDc"_s);
    insDc.at(2)->setVisible(!names.isEmpty());
    insDc.at(3)->setVisible(!names.isEmpty());
    if (names.isEmpty())
        return;
    // The entries hold bare file names, so the folder is kept for mnInsDcTp_Click to build the
    // full path.
    m_sTpFld = sFd;
    // The array itself is not const: buildMenus added it to m_arrays under this name, and only
    // menu() returns it as const.
    MenuArray &templates = const_cast<MenuArray &>(menu(u"mnInsDcTp"_s));
    // QMenu::clear deletes the actions the menu owns, so the stored pointers must be dropped with
    // them or at() would return dangling ones.
    templates.menu->clear();
    templates.items.clear();
    for (int i = 0; i < names.size(); ++i)
        connect(addEntry(templates, i, names[i]), &QAction::triggered, this, [this, i] { mnInsDcTp_Click(i); });
}

// Inserts the chosen template at the caret; no job code, so the view runs nothing after it.
void sbTxm::mnInsDcTp_Click(int index)
{
    const QString path = QDir(m_sTpFld).filePath(menu(u"mnInsDcTp"_s).at(index)->text());
    // An empty folder means the placeholder was clicked. The file is checked again because it may
    // have gone since the list was filled.
    if (m_sTpFld.isEmpty() || !QFileInfo(path).isFile() || !m_txCtl)
        return;
    const QString extension = QFileInfo(path).suffix().toLower();
    // The suffix picks the format number for the control. It is compared in lower case, so "A.RTF"
    // is loaded as 5; a file with another suffix is listed if it matches the filter, but choosing
    // it inserts nothing.
    const std::pair<const char16_t *, int> formats[] = {{u"txt", 1}, {u"htm", 4}, {u"rtf", 5}, {u"doc", 9}, {u"docx", 13}};
    for (const auto &[suffix, format] : formats)
        if (extension == QStringView(suffix)) {
            m_txCtl->loadFile(path, format, true);
            return;
        }
}

}  // namespace documents
