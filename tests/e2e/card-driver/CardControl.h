/* The requests a test's control tool sends to the virtual card's driver, through a device
 * of the driver's own that is not the card: \\.\VelmarCardTest. Shared by the driver and the
 * tool, both test instruments; the control panel knows nothing of them. */
#ifndef VELMAR_CARD_CONTROL_H
#define VELMAR_CARD_CONTROL_H

/* CTL_CODE(FILE_DEVICE_UNKNOWN, 0x800 + n, METHOD_BUFFERED, FILE_ANY_ACCESS) */
#define CARD_CONTROL_CODE(n) ((0x22u << 16) | ((0x800u + (n)) << 2))

enum {
    CARD_CONTROL_LOAD_RECORD = CARD_CONTROL_CODE(0), /* no buffers: reads the record file */
    CARD_CONTROL_SET_FAULTS = CARD_CONTROL_CODE(1),  /* in: a 32-bit mask of CardFaultBit */
    CARD_CONTROL_UNPLUG = CARD_CONTROL_CODE(2),      /* no buffers */
    CARD_CONTROL_PLUG = CARD_CONTROL_CODE(3),        /* no buffers */
    CARD_CONTROL_GET_STATE = CARD_CONTROL_CODE(4),   /* out: the card's record */
};

/* The driver's folder in the prefix: the record it starts with (and loads again when told),
 * the records written to it, and one line per request. */
#define CARD_FOLDER_DOS "C:\\velmar-card"
#define CARD_FOLDER_NT L"\\??\\C:\\velmar-card"
#define CARD_RECORD_FILE L"\\record.bin"
#define CARD_WRITES_FILE L"\\writes.bin"
#define CARD_REQUESTS_FILE L"\\requests.log"

#define CARD_CONTROL_DEVICE L"\\Device\\VelmarCardTest"
#define CARD_CONTROL_LINK L"\\??\\VelmarCardTest"
#define CARD_CONTROL_PATH "\\\\.\\VelmarCardTest"

#endif
