// The function-key bar view at the foot of a window: the bar control of the Pellor10 library,
// a status panel and a progress bar. It binds the function keys to items of its host window's
// menus, keeps each key's caption and enabled state in step with its item, runs the item's
// command through the host's fnMenu when the key is pressed, and shows the program's status
// texts and progress. Without the library the view still shows status and progress; keys then
// do nothing.
#pragma once

#include "core/ErrorReport.h"
#include "keybar/IFkey.h"
#include "platform/com/IConnectionPoint.h"
#include "platform/com/IOleObject.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QProgressBar;

namespace shell {

class MenuArray;

class uFky : public QWidget {
    Q_OBJECT
public:
    explicit uFky(QWidget *parent = nullptr);
    ~uFky() override;

    // Binds the view to its host window and forgets the key bindings; the plain key set
    // becomes active. With bFullGrp the bar shows all twelve keys.
    void cOn(QWidget *xFm, bool bFullGrp = false);
    // Forgets the key bindings and the host.
    void cOff();

    // Binds key sFkY ("F1".."F12", "C1".."C12" for Ctrl) to item iNdx of menu group iMn. The
    // button shows "sFkY sCp"; an empty sCp clears caption and tooltip but keeps the binding.
    // The tooltip defaults to the item's caption up to its "(".
    void cKey(const QString &sFkY, std::int32_t iMn, std::int16_t iNdx, const QString &sCp,
              const QString &sTp = QString());
    // A new caption for a key and, when the key is bound, for its menu item.
    void cCap(const QString &sFkY, const QString &sCp);
    // Finds, for each menu of the host's menu tree, the bound keys below it.
    void cKyS();

    // Enables (or with bVsbl shows) items of a group given as "i.j.k", and sets the keys bound
    // to them and to the items below them to bCan.
    void SetEnb(std::int32_t iMnu, QStringView sNdx, bool bCan, bool bVsbl = false);
    // Gives every bound key the enabled state of its menu item.
    void SetEnbByMenu();
    // Enables or disables the keys listed as "F1,C3,...".
    void SetEnbKy(const QString &sFmn, bool bCan);
    // Back to the plain key set.
    void SetDef();

    // Shows a status text of a kind: 4 warning, 2 information, 1 key, anything else normal.
    void PanelTx(const QString &sTx, std::int32_t fOpt = 0);
    // Above 0, the progress bar takes the panel's place with that maximum; otherwise the panel
    // comes back.
    void pbMax(std::int32_t nCn);
    // The progress value, held within 0 and the maximum.
    void pbVAL(std::int32_t nCn);
    // Lays the bar, the panel and the progress bar out for the view's size. The view does it
    // on every resize of its own.
    void StSize();
    // The bar's height in twips: the design's 270, or more where the caption font needs it, so
    // that no caption loses its lower part.
    double barHeightTwips() const;

    // The bindings, "F5=1A," per key in binding order (key id, menu code).
    QString keyMap() const;
    // Per menu that has bound keys below it, "10=F5,C2,/" (menu code, key ids).
    QString parentMap() const;
    // The bar control, to read its state; null when it could not be made.
    keybar::IFkey *control() const { return mFky.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class uFkyEvents;

    // A key and the item it runs: item `index` of menu group `group`.
    struct KeyBinding {
        QString key;
        int group;
        int index;
    };
    // The bound keys below a menu item.
    struct ParentKeys {
        int group;
        int index;
        QStringList keys;
    };

    void createControl();
    void placeBar(double left, double top, double width, double height);
    QString columnGroups() const;

    void mFky_FKeyPress(std::int16_t KeyIndex, int ShiftState, bool &Handled);
    void mFky_ShiftStateDown(int ShiftState);
    void mFky_ShiftStateUp(int ShiftState);

    // The host's usable menu item (not a separator), or nullptr.
    QAction *GtMnu(int group, int index) const;
    const MenuArray *menuArrayOf(int group) const;
    static QAction *usableItem(const MenuArray *array, int index);
    // Sets each key id's enabled state; stops at the first the bar refuses.
    void enableKeys(const QStringList &ids, bool bCan);
    // The first binding to the item, or null.
    const KeyBinding *bindingTo(int group, int index) const;
    // Adds the keys that follow the item: its own and those of the items below it.
    void collectKeys(int group, int index, QStringList &keys) const;
    // The bar's item for a key id; null when the bar has none. Items found are kept: the bar
    // makes its key sets once, with its design, and keeps them for its life.
    com::ComPtr<keybar::IFkKeyItem> GtKyItm(const QString &keyId) const;
    void StActKyS(const QString &keySet, const QString &procedure);
    static QString sShKyS(int shiftState);

    const KeyBinding *bindingOf(const QString &key) const;
    // False, with a report, when a call to the control failed.
    bool check(com::HRESULT hr, const QString &procedure) const;

    QFrame *mPnl = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_caption = nullptr;
    QProgressBar *mBar = nullptr;

    // All null when the control could not be made.
    com::ComPtr<keybar::IFkey> mFky;
    com::ComPtr<com::IOleInPlaceObject> m_inPlace;
    com::ComPtr<com::IConnectionPoint> m_connection;
    std::uint32_t m_cookie = 0;
    QRect m_barRect;  // pixels; kept while the bar is not active

    // The key items found so far, by key id; released before the control.
    mutable std::vector<std::pair<QString, com::ComPtr<keybar::IFkKeyItem>>> m_keyItems;

    QPointer<QWidget> m_host;
    std::vector<KeyBinding> m_keyMap;
    std::vector<ParentKeys> m_parentMap;
    int m_kind = -1;  // the status kind shown last

    const core::ErrorReporter m_reporter{QStringLiteral("uFky")};
};

}  // namespace shell
