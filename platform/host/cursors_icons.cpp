// The shared cursors and icons of the simulated desktop: the system's, named by their
// IDC_ and IDI_ identifiers, and the program's own icon. Each is one object whose address
// is its handle, stable for the run, as Windows hands out the same shared handle to every
// LoadCursorA or LoadIconA of one resource.
#include "platform/host/menus.h"

#include "platform/host/HostShell.h"
#include "platform/host/user32_internal.h"

namespace host {

namespace {

struct SharedImage {
    LPCSTR name;
    bool fromModule;
};

// The identifier of the program's own icon in its resources.
constexpr WORD kModuleIcon = 101;

const SharedImage kCursors[] = {
    {IDC_ARROW, false},    {IDC_IBEAM, false},  {IDC_WAIT, false},        {IDC_CROSS, false},
    {IDC_UPARROW, false},  {IDC_SIZE, false},   {IDC_ICON, false},        {IDC_SIZENWSE, false},
    {IDC_SIZENESW, false}, {IDC_SIZEWE, false}, {IDC_SIZENS, false},      {IDC_SIZEALL, false},
    {IDC_NO, false},       {IDC_HAND, false},   {IDC_APPSTARTING, false}, {IDC_HELP, false}};
const SharedImage kIcons[] = {{IDI_APPLICATION, false}, {IDI_HAND, false},
                              {IDI_QUESTION, false},    {IDI_EXCLAMATION, false},
                              {IDI_ASTERISK, false},    {IDI_WINLOGO, false},
                              {IDI_SHIELD, false},      {MAKEINTRESOURCEA(kModuleIcon), true}};

UINT resourceOf(LPCSTR name) {
    return static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
}

template <size_t N>
const SharedImage* findShared(const SharedImage (&images)[N], const void* handle) {
    for (const SharedImage& image : images)
        if (&image == handle)
            return &image;
    return nullptr;
}

template <size_t N>
void* loadShared(const SharedImage (&images)[N], HINSTANCE instance, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    bool fromModule = instance != nullptr;
    if (fromModule && instance != GetModuleHandleA(nullptr)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    for (const SharedImage& image : images)
        if (resourceOf(image.name) == resourceOf(name) && image.fromModule == fromModule)
            return const_cast<SharedImage*>(&image);
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

} // namespace

// ---- HostShell: cursors and icons ----

UINT cursorResource(HCURSOR cursor) {
    const SharedImage* image = findShared(kCursors, cursor);
    return image ? resourceOf(image->name) : 0;
}

UINT iconResource(HICON icon) {
    const SharedImage* image = findShared(kIcons, icon);
    return image ? resourceOf(image->name) : loadedIconResource(icon);
}

bool isModuleIcon(HICON icon) {
    const SharedImage* image = findShared(kIcons, icon);
    return image ? image->fromModule : loadedIconResource(icon) != 0;
}

} // namespace host

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    return static_cast<HCURSOR>(host::loadShared(host::kCursors, instance, name));
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    return host::detail::setCurrentCursor(cursor);
}

HCURSOR WINAPI GetCursor() {
    return host::detail::currentCursor();
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    return static_cast<HICON>(host::loadShared(host::kIcons, instance, name));
}
