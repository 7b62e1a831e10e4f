/* The record a caller hands over in the output buffer of the write request.
 *
 * With METHOD_BUFFERED and nothing in the input buffer, no I/O manager copies the caller's
 * output bytes into the system buffer. On Windows a top-level driver reads Irp->UserBuffer
 * in the caller's context. Wine runs the driver in its own device host process and hands
 * it a private output buffer, so the caller's bytes are fetched from the caller itself: the
 * request's process and thread ids name it, and the output buffer's address is found on
 * that thread's stack among the arguments of its pending DeviceIoControl call (the code,
 * the input length, the address and the output length, in consecutive slots). Only the
 * test card does this; nothing of it belongs in a real driver or in the program. */
#ifndef VELMAR_CALLER_MEMORY_H
#define VELMAR_CALLER_MEMORY_H

#include <ntifs.h>

/* Copies length bytes of the output buffer of the caller's pending request into to. */
NTSTATUS caller_output_buffer(PIRP irp, ULONG code, ULONG inLength, ULONG outLength, void* to);

#endif
