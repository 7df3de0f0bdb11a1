/*
 * Checks the object model: reference counting and identity, creation through a class factory,
 * calls by name and number, and event sinks. TestObject's late-bound calls go through one static
 * table that maps names to numbers and numbers to members. Outer aggregates such an object, so
 * that interface requests to it reach the inner one. Object lifetimes are observed through the
 * module lock count, which the tests compare with its value at their start because it is shared.
 */
#include "TestObjects.h"

#include "platform/com/ConnectionPoint.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

namespace comtest {

using namespace Qt::StringLiterals;

namespace {

// Built on the first call and kept for the rest of the run. The numbers are the ids callers pass
// to Invoke. The default of Join belongs to its first parameter, the repeat count; the text has
// none. Self has no setter.
const DispatchTable<ITestObject> &table()
{
    static const DispatchTable<ITestObject> t = DispatchTable<ITestObject>()
        .property(u"Width"_s, 1, &ITestObject::get_Width, &ITestObject::put_Width)
        .method(u"Join"_s, 2, &ITestObject::Join, {Variant::i4(2)})
        .get(u"Self"_s, 3, &ITestObject::get_Self);
    return t;
}

}  // namespace

HRESULT TestObject::GetIDsOfNames(const QString &name, DispId *id)
{
    return table().idOfName(name, id);
}

// Uses the same table as GetIDsOfNames, so an id found by name is valid here.
HRESULT TestObject::Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result)
{
    return table().invoke(*this, id, kind, arguments, result);
}

namespace {

// An outer object that aggregates a TestObject and answers for it.
class Outer final : public Object<ITestSink> {
public:
    HRESULT Ping(int *) override { return S_OK; }
    ComPtr<IUnknown> inner;

protected:
    // The object's own sink interface is answered by the base class, and other identifiers are
    // passed on to the inner object. If there is none, or it refuses, the null pointer says the
    // interface is not available.
    void *findInterface(const Guid &interfaceId) override
    {
        void *found = nullptr;
        if (interfaceId == ITestSink::iid)
            return Object::findInterface(interfaceId);
        if (inner && succeeded(inner->QueryInterface(interfaceId, &found)))
            static_cast<IUnknown *>(static_cast<ITestObject *>(found))->Release();  // counted again by the caller's look-up
        return found;
    }
};

TEST(Object, AnswersTheSameIdentityFromEveryInterfaceAndDiesWithItsLastReference)
{
    const long before = testModuleLock().count();
    {
        // The block makes the three pointers go out of scope before the final count is taken.
        ComPtr<TestObject> object = make<TestObject>();
        ComPtr<ITestObject> typed = queryInterface<ITestObject>(static_cast<ITestObject *>(object.get()));
        ComPtr<IDispatch> dispatch = queryInterface<IDispatch>(typed.get());
        ASSERT_TRUE(typed && dispatch);
        // COM identity is the IUnknown pointer: two interfaces belong to the same object exactly
        // when these are equal.
        EXPECT_EQ(identity(typed.get()), identity(dispatch.get()));
        EXPECT_FALSE(queryInterface<ITestSink>(typed.get()));
        // The lock counts objects, not references: three pointers to one object add 1.
        EXPECT_EQ(testModuleLock().count(), before + 1);
    }
    EXPECT_EQ(testModuleLock().count(), before);
}

TEST(ClassFactory, AggregatedObjectsOfferOnlyTheirOwnUnknownAndShareTheOutersIdentity)
{
    ComPtr<ClassFactory<TestObject>> factory = make<ClassFactory<TestObject>>(testModuleLock());
    ComPtr<Outer> outer = make<Outer>();
    // A plain pointer that holds no reference; it is valid as long as outer lives.
    IUnknown *outerUnknown = outer->innerUnknown();
    ComPtr<ITestObject> refused;
    // An outer object may ask for nothing but IUnknown at creation, because it needs the inner
    // object's own unknown to control its lifetime. Asking for ITestObject is refused.
    EXPECT_EQ(factory->CreateInstance(outerUnknown, ITestObject::iid, reinterpret_cast<void **>(refused.put())), CLASS_E_NOAGGREGATION);

    // Storing the result in outer->inner is what makes the look-up on outer below succeed.
    ASSERT_EQ(factory->CreateInstance(outerUnknown, IUnknown::iid, reinterpret_cast<void **>(outer->inner.put())), S_OK);
    ComPtr<ITestObject> typed = queryInterface<ITestObject>(outerUnknown);
    ASSERT_TRUE(typed);
    // The interface comes from the inner object, but asking it for its identity leads back to the
    // outer one.
    EXPECT_EQ(identity(typed.get()).get(), outerUnknown);
    typed->put_Width(7);
    std::int16_t width = 0;
    typed->get_Width(&width);
    EXPECT_EQ(width, 7);
    // The interface points into the inner object, so it is let go before the inner object is.
    typed.reset();
    outer->inner.reset();
}

TEST(ClassFactory, AFailingFinalConstructionDestroysTheObjectAndReturnsItsError)
{
    const long before = testModuleLock().count();
    ComPtr<ClassFactory<TestObject>> factory = make<ClassFactory<TestObject>>(testModuleLock());
    // The flag is static and affects each TestObject made while it is set, so it is cleared
    // straight after the one call that needs it.
    TestObject::failConstruction = true;
    ComPtr<ITestObject> object;
    EXPECT_EQ(factory->CreateInstance(nullptr, ITestObject::iid, reinterpret_cast<void **>(object.put())), E_OUTOFMEMORY);
    TestObject::failConstruction = false;
    EXPECT_FALSE(object);
    // The half-built object must have given back its lock. The factory, still alive here, does not
    // count either; LockServer is what adds to the count.
    EXPECT_EQ(testModuleLock().count(), before);
    factory->LockServer(true);
    EXPECT_EQ(testModuleLock().count(), before + 1);
    factory->LockServer(false);
}

TEST(DispatchTable, CallsMembersByNumberWithConvertedArgumentsAndDefaults)
{
    ComPtr<TestObject> object = make<TestObject>();
    DispId id = 0;
    // Names are found without regard to case.
    EXPECT_EQ(object->GetIDsOfNames(u"wIDTH"_s, &id), S_OK);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(object->GetIDsOfNames(u"Height"_s, &id), DISP_E_UNKNOWNNAME);

    // The setter takes a 16-bit number, so the table converts the text "12" before the call.
    const Variant textWidth = Variant::string(u"12"_s);
    EXPECT_EQ(object->Invoke(1, InvokeKind::PropertyPut, std::span(&textWidth, 1), nullptr), S_OK);
    EXPECT_EQ(object->width, 12);
    // 70000 is above 32767, the largest 16-bit value. The conversion fails before the setter runs,
    // and the getter below still returns 12.
    const Variant tooWide = Variant::i4(70000);
    EXPECT_EQ(object->Invoke(1, InvokeKind::PropertyPut, std::span(&tooWide, 1), nullptr), DISP_E_OVERFLOW);
    Variant result;
    ASSERT_EQ(object->Invoke(1, InvokeKind::PropertyGet, {}, &result), S_OK);
    EXPECT_EQ(result.type(), VT_I2);
    EXPECT_EQ(result.integerValue(), 12);

    // The missing first argument is replaced by the default 2, so "ab" is joined twice to "abab".
    const std::vector<Variant> withDefault = {Variant::missing(), Variant::string(u"ab"_s)};
    ASSERT_EQ(object->Invoke(2, InvokeKind::Method, withDefault, &result), S_OK);
    EXPECT_EQ(result.stringValue(), u"abab"_s);
    const std::vector<Variant> withoutText = {Variant::i4(3)};
    EXPECT_EQ(object->Invoke(2, InvokeKind::Method, withoutText, &result), DISP_E_PARAMNOTFOUND);
    const std::vector<Variant> tooMany = {Variant::i4(1), Variant::string(u"x"_s), Variant::i4(1)};
    EXPECT_EQ(object->Invoke(2, InvokeKind::Method, tooMany, &result), DISP_E_BADPARAMCOUNT);

    ASSERT_EQ(object->Invoke(3, InvokeKind::PropertyGet, {}, &result), S_OK);
    EXPECT_EQ(result.type(), VT_DISPATCH);
    EXPECT_EQ(identity(result.unknownValue()), identity(static_cast<ITestObject *>(object.get())));
    // A known number without a setter and an unknown number, 9, give the same error.
    EXPECT_EQ(object->Invoke(3, InvokeKind::PropertyPut, std::span(&textWidth, 1), nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(object->Invoke(9, InvokeKind::PropertyGet, {}, &result), DISP_E_MEMBERNOTFOUND);
}

// Keeps a reference to the log, so the vector has to outlive the sink.
class CountingSink final : public Object<ITestSink> {
public:
    explicit CountingSink(std::vector<int> &log, int name) : m_log(log), m_name(name) {}
    HRESULT Ping(int *count) override
    {
        m_log.push_back(m_name);
        ++*count;
        // Runs after the sink has logged and counted itself, so a callback that disconnects it
        // does not lose the entry.
        if (onPing)
            onPing();
        return S_OK;
    }
    std::function<void()> onPing;

private:
    std::vector<int> &m_log;
    int m_name;
};

TEST(ConnectionPoint, CallsSinksInConnectionOrderWithOneSharedArgument)
{
    ComPtr<ConnectionPoint<ITestSink>> point = make<ConnectionPoint<ITestSink>>();
    std::vector<int> log;
    ComPtr<CountingSink> first = make<CountingSink>(log, 1);
    ComPtr<CountingSink> second = make<CountingSink>(log, 2);
    ComPtr<CountingSink> third = make<CountingSink>(log, 3);
    std::uint32_t cookies[3] = {};
    // The second sink is connected first, so the expected log 2, 1, 3 follows the connection order
    // and neither the names nor the array positions.
    ASSERT_EQ(point->Advise(static_cast<ITestSink *>(second.get()), &cookies[1]), S_OK);
    ASSERT_EQ(point->Advise(static_cast<ITestSink *>(first.get()), &cookies[0]), S_OK);
    ASSERT_EQ(point->Advise(static_cast<ITestSink *>(third.get()), &cookies[2]), S_OK);
    // A sink that disconnects itself and another one meanwhile: this round still reaches all.
    second->onPing = [&] {
        point->Unadvise(cookies[1]);
        point->Unadvise(cookies[2]);
    };
    int count = 0;
    // Each sink gets the address of the same variable, as with a by-reference event argument, so
    // one sees what those before it have added.
    point->forEach([&](ITestSink &sink) { sink.Ping(&count); });
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(count, 3);
    log.clear();
    // The two disconnections take effect from the next round on, where the first sink is left
    // alone.
    point->forEach([&](ITestSink &sink) { sink.Ping(&count); });
    EXPECT_EQ(log, (std::vector<int>{1}));
    // The cookie was used up inside the callback; giving it back a second time is reported as an
    // error.
    EXPECT_EQ(point->Unadvise(cookies[1]), CONNECT_E_NOCONNECTION);
    point->Unadvise(cookies[0]);
    second->onPing = nullptr;
}

TEST(ConnectionPoint, RefusesASinkWithoutItsInterface)
{
    ComPtr<ConnectionPoint<ITestSink>> point = make<ConnectionPoint<ITestSink>>();
    ComPtr<TestObject> notASink = make<TestObject>();
    std::uint32_t cookie = 0;
    // Advise accepts the pointer as a plain unknown and asks it for the sink interface itself, so
    // a wrong object is refused at connection time and not at the first event.
    EXPECT_EQ(point->Advise(static_cast<ITestObject *>(notASink.get()), &cookie), CONNECT_E_CANNOTCONNECT);
}

}  // namespace
}  // namespace comtest
