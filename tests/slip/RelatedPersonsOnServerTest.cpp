// The persons related to a saved one are found on a server by the stored values of its changed
// fields, whatever those hold: the person holding the same workplace is found, or the search is
// refused with its reason; never a statement of another meaning.
#include "tests/slip/HeaderTestSupport.h"

#include "tests/data/ServerMain.h"

namespace headertest {
namespace {

class RelatedPersonsOnServer : public HeaderTest {};

TEST_F(RelatedPersonsOnServer, AreFoundByTheStoredValueOrTheSearchIsRefused)
{
    uDnp &view = personView();
    ASSERT_NO_FATAL_FAILURE(data_test::openServerMain(data));
    for (const data_test::AwkwardText &value : data_test::awkwardTexts()) {
        data_test::expectPersonFoundOrRefused(value, [&] {
            view.logic().SetVALTag(u"no個人"_s, 0, u"1002"_s);
            view.logic().SetVALTag(u"sz勤務先"_s, 0, value.text);
            view.SetText(u"sz勤務先"_s, u"新しい勤務先"_s);
            QString where;
            view.GtKhFNos(u"sz勤務先"_s, where);
            // The select the person ledger runs for its related-persons question.
            return where.isEmpty() ? QString() : u"Select no個人 From ms個人 Where (no個人<>1002) And ("_s + where + u')';
        });
    }
}

}  // namespace
}  // namespace headertest
