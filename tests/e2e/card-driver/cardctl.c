/* cardctl: the tests' hands on the virtual card, run under Wine.
 *
 *   cardctl install INF       create the root device, register it, install its driver
 *   cardctl remove            remove the device (and with it the card)
 *   cardctl unplug | plug     take the card's interface away, or give it back
 *   cardctl record FILE       the card's record becomes FILE's 3540 bytes (kept as the
 *                             driver's record file, which it reads when it starts)
 *   cardctl faults LIST       the faults on, comma-separated (refuse-open, fail-read,
 *                             fail-write, invalid-record, counts-above-limit,
 *                             counts-below-limit, unterminated-names, empty-ranges,
 *                             unknown-display-mode), or "none"
 *   cardctl state FILE        writes the card's record to FILE
 *   cardctl open              opens the card's interface as a program does, reads it
 *                             once and says what became of each (for looking into Wine)
 *
 * Ends with 0 when the order was carried out, 1 otherwise (with the reason on stderr). */
#include <windows.h>

#include <newdev.h>
#include <setupapi.h>
#include <stdio.h>
#include <string.h>

#include "CardControl.h"
#include "CardRecord.h"

/* Ties three things together: install gives it to the device, the INF has to list it for the
   driver to match, and remove finds the device by it. */
#define HARDWARE_ID "Root\\VelmarCard"
/* With DICD_GENERATE_ID this becomes an instance such as ROOT\VELMARCARD\0000. */
#define DEVICE_NAME "VELMARCARD"
/* A device class name is at most 32 characters with its NUL (MAX_CLASS_NAME_LEN). */
#define CLASS_NAME_LENGTH 32

/* Returns 1, so that callers can report and give up in one statement. Call it straight after the
   failing call, before another one replaces the last error. */
static int failed(const char* what) {
    fprintf(stderr, "cardctl: %s (error %lu)\n", what, (unsigned long)GetLastError());
    return 1;
}

static HANDLE open_control(void) {
    return CreateFileA(CARD_CONTROL_PATH, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0,
                       NULL);
}

/* Each order opens and closes its own handle to the control device, so nothing is kept between
   runs. Returns 0 or 1, ready to be the exit code. */
static int order(DWORD code, void* in, DWORD inLength, void* out, DWORD outLength) {
    HANDLE control = open_control();
    if (control == INVALID_HANDLE_VALUE)
        return failed("the card's driver is not there");
    DWORD returned = 0;
    BOOL done = DeviceIoControl(control, code, in, inLength, out, outLength, &returned, NULL);
    CloseHandle(control);
    return done ? 0 : failed("the driver refused the order");
}

/* The driver's control device appears once the device is started. */
static int wait_for_driver(void) {
    /* 200 tries 25 ms apart, so it gives up after about 5 seconds. */
    for (int i = 0; i < 200; ++i) {
        HANDLE control = open_control();
        if (control != INVALID_HANDLE_VALUE) {
            CloseHandle(control);
            return 0;
        }
        Sleep(25);
    }
    return failed("the driver did not start");
}

static int install(const char* inf) {
    char path[MAX_PATH];
    /* The setup calls below want a full path; a bare file name would be looked for in the system's
       INF directories. */
    if (!GetFullPathNameA(inf, sizeof path, path, NULL))
        return failed("no such INF");
    GUID classGuid;
    char className[CLASS_NAME_LENGTH];
    if (!SetupDiGetINFClassA(path, &classGuid, className, sizeof className, NULL))
        return failed("the INF names no device class");
    /* The driver makes its files but not their folder, so the folder has to exist before the
       driver starts. The result is ignored because it may be there already. */
    CreateDirectoryA(CARD_FOLDER_DOS, NULL);

    HDEVINFO set = SetupDiCreateDeviceInfoList(&classGuid, NULL);
    if (set == INVALID_HANDLE_VALUE)
        return failed("no device information set");
    SP_DEVINFO_DATA device;
    memset(&device, 0, sizeof device);
    device.cbSize = sizeof device;
    /* The registry wants a list of strings closed by an empty one. The 15 characters are followed
       by the written NUL and the literal's own, and sizeof counts all 17 bytes. */
    static const char hardwareIds[] = HARDWARE_ID "\0";
    /* Stays 1 unless the last step succeeds. Each step needs the one before it, and all of them
       leave through the one call that frees the set. */
    int result = 1;
    if (!SetupDiCreateDeviceInfoA(set, DEVICE_NAME, &classGuid, NULL, NULL, DICD_GENERATE_ID,
                                  &device))
        failed("the device could not be created");
    else if (!SetupDiSetDeviceRegistryPropertyA(set, &device, SPDRP_HARDWAREID,
                                                (const BYTE*)hardwareIds, sizeof hardwareIds))
        failed("the hardware id could not be set");
    else if (!SetupDiCallClassInstaller(DIF_REGISTERDEVICE, set, &device))
        failed("the device could not be registered");
    else {
        /* Comes after registration, because this call looks for devices already known to the
           system that carry the hardware id. */
        BOOL reboot = FALSE;
        if (!UpdateDriverForPlugAndPlayDevicesA(NULL, HARDWARE_ID, path, INSTALLFLAG_FORCE,
                                                &reboot))
            failed("the driver could not be installed");
        else
            result = wait_for_driver();
    }
    SetupDiDestroyDeviceInfoList(set);
    return result;
}

static int remove_device(void) {
    /* Without DIGCF_PRESENT, so a device that is registered but did not start is found as well. */
    HDEVINFO set = SetupDiGetClassDevsA(NULL, "ROOT", NULL, DIGCF_ALLCLASSES);
    if (set == INVALID_HANDLE_VALUE)
        return failed("no device information set");
    int result = 1;
    SP_DEVINFO_DATA device;
    memset(&device, 0, sizeof device);
    device.cbSize = sizeof device;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &device); ++i) {
        /* Zeroed, and the call is told of two bytes fewer, so the text ends in NULs whatever the
           registry holds. The comparison sees only the first id of the list. */
        char ids[512] = "";
        if (!SetupDiGetDeviceRegistryPropertyA(set, &device, SPDRP_HARDWAREID, NULL, (BYTE*)ids,
                                               sizeof ids - 2, NULL) ||
            _stricmp(ids, HARDWARE_ID) != 0)
            continue;
        /* The loop goes on after a match, so devices left by repeated installs are removed too. */
        result = SetupDiCallClassInstaller(DIF_REMOVE, set, &device) ? 0 : failed("not removed");
    }
    SetupDiDestroyDeviceInfoList(set);
    if (result)
        fprintf(stderr, "cardctl: no card device to remove\n");
    return result;
}

static int read_file(const char* name, void* bytes, DWORD length) {
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return failed("cannot open the record file");
    DWORD read = 0;
    char extra;
    /* The second read proves that the file ends here: at the end it succeeds with 0 bytes. A file
       of 3000 bytes fails the length test, and one of 3541 fails because the extra byte is read. */
    BOOL ok = ReadFile(file, bytes, length, &read, NULL) && read == length &&
              ReadFile(file, &extra, 1, &read, NULL) && read == 0;
    CloseHandle(file);
    if (!ok) {
        fprintf(stderr, "cardctl: a record file holds exactly %d bytes\n", CARD_RECORD_SIZE);
        return 1;
    }
    return 0;
}

static int write_file(const char* name, const void* bytes, DWORD length) {
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return failed("cannot write the file");
    DWORD written = 0;
    /* A write that succeeds but stores fewer bytes counts as a failure. */
    BOOL ok = WriteFile(file, bytes, length, &written, NULL) && written == length;
    CloseHandle(file);
    return ok ? 0 : failed("cannot write the file");
}

static int set_record(const char* name) {
    static CardRecord record;
    /* The file is written before the order is sent, because the order carries no record: the
       driver reads this file itself. With no driver running the order fails, but the file stays
       for the next start. */
    if (read_file(name, record.bytes, CARD_RECORD_SIZE) ||
        write_file(CARD_FOLDER_DOS "\\record.bin", record.bytes, CARD_RECORD_SIZE))
        return 1;
    return order(CARD_CONTROL_LOAD_RECORD, NULL, 0, NULL, 0);
}

/* The words the command line accepts. A new fault bit needs a line here before a test can switch
   it on. */
static const struct {
    const char* name;
    uint32_t bit;
} kFaults[] = {
    {"refuse-open", CARD_REFUSE_OPEN},
    {"fail-read", CARD_FAIL_READ},
    {"fail-write", CARD_FAIL_WRITE},
    {"invalid-record", CARD_INVALID_RECORD},
    {"counts-above-limit", CARD_COUNTS_ABOVE_LIMIT},
    {"counts-below-limit", CARD_COUNTS_BELOW_LIMIT},
    {"unterminated-names", CARD_UNTERMINATED_NAMES},
    {"empty-ranges", CARD_EMPTY_RANGES},
    {"unknown-display-mode", CARD_UNKNOWN_DISPLAY_MODE},
};

/* Builds the whole set and sends it in one order: "fail-read,fail-write" gives 2 | 4 = 6 and
   switches off whatever was on before. One unknown name means that nothing is sent. */
static int set_faults(const char* list) {
    uint32_t faults = 0;
    if (strcmp(list, "none") != 0) {
        /* strtok writes into the text it splits, so it works on a copy. */
        char copy[512];
        snprintf(copy, sizeof copy, "%s", list);
        for (char* name = strtok(copy, ","); name; name = strtok(NULL, ",")) {
            size_t i = 0;
            while (i < sizeof kFaults / sizeof kFaults[0] && strcmp(kFaults[i].name, name) != 0)
                ++i;
            /* The search ran past the last entry, so no name matched. */
            if (i == sizeof kFaults / sizeof kFaults[0]) {
                fprintf(stderr, "cardctl: there is no fault \"%s\"\n", name);
                return 1;
            }
            faults |= kFaults[i].bit;
        }
    }
    return order(CARD_CONTROL_SET_FAULTS, &faults, sizeof faults, NULL, 0);
}

static int get_state(const char* name) {
    static CardRecord record;
    /* The file is written only if the driver answered, so a refused order leaves an older FILE as
       it was. The result is 0 only when both succeed. */
    return order(CARD_CONTROL_GET_STATE, NULL, 0, record.bytes, CARD_RECORD_SIZE) ||
           write_file(name, record.bytes, CARD_RECORD_SIZE);
}

/* {1DF47772-8554-4EC0-9C05-C6366377ACF9} */
static const GUID kCardInterface = {
    0x1DF47772, 0x8554, 0x4EC0, {0x9C, 0x05, 0xC6, 0x36, 0x63, 0x77, 0xAC, 0xF9}};

static int open_card(void) {
    HDEVINFO set =
        SetupDiGetClassDevsA(&kCardInterface, NULL, NULL, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    SP_DEVICE_INTERFACE_DATA data;
    memset(&data, 0, sizeof data);
    data.cbSize = sizeof data;
    /* Only enabled interfaces are listed, so an unplugged card ends here. The first one found is
       taken. */
    if (set == INVALID_HANDLE_VALUE ||
        !SetupDiEnumDeviceInterfaces(set, NULL, &kCardInterface, 0, &data))
        return failed("no card interface");
    /* The detail structure declares room for a single character of the path; the byte array gives
       it the space for a real one. */
    static union {
        SP_DEVICE_INTERFACE_DETAIL_DATA_A detail;
        char bytes[1024];
    } path;
    /* The size of the fixed structure, not of the buffer; the call refuses any other value. The
       buffer's size goes in as an argument. */
    path.detail.cbSize = sizeof path.detail;
    if (!SetupDiGetDeviceInterfaceDetailA(set, &data, &path.detail, sizeof path, NULL, NULL))
        return failed("no interface path");
    SetupDiDestroyDeviceInfoList(set);
    /* Room for the longest path the union can hold plus "\CONTROL" and its NUL, so the name is not
       cut. */
    char name[1100];
    snprintf(name, sizeof name, "%s\\CONTROL", path.detail.DevicePath);
    HANDLE card = CreateFileA(name, GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    /* The error number is printed on success too, where it says nothing about the open. */
    printf("open %s: %s (%lu)\n", name, card == INVALID_HANDLE_VALUE ? "failed" : "done",
           (unsigned long)GetLastError());
    if (card == INVALID_HANDLE_VALUE)
        return 1;
    static CardRecord record;
    DWORD returned = 0;
    /* No input and an output of exactly one record, as the card's check of a request demands. */
    BOOL read = DeviceIoControl(card, CARD_READ_CODE, NULL, 0, record.bytes, CARD_RECORD_SIZE,
                                &returned, NULL);
    printf("read: %s (%lu), %lu bytes\n", read ? "done" : "failed", (unsigned long)GetLastError(),
           (unsigned long)returned);
    CloseHandle(card);
    return read ? 0 : 1;
}

int main(int argc, char** argv) {
    /* An empty verb stands in when there is no argument, so the comparisons below always have a
       string. */
    const char* verb = argc > 1 ? argv[1] : "";
    if (argc == 3 && strcmp(verb, "install") == 0)
        return install(argv[2]);
    if (argc == 2 && strcmp(verb, "remove") == 0)
        return remove_device();
    if (argc == 2 && strcmp(verb, "unplug") == 0)
        return order(CARD_CONTROL_UNPLUG, NULL, 0, NULL, 0);
    if (argc == 2 && strcmp(verb, "plug") == 0)
        return order(CARD_CONTROL_PLUG, NULL, 0, NULL, 0);
    if (argc == 3 && strcmp(verb, "record") == 0)
        return set_record(argv[2]);
    if (argc == 3 && strcmp(verb, "faults") == 0)
        return set_faults(argv[2]);
    if (argc == 3 && strcmp(verb, "state") == 0)
        return get_state(argv[2]);
    if (argc == 2 && strcmp(verb, "open") == 0)
        return open_card();
    /* Reached for an unknown verb and also for a known one with the wrong number of arguments. The
       exit code 2 sets a mistyped command apart from an order that failed. */
    fprintf(stderr, "usage: cardctl install INF | remove | unplug | plug | record FILE |"
                    " faults LIST|none | state FILE | open\n");
    return 2;
}
