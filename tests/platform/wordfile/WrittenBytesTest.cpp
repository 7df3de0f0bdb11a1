// The writer's bytes, pinned: a change to how a file is put together (the text, the property
// pages, the container) must leave every byte of these documents as it was. A document that is
// meant to change gets its new digest here with the reason in the commit.
#include "WordFixtures.h"
#include "platform/wordfile/WordFile.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace wordtest;
using namespace Qt::StringLiterals;

// A typed note: lines of one format, as the editor hands them over without a paragraph each.
class NoteFeed {
public:
    explicit NoteFeed(QString text) : m_text(std::move(text)) {}
    void operator()(BlockSink &sink) const { sink.plainParagraphs(m_text, {}, msGothic()); }

private:
    QString m_text;
};

QString noteLines(int lines)
{
    QStringList out;
    for (int i = 0; i < lines; ++i)
        out << u"打合せの記録。来月の会合に出席予定、資料は事前に送付。%1"_s.arg(i);
    return out.join(QChar::ParagraphSeparator);
}

Document presetParagraphs()
{
    Document document;
    for (const Preset &preset : presets())
        document.body.blocks.emplace_back(para(QString::fromUtf8(preset.name), preset.character(), preset.paragraph()));
    return document;
}

Document fieldsAndPicture()
{
    Document document;
    Paragraph p = para(u"リンク："_s);
    p.content.emplace_back(markedField(1, u"https://example.com/"_s, {TextRun{u"例"_s, linkFormat()}}));
    p.content.emplace_back(otherField(u"PAGE"_s, {TextRun{u"1"_s, msGothic()}}));
    p.content.emplace_back(picture(u"png"_s, encodedImage("PNG", 40, 30), 600, 450));
    document.body.blocks.emplace_back(std::move(p));
    return document;
}

Document tables()
{
    Table inner;
    inner.rows.push_back({{cell(para(u"内"_s), 800), cell(para(u"側"_s), 800)}, 0});
    TableCell holder = cell(para(u"外"_s), 2400);
    holder.tables.push_back({1, {std::move(inner)}});
    TableCell shaded = cell(para(u"網掛け"_s), 0);
    shaded.shading = 0xC0C0C0;
    Table outer;
    outer.rows.push_back({{holder, shaded, cell(para(u"幅なし"_s), 0)}, -400});
    outer.rows.push_back({{cell(para(u"二行目"_s), 2400), cell(para({}), 1200), cell(para(u"末"_s), 1200)}, 300});
    Document document;
    document.body.blocks.emplace_back(para(u"前"_s));
    document.body.blocks.emplace_back(std::move(outer));
    document.body.blocks.emplace_back(para(u"後"_s));
    return document;
}

Document headersAndFooters()
{
    Document document = oneParagraph(u"本文"_s);
    document.page() = papers().front().page(true);
    document.headersFooters[HeaderEveryPage].blocks.emplace_back(para(u"見出し"_s));
    document.headersFooters[FooterFirstPage].blocks.emplace_back(para(u"1頁目の脚注"_s));
    return document;
}

// A font for each run: the table stream passes the mini stream's bound.
Document manyFonts()
{
    Document document;
    Paragraph p = para({});
    for (int i = 0; i < 150; ++i) {
        CharFormat format = msGothic();
        format.font = u"Font %1"_s.arg(i);
        p.content.emplace_back(TextRun{u"字%1 "_s.arg(i), format});
    }
    document.body.blocks.emplace_back(std::move(p));
    return document;
}

TEST(WordWrittenBytes, EachDocumentIsWrittenAsBefore)
{
    struct Case {
        const char *name;
        std::function<QByteArray()> save;
        const char *sha256;
    };
    const std::vector<Case> cases = {
        {"empty", [] { return WordFile::save(Document{}); },
         "dcc339158c797ba3531ab6053125f60c77549381ce9e834b554fe8d9f2ffa5f8"},
        {"one paragraph", [] { return WordFile::save(oneParagraph(u"こんにちは、世界。"_s)); },
         "a68b099e2fc38bb12fa3cfd186e8debcf1c1fc4c53c9083907dab9045219c1c8"},
        {"typed note", [] { return WordFile::save(Document{}, NoteFeed(noteLines(370))); },
         "410b99c9a470132cf8d81748c9868185c1d8227aee4b4e53e5d87c32abcd9bd1"},
        {"presets", [] { return WordFile::save(presetParagraphs()); },
         "66b6242c9f18cb2600d6863e06cfc035cda02ff10583ed7632c6884a94c5956d"},
        {"fields and a picture", [] { return WordFile::save(fieldsAndPicture()); },
         "f573dc4001f628ecd0f9da287eb539000eda32d0f5bc26decd4553d684b1e090"},
        {"tables", [] { return WordFile::save(tables()); },
         "cb555ae3d21624d1471b2c499fe98e27177a64931566af3295188ef88a4d2fe8"},
        {"headers and footers", [] { return WordFile::save(headersAndFooters()); },
         "045f461dae0544fc0e1a5e22255f3e8128d54774fc91de49ef70e3267ca306fb"},
        {"many fonts", [] { return WordFile::save(manyFonts()); },
         "ea18144135e605ce27391cef6bcf1de00ea514e11b0667ee0746582cb73159ce"},
        // Past what the header's list of allocation sectors covers: the container extends it.
        {"long text", [] { return WordFile::save(oneParagraph(u"長文"_s.repeated(2'000'000))); },
         "7fb6ea397f3810c9ab2ed87ad6bfa30eb18c77c1829c60ba648b13ab6f7fa4ee"},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = c.save();
        ASSERT_FALSE(bytes.isEmpty()) << c.name;
        EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(), c.sha256)
            << c.name << " (" << bytes.size() << " bytes)";
    }
}

}  // namespace
