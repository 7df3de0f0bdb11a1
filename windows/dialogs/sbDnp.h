// sbDnp, the record list with its slip: the records a caller's statement found, and below them
// the slip of the one chosen, to look through them and correct, add or delete one without leaving
// the caller's window. It tells the caller whether the caller's own record was corrected or
// deleted. Commands are menu items; there is no condition bar and no key bar.
#pragma once

#include "windows/dialogs/RecordDialog.h"

namespace windows {

class sbDnp : public RecordDialog {
    Q_OBJECT
public:
    explicit sbDnp(QWidget *parent = nullptr);
    ~sbDnp() override;

    // Shows the dialog modally over the active window; sUdt receives "修正" or "削除" when the
    // record keyed sKey was corrected or deleted in it, else stays empty.
    static void Act(const QString &sCp, const QString &sQK, const QString &sQD, bool bHbn, const QString &sEnb,
                    const QString &sFL, const QString &sMcl, const QString &sKey, QString &sUdt);
    // Loads the dialog without showing it.
    void load(const QString &sCp, const QString &sQK, const QString &sQD, bool bHbn, const QString &sEnb,
              const QString &sFL, const QString &sMcl, const QString &sKey);

    void fnMenu(int group, int index) override;
    // The answer so far.
    const QString &answer() const { return m_answer; }

protected:
    void restoreLayout() override;
    void firstActivation() override;
    void written(const QString &kind, const QString &key) override;
    void relayAsk(QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns, bool &bMs) override;

private:
    static const std::vector<MenuCommand<sbDnp>> &menuCommands();
    void fn再抽出(bool bPrv);
    void sj抽出後(std::int16_t iNxt);
    void fn位置(int iJb);

    QString m_callerKey;
    QString m_answer;
};

}  // namespace windows
