/*
 * Turns the bytes of a rich text file into a Document in one forward pass. Reader::step() takes a
 * token at a time: braces push and pop a stack of State copies, which gives formats and
 * destinations their scope, control words are looked up once and handed on by their group, and
 * plain bytes gather until flushText() decodes them. Text and paragraph marks go to the
 * StoryBuilder of the story that the current state points at. A header, footer or footnote is
 * built as a story of its own and joined to the result when its group closes. Fonts, colours, row
 * definitions and page measures belong to the reader as a whole, so closing a group does not undo
 * them. The caller's document is replaced only after the whole pass has succeeded.
 */
#include "platform/wordfile/RtfReader.h"

#include "platform/wordfile/Colors.h"
#include "platform/wordfile/StoryBuilder.h"

#include "core/Codepage.h"
#include "core/DiagnosticLog.h"

#include <QHash>

#include <cmath>
#include <list>

namespace platform::wordfile {

namespace {

using namespace Qt::StringLiterals;

// Where the text of a group goes. Text covers the body as well as headers, footers, footnotes and
// field instructions; the state's story tells which of them is being filled.
enum class Destination { Text, Skip, FontTable, ColorTable, Picture };

// The frame side that \brdrw and \brdrcf apply to: one of the paragraph's or of the cell
// being defined.
enum class BorderSide { None, ParagraphTop, ParagraphLeft, ParagraphBottom, ParagraphRight, CellTop, CellLeft, CellBottom, CellRight };

// One font of the font table. The charset matters for decoding: codePage() turns 128 into 932 and
// 0 into 1252.
struct FontEntry {
    QString name;
    int charset = 0;
};

// What a \pict group has told so far; endPicture() makes the Picture from it. Goal sizes are in
// twips, scales in percent.
struct PictureState {
    QByteArray data;
    QString kind;
    int pixelWidth = 0;
    int pixelHeight = 0;
    int goalWidth = 0;
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
};

// The builder is tied to the document beside it, so an instance has to stay where it was made; the
// list that holds them never moves its nodes.
struct StoryInProgress {
    Document document;
    StoryBuilder builder{document};
    int flag = 0;  // the header or footer flag; 0 for the body
    bool footnote = false;  // the text of a footnote, which goes to its reference
};

// What a group carries; a closing brace restores the enclosing group's.
struct State {
    // A new group starts as a copy of its parent, so text inside a skipped group's inner groups is
    // skipped too.
    Destination destination = Destination::Text;
    CharFormat character;
    ParaFormat paragraph;
    // Set by \intbl and cleared by \pard, so it carries over from one paragraph to the next.
    bool inTable = false;
    int tableDepth = 0;  // \itap: 1 for an outermost table's cell, 2 for a table inside one
    bool listItem = false;
    bool nestedRowDefinition = false;  // inside \nesttableprops: the row words define a nested row
    int unicodeSkip = 1;
    // -1 while no font has been chosen; codePage() then falls back on the document's code page.
    int fontIndex = -1;
    bool eastAsianSlot = false;  // \af after \dbch names the East Asian font
    // Not owned: points into m_stories, whose nodes live as long as the reader.
    StoryInProgress *story = nullptr;
    // What this group opened and its closing ends.
    bool opensField = false;
    // These flags belong to the one group that met the word. clearOpened() resets them in the copy
    // made for an inner group, or each inner closing brace would end the picture, field or story
    // again.
    bool opensPicture = false;
    bool opensStory = false;
    bool opensFontEntry = false;
};

// ASCII letters alone, whatever the locale, so a byte of 0x80 or more always ends a control word.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The character format at the start of the file and after \plain. Sizes count half points, so 24
// is 12 pt.
CharFormat plainCharacter()
{
    CharFormat format;
    format.halfPoints = 24;  // rich text's default size
    return format;
}

// Serves a single read: the position, stack and tables are not reset afterwards.
class Reader {
public:
    // Keeps a reference and no copy, so the bytes must outlive the reader.
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}

    // Returns false with the reason on failure, and then leaves the document as it was.
    bool read(Document &document, QString *reason)
    {
        if (!m_bytes.startsWith("{\\rtf"))
            return fail(reason, u"not rich text: the file does not start with {\\rtf"_s);
        m_stories.emplace_back();
        // step() refuses a brace once more than MaxDepth states are stacked, so the stack reaches
        // MaxDepth + 1 at most and does not outgrow this room.
        m_states.reserve(RtfReader::MaxDepth + 2);
        State root;
        root.character = plainCharacter();
        root.story = &m_stories.front();
        // The root stays below the file's own group, so that closeGroup() still finds an enclosing
        // state after popping the last one.
        m_states.push_back(root);
        m_states.push_back(root);  // the file's own group
        // The first brace is passed over because its group was pushed by hand just above.
        m_pos = 1;
        // Ends at the brace that closes the file's own group; bytes after it are not read.
        while (m_pos < m_bytes.size() && m_states.size() > 1) {
            if (!step())
                return fail(reason, m_error);
        }
        // The root is not counted: "{\rtf1 {a" ends with three states and reports two open groups.
        if (m_states.size() > 1)
            return fail(reason, u"the file is cut short: %1 groups are left open"_s.arg(m_states.size() - 1));
        flushText();
        // The last section has no \sect of its own to end it, so it takes the page setup in force
        // at the end.
        m_stories.front().builder.finish(oriented(m_sectionPage));
        // The body is moved out and the headers and footers, gathered apart during the pass, are
        // added before the caller's document is touched.
        Document result = std::move(m_stories.front().document);
        result.headersFooters = std::move(m_headersFooters);
        document = std::move(result);
        return true;
    }

private:
    // Returns false so that a caller can report and leave in one statement; the reason may be
    // null.
    bool fail(QString *reason, const QString &why)
    {
        if (reason)
            *reason = why;
        return false;
    }

    // The innermost group's state. The reference is good only until the next push or pop.
    State &state() { return m_states.back(); }

    // ---- tokens ----

    bool step()
    {
        // The position moves on first, so the handlers start at the byte after the brace or
        // backslash.
        const char c = m_bytes[m_pos++];
        switch (c) {
        case '{':
            // Pending text belongs to the group outside, so it goes out before the new state is on
            // the stack.
            flushText();
            if (int(m_states.size()) > RtfReader::MaxDepth) {
                m_error = u"groups nest deeper than %1"_s.arg(RtfReader::MaxDepth);
                return false;
            }
            m_states.push_back(state());
            clearOpened(state());
            m_skipLeft = 0;
            m_starred = false;
            return true;
        case '}':
            // Flushed while the closing group is still on the stack, because its format and font
            // decide how the text is decoded and shown.
            flushText();
            closeGroup();
            m_skipLeft = 0;
            return true;
        case '\\':
            return control();
        case '\r':
        case '\n':
            // Line ends in the file are layout of the source and not text; they do not flush
            // either, so a run of bytes may go on across them.
            return true;
        default:
            if (state().destination == Destination::Picture && m_skipLeft == 0) {
                // A picture's hex digits in one piece, not a byte at a time.
                const qsizetype start = m_pos - 1;
                // Stops at a backslash or brace without taking it, so the next step() sees it as a
                // token.
                while (m_pos < m_bytes.size() && m_bytes[m_pos] != '\\' && m_bytes[m_pos] != '{' && m_bytes[m_pos] != '}')
                    ++m_pos;
                m_hex += QByteArrayView(m_bytes).sliced(start, m_pos - start);
                return true;
            }
            textByte(c);
            return true;
        }
    }

    static void clearOpened(State &s)
    {
        s.opensField = s.opensPicture = s.opensStory = s.opensFontEntry = false;
    }

    // Handles what follows a backslash: a symbol of one byte, or a word of letters with an
    // optional number and one optional space.
    bool control()
    {
        // A backslash as the last byte gives nothing here; read() then reports the groups left
        // open.
        if (m_pos >= m_bytes.size())
            return true;
        const char c = m_bytes[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            symbol(c);
            return true;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_bytes.size() && isLetter(m_bytes[m_pos]) && m_pos - start < 32)
            ++m_pos;
        // The word without a copy: it is looked up and compared, never kept.
        const QByteArray word = QByteArray::fromRawData(m_bytes.constData() + start, m_pos - start);
        // One lookup serves all the handlers. A word such as \ql has a group but no number, so
        // m_word is Unknown for it and entry() finds it by name.
        const Known *found = groups().find(word);
        m_word = found ? found->word : Word::Unknown;
        m_group = found ? found->group : std::nullopt;
        std::optional<int> parameter;
        bool negative = false;
        if (m_pos < m_bytes.size() && m_bytes[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        qint64 value = 0;
        int digits = 0;
        while (m_pos < m_bytes.size() && isDigit(m_bytes[m_pos])) {
            // Digits after the tenth are passed over but not counted in, so the value cannot
            // overflow however long the number is.
            if (digits++ < 10)
                value = value * 10 + (m_bytes[m_pos] - '0');
            ++m_pos;
        }
        // Halving the range lets the difference of two parameters still fit an int, as \cellx
        // needs: 1073741823 - (-1073741824) is exactly INT_MAX. A word without digits has no
        // parameter, and its handler chooses the default.
        if (digits)
            parameter = int(std::clamp<qint64>(negative ? -value : value, INT_MIN / 2, INT_MAX / 2));
        // One space ends the word and is part of it; a second one is text.
        if (m_pos < m_bytes.size() && m_bytes[m_pos] == ' ')
            ++m_pos;
        // Comes before the checks for skipping: the raw bytes may hold braces and backslashes, so
        // they must be jumped over as a block even in a dropped group.
        if (m_word == Word::bin)
            return binary(parameter.value_or(0));
        // Words in a dropped group do nothing, but step() still counts its braces and so finds its
        // end.
        if (state().destination == Destination::Skip)
            return true;
        if (m_skipLeft > 0 && m_word != Word::u) {
            --m_skipLeft;  // a control word in a \u fallback counts as one character
            return true;
        }
        // The word may change the format, the font or the destination, so the text before it goes
        // out under the old ones.
        flushText();
        controlWord(word, parameter);
        return true;
    }

    void symbol(char c)
    {
        if (state().destination == Destination::Skip)
            return;
        switch (c) {
        case '\'': {
            // Two hex digits; an escape cut short takes what digits it has and gives nothing.
            int digits = 0;
            while (digits < 2 && m_pos + digits < m_bytes.size()
                   && isHexDigit(m_bytes[m_pos + digits]))
                ++digits;
            int byte = 0;
            for (int i = 0; i < digits; ++i) {
                const char d = m_bytes[m_pos + i];
                // Setting bit 0x20 makes a letter lower case, so both cases work: \'8B gives 8 *
                // 16 + 11 = 139.
                byte = byte * 16 + (isDigit(d) ? d - '0' : (d | 0x20) - 'a' + 10);
            }
            m_pos += digits;
            if (digits == 2)
                textByte(char(byte));
            return;
        }
        case '*':
            // Held until controlWord() takes it with the next word; a brace clears it.
            m_starred = true;
            return;
        case '\\':
        case '{':
        case '}':
            // An escaped backslash or brace is plain text and joins the pending bytes.
            textByte(c);
            return;
        case '~': unicodeText(QChar(0x00A0)); return;
        case '_': unicodeText(QChar(0x2011)); return;
        case '\r':
        case '\n': paragraphEnd(Mark::Paragraph); return;
        case '\t': unicodeText(QChar(u'\t')); return;
        default: return;  // \- and \| among others have no text
        }
    }

    // Takes count raw bytes after \bin: into the picture inside a \pict group, otherwise just past
    // them.
    bool binary(int count)
    {
        // Compared with the bytes left before the position moves, so a count that is negative or
        // too large never moves it out of the file.
        if (count < 0 || count > m_bytes.size() - m_pos) {
            m_error = u"\\bin runs past the end of the file"_s;
            return false;
        }
        if (state().destination == Destination::Picture)
            m_picture.data += m_bytes.mid(m_pos, count);
        m_pos += count;
        return true;
    }

    // ---- text ----

    void textByte(char c)
    {
        State &s = state();
        if (s.destination == Destination::Skip)
            return;
        // Counted before the destination is looked at. An escape such as \'82 is one character
        // here, though it may be half of a letter.
        if (m_skipLeft > 0) {
            --m_skipLeft;
            return;
        }
        if (s.destination == Destination::Picture) {
            if (isHexDigit(c))
                m_hex += c;
            return;
        }
        if (s.destination == Destination::ColorTable) {
            // A semicolon ends an entry, and one without any channel word has no colour.
            // "{\colortbl;\red255\green0\blue0;}" gives an empty entry 0 and 0xFF0000 as entry 1,
            // so \cf1 is red.
            if (c == ';') {
                m_colors.push_back(m_colorSet ? std::optional<std::uint32_t>(m_color) : std::nullopt);
                m_color = 0;
                m_colorSet = false;
            }
            return;
        }
        // Not decoded yet: a two-byte character may arrive as two \' escapes, and both halves have
        // to be together for the decoder.
        m_pendingBytes += c;
    }

    // The code page for the pending bytes. In the font table the entry's own charset decides, as
    // its name may be written in it.
    int codePage() const
    {
        const int font = m_states.back().destination == Destination::FontTable ? m_fontEntryCharset
                                                                                : charsetOf(m_states.back().fontIndex);
        if (font == 128)
            return 932;
        // Charset 0 counts only once a font is chosen; without one the document's code page holds.
        if (font == 0 && m_states.back().fontIndex >= 0)
            return 1252;
        return m_codePage;
    }

    // -1 for a font that is not in the table, so that it is not mistaken for charset 0.
    int charsetOf(int index) const
    {
        auto it = m_fonts.constFind(index);
        return it == m_fonts.constEnd() ? -1 : it->charset;
    }

    // Decodes the gathered bytes and sends them on under the present state. It has to run before
    // that state changes.
    void flushText()
    {
        if (m_pendingBytes.isEmpty())
            return;
        // Plain ASCII is the same in every code page read here.
        const bool ascii = std::all_of(m_pendingBytes.cbegin(), m_pendingBytes.cend(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        const QString text = codePage() == 932 && !ascii ? core::cp932::decode(m_pendingBytes) : QString::fromLatin1(m_pendingBytes);
        m_pendingBytes.resize(0);  // keeps its room for the next piece of text
        unicodeText(text);
    }

    // A single character for a story goes straight to the builder; elsewhere it takes the string's
    // way, which knows the font table.
    void unicodeText(QChar c)
    {
        State &s = state();
        if (s.destination == Destination::Text)
            s.story->builder.character(c, s.character);
        else
            unicodeText(QString(c));
    }

    void unicodeText(const QString &text)
    {
        State &s = state();
        // A font name may come in several pieces, so they are joined until a semicolon ends the
        // name. Each name is stored under the index of the last \f.
        if (s.destination == Destination::FontTable) {
            m_fontName += text;
            while (m_fontName.contains(u';')) {
                const qsizetype end = m_fontName.indexOf(u';');
                m_fonts[m_fontEntryIndex] = {m_fontName.left(end).trimmed(), m_fontEntryCharset};
                m_fontName.remove(0, end + 1);
            }
            return;
        }
        // Text in a colour table, picture or dropped group has no place in a story.
        if (s.destination != Destination::Text)
            return;
        for (QChar c : text)
            s.story->builder.character(c, s.character);
    }

    // ---- groups ----

    void closeGroup()
    {
        if (m_states.size() <= 1)
            return;
        // Copied, as popping destroys the entry; the copy still tells what the group opened.
        const State closing = m_states.back();
        // Popped before the endings below, so that m_states.back() is the enclosing group, which
        // gives a picture or footnote reference its character format.
        m_states.pop_back();
        m_starred = false;
        // The last name of a font group may lack its semicolon; it is stored here instead of being
        // lost.
        if (closing.opensFontEntry && !m_fontName.trimmed().isEmpty())
            m_fonts[m_fontEntryIndex] = {m_fontName.trimmed(), m_fontEntryCharset};
        // What is left of the name would otherwise run into the next font's.
        if (closing.opensFontEntry)
            m_fontName.clear();
        if (closing.opensPicture)
            endPicture(closing);
        if (closing.opensField)
            closing.story->builder.fieldEnd();
        // The story is complete. A footnote becomes a reference where its group stood; a header or
        // footer is kept by its flag, and the first one met for a flag wins.
        if (closing.opensStory) {
            StoryInProgress &story = *closing.story;
            // The page setup does not matter here, because only the body's story is taken from
            // this document.
            story.builder.finish(PageSetup{});
            if (story.footnote) {
                const State &at = m_states.back();
                // The note is passed on as plain text in one line: simplified() trims it and turns
                // each run of white space, paragraph ends included, into one space.
                at.story->builder.footnote(QString::number(++m_footnotes), story.document.body.plainText().simplified(), at.character);
            } else if (!m_headersFooters.contains(story.flag))
                m_headersFooters[story.flag] = std::move(story.document.body);
        }
    }

    // Changes the current group alone; the closing brace brings the former destination back.
    void setDestination(Destination destination)
    {
        state().destination = destination;
    }

    // Drops the rest of the current group. A name is given only for content worth a line in the
    // log.
    void skipGroup(const QString &dropped = {})
    {
        if (!dropped.isEmpty())
            core::DiagnosticLog::write(u"RtfReader"_s, u"read"_s, u"%1 dropped: the document has no place for it"_s.arg(dropped));
        setDestination(Destination::Skip);
    }

    // ---- control words ----

    enum class Group { Destination, Special, Character, Paragraph, Table, Page, Other };
    // The words the handlers tell apart, so that they compare numbers and not text.
    enum class Word {
        // The order must match the names in groups(), which number the words by position with
        // Unknown as 0: "ab" is first there and becomes Word(1). A word added to one list needs
        // the same place in the other.
        Unknown, ab, absh, absw, af, afs, ai, annotation, ansicpg, atnauthor, atnid, b, bin, blue, brdrb,
         brdrcf, brdrl, brdrnone, brdrr, brdrt, brdrw, cb, cell, cellx, cf, chcbpat, clbrdrb, clbrdrl,
         clbrdrr, clbrdrt, clcbpat, clvertalb, clvertalc, clvertalt, colortbl, dbch, dfrmtxtx, dfrmtxty, f,
         fcharset, fi, field, fldinst, fldrslt, fldtype, fonttbl, footnote, fs, green, hich, highlight, i,
         info, intbl, itap, landscape, lang, li, listoverridetable, listtable, listtext, lndscpsxn, loch, ls,
         nestcell, nestrow, nesttableprops, nonesttables, nonshppict, nowrap, pagebb, par, pard, pich, pichgoal,
         picscalex, picscaley, pict, picw, picwgoal, plain, pn, posx, posy, red, revtbl, ri, row, rtlch, sa, sb, sect, sectd, shppict, sl,
         strike, stylesheet, tc, trowd, trrh, txe, u, uc, ud, ul, uld, uldash, uldb, ulnone, ulth, ulw, upr,
         xe,
    };
    // Either half may be missing: \red has a number but no group, since its destination handles
    // it, and \qc has a group but no number.
    struct Known {
        std::optional<Group> group;
        Word word = Word::Unknown;
    };

    // The known words by name: open addressing over a small hash of the bytes, so that a word
    // costs one hash and, as a rule, one comparison.
    class WordTable {
    public:
        // Finds the word or takes the first free slot after its hash. This ends only while a slot
        // is free, so the words must stay fewer than Size.
        Known &operator[](QByteArrayView name)
        {
            std::size_t at = hash(name);
            while (m_slots[at].used && QByteArrayView(m_slots[at].name) != name)
                at = (at + 1) % Size;
            Slot &slot = m_slots[at];
            if (!slot.used) {
                slot.used = true;
                slot.name = name.toByteArray();
            }
            return slot.known;
        }

        // An unused slot ends the search: had the word been added, it would lie before that slot.
        const Known *find(QByteArrayView name) const
        {
            for (std::size_t at = hash(name);; at = (at + 1) % Size) {
                const Slot &slot = m_slots[at];
                if (!slot.used)
                    return nullptr;
                if (QByteArrayView(slot.name) == name)
                    return &slot.known;
            }
        }

    private:
        // Well above the words known, so that runs of taken slots stay short.
        static constexpr std::size_t Size = 1024;
        // The FNV-1a hash, wrapping at 32 bits. The cast to unsigned char gives the same slot
        // whether char is signed or not.
        static std::size_t hash(QByteArrayView name)
        {
            std::uint32_t h = 2166136261u;
            for (char c : name)
                h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
            return h % Size;
        }
        struct Slot {
            QByteArray name;
            Known known;
            bool used = false;
        };
        // The size is fixed from the start, so pointers given out by find() stay good.
        std::vector<Slot> m_slots = std::vector<Slot>(Size);
    };

    // A word's entry in a table of the words the enumeration leaves unnumbered.
    template <typename Map> auto entry(const Map &map, const QByteArray &word) const
    {
        // Numbered words skip the second lookup. A word in one of those tables must therefore not
        // be given a number in Word, or it would no longer be found there.
        return m_word == Word::Unknown ? map.constFind(word) : map.constEnd();
    }

    // Each known word's group and number: a word is looked up once and not tried on every group.
    static const WordTable &groups()
    {
        // Built once, on first use, and only read afterwards.
        static const WordTable table = [] {
            WordTable t;
            const char *const names[] = {"ab", "absh", "absw", "af", "afs", "ai", "annotation", "ansicpg", "atnauthor", "atnid", "b", "bin", "blue", "brdrb", "brdrcf", "brdrl", "brdrnone", "brdrr", "brdrt", "brdrw", "cb", "cell", "cellx", "cf", "chcbpat", "clbrdrb", "clbrdrl", "clbrdrr", "clbrdrt", "clcbpat", "clvertalb", "clvertalc", "clvertalt", "colortbl", "dbch", "dfrmtxtx", "dfrmtxty", "f", "fcharset", "fi", "field", "fldinst", "fldrslt", "fldtype", "fonttbl", "footnote", "fs", "green", "hich", "highlight", "i", "info", "intbl", "itap", "landscape", "lang", "li", "listoverridetable", "listtable", "listtext", "lndscpsxn", "loch", "ls", "nestcell", "nestrow", "nesttableprops", "nonesttables", "nonshppict", "nowrap", "pagebb", "par", "pard", "pich", "pichgoal", "picscalex", "picscaley", "pict", "picw", "picwgoal", "plain", "pn", "posx", "posy", "red", "revtbl", "ri", "row", "rtlch", "sa", "sb", "sect", "sectd", "shppict", "sl", "strike", "stylesheet", "tc", "trowd", "trrh", "txe", "u", "uc", "ud", "ul", "uld", "uldash", "uldb", "ulnone", "ulth", "ulw", "upr", "xe"};
            for (std::size_t i = 0; i < std::size(names); ++i)
                t[names[i]].word = Word(i + 1);
            const std::pair<Group, const char *> lists[] = {
                {Group::Destination, "fonttbl colortbl stylesheet info pn nonshppict listtable listoverridetable revtbl xe tc "
                                     "txe listtext nonesttables nesttableprops footnote annotation atnid atnauthor header headerl headerr "
                                     "headerf footer footerl footerr footerf field fldinst fldrslt pict shppict ud upr fldtype"},
                {Group::Special, "tab line page emdash endash bullet lquote rquote ldblquote rdblquote emspace enspace"},
                {Group::Character, "plain f af dbch loch hich rtlch afs ab ai fs b i ul uld uldb ulw uldash ulth ulnone strike "
                                   "cf chcbpat cb highlight lang"},
                {Group::Paragraph, "par pard ql qc qr qj li ri fi sb sa sl pagebb brdrt brdrl brdrb brdrr brdrw brdrcf "
                                   "brdrnone phcol phmrg phpg pvmrg pvpg pvpara posx posy absw absh dfrmtxtx dfrmtxty nowrap itap ls"},
                {Group::Table, "intbl trowd trrh clmgf clmrg clvmgf clvmrg clvertalc clvertalb clvertalt clcbpat clbrdrt "
                               "clbrdrl clbrdrb clbrdrr cellx cell nestcell nestrow row"},
                {Group::Page, "paperw paperh margl margr margt margb pgwsxn pghsxn marglsxn margrsxn margtsxn margbsxn "
                              "landscape lndscpsxn sectd sect"},
                {Group::Other, "uc ansicpg"}};
            // The second pass adds the group to entries that already have a number and creates
            // those that have a group alone.
            for (const auto &[group, words] : lists)
                for (const QByteArray &word : QByteArray(words).split(' '))
                    t[word].group = group;
            return t;
        }();
        return table;
    }

    void controlWord(const QByteArray &word, std::optional<int> parameter)
    {
        const bool starred = std::exchange(m_starred, false);
        // A word without a number counts as 1 here; handlers that need another default get the
        // optional itself.
        const int value = parameter.value_or(1);
        State &s = state();
        if (m_word == Word::u && !starred) {
            // Parameters are written as signed 16-bit numbers, and the mask restores the code
            // unit: -10179 becomes 55357, which is 0xD83D, the first half of a surrogate pair.
            unicodeText(QChar(char16_t(parameter.value_or(0) & 0xFFFF)));
            m_skipLeft = s.unicodeSkip;
            return;
        }
        const std::optional<Group> group = m_group;
        // Tested before the \* rule, since known destinations such as \shppict are commonly
        // written with \* and still have to be read.
        if (group == Group::Destination) {
            destinationWord(word, starred);
            return;
        }
        // \* before a word that is no known destination means that the whole group may be ignored.
        if (starred) {
            skipGroup();
            return;
        }
        // Kept in the state, so it ends with its group; at most eight characters are skipped.
        if (m_word == Word::uc) {
            s.unicodeSkip = std::clamp(value, 0, 8);
            return;
        }
        if (s.destination == Destination::FontTable) {
            // \f starts an entry and resets the charset, so a font without \fcharset does not
            // inherit the one before.
            if (m_word == Word::f) {
                m_fontEntryIndex = value;
                m_fontEntryCharset = 0;
                s.opensFontEntry = true;
            } else if (m_word == Word::fcharset) {
                m_fontEntryCharset = value;
            }
            return;
        }
        if (s.destination == Destination::ColorTable) {
            // Each channel replaces its own byte of 0xRRGGBB and keeps the other two, so the words
            // may come in any order.
            const int channel = std::clamp(value, 0, 255);
            if (m_word == Word::red)
                m_color = (m_color & 0x00FFFF) | (std::uint32_t(channel) << 16);
            else if (m_word == Word::green)
                m_color = (m_color & 0xFF00FF) | (std::uint32_t(channel) << 8);
            else if (m_word == Word::blue)
                m_color = (m_color & 0xFFFF00) | std::uint32_t(channel);
            else
                return;
            // Also set for black, whose value 0 could not be told from an entry without a colour.
            m_colorSet = true;
            return;
        }
        if (s.destination == Destination::Picture) {
            pictureWord(word, value);
            return;
        }
        switch (group.value_or(Group::Other)) {
        case Group::Special: specialCharacter(word); return;
        case Group::Character: characterWord(word, parameter); return;
        case Group::Paragraph: paragraphWord(word, parameter); return;
        case Group::Table: tableWord(word, parameter); return;
        case Group::Page: pageWord(word, value); return;
        // \ansicpg applies to the whole reader and not just to its group.
        default:
            if (m_word == Word::ansicpg)
                m_codePage = value;
            return;
        }
    }

    // Switches the current group to another destination or story, or marks what its closing has to
    // end.
    bool destinationWord(const QByteArray &word, bool starred)
    {
        State &s = state();
        // Left and right page variants share the flag of the plain word; with several of them,
        // closeGroup() keeps the first.
        static const QHash<QByteArray, int> storyFlags = {
            {"header", HeaderEveryPage}, {"headerl", HeaderEveryPage}, {"headerr", HeaderEveryPage},
            {"headerf", HeaderFirstPage}, {"footer", FooterEveryPage}, {"footerl", FooterEveryPage},
            {"footerr", FooterEveryPage}, {"footerf", FooterFirstPage}};
        if (m_word == Word::fonttbl) {
            setDestination(Destination::FontTable);
        } else if (m_word == Word::colortbl) {
            setDestination(Destination::ColorTable);
        } else if (m_word == Word::stylesheet || m_word == Word::info || m_word == Word::pn || m_word == Word::nonshppict || m_word == Word::listtable
                   || m_word == Word::listoverridetable || m_word == Word::revtbl || m_word == Word::xe || m_word == Word::tc || m_word == Word::txe
                   // The list's number as text, and the paragraphs older readers get instead of nested tables.
                   || m_word == Word::listtext || m_word == Word::nonesttables) {
            // \nonshppict repeats in an older form the picture that \shppict gives, so reading
            // both would show it twice.
            skipGroup();
        } else if (m_word == Word::footnote) {
            // Its text goes to its reference, the place the group stands in.
            StoryInProgress &story = m_stories.emplace_back();
            story.footnote = true;
            s.story = &story;
            s.opensStory = true;
            // The note starts with a fresh paragraph format and outside any table, whatever the
            // paragraph around its reference is.
            s.paragraph = {};
            s.inTable = false;
        } else if (m_word == Word::annotation || m_word == Word::atnid || m_word == Word::atnauthor) {
            // Only the comment itself is logged; its id and author go silently, so one comment
            // gives one line.
            skipGroup(m_word == Word::annotation ? u"a comment"_s : QString());
        } else if (auto it = entry(storyFlags, word); it != storyFlags.constEnd()) {
            // Only the body opens headers and footers; one met inside another story is dropped.
            if (s.story != &m_stories.front()) {
                skipGroup();
                return true;
            }
            StoryInProgress &story = m_stories.emplace_back();
            story.flag = *it;
            s.story = &story;
            s.opensStory = true;
            s.paragraph = {};
            s.inTable = false;
        } else if (m_word == Word::nesttableprops) {
            // From here definition() gives the nested row, until this group closes.
            s.nestedRowDefinition = true;
        } else if (m_word == Word::field) {
            s.story->builder.fieldBegin();
            s.opensField = true;
        } else if (m_word == Word::fldinst) {
            // The instruction reaches the open field as its text.
        } else if (m_word == Word::fldrslt) {
            s.story->builder.fieldSeparator();
        } else if (m_word == Word::pict) {
            setDestination(Destination::Picture);
            s.opensPicture = true;
            // A fresh start, so that sizes, scales and digits of the picture before do not carry
            // over.
            m_picture = {};
            m_hex.clear();
        } else if (m_word == Word::shppict || m_word == Word::ud || m_word == Word::upr) {
            // The picture or Unicode text inside is read like any other.
        } else if (starred && m_word == Word::fldtype) {
            skipGroup();
        } else {
            return false;
        }
        return true;
    }

    bool specialCharacter(const QByteArray &word)
    {
        static const QHash<QByteArray, char16_t> characters = {
            {"tab", u'\t'},       {"line", 11},          {"page", 12},          {"emdash", 0x2014},
            {"endash", 0x2013},   {"bullet", 0x2022},    {"lquote", 0x2018},    {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002}};
        auto it = entry(characters, word);
        if (it == characters.constEnd())
            return false;
        unicodeText(QChar(*it));
        return true;
    }

    // Changes the format for the text that follows. Most switches work by number: \b turns bold
    // on, \b0 turns it off.
    bool characterWord(const QByteArray &, std::optional<int> parameter)
    {
        State &s = state();
        CharFormat &f = s.character;
        const int value = parameter.value_or(1);
        const bool on = value != 0;
        if (m_word == Word::plain) {
            f = plainCharacter();
            // With no font chosen, bytes are again decoded by the document's code page.
            s.fontIndex = -1;
            s.eastAsianSlot = false;
        } else if (m_word == Word::f) {
            // The index is kept beside the name because codePage() looks up the charset by it. The
            // table must have been read before, as an unknown index gives an empty name.
            s.fontIndex = value;
            f.font = m_fonts.value(value).name;
            if (f.eastAsianFont == f.font)
                f.eastAsianFont.clear();  // the same font in both slots is the model's empty one
        } else if (m_word == Word::af) {
            // \af counts only after \dbch; for other scripts the model has no slot.
            if (s.eastAsianSlot) {
                f.eastAsianFont = m_fonts.value(value).name;
                if (f.eastAsianFont == f.font)
                    f.eastAsianFont.clear();
            }
        } else if (m_word == Word::dbch) {
            s.eastAsianSlot = true;
        } else if (m_word == Word::loch || m_word == Word::hich || m_word == Word::rtlch) {
            s.eastAsianSlot = false;
        } else if (s.eastAsianSlot && (m_word == Word::afs || m_word == Word::ab || m_word == Word::ai)) {
            // After \dbch the associated properties are those of the East Asian text.
            if (m_word == Word::afs)
                f.halfPoints = std::clamp(value, 1, 3276);
            else
                (m_word == Word::ab ? f.bold : f.italic) = on;
        } else if (m_word == Word::fs) {
            // Held between half a point and 1638 pt.
            f.halfPoints = std::clamp(value, 1, 3276);
        } else if (m_word == Word::b) {
            f.bold = on;
        } else if (m_word == Word::i) {
            f.italic = on;
        } else if (m_word == Word::ul || m_word == Word::uld || m_word == Word::uldb || m_word == Word::ulw || m_word == Word::uldash || m_word == Word::ulth) {
            // All these kinds of underline become one plain underline.
            f.underline = on;
        } else if (m_word == Word::ulnone) {
            f.underline = false;
        } else if (m_word == Word::strike) {
            f.strike = on;
        } else if (m_word == Word::cf) {
            f.color = color(value);
        } else if (m_word == Word::chcbpat || m_word == Word::cb) {
            f.background = color(value);
        } else if (m_word == Word::highlight) {
            const std::optional<std::uint32_t> rgb = color(value);
            // 0 stands for no highlight, and is used when the colour index names no colour.
            f.highlight = rgb ? paletteIndex(*rgb) : 0;
        } else if (m_word == Word::lang) {
            f.language = value;
        } else {
            return false;
        }
        return true;
    }

    // An exact match comes first, so a palette colour keeps its own index; another colour takes
    // the nearest. Index 0 is left out, as it means none.
    static int paletteIndex(std::uint32_t rgb)
    {
        for (int i = 1; i <= 16; ++i)
            if (colors::Palette[i] == rgb)
                return i;
        return colors::nearestPaletteIndex(rgb);
    }

    // Index 0 and an index past the table give no colour. So does an entry that was empty in the
    // table.
    std::optional<std::uint32_t> color(int index) const
    {
        if (index <= 0 || index >= int(m_colors.size()))
            return std::nullopt;
        return m_colors[std::size_t(index)];
    }

    // Changes the paragraph format. It reaches the paragraph only at its mark, so the format in
    // force at \par applies to all of it.
    bool paragraphWord(const QByteArray &word, std::optional<int> parameter)
    {
        State &s = state();
        ParaFormat &f = s.paragraph;
        const int value = parameter.value_or(0);
        static const QHash<QByteArray, Alignment> alignments = {
            {"ql", Alignment::Left}, {"qc", Alignment::Center}, {"qr", Alignment::Right}, {"qj", Alignment::Justify}};
        if (m_word == Word::par) {
            paragraphEnd(Mark::Paragraph);
        } else if (m_word == Word::pard) {
            // Also leaves the table and the list, and forgets the border side, so that a later
            // \brdrw does not change a side named before.
            f = {};
            s.inTable = false;
            s.tableDepth = 0;
            s.listItem = false;
            m_border = BorderSide::None;
        } else if (auto it = entry(alignments, word); it != alignments.constEnd()) {
            f.alignment = *it;
        } else if (m_word == Word::li) {
            f.leftIndent = value;
        } else if (m_word == Word::ri) {
            f.rightIndent = value;
        } else if (m_word == Word::fi) {
            f.firstLineIndent = value;
        } else if (m_word == Word::sb) {
            f.spaceBefore = value;
        } else if (m_word == Word::sa) {
            f.spaceAfter = value;
        } else if (m_word == Word::sl) {
            // Negative is exactly that spacing; positive is at least, which the model keeps as single.
            f.exactLineSpacing = value < 0 ? -value : 0;
        } else if (m_word == Word::itap) {
            // Only the range is limited here; paragraphEnd() raises the depth to what the mark
            // needs.
            s.tableDepth = std::clamp(value, 0, 64);
        } else if (m_word == Word::ls) {
            s.listItem = value > 0;
        } else if (m_word == Word::pagebb) {
            // Unlike the measures, \pagebb without a number means on.
            f.pageBreakBefore = parameter.value_or(1) != 0;
        } else if (m_word == Word::brdrt) {
            m_border = BorderSide::ParagraphTop;
        } else if (m_word == Word::brdrl) {
            m_border = BorderSide::ParagraphLeft;
        } else if (m_word == Word::brdrb) {
            m_border = BorderSide::ParagraphBottom;
        } else if (m_word == Word::brdrr) {
            m_border = BorderSide::ParagraphRight;
        } else if (m_word == Word::brdrw) {
            // Twips become eighths of a point: 20 twips are 1 pt, so 20 / 2.5 gives 8. At least 1
            // is kept, so a width of 0 still leaves a line.
            if (Border *border = currentBorder())
                border->width = std::max(1, int(std::lround(std::clamp(value, 0, 1000) / 2.5)));
        } else if (m_word == Word::brdrcf) {
            if (Border *border = currentBorder())
                border->color = color(value).value_or(0);
        } else if (m_word == Word::brdrnone) {
            if (Border *border = currentBorder())
                *border = {};
        } else {
            return frameWord(word, value);
        }
        return true;
    }

    // The border that the last side word chose, in the current paragraph or the cell being
    // defined; null when no side is chosen. Use it at once, since it points into the state stack
    // or the row definition.
    Border *currentBorder()
    {
        ParaFormat &f = state().paragraph;
        switch (m_border) {
        case BorderSide::None: return nullptr;
        case BorderSide::ParagraphTop: return &f.borderTop;
        case BorderSide::ParagraphLeft: return &f.borderLeft;
        case BorderSide::ParagraphBottom: return &f.borderBottom;
        case BorderSide::ParagraphRight: return &f.borderRight;
        case BorderSide::CellTop: return &definition().cell.top;
        case BorderSide::CellLeft: return &definition().cell.left;
        case BorderSide::CellBottom: return &definition().cell.bottom;
        case BorderSide::CellRight: return &definition().cell.right;
        }
        return nullptr;
    }

    // Takes the paragraph words that place a text frame, and returns false for any other.
    bool frameWord(const QByteArray &word, int value)
    {
        ParaFormat &f = state().paragraph;
        // The flag is true for a horizontal anchor and false for a vertical one.
        static const QHash<QByteArray, std::pair<bool, TextFrame::From>> anchors = {
            {"phcol", {true, TextFrame::From::Column}}, {"phmrg", {true, TextFrame::From::Margin}},
            {"phpg", {true, TextFrame::From::Page}},    {"pvmrg", {false, TextFrame::From::Margin}},
            {"pvpg", {false, TextFrame::From::Page}},   {"pvpara", {false, TextFrame::From::Paragraph}}};
        // Makes the frame when the first word needs it, so a paragraph without frame words has
        // none.
        auto frame = [&]() -> TextFrame & {
            if (!f.frame)
                f.frame.emplace();
            return *f.frame;
        };
        if (auto it = entry(anchors, word); it != anchors.constEnd()) {
            (it->first ? frame().horizontalFrom : frame().verticalFrom) = it->second;
        } else if (m_word == Word::posx) {
            frame().x = value;
        } else if (m_word == Word::posy) {
            frame().y = value;
        } else if (m_word == Word::absw) {
            frame().width = value;
        } else if (m_word == Word::absh) {
            frame().height = value;
        } else if (m_word == Word::dfrmtxtx) {
            frame().distanceX = value;
        } else if (m_word == Word::dfrmtxty) {
            frame().distanceY = value;
        } else if (m_word == Word::nowrap) {
            frame().wrapAround = false;
        } else {
            return false;
        }
        return true;
    }

    // Row and cell words. Cell properties gather in d.cell until \cellx closes the cell; the marks
    // then end paragraphs with the finished definition.
    bool tableWord(const QByteArray &word, std::optional<int> parameter)
    {
        State &s = state();
        const int value = parameter.value_or(0);
        RowDefinition &d = definition();
        static const QHash<QByteArray, Merge> horizontal = {{"clmgf", Merge::First}, {"clmrg", Merge::Continued}};
        static const QHash<QByteArray, Merge> vertical = {{"clvmgf", Merge::First}, {"clvmrg", Merge::Continued}};
        if (m_word == Word::intbl) {
            s.inTable = true;
        } else if (m_word == Word::trowd) {
            // Only \trowd starts afresh. A row without one takes the definition of the row before,
            // since closing a group does not undo it.
            d = {};
        } else if (m_word == Word::trrh) {
            d.row.height = value;
        } else if (auto it = entry(horizontal, word); it != horizontal.constEnd()) {
            d.cell.horizontalMerge = *it;
        } else if (auto merge = entry(vertical, word); merge != vertical.constEnd()) {
            d.cell.verticalMerge = *merge;
        } else if (m_word == Word::clvertalc) {
            d.cell.verticalAlignment = VerticalAlignment::Center;
        } else if (m_word == Word::clvertalb) {
            d.cell.verticalAlignment = VerticalAlignment::Bottom;
        } else if (m_word == Word::clvertalt) {
            d.cell.verticalAlignment = VerticalAlignment::Top;
        } else if (m_word == Word::clcbpat) {
            d.cell.shading = color(value);
        } else if (m_word == Word::clbrdrt) {
            m_border = BorderSide::CellTop;
        } else if (m_word == Word::clbrdrl) {
            m_border = BorderSide::CellLeft;
        } else if (m_word == Word::clbrdrb) {
            m_border = BorderSide::CellBottom;
        } else if (m_word == Word::clbrdrr) {
            m_border = BorderSide::CellRight;
        } else if (m_word == Word::cellx) {
            // Only the shapes of the cells a row keeps are held: the last one spans the rest, whose
            // text the row gives to it.
            const int width = std::max(0, value - d.cellRight);
            // \cellx gives a right edge, and the width is its distance from the last one:
            // \cellx2000\cellx5000 makes cells of 2000 and 3000. An edge left of the last gives
            // width 0.
            d.cellRight = value;
            ++d.cellCount;
            if (d.row.cells.size() < MaxRowCells) {
                d.cell.width = width;
                // The exchange leaves an empty cell, so merges, borders and shading do not pass to
                // the next one.
                d.row.cells.push_back(std::exchange(d.cell, {}));
            } else {
                d.row.cells.back().width += width;
                d.cell = {};
            }
            // The next border words must name a side again, or they would change the cell after
            // this one.
            m_border = BorderSide::None;
        } else if (m_word == Word::cell) {
            // A cell mark beyond the row's defined cells (LibreOffice adds an empty one after a
            // nested table) makes no cell of its own.
            const int defined = m_definitions[0].cellCount;
            // With no cells defined there is nothing to compare with, so each mark counts. In a
            // row of two cells the third \cell is passed over.
            if (defined == 0 || m_cellsInRow < defined) {
                paragraphEnd(Mark::Cell);
                ++m_cellsInRow;
            }
        } else if (m_word == Word::nestcell) {
            paragraphEnd(Mark::InnerCell);
        } else if (m_word == Word::nestrow) {
            paragraphEnd(Mark::InnerRow);
        } else if (m_word == Word::row) {
            paragraphEnd(Mark::Row);
            // Counting starts again for the next row, even when it reuses the definition.
            m_cellsInRow = 0;
        } else {
            return false;
        }
        return true;
    }

    // Writers that leave out \lndscpsxn still give a landscape page its width.
    static PageSetup oriented(PageSetup page)
    {
        page.landscape = page.landscape || page.width > page.height;
        return page;
    }

    // Page measures. Those of the document are the defaults that \sectd goes back to; those of a
    // section hold for the section alone.
    bool pageWord(const QByteArray &word, int value)
    {
        static const QHash<QByteArray, int PageSetup::*> measures = {
            {"paperw", &PageSetup::width},   {"paperh", &PageSetup::height}, {"margl", &PageSetup::left},
            {"margr", &PageSetup::right},    {"margt", &PageSetup::top},     {"margb", &PageSetup::bottom}};
        static const QHash<QByteArray, int PageSetup::*> sectionMeasures = {
            {"pgwsxn", &PageSetup::width},   {"pghsxn", &PageSetup::height}, {"marglsxn", &PageSetup::left},
            {"margrsxn", &PageSetup::right}, {"margtsxn", &PageSetup::top},  {"margbsxn", &PageSetup::bottom}};
        if (auto it = entry(measures, word); it != measures.constEnd()) {
            m_documentPage.*(*it) = value;
            // Written to the section as well, so that a file without any section words still gets
            // its page size and margins.
            m_sectionPage.*(*it) = value;
        } else if (auto sectionMeasure = entry(sectionMeasures, word); sectionMeasure != sectionMeasures.constEnd()) {
            m_sectionPage.*(*sectionMeasure) = value;
        } else if (m_word == Word::landscape) {
            m_documentPage.landscape = m_sectionPage.landscape = true;
        } else if (m_word == Word::lndscpsxn) {
            m_sectionPage.landscape = true;
        } else if (m_word == Word::sectd) {
            m_sectionPage = m_documentPage;
        } else if (m_word == Word::sect) {
            // Only the body has sections. The setup stays in force for the next section until
            // \sectd resets it.
            if (state().story == &m_stories.front())
                state().story->builder.sectionEnd(oriented(m_sectionPage));
        } else {
            return false;
        }
        return true;
    }

    void pictureWord(const QByteArray &word, int value)
    {
        static const QHash<QByteArray, QString> kinds = {
            {"pngblip", u"png"_s}, {"jpegblip", u"jpeg"_s}, {"emfblip", u"emf"_s}, {"wmetafile", u"wmf"_s},
            {"macpict", u"pict"_s}, {"dibitmap", u"dib"_s}, {"wbitmap", u"dib"_s}};
        // The kind decides in endPicture() whether the picture is kept; both bitmap words count as
        // the same kind.
        if (auto it = entry(kinds, word); it != kinds.constEnd())
            m_picture.kind = *it;
        else if (m_word == Word::picw)
            m_picture.pixelWidth = value;
        else if (m_word == Word::pich)
            m_picture.pixelHeight = value;
        else if (m_word == Word::picwgoal)
            m_picture.goalWidth = value;
        else if (m_word == Word::pichgoal)
            m_picture.goalHeight = value;
        else if (m_word == Word::picscalex)
            m_picture.scaleX = std::clamp(value, 1, 10000);
        else if (m_word == Word::picscaley)
            m_picture.scaleY = std::clamp(value, 1, 10000);
    }

    // Called after the \pict group has been popped; closing is that group's state.
    void endPicture(const State &closing)
    {
        m_picture.data += QByteArray::fromHex(m_hex);  // fromHex passes over line ends and blanks
        m_hex.clear();
        // Other kinds are logged and dropped, and the text goes on without a picture.
        if (m_picture.kind != u"png"_s && m_picture.kind != u"jpeg"_s) {
            core::DiagnosticLog::write(u"RtfReader"_s, u"read"_s,
                                       u"a picture of kind %1 dropped: only PNG and JPEG are read"_s.arg(
                                           m_picture.kind.isEmpty() ? u"unknown"_s : m_picture.kind));
            return;
        }
        Picture picture;
        picture.data = std::move(m_picture.data);
        picture.kind = m_picture.kind;
        // The goal size is in twips and wins. Without it a pixel counts 15 twips, that is 1440 /
        // 96, so 100 pixels give 1500.
        const int width = m_picture.goalWidth > 0 ? m_picture.goalWidth : m_picture.pixelWidth * 15;
        const int height = m_picture.goalHeight > 0 ? m_picture.goalHeight : m_picture.pixelHeight * 15;
        // The scale is in percent: 3000 twips at 50 % give 1500. Negative sizes become 0, and the
        // result stops at 1,000,000.
        picture.widthTwips = int(std::min<qint64>(qint64(std::max(0, width)) * m_picture.scaleX / 100, 1'000'000));
        picture.heightTwips = int(std::min<qint64>(qint64(std::max(0, height)) * m_picture.scaleY / 100, 1'000'000));
        // The picture's group is closed, so this is the format of the text around it.
        picture.format = m_states.back().character;
        closing.story->builder.picture(std::move(picture));
    }

    // ---- marks ----

    // \cell and \row end an outermost table's cell and row; \nestcell and \nestrow those of
    // the table inside a cell at the paragraph's \itap.
    enum class Mark { Paragraph, Cell, Row, InnerCell, InnerRow };

    // Ends a paragraph, cell or row with the format and row definition in force now.
    void paragraphEnd(Mark kind)
    {
        State &s = state();
        // A mark in a table of fonts or colours or in a picture ends nothing.
        if (s.destination != Destination::Text)
            return;
        ParagraphMark mark;
        mark.format = s.paragraph;
        mark.listItem = s.listItem;
        const bool cellEnd = kind == Mark::Cell || kind == Mark::Row;
        const bool inner = kind == Mark::InnerCell || kind == Mark::InnerRow;
        // A cell or row mark is in a table by its nature, even where \intbl was left out.
        mark.inTable = s.inTable || cellEnd || inner;
        // An outermost mark has depth 1 and an inner one at least 2: \nestcell gives 3 after
        // \itap3 and 2 without any \itap. A plain paragraph has at least 1.
        mark.depth = cellEnd ? 1 : inner ? std::max(s.tableDepth, 2) : std::max(s.tableDepth, 1);
        mark.rowEnd = kind == Mark::Row;
        mark.innerCellEnd = kind == Mark::InnerCell;
        mark.innerRowEnd = kind == Mark::InnerRow;
        // Only a row end carries the row's shape; the cells before it are laid out by it.
        if (mark.rowEnd || mark.innerRowEnd)
            mark.row = m_definitions[mark.innerRowEnd ? 1 : 0].row;
        s.story->builder.paragraphEnd(mark, s.character, cellEnd);
    }

    // The row being defined: an outermost one, or inside \nesttableprops a nested one.
    struct RowDefinition {
        TableRow row;
        TableCell cell;
        // The right edge given by the last \cellx, from which the next width is measured.
        int cellRight = 0;
        int cellCount = 0;  // the cells defined, also those past the bound
    };

    // Chosen by the group the word stands in, so a nested row's definition does not overwrite the
    // outer one's.
    RowDefinition &definition() { return m_definitions[state().nestedRowDefinition ? 1 : 0]; }

    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    Word m_word = Word::Unknown;  // the control word being handled
    std::optional<Group> m_group;
    QString m_error;
    std::vector<State> m_states;
    std::list<StoryInProgress> m_stories;  // the body first; nodes stay put while states point at them
    std::map<int, Story> m_headersFooters;
    int m_footnotes = 0;  // met so far: the next one's number
    bool m_starred = false;
    int m_skipLeft = 0;
    // Text bytes not yet decoded. They take the code page and format of the moment they are
    // flushed.
    QByteArray m_pendingBytes;
    // Used until \ansicpg names another, and wherever the font does not settle the code page.
    int m_codePage = 932;

    QHash<int, FontEntry> m_fonts;
    int m_fontEntryIndex = 0;
    int m_fontEntryCharset = 0;
    QString m_fontName;

    // The position is the index that \cf and the other colour words use.
    std::vector<std::optional<std::uint32_t>> m_colors;
    std::uint32_t m_color = 0;
    bool m_colorSet = false;

    PictureState m_picture;
    // The picture's digits as they stand in the file, line ends included.
    QByteArray m_hex;

    // The outermost row first, then the nested one; all deeper levels share the second.
    RowDefinition m_definitions[2];
    // Cells ended so far in the outermost row; nested cells are not counted.
    int m_cellsInRow = 0;
    // Not part of the state, so the chosen side outlasts its group until another side, \pard or
    // \cellx.
    BorderSide m_border = BorderSide::None;

    PageSetup m_documentPage;
    PageSetup m_sectionPage;
};

}  // namespace

// Makes a new reader for each call, so nothing carries over from one file to the next.
bool RtfReader::read(const QByteArray &bytes, Document &document, QString *reason)
{
    return Reader(bytes).read(document, reason);
}

}  // namespace platform::wordfile
