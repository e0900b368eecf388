#pragma once
// File, folder and timing helpers.

#include <QString>

namespace Helper {

bool FileExists(const QString& path);
// An existing regular file (links followed) that this user may execute: the
// test for every program the user or the product family names.
bool IsLaunchableProgram(const QString& path);
// Exists and is larger than 0 bytes.
bool FileHasContent(const QString& path);
inline bool IsNonEmptyFile(const QString& path) { return FileHasContent(path); }
// False for an empty path or a missing file, else whether it was deleted.
bool RemoveFile(const QString& path);
// Removes what stands at path as what it is, never following a link: a link,
// file, pipe or socket is unlinked; a folder is emptied and removed, each
// entry again as what it is (opened without following links, so a folder
// swapped for a link meanwhile is not descended). True when nothing is left
// at path (also when nothing was there); false for an empty path.
bool RemoveTree(const QString& path);

// The user's roaming application-data folder (XDG_CONFIG_HOME, else
// ~/.config); not created. Null when the platform cannot name it.
QString GetAppDataFolder();
// The same with the system's separators.
QString GetAppDataPath();

// Name of the per-user folder below the home folder.
inline const char* UserFolderName() { return "Tarvo 6 Pro"; }
// The per-user folder with a trailing "/": the home folder (or the folder
// named by HOME_FOR_TESTS when set) + "/Tarvo 6 Pro/". Not created.
QString GetUserFolder();

// Sleeps, then processes the calling thread's pending events once when asked.
void SleepAndProcessEvents(int milliseconds, bool processEvents);
inline void SleepMs(int milliseconds, bool processEvents) { SleepAndProcessEvents(milliseconds, processEvents); }

// Copies a file or a whole folder tree. An existing destination file is
// replaced only with overwrite, and only once the new copy is complete; files
// are read to their end (files of /proc report a size of 0). Symbolic links to
// folders or to nothing (dangling, looping) are copied as links; FIFOs,
// sockets and devices are skipped with a warning. A bad entry does not stop
// the copy: the rest is copied and the result is false. A destination inside
// the source, also through a link, gives false before anything is copied.
bool CopyRecursively(const QString& source, const QString& destination, bool overwrite, bool createParents);

} // namespace Helper
