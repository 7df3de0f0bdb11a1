// The clean-up passes of the HTML export, run over the cut body between cutting and classes.
// "Drop" keeps a record in place and leaves it out of the page; searches skip dropped records.
#include "documents/html/yHtm.h"

#include "documents/editor/Frmt.h"
#include "documents/html/HtmlText.h"

#include <tuple>

namespace documents {

using namespace Qt::StringLiterals;
using namespace htmltext;

// Runs the passes over m_lines in a fixed order, because later ones read what earlier ones leave.
// hsAtrCss turns alignment and background attributes into the declarations that hsDivSpan and
// hsCellFlat test for; hsNbsp removes spans that hsDivSpan would otherwise count; hsDivSpan moves
// span styles to the paragraph, where hsHead reads the font size; hsUlDup and hsTdDup compare
// styles, so they follow the passes that merge them. No pass inserts or erases a record, so
// indices and line() references hold throughout, and at + 1 is still the neighbour from the cut.
void yHtm::hsPasses()
{
    hsTable();
    hsTipLnk();
    hsAtrCss();
    hsDelEmp();
    hsListItm();
    hsNbsp();
    hsDivSpan();
    hsCellFlat();
    hsTblJoin();
    hsHead();
    hsUlDup();
    hsTdDup();
}

// Pass 1: a table's width from its column group or its first row, in points; each row's height
// from its first cell; the cells lose their own widths and heights. Each table starts without
// a column group: one table's group says nothing of the next.
void yHtm::hsTable()
{
    Memo<QString, QString> sizeless;
    for (long table = hsNext(-1, u"table"_s); table >= 0; table = hsNext(table, u"table"_s)) {
        bool columnGroup = false;
        double width = 0;
        int rows = 0;
        int cell = 0;
        long row = -1;
        // Writes the width on the table that the outer loop stands on, replacing an earlier width
        // property. The semicolon is added first so that the new declaration cannot run into the
        // one before it.
        const auto setWidth = [&](double points) {
            QString &style = line(table).sLnSty;
            const QString declaration = u"width:"_s + measure(points) + u"pt;"_s;
            if (holds(style, declaration))
                return;
            style = trimBlanks(withoutProperty(style, u"width"_s));
            if (!style.endsWith(u';'))
                style += u';';
            style += declaration;
        };
        for (long at = hsNext(table); at >= 0 && !isTag(at, u"/table"_s); at = hsNext(at)) {
            hsLine &current = line(at);
            const QString &tag = current.sLnTag;
            if (tag == u"colgroup") {
                drop(at);
                columnGroup = true;
            } else if (tag == u"col") {
                drop(at);
                // The first quoted value in the raw tag is taken as the column's width in pixels
                // and summed until the group closes.
                width += double(roundedNumber(between(current.sLnRaw, u"\""_s, u"\""_s)));
                ++cell;
            } else if (tag == u"/colgroup") {
                drop(at);
                // Pixels become points at 96 pixels to 72 points: columns of 96 and 192 give 288,
                // so the table gets 216 points.
                setWidth(width * 72.0 / 96.0);
            } else if (tag == u"table") {
                // A nested table is jumped over as a whole, so its rows and cells do not count for
                // the outer table and its end tag does not stop this walk. The outer loop searches
                // on from the outer table's start, so it reaches the nested table later and gives
                // it a turn of its own.
                const long end = hsNext(at, u"/table"_s);
                columnGroup = false;
                if (end < 0)
                    break;
                at = end;
            } else if (tag == u"tr") {
                row = at;
                cell = 0;
                ++rows;
            } else if (tag == u"td") {
                QString style = current.sLnSty;
                if (cell == 0) {
                    const long height = roundedNumber(between(style, u"height:"_s, u"pt"_s));
                    // Only a positive height is passed on, and only when a row has been met. The
                    // height has to be read here, before it is stripped from the cell's style
                    // below.
                    if (height > 0 && row >= 0) {
                        QString &rowStyle = line(row).sLnSty;
                        const QString declaration = u"height:%1pt;"_s.arg(height);
                        if (!holds(rowStyle, declaration))
                            rowStyle = trimBlanks(rowStyle) + declaration;
                    }
                }
                // Without a column group the first row stands in for it. Cell widths are already
                // in points, so cells of 100 and 150 give 250 with no conversion when the row
                // closes.
                if (rows == 1 && !columnGroup)
                    width += double(roundedNumber(between(style, u"width:"_s, u"pt"_s)));
                // The result depends on the style text alone, so that text is a sufficient key,
                // also across tables.
                current.sLnSty = sizeless(style, [&] {
                    return withoutProperty(withoutProperty(style, u"width"_s), u"height"_s);
                });
                ++cell;
            } else if (tag == u"/tr") {
                if (rows == 1 && !columnGroup)
                    setWidth(width);
            }
        }
    }
}

// Pass 2: a tooltip link becomes a span whose title shows the link's text and its tooltip.
void yHtm::hsTipLnk()
{
    for (long link = hsNext(-1, u"a"_s); link >= 0; link = hsNext(link, u"a"_s)) {
        // Looks at the very next record, so a link with nothing between its tags goes whatever its
        // target is.
        if (isTag(link + 1, u"/a"_s)) {
            drop(link);
            drop(link + 1);
            continue;
        }
        hsLine &anchor = line(link);
        if (!holds(anchor.sLnAtr, u"href=\"#TP_"_s))
            continue;
        // The first text after the opening tag serves as the link's text. When no text follows at
        // all, no later link can have one either, so the pass ends.
        const long text = hsNext(link, u"val"_s);
        if (text < 0)
            return;
        const QString shown = line(text).sLnRaw;
        // The part of the target after "#TP_" is the fallback, kept when m_tips has no complete
        // entry for this text.
        QString tip = between(anchor.sLnAtr, u"#TP_"_s, u"\""_s);
        // The list holds the fields' texts as typed, the page their escaped form.
        const QString typed = unescaped(shown) + u'\t';
        // The tab is part of the search text, so a field's text has to be followed directly by its
        // tooltip to match. For a link showing "A &amp; B" the search is for "A & B" and a tab; an
        // entry going on with "note" and a CR yields "note", which is escaped again for the page.
        if (const qsizetype at = find(m_tips, typed); at >= 0) {
            const qsizetype from = at + typed.size();
            const qsizetype end = m_tips.indexOf(u'\r', from);
            if (end >= 0)
                tip = m_tips.mid(from, end - from).toHtmlEscaped();
        }
        anchor.sLnTag = u"span"_s;
        anchor.sLnRaw = u"<span>"_s;
        // The title attribute also protects this span later: hsDivSpan and hsCellFlat count a span
        // with "title=" as two and therefore do not dissolve it.
        anchor.sLnAtr = u"title=\""_s + attributeValue(shown) + u" : "_s + attributeValue(tip) + u'"';
        anchor.sLnSty = m_tipStyle;
        const long end = hsNext(text, u"/a"_s);
        if (end < 0)
            return;
        line(end).sLnTag = u"/span"_s;
        line(end).sLnRaw = u"</span>"_s;
        // Continues behind the closing tag, which has just been renamed to match the new span.
        link = end;
    }
}

// Pass 3: presentational attributes become declarations.
void yHtm::hsAtrCss()
{
    using Texts = std::pair<QString, QString>;  // attributes, style
    // One memo per kind of edit, since the key holds attributes and style but not the tag. With a
    // shared memo, a cell could receive the result worked out for a paragraph, where valign and
    // bgcolor are left alone.
    Memo<Texts, Texts> paragraphs;
    Memo<Texts, Texts> cells;
    Memo<Texts, Texts> lists;
    for (hsLine &current : m_lines) {
        const auto convert = [&current](Memo<Texts, Texts> &memo, auto edit) {
            // Attributes and style are replaced together, because the edit takes a value out of
            // one and puts it into the other. Table tags are not converted here; hsTblJoin still
            // compares their attributes.
            std::tie(current.sLnAtr, current.sLnSty) = memo({current.sLnAtr, current.sLnSty}, [&] {
                Texts texts{current.sLnAtr, current.sLnSty};
                edit(texts.first, texts.second);
                return texts;
            });
        };
        const QString &tag = current.sLnTag;
        if (tag == u"div") {
            convert(paragraphs, [](QString &attributes, QString &style) {
                attributeToProperty(attributes, style, u"align"_s, u"text-align"_s);
            });
        } else if (tag == u"tr" || tag == u"td") {
            convert(cells, [](QString &attributes, QString &style) {
                attributeToProperty(attributes, style, u"align"_s, u"text-align"_s);
                attributeToProperty(attributes, style, u"valign"_s, u"vertical-align"_s);
                attributeToProperty(attributes, style, u"bgcolor"_s, u"background-color"_s);
            });
        } else if (tag == u"ul" || tag == u"li") {
            convert(lists, [](QString &attributes, QString &style) {
                attributeToProperty(attributes, style, u"type"_s, u"list-style-type"_s);
            });
        }
    }
}

// Pass 4: empty spans and paragraphs go. A paragraph's text goes with it only when nobody
// could read it (blanks or placeholder characters): questions and rare characters are text.
void yHtm::hsDelEmp()
{
    for (long span = hsNext(-1, u"span"_s); span >= 0; span = hsNext(span, u"span"_s)) {
        // Uses hsNext, so dropped records between the two tags do not keep an empty span alive.
        const long next = hsNext(span);
        if (isTag(next, u"/span"_s)) {
            drop(span);
            drop(next);
        }
    }
    for (long div = hsNext(-1, u"div"_s); div >= 0; div = hsNext(div, u"div"_s)) {
        // The checks here go by direct neighbours. A paragraph that became empty because the loop
        // above dropped its spans still has those records inside and is not caught; the first loop
        // of hsCellFlat removes it.
        if (isTag(div + 1, u"/div"_s)) {
            drop(div);
            drop(div + 1);
        } else if (isTag(div + 1, u"val"_s) && isTag(div + 2, u"/div"_s) && isPlaceholderRun(line(div + 1).sLnRaw)) {
            drop(div);
            drop(div + 1);
            drop(div + 2);
        }
    }
}

// Pass 5: a list item takes the styles of its paragraphs and of its only span.
void yHtm::hsListItm()
{
    for (long item = hsNext(-1, u"li"_s); item >= 0; item = hsNext(item, u"li"_s)) {
        int counted = 0;
        QString spanStyle;
        bool spanSeen = false;
        long at = hsNext(item);
        for (; at >= 0 && !isTag(at, u"/li"_s); at = hsNext(at)) {
            hsLine &current = line(at);
            if (current.sLnTag == u"div") {
                drop(at);
                // Each paragraph's style is merged into the item as it is met, so the item gathers
                // them in document order, before the span's style is added below.
                if (!current.sLnSty.isEmpty())
                    line(item).sLnSty = mergedStyle(line(item).sLnSty, current.sLnSty, true);
            } else if (current.sLnTag == u"/div") {
                drop(at);
            } else if (current.sLnTag == u"span") {
                ++counted;
                if (!spanSeen)
                    spanStyle = current.sLnSty;
                spanSeen = true;
            } else if (current.sLnTag == u"a") {
                ++counted;
            }
        }
        // Goes on only for exactly one span and no link. With two spans, or a span and a link, the
        // span's style would spread to text it was not meant for. A lone link also counts one but
        // leaves spanStyle empty.
        if (counted != 1 || spanStyle.isEmpty())
            continue;
        line(item).sLnSty = mergedStyle(line(item).sLnSty, spanStyle, true);
        // An item without a closing tag reaches to the end of the records.
        const long end = at < 0 ? long(m_lines.size()) : at;
        for (long inner = item + 1; inner < end; ++inner)
            if (isTag(inner, u"span"_s) || isTag(inner, u"/span"_s))
                drop(inner);
        if (at < 0)
            return;
        item = at;
    }
}

// Pass 6: a span around a lone "&nbsp;" goes, the space stays.
void yHtm::hsNbsp()
{
    // The space must be the whole text run and sit directly between the span tags. In a paragraph
    // with one such span and one styled span, dropping the first lowers the count in hsDivSpan
    // from two to one, so the paragraph can take the other's style.
    for (long at = hsNext(-1); at >= 0; at = hsNext(at))
        if (line(at).sLnRaw == u"&nbsp;" && isTag(at - 1, u"span"_s) && isTag(at + 1, u"/span"_s)) {
            drop(at - 1);
            drop(at + 1);
        }
}

// Pass 7: a paragraph whose only content is one plain span takes the span's style. A coloured
// or titled span counts twice, so it stays.
void yHtm::hsDivSpan()
{
    Memo<std::pair<QString, QString>, QString> merged;
    long lastSpan = -1;
    long lastSpanEnd = -1;
    for (long div = hsNext(-1, u"div"_s); div >= 0; div = hsNext(div, u"div"_s)) {
        int sum = 0;
        bool spanMet = false;
        for (long at = hsNext(div); at >= 0 && !isTag(at, u"/div"_s); at = hsNext(at)) {
            const hsLine &current = line(at);
            if (current.sLnTag == u"a") {
                ++sum;
            } else if (current.sLnTag == u"span") {
                const bool plain = !holds(current.sLnSty, u"background"_s) && !holds(current.sLnAtr, u"title="_s);
                // Only the style moves to the paragraph, not the attributes, so dissolving a
                // titled span would lose its tooltip. A background would fill the whole paragraph
                // box instead of just the text.
                sum += plain ? 1 : 2;
                lastSpan = at;
                spanMet = true;
            } else if (current.sLnTag == u"/span") {
                lastSpanEnd = at;
            }
        }
        // A sum of one with a span met means one plain span and no link; a lone link gives one as
        // well, but without spanMet.
        if (sum == 1 && spanMet) {
            const QString &divStyle = line(div).sLnSty;
            const QString &spanStyle = line(lastSpan).sLnSty;
            line(div).sLnSty = merged({divStyle, spanStyle}, [&] { return mergedStyle(divStyle, spanStyle, false); });
            drop(lastSpan);
            if (lastSpanEnd >= 0)
                drop(lastSpanEnd);
        }
    }
}

// Pass 8: paragraphs without readable text go; the paragraphs of a table cell become line breaks in
// the cell, unless their alignments or margins differ.
void yHtm::hsCellFlat()
{
    for (long div = hsNext(-1, u"div"_s); div >= 0; div = hsNext(div, u"div"_s)) {
        // Any tag left inside counts as content, so a paragraph holding just a picture stays. A
        // paragraph without a closing tag is left alone.
        bool content = false;
        long at = hsNext(div);
        for (; at >= 0 && !isTag(at, u"/div"_s); at = hsNext(at)) {
            const hsLine &current = line(at);
            if (current.sLnTag != u"val")
                content = true;
            else if (!isPlaceholderRun(trimBlanks(current.sLnRaw)))
                content = true;
        }
        // Nothing readable is left between them: the placeholders go with the paragraph.
        if (at >= 0 && !content)
            for (long inner = div; inner <= at; ++inner)
                drop(inner);
    }

    // Paragraph and span merges pass a different last argument to mergedStyle, so the same pair of
    // styles may give different results and each kind needs its own memo.
    Memo<std::pair<QString, QString>, QString> paragraphMerged;
    Memo<std::pair<QString, QString>, QString> spanMerged;
    Memo<QString, QString> spacingless;
    for (long cell = hsNext(-1, u"td"_s); cell >= 0; cell = hsNext(cell, u"td"_s)) {
        int spans = 0;
        QString previousStyle;
        QString previousAlignment;
        bool alignmentSeen = false;
        bool mixed = false;
        long end = hsNext(cell);
        for (; end >= 0 && !isTag(end, u"/td"_s); end = hsNext(end)) {
            const hsLine &current = line(end);
            if (current.sLnTag == u"span") {
                // Adding two rules out a count of one, so a cell with a coloured or titled span
                // keeps all its span tags.
                if (holds(current.sLnSty, u"background-color"_s) || holds(current.sLnAtr, u"title="_s)) {
                    spans += 2;
                } else {
                    // Counts changes of style, not spans: three spans in a row with one and the
                    // same style count once and can all dissolve into the cell, while styles A, B,
                    // A count three.
                    spans += current.sLnSty != previousStyle ? 1 : 0;
                    previousStyle = current.sLnSty;
                }
            } else if (current.sLnTag == u"div") {
                // A paragraph that declares no alignment is taken as left, so a centred one beside
                // it makes the cell mixed.
                const QString alignment = holds(current.sLnSty, u"text-align"_s)
                                              ? between(current.sLnSty, u"text-align:"_s, u";"_s)
                                              : u"left"_s;
                if ((alignmentSeen && alignment != previousAlignment) || current.sLnSty.contains(u"margin"_s))
                    mixed = true;
                previousAlignment = alignment;
                alignmentSeen = true;
            }
        }
        if (end < 0)
            return;
        // A mixed cell keeps its paragraphs and spans untouched, since one cell style could not
        // express their differences.
        if (mixed) {
            cell = end;
            continue;
        }
        // Works on a copy that gathers paragraph and span styles in record order; it is written
        // back only at the closing cell tag.
        QString cellStyle = line(cell).sLnSty;
        for (long at = hsNext(cell); at >= 0 && at <= end; at = hsNext(at)) {
            hsLine &current = line(at);
            const QString &tag = current.sLnTag;
            if (tag == u"div") {
                drop(at);
                if (!current.sLnSty.isEmpty())
                    cellStyle = paragraphMerged({cellStyle, current.sLnSty},
                                                [&] { return mergedStyle(cellStyle, current.sLnSty, true); });
            } else if (tag == u"span" && spans == 1) {
                drop(at);
                if (!current.sLnSty.isEmpty())
                    cellStyle = spanMerged({cellStyle, current.sLnSty},
                                           [&] { return mergedStyle(cellStyle, current.sLnSty, false); });
            } else if (tag == u"/span" && spans == 1) {
                drop(at);
            } else if (tag == u"/div") {
                // The closing tag's record is reused as the break, so tag, kind and raw text have
                // to change together. The last paragraph gets one too: two paragraphs "a" and "b"
                // become a, break, b, break.
                current.sLnTag = u"br"_s;
                current.iLnKnd = 0;
                current.sLnRaw = isTag(at - 2, u"img"_s) ? u"<br><br>"_s : u"<br>"_s;
            } else if (tag == u"/td") {
                line(cell).sLnSty = spacingless(cellStyle, [&] {
                    QString style = cellStyle;
                    for (const QString &spacing : {u"padding-left: 1px;"_s, u"padding-right: 1px;"_s, u"margin-bottom: 4pt;"_s})
                        style.remove(spacing);
                    return trimBlanks(collapseBlanks(style));
                });
            }
        }
        cell = end;
    }
}

// Pass 9: two top-level tables of (nearly) one width, one right after the other, read as one:
// the second takes the first's width and its first row loses its top border.
void yHtm::hsTblJoin()
{
    int depth = 0;
    long lastEnd = -1;
    long lastTop = -1;
    for (long at = 0; at + 1 < long(m_lines.size()); ++at) {
        if (isTag(at, u"table"_s)) {
            // Nested tables only move the depth counter and are never joined.
            if (++depth != 1)
                continue;
            // Adjacency is measured in record positions, so even a dropped record between the
            // tables keeps them apart.
            if (lastTop >= 0 && sameWidth(line(lastTop).sLnAtr, line(at).sLnAtr) && at == lastEnd + 1) {
                for (long cell = hsNext(at); cell >= 0 && !isTag(cell, u"/tr"_s); cell = hsNext(cell)) {
                    if (!isTag(cell, u"td"_s))
                        continue;
                    QString &style = line(cell).sLnSty;
                    const qsizetype border = find(style, u"border-top"_s);
                    const qsizetype pixels = border < 0 ? -1 : find(style, u"px"_s, border + 1);
                    // Replaces everything from the property name up to the unit: "border-top:1px
                    // solid" becomes "border-top: 0px solid". A border without a pixel width is
                    // left as it is.
                    if (pixels >= 0)
                        style.replace(border, pixels - border, u"border-top: 0"_s);
                }
            }
            // Set for joined tables too, so in a run of three the third is compared with the
            // second.
            lastTop = at;
        } else if (isTag(at, u"/table"_s)) {
            --depth;
            lastEnd = at;
        }
    }
}

// Pass 10: an indented paragraph in a heading's size becomes that heading.
void yHtm::hsHead()
{
    Memo<QString, std::pair<long, long>> measures;  // left margin and font size
    for (long div = hsNext(-1, u"div"_s); div >= 0; div = hsNext(div, u"div"_s)) {
        const auto [margin, size] = measures(line(div).sLnSty, [&] {
            // Blanks are removed first, so that "margin-left: 36pt" and "margin-left:36pt" read
            // alike.
            const QString style = QString(line(div).sLnSty).remove(u' ');
            return std::pair{roundedNumber(between(style, u"margin-left:"_s, u"pt"_s)),
                             roundedNumber(between(style, u"font-size:"_s, u"pt"_s))};
        });
        QString heading;
        // The sizes are tested from Heading1 downwards and the first one reached wins, so a size
        // between the first two presets gives h3. A paragraph indented by less than 6 points stays
        // a paragraph whatever its size.
        if (margin >= 6) {
            if (size >= Frmt::preset(Frmt::Heading1).fontSize)
                heading = u"h1"_s;
            else if (size >= Frmt::preset(Frmt::Heading2).fontSize)
                heading = u"h3"_s;
            else if (size >= Frmt::preset(Frmt::Heading3).fontSize)
                heading = u"h5"_s;
        }
        long end = div + 1;
        while (end < long(m_lines.size()) && !isTag(end, u"/div"_s))
            ++end;
        if (!heading.isEmpty()) {
            line(div).sLnTag = heading;
            if (end < long(m_lines.size())) {
                // The closing tag has to follow the opening one, or the page would open a heading
                // and close a paragraph.
                line(end).sLnTag = u'/' + heading;
                line(end).sLnRaw = u"</"_s + heading + u'>';
            }
        }
        if (end >= long(m_lines.size()))
            return;
        div = end;
    }
}

// Pass 11: list items lose what a list before them already declares.
void yHtm::hsUlDup()
{
    // The items' styles include what hsListItm moved up from their paragraphs and spans, so this
    // comparison has to come after that pass.
    for (long list = hsNext(-1, u"ul"_s); list >= 0; list = hsNext(list, u"ul"_s)) {
        const QString parent = line(list).sLnSty;
        for (long item = hsNext(list, u"li"_s); item >= 0; item = hsNext(item, u"li"_s))
            line(item).sLnSty = withoutDuplicates(line(item).sLnSty, parent);
    }
}

// Pass 12: cells lose what their row, or the rows' defaults, already declare.
void yHtm::hsTdDup()
{
    // The row's style is part of the key because the same cell style can reduce differently under
    // another row.
    Memo<std::pair<QString, QString>, QString> reduced;  // a cell's style and its row's
    for (long table = hsNext(-1, u"table"_s); table >= 0; table = hsNext(table, u"table"_s)) {
        long row = -1;
        long at = hsNext(table);
        for (; at >= 0 && !isTag(at, u"/table"_s); at = hsNext(at)) {
            if (isTag(at, u"tr"_s))
                row = at;
            else if (isTag(at, u"td"_s)) {
                const QString &style = line(at).sLnSty;
                const QString rowStyle = row < 0 ? QString() : line(row).sLnSty;
                line(at).sLnSty = reduced({style, rowStyle}, [&] {
                    // The two defaults are appended even when the row has no style, so a cell need
                    // not repeat left and top alignment.
                    return withoutDuplicates(style, rowStyle + u"text-align: left;vertical-align: top;"_s);
                });
            }
        }
        if (at < 0)
            return;
        table = at;
    }
}

}  // namespace documents
