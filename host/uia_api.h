// UI Automation's provider and client pieces that MinGW-w64's headers leave out: the control
// patterns the menu implements, the entry points of uiautomationcore.dll beyond a provider's
// first few, and their identifiers. uiautomationcore.dll comes with no MinGW import library, so
// its functions are looked up when it is loaded (UiaLibrary); a system without it has no reader.
#pragma once

#include <windows.h>

#include <ole2.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>
// Not uiautomationcoreapi.h: C++ cannot read it (a parameter there is named "new").

namespace host {

struct ISelectionProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL* pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL* pRetVal) = 0;
};

struct ISelectionItemProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Select() = 0;
  virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** pRetVal) = 0;
};

struct IInvokeProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};

namespace uia {

inline constexpr LONG rootObjectId = -25;      // WM_GETOBJECT's object id for UI Automation
inline constexpr int appendRuntimeId = 3;      // a runtime id's first part: the fragment root's own follows
inline constexpr LONG cultureSpanish = 0x0c0a; // es-ES
inline constexpr HRESULT elementNotAvailable = HRESULT(0x80040201); // UIA_E_ELEMENTNOTAVAILABLE
inline constexpr HRESULT invalidOperation = HRESULT(0x80131509);    // UIA_E_INVALIDOPERATION

// Events and control types, which MinGW's uiautomationclient.h does not name.
inline constexpr EVENTID structureChangedEvent = 20002;
inline constexpr EVENTID propertyChangedEvent = 20004;
inline constexpr EVENTID focusChangedEvent = 20005;
inline constexpr EVENTID invokedEvent = 20009;
inline constexpr EVENTID elementSelectedEvent = 20012;
inline constexpr CONTROLTYPEID imageControl = 50006;
inline constexpr CONTROLTYPEID menuControl = 50009;
inline constexpr CONTROLTYPEID menuItemControl = 50011;
inline constexpr CONTROLTYPEID textControl = 50020;
inline constexpr CONTROLTYPEID windowControl = 50032;
inline constexpr CONTROLTYPEID paneControl = 50033;

DECLARE_HANDLE(HNode);
DECLARE_HANDLE(HPattern);
DECLARE_HANDLE(HEvent);

enum StructureChangeType : int { childAdded = 0, childRemoved = 1, childrenInvalidated = 2 };
enum TreeScope : int { element = 1, children = 2, descendants = 4, subtree = 7 };
enum ConditionType : int { conditionTrue = 0, conditionFalse = 1, conditionProperty = 2 };
enum EventArgsType : int { simple = 0, propertyChanged = 1, structureChanged = 2 };

struct Condition {
  ConditionType type;
};
struct CacheRequest {
  Condition* viewCondition;
  TreeScope scope;
  PROPERTYID* properties;
  int propertyCount;
  PATTERNID* patterns;
  int patternCount;
  int elementMode; // AutomationElementMode: 1, full
};
struct EventArgs {
  EventArgsType type;
  int eventId;
};
struct PropertyChangedEventArgs {
  EventArgsType type;
  int eventId;
  PROPERTYID propertyId;
  VARIANT oldValue;
  VARIANT newValue;
};
using EventCallback = void WINAPI(EventArgs* args, SAFEARRAY* requested, BSTR treeStructure);

// uiautomationcore.dll's entry points, null where this system's copy lacks one.
struct Library {
  HMODULE dll = nullptr;
  // A provider's.
  LRESULT(WINAPI* ReturnRawElementProvider)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*) = nullptr;
  HRESULT(WINAPI* HostProviderFromHwnd)(HWND, IRawElementProviderSimple**) = nullptr;
  HRESULT(WINAPI* RaiseAutomationEvent)(IRawElementProviderSimple*, EVENTID) = nullptr;
  HRESULT(WINAPI* RaiseAutomationPropertyChangedEvent)
  (IRawElementProviderSimple*, PROPERTYID, VARIANT, VARIANT) = nullptr;
  HRESULT(WINAPI* RaiseStructureChangedEvent)(IRawElementProviderSimple*, StructureChangeType, int*, int) = nullptr;
  BOOL(WINAPI* ClientsAreListening)() = nullptr;
  HRESULT(WINAPI* DisconnectProvider)(IRawElementProviderSimple*) = nullptr;
  // A client's.
  HRESULT(WINAPI* NodeFromHandle)(HWND, HNode*) = nullptr;
  BOOL(WINAPI* NodeRelease)(HNode) = nullptr;
  HRESULT(WINAPI* GetPropertyValue)(HNode, PROPERTYID, VARIANT*) = nullptr;
  HRESULT(WINAPI* Navigate)(HNode, NavigateDirection, Condition*, CacheRequest*, SAFEARRAY**, BSTR*) = nullptr;
  HRESULT(WINAPI* HUiaNodeFromVariant)(VARIANT*, HNode*) = nullptr;
  HRESULT(WINAPI* AddEvent)
  (HNode, EVENTID, EventCallback*, TreeScope, PROPERTYID*, int, CacheRequest*, HEvent*) = nullptr;
  HRESULT(WINAPI* RemoveEvent)(HEvent) = nullptr;
  HRESULT(WINAPI* GetPatternProvider)(HNode, PATTERNID, HPattern*) = nullptr;
  HRESULT(WINAPI* SelectionItemPatternSelect)(HPattern) = nullptr;
  HRESULT(WINAPI* InvokePatternInvoke)(HPattern) = nullptr;
  BOOL(WINAPI* PatternRelease)(HPattern) = nullptr;

  Library() {
    dll = LoadLibraryW(L"uiautomationcore.dll");
    if (!dll) return;
    find(ReturnRawElementProvider, "UiaReturnRawElementProvider");
    find(HostProviderFromHwnd, "UiaHostProviderFromHwnd");
    find(RaiseAutomationEvent, "UiaRaiseAutomationEvent");
    find(RaiseAutomationPropertyChangedEvent, "UiaRaiseAutomationPropertyChangedEvent");
    find(RaiseStructureChangedEvent, "UiaRaiseStructureChangedEvent");
    find(ClientsAreListening, "UiaClientsAreListening");
    find(DisconnectProvider, "UiaDisconnectProvider");
    find(NodeFromHandle, "UiaNodeFromHandle");
    find(NodeRelease, "UiaNodeRelease");
    find(GetPropertyValue, "UiaGetPropertyValue");
    find(Navigate, "UiaNavigate");
    find(HUiaNodeFromVariant, "UiaHUiaNodeFromVariant");
    find(AddEvent, "UiaAddEvent");
    find(RemoveEvent, "UiaRemoveEvent");
    find(GetPatternProvider, "UiaGetPatternProvider");
    find(SelectionItemPatternSelect, "SelectionItemPattern_Select");
    find(InvokePatternInvoke, "InvokePattern_Invoke");
    find(PatternRelease, "UiaPatternRelease");
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  // Kept loaded to the end: readers may call into the providers until the process ends.

  // What a provider needs to be reached at all.
  bool serves() const { return ReturnRawElementProvider && HostProviderFromHwnd && RaiseAutomationEvent; }

private:
  template <typename F> void find(F*& f, const char* name) {
    f = reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
  }
};

} // namespace uia

} // namespace host

__CRT_UUID_DECL(host::ISelectionProvider, 0xfb8b03af, 0x3bdf, 0x48d4, 0xbd, 0x36, 0x1a, 0x65, 0x79, 0x3b, 0xe1, 0x68)
__CRT_UUID_DECL(host::ISelectionItemProvider, 0x2acad808, 0xb2d4, 0x452d, 0xa4, 0x07, 0x91, 0xff, 0x1a, 0xd1, 0x67,
                0xb2)
__CRT_UUID_DECL(host::IInvokeProvider, 0x54fcb24b, 0xe18e, 0x47a2, 0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2)
