// What the device manager's owner implements: it is told to rebuild after every change of
// the listed devices or of the current one, and asks the manager for the current device.
#pragma once

class TRDeviceListener {
public:
    virtual void rebuild() = 0;

protected:
    // The manager never owns its listener, so it never deletes one through this base.
    virtual ~TRDeviceListener() = default;
};
