// uLtJ: the pick list beside a list window's condition grid. It offers one quick condition as
// a list of choices (a fixed list of fragments, a query's values, or a keyed list with sort
// orders) and merges the choice into the window's SQL text when the window runs its query.
#pragma once

#include "core/ErrorReport.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QListWidget;

namespace search {

class uLtJ : public QWidget {
    Q_OBJECT
public:
    enum Kind : std::int16_t { None = 0, Fixed = 1, Query = 2, Keyed = 3 };

    explicit uLtJ(QWidget *parent = nullptr);

    void cOff();
    void cOn(QString sJK1, const QString &sJK2);
    // The active list's current index, -1 for none; 0 and nothing while the program is not
    // running.
    std::int16_t iLstNdx() const;
    void setILstNdx(std::int16_t iNdx);
    QString sText() const;

    // Merges the choice into the window's SQL text. A query list fills the first "?" of sQW
    // through the safe filler, so hosts hand their own text here before the condition grid's
    // fragment is joined to it: a "?" typed in a condition is then never the one filled.
    // An option word ("?…") goes to sOpt, a keyed list's order to sOrd; an argument not given
    // is written nowhere.
    void AdWhr(QString &sQW, QString *sOrd = nullptr, QString *sOpt = nullptr);
    // Appends the summary of a fixed list's choice to the condition caption.
    void AdJkn(QString &sJkn);

    // The table-driven form: entries "label:format" joined by "/", values joined by "|".
    void cOnRS(QString sVL, const QString &sFmt);
    // The value and format of the current entry; false (nothing written) when there is none.
    bool GetTrns(QString &sTn, QString &sFm) const;
    QString sGtWhrKy() const;
    // Appends "field TAB value CR" for each "field=value" of a fixed list's fragment (the one at
    // vNdx, else the current one); bBnm keeps the table qualifier.
    void AdWhrClp(QString &sCp, bool bBnm, std::optional<int> vNdx = std::nullopt);

    void StSize();
    // The pixels that show every choice of the list without scrolling; 0 without a list.
    int choicesHeight() const;

    Kind listKind() const { return m_kind; }
    bool multiSelect() const { return m_multi; }
    QListWidget &mLst1() const { return *m_single; }
    QListWidget &mLst2() const { return *m_multiple; }
    // The shown list; null before cOn and after cOff.
    QListWidget *activeList() const { return m_active; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void mLst2_Click();
    void fillFromQuery(const QString &sql);
    QString fixedFragment() const;
    QString queryValue() const;
    QString keyedFragment(QString *sOrd) const;
    void fillQueryValue(QString &sQW, const QString &value);
    int currentRow() const;

    QListWidget *m_single;
    QListWidget *m_multiple;
    QListWidget *m_active = nullptr;
    QString m_definition;
    QStringList m_fragments;
    bool m_multi = false;
    std::vector<std::array<QString, 3>> m_entries;  // label, format, value
    Kind m_kind = None;
    bool m_inClick = false;
    const core::ErrorReporter m_reporter{QStringLiteral("uLtJ")};
};

}  // namespace search
