// How the header's reading box keeps a name's reading word by word while the name is typed:
// each composition's reading (captured before the input method converts it) is merged into
// the reading collected so far, by comparing the box text with the text at the last merge.
// Pure, so that the cases can be checked without an input method.
#pragma once

#include <QString>

namespace slip {

struct ReadingState {
    QString collected;    // the reading so far, words separated by single spaces
    QString composition;  // the reading of the composition just made
    QString previous;     // the box text at the last merge that recorded it, normalised
};

void mergeReading(const QString &boxText, ReadingState &state);

}  // namespace slip
