#include "CallerMemory.h"

/* Not declared by the DDK headers, or not for these uses. */
NTSYSAPI NTSTATUS NTAPI ZwQueryInformationThread(HANDLE thread, ULONG infoClass, PVOID info,
                                                 ULONG length, PULONG returned);
typedef NTSTATUS(NTAPI* ReadVirtualMemory)(HANDLE process, PVOID address, PVOID buffer,
                                           SIZE_T length, PSIZE_T read);

typedef struct ThreadBasics {
    NTSTATUS exitStatus;
    PVOID teb;
    CLIENT_ID clientId;
    KAFFINITY affinity;
    LONG priority;
    LONG basePriority;
} ThreadBasics;

enum {
    THREAD_BASIC_INFORMATION_CLASS = 0,
    /* A 32-bit thread's own TEB sits this far above the 64-bit one Wine reports. */
    WOW64_TEB_OFFSET = 0x2000,
    POOL_TAG = 0x6c655643,                /* "CVel" */
    ACCESS_READ_MEMORY = 0x0010 | 0x0400, /* PROCESS_VM_READ | PROCESS_QUERY_INFORMATION */
    ACCESS_QUERY_THREAD = 0x0040,         /* THREAD_QUERY_INFORMATION */
};

/* NtReadVirtualMemory is not among ntoskrnl's exports, and a driver that imports ntdll.dll
 * is taken by Wine's loader for a user-mode library (its entry point is called as DllMain),
 * so the function is looked up in the ntdll.dll that Wine maps into the device host process
 * like into any other: through the process's loader list and ntdll's export directory. */
static int same_name(const char* a, const char* b) {
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

static const unsigned char* ntdll_base(void) {
    const unsigned char* peb;
    __asm__("movq %%gs:0x60, %0" : "=r"(peb)); /* the process environment block */
    const unsigned char* ldr = *(const unsigned char* const*)(peb + 0x18);
    const LIST_ENTRY* head = (const LIST_ENTRY*)(ldr + 0x10); /* in load order */
    for (const LIST_ENTRY* entry = head->Flink; entry != head; entry = entry->Flink) {
        const unsigned char* module = (const unsigned char*)entry;
        const UNICODE_STRING* name = (const UNICODE_STRING*)(module + 0x58);
        static const WCHAR ntdll[] = L"ntdll.dll";
        if (name->Length != sizeof ntdll - sizeof(WCHAR))
            continue;
        USHORT i = 0;
        while (i < name->Length / sizeof(WCHAR) && (name->Buffer[i] | 0x20) == (ntdll[i] | 0x20))
            ++i;
        if (i == name->Length / sizeof(WCHAR))
            return *(const unsigned char* const*)(module + 0x30);
    }
    return NULL;
}

static void* ntdll_function(const char* wanted) {
    const unsigned char* base = ntdll_base();
    if (!base)
        return NULL;
    /* The PE32+ headers, by offset: e_lfanew, the export directory's entry, and in the
     * directory the name count and the three tables. */
    const unsigned char* headers = base + *(const LONG*)(base + 0x3c);
    const ULONG directory = *(const ULONG*)(headers + 0x88);
    if (!directory)
        return NULL;
    const unsigned char* exports = base + directory;
    const ULONG count = *(const ULONG*)(exports + 0x18);
    const ULONG* functions = (const ULONG*)(base + *(const ULONG*)(exports + 0x1c));
    const ULONG* names = (const ULONG*)(base + *(const ULONG*)(exports + 0x20));
    const USHORT* ordinals = (const USHORT*)(base + *(const ULONG*)(exports + 0x24));
    for (ULONG i = 0; i < count; ++i)
        if (same_name((const char*)(base + names[i]), wanted))
            return (void*)(base + functions[ordinals[i]]);
    return NULL;
}

static NTSTATUS read_memory(HANDLE process, ULONG_PTR address, void* to, SIZE_T length) {
    static ReadVirtualMemory readVirtualMemory;
    if (!readVirtualMemory)
        readVirtualMemory = (ReadVirtualMemory)ntdll_function("NtReadVirtualMemory");
    if (!readVirtualMemory)
        return STATUS_PROCEDURE_NOT_FOUND;
    SIZE_T read = 0;
    NTSTATUS status = readVirtualMemory(process, (PVOID)address, to, length, &read);
    if (NT_SUCCESS(status) && read != length)
        status = STATUS_PARTIAL_COPY;
    return status;
}

/* The bounds of the caller's stack from its thread information block: the base (its top)
 * and the limit (its lowest committed byte). */
static NTSTATUS stack_bounds(HANDLE process, ULONG_PTR teb, BOOLEAN narrow, ULONG_PTR* low,
                             ULONG_PTR* high) {
    if (narrow) {
        ULONG words[3]; /* exception list, stack base, stack limit */
        NTSTATUS status = read_memory(process, teb, words, sizeof words);
        if (!NT_SUCCESS(status))
            return status;
        *high = words[1];
        *low = words[2];
    } else {
        ULONG_PTR words[3];
        NTSTATUS status = read_memory(process, teb, words, sizeof words);
        if (!NT_SUCCESS(status))
            return status;
        *high = words[1];
        *low = words[2];
    }
    return *low < *high && *high - *low <= 64u * 1024 * 1024 ? STATUS_SUCCESS
                                                             : STATUS_INVALID_ADDRESS;
}

/* The output buffer's address among the arguments on the stack, the outermost frame first:
 * every frame that holds them names the same buffer, and stale frames lie below the live
 * ones. 0 when none is there. */
static ULONG_PTR find_output_address(const unsigned char* stack, SIZE_T size, BOOLEAN narrow,
                                     ULONG code, ULONG inLength, ULONG outLength) {
    const SIZE_T slot = narrow ? 4 : 8;
    if (size < 5 * slot)
        return 0;
    for (SIZE_T at = (size - 5 * slot) / slot * slot;; at -= slot) {
        ULONG first, third, fifth;
        RtlCopyMemory(&first, stack + at, sizeof first);
        RtlCopyMemory(&third, stack + at + 2 * slot, sizeof third);
        RtlCopyMemory(&fifth, stack + at + 4 * slot, sizeof fifth);
        if (first == code && third == inLength && fifth == outLength) {
            ULONG_PTR address = 0;
            RtlCopyMemory(&address, stack + at + 3 * slot, slot);
            if (address != 0)
                return address;
        }
        if (at == 0)
            return 0;
    }
}

static NTSTATUS open_caller(HANDLE* process, HANDLE* thread) {
    CLIENT_ID id;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, NULL, OBJ_KERNEL_HANDLE, NULL, NULL);
    id.UniqueProcess = PsGetCurrentProcessId();
    id.UniqueThread = NULL;
    NTSTATUS status = ZwOpenProcess(process, ACCESS_READ_MEMORY, &attributes, &id);
    if (!NT_SUCCESS(status))
        return status;
    id.UniqueThread = PsGetCurrentThreadId();
    status = ZwOpenThread(thread, ACCESS_QUERY_THREAD, &attributes, &id);
    if (!NT_SUCCESS(status))
        ZwClose(*process);
    return status;
}

NTSTATUS caller_output_buffer(PIRP irp, ULONG code, ULONG inLength, ULONG outLength, void* to) {
    UNREFERENCED_PARAMETER(irp);
    HANDLE process, thread;
    NTSTATUS status = open_caller(&process, &thread);
    if (!NT_SUCCESS(status))
        return status;

    ThreadBasics basics;
    ULONG_PTR wow64 = 0;
    unsigned char* stack = NULL;
    status = ZwQueryInformationThread(thread, THREAD_BASIC_INFORMATION_CLASS, &basics,
                                      sizeof basics, NULL);
    if (NT_SUCCESS(status) && !NT_SUCCESS(ZwQueryInformationProcess(
                                  process, ProcessWow64Information, &wow64, sizeof wow64, NULL)))
        wow64 = 0;

    ULONG_PTR low = 0, high = 0;
    const BOOLEAN narrow = wow64 != 0;
    if (NT_SUCCESS(status)) {
        ULONG_PTR teb = (ULONG_PTR)basics.teb;
        status = stack_bounds(process, narrow ? teb + WOW64_TEB_OFFSET : teb, narrow, &low, &high);
        if (!NT_SUCCESS(status) && narrow)
            status = stack_bounds(process, teb, narrow, &low, &high);
    }
    if (NT_SUCCESS(status)) {
        stack = ExAllocatePoolWithTag(PagedPool, high - low, POOL_TAG);
        status =
            stack ? read_memory(process, low, stack, high - low) : STATUS_INSUFFICIENT_RESOURCES;
    }
    if (NT_SUCCESS(status)) {
        ULONG_PTR address =
            find_output_address(stack, high - low, narrow, code, inLength, outLength);
        status = address ? read_memory(process, address, to, outLength) : STATUS_NOT_FOUND;
    }
    if (stack)
        ExFreePoolWithTag(stack, POOL_TAG);
    ZwClose(thread);
    ZwClose(process);
    return status;
}
