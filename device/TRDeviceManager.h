// Finds the cards' driver interfaces, keeps the devices that opened, chooses the current
// one, and follows cards coming and going through the device-change broadcasts that its
// hidden top-level window receives. Its owner is told to rebuild after every change.
#pragma once

#include "base/TRPtrArray.h"
#include "device/TRDevice.h"
#include "device/TRDeviceListener.h"
#include "platform/win32.h"

class TRDeviceManager {
public:
    // panel is weak: the owner outlives its manager. Registers the window class and creates
    // the hidden window; enumerates nothing yet.
    explicit TRDeviceManager(TRDeviceListener* panel);
    TRDeviceManager(const TRDeviceManager&) = delete;
    TRDeviceManager& operator=(const TRDeviceManager&) = delete;
    // Releases (and so closes) every device and destroys the window; the class stays.
    virtual ~TRDeviceManager();

    // Enumerates the present interfaces and opens those not listed yet. A nonzero filter
    // looks only for that device node; 0 means every device. With removeMissing, listed
    // devices that were not seen are dropped.
    void update(DWORD filter, bool removeMissing);

    TRDevice* findByDevnode(DWORD devnode) const;
    // Closes and drops a listed device; a device this manager does not list is left alone.
    void removeDevice(TRDevice* device);
    void removeByDevnode(DWORD devnode);
    // False exactly when a listed device with that node is open.
    bool allowQueryRemove(DWORD devnode) const;
    // Closes the previous current device. Null is allowed.
    void setCurrent(TRDevice* device);
    // Makes the first listed device current when there is none.
    void selectDefault();
    TRDevice* current() const { return current_; }

    // In the order found; each one was open when it was listed.
    const TRPtrArray& devices() const { return devices_; }
    TRDevice* deviceAt(int index) const;
    // Null when the class could not be registered or the window not created.
    HWND window() const { return window_; }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // True when the event is answered without DefWindowProcA.
    bool onDeviceChange(WPARAM event, LPARAM info, LRESULT& answer);
    // Opens the interface unless its device is listed already; true when it joined the list.
    bool admit(const char* path, DWORD devnode, TRPtrArray& found);
    void tellPanel();

    TRPtrArray devices_;
    TRDevice* current_ = nullptr; // one of devices_, not a counted reference of its own
    TRDeviceListener* panel_;
    HWND window_ = nullptr;
};
