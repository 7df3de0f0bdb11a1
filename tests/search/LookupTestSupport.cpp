/*
 * Prepares the local tables, the registration of the number table and the field relations that the
 * lookup tests read, and afterwards unloads the dialogs and clears the shared menus and relations
 * so that the next test inherits none of them.
 */
#include "tests/search/LookupTestSupport.h"

#include "search/s_Date.h"
#include "search/s_Snsh.h"

#include "core/Sys.h"

namespace lookup_test {

void LookupTest::SetUp()
{
    // The local copies the lookups read: the staff, and a table with a number key.
    QStringList local{
        QStringLiteral("Create Table ms番号 (no番号 Long Not Null Primary Key, sz番号 Text(20))"),
        QStringLiteral("Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) "
                       "Values ('ms番号', 'no番号', 'no番号,sz番号', 'sz番号', 99)")};
    // Keys 1 to 4 get the names "a" to "d": key 3 gives u'a' + 2, which is "c".
    for (int key = 1; key <= 4; ++key)
        local << QStringLiteral("Insert Into ms番号 Values (%1, '%2')").arg(key).arg(QChar(u'a' + key - 1));
    const char16_t *staff[] = {u"佐伯　美紀", u"大島　拓海", u"三宅　茂", u"片山　玲奈", u"堀内　浩二"};
    // Codes run from "01" to "05" with sort values 10 to 50, so grid row 3 is code "03".
    for (int i = 0; i < 5; ++i)
        local << QStringLiteral("Insert Into ms担当 (sk担当, sz担当, gs並順) Values ('0%1', '%2', %3)")
                     .arg(i + 1)
                     .arg(QString::fromUtf16(staff[i]))
                     .arg((i + 1) * 10);
    start(query_test::Naming::Prefixed, query_test::Main::LessonFile, local);
    Sys::sFdRel = QStringLiteral("bo喪中>sa喪中:喪中/sz個人>sa個人:個人名・かな/sk担当>sz担当:担当/");
}

// Every test starts with dialogs made afresh.
void LookupTest::TearDown()
{
    search::s_Snsh::unload();
    search::s_Date::unload();
    services::setPopupMenus(nullptr);
    Sys::sFdRel.clear();
}

}  // namespace lookup_test
