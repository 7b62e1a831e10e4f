/* The virtual Velmar card: a root-enumerated WDM driver that Wine loads like a real card's
 * driver. It registers the card's device interface, answers the read and the write request
 * with the record it holds (CardRecord.c), and keeps for the tests every record written to
 * it and a line for every request. A second device of its own, \Device\VelmarCardTest,
 * takes the tests' orders: load the record file again, switch faults, unplug, plug. */
#include <ntifs.h>

#include "CallerMemory.h"
#include "CardControl.h"
#include "CardRecord.h"

/* {1DF47772-8554-4EC0-9C05-C6366377ACF9}, the card's interface class. */
static const GUID kCardInterface = {
    0x1DF47772, 0x8554, 0x4EC0, {0x9C, 0x05, 0xC6, 0x36, 0x63, 0x77, 0xAC, 0xF9}};

/* An interface class of the test card alone, switched on and off once the card's path is in
 * place: Wine broadcasts DBT_DEVNODES_CHANGED when the card's interface is switched on, which
 * may reach a program before the path is redirected; this second change tells it again. */
static const GUID kNudgeInterface = {
    0x6B2B6D36, 0x1C59, 0x4C43, {0x9F, 0x0E, 0x3C, 0x1D, 0x0C, 0x5E, 0x7A, 0x11}};

/* Lives in the function device's extension: IoCreateDevice allocates it and IoDeleteDevice frees
   it. A pointer to it is therefore good only until the end of the remove request, which is why
   g.card is cleared under the lock before that. */
typedef struct Card {
    PDEVICE_OBJECT self;  /* the function device, named, opened through CONTROL */
    PDEVICE_OBJECT lower; /* the root enumerator's device below it */
    /* The buffer is allocated by IoRegisterDeviceInterface and freed with RtlFreeUnicodeString on
       removal. */
    UNICODE_STRING link;  /* the interface's symbolic link */
    UNICODE_STRING nudge; /* the second interface's */
    BOOLEAN registered;
    /* TRUE once the interface is on and its path is in place; it makes a second plug or unplug do
       nothing and add no line. */
    BOOLEAN plugged;
    /* Held open for the life of the card: the directory is not permanent, so it goes when its last
       handle is closed. Non-NULL also means the directory has already been made. */
    HANDLE folder; /* the object directory the interface's link points at */
} Card;

/* One card per driver; the tests' orders and the requests are served one at a time. */
static struct {
    PDEVICE_OBJECT control;
    Card* card;
    /* Guards everything below it and g.card, and keeps the lines of the request log in the order
       in which the requests were served. */
    KMUTEX lock;
    /* Belongs to the driver and not to a Card, so faults stay on when the card is removed and
       added again. */
    uint32_t faults;
    CardRecord state;
    /* Working copies for serve_card. They are static because records of 3540 bytes are too much
       for a small kernel stack, and so they may be used only under the lock. */
    CardRecord handed;
    CardRecord reply;
} g;

/* The directory the interface's link is made to name, and the link inside it. Wine opens
 * no name below a device object, so "<interface>\CONTROL" has to resolve through an
 * object directory instead. */
#define CARD_DEVICE L"\\Device\\VelmarCard0"
#define CARD_PATH_FOLDER L"\\Device\\VelmarCardPath"
#define CARD_PATH_CONTROL L"\\Device\\VelmarCardPath\\CONTROL"

/* A mutex and not a spin lock, because the holder reads and writes files, and the Zw file calls
   need PASSIVE_LEVEL. */
static void lock(void) {
    KeWaitForSingleObject(&g.lock, Executive, KernelMode, FALSE, NULL);
}

static void unlock(void) {
    KeReleaseMutex(&g.lock, FALSE);
}

/* --- the files the tests read --------------------------------------------------------- */

static NTSTATUS open_card_file(const WCHAR* name, ACCESS_MASK access, ULONG disposition,
                               HANDLE* file) {
    WCHAR path[128] = CARD_FOLDER_NT;
    UNICODE_STRING text;
    RtlInitUnicodeString(&text, path);
    /* RtlInitUnicodeString sets the maximum to the folder's text and its NUL. Without the array's
       full 256 bytes here, the append below would find no room for the name. */
    text.MaximumLength = sizeof path;
    RtlAppendUnicodeToString(&text, name);
    OBJECT_ATTRIBUTES attributes;
    /* A kernel handle, because requests run in the calling program's context and the handle must
       not land in that program's table. */
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE | OBJ_KERNEL_HANDLE, NULL,
                               NULL);
    IO_STATUS_BLOCK io;
    /* SYNCHRONIZE goes with the synchronous option. Reads and writes then end before the call
       returns, so callers can keep the status block and the buffers on their own stack. */
    return ZwCreateFile(file, access | SYNCHRONIZE, &attributes, &io, NULL, FILE_ATTRIBUTE_NORMAL,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, disposition,
                        FILE_SYNCHRONOUS_IO_NONALERT | FILE_NON_DIRECTORY_FILE, NULL, 0);
}

/* Opens and closes the file for each piece, so a test can read it between two requests. A failure
   is dropped: the log never changes the answer to a request. */
static void append(const WCHAR* name, const void* bytes, ULONG length) {
    HANDLE file;
    if (!NT_SUCCESS(open_card_file(name, FILE_APPEND_DATA, FILE_OPEN_IF, &file)))
        return;
    IO_STATUS_BLOCK io;
    LARGE_INTEGER end;
    /* A high part of -1 with this low part is the special offset that means the end of the file. */
    end.HighPart = -1;
    end.LowPart = FILE_WRITE_TO_END_OF_FILE;
    ZwWriteFile(file, NULL, NULL, NULL, &io, (PVOID)bytes, length, &end, NULL);
    ZwClose(file);
}

/* Writes the text without its NUL, so each line has to bring its own newline. Called with the lock
   held. */
static void note(const char* line) {
    ULONG length = 0;
    while (line[length])
        ++length;
    append(CARD_REQUESTS_FILE, line, length);
}

/* The record file must hold exactly one record; anything else leaves the card as it is. */
static NTSTATUS load_record(void) {
    HANDLE file;
    NTSTATUS status = open_card_file(CARD_RECORD_FILE, GENERIC_READ, FILE_OPEN, &file);
    if (!NT_SUCCESS(status))
        return status;
    IO_STATUS_BLOCK io;
    LARGE_INTEGER start;
    start.QuadPart = 0;
    /* One byte longer than a record, to tell a file that is too long: 3541 bytes or more read as
       3541 and are refused, while a plain 3540-byte buffer would take the first part as a good
       record. */
    static unsigned char bytes[CARD_RECORD_SIZE + 1];
    status = ZwReadFile(file, NULL, NULL, NULL, &io, bytes, sizeof bytes, &start, NULL);
    ZwClose(file);
    if (NT_SUCCESS(status) && io.Information != CARD_RECORD_SIZE)
        status = STATUS_INVALID_PARAMETER;
    /* The copy comes last, so a short read or an error never leaves half a record in g.state. */
    if (NT_SUCCESS(status))
        RtlCopyMemory(g.state.bytes, bytes, CARD_RECORD_SIZE);
    return status;
}

/* --- plugging ------------------------------------------------------------------------- */

static NTSTATUS make_link(const WCHAR* from, const WCHAR* to) {
    UNICODE_STRING link, target;
    RtlInitUnicodeString(&link, from);
    RtlInitUnicodeString(&target, to);
    return IoCreateSymbolicLink(&link, &target);
}

/* Wine 8.0 gives the caller a handle even when the driver fails IRP_MJ_CREATE, so a card
 * that refuses to be opened also takes its CONTROL link away: the open then fails before it
 * reaches the driver, with "not found" where Windows would say "access denied". */
static void set_control_link(Card* card) {
    /* Faults may be set before the card has started. There is no directory then, and
       make_card_path calls here later with the faults as they stand by that time. */
    if (!card || !card->folder)
        return;
    UNICODE_STRING inside;
    RtlInitUnicodeString(&inside, CARD_PATH_CONTROL);
    /* Deleting first lets the same code serve a link that is there and one that is not; a leftover
       link would make the new one fail with a name collision. */
    IoDeleteSymbolicLink(&inside);
    if (!(g.faults & CARD_REFUSE_OPEN))
        make_link(CARD_PATH_CONTROL, CARD_DEVICE);
}

/* The interface's link names the directory whose CONTROL link names the card's device. */
static NTSTATUS make_card_path(Card* card) {
    /* The directory is made on the first plug only and outlives an unplug; later plugs just point
       the interface's link at it again. */
    if (!card->folder) {
        UNICODE_STRING name;
        RtlInitUnicodeString(&name, CARD_PATH_FOLDER);
        OBJECT_ATTRIBUTES attributes;
        InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE | OBJ_KERNEL_HANDLE,
                                   NULL, NULL);
        NTSTATUS status = ZwCreateDirectoryObject(&card->folder, DIRECTORY_ALL_ACCESS, &attributes);
        if (!NT_SUCCESS(status))
            return status;
        /* The inner link is made before the outer one is redirected, so whoever follows the new
           path finds CONTROL already settled. */
        set_control_link(card);
    }
    UNICODE_STRING target;
    RtlInitUnicodeString(&target, CARD_PATH_FOLDER);
    /* Switching the interface on has made this link name the device itself, so it is replaced
       after every switch-on. */
    IoDeleteSymbolicLink(&card->link);
    return IoCreateSymbolicLink(&card->link, &target);
}

static NTSTATUS plug(Card* card) {
    if (card->plugged)
        return STATUS_SUCCESS;
    /* Has to come before make_card_path, which replaces the link that this call creates. */
    NTSTATUS status = IoSetDeviceInterfaceState(&card->link, TRUE);
    if (NT_SUCCESS(status))
        status = make_card_path(card);
    if (NT_SUCCESS(status)) {
        card->plugged = TRUE;
        /* On and off again: only the two change notices matter, and the nudge interface is left
           disabled. They come after the path is complete, so a program that looks again finds it. */
        IoSetDeviceInterfaceState(&card->nudge, TRUE);
        IoSetDeviceInterfaceState(&card->nudge, FALSE);
    }
    note(NT_SUCCESS(status) ? "plug\n" : "plug failed\n");
    return status;
}

/* Takes away only the interface. The device, its record and its directory stay, and a handle that
   is already open still has its requests answered, since serve_card does not look at plugged. */
static NTSTATUS unplug(Card* card) {
    if (!card->plugged)
        return STATUS_SUCCESS;
    card->plugged = FALSE;
    note("unplug\n");
    return IoSetDeviceInterfaceState(&card->link, FALSE);
}

/* --- the card's requests ---------------------------------------------------------------- */

static NTSTATUS status_of(enum CardAnswer answer) {
    switch (answer) {
    case CARD_ANSWER_SUCCESS:
        return STATUS_SUCCESS;
    case CARD_ANSWER_INVALID_FUNCTION:
        return STATUS_INVALID_DEVICE_REQUEST;
    case CARD_ANSWER_BUFFER_TOO_SMALL:
        return STATUS_BUFFER_TOO_SMALL;
    case CARD_ANSWER_INVALID_PARAMETER:
        return STATUS_INVALID_PARAMETER;
    case CARD_ANSWER_DEVICE_FAILURE:
        break;
    }
    return STATUS_UNSUCCESSFUL;
}

/* Called with the lock held. Both requests end by answering with the card's record, so a writer
   gets back what the card made of its record and not an echo of it. */
static NTSTATUS serve_card(PIRP irp, PIO_STACK_LOCATION stack) {
    const ULONG code = stack->Parameters.DeviceIoControl.IoControlCode;
    const ULONG inLength = stack->Parameters.DeviceIoControl.InputBufferLength;
    const ULONG outLength = stack->Parameters.DeviceIoControl.OutputBufferLength;
    const BOOLEAN write = code == CARD_WRITE_CODE;
    /* Must come before any copy. It holds the output length to 3540, and a buffered request's
       system buffer is as large as the longer of its two lengths, so the copies below fit. */
    enum CardAnswer answer = card_check_request(code, inLength, outLength);
    if (answer != CARD_ANSWER_SUCCESS) {
        note("refused request\n");
        return status_of(answer);
    }
    if (write) {
        NTSTATUS status = STATUS_SUCCESS;
        /* With inLength 3540 the system has already copied the record into the system buffer. With
           inLength 0 the record lies in the caller's output buffer, which a buffered request does
           not bring in, so it is fetched separately. */
        if (inLength == CARD_RECORD_SIZE)
            RtlCopyMemory(g.handed.bytes, irp->AssociatedIrp.SystemBuffer, CARD_RECORD_SIZE);
        else
            status = caller_output_buffer(irp, code, inLength, outLength, g.handed.bytes);
        if (!NT_SUCCESS(status)) {
            note("write unreadable\n");
            return status;
        }
        /* Kept before the write fault is looked at, so a test also sees what was handed over in a
           write that then fails. g.state is unchanged in that case. */
        append(CARD_WRITES_FILE, g.handed.bytes, CARD_RECORD_SIZE);
        if (g.faults & CARD_FAIL_WRITE) {
            note("write failed\n");
            return STATUS_UNSUCCESSFUL;
        }
        card_take(&g.state, &g.handed);
        note("write\n");
    } else if (g.faults & CARD_FAIL_READ) {
        note("read failed\n");
        return STATUS_UNSUCCESSFUL;
    } else {
        note("read\n");
    }
    /* Answer faults alter the reply only. g.state stays as it is, so switching a fault off brings
       the true record back. */
    card_answer(&g.state, g.faults, &g.reply);
    RtlCopyMemory(irp->AssociatedIrp.SystemBuffer, g.reply.bytes, CARD_RECORD_SIZE);
    /* The system copies this many bytes back to the caller; dispatch_control has set it to 0,
       which would return none. */
    irp->IoStatus.Information = CARD_RECORD_SIZE;
    return STATUS_SUCCESS;
}

/* The tests' orders, also served under the lock. g.card is NULL before a card is added and after
   it is removed, so plugging orders check it first. */
static NTSTATUS serve_control(PIRP irp, PIO_STACK_LOCATION stack) {
    const ULONG inLength = stack->Parameters.DeviceIoControl.InputBufferLength;
    const ULONG outLength = stack->Parameters.DeviceIoControl.OutputBufferLength;
    void* buffer = irp->AssociatedIrp.SystemBuffer;
    switch (stack->Parameters.DeviceIoControl.IoControlCode) {
    case CARD_CONTROL_LOAD_RECORD:
        return load_record();
    case CARD_CONTROL_SET_FAULTS:
        if (inLength != sizeof(uint32_t))
            return STATUS_INVALID_PARAMETER;
        /* Replaces the whole set and does not add to it: an order with 0 switches every fault off. */
        RtlCopyMemory(&g.faults, buffer, sizeof g.faults);
        /* Makes a change of CARD_REFUSE_OPEN show in the path at once, without a new plug. */
        set_control_link(g.card);
        return STATUS_SUCCESS;
    case CARD_CONTROL_UNPLUG:
        return g.card ? unplug(g.card) : STATUS_NO_SUCH_DEVICE;
    case CARD_CONTROL_PLUG:
        return g.card ? plug(g.card) : STATUS_NO_SUCH_DEVICE;
    /* Gives the record as the card holds it, without the answer faults that serve_card would
       apply. */
    case CARD_CONTROL_GET_STATE:
        if (outLength != CARD_RECORD_SIZE)
            return STATUS_INVALID_PARAMETER;
        RtlCopyMemory(buffer, g.state.bytes, CARD_RECORD_SIZE);
        irp->IoStatus.Information = CARD_RECORD_SIZE;
        return STATUS_SUCCESS;
    }
    return STATUS_INVALID_DEVICE_REQUEST;
}

/* The IRP may be gone once it is completed, so the status is returned from the parameter and not
   read back. Callers set Information beforehand. */
static NTSTATUS complete(PIRP irp, NTSTATUS status) {
    irp->IoStatus.Status = status;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

/* Opens of the control device are neither refused nor noted, so the tests' own orders do not show
   among the card's requests. */
static NTSTATUS dispatch_create(PDEVICE_OBJECT device, PIRP irp) {
    NTSTATUS status = STATUS_SUCCESS;
    irp->IoStatus.Information = 0;
    if (device != g.control) {
        lock();
        if (g.faults & CARD_REFUSE_OPEN)
            status = STATUS_ACCESS_DENIED;
        note(NT_SUCCESS(status) ? "open\n" : "open refused\n");
        unlock();
    }
    return complete(irp, status);
}

static NTSTATUS dispatch_close(PDEVICE_OBJECT device, PIRP irp) {
    irp->IoStatus.Information = 0;
    if (device != g.control) {
        lock();
        note("close\n");
        unlock();
    }
    return complete(irp, STATUS_SUCCESS);
}

static NTSTATUS dispatch_control(PDEVICE_OBJECT device, PIRP irp) {
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    irp->IoStatus.Information = 0;
    /* One lock for both devices: an order to change faults or the record falls between two card
       requests, not into the middle of one. */
    lock();
    NTSTATUS status = device == g.control ? serve_control(irp, stack) : serve_card(irp, stack);
    unlock();
    return complete(irp, status);
}

/* --- Plug and Play ---------------------------------------------------------------------- */

static NTSTATUS pass_down(Card* card, PIRP irp) {
    /* Hands this driver's stack location to the driver below. No completion routine is set, so the
       IRP must not be touched after the call. */
    IoSkipCurrentIrpStackLocation(irp);
    return IoCallDriver(card->lower, irp);
}

static NTSTATUS dispatch_pnp(PDEVICE_OBJECT device, PIRP irp) {
    if (device == g.control)
        return complete(irp, STATUS_NOT_SUPPORTED);
    Card* card = device->DeviceExtension;
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    switch (stack->MinorFunction) {
    case IRP_MN_START_DEVICE:
        lock();
        /* The result is not looked at: without a good record file the card starts with the record
           it has, which is all zeros after the driver is loaded. */
        load_record();
        plug(card);
        unlock();
        irp->IoStatus.Status = STATUS_SUCCESS;
        return pass_down(card, irp);
    case IRP_MN_SURPRISE_REMOVAL:
    case IRP_MN_REMOVE_DEVICE: {
        lock();
        note(stack->MinorFunction == IRP_MN_REMOVE_DEVICE ? "remove\n" : "surprise removal\n");
        unplug(card);
        /* Worked out before the IRP is passed down, since stack must not be read afterwards. */
        const BOOLEAN remove = stack->MinorFunction == IRP_MN_REMOVE_DEVICE;
        /* From here on the orders answer that there is no such device, and add_device can take a
           new card. */
        if (remove)
            g.card = NULL;
        unlock();
        irp->IoStatus.Status = STATUS_SUCCESS;
        PDEVICE_OBJECT lower = card->lower;
        NTSTATUS status = pass_down(card, irp);
        if (remove) {
            /* The inner link is deleted while the directory still exists; closing the handle then
               lets the directory go. */
            if (card->folder) {
                UNICODE_STRING inside;
                RtlInitUnicodeString(&inside, CARD_PATH_CONTROL);
                IoDeleteSymbolicLink(&inside);
                ZwClose(card->folder);
            }
            RtlFreeUnicodeString(&card->link);
            RtlFreeUnicodeString(&card->nudge);
            /* Only after the request has gone down, as pass_down needs the device below. The card
               is freed with its device, so nothing may use it after this. */
            IoDetachDevice(lower);
            IoDeleteDevice(device);
        }
        return status;
    }
    case IRP_MN_QUERY_REMOVE_DEVICE:
    case IRP_MN_CANCEL_REMOVE_DEVICE:
    case IRP_MN_QUERY_STOP_DEVICE:
    case IRP_MN_CANCEL_STOP_DEVICE:
    case IRP_MN_STOP_DEVICE:
        lock();
        note(stack->MinorFunction == IRP_MN_QUERY_REMOVE_DEVICE ? "query remove\n" : "pnp state\n");
        unlock();
        irp->IoStatus.Status = STATUS_SUCCESS;
        return pass_down(card, irp);
    }
    /* Other minor codes go down with their status untouched, which tells the drivers below that
       nobody has handled them here. */
    return pass_down(card, irp);
}

static NTSTATUS dispatch_power(PDEVICE_OBJECT device, PIRP irp) {
    if (device == g.control)
        return complete(irp, STATUS_NOT_SUPPORTED);
    Card* card = device->DeviceExtension;
    /* Has to be called while this driver's stack location is still the current one, so before the
       skip. */
    PoStartNextPowerIrp(irp);
    IoSkipCurrentIrpStackLocation(irp);
    return PoCallDriver(card->lower, irp);
}

static NTSTATUS add_device(PDRIVER_OBJECT driver, PDEVICE_OBJECT physical) {
    if (g.card)
        return STATUS_DEVICE_ALREADY_ATTACHED;
    UNICODE_STRING name;
    RtlInitUnicodeString(&name, CARD_DEVICE);
    PDEVICE_OBJECT device;
    NTSTATUS status =
        IoCreateDevice(driver, sizeof(Card), &name, FILE_DEVICE_UNKNOWN, 0, FALSE, &device);
    if (!NT_SUCCESS(status))
        return status;
    Card* card = device->DeviceExtension;
    RtlZeroMemory(card, sizeof *card);
    card->self = device;
    card->lower = IoAttachDeviceToDeviceStack(device, physical);
    if (!card->lower) {
        IoDeleteDevice(device);
        return STATUS_NO_SUCH_DEVICE;
    }
    /* Registering only reserves the link's name. The interface stays off until plug enables it on
       start. */
    status = IoRegisterDeviceInterface(physical, &kCardInterface, NULL, &card->link);
    if (NT_SUCCESS(status)) {
        status = IoRegisterDeviceInterface(physical, &kNudgeInterface, NULL, &card->nudge);
        if (!NT_SUCCESS(status))
            RtlFreeUnicodeString(&card->link);
    }
    if (!NT_SUCCESS(status)) {
        IoDetachDevice(card->lower);
        IoDeleteDevice(device);
        return status;
    }
    device->Flags |= DO_BUFFERED_IO;
    /* The system clears this flag only for devices made in DriverEntry; a device made here could
       not be opened while it is set. */
    device->Flags &= ~DO_DEVICE_INITIALIZING;
    lock();
    /* Published last, when every field that the control orders use is in place. */
    g.card = card;
    note("add device\n");
    unlock();
    return STATUS_SUCCESS;
}

/* Plug and Play has removed the card's device by now, so only the control device and its link are
   left. */
static void unload(PDRIVER_OBJECT driver) {
    UNREFERENCED_PARAMETER(driver);
    UNICODE_STRING link;
    RtlInitUnicodeString(&link, CARD_CONTROL_LINK);
    IoDeleteSymbolicLink(&link);
    if (g.control)
        IoDeleteDevice(g.control);
    g.control = NULL;
}

NTSTATUS NTAPI DriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING registryPath) {
    UNREFERENCED_PARAMETER(registryPath);
    KeInitializeMutex(&g.lock, 0);
    driver->MajorFunction[IRP_MJ_CREATE] = dispatch_create;
    driver->MajorFunction[IRP_MJ_CLOSE] = dispatch_close;
    driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = dispatch_control;
    driver->MajorFunction[IRP_MJ_PNP] = dispatch_pnp;
    driver->MajorFunction[IRP_MJ_POWER] = dispatch_power;
    driver->DriverExtension->AddDevice = add_device;
    driver->DriverUnload = unload;

    UNICODE_STRING name;
    RtlInitUnicodeString(&name, CARD_CONTROL_DEVICE);
    /* Made at load with no extension, so the dispatch routines must compare a device with
       g.control before they use DeviceExtension as a Card. */
    NTSTATUS status = IoCreateDevice(driver, 0, &name, FILE_DEVICE_UNKNOWN, 0, FALSE, &g.control);
    if (!NT_SUCCESS(status))
        return status;
    g.control->Flags |= DO_BUFFERED_IO;
    g.control->Flags &= ~DO_DEVICE_INITIALIZING;
    return make_link(CARD_CONTROL_LINK, CARD_CONTROL_DEVICE);
}
