// One job's print settings in the local table ka帳票: printer, paper, margins text, orientation
// and the adjustment value, keyed by the job name. Values travel as bound parameters, so a
// printer name holding an apostrophe or a quote stores and reads back as it is. The slip
// preview keeps its row under its own key (slipKey): its margins and orientation mean other
// units than the grid preview's.
#pragma once

#include <QString>

#include <optional>

namespace output {

struct PrintSettingsRow {
    QString printer;
    QString paper;
    QString margins;
    int orientation = 0;
    int adjust = 0;
    friend bool operator==(const PrintSettingsRow &, const PrintSettingsRow &) = default;
};

class PrintSettings {
public:
    // The key of the slip preview's row for a job.
    static QString slipKey(const QString &job);

    // The stored row; nullopt when there is none or it could not be read (failed says which,
    // and the failure was shown).
    static std::optional<PrintSettingsRow> read(const QString &key, bool *failed = nullptr);
    // Updates the row of the key, inserting it when the update changed none; false (shown)
    // when that failed.
    static bool write(const QString &key, const PrintSettingsRow &row);
};

}  // namespace output
