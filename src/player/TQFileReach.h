#pragma once
// A local file's first open made by a child process. A thread that waits in the system for a
// disk that does not answer (a network or user-space file system that has taken the request)
// keeps its whole process from ending until the disk answers, whatever the process does; a
// child that waits keeps only itself, and the thread that waits for the child can still end
// with the process.
#include <QByteArray>

namespace TQFileReach {

// Returns once the file system has answered an open of `nativePath` (whatever the answer) in a
// child process, or at once when no child can be made. An open made here afterwards is then
// answered too, as a rule.
void waitForAnswer(const QByteArray &nativePath);

} // namespace TQFileReach
