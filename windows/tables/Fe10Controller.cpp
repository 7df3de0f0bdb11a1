/*
 * Gives the job's hooks bodies that do nothing, so a derived controller overrides just those it
 * needs. Fe10 then works with its own starting values: edit level 0, no carry-over groups, the
 * WHERE text as built.
 */
#include "windows/tables/Fe10Controller.h"

// Every member is absent: the arguments stay as the window passed them.

namespace windows {

void Fe10Controller::SetUsr(QString &, QString &, std::int16_t &, QString &, QString &, QString &, QString &, QString &)
{
}
void Fe10Controller::eBfrSelect(QString &) {}
void Fe10Controller::eAftSelect() {}
void Fe10Controller::eKhEAsk(QString &, QString &, QString &, std::int16_t &, bool &, bool &, bool &) {}
void Fe10Controller::eKhEChng(QString &, std::int32_t &, std::int32_t &, bool &) {}
void Fe10Controller::eKhEPrUdt(QString &, QString &, QString &, std::int32_t &) {}
bool Fe10Controller::hasPreUpdateRule() const { return false; }
void Fe10Controller::eKhEAftUdt() {}
void Fe10Controller::eKhEDelRw(std::int32_t &, bool &) {}
void Fe10Controller::eKhENewRow(std::int16_t &, std::int32_t &) {}
// The word stays as passed, so fn行編集 carries out the edit that was asked for.
void Fe10Controller::eKhERwEdt(QString &) {}

}  // namespace windows
