// The hardware side of the simulated desktop: plugging and unplugging virtual cards, with
// the device-change broadcasts Windows sends to top-level windows, and the accounting that
// lets tests prove no device handle or information set is left behind.
#pragma once

#include "card/VirtualCard.h"
#include "platform/host/wintypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace host {

// What top-level windows hear of plugging and unplugging. By default only
// DBT_DEVNODES_CHANGED, which is all Windows sends to a program that registered for
// nothing. DevnodeEvents adds arrival, query-remove, remove-pending and remove-complete,
// each with a DEV_BROADCAST_DEVNODE naming the card.
enum class DeviceBroadcasts { DevnodesChanged, DevnodeEvents };
void setDeviceBroadcasts(DeviceBroadcasts broadcasts);

// Plugs a card; it appears in enumeration after the cards plugged before it. Returns its
// devnode. Devnodes count up from 1 after a reset, but nothing should rely on that: tests
// can move the next one (to 0, say, as Wine numbers its first device).
DWORD plugCard(const VirtualCard& card);
DWORD plugCard(CardPreset preset);
void setNextDevnode(DWORD devnode);

// A polite removal asks top-level windows first (with DevnodeEvents) and is refused by any
// that answers BROADCAST_QUERY_DENY; a surprise removal cannot be refused. Returns whether
// the card is gone. Open handles to it stay open, and their requests fail.
enum class Removal { Polite, Surprise };
bool unplugCard(DWORD devnode, Removal removal = Removal::Polite);

// A volume (a drive letter) going away, as Windows tells every top-level window without
// being asked: a DEV_BROADCAST_VOLUME with the drive's bit in its unit mask (16 for E:),
// whose mask sits where a devnode event has its devnode. Politely, the windows are asked
// first; returns whether none refused.
bool removeVolume(DWORD unitMask, Removal removal = Removal::Polite);

// The devnodes of the cards plugged now, in enumeration order.
std::vector<DWORD> pluggedCards();
bool isPlugged(DWORD devnode);

// The card with that devnode, plugged or unplugged since the last reset, or null: tests
// switch its faults and read its request log through here.
VirtualCard* card(DWORD devnode);

// The interface path the setup API reports for that card ("" for none).
std::string interfacePath(DWORD devnode);

size_t openDeviceHandles();
size_t openDeviceInfoSets();

} // namespace host
