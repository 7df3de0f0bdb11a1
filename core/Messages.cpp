/*
 * Turns the program's messages, status texts and sounds into calls on the installed UiHost.
 * Message texts pick their kind by prefix, status texts by number, and both play a sound only when
 * its flag is set. Those flags stay false until sjWav has run, and sjWav looks for the files under
 * sApFld, so that folder must be set before it.
 */
#include "core/Messages.h"
#include "core/TooLong.h"

#include "core/Convert.h"
#include "core/Sys.h"
#include "core/TextCompare.h"
#include "core/UiHost.h"

#include <QFileInfo>

namespace Sys {
namespace {

struct MessageKind {
    const char16_t *prefix;
    const char16_t *sound;  // played when the flag of that file is set
    // Points at the flag itself, so a message sees the value sjWav set last.
    bool *soundFound;
};

// 注意 shares the question's sound.
const MessageKind kKinds[] = {
    {u"警告:", u"警告.wav", &bWav警告},
    {u"注意:", u"問合.wav", &bWav問合},
    {u"問合:", u"問合.wav", &bWav問合},
    {u"情報:", u"情報.wav", &bWav情報},
};

const MessageKind *kindOf(const QString &message)
{
    // A bare prefix of three characters has no kind, so removing a prefix never leaves an empty
    // message.
    if (message.size() < 4)
        return nullptr;
    for (const MessageKind &kind : kKinds) {
        if (message.startsWith(QString::fromUtf16(kind.prefix)))
            return &kind;
    }
    return nullptr;
}

void playIfFound(const QString &file, bool found)
{
    if (found)
        uiHost().playSound(sApFld + file);
}

}  // namespace

void syMsgBox(QString &message, bool *answer, const std::optional<QString> &caption, int x, int y,
              int cellHeight)
{
    MessageRequest request;
    request.caption = caption.value_or(sActJob);
    if (const MessageKind *kind = kindOf(message)) {
        message.remove(0, 3);
        // The kind goes to the host without its colon: "警告:" becomes "警告".
        request.kind = QString::fromUtf16(kind->prefix).left(2);
        playIfFound(QString::fromUtf16(kind->sound), *kind->soundFound);
    }
    request.message = message;
    request.question = answer != nullptr;
    request.x = x;
    request.y = y;
    request.cellHeight = cellHeight;

    const bool refused = uiHost().showMessage(request);
    if (answer)
        *answer = refused;
}

void syMsgBox(const QString &message, bool *answer, const std::optional<QString> &caption)
{
    // The copy is not const, so the next call picks the overload that may cut the prefix; passing
    // message itself would call this function again without end.
    QString copy = message;
    syMsgBox(copy, answer, caption);
}

bool syAskOkCancel(const QString &message)
{
    MessageRequest request;
    request.caption = sActJob;
    request.message = message;
    request.question = true;
    request.okCancel = true;
    // The host answers true for a refusal, hence the negation.
    return !uiHost().showMessage(request);
}

void syPanelTx(const QString &text, int kind)
{
    if (kind == PanelInformation)
        playIfFound(QStringLiteral("情報.wav"), bWav情報);
    else if (kind == PanelWarning)
        playIfFound(QStringLiteral("警告.wav"), bWav警告);
    uiHost().panelText(text, kind);
}

QString tooLongText(int limit, bool bytes)
{
    // A limit of 10 bytes reads as 10 half-width or 5 full-width characters; an odd limit rounds
    // the second count down.
    const QString count = bytes ? QStringLiteral("半角%1文字(全角%2文字)").arg(limit).arg(limit / 2)
                                : QStringLiteral("%1文字").arg(limit);
    return QStringLiteral("入力できるのは") + count + QStringLiteral("までです 長すぎる入力は入りません");
}

void syTooLong(int limit, bool bytes)
{
    syPanelTx(tooLongText(limit, bytes), PanelWarning);
}

void syPbVAL(int value, const std::optional<int> &maximum)
{
    uiHost().progress(value, maximum);
}

void syClpTx(const QString &text)
{
    uiHost().setClipboardText(text);
}

bool syInStr(const QString &text, const QString &find, qsizetype *position)
{
    const qsizetype found = core::inStrText(text, find);
    if (position)
        *position = found;
    // An empty find gives position 1 but still returns false.
    return !find.isEmpty() && found > 0;
}

void sjWav(const core::Variant &wavCheckSetting)
{
    // Cleared first, so a setting other than 1 leaves every sound off.
    bWav警告 = bWav情報 = bWav問合 = false;
    if (core::Val(wavCheckSetting) != 1)
        return;
    const auto exists = [](const char16_t *file) {
        return QFileInfo(sApFld + QString::fromUtf16(file)).isFile();
    };
    bWav警告 = exists(u"警告.wav");
    bWav情報 = exists(u"情報.wav");
    bWav問合 = exists(u"問合.wav");
}

}  // namespace Sys
