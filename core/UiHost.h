// What the program-wide services need of the user interface, which lives in a higher layer:
// the busy pointer and job panel, the message box, sounds, the status panel, the progress bar
// and the clipboard. The shell installs its implementation at start-up; until then, and in
// tests of the lower layers, a quiet host stands in (a question is answered "no" there).
#pragma once

#include <QString>

#include <optional>

namespace Sys {

struct MessageRequest {
    QString kind;     // "警告", "注意", "問合", "情報" or ""
    QString caption;
    QString message;
    bool question = false;  // two buttons, Yes and No
    bool okCancel = false;  // with question: a plain box with OK and Cancel, no icon
    int x = 0, y = 0, cellHeight = 0;  // twips; all 0 place the box at the mouse pointer
};

class UiHost {
public:
    virtual ~UiHost() = default;

    // Pointer and job panel after the busy state changed.
    virtual void refreshBusy(bool busy) = 0;
    // Shows the message box modally; the result is true when the user refused.
    virtual bool showMessage(const MessageRequest &request) = 0;
    // Plays a sound file asynchronously; a file that cannot be played is silence.
    virtual void playSound(const QString &path) = 0;
    // The status panel of the current window's function-key bar.
    virtual void panelText(const QString &text, int kind) = 0;
    virtual void progress(int value, std::optional<int> maximum) = 0;
    virtual void setClipboardText(const QString &text) = 0;
    // The clipboard's plain text (empty where there is no clipboard).
    virtual QString clipboardText() const { return {}; }
};

// The installed host; nullptr puts the quiet host back. The host must outlive its installation.
void setUiHost(UiHost *host);
UiHost &uiHost();

}  // namespace Sys
