/*
 * Turns a bar's key and shift events into report lines and switches its active key set. Each
 * handler works on the bar directly and passes its text to the callback given at construction.
 */
#include "DemoEvents.h"

using namespace com;
using namespace keybar;
using namespace Qt::StringLiterals;

DemoEvents::DemoEvents(IFkey &bar, std::function<void(const QString &)> report) : m_bar(bar), m_report(std::move(report)) {}

HRESULT DemoEvents::FKeyPress(std::int16_t KeyIndex, fkShiftStateConst ShiftState, VariantBool *Handled)
{
    Variant active;
    m_bar.get_ActiveKeySet(&active);
    ComPtr<IFkKeySet> set = queryInterface<IFkKeySet>(active.unknownValue());
    QString key;
    QString caption;
    ComPtr<IFkKeyItem> item;
    if (set && succeeded(set->get_Key(&key)) && succeeded(set->get_FKeyItems(Variant::string(u"F%1"_s.arg(KeyIndex)), item.put())))
        item->get_Caption(&caption);
    // Both %1 marks take the key number, so key 3 in set "C" ends as "C3 抽出". Key and caption go
    // in together, so a percent mark in the key is not taken for a placeholder.
    m_report(u"FKeyPress %1 (shift %2): %3%1 %4"_s.arg(KeyIndex).arg(ShiftState).arg(key, caption));
    *Handled = VariantTrue;
    return S_OK;
}

HRESULT DemoEvents::ShiftStateDown(fkShiftStateConst ShiftState)
{
    activate(ShiftState == fkControl ? u"C"_s : u"F"_s);
    return S_OK;
}

HRESULT DemoEvents::ShiftStateUp(fkShiftStateConst)
{
    activate(u"F"_s);
    return S_OK;
}

void DemoEvents::activate(const QString &keySet)
{
    m_bar.put_ActiveKeySet(Variant::string(keySet));
    m_report(u"key set %1"_s.arg(keySet));
}
