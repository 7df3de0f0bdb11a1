#include "keybar/FkKeySets.h"

#include "keybar/FkModule.h"
#include "keybar/Fkey.h"

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

namespace {

const DispatchTable<IFkKeySets> &dispatchTable()
{
    using I = IFkKeySets;
    static const DispatchTable<I> table = DispatchTable<I>()
        .get(u"Item"_s, 0, &I::get_Item)
        .get(u"Count"_s, 1, &I::get_Count)
        .get(u"_NewEnum"_s, -4, &I::get_NewEnum)
        .method(u"_okv"_s, 5, &I::okv)
        .method(u"Add"_s, 6, &I::Add, {Variant::i4(-1)})
        .method(u"Remove"_s, 7, &I::Remove)
        .method(u"Clear"_s, 8, &I::Clear);
    return table;
}

}  // namespace

FkKeySets::FkKeySets(Fkey *control) : FkCollection(FkModule::instance().lock(), control) {}

HRESULT FkKeySets::GetIDsOfNames(const QString &name, DispId *id)
{
    return dispatchTable().idOfName(name, id);
}

HRESULT FkKeySets::Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result)
{
    return dispatchTable().invoke(*this, id, kind, arguments, result);
}

void FkKeySets::initElement(FkKeySet &set)
{
    set.InitKeyItems();
}

void FkKeySets::releaseElement(FkKeySet &set)
{
    set.cleanup();
    set.setWindow(nullptr);
    if (control())
        control()->forgetKeySet(&set);
}

}  // namespace keybar
