// The message queue: input messages made from the back end's events, posted
// messages, the quit request and the shift keys of the last input message.
// Kept in message_queue.cpp and reached through these functions and the
// Windows calls (PostMessage, GetMessage, GetKeyState...).
#ifndef WIN16_MESSAGE_QUEUE_H
#define WIN16_MESSAGE_QUEUE_H

#include <windows.h>

#include "screen/backend.h"

namespace win16 {

// Delivers pending paints, shows the grid and waits for the next input event;
// throws InputEnded when no more input will come.
InputEvent WaitForInput();

// Takes the next message: posted ones first, then (when stop_at_quit) the
// pending quit request by returning false without taking it, then input,
// then a paint.  from_input, when given, says whether it came from input.
bool FetchMessage(MSG* msg, bool stop_at_quit, bool* from_input = nullptr);

// Turns an input event into input messages in the queue.
void QueueInput(const InputEvent& event);

// Whether Alt was down for a key message (the context bit of lParam).
bool AltWasDown(LPARAM lParam);

// An empty queue with no quit request, for a fresh start.
void ResetMessageQueue();

} // namespace win16

#endif
