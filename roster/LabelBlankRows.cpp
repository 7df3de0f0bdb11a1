// 空行挿入 of the label list: the first pieces of a partly used sheet are skipped by empty rows
// at the top of the list, which exist on the screen only and go with the next extraction.
#include "roster/LabelFiles.h"

#include "grids/uKoh.h"

#include "core/Convert.h"
#include "core/Messages.h"

#include <QInputDialog>

#include <cmath>

namespace roster::labels {
namespace {

// More blank pieces than any label sheet has would only fill the list with empty rows.
constexpr int kMostBlankPieces = 99;

std::optional<QString> askBlankPieces(grids::uKoh &list)
{
    const QString prompt = QStringLiteral("行数を指定して下さい(白紙のピース)");
    const QString title = QStringLiteral("空行挿入");
    if (list.askText)
        return list.askText(prompt, title, QStringLiteral("1"));
    bool ok = false;
    const QString answer = QInputDialog::getText(&list, title, prompt, QLineEdit::Normal, QStringLiteral("1"), &ok);
    return ok ? std::optional<QString>(answer) : std::nullopt;
}

}  // namespace

bool atBlankRows(grids::uKoh &list)
{
    const std::optional<QString> answer = askBlankPieces(list);
    if (!answer)
        return false;
    // The numeric value of the answer; 0 (also for text that is no number) does nothing.
    const double value = core::Val(*answer);
    if (value == 0)
        return false;
    if (value < 0 || value != std::floor(value) || value > kMostBlankPieces) {
        Sys::syMsgBox(QStringLiteral("注意:白紙のピースの数は 1 から ") + QString::number(kMostBlankPieces) +
                      QStringLiteral(" までの整数で指定して下さい"));
        return false;
    }
    list.GtObject().insertRows(1, int(value));
    return true;
}

}  // namespace roster::labels
