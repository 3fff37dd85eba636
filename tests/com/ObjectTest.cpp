// Reference counting, QueryInterface identity, the class registry and fault
// injection, on two small interfaces of the test's own.
#include <gtest/gtest.h>

#include "platform/com/Bstr.h"
#include "platform/com/Com.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/MonikerObjects.h"
#include "platform/com/Testing.h"
#include "platform/system/Utf16.h"

namespace {

struct IGreeter : IUnknown {
    TONECAST_COM_INTERFACE(IGreeter, "{A1B2C3D4-0000-4000-8000-000000000001}");
    virtual int Greet() = 0;
};
struct ICounter : IUnknown {
    TONECAST_COM_INTERFACE(ICounter, "{A1B2C3D4-0000-4000-8000-000000000002}");
    virtual int Count() = 0;
};
// Nothing here implements this one, so each query for it has to be refused.
struct INever : IUnknown {
    TONECAST_COM_INTERFACE(INever, "{A1B2C3D4-0000-4000-8000-000000000003}");
};

// Each interface brings its own IUnknown base, so a plain conversion to IUnknown would be
// ambiguous. Identity() supplies the one pointer that stands for the object.
class Both : public com::Object<IGreeter, ICounter> {
public:
    int Greet() override { return 1; }
    int Count() override { return 2; }
};

constexpr CLSID kClsidBoth = com::MakeGuid("{A1B2C3D4-0000-4000-8000-0000000000B0}");

// Release returns the count that remains, so the pair reads it and leaves it unchanged. The
// pointer must still hold a live reference.
ULONG RefCount(IUnknown* p) {
    p->AddRef();
    return p->Release();
}

class ComTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before anything is created, so the check in TearDown covers the whole test.
        m_start = com::testing::LiveObjectCount();
        ASSERT_GE(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), 0);
        com::RegisterClassFactory(kClsidBoth, "Both", [](REFIID iid, void** out) {
            // The local pointer holds one reference and QueryInterface adds the caller's. When the
            // local one goes, the caller owns the object alone, or, if the query failed, the
            // object is destroyed.
            com::Ptr<Both> object = com::MakeObject<Both>();
            return object->QueryInterface(iid, out);
        });
    }
    void TearDown() override {
        // Faults are cleared first, so that one set with FailAlways cannot reach the next test.
        com::testing::ClearFaults();
        CoUninitialize();
        EXPECT_EQ(com::testing::LiveObjectCount(), m_start) << "an object was not released";
    }
    long m_start = 0;
};

TEST_F(ComTest, RefCountsFollowEveryHandOff) {
    IGreeter* greeter = nullptr;
    ASSERT_EQ(CoCreateInstance(kClsidBoth, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&greeter)), S_OK);
    EXPECT_EQ(com::testing::LiveObjectCount(), m_start + 1);
    EXPECT_EQ(RefCount(greeter), 1u);

    ICounter* counter = nullptr;
    ASSERT_EQ(greeter->QueryInterface(IID_PPV_ARGS(&counter)), S_OK);
    // Read through greeter although counter was added: both interfaces share one count.
    EXPECT_EQ(RefCount(greeter), 2u);
    EXPECT_EQ(counter->Count(), 2);

    EXPECT_EQ(counter->Release(), 1u);
    EXPECT_EQ(greeter->Release(), 0u);
    EXPECT_EQ(com::testing::LiveObjectCount(), m_start);
}

TEST_F(ComTest, QueryInterfaceKeepsIdentityAndRefusesOthers) {
    com::Ptr<Both> object = com::MakeObject<Both>();
    com::Ptr<IGreeter> greeter;
    com::Ptr<ICounter> counter;
    ASSERT_EQ(object.As(greeter), S_OK);
    ASSERT_EQ(object.As(counter), S_OK);
    com::Ptr<IUnknown> a, b;
    ASSERT_EQ(greeter.As(a), S_OK);
    ASSERT_EQ(counter.As(b), S_OK);
    EXPECT_EQ(a.Get(), b.Get()) << "IUnknown must be the same pointer from every interface";

    // Starts as a non-null value, so the null afterwards proves that a refused query clears the
    // output.
    void* never = reinterpret_cast<void*>(1);
    EXPECT_EQ(object->QueryInterface(INever::kIid, &never), E_NOINTERFACE);
    EXPECT_EQ(never, nullptr);
    EXPECT_EQ(object->QueryInterface(IGreeter::kIid, nullptr), E_POINTER);
    // Five holders: object, greeter, counter, a and b. The refused queries added none.
    EXPECT_EQ(RefCount(object.Get()->Identity()), 5u);
}

TEST_F(ComTest, CreationErrors) {
    void* out = nullptr;
    constexpr CLSID unknown = com::MakeGuid("{A1B2C3D4-0000-4000-8000-0000000000FF}");
    EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC, IGreeter::kIid, &out), REGDB_E_CLASSNOTREG);
    // Serves only as a non-null outer object, which is enough to have the creation refused.
    com::Ptr<Both> outer = com::MakeObject<Both>();
    EXPECT_EQ(CoCreateInstance(kClsidBoth, outer->Identity(), CLSCTX_INPROC, IGreeter::kIid, &out),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(CoCreateInstance(kClsidBoth, nullptr, CLSCTX_INPROC, INever::kIid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    com::testing::UnregisterClass(kClsidBoth);
    EXPECT_EQ(CoCreateInstance(kClsidBoth, nullptr, CLSCTX_INPROC, IGreeter::kIid, &out), REGDB_E_CLASSNOTREG);
    // Brings the class back without its factory being given again, so unregistering only hides it.
    com::testing::RestoreClass(kClsidBoth);
    ASSERT_EQ(CoCreateInstance(kClsidBoth, nullptr, CLSCTX_INPROC, IGreeter::kIid, &out), S_OK);
    // The pointer came back for IGreeter's id, so it has to be cast to that same interface before
    // the release.
    static_cast<IGreeter*>(out)->Release();
}

TEST_F(ComTest, InitialisationIsCountedPerThread) {
    // SetUp initialised once; a second call is S_FALSE and needs its own
    // CoUninitialize, a different model is refused.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    // Two calls for the two that succeeded, the one in SetUp and the S_FALSE above. The refused
    // call counts for nothing.
    CoUninitialize();
    CoUninitialize();
    void* out = nullptr;
    EXPECT_EQ(CoCreateInstance(kClsidBoth, nullptr, CLSCTX_INPROC, IGreeter::kIid, &out), CO_E_NOTINITIALIZED);
    // S_OK instead of S_FALSE shows that the count had reached zero. It also gives the
    // CoUninitialize in TearDown its partner.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
}

TEST_F(ComTest, FaultsReachTheNamedCalls) {
    com::Ptr<Both> object = com::MakeObject<Both>();
    com::Ptr<ICounter> counter;
    // A fault is named by the call, a colon and its target: here the interface, further down the
    // name under which the class was registered.
    com::testing::FailNext("QueryInterface:ICounter", E_OUTOFMEMORY);
    EXPECT_EQ(object.As(counter), E_OUTOFMEMORY);
    EXPECT_EQ(object.As(counter), S_OK) << "a one-shot fault is used up";
    com::Ptr<IGreeter> greeter;
    EXPECT_EQ(object.As(greeter), S_OK) << "only the named interface fails";

    void* out = nullptr;
    com::testing::FailAlways("CoCreateInstance:Both", E_ACCESSDENIED);
    // Run twice to show that this kind of fault is not used up, unlike the one-shot fault above.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(CoCreateInstance(kClsidBoth, nullptr, CLSCTX_INPROC, IGreeter::kIid, &out), E_ACCESSDENIED);
    // The one extra object is the local object made at the top.
    EXPECT_EQ(com::testing::LiveObjectCount(), m_start + 1) << "a refused creation builds nothing";
    com::testing::ClearFaults();
    ASSERT_EQ(CoCreateInstance(kClsidBoth, nullptr, CLSCTX_INPROC, IGreeter::kIid, &out), S_OK);
    static_cast<IGreeter*>(out)->Release();
}

TEST_F(ComTest, MonikerListsBindsAndNames) {
    // Strings have a count of their own, which the object check in TearDown does not cover.
    long strings = com::testing::LiveStringCount();
    std::vector<com::Ptr<IMoniker>> list;
    list.push_back(com::MakeMoniker({{u"FriendlyName", u"Card \u00e9"}}, [](REFIID iid, void** out) {
        // The temporary pointer lasts until the end of this statement, so the reference taken by
        // the query keeps the object alive.
        return com::MakeObject<Both>()->QueryInterface(iid, out);
    }));
    // Has no factory because the test only lists this moniker and never binds it.
    list.push_back(com::MakeMoniker({{u"FriendlyName", u"Other"}}, nullptr));
    com::Ptr<IEnumMoniker> monikers = com::MakeMonikerEnumerator(std::move(list));

    IMoniker* first = nullptr;
    ULONG fetched = 0;
    ASSERT_EQ(monikers->Next(1, &first, &fetched), S_OK);
    IPropertyBag* bag = nullptr;
    ASSERT_EQ(first->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag)), S_OK);
    VARIANT name;
    VariantInit(&name);
    ASSERT_EQ(bag->Read(u"FriendlyName", &name, nullptr), S_OK);
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_EQ(sys::Utf16ToUtf8(name.bstrVal), "Card \xc3\xa9");
    // Counts UTF-16 units, not bytes: the accented letter is one unit here but two bytes in the
    // UTF-8 text above, which has seven.
    EXPECT_EQ(SysStringLen(name.bstrVal), 6u);
    // Frees the string before the variant is used for the next read; otherwise the string count at
    // the end would not match.
    VariantClear(&name);
    EXPECT_EQ(bag->Read(u"Missing", &name, nullptr), E_INVALIDARG);
    bag->Release();

    IGreeter* greeter = nullptr;
    ASSERT_EQ(first->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&greeter)), S_OK);
    EXPECT_EQ(greeter->Greet(), 1);
    greeter->Release();
    first->Release();

    IMoniker* rest[2] = {};
    // Two are asked for and one is left, so S_FALSE comes with a count of 1 and only rest[0] holds
    // a reference to release.
    EXPECT_EQ(monikers->Next(2, rest, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    rest[0]->Release();
    EXPECT_EQ(com::testing::LiveStringCount(), strings);
}

}  // namespace
