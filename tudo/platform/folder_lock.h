// One session per game folder: the first program of a session holds a lock
// on the folder it plays in (the working directory) for as long as it or
// any program it started runs. The kernel drops the lock when the last of
// them ends, however it ends, so a crash never leaves the folder locked.
#pragma once
#include <string>

namespace tudo::platform {

// Takes the lock, or finds that this program is one the session holding it
// started (it inherited the lock); false, with the folder in `where`, when
// another session holds it. A folder whose file system cannot lock is
// played unlocked.
bool LockGameFolder(std::string& where);

// Whether this program is one that the session holding the lock on the
// working folder started; such a program plays where it was started.
bool GameFolderLockInherited();

}  // namespace tudo::platform
