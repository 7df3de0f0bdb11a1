/*
 * Writes sample content into a text control by moving its caret and selection, so the order of the
 * calls decides where text and formatting land. buildSampleDocument() works on a bare control and
 * writes the letter with header, footer, link, table and pictures. buildStyledSample() goes
 * through the editor view, types a few lines with the view's styles and then appends the same
 * letter. The pictures are drawn at run time and saved into the work folder.
 */
#include "SampleDocument.h"

#include "documents/editor/uTxm.h"
#include "platform/richtext/TxControl.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

using platform::richtext::TxControl;

namespace {

// The bytes from low to high are 128, 128 and 255, together 0xFF8080.
constexpr int kLinkColour = 128 + 256 * 128 + 65536 * 255;

QString makePicture(const QString &folder, const QString &name, QColor from, QColor to)
{
    QImage image(160, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 160, 100);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 14));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("写真"));
    painter.end();
    // 3780 dots per metre is about 96 dpi, so 160 pixels measure roughly 1.67 inches.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    const QString path = folder + name;
    image.save(path);
    return path;
}

// Inserts text at the caret, selects it to set the font and leaves the caret behind it with
// nothing selected, so calls can follow one another. Colour and underline are not touched.
void styled(TxControl &c, const QString &text, const QString &font, double size, bool bold)
{
    const int start = c.selStart();
    c.setSelText(text);
    c.setSelStart(start);
    c.setSelLength(int(text.size()));
    c.setFontName(font);
    c.setFontSize(size);
    c.setBold(bold);
    c.setSelStart(start + int(text.size()));
}

}  // namespace

// In the order of the table's rows below its heading: date, place, fee.
QStringList sampleTableValues()
{
    return {QStringLiteral("4月20日（土）14時"), QStringLiteral("市民会館 第2会議室"), QStringLiteral("1,000円")};
}

void buildSampleDocument(TxControl &c, const QString &workFolder, TableValues fill)
{
    // Not always 0: buildStyledSample() calls this with the caret behind its own lines.
    const int top = c.selStart();
    const QString gothic = QStringLiteral("ＭＳ Ｐゴシック");
    const QString mincho = QStringLiteral("ＭＳ 明朝");

    c.setHeaderFooterFlags(1 | 4);
    c.editHeaderFooter(1);
    styled(c, QStringLiteral("会員だより 第12号"), gothic, 9, false);
    c.setAlignment(1);
    c.editHeaderFooter(4);
    styled(c, QStringLiteral("山田事務所"), gothic, 9, false);
    c.setAlignment(2);
    // 0 leaves the header and footer, so the text that follows goes into the body.
    c.editHeaderFooter(0);
    c.setSelStart(top);

    styled(c, QStringLiteral("春の会員交流会のご案内\n"), gothic, 16, true);
    // The caret returns to the heading so that the alignment applies to it and not to the
    // paragraph after its newline.
    c.setSelStart(top);
    c.setAlignment(2);
    c.setSelStart(c.text().size());
    styled(c, QStringLiteral("拝啓 春暖の候、皆様にはますますご清祥のこととお喜び申し上げます。"
                             "本年も会員交流会を下記のとおり開催いたします。詳しくは "),
           mincho, 10.5, false);
    c.insertField(QStringLiteral("会のホームページ"));
    c.setFieldType(1);
    c.setFieldData(QStringLiteral("https://example.com/kouryukai"));
    c.setFieldEditAttribute(149);
    const int linkEnd = c.selStart();
    // The link text is 8 characters long and the caret stands right behind it, so this is its
    // start.
    c.setSelStart(linkEnd - 8);
    c.setSelLength(8);
    c.setForeColor(kLinkColour);
    c.setUnderline(1);
    c.setSelStart(linkEnd);
    // Reset at the caret, because styled() would leave the link's underline and colour on the text
    // that follows.
    c.setUnderline(0);
    c.setForeColor(0);
    styled(c, QStringLiteral(" をご覧ください。\n"), mincho, 10.5, false);

    c.insertTable(4, 3);
    const int table = c.tableAtCaret();
    const QString cells[4][3] = {
        {QStringLiteral("項目"), QStringLiteral("内容"), QStringLiteral("備考")},
        {QStringLiteral("日時"), QString(), QStringLiteral("受付13時30分")},
        {QStringLiteral("会場"), QString(), QStringLiteral("駐車場あり")},
        {QStringLiteral("会費"), QString(), QStringLiteral("当日受付")},
    };
    const QStringList values = sampleTableValues();
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 3; ++col) {
            // The middle column below the heading: r = 2 takes value 1 and writes it to row 3,
            // column 2. When the values are left for filling, these cells are skipped and stay
            // empty.
            const bool value = r > 0 && col == 1;
            if (!value || fill == TableValues::Written)
                c.setCellText(table, r + 1, col + 1, value ? values.at(r - 1) : cells[r][col]);
        }
    // Cell positions count from 1 and the selection from 0. A heading row from 101 to 112 is
    // selected from 100 with length 12, both ends included.
    c.setSelStart(c.cellStart(table, 1, 1) - 1);
    c.setSelLength(c.cellEnd(table, 1, 3) - c.cellStart(table, 1, 1) + 1);
    c.setBold(1);
    c.setBackColor(0xF0E0D0);

    c.setSelStart(c.text().size());
    styled(c, QStringLiteral("\n会場の写真："), mincho, 10.5, false);
    c.insertPictureInline(makePicture(workFolder, QStringLiteral("hall.png"), QColor(40, 90, 160), QColor(120, 200, 230)),
                          -1, 100, 100);
    styled(c, QStringLiteral("\n皆様のご参加をお待ちしております。敬具\n"), mincho, 10.5, false);
    // One short of the end, so the caret is before the newline that closes the last line.
    c.setSelStart(c.text().size() - 1);
    c.insertPicturePositioned(makePicture(workFolder, QStringLiteral("stamp.png"), QColor(200, 60, 60), QColor(240, 160, 60)),
                              -1, 2, 6000, 0, 60, 60, 3, 320);
    c.setSelStart(0);
}

void buildStyledSample(documents::uTxm &view, const QString &workFolder)
{
    TxControl *c = nullptr;
    // Lines typed outside the view's rules, each given its style by the style job.
    const auto line = [&](const QString &text, int style) {
        view.GetObj(c);
        const int start = c->selStart();
        c->setSelText(text + QLatin1Char('\n'));
        // The style is applied to the text without its newline; afterwards the caret moves past
        // the newline, ready for the next line.
        c->setSelStart(start);
        c->setSelLength(int(text.size()));
        view.rtAct(60, std::int16_t(style));
        view.GetObj(c);
        c->setSelStart(start + int(text.size()) + 1);
    };
    view.Title(QStringLiteral("会員だより 第12号"));
    line(QStringLiteral("今月のお知らせ"), 0);
    line(QStringLiteral("本年も会員交流会を開催いたします。詳しくは会のホームページをご覧ください。"), 3);
    view.GetObj(c);
    const int link = int(c->text().indexOf(QStringLiteral("会のホームページ")));
    c->setSelStart(link);
    c->setSelLength(8);
    // The plain words are removed first, since the field brings the same 8 characters. The link
    // therefore still starts at the same position and can be selected again for its style.
    c->setSelText(QString());
    c->insertField(QStringLiteral("会のホームページ"));
    c->setFieldType(1);
    c->setFieldData(QStringLiteral("https://example.com/kouryukai"));
    c->setSelStart(link);
    c->setSelLength(8);
    view.rtAct(60, std::int16_t(6));
    view.GetObj(c);
    c->setSelStart(int(c->text().size()));
    line(QStringLiteral("開催の概要"), 1);
    line(QStringLiteral("参加の申し込みは4月10日までにお願いします。"), 4);
    line(QStringLiteral("会場について"), 2);
    line(QStringLiteral("※駐車場には限りがあります。"), 5);
    view.GetObj(c);
    c->setSelStart(int(c->text().size()));
    buildSampleDocument(*c, workFolder);
    view.EndObj();
    view.bDcEdt(false);
}
