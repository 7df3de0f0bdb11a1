#include "roster/LabelFiles.h"

#include "roster/Usr.h"

#include "data/zClt.h"

#include "output/AnsiText.h"
#include "output/CsvField.h"
#include "output/zAte.h"
#include "output/zKtl.h"

#include "shell/CommonDialogs.h"
#include "shell/CompanionTools.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/StrConv.h"
#include "core/Sys.h"

#include <QDir>

namespace roster::labels {
namespace {

// What differs per window, as one row each.
struct LabelScheme {
    LabelJob job;
    bool honorificColumn;  // the 8-column form of Atena.csv; else the 7-column one
    bool namedRowsOnly;    // Atena.csv leaves out rows without workplace, office and name
    bool newYearRules;     // the issued question, and no row in mourning
    bool rowHonorific;     // a label takes the row's honorific; else the layout's default
};

constexpr LabelScheme kLabelSchemes[] = {
    {LabelJob::PersonLedger, true, false, false, true}, {LabelJob::LabelList, true, false, false, true},
    {LabelJob::LabelCheck, false, false, false, false}, {LabelJob::DeliveryCheck, true, true, false, true},
    {LabelJob::NewYearCheck, true, true, true, true},
};

const LabelScheme &schemeOf(LabelJob job)
{
    for (const LabelScheme &scheme : kLabelSchemes) {
        if (scheme.job == job)
            return scheme;
    }
    return kLabelSchemes[0];
}

const QString kLineEnd = QStringLiteral("\r\n");

// The Atena.csv columns in order; the 7-column form stops before the honorific.
const char16_t *const kAtenaFields[] = {u"sa郵便", u"sz住所1", u"sz住所2", u"sz勤務先",
                                        u"sz事業所", u"sz肩書", u"sz個人", u"sk敬称"};
const char16_t *const kSasikomiFields[] = {u"sz勤務先", u"sz事業所", u"sz肩書", u"sz個人", u"saMAIL"};

QStringList valuesOf(const LabelRows &rows, int row, std::initializer_list<const char16_t *> fields)
{
    QStringList values;
    for (const char16_t *field : fields)
        values << rows.text(row, QString::fromUtf16(field));
    return values;
}

bool isNamed(const LabelRows &rows, int row)
{
    return !valuesOf(rows, row, {u"sz勤務先", u"sz事業所", u"sz個人"}).join(QString()).isEmpty();
}

std::int32_t flagOf(const LabelRows &rows, int row, const char16_t *field)
{
    return core::CLng(rows.text(row, QString::fromUtf16(field)));
}

bool writtenToAtena(const LabelRows &rows, int row, const LabelScheme &scheme)
{
    if (scheme.newYearRules && flagOf(rows, row, u"bo喪中") != 0)
        return false;
    return !scheme.namedRowsOnly || isNamed(rows, row);
}

// Rows already issued (bo年賀 2) are asked about; true when the user goes on.
bool newYearGoesOn(const LabelRows &rows)
{
    int issued = 0;
    for (int row = 0; row < rows.count(); ++row)
        issued += flagOf(rows, row, u"bo年賀") == 2 ? 1 : 0;
    if (issued == 0)
        return true;
    bool refused = false;
    Sys::syMsgBox(QStringLiteral("リスト中には、出力済が、") + core::fullWidthNumber(issued) +
                      QStringLiteral("件ありますが　続けますか"),
                  &refused, Sys::sAppTtl);
    return !refused;
}

// A value holding the layout's own marks would split its label or start a line: each mark takes
// its full-width form (a TAB a blank), as a "," does in Atena.csv.
QString guardedLabelValue(QString value)
{
    value.replace(u'|', u'｜').replace(u'~', u'～').replace(u'^', u'＾').replace(u'\t', u' ');
    return value;
}

// The address text the label layout takes: postcode TAB address lines, "~" the workplace
// group, "^" the title-and-name group.
QString addressText(const LabelRows &rows, int row)
{
    QStringList v = valuesOf(rows, row, {u"sa郵便", u"sz住所1", u"sz住所2", u"sz勤務先", u"sz事業所", u"sz肩書", u"sz個人"});
    for (QString &value : v)
        value = guardedLabelValue(value);
    return v[0] + u'\t' + v[1] + u'|' + v[2] + QStringLiteral("|~") + v[3] + u'|' + v[4] + QStringLiteral("|^") + v[5] +
           u'|' + v[6];
}

// The file in the work folder; false with the reason shown when it could not be written.
bool writeWorkFile(const QString &name, const QString &text, QString &path)
{
    QDir().mkpath(Sys::sWrkFld);
    path = Sys::sWrkFld + name;
    if (QString error; !output::ansi::writeFile(path, text, &error)) {
        Sys::syMsgBox(QStringLiteral("警告:") + error);
        return false;
    }
    return true;
}

// The data folder's "差込印刷", made on first use; the data folder itself where it cannot be made,
// so that the chooser never opens in the process's working folder.
QString mergeDocumentFolder()
{
    zClt &clt = zClt::instance();
    clt.F_ChkSb({QStringLiteral("差込印刷")});
    const QString folder = Sys::sUsrFld + QStringLiteral("差込印刷/");
    return clt.FbExFolder(folder) ? folder : Sys::sUsrFld;
}

}  // namespace

QString atenaRole(LabelJob job)
{
    return schemeOf(job).honorificColumn ? QStringLiteral("ZAAOOENS") : QStringLiteral("ZAAOOEN");
}

QString atenaText(const LabelRows &rows, LabelJob job)
{
    const LabelScheme &scheme = schemeOf(job);
    const qsizetype columns = scheme.honorificColumn ? 8 : 7;
    QString text = scheme.honorificColumn ? QStringLiteral("郵便,住所1,住所2,勤務先,事業所,肩書,氏名,敬称")
                                          : QStringLiteral("郵便,住所1,住所2,勤務先,事業所,部署肩書,氏名");
    text += kLineEnd;
    for (int row = 0; row < rows.count(); ++row) {
        if (!writtenToAtena(rows, row, scheme))
            continue;
        QStringList values;
        for (qsizetype i = 0; i < columns; ++i)
            values << rows.text(row, QString::fromUtf16(kAtenaFields[i]));
        text += zKtl::AtenaLn(values) + kLineEnd;
    }
    return text;
}

void atAtena(const LabelRows &rows, LabelJob job)
{
    if (schemeOf(job).newYearRules && !newYearGoesOn(rows))
        return;
    shell::CompanionTools *tools = shell::companionTools();
    if (!tools)
        return;
    QString text = atenaText(rows, job);
    QString role = atenaRole(job);
    tools->ActAtena(text, role);
}

QString labelText(const LabelRows &rows, LabelJob job)
{
    const bool rowHonorific = schemeOf(job).rowHonorific;
    zAte &layout = zAte::instance();
    QString text;
    layout.GetCsvHd(text);
    for (int row = 0; row < rows.count(); ++row) {
        QString line = addressText(rows, row);
        QString honorific = rowHonorific ? rows.text(row, QStringLiteral("sk敬称")) : QString();
        layout.ReplaceAdd(line, honorific);
        text += line + kLineEnd;
    }
    return text;
}

bool atLabel(const LabelRows &rows, LabelJob job, const QString &caption)
{
    QString document = templatePath(caption);
    if (document.isEmpty()) {
        Sys::syMsgBox(QStringLiteral("警告:宛名印刷の雛形 ") + caption + QStringLiteral(" がありません"));
        return false;
    }
    QString path;
    if (!writeWorkFile(QStringLiteral("Label.csv"), labelText(rows, job), path))
        return false;
    Usr::usMrgDoc(document, path);
    return true;
}

QString sasikomiText(const LabelRows &rows)
{
    QString text = QStringLiteral("勤務先,部署,肩書,氏名,MAIL") + kLineEnd;
    for (int row = 0; row < rows.count(); ++row) {
        QStringList fields;
        for (const char16_t *field : kSasikomiFields)
            fields << output::csvField(rows.text(row, QString::fromUtf16(field)));
        text += fields.join(u',') + kLineEnd;
    }
    return text;
}

bool atSasikomi(const LabelRows &rows)
{
    QString document = Sys::syFlDlg(QStringLiteral("差込印刷"), QString(), QStringLiteral("ﾜｰﾄﾞ文書(*.doc)|*.doc"),
                                    mergeDocumentFolder(), false);
    if (document.isEmpty())
        return false;
    QString path;
    if (!writeWorkFile(QStringLiteral("Sasikomi.csv"), sasikomiText(rows), path))
        return false;
    Usr::usMrgDoc(document, path);
    return true;
}

QStringList templateEntries()
{
    QStringList entries;
    for (const QString &name : QDir(Sys::sUsrFld + QStringLiteral("宛名印刷/")).entryList(QDir::Files, QDir::Name)) {
        const QString extension = name.mid(name.lastIndexOf(u'.') + 1).toLower();
        if (name.contains(u'.') && (extension == u"doc" || extension == u"odt"))
            entries << name;
    }
    return entries;
}

QString templatePath(const QString &name)
{
    return templateEntries().contains(name) ? Sys::sUsrFld + QStringLiteral("宛名印刷/") + name : QString();
}

}  // namespace roster::labels
