// The queues behind CreateMsgQueue, for the power manager to write to.
#pragma once

#include <windows.h>

// Adds a record to the queue, unless it is full or the record too large, as the system does.
// Gives false if `queue` is not an open queue.
bool WriteRecord(HANDLE queue, const void* record, DWORD size);

// Whether `queue` is an open queue.
bool IsMessageQueue(HANDLE queue);
