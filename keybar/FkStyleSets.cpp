#include "keybar/FkStyleSets.h"

#include "keybar/FkModule.h"
#include "keybar/Fkey.h"

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

namespace {

const DispatchTable<IFkStyleSets> &dispatchTable()
{
    using I = IFkStyleSets;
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

FkStyleSets::FkStyleSets(Fkey *control) : FkCollection(FkModule::instance().lock(), control) {}

HRESULT FkStyleSets::GetIDsOfNames(const QString &name, DispId *id)
{
    return dispatchTable().idOfName(name, id);
}

HRESULT FkStyleSets::Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result)
{
    return dispatchTable().invoke(*this, id, kind, arguments, result);
}

void FkStyleSets::initElement(FkStyleSet &set)
{
    const ComPtr<IFontDisp> ambientFont = control() ? control()->ambientFont() : nullptr;
    set.InitStyleSet(this, ambientFont.get());
}

void FkStyleSets::releaseElement(FkStyleSet &set)
{
    set.detachCollection();
    set.setWindow(nullptr);
    if (control())
        control()->forgetStyleSet(&set);
}

}  // namespace keybar
