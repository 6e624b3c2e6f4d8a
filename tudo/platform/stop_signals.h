// The signals that ask a session to end (SIGTERM, SIGINT from the terminal's
// Ctrl-C, SIGHUP when the terminal goes away) end it the way closing the
// window does: every program of the session sees the machine's quit flag at
// its next wait and unwinds, writing nothing, and the first program puts the
// screen, the sound card and the window back before it exits.
#pragma once

namespace tudo::platform {

// For the program that made the machine: each of those signals sets the
// quit flag with status 128 + the signal. A second signal of the same kind
// ends the program at once, as it would have without the game.
void EndSessionOnStopSignals();
// For a program attached to the session's machine: the terminal sends its
// signals to every program of the session at once; the first program ends
// the session for all, so the others let SIGINT and SIGHUP go.
void LeaveStopSignalsToSession();

}  // namespace tudo::platform
