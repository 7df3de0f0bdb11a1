// The small user-interface services every object calls: the application message box, status
// texts and the progress bar of the current window's function-key bar, sounds, the clipboard
// and the text search that decides message kinds.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <optional>

namespace Sys {

// Shows a message. A text of at least four characters that starts with "警告:", "注意:",
// "問合:" or "情報:" chooses the icon and sound and loses that prefix (in the caller's text
// too). Passing an answer asks Yes/No; it receives true when the user refused. The caption
// defaults to the current job name. x, y and the cell height (twips) place the box below a
// point; all 0 place it at the mouse pointer.
void syMsgBox(QString &message, bool *answer = nullptr,
              const std::optional<QString> &caption = std::nullopt, int x = 0, int y = 0,
              int cellHeight = 0);

// The same for a message the caller does not need back.
void syMsgBox(const QString &message, bool *answer = nullptr,
              const std::optional<QString> &caption = std::nullopt);

// Asks in the plain box with OK and Cancel and no icon, the current job name as caption; true
// when the user chose OK. (Y and N do not answer it, as they answer the Yes/No box.)
bool syAskOkCancel(const QString &message);

// Status kinds of the function-key bar's panel.
enum PanelKind : int { PanelNormal = 0, PanelKey = 1, PanelInformation = 2, PanelWarning = 4 };

// Shows a status text; information and warnings play their sound when its file was found.
void syPanelTx(const QString &text, int kind = PanelNormal);
// Sets the progress bar of the current window's function-key bar.
void syPbVAL(int value, const std::optional<int> &maximum = std::nullopt);
// Replaces the clipboard's content with the text.
void syClpTx(const QString &text);

// position: the 1-based place of find in text, compared as text (0 when absent). True when
// find is not empty and was found.
bool syInStr(const QString &text, const QString &find, qsizetype *position = nullptr);

// Decides once per run which sound files may be played: none unless the setting boWAV確認
// (passed by the caller) is 1; otherwise each file that exists in the template folder.
void sjWav(const core::Variant &wavCheckSetting);

}  // namespace Sys
