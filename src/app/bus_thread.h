// The toolkit's D-Bus thread, let finish before the process ends.
#pragma once

namespace app {

// The toolkit talks to the session bus (the accessibility bridge asks it
// whether a screen reader runs) from a thread of its own, which a static
// destructor ends at exit: it stops the thread's event loop and waits, but the
// wait returns before the thread has released its last per-thread data (that
// comes from the thread's own exit, after it has said it finished). The
// process's exit can then end the thread halfway, and its data is lost.
//
// Called before anything uses the bus, this registers an exit handler that the
// C library runs after the toolkit's destructor: it waits until the bus's
// thread has left the process, for a second at most.
void letBusThreadFinishAtExit();

} // namespace app
