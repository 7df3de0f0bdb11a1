// The rows a window shows, as the address-label and mail-merge writers read them: in the order
// shown, each value by its field or cell name, as shown (edits not yet saved included). A value
// the view does not show reads as an empty text. One adapter per kind of view fills it.
#pragma once

#include <QString>

namespace grids {
class uKhE;
class uKoh;
}  // namespace grids

namespace slip {
class uDnp;
class uDnr;
}  // namespace slip

namespace roster {

class LabelRows {
public:
    virtual ~LabelRows() = default;
    virtual int count() const = 0;
    // row counts from 0 to count() - 1.
    virtual QString text(int row, const QString &field) const = 0;
};

// The one record of a slip header (the person ledger).
class SlipHeaderRows final : public LabelRows {
public:
    explicit SlipHeaderRows(const slip::uDnp &header) : m_header(header) {}
    int count() const override { return 1; }
    QString text(int row, const QString &field) const override;

private:
    const slip::uDnp &m_header;
};

// The rows of a list table (the list window), rows 1 to MaxRows but an entry row.
class ListRows final : public LabelRows {
public:
    explicit ListRows(grids::uKoh &list) : m_list(list) {}
    int count() const override;
    QString text(int row, const QString &field) const override;

private:
    grids::uKoh &m_list;
};

// The rows of an editable table (the address check), rows 1 to MaxRows.
class TableRows final : public LabelRows {
public:
    explicit TableRows(grids::uKhE &table) : m_table(table) {}
    int count() const override;
    QString text(int row, const QString &field) const override;

private:
    grids::uKhE &m_table;
};

// The rows of a slip's rows view (the checked lists), rows 0 to MaxRows - 1 but the entry row.
class RowViewRows final : public LabelRows {
public:
    explicit RowViewRows(const slip::uDnr &rows) : m_rows(rows) {}
    int count() const override;
    QString text(int row, const QString &field) const override;

private:
    const slip::uDnr &m_rows;
};

}  // namespace roster
