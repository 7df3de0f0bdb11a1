/*
 * Turns the eight shared presets in Sys into settings lines of fourteen fields and back. ftLdFmt
 * and ftSvFmt both select the group TX_FORMAT before they touch a value, and hand each preset to
 * ftPrsFmt or ftFmtTx. Parsing writes straight into the shared record, so a failure part-way
 * leaves a mix of new and old fields. The two link helpers at the end use none of this state.
 */
#include "documents/editor/Frmt.h"

#include "documents/editor/ColourValues.h"

#include "core/Convert.h"
#include "core/yIni.h"

#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace documents::Frmt {

namespace {

// Holds only what differs between the presets; defaultPreset fills in the common rest.
struct DefaultRow {
    int size;
    int fore;
    int bold;
    int align;
    int indent;
    int prg1;
    int prg2;
};

// Indents and spacings are whole points times 20.
constexpr DefaultRow kDefaults[8] = {
    {14, rgb(133, 90, 80), 1, 0, 160, 180, 160}, {12, rgb(84, 104, 77), 1, 0, 160, 140, 120},
    {11, rgb(58, 63, 86), 1, 0, 160, 100, 80},   {10, rgb(0, 0, 0), 0, 0, 60, 0, 0},
    {10, rgb(0, 0, 0), 1, 0, 60, 0, 0},          {9, rgb(128, 128, 128), 0, 0, 60, 0, 0},
    {9, rgb(58, 63, 86), 0, 1, 0, 0, 0},         {9, rgb(58, 63, 86), 0, 1, 0, 0, 0},
};

// Font name, size and two colours, then the ten values numbered by Field.
constexpr int kParts = 14;

// The number at the start of a part, rounded half to even, when it fits the field's width.
std::optional<qint64> wholeNumber(const QString &part, qint64 low, qint64 high)
{
    const double value = std::rint(core::Val(part));
    // Written as a negated test so that a NaN, which fails every comparison, is turned away too.
    // The range must be checked before the cast, because converting a double that does not fit is
    // undefined.
    if (!(value >= double(low) && value <= double(high)))
        return std::nullopt;
    return qint64(value);
}

}  // namespace

FmtRec defaultPreset(int iNo)
{
    // iNo must be 0 to 7: this plain array index is unchecked, unlike the at() inside preset().
    const DefaultRow &row = kDefaults[iNo];
    FmtRec rec;
    rec.fontName = u"ＭＳ Ｐゴシック"_s;
    rec.fontSize = float(row.size);
    rec.foreColor = row.fore;
    rec.backColor = kWhite;
    // The three frame values, iPrg3 and iPrg4 keep this zero.
    rec.values = {};
    rec.values[iBold] = std::int16_t(row.bold);
    rec.values[iAlign] = std::int16_t(row.align);
    rec.values[iIndL] = std::int16_t(row.indent);
    rec.values[iPrg1] = std::int16_t(row.prg1);
    rec.values[iPrg2] = std::int16_t(row.prg2);
    return rec;
}

bool ftPrsFmt(const QString &sTx, int iNo)
{
    FmtRec &rec = preset(iNo);
    const QStringList parts = sTx.split(u'|');
    // Falling back to the defaults counts as success, so a preset that was never stored does not
    // stop ftLdFmt.
    if (sTx.isEmpty() || parts.size() != kParts) {
        rec = defaultPreset(iNo);
        return true;
    }
    constexpr qint64 kShortLow = std::numeric_limits<std::int16_t>::min();
    constexpr qint64 kShortHigh = std::numeric_limits<std::int16_t>::max();
    constexpr qint64 kLongLow = std::numeric_limits<std::int32_t>::min();
    constexpr qint64 kLongHigh = std::numeric_limits<std::int32_t>::max();
    rec.fontName = parts[0];
    for (int i = 1; i < kParts; ++i) {
        // The two colours may use the full 32-bit range; the size and the ten values must fit
        // -32768 to 32767.
        const bool colour = i == 2 || i == 3;
        const auto value = wholeNumber(parts[i], colour ? kLongLow : kShortLow, colour ? kLongHigh : kShortHigh);
        if (!value)
            return false;
        switch (i) {
        case 1:
            rec.fontSize = float(*value);
            break;
        case 2:
            rec.foreColor = std::int32_t(*value);
            break;
        case 3:
            rec.backColor = std::int32_t(*value);
            break;
        // Parts 4 to 13 land in values 0 to 9, so part 8 is values[4], which is iFrm3.
        default:
            // A stored "32" in the third frame value is the old way of writing "no frame".
            rec.values[std::size_t(i - 4)] = std::int16_t(i == 8 && parts[i] == u"32"_s ? kNoFrame : *value);
        }
    }
    return true;
}

void ftFmtTx(QString &sTx, int iNo)
{
    const FmtRec &rec = preset(iNo);
    // The size loses any fraction here, 10.5 being written as "10"; parsing yields whole sizes as
    // well.
    QStringList parts{rec.fontName, QString::number(qint64(rec.fontSize)), QString::number(rec.foreColor),
                      QString::number(rec.backColor)};
    for (std::int16_t value : rec.values)
        parts << QString::number(value);
    sTx = parts.join(u'|');
}

void ftLdFmt(bool &bOk)
{
    // Set first, so that the early return below reports failure.
    bOk = false;
    core::yIni &ini = core::yIni::instance();
    ini.GetGtx(u"TX_FORMAT"_s);
    const double spacing = core::CDbl(ini.vGtVal(u"USR_LSP"_s, 1.2), 1.2);
    // 1 and 2 themselves are accepted; 0.9 or 2.5 becomes 1.2.
    Sys::gLnSp = spacing < 1 || spacing > 2 ? 1.2f : float(spacing);
    for (int i = 0; i < 8; ++i) {
        const QString text = core::CStr(ini.vGtVal(u"USR_FORMAT_"_s + QString::number(i), QString()));
        // If preset 3 fails, the spacing and presets 0 to 2 are already replaced, while presets 4
        // to 7 and both Enter options keep their former values.
        if (!ftPrsFmt(text, i))
            return;
    }
    Sys::bUsrDtp = core::CBool(ini.vGtVal(u"USR_DTP"_s, true), true);
    Sys::bEntShift = core::CBool(ini.vGtVal(u"USR_ENT_SHIFT"_s, true), true);
    bOk = true;
}

void ftSvFmt()
{
    core::yIni &ini = core::yIni::instance();
    ini.GetGtx(u"TX_FORMAT"_s);
    ini.SetVal(u"USR_LSP"_s, QString::number(Sys::gLnSp));
    for (int i = 0; i < 8; ++i) {
        QString text;
        ftFmtTx(text, i);
        ini.SetVal(u"USR_FORMAT_"_s + QString::number(i), text);
    }
    ini.SetVal(u"USR_DTP"_s, Sys::bUsrDtp ? u"True"_s : u"False"_s);
    ini.SetVal(u"USR_ENT_SHIFT"_s, Sys::bEntShift ? u"True"_s : u"False"_s);
    ini.SetGtx();
}

QString ftLnkTyp(const QString &sDt, QString *sLnk)
{
    for (const QString &kind : {u"TG"_s, u"TP"_s}) {
        // "tp_note" gives the kind "TP" and the target "note". The kind is returned in capitals
        // whatever the data held, which lets ftLnkColour compare exactly.
        if (sDt.left(3).compare(kind + u'_', Qt::CaseInsensitive) == 0) {
            if (sLnk)
                *sLnk = sDt.mid(3);
            return kind;
        }
    }
    if (sLnk)
        *sLnk = sDt;
    return u"LK"_s;
}

int ftLnkColour(const QString &sKnd)
{
    // Any kind other than "TG" and "TP" gets the link colour.
    if (sKnd == u"TG"_s)
        return kTagColour;
    return sKnd == u"TP"_s ? kTipColour : kLinkColour;
}

}  // namespace documents::Frmt
