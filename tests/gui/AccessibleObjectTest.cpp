// The accessible objects of a dialog's widgets as a careless or hostile client calls them:
// wrong argument types, ids that are not below the object, missing out-pointers, the
// enumerator run past its end, actions on what is disabled. Every call answers with an
// error code and leaves the widgets and the objects' counts as they were.
#include "DialogFixture.h"

#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRGroupBox.h"
#include "gui/TRToggleButton.h"
#include "tests/support/AccessibleWalk.h"

namespace guitest {
namespace {

// The tests share one tree: a group box holding a toggle and a fader, with a combo box beside it,
// all below the dialog whose object is root. TearDown expects root's last Release to return 0, so
// a test must give back each reference it takes on it.
class AccessibleObject : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        makeDialog(TRRect(100, 100, 424, 280), &store);
        box = new TRGroupBox(0, TRRect(10, 10, 200, 200));
        box->setText("Box");
        toggle = new TRToggleButton(0, TRRect(20, 30, 60, 18));
        toggle->setText("Toggle");
        fader = new TRFader(TRRect(20, 60, 30, 100), 0, 10, false, 1);
        fader->setAccessibleName("Level");
        box->addChild(toggle);
        box->addChild(fader);
        dialog->addChild(box);
        combo = new TRComboBox(TRRect(250, 10, 100, 18));
        combo->setAccessibleName("Choice");
        combo->addItem("one");
        combo->addItem("two");
        dialog->addChild(combo);
        root = accwalk::clientObject(hwnd());
        ASSERT_NE(root, nullptr);
    }
    // root is null when SetUp could not get it. It is released before the base class destroys the
    // dialog and checks for leaks.
    void TearDown() override {
        if (root) {
            EXPECT_EQ(root->Release(), 0u);
        }
        DialogTest::TearDown();
    }

    // The caller owns the returned reference and must release it. CHILDID_SELF shows that the name
    // belongs to an object of its own, not to a simple element of its parent. The expectations do
    // not stop the test, so a name that is not found comes back as null.
    IAccessible* object(const char* name) {
        accwalk::Found f = accwalk::find(root, name);
        EXPECT_NE(f.object, nullptr) << name;
        EXPECT_EQ(f.child, CHILDID_SELF) << name;
        return f.object;
    }

    TRGroupBox* box = nullptr;
    TRToggleButton* toggle = nullptr;
    TRFader* fader = nullptr;
    TRComboBox* combo = nullptr;
    IAccessible* root = nullptr;
};

TEST_F(AccessibleObject, ChildArgumentsThatNameNothingBelowAreRefused) {
    IAccessible* group = object("Box");
    VARIANT text;
    text.vt = VT_BSTR;
    text.bstrVal = nullptr;
    BSTR name = nullptr;
    IDispatch* child = nullptr;
    EXPECT_EQ(group->get_accName(text, &name), E_INVALIDARG);
    // The combo box is the group's sibling, not below it; the dialog is above it.
    EXPECT_EQ(group->get_accName(accwalk::childVariant(combo->getId()), &name), E_INVALIDARG);
    EXPECT_EQ(group->get_accChild(accwalk::childVariant(dialog->getId()), &child), E_INVALIDARG);
    EXPECT_EQ(group->get_accChild(accwalk::childVariant(-5), &child), E_INVALIDARG);
    EXPECT_EQ(child, nullptr);
    // A widget below may be named by its id, from any object above it.
    EXPECT_EQ(root->get_accName(accwalk::childVariant(fader->getId()), &name), S_OK);
    EXPECT_EQ(accwalk::narrow(name), "Level");
    SysFreeString(name);
    // The list's items are 1 to the count.
    IAccessible* box = object("Choice");
    VARIANT first;
    ASSERT_EQ(box->accNavigate(NAVDIR_FIRSTCHILD, accwalk::childVariant(CHILDID_SELF), &first),
              S_OK);
    IAccessible* list = nullptr;
    // QueryInterface takes a reference for list before VariantClear drops the one held by the
    // variant, so list stays valid.
    first.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&list));
    VariantClear(&first);
    // The combo box has two items, so 3 is the first id past the end.
    for (LONG bad : {0L + 3, -1L, 0L + 0x40000000})
        EXPECT_EQ(list->get_accChild(accwalk::childVariant(bad), &child),
                  bad == 0 ? S_OK : E_INVALIDARG)
            << bad;
    // S_FALSE accepts the id but says the item has no object of its own; its name is asked of the
    // list, with the id.
    EXPECT_EQ(list->get_accChild(accwalk::childVariant(2), &child), S_FALSE);
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(accwalk::nameOf(list, 2), "two");
    EXPECT_EQ(list->Release(), 0u);
    EXPECT_EQ(box->Release(), 0u);
    EXPECT_EQ(group->Release(), 0u);
}

TEST_F(AccessibleObject, MissingOutPointersAreRefused) {
    const VARIANT self = accwalk::childVariant(CHILDID_SELF);
    // The child id is valid throughout, so E_POINTER can only come from the null out-pointer.
    EXPECT_EQ(root->get_accName(self, nullptr), E_POINTER);
    EXPECT_EQ(root->get_accRole(self, nullptr), E_POINTER);
    EXPECT_EQ(root->get_accChildCount(nullptr), E_POINTER);
    EXPECT_EQ(root->get_accFocus(nullptr), E_POINTER);
    EXPECT_EQ(root->accHitTest(0, 0, nullptr), E_POINTER);
    EXPECT_EQ(root->accLocation(nullptr, nullptr, nullptr, nullptr, self), E_POINTER);
    EXPECT_EQ(root->QueryInterface(IID_IAccessible, nullptr), E_POINTER);
}

TEST_F(AccessibleObject, OneIdentityAndOnlyTheInterfacesItHas) {
    IUnknown* unknown = nullptr;
    IAccessible* acc = nullptr;
    IEnumVARIANT* items = nullptr;
    // COM requires that asking for IUnknown through whichever interface of an object gives the
    // same pointer. The chain goes from IUnknown to IAccessible to IEnumVARIANT and back to
    // compare the two.
    ASSERT_EQ(root->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    ASSERT_EQ(unknown->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&acc)), S_OK);
    ASSERT_EQ(acc->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&items)), S_OK);
    IUnknown* again = nullptr;
    ASSERT_EQ(items->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(again, unknown);
    // Starting from a non-null value proves that the failed call itself wrote the null.
    void* none = reinterpret_cast<void*>(1);
    const IID other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(root->QueryInterface(other, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    again->Release();
    items->Release();
    acc->Release();
    unknown->Release();
}

TEST_F(AccessibleObject, TheEnumeratorStopsAtTheEndAndClonesItsPlace) {
    IEnumVARIANT* items = nullptr;
    ASSERT_EQ(root->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&items)), S_OK);
    VARIANT got[4];
    ULONG fetched = 0;
    // The dialog's children: the group box and the combo box.
    EXPECT_EQ(items->Next(1, got, &fetched), S_OK);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(accwalk::nameOfDispatch(got[0].pdispVal), "Box");
    VariantClear(&got[0]);
    IEnumVARIANT* twin = nullptr;
    // The clone is taken after one of two children was fetched, so it too should stand before the
    // combo box.
    ASSERT_EQ(items->Clone(&twin), S_OK);
    // Four are asked for and one is left: S_FALSE reports the shortfall and fetched how many
    // entries of got were filled.
    EXPECT_EQ(items->Next(4, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(accwalk::nameOfDispatch(got[0].pdispVal), "Choice");
    VariantClear(&got[0]);
    EXPECT_EQ(items->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    // items is at its end by now, yet twin still delivers the second child, so the two positions
    // are independent.
    EXPECT_EQ(twin->Next(1, got, &fetched), S_OK);
    EXPECT_EQ(accwalk::nameOfDispatch(got[0].pdispVal), "Choice");
    VariantClear(&got[0]);
    EXPECT_EQ(twin->Skip(5), S_FALSE);
    EXPECT_EQ(twin->Reset(), S_OK);
    // Skipping exactly the two children succeeds; only going past the end gives S_FALSE.
    EXPECT_EQ(twin->Skip(2), S_OK);
    EXPECT_EQ(twin->Release(), 0u);
    items->Release();
}

TEST_F(AccessibleObject, WhatIsDisabledOrHiddenDoesNothing) {
    IAccessible* check = object("Toggle");
    const VARIANT self = accwalk::childVariant(CHILDID_SELF);
    toggle->setEnabled(false);
    log.clear();
    EXPECT_EQ(check->accDoDefaultAction(self), E_FAIL);
    EXPECT_EQ(check->accSelect(SELFLAG_TAKEFOCUS, self), S_FALSE);
    // The toggle is enabled again while its group is hidden, so the next refusal can only come
    // from the hidden parent.
    box->setVisible(false);
    toggle->setEnabled(true);
    EXPECT_EQ(check->accDoDefaultAction(self), E_FAIL);
    VARIANT state;
    ASSERT_EQ(check->get_accState(self, &state), S_OK);
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_INVISIBLE);
    EXPECT_TRUE(log.only("toggled from toggle").empty());
    box->setVisible(true);
    EXPECT_EQ(check->accDoDefaultAction(self), S_OK);
    // The log was last cleared before the first refusal, so a single call for the whole sequence
    // means that the refused actions recorded nothing.
    EXPECT_EQ(log.calls.size(), 1u) << describe(log.calls);
    EXPECT_EQ(check->Release(), 0u);
}

} // namespace
} // namespace guitest
