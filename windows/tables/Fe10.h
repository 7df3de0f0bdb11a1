// Fe10, the table and card window: rows of one table edited in place in the editable table, with
// a card beside it that shows the table's current row one field per line. Above them an optional
// pick list of ready-made conditions and the condition grid; the update writes every changed row
// in one batch. A new window per job; the job's SQL, conditions, edit level and pick list come
// from its controller (Fe10Controller).
#pragma once

#include "windows/tables/EditTableWindow.h"
#include "windows/tables/Fe10Controller.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

class QSplitter;

namespace grids {
class uSho;
}
namespace search {
class uLtJ;
}

namespace windows {

class Fe10 : public EditTableWindow {
    Q_OBJECT
public:
    explicit Fe10(QWidget *parent = nullptr);
    ~Fe10() override;

    // The views, for the controller and the tests.
    search::uLtJ &pickList() const { return *m_pickList; }
    grids::uSho &card() const { return *m_card; }
    std::int16_t editLevel() const { return m_iEdt; }
    bool hasPickList() const { return m_bLtJ; }
    bool cardHidden() const { return m_cardHidden; }
    bool tableEnlarged() const { return m_enlarged; }
    // The carry-over groups chosen and the fields they stand for.
    const QString &carryOverChoice() const { return m_sCrS; }
    const QString &carryOverFields() const { return m_sCryFd; }

    // The header text of field sFd, in the table's column and the card's caption cell.
    void SetHeadTxt(const QString &sFd, const QString &sTx);

    // The carry-over dialog (offered groups, current choice in, new choice out, true when
    // confirmed); the slip engine's dialog unless replaced.
    std::function<void(const QString &sCrA, QString &sCrS, bool &bOk)> askCarryOver;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void command(int group, int index) override;
    void fn位置(int iJb) override;
    std::span<const MenuStateCall> dataStateCalls(int iMode) const override;
    ListController &listController() override { return controller(); }
    // The card's value still being typed counts as the table's do.
    void commitTyping() override;

private:
    Fe10Controller &controller() { return m_controller(); }

    // The design of the menus and keys (Fe10Menus.cpp)
    static std::span<const MenuItemDesign> menuDesign();
    static std::span<const CommandGroup> commandGroups();
    static ListWindowItems sharedItems();
    void fnFky();
    void connectMenus();

    // Frame, opening, unload and the screen description (Fe10.cpp)
    void buildViews();
    void fn初期();
    void fnDxml();

    // Extraction, paging, clearing, row edits and the update (Fe10Extract.cpp)
    void fn抽出(bool bRdo, bool bRnt, const QString &sWhr);
    void fn再抽出(bool bPrv);
    void sj抽出後(std::int16_t iNxt);
    void fn消去(bool bAll);
    void fn行編集(const QString &sEd);
    void fn更新();

    // The table and the card kept in step, and the views' events relayed (Fe10Card.cpp)
    void connectViews();
    void tableToCard(const QString &sFds, std::int32_t nR1, std::int32_t nR2);
    void cardToTable(std::int32_t nR, QString &sFd, const core::Variant &vVL);

    // Carry-over of chosen fields into new rows (Fe10CarryOver.cpp)
    void sjGtCry();
    void sjStCry();
    void sjStCryFd(std::int32_t nRw);
    void chooseCarryOver();

    // Layout and view modes (Fe10Layout.cpp)
    void fn表示(int iNdx);
    // Without a value the card is toggled; the answer is whether it was hidden before.
    bool fn詳細(std::optional<bool> vShow = std::nullopt);

    ControllerSlot<Fe10Controller, Fe10> m_controller{*this};
    search::uLtJ *m_pickList = nullptr;
    grids::uSho *m_card = nullptr;
    QSplitter *m_rows = nullptr;  // the table beside the card
    std::int16_t m_iEdt = 0;
    bool m_bLtJ = false;
    QString m_sCryA, m_sCrS, m_sCryFd;
    bool m_cardHidden = false;
    double m_cardWidth = 0;
    bool m_enlarged = false;  // the table over the whole window
};

}  // namespace windows
