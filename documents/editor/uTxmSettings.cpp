// The view's settings: page, display, bars and user options in User.xml, read when the view
// starts or a document is started or loaded, written when the view is switched off.
#include "documents/editor/uTxm.h"
#include "documents/editor/EditorLimits.h"

#include "core/Convert.h"
#include "core/yIni.h"
#include "platform/richtext/TxControl.h"

#include <QMainWindow>

#include <cmath>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

const QString kShown = u"表示"_s;
const QString kHidden = u"非表示"_s;

double number(core::yIni &ini, const QString &key, double fallback)
{
    return core::CDbl(ini.vGtVal(key, fallback), fallback);
}

// A value the view keeps as a whole number: one outside its range (a damaged file) gives the
// default, which the view then holds and writes back in its place.
int wholeNumber(core::yIni &ini, const QString &key, int fallback, int lowest, int highest)
{
    const double value = std::nearbyint(number(ini, key, fallback));
    return value >= lowest && value <= highest ? int(value) : fallback;
}

QString text(core::yIni &ini, const QString &key, const QString &fallback)
{
    return core::CStr(ini.vGtVal(key, fallback));
}

}  // namespace

// Mode 0 when the view starts, 1 for a new document, 2 before a file is loaded into the main
// text (which keeps the file's own page).
void uTxm::txLdIni(int mode)
{
    core::yIni &ini = core::yIni::instance();
    ini.GetGtx(u"TX_PAGE"_s);
    if (mode != 2) {
        m_txt->setPageWidth(wholeNumber(ini, u"WIDTH"_s, 12240, 1, kPageMaxWidth));
        m_txt->setPageHeight(wholeNumber(ini, u"HEIGHT"_s, 15840, 1, kPageMaxHeight));
        const std::pair<int, double> margins[] = {{22, 850.5}, {23, 850.5}, {24, 567}, {25, 567}};
        const char16_t *marginKeys[] = {u"M_LFT", u"M_TOP", u"M_RGH", u"M_BTM"};
        for (std::size_t i = 0; i < 4; ++i) {
            const auto [side, fallback] = margins[i];
            const double value = number(ini, QString::fromUtf16(marginKeys[i]), fallback);
            m_txt->setPageMargin(side, value >= 0 && value <= kPageMaxHeight ? value : fallback);
        }
    }
    ini.GetGtx(u"TX_DISP"_s + m_sFmGrp);
    m_txt->setViewMode(wholeNumber(ini, u"MODE"_s, 0, 0, 2));
    m_txt->setZoom(wholeNumber(ini, u"ZOOM"_s, 100, kZoomMin, kZoomMax));
    m_txt->setControlChars(text(ini, u"C_CH"_s, m_iTy < 0 ? kHidden : kShown) == kShown);
    m_txt->setGridLines(true);
    m_txt->setOption(112, 9, 0);

    if (mode == 0) {
        const bool editable = m_txt->editMode() == 0;
        m_clBar->setVisible(editable);
        if (editable) {
            ini.GetGtx(u"TX_BAR"_s + m_sFmGrp);
            m_bRule = text(ini, u"RULE"_s, kHidden) == kShown;
            m_sbTxm->setRulerChecked(m_bRule);
            txStBar(text(ini, u"C_BR"_s, QString()));
        }
        ini.GetGtx(u"TX_USR"_s);
        m_sImeMd = text(ini, u"IME"_s, u"OFF"_s);
        m_sUdtChk = text(ini, u"更新確認"_s, u"確認"_s);
        m_sWmfPh = text(ini, u"WMF_PH"_s, QString());
        m_iTxFlw = std::int16_t(wholeNumber(ini, u"TX_FLW"_s, m_iTxFlw, 0, 4));
        m_iPcClr = std::int16_t(wholeNumber(ini, u"PC_CLR"_s, 0, 0, 2));
    }
    txIME(m_sImeMd == u"ON"_s);
}

void uTxm::writeSettings()
{
    core::yIni &ini = core::yIni::instance();
    ini.GetGtx(u"TX_BAR"_s + m_sFmGrp);
    ini.SetVal(u"RULE"_s, m_bRule ? kShown : kHidden);
    ini.SetVal(u"C_BR"_s, txGtBar());
    ini.SetGtx();

    ini.GetGtx(u"TX_DISP"_s + m_sFmGrp);
    ini.SetVal(u"MODE"_s, std::int32_t(m_txt->viewMode()));
    ini.SetVal(u"ZOOM"_s, std::int32_t(m_txt->zoom()));
    ini.SetVal(u"C_CH"_s, m_txt->controlChars() ? kShown : kHidden);
    ini.SetGtx();

    ini.GetGtx(u"TX_USR"_s);
    ini.SetVal(u"IME"_s, m_sImeMd);
    ini.SetVal(u"更新確認"_s, m_sUdtChk);
    ini.SetVal(u"WMF_PH"_s, m_sWmfPh);
    ini.SetVal(u"TX_FLW"_s, m_iTxFlw);
    ini.SetVal(u"PC_CLR"_s, m_iPcClr);
    ini.SetGtx();
}

}  // namespace documents
