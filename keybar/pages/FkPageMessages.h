// How the property pages of the process tell one another that sets were added, removed or
// renamed ("FK_MSG_AddRemoveKeySet", "FK_MSG_AddRemoveStyleSet"). What the Windows pages sent to
// the window of the last General or KeySet page opened (`GenPgWindow`, `KeyPgWindow`) goes here
// to every General or KeySet page that is open; a page that closed hears nothing.
#pragma once

#include <QObject>

namespace keybar {

enum class FkPageMessage { AddRemoveKeySet, AddRemoveStyleSet };

class FkPageMessages final : public QObject {
    Q_OBJECT

public:
    static FkPageMessages &instance();

    void sendToGeneralPage(FkPageMessage message) { emit toGeneralPage(message); }
    void sendToKeySetPage(FkPageMessage message) { emit toKeySetPage(message); }

signals:
    void toGeneralPage(keybar::FkPageMessage message);
    void toKeySetPage(keybar::FkPageMessage message);
};

}  // namespace keybar
