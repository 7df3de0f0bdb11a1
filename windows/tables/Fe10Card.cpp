// The table and the card kept in step, and the views' events relayed to the controller with the
// view they came from (bSho). The card shows the table's current row, card row n standing for
// table column n + 3; each side writes into the other with the receiving view's events quiet,
// so a change never comes back to where it started.
#include "windows/tables/Fe10.h"

#include "grids/uSho.h"

#include "core/Convert.h"

#include <QCursor>
#include <QMenu>

namespace windows {
namespace {

// The table's system columns before its fields: card row n is table column n + 3.
constexpr std::int32_t kFe10SystemColumns = 3;

}  // namespace

void Fe10::connectViews()
{
    const auto direct = Qt::DirectConnection;
    connect(m_table, &grids::uKhE::eMovRw, this, [this](QString &sCd, QString &sCp) { m_card->spNwDt(sCd, sCp); },
            direct);
    connect(m_table, &grids::uKhE::eAsk, this,
            [this](QString &sFL, QString &sEn, QString &sQ, std::int16_t &iAns, bool &bMs, bool &bMlt) {
                bool bSho = false;
                controller().eKhEAsk(sFL, sEn, sQ, iAns, bSho, bMs, bMlt);
            },
            direct);
    connect(m_table, &grids::uKhE::eChng, this,
            [this](QString &sFds, std::int32_t &nR1, std::int32_t &nR2) {
                bool bSho = false;
                controller().eKhEChng(sFds, nR1, nR2, bSho);
                tableToCard(sFds, nR1, nR2);
            },
            direct);
    connect(m_table, &grids::uKhE::eEdtRw, this, [this](bool &bEdt) { prEdtMode(bEdt ? 4 : 5); }, direct);
    // A header narrowing reads again with the column's condition added.
    connect(m_table, &grids::uKhE::ePopSQ, this,
            [this](QString &sWhr) {
                const QString extra = sWhr;
                runCommand(QStringLiteral("fn抽出"), [&] { fn抽出(false, false, extra); });
            },
            direct);
    connect(m_table, &grids::uKhE::eRghtCL, this, [this] { subMenu(QStringLiteral("mnJb"), 2)->popup(QCursor::pos()); });
    connect(m_table, &grids::uKhE::eBfrDelRw, this,
            [this](std::int32_t &nRw, bool &bCancel) { controller().eKhEDelRw(nRw, bCancel); }, direct);
    connect(m_table, &grids::uKhE::eNewRow, this,
            [this](std::int16_t &iJb, std::int32_t &nRw) {
                if (!m_sCryFd.isEmpty() && iJb > 0)
                    sjStCryFd(nRw);
                controller().eKhENewRow(iJb, nRw);
            },
            direct);

    connect(m_card, &grids::uSho::eChng, this,
            [this](std::int32_t &nR, QString &sFd, core::Variant &vVL) { cardToTable(nR, sFd, vVL); }, direct);
    connect(m_card, &grids::uSho::eLstRw, this, [this] { tableCommand(QStringLiteral("次行")); }, direct);
    connect(m_card, &grids::uSho::eAsk, this,
            [this](QString &sFL, QString &sEn, QString &sQ, std::int16_t &iAns, bool &bMs) {
                bool bSho = true, bMlt = false;
                controller().eKhEAsk(sFL, sEn, sQ, iAns, bSho, bMs, bMlt);
            },
            direct);
}

void Fe10::commitTyping()
{
    EditTableWindow::commitTyping();
    m_card->GtObject().commitEdit();
}

// Only the table's active row is on the card; changes to other rows leave it alone.
void Fe10::tableToCard(const QString &sFds, std::int32_t nR1, std::int32_t nR2)
{
    const std::int32_t active = m_table->ActiveRow();
    if (active < nR1 || active > nR2)
        return;
    for (const QString &name : sFds.split(u',', Qt::SkipEmptyParts)) {
        QString field = name.trimmed();
        std::int32_t column = 0;
        m_table->SetColID(field, column);
        if (column > kFe10SystemColumns)
            m_card->dtUdtRw(column - kFe10SystemColumns, m_table->GetText(column, active));
    }
}

// The value goes into the table's current row as a user's edit would; nothing is written yet.
void Fe10::cardToTable(std::int32_t nR, QString &sFd, const core::Variant &vVL)
{
    std::int32_t active = m_table->ActiveRow();
    m_table->dtUdtCll(nR + kFe10SystemColumns, 0, vVL);
    prEdtMode(4);
    bool bSho = true;
    std::int32_t last = active;
    controller().eKhEChng(sFd, active, last, bSho);
}

}  // namespace windows
