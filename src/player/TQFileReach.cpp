#include "player/TQFileReach.h"

#include <fcntl.h>
#include <spawn.h>

void TQFileReach::waitForAnswer(const QByteArray &nativePath)
{
    // The child shares this process's memory until its exec, and keeps none of its descriptors
    // (the single-instance lock, the window system's connection) while it waits. No program is
    // run: a folder cannot be executed, so the child ends at its exec, and the spawn returns,
    // reaping it, once the open has been answered.
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return;
    if (posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0
        && posix_spawn_file_actions_addopen(&actions, 3, nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY, 0)
               == 0) {
        char folder[] = "/";
        char *const argv[] = {folder, nullptr};
        char *const envp[] = {nullptr};
        pid_t child = 0;
        (void)posix_spawn(&child, folder, &actions, nullptr, argv, envp);
    }
    posix_spawn_file_actions_destroy(&actions);
}
