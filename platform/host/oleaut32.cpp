// BSTR and VARIANT handling, the interface ids the desktop's COM basics know, and the
// count of the thread's COM apartment.
#include "platform/host/ole_types.h"

#include <cstdlib>
#include <cstring>

// Strings are built as one malloc block, and callers hold a pointer just past its length field;
// SysFreeString and SysStringLen step back through header() to reach the start. VariantClear frees
// strings by the same route and releases interfaces by reference count. The apartment count is
// separate and only decides what CoInitializeEx returns.
const IID IID_NULL = {0x00000000, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 0}};
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IEnumVARIANT = {0x00020404, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

// The block behind a BSTR: the byte length, then the characters and a NUL.
uint32_t* header(BSTR text) {
    // Callers check for null first, since stepping back from null gives no valid block.
    return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(text) - sizeof(uint32_t));
}

} // namespace

BSTR WINAPI SysAllocStringLen(const OLECHAR* text, UINT length) {
    const size_t bytes = static_cast<size_t>(length) * sizeof(OLECHAR);
    // For length 3 this is 4 + 6 + 2 = 12 bytes; the header stores 6, which SysStringLen halves
    // back to 3.
    auto* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    const uint32_t stored = static_cast<uint32_t>(bytes);
    std::memcpy(block, &stored, sizeof stored);
    auto* characters = reinterpret_cast<OLECHAR*>(block + sizeof(uint32_t));
    // Null text still yields a string of the full length, zero-filled.
    if (text)
        std::memcpy(characters, text, bytes);
    else
        std::memset(characters, 0, bytes);
    characters[length] = 0;
    return characters;
}

BSTR WINAPI SysAllocString(const OLECHAR* text) {
    if (!text)
        return nullptr;
    // Stops at the first NUL, so text with embedded NULs needs SysAllocStringLen.
    UINT length = 0;
    while (text[length])
        ++length;
    return SysAllocStringLen(text, length);
}

void WINAPI SysFreeString(BSTR text) {
    if (text)
        std::free(header(text));
}

UINT WINAPI SysStringLen(BSTR text) {
    return text ? *header(text) / sizeof(OLECHAR) : 0;
}

namespace {

int apartmentEntries = 0;

} // namespace

HRESULT WINAPI CoInitializeEx(LPVOID, DWORD) {
    return apartmentEntries++ == 0 ? S_OK : S_FALSE;
}

void WINAPI CoUninitialize() {
    // A surplus call is ignored, so the next CoInitializeEx still finds 0 and returns S_OK.
    if (apartmentEntries > 0)
        --apartmentEntries;
}

void WINAPI VariantInit(VARIANT* v) {
    // Only the tag is set; nothing the variant held is freed.
    if (v)
        v->vt = VT_EMPTY;
}

HRESULT WINAPI VariantClear(VARIANT* v) {
    if (!v)
        return E_INVALIDARG;
    switch (v->vt) {
    case VT_BSTR:
        SysFreeString(v->bstrVal);
        break;
    case VT_DISPATCH:
        if (v->pdispVal)
            v->pdispVal->Release();
        break;
    case VT_UNKNOWN:
        if (v->punkVal)
            v->punkVal->Release();
        break;
    default:
        break;
    }
    // Emptying the tag keeps a second VariantClear from freeing or releasing the same value again.
    v->vt = VT_EMPTY;
    return S_OK;
}
