// sbKhF, the related-persons update dialog: after a person was saved with a changed workplace,
// address or telephone number, it lists that person (its row yellow) with the persons who had
// the same values, so that the user can carry the change over and write every row with 更新.
// While it is shown the current job name is the listed table less its first two characters
// followed by "_Kf".
#pragma once

#include "windows/dialogs/KhDialog.h"

#include <QString>

#include <cstdint>

namespace windows {

class sbKhF : public KhDialog {
    Q_OBJECT
public:
    explicit sbKhF(QWidget *parent = nullptr);
    ~sbKhF() override;

    // Lists the persons of sSQ, the person numbered sKy highlighted, under the caption sCp, and
    // returns when the user has closed the dialog; job name and busy state as the caller had them.
    static void Act(const QString &sSQ, const QString &sKy, const QString &sCp);

    // Loads the dialog (what Act does before it shows it).
    void Form_Load(const QString &sSQ, const QString &sKy, const QString &sCp);

    // The highlighted person's row, 0 when it is not listed.
    std::int32_t highlightedRow() const { return m_highlighted; }

protected:
    void command(int group, int index) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void readRows();
    void highlight(const QString &sKy);
    void fn位置(int iJb);
    void completeAddress(const QString &sFL);
    void Form_Unload();

    std::int32_t m_highlighted = 0;
    bool m_unloaded = false;
};

}  // namespace windows
